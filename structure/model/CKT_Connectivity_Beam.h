#pragma once
// The points of a beam (see CKT_Connectivity).
#include "CKT_Connectivity.h"

class CKT_Connectivity_Beam : public CKT_Connectivity {
    DECLARE_SERIAL(CKT_Connectivity_Beam)

public:
    CKT_Connectivity_Beam() = default;
    ~CKT_Connectivity_Beam() override = default;
};
