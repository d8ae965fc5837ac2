#pragma once
// A steel beam.
#include "CKT_Beam.h"

class CKT_Beam_ST : public CKT_Beam {
    DECLARE_SERIAL(CKT_Beam_ST)

public:
    CKT_Beam_ST() = default;
    ~CKT_Beam_ST() override = default;
};
