#pragma once
// Crossings of lines, segments and rays in plan, and the triangles of a
// simple polygon: what trimming and extending plan outlines and drawing
// solids shaded need. Only x and y are read; z is carried along where a
// point is answered.
#include <cmath>
#include <vector>

#include "MKT_Vector3d.h"

namespace segment_detail {

inline double cross2(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// Whether directions a and b (with cross product den) count as parallel:
// either has no length, or |den| is at most 1e-12 times the product of their
// lengths. With lengths of ordinary size the squares decide at once when den
// lies a factor of two or more from that limit (far beyond rounding, so the
// answer is the one the lengths give); near the limit, and for lengths of
// extreme size, the lengths are worked out.
inline bool parallel2(double dax, double day, double dbx, double dby, double den) {
    const double a2 = dax * dax + day * day, b2 = dbx * dbx + dby * dby;
    if (a2 >= 1e-100 && a2 <= 1e100 && b2 >= 1e-100 && b2 <= 1e100) {
        const double den2 = den * den, limit2 = 1e-24 * (a2 * b2);
        if (den2 > 4.0 * limit2) return false;
        if (den2 < 0.25 * limit2) return true;
    }
    const double scale = std::hypot(dax, day) * std::hypot(dbx, dby);
    return !(scale > 0.0) || std::fabs(den) <= 1e-12 * scale;
}

}  // namespace segment_detail

// A segment in plan as its first point and its run (second point less
// first), worked out once for trying many lines against it.
struct Plan_Segment2 {
    double x, y, dx, dy;
};

// Appends the segments between consecutive points of a polyline, in order.
inline void add_plan_segments2(const std::vector<MKT_Vector3d>& points, std::vector<Plan_Segment2>& out) {
    for (size_t k = 0, n = points.size(); k + 1 < n; ++k)
        out.push_back(Plan_Segment2{points[k].x, points[k].y, points[k + 1].x - points[k].x,
                                    points[k + 1].y - points[k].y});
}

// The crossing of the infinite lines a0-a1 and b0-b1: ta and tb are the
// fractions along each (0 at the first point, 1 at the second). 0 when the
// lines are parallel (or a segment has no length), outputs untouched.
int line_line_cross2(const MKT_Vector3d& a0, const MKT_Vector3d& a1, const MKT_Vector3d& b0, const MKT_Vector3d& b1,
                     double& ta, double& tb);

// The same, answering 1 only when the crossing lies on segment b (tb within
// [-tol, 1 + tol], tol a fraction); ta is not limited. Inline: the outline
// cuts try one line against many segments. Segment b may be given by its
// points or by its first point and run: the answers are the same to the bit.
inline int line_seg_cross2(const MKT_Vector3d& a0, const MKT_Vector3d& a1, const Plan_Segment2& b, double tol,
                           double& ta, double& tb) {
    using segment_detail::cross2;
    // As line_line_cross2, the parameter along the segment first: most
    // segments tried are missed, and then neither the parallel test nor the
    // parameter along the line is needed. (For lines found parallel the
    // answer is 0 whatever the parameter, a division by zero included.)
    const double dax = a1.x - a0.x, day = a1.y - a0.y;
    const double den = cross2(dax, day, b.dx, b.dy);
    const double wx = b.x - a0.x, wy = b.y - a0.y;
    const double sb = cross2(wx, wy, dax, day) / den;
    if (sb < -tol || sb > 1.0 + tol) return 0;
    if (segment_detail::parallel2(dax, day, b.dx, b.dy, den)) return 0;
    ta = cross2(wx, wy, b.dx, b.dy) / den;
    tb = sb;
    return 1;
}

inline int line_seg_cross2(const MKT_Vector3d& a0, const MKT_Vector3d& a1, const MKT_Vector3d& b0,
                           const MKT_Vector3d& b1, double tol, double& ta, double& tb) {
    return line_seg_cross2(a0, a1, Plan_Segment2{b0.x, b0.y, b1.x - b0.x, b1.y - b0.y}, tol, ta, tb);
}

// The first hit of the ray from `origin` along `direction` (need not be
// unit) on the polyline of points: the distance along the ray in units of
// |direction|, strictly greater than `min_t`. 0 when the ray misses.
int ray_polyline_hit2(const MKT_Vector3d& origin, const MKT_Vector3d& direction,
                      const std::vector<MKT_Vector3d>& polyline, double min_t, double& t);

namespace segment_detail {

// Segment b's part in the first hit of the ray from `origin` through `end`:
// a hit beyond min_t nearer than `best` (or the first) becomes it.
inline void ray_hit_segment(const MKT_Vector3d& origin, const MKT_Vector3d& end, const Plan_Segment2& b, double min_t,
                            int& hit, double& best) {
    double ta = 0.0, tb = 0.0;
    if (!line_seg_cross2(origin, end, b, 1e-9, ta, tb) || !(ta > min_t)) return;
    if (!hit || ta < best) best = ta;
    hit = 1;
}

}  // namespace segment_detail

// The same on segments, of one polyline or several: for several, the
// nearest of the polylines' first hits.
inline int ray_segments_hit2(const MKT_Vector3d& origin, const MKT_Vector3d& direction,
                             const std::vector<Plan_Segment2>& segments, double min_t, double& t) {
    int hit = 0;
    double best = 0.0;
    const MKT_Vector3d end = origin + direction;
    for (const Plan_Segment2& b : segments) segment_detail::ray_hit_segment(origin, end, b, min_t, hit, best);
    if (hit) t = best;
    return hit;
}

// Splits the simple polygon (plan, x-y; the first point may be repeated at
// the end) into triangles by ear clipping, appending three indices into
// `points` per triangle, counter-clockwise. Answers the number of triangles;
// 0 for fewer than three distinct points or a polygon without area.
long polygon_triangulate2(const std::vector<MKT_Vector3d>& points, std::vector<long>& triangles);

// Shortest 3-D distance between segments a0-a1 and b0-b1 (a segment of no
// length is its point).
double seg_seg_distance3(const MKT_Vector3d& a0, const MKT_Vector3d& a1, const MKT_Vector3d& b0,
                         const MKT_Vector3d& b1);
// Shortest 3-D distance between two polylines; a very large number when
// either has no point.
double ply_ply_distance3(const std::vector<MKT_Vector3d>& a, const std::vector<MKT_Vector3d>& b);
