#pragma once
// The chord of a plan rectangle through its centre: how wide a rectangular
// column is along a beam that meets it.
#include "MKT_Vector3d.h"

// The chord through the centre of the plan rectangle with corners 0, u,
// u + w and w along the plan direction of `axis` (its x and y): the distance
// between the two edges the line through the centre crosses, or the length
// of the diagonal u + w in plan where it does not cross two.
double rectangle_chord(const MKT_Vector3d& u, const MKT_Vector3d& w, const MKT_Vector3d& axis);
