#include "design_runs_balance.h"

#include <algorithm>
#include <cstdlib>

#include "CKT_Drawing_Part.h"
#include "CVORN_DesignCtl_BeamRC.h"

Beam_Balance_Settings beam_balance_settings(CKT_Model* building) {
    Beam_Balance_Settings s;
    if (CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get()) {
        s.ml_Count_Limit = ctl->ml_Straight_Count_Diff;
        s.md_Width_Limit = ctl->md_Straight_Width_Diff;
        s.mb_Short_Straight = ctl->mb_Short_Straight;
        s.mb_Cantilever_As_Main = ctl->mb_Cantilever_As_Main;
    }
    if (building) CKT_Drawing_Part::get().beam_level_tolerance(*building, s.md_Tol_Level);
    return s;
}

int balance_core_face(CKT_Beam_Section_Rebar_Core& a, CKT_Beam_Section_Rebar_Core& b, long face, long limit) {
    if (limit <= 0 || face < 0 || face > 1) return 0;
    CKT_Beam_Rebar_Group& ga = a.mo_Group[face];
    CKT_Beam_Rebar_Group& gb = b.mo_Group[face];
    if (std::labs(ga.inq_count() - gb.inq_count()) > limit) return 0;
    if (ga.inq_area() >= gb.inq_area())
        gb = ga;
    else
        ga = gb;
    // The bars over the support are one: both sections ask for the larger
    // of the areas the two asked for (the design's requirement, not the
    // bars provided).
    double& ra = face == 0 ? a.md_As_Top : a.md_As_Bot;
    double& rb = face == 0 ? b.md_As_Top : b.md_As_Bot;
    ra = rb = std::max(ra, rb);
    return 1;
}
