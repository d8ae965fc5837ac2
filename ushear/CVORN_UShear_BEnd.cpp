/*
 * Resets a beam end and combines its gravity moments, seismic excluded.
 */
#include "CVORN_UShear_BEnd.h"

#include "CVORN_Ctl_UShear.h"

void CVORN_UShear_BEnd::init() {
    md_Ast = md_Asb = md_D = 0.0;
    md_M_Dead = md_M_Live = md_M_Live2 = md_M_Seismic = 0.0;
    md_Mp = 0.0;
}

// Factors 1.2, 1.6 and 0 on moments 100, 50 and 30 give 200.
double CVORN_UShear_BEnd::cal_vertical_M(const CVORN_Ctl_UShear& ctl) const {
    return ctl.mo_Dead.md_Factor * md_M_Dead + ctl.mo_Live.md_Factor * md_M_Live +
           ctl.mo_Live2.md_Factor * md_M_Live2;
}
