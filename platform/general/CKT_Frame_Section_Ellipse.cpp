/*
 * Implements the ellipse from its two full axes, on top of the shared section code. Assignment and
 * copy transfer the base part, then both axes, and only then the outline, because a rebuilt
 * outline is computed from the axes held by this object.
 */
#include "CKT_Frame_Section_Ellipse.h"

#include <cmath>
#include <numbers>

IMPLEMENT_SERIAL(CKT_Frame_Section_Ellipse, CKT_Frame_Section, 0)

CKT_Frame_Section_Ellipse& CKT_Frame_Section_Ellipse::operator=(const CKT_Frame_Section_Ellipse& other) {
    if (this == &other) return *this;
    CKT_Frame_Section::operator=(other);
    md_Width = other.md_Width;
    md_Depth = other.md_Depth;
    copy_outline_state(other);
    return *this;
}

double CKT_Frame_Section_Ellipse::cal_area() const { return std::numbers::pi * md_Width * md_Depth / 4.0; }

// The semi-axes are a/2 and b/2: π (a/2) (b/2)³ / 4 = π a b³ / 64.
double CKT_Frame_Section_Ellipse::cal_I_x() const {
    // For 40 x 60 this is π · 40 · 216000 / 64, about 424115 cm⁴; the depth is cubed because it is
    // the lever arm.
    return std::numbers::pi * md_Width * std::pow(md_Depth, 3) / 64.0;
}

double CKT_Frame_Section_Ellipse::cal_I_y() const {
    // The axes swap roles: 40 x 60 gives π · 60 · 64000 / 64, about 188496 cm⁴.
    return std::numbers::pi * md_Depth * std::pow(md_Width, 3) / 64.0;
}

int CKT_Frame_Section_Ellipse::compare(const CKT_Frame_Section* other, double tol) const {
    auto* ellipse = dynamic_cast<const CKT_Frame_Section_Ellipse*>(other);
    if (!ellipse) return 1;
    // Width is compared with width and depth with depth, so 40x60 and 60x40 count as different
    // sections.
    const bool same =
        std::fabs(md_Width - ellipse->md_Width) <= tol && std::fabs(md_Depth - ellipse->md_Depth) <= tol;
    return same ? 0 : 1;
}

CString CKT_Frame_Section_Ellipse::get_dimension() const {
    return frame_section_size_text(md_Width) + "x" + frame_section_size_text(md_Depth);
}

CString CKT_Frame_Section_Ellipse::get_name_shape(long program) const {
    return program == PROGRAM_ETABS2013 ? "Concrete Ellipse" : "Ellipse";
}

int CKT_Frame_Section_Ellipse::get_outline_points(std::vector<MKT_Vector3d>& points) const {
    return ellipse_outline(md_Width, md_Depth, points);
}

void CKT_Frame_Section_Ellipse::copy(CRecord* other) {
    CKT_Frame_Section::copy(other);
    auto* ellipse = dynamic_cast<CKT_Frame_Section_Ellipse*>(other);
    if (!ellipse || ellipse == this) return;
    md_Width = ellipse->md_Width;
    md_Depth = ellipse->md_Depth;
    copy_outline_state(*ellipse);
}

// The list order is the stored order for both writing and reading; swapping the entries would
// exchange the axes of sections already stored.
void CKT_Frame_Section_Ellipse::Serialize(CArchive& ar) { serialize_sizes(ar, {&md_Width, &md_Depth}); }
