#pragma once
// A beam of one story. Its joints, frame, group and design come with the
// beam work.
#include "CKT_Member_Line.h"
#include "CString.h"

class CKT_Beam : public CKT_Member_Line {
    DECLARE_SERIAL(CKT_Beam)

public:
    CKT_Beam() = default;
    ~CKT_Beam() override = default;

    // The story part of a beam's display name (%floor% stands for the story
    // name); class-wide, kept in the profile by the building.
    static CString mo_DisplayName_Format_Floor;
};
