#include "CKT_Material.h"

#include "CArchive.h"

IMPLEMENT_SERIAL(CKT_Material, CRecord, 0)

void CKT_Material::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring())
        ar << md_fc << md_fy << md_fys;
    else
        ar >> md_fc >> md_fy >> md_fys;
}
