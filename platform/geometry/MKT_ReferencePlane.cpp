/*
 * Keeps a local frame with unit, perpendicular axes and converts points and directions between it
 * and the enclosing space. Changes of the axes pass through orthonormal_axes, which works on
 * separate results, so a refused change leaves the frame as it was. The mappings depend on this:
 * since the axes are orthonormal, going back to local coordinates takes dot products instead of a
 * matrix inversion. The frame can also be written as text or stored in an archive.
 */
#include "MKT_ReferencePlane.h"

#include <stdexcept>

#include "CArchive.h"
#include "number_format.h"

namespace {

// Unit x along x_axis and unit y perpendicular to it in the plane of the two
// (Gram-Schmidt); false when they do not span a plane.
bool orthonormal_axes(const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis, MKT_Vector3d& x, MKT_Vector3d& y) {
    x = x_axis;
    if (!x.unitize() || y_axis.is_zero()) return false;
    // Takes away the part of y_axis that lies along x: (2, 0, 0) and (1, 1, 0) give x = (1, 0, 0)
    // and y = (0, 1, 0).
    y = y_axis - x * y_axis.dot(x);
    // What remains, relative to the length of y_axis, is the sine of the angle between the axes,
    // so the test does not depend on their scale.
    if (y.length() <= 1e-9 * y_axis.length()) return false;
    return y.unitize() != 0;
}

}  // namespace

MKT_ReferencePlane::MKT_ReferencePlane(const MKT_Vector3d& origin, const MKT_Vector3d& x_axis,
                                       const MKT_Vector3d& y_axis) {
    if (!set(origin, x_axis, y_axis)) throw std::invalid_argument("MKT_ReferencePlane: the axes do not span a plane");
}

int MKT_ReferencePlane::set(const MKT_Vector3d& origin, const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis) {
    // The axes go first: if they are refused, the origin has not been touched.
    if (!set_axes(x_axis, y_axis)) return 0;
    m_origin = origin;
    return 1;
}

int MKT_ReferencePlane::set_axes(const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis) {
    MKT_Vector3d x, y;
    if (!orthonormal_axes(x_axis, y_axis, x, y)) return 0;
    m_x = x;
    m_y = y;
    return 1;
}

int MKT_ReferencePlane::rotate(double degrees, const MKT_Vector3d& axis) {
    // CMatrix::rotation throws on a zero axis; this test answers 0 instead.
    if (axis.is_zero()) return 0;
    CMatrix r = CMatrix::rotation(degrees, axis);
    // Passing through set_axes makes the axes orthonormal again, so rounding does not build up
    // over many turns.
    return set_axes(r.map_vector(m_x), r.map_vector(m_y));
}

int MKT_ReferencePlane::transform(const CMatrix& m) {
    MKT_Vector3d x, y;
    // Scale and skew are removed here. z is always the cross product of x and y, so the frame
    // stays right-handed even under a mirroring transform.
    if (!orthonormal_axes(m.map_vector(m_x), m.map_vector(m_y), x, y)) return 0;
    m_origin = m.map_pt(m_origin);
    m_x = x;
    m_y = y;
    return 1;
}

MKT_Vector3d MKT_ReferencePlane::map_pt(const MKT_Vector3d& local) const { return m_origin + map_vector(local); }

MKT_Vector3d MKT_ReferencePlane::inverse_map_pt(const MKT_Vector3d& global) const {
    return inverse_map_vector(global - m_origin);
}

MKT_Vector3d MKT_ReferencePlane::map_vector(const MKT_Vector3d& local) const {
    return m_x * local.x + m_y * local.y + get_zaxis() * local.z;
}

MKT_Vector3d MKT_ReferencePlane::inverse_map_vector(const MKT_Vector3d& global) const {
    // Each local coordinate is the projection on a unit axis, the transpose of what map_vector
    // applies.
    return {global.dot(m_x), global.dot(m_y), global.dot(get_zaxis())};
}

MKT_ReferencePlane MKT_ReferencePlane::inverse() const {
    // The axes form a rotation R; its inverse is the transpose, whose columns
    // are the rows of R, and the origin goes to -R^T o.
    MKT_Vector3d z = get_zaxis();
    MKT_ReferencePlane inv;
    inv.m_x = MKT_Vector3d(m_x.x, m_y.x, z.x);
    inv.m_y = MKT_Vector3d(m_x.y, m_y.y, z.y);
    // With unturned axes and origin (5, 0, 0) this gives (-5, 0, 0).
    inv.m_origin = -inverse_map_vector(m_origin);
    return inv;
}

CMatrix MKT_ReferencePlane::get_matrix() const { return CMatrix::from_axes(m_x, m_y, get_zaxis(), m_origin); }

void MKT_ReferencePlane::list_2_string(CString& out, const char* key, const char* number_format) const {
    // The caller's format is checked before it is used for the nine numbers, and a throw here
    // leaves `out` unchanged.
    vorn_geometry::check_double_format(number_format, 1);
    std::string f = number_format;
    std::string triple = f + ", " + f + ", " + f;
    std::string text = key ? key : "";
    text += vorn_format(triple.c_str(), m_origin.x, m_origin.y, m_origin.z);
    text += ", " + vorn_format(triple.c_str(), m_x.x, m_x.y, m_x.z);
    text += ", " + vorn_format(triple.c_str(), m_y.x, m_y.y, m_y.z);
    text += ";\n";
    out += text.c_str();
}

void MKT_ReferencePlane::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        // The loading branch below must read in this same order.
        m_origin.Serialize(ar);
        m_x.Serialize(ar);
        m_y.Serialize(ar);
        return;
    }
    // Into a copy first, so a cut archive leaves the plane as it was.
    MKT_ReferencePlane loaded;
    loaded.m_origin.Serialize(ar);
    loaded.m_x.Serialize(ar);
    loaded.m_y.Serialize(ar);
    *this = loaded;
}
