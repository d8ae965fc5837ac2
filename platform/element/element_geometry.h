#pragma once
// Point operations shared by the element records' transform and mirror.
#include "MKT_ReferencePlane.h"
#include "MKT_Vector3d.h"

// From the plane's coordinates to the enclosing space, then by the offset
// when one is given: the meaning of CRecord::transform for every element.
MKT_Vector3d element_transform_point(const MKT_ReferencePlane& plane, const MKT_Vector3d* offset,
                                     const MKT_Vector3d& p);
// The mirror image of p in the plane's x-y plane.
MKT_Vector3d element_mirror_point(const MKT_ReferencePlane& plane, const MKT_Vector3d& p);
// The mirror image of a direction (no translation).
MKT_Vector3d element_mirror_vector(const MKT_ReferencePlane& plane, const MKT_Vector3d& v);
// A placement plane carried through the transform: origin as a point, axes
// as directions.
MKT_ReferencePlane element_transform_plane(const MKT_ReferencePlane& plane, const MKT_Vector3d* offset,
                                           const MKT_ReferencePlane& placed);
// A placement plane reflected: origin and both axes mirrored, so everything
// laid in it comes out as the mirror image.
MKT_ReferencePlane element_mirror_plane(const MKT_ReferencePlane& plane, const MKT_ReferencePlane& placed);
