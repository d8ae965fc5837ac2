#pragma once
// A column of one story. Its joints, frames, net length and design come with
// the column work.
#include "CKT_Member_Line.h"
#include "CString.h"

class CKT_Column : public CKT_Member_Line {
    DECLARE_SERIAL(CKT_Column)

public:
    CKT_Column() = default;
    ~CKT_Column() override = default;

    // The story part of a column's display name (%floor% stands for the story
    // name); class-wide, kept in the profile by the building.
    static CString mo_DisplayName_Format_Floor;
};
