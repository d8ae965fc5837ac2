#pragma once
// The base of the line members of a story (columns, beams, braces): a member
// between two joints, with a frame section (a reference to a record of the
// building's "Frame Sections", not owned). Its joints, forces, rebar and
// design state come with the member work.
//
// Stored form (after the record part): the frame section as a pointer id.
#include "CKT_Member.h"

class CKT_Frame_Section;

// The member kind a member answers: 0 column, 1 beam, 2 brace, 3 wall,
// 5 isolator.
enum ENUM_MEMBER : int {
    MEMBER_COLUMN = 0,
    MEMBER_BEAM = 1,
    MEMBER_BRACE = 2,
    MEMBER_WALL = 3,
    MEMBER_ISOLATOR = 5,
};

class CKT_Member_Line : public CKT_Member {
    DECLARE_SERIAL(CKT_Member_Line)

public:
    CKT_Member_Line() = default;
    ~CKT_Member_Line() override = default;

    CKT_Frame_Section* get_pFrame_Section() const { return mp_Frame_Section; }
    void set_pFrame_Section(CKT_Frame_Section* section) { mp_Frame_Section = section; }

    void Serialize(CArchive& ar) override;

private:
    CKT_Frame_Section* mp_Frame_Section = nullptr;
};
