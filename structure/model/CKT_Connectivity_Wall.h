#pragma once
// The points of a wall (see CKT_Connectivity).
#include "CKT_Connectivity.h"

class CKT_Connectivity_Wall : public CKT_Connectivity {
    DECLARE_SERIAL(CKT_Connectivity_Wall)

public:
    CKT_Connectivity_Wall() = default;
    ~CKT_Connectivity_Wall() override = default;
};
