#pragma once
// The points of a brace (see CKT_Connectivity).
#include "CKT_Connectivity.h"

class CKT_Connectivity_Brace : public CKT_Connectivity {
    DECLARE_SERIAL(CKT_Connectivity_Brace)

public:
    CKT_Connectivity_Brace() = default;
    ~CKT_Connectivity_Brace() override = default;
};
