/*
 * Carries points, directions and placement planes through a transform or a mirror. Points take
 * part in the translation and directions do not; the plane functions are built from the point and
 * vector ones, so both follow the same rules.
 */
#include "element_geometry.h"

MKT_Vector3d element_transform_point(const MKT_ReferencePlane& plane, const MKT_Vector3d* offset,
                                     const MKT_Vector3d& p) {
    MKT_Vector3d q = plane.map_pt(p);
    if (offset) q += *offset;
    return q;
}

MKT_Vector3d element_mirror_vector(const MKT_ReferencePlane& plane, const MKT_Vector3d& v) {
    const MKT_Vector3d n = plane.get_zaxis();
    // Takes away twice the part along the normal, which must have unit length. With the normal (0,
    // 0, 1), (1, 2, 3) becomes (1, 2, -3).
    return v - n * (2.0 * v.dot(n));
}

MKT_Vector3d element_mirror_point(const MKT_ReferencePlane& plane, const MKT_Vector3d& p) {
    return plane.get_origin() + element_mirror_vector(plane, p - plane.get_origin());
}

MKT_ReferencePlane element_transform_plane(const MKT_ReferencePlane& plane, const MKT_Vector3d* offset,
                                           const MKT_ReferencePlane& placed) {
    MKT_ReferencePlane out = placed;
    out.set(element_transform_point(plane, offset, placed.get_origin()), plane.map_vector(placed.get_xaxis()),
            plane.map_vector(placed.get_yaxis()));
    return out;
}

MKT_ReferencePlane element_mirror_plane(const MKT_ReferencePlane& plane, const MKT_ReferencePlane& placed) {
    MKT_ReferencePlane out = placed;
    out.set(element_mirror_point(plane, placed.get_origin()), element_mirror_vector(plane, placed.get_xaxis()),
            element_mirror_vector(plane, placed.get_yaxis()));
    return out;
}
