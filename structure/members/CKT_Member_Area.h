#pragma once
// The base of the area members (walls): a member with a shell section (a
// reference to a record of the building's "Shell Sections", not owned) and
// the class-wide table of display-name formats of area members.
//
// Stored form: the member part only; the shell section is restored by the
// wall kind.
#include <vector>

#include "CKT_Member.h"
#include "CString.h"

class CKT_Shell_Section;

class CKT_Member_Area : public CKT_Member {
    DECLARE_SERIAL(CKT_Member_Area)

public:
    // Fills the format tables on the first construction (six entries each).
    CKT_Member_Area();
    ~CKT_Member_Area() override = default;
    // The member part and the shell section.
    CKT_Member_Area& operator=(const CKT_Member_Area& other);

    CKT_Shell_Section* get_Shell_Section() const { return mp_Shell_Section; }
    void set_Shell_Section(CKT_Shell_Section* section) { mp_Shell_Section = section; }

    // The record part and, from another area member, its shell section.
    void copy(CRecord* other) override;
    // Area members keep their display name as it is.
    void update_DisplayName() override;
    void Serialize(CArchive& ar) override;

    // Display-name formats of area members and their titles, index for
    // index: "%name%", "%name%(%section%)", "%group%", "%group%(%section%)",
    // "%group%,%name%", "%group%(%section%),%name%".
    static std::vector<CString> mo_DisplayName_Format_Names;
    static std::vector<CString> mo_DisplayName_Formats;

protected:
    // The field itself, for kinds that read it from a file as a pointer id
    // (the pointer table fills it in place).
    CKT_Shell_Section*& shell_section_slot() { return mp_Shell_Section; }

private:
    CKT_Shell_Section* mp_Shell_Section = nullptr;
};
