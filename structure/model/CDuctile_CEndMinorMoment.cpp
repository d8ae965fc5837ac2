/*
 * Stores and loads the minor-moment method and its three factors in one fixed order.
 */
#include "CDuctile_CEndMinorMoment.h"

#include "CArchive.h"

std::vector<CString> CDuctile_CEndMinorMoment::mo_MethodNames;

void CDuctile_CEndMinorMoment::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << ml_Method << md_Dead << md_Live << md_Live2;
        return;
    }
    // Read into a temporary, so an extraction that throws leaves the current values whole.
    CDuctile_CEndMinorMoment read;
    ar >> read.ml_Method >> read.md_Dead >> read.md_Live >> read.md_Live2;
    *this = read;
}
