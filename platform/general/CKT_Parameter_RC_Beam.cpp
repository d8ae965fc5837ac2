#include "CKT_Parameter_RC_Beam.h"

#include "CArchive.h"

CKT_Parameter_RC_Beam::CKT_Parameter_RC_Beam() { mo_ExtraRule.set_default(CExtraRule_Beam::KIND_BEAM); }

long CKT_Parameter_RC_Beam::get_Rebar(int i) const { return i >= 0 && i < 3 ? ml_Rebar[i] : -1; }

void CKT_Parameter_RC_Beam::set_Rebar(int i, long id) {
    if (i >= 0 && i < 3) ml_Rebar[i] = static_cast<int32_t>(id);
}

void CKT_Parameter_RC_Beam::Serialize(CArchive& ar) {
    CKT_Parameter_RC::Serialize(ar);
    int32_t* ids[] = {&ml_Rebar[0], &ml_Rebar[1], &ml_Rebar[2], &ml_Stirrup, &ml_Tor};
    if (ar.IsStoring()) {
        for (int32_t* id : ids) ar << *id;
        ar << md_Stirrup_Max_LR << md_Stirrup_Max_M;
    } else {
        for (int32_t* id : ids) ar >> *id;
        ar >> md_Stirrup_Max_LR >> md_Stirrup_Max_M;
    }
    stirrup.Serialize(ar);
    mo_ExtraRule.Serialize(ar);
}
