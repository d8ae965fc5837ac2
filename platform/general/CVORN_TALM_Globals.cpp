#include "CVORN_TALM_Globals.h"

namespace {

constexpr long BAR_3 = CKT_Parameter_RC::BAR_3;
constexpr long BAR_4 = CKT_Parameter_RC::BAR_4;
constexpr long BAR_5 = CKT_Parameter_RC::BAR_5;
constexpr long BAR_6 = CKT_Parameter_RC::BAR_6;
constexpr long BAR_7 = CKT_Parameter_RC::BAR_7;
constexpr long BAR_8 = CKT_Parameter_RC::BAR_8;

// Main bars in all three places, the stirrup and waist bars; stirrups at
// most 20 cm apart at the ends and mid_spacing in the middle; end range
// factors end_factor_h (of the depth) and 0.25 (of the clear span); the
// extra rules of the kind.
CKT_Parameter_RC_Beam make_beam_parameters(long main, long stirrup, long waist, double mid_spacing,
                                           double end_factor_h, int kind) {
    CKT_Parameter_RC_Beam p;
    for (int i = 0; i < 3; ++i) p.set_Rebar(i, main);
    p.set_Stirrup(stirrup);
    p.set_Tor(waist);
    p.set_Stirrup_Max_LR(20.0);
    p.set_Stirrup_Max_M(mid_spacing);
    p.stirrup.md_End_Range_Factor_H = end_factor_h;
    p.stirrup.md_End_Range_Factor_Ln = 0.25;
    p.mo_ExtraRule.set_default(kind);
    return p;
}

CKT_Parameter_RC_Beam make_girder(long main, long stirrup, long waist) {
    return make_beam_parameters(main, stirrup, waist, 10.0, 2.0, CExtraRule_Beam::KIND_GIRDER);
}

CKT_Parameter_RC_Beam make_beam(long main, long stirrup, long waist) {
    return make_beam_parameters(main, stirrup, waist, 15.0, 0.0, CExtraRule_Beam::KIND_BEAM);
}

}  // namespace

CVORN_TALM_Globals* CVORN_TALM_Globals::get() {
    static CVORN_TALM_Globals instance;
    return &instance;
}

CKT_Parameter_RC_Beam* CVORN_TALM_Globals::get_Parameter_RC_Beam_Record(int i) {
    return i >= 0 && i < BEAM_RECORD_COUNT ? &mo_Beams[i] : nullptr;
}

void CVORN_TALM_Globals::reset() {
    mo_Column = CKT_Parameter_RC_Column();
    mo_Beams[GIRDER_BOTTOM] = make_girder(BAR_8, BAR_4, BAR_5);
    mo_Beams[BEAM_BOTTOM] = make_beam(BAR_7, BAR_4, BAR_4);
    mo_Beams[GIRDER_UPPER] = make_girder(BAR_7, BAR_4, BAR_4);
    mo_Beams[BEAM_UPPER] = make_beam(BAR_6, BAR_3, BAR_3);
}
