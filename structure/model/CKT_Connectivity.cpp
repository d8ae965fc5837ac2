/*
 * Copies a member's record part with its borrowed point pointers, and replaces the list by a
 * from-to pair.
 */
#include "CKT_Connectivity.h"

IMPLEMENT_SERIAL(CKT_Connectivity, CKT_Structure, 0)

CKT_Connectivity& CKT_Connectivity::operator=(const CKT_Connectivity& other) {
    if (this == &other) return *this;
    CKT_Structure::operator=(other);
    points = other.points;
    return *this;
}

void CKT_Connectivity::set_points(CKT_StructurePoint3d* from, CKT_StructurePoint3d* to) { points = {from, to}; }
