/*
 * Measures in plan the stretch of a line through the centre of the parallelogram spanned by u and
 * w that lies between its edges, or the plan diagonal when two crossings are not found.
 */
#include "rectangle_chord.h"

#include <cmath>

#include "segment_geometry.h"

double rectangle_chord(const MKT_Vector3d& u, const MKT_Vector3d& w, const MKT_Vector3d& axis) {
    const MKT_Vector3d corners[4] = {MKT_Vector3d(), u, u + w, w};
    const MKT_Vector3d centre = (u + w) * 0.5;
    MKT_Vector3d d(axis.x, axis.y, 0.0);
    const MKT_Vector3d a0 = centre - d * 1000.0, a1 = centre + d * 1000.0;
    MKT_Vector3d hits[2];
    int found = 0;
    for (int k = 0; k < 4 && found < 2; ++k) {
        double ta = 0.0, tb = 0.0;
        if (!line_seg_cross2(a0, a1, corners[k], corners[(k + 1) % 4], 0.0, ta, tb)) continue;
        if (ta < 0.0 || ta > 1.0) continue;
        hits[found++] = a0 + (a1 - a0) * ta;
        // A line through the centre leaves by the opposite edge, so after a hit on edge 0 the next
        // one tried is edge 2.
        ++k;  // the next edge shares the corner just hit
    }
    if (found < 2) {
        const MKT_Vector3d diagonal = u + w;
        return std::hypot(diagonal.x, diagonal.y);
    }
    return std::hypot(hits[1].x - hits[0].x, hits[1].y - hits[0].y);
}
