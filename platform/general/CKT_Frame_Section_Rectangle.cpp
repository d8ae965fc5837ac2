/*
 * Implements the rectangle from its width and depth, on top of the shared section code.
 * Assignment, copy and reading bring in the sizes before the outline is built, since its corners
 * are computed from them.
 */
#include "CKT_Frame_Section_Rectangle.h"

#include <cmath>

IMPLEMENT_SERIAL(CKT_Frame_Section_Rectangle, CKT_Frame_Section, 0)

CKT_Frame_Section_Rectangle& CKT_Frame_Section_Rectangle::operator=(const CKT_Frame_Section_Rectangle& other) {
    if (this == &other) return *this;
    CKT_Frame_Section::operator=(other);
    md_Width = other.md_Width;
    md_Depth = other.md_Depth;
    copy_outline_state(other);
    return *this;
}

// The depth is cubed: 40x60 gives 40 · 216000 / 12 = 720000 cm⁴, against 320000 cm⁴ about the y
// axis.
double CKT_Frame_Section_Rectangle::cal_I_x() const { return md_Width * std::pow(md_Depth, 3) / 12.0; }

double CKT_Frame_Section_Rectangle::cal_I_y() const { return md_Depth * std::pow(md_Width, 3) / 12.0; }

int CKT_Frame_Section_Rectangle::compare(const CKT_Frame_Section* other, double tol) const {
    auto* rect = dynamic_cast<const CKT_Frame_Section_Rectangle*>(other);
    if (!rect) return 1;
    // A size that is NaN fails the comparison, so such a section differs even from itself.
    const bool same = std::fabs(md_Width - rect->md_Width) <= tol && std::fabs(md_Depth - rect->md_Depth) <= tol;
    return same ? 0 : 1;
}

CString CKT_Frame_Section_Rectangle::get_dimension() const {
    return frame_section_size_text(md_Width) + "x" + frame_section_size_text(md_Depth);
}

CString CKT_Frame_Section_Rectangle::get_name_shape(long program) const {
    return program == PROGRAM_ETABS2013 ? "Concrete Rectangular" : "Rectangular";
}

int CKT_Frame_Section_Rectangle::get_outline_points(std::vector<MKT_Vector3d>& points) const {
    points.clear();
    // The negated form refuses NaN along with zero and negative sizes; the points are already
    // cleared by then.
    if (!(md_Width > 0.0) || !(md_Depth > 0.0)) return 0;
    const double x = 0.5 * md_Width, y = 0.5 * md_Depth;
    // For 40x60 the corners run from (-20, -30) through (20, -30), (20, 30) and (-20, 30) back to
    // the start.
    points = {{-x, -y, 0.0}, {x, -y, 0.0}, {x, y, 0.0}, {-x, y, 0.0}, {-x, -y, 0.0}};
    return 1;
}

void CKT_Frame_Section_Rectangle::copy(CRecord* other) {
    CKT_Frame_Section::copy(other);
    auto* rect = dynamic_cast<CKT_Frame_Section_Rectangle*>(other);
    // With another shape the sizes stay as they are, though the base copy above has already taken
    // its material.
    if (!rect || rect == this) return;
    md_Width = rect->md_Width;
    md_Depth = rect->md_Depth;
    copy_outline_state(*rect);
}

void CKT_Frame_Section_Rectangle::Serialize(CArchive& ar) { serialize_sizes(ar, {&md_Width, &md_Depth}); }
