#pragma once
// The points of a column (see CKT_Connectivity).
#include "CKT_Connectivity.h"

class CKT_Connectivity_Column : public CKT_Connectivity {
    DECLARE_SERIAL(CKT_Connectivity_Column)

public:
    CKT_Connectivity_Column() = default;
    ~CKT_Connectivity_Column() override = default;
};
