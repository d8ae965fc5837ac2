#include "CVORN_TALM_Globals.h"

namespace {

constexpr long BAR_3 = CKT_Parameter_RC::BAR_3;
constexpr long BAR_4 = CKT_Parameter_RC::BAR_4;
constexpr long BAR_5 = CKT_Parameter_RC::BAR_5;
constexpr long BAR_6 = CKT_Parameter_RC::BAR_6;
constexpr long BAR_7 = CKT_Parameter_RC::BAR_7;
constexpr long BAR_8 = CKT_Parameter_RC::BAR_8;

CKT_Parameter_RC_Beam make_girder(long main, long stirrup, long waist) {
    CKT_Parameter_RC_Beam p;
    for (int i = 0; i < 3; ++i) p.set_Rebar(i, main);
    p.set_Stirrup(stirrup);
    p.set_Tor(waist);
    p.set_Stirrup_Max_LR(20.0);
    p.set_Stirrup_Max_M(10.0);
    p.stirrup.md_End_Range_Factor_H = 2.0;
    p.stirrup.md_End_Range_Factor_Ln = 0.25;
    p.mo_ExtraRule.set_default(CExtraRule_Beam::KIND_GIRDER);
    return p;
}

CKT_Parameter_RC_Beam make_beam(long main, long stirrup, long waist) {
    CKT_Parameter_RC_Beam p;
    for (int i = 0; i < 3; ++i) p.set_Rebar(i, main);
    p.set_Stirrup(stirrup);
    p.set_Tor(waist);
    p.set_Stirrup_Max_LR(20.0);
    p.set_Stirrup_Max_M(15.0);
    p.stirrup.md_End_Range_Factor_H = 0.0;
    p.stirrup.md_End_Range_Factor_Ln = 0.25;
    p.mo_ExtraRule.set_default(CExtraRule_Beam::KIND_BEAM);
    return p;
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
