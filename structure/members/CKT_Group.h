#pragma once
// The base of the member groups of a story (beam groups, column groups):
// members sharing one group name. Its member list and rebar state come with
// the group work.
#include "CKT_Structure.h"

class CKT_Group : public CKT_Structure {
    DECLARE_SERIAL(CKT_Group)

public:
    CKT_Group() = default;
    ~CKT_Group() override = default;
};
