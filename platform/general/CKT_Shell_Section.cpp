/*
 * Copies and stores a wall section, handling the record part before the thickness.
 */
#include "CKT_Shell_Section.h"

#include "CArchive.h"

IMPLEMENT_SERIAL(CKT_Shell_Section, CRecord, 0)

CKT_Shell_Section& CKT_Shell_Section::operator=(const CKT_Shell_Section& other) {
    if (this == &other) return *this;
    CRecord::operator=(other);
    md_Thickness = other.md_Thickness;
    return *this;
}

void CKT_Shell_Section::copy(CRecord* other) {
    CRecord::copy(other);
    // A record of another class fails this cast, so the thickness stays as it was.
    auto* section = dynamic_cast<CKT_Shell_Section*>(other);
    if (section && section != this) md_Thickness = section->md_Thickness;
}

void CKT_Shell_Section::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring())
        ar << md_Thickness;
    else
        ar >> md_Thickness;
}
