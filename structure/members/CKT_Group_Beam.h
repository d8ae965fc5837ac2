#pragma once
// A group of RC beams of one story.
#include "CKT_Group.h"

class CKT_Group_Beam : public CKT_Group {
    DECLARE_SERIAL(CKT_Group_Beam)

public:
    CKT_Group_Beam() = default;
    ~CKT_Group_Beam() override = default;
};
