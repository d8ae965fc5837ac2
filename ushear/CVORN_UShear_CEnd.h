#pragma once
// One column end in the story-shear check. Forces in kgf, moments in kgf-cm
// projected on the push plane.
class CVORN_Ctl_UShear;

class CVORN_UShear_CEnd {
public:
    CVORN_UShear_CEnd() { init(); }
    // Every value 0, md_Factor the largest finite double (no multiplier found yet).
    void init();

    double cal_vertical_M(const CVORN_Ctl_UShear& ctl) const;
    double cal_vertical_P(const CVORN_Ctl_UShear& ctl) const;
    // The end moment has been found: md_M is not exactly 0.
    bool is_completed() const { return md_M != 0.0; }

    double md_P_Dead;
    double md_P_Live;
    double md_P_Live2;
    double md_P_Seismic;
    double md_M_Dead;
    double md_M_Live;
    double md_M_Live2;
    double md_M_Seismic;
    double md_M;            // end moment reached in the push; 0 not found yet
    long ml_Govern;         // 0 not decided, 1 the beams govern, 2 the column end hinges
    double md_Factor;       // seismic multiplier at which the load path meets the P-M curve
    double md_Beam_M;       // plastic moment of the beams at the joint
    double md_Beam_Ratio;   // that moment over the beams' seismic moment
    long ml_Capped;         // 1: the end moments were reduced to the beams' moment
};
