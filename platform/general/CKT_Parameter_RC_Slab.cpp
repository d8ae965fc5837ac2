/*
 * Stores the two slab thicknesses, own slab first, in matching read and write order.
 */
#include "CKT_Parameter_RC_Slab.h"

#include "CArchive.h"

void CKT_Parameter_RC_Slab::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << md_Thickness << md_Thickness_Lower;
    else
        ar >> md_Thickness >> md_Thickness_Lower;
}
