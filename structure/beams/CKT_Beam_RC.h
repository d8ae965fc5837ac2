#pragma once
// A reinforced-concrete beam. Its design and rebar come with the beam work.
#include "CKT_Beam.h"

class CKT_Beam_RC : public CKT_Beam {
    DECLARE_SERIAL(CKT_Beam_RC)

public:
    CKT_Beam_RC() = default;
    ~CKT_Beam_RC() override = default;
};
