#pragma once
// A local frame: an origin and right-handed unit axes x, y and z = x × y.
// Only the origin and the x and y axes are held (nine doubles); z follows.
//
// map_pt takes local coordinates to the enclosing space; inverse_map_pt takes
// a point of the enclosing space to local coordinates.
//
// Text form (list_2_string), each number in the caller's format:
//   <key>ox, oy, oz, xx, xy, xz, yx, yy, yz;\n
// Stored form (Serialize): origin, x axis, y axis, nine little-endian
// doubles (72 bytes).
#include "CMatrix.h"
#include "CString.h"
#include "MKT_Vector3d.h"

class CArchive;

class MKT_ReferencePlane {
public:
    // Origin (0, 0, 0), axes along global x and y.
    MKT_ReferencePlane() = default;
    // Throws std::invalid_argument when the axes do not span a plane.
    MKT_ReferencePlane(const MKT_Vector3d& origin, const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis);

    // Sets the origin and the axes: x is unitized, y is made perpendicular to
    // x within their common plane and unitized. Answers 1; when x is zero or
    // y is parallel to x (within 1e-9 rad) answers 0 and changes nothing.
    int set(const MKT_Vector3d& origin, const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis);
    int set_oxy(const MKT_Vector3d& origin, const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis) {
        return set(origin, x_axis, y_axis);
    }
    // The axes alone, the origin kept; same rules as set.
    int set_axes(const MKT_Vector3d& x_axis, const MKT_Vector3d& y_axis);
    void set_origin(const MKT_Vector3d& origin) { m_origin = origin; }
    void move(const MKT_Vector3d& offset) { m_origin += offset; }
    // Turns the axes by `degrees` counter-clockwise about the direction
    // `axis` (right-hand rule); the origin stays. A zero axis answers 0 and
    // changes nothing.
    int rotate(double degrees, const MKT_Vector3d& axis);
    // Carries the plane through a transform: the origin as a point, the axes
    // as directions, made orthonormal again as by set. Answers 0 and changes
    // nothing when the transform collapses the axes.
    int transform(const CMatrix& m);

    const MKT_Vector3d& get_origin() const { return m_origin; }
    const MKT_Vector3d& get_xaxis() const { return m_x; }
    const MKT_Vector3d& get_yaxis() const { return m_y; }
    MKT_Vector3d get_zaxis() const { return m_x.cross(m_y); }

    MKT_Vector3d map_pt(const MKT_Vector3d& local) const;
    MKT_Vector3d inverse_map_pt(const MKT_Vector3d& global) const;
    MKT_Vector3d map_vector(const MKT_Vector3d& local) const;
    MKT_Vector3d inverse_map_vector(const MKT_Vector3d& global) const;

    // The plane whose map_pt is this plane's inverse_map_pt.
    MKT_ReferencePlane inverse() const;
    // The transform that map_pt applies.
    CMatrix get_matrix() const;

    // Appends the text form above; `number_format` must hold exactly one
    // floating conversion, else std::invalid_argument.
    void list_2_string(CString& out, const char* key = "plane=", const char* number_format = "%.6lf") const;

    void Serialize(CArchive& ar);

private:
    MKT_Vector3d m_origin;
    MKT_Vector3d m_x = MKT_Vector3d::kXAxis;
    MKT_Vector3d m_y = MKT_Vector3d::kYAxis;
};
