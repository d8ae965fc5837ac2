#pragma once
// One column end in the joint-shear check. Moments in kgf-cm.
#include <cstdint>

class CVORN_Check_BCShear_CEnd {
public:
    // Clears the assigned moment for a new frame; the seismic moment, which
    // the force reader sets, stays.
    void init() {
        ml_Set = 0;
        md_M = 0.0;
    }
    int32_t is_completed() const { return ml_Set; }

    int32_t ml_Set = 0;          // the end's design moment has been assigned
    double md_M_Seismic = 0.0;   // absolute seismic moment at the end
    double md_M = 0.0;           // share of the beams' probable moments
};
