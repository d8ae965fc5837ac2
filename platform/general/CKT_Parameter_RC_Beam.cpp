#include "CKT_Parameter_RC_Beam.h"

#include "CArchive.h"

void CKT_Parameter_RC_Beam::Serialize(CArchive& ar) {
    CKT_Parameter_RC::Serialize(ar);
    if (ar.IsStoring())
        ar << md_Stirrup_Max_LR << md_Stirrup_Max_M;
    else
        ar >> md_Stirrup_Max_LR >> md_Stirrup_Max_M;
    stirrup.Serialize(ar);
    mo_ExtraRule.Serialize(ar);
}
