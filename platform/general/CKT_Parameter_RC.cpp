/*
 * Stores the prefix code, which derived beam and column records write first.
 */
#include "CKT_Parameter_RC.h"

#include "CArchive.h"

void CKT_Parameter_RC::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << mo_Prevfix;
    else
        ar >> mo_Prevfix;
}
