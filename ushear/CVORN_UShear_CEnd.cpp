/*
 * Resets a column end and combines its gravity moments and axial forces with the same three load
 * factors.
 */
#include "CVORN_UShear_CEnd.h"

#include <limits>

#include "CVORN_Ctl_UShear.h"

void CVORN_UShear_CEnd::init() {
    md_P_Dead = md_P_Live = md_P_Live2 = md_P_Seismic = 0.0;
    md_M_Dead = md_M_Live = md_M_Live2 = md_M_Seismic = 0.0;
    // Exactly zero keeps is_completed() false until a moment is stored.
    md_M = 0.0;
    ml_Govern = 0;
    md_Factor = std::numeric_limits<double>::max();
    md_Beam_M = md_Beam_Ratio = 0.0;
    ml_Capped = 0;
}

double CVORN_UShear_CEnd::cal_vertical_M(const CVORN_Ctl_UShear& ctl) const {
    return ctl.mo_Dead.md_Factor * md_M_Dead + ctl.mo_Live.md_Factor * md_M_Live +
           ctl.mo_Live2.md_Factor * md_M_Live2;
}

// Factors 1.2, 1.6 and 0 on forces 1000, 500 and 200 give 2000.
double CVORN_UShear_CEnd::cal_vertical_P(const CVORN_Ctl_UShear& ctl) const {
    return ctl.mo_Dead.md_Factor * md_P_Dead + ctl.mo_Live.md_Factor * md_P_Live +
           ctl.mo_Live2.md_Factor * md_P_Live2;
}
