/*
 * Implements the circle on top of the shared section code, with the radius as its single stored
 * size. Assignment, copy and reading set the radius first and then let the base bring the outline
 * in line with it.
 */
#include "CKT_Frame_Section_Circle.h"

#include <cmath>
#include <numbers>

IMPLEMENT_SERIAL(CKT_Frame_Section_Circle, CKT_Frame_Section, 0)

CKT_Frame_Section_Circle& CKT_Frame_Section_Circle::operator=(const CKT_Frame_Section_Circle& other) {
    if (this == &other) return *this;
    CKT_Frame_Section::operator=(other);
    md_Radius = other.md_Radius;
    copy_outline_state(other);
    return *this;
}

double CKT_Frame_Section_Circle::cal_area() const { return std::numbers::pi * md_Radius * md_Radius; }

double CKT_Frame_Section_Circle::cal_I_x() const { return std::numbers::pi * std::pow(md_Radius, 4) / 4.0; }

int CKT_Frame_Section_Circle::compare(const CKT_Frame_Section* other, double tol) const {
    auto* circle = dynamic_cast<const CKT_Frame_Section_Circle*>(other);
    if (!circle) return 1;
    // The tolerance applies to the radius, so diameters may differ by twice as much: 50 and 50.1
    // match at tol 0.06, since the radii differ by 0.05.
    return std::fabs(md_Radius - circle->md_Radius) <= tol ? 0 : 1;
}

CString CKT_Frame_Section_Circle::get_name_shape(long program) const {
    return program == PROGRAM_ETABS2013 ? "Concrete Circle" : "Circle";
}

int CKT_Frame_Section_Circle::get_outline_points(std::vector<MKT_Vector3d>& points) const {
    return ellipse_outline(get_diameter(), get_diameter(), points);
}

void CKT_Frame_Section_Circle::copy(CRecord* other) {
    CKT_Frame_Section::copy(other);
    auto* circle = dynamic_cast<CKT_Frame_Section_Circle*>(other);
    // The base copy has already run, so a section of another shape still passes on its material
    // while the radius here stays.
    if (!circle || circle == this) return;
    md_Radius = circle->md_Radius;
    copy_outline_state(*circle);
}

void CKT_Frame_Section_Circle::Serialize(CArchive& ar) { serialize_sizes(ar, {&md_Radius}); }
