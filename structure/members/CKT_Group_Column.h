#pragma once
// A group of columns of one story.
#include "CKT_Group.h"

class CKT_Group_Column : public CKT_Group {
    DECLARE_SERIAL(CKT_Group_Column)

public:
    CKT_Group_Column() = default;
    ~CKT_Group_Column() override = default;
};
