/*
 * Stores and loads the two walled-beam settings in the same order.
 */
#include "CWalledBeam.h"

#include "CArchive.h"

void CWalledBeam::Serialize(CArchive& ar) {
    if (ar.IsStoring())
        ar << mb_Consider_Wall << md_Tol_Ld;
    else
        ar >> mb_Consider_Wall >> md_Tol_Ld;
}
