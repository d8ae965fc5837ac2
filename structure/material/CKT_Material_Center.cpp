/*
 * Copies take-off lines and puts them in order. Lengths are compared through whole-number keys, so
 * tiny differences between doubles neither split a group nor disturb the order.
 */
#include "CKT_Material_Center.h"

#include <cmath>
#include <vector>

#include "string_helpers.h"

IMPLEMENT_DYNCREATE(CKT_Material_Center, CRecord)

CKT_Material_Center& CKT_Material_Center::operator=(const CKT_Material_Center& other) {
    // Each field is copied by hand, so a new field must be added here too.
    if (this == &other) return *this;
    moFloor = other.moFloor;
    moName = other.moName;
    moArchitecture = other.moArchitecture;
    moMaterail = other.moMaterail;
    moBoltName = other.moBoltName;
    moNailName = other.moNailName;
    mdUnitLength = other.mdUnitLength;
    mdTotalLength = other.mdTotalLength;
    mdUnitWeight = other.mdUnitWeight;
    mdTotalWeight = other.mdTotalWeight;
    mdPaintArae = other.mdPaintArae;
    md3SidePaint = other.md3SidePaint;
    md4SidePaint = other.md4SidePaint;
    mnQuanity = other.mnQuanity;
    mnMultiple = other.mnMultiple;
    mnBoltQuanity = other.mnBoltQuanity;
    mnBoltTotal = other.mnBoltTotal;
    mnNailQuanity = other.mnNailQuanity;
    mnNailTotal = other.mnNailTotal;
    return *this;
}

long long material_length_key(double length_cm) { return std::llround(length_cm * 10.0); }

// The stored length is in metres and the key wants centimetres: 6.0 m becomes 600 cm and key 6000.
long long material_length_key(const CKT_Material_Center& line) {
    return material_length_key(line.get_mdUnitLength() * 100.0);
}

namespace {

// Splits both names into letter and digit runs and compares those; the plain byte order only
// settles a tie.
int compare_names(const char* a, const char* b) {
    std::vector<CString> ra, rb;
    parse_string_by_alpha_digit(a, ra);
    parse_string_by_alpha_digit(b, rb);
    int c = compare_string_alpha_digit(ra, rb);
    if (c != 0) return c;
    // Names that read alike ("H08" and "H8") still have one order.
    int bytes = CString(a).Compare(b);
    return bytes < 0 ? -1 : (bytes > 0 ? 1 : 0);
}

}  // namespace

// A strict order, fit for sorting: two lines equal in all three respects answer false both ways.
bool material_line_before(const CKT_Material_Center& a, const CKT_Material_Center& b) {
    if (int c = compare_names(a.get_moArchitecture(), b.get_moArchitecture())) return c < 0;
    if (int c = compare_names(a.get_moMaterail(), b.get_moMaterail())) return c < 0;
    return material_length_key(a) < material_length_key(b);
}
