#pragma once
// Distances, perpendicular feet and point-in-polygon tests on points given
// either as MKT_Vector3d or as flat arrays of doubles (point i of an array
// with n coordinates per point starts at element i * n).
//
// Polyline parameters: on a polyline of points P0..Pk the parameter of a
// point on segment i (from Pi to Pi+1) at fraction t of it is i + t, so it
// runs from 0 at P0 to k at Pk and grows along the polyline.
//
// A dimension, a kind or a count outside what a function accepts throws
// std::invalid_argument.
#include <vector>

#include "MKT_Vector2d.h"
#include "MKT_Vector3d.h"

// Distance of a and b over their first n coordinates: squared for kind 2,
// plain for kind 3.
double disofpt(int n, const double* a, const double* b, int kind);
// The same on vectors, n from 1 to 3 (2: plan x, y; 3: space).
double disofpt(int n, const MKT_Vector3d& a, const MKT_Vector3d& b, int kind);

// Plain distance of p from the infinite line through a and b, over n
// coordinates; the distance from a when a and b coincide.
double disofpt_line(int n, const double* p, const double* a, const double* b);

// Drops pt perpendicularly on each segment of the polyline of npts points,
// measuring over the first n coordinates. A segment offers a foot when the
// perpendicular falls on it or at most `tol` beyond either of its ends; such
// a foot is taken at that end. Zero-length segments offer none. Answers 1
// with the nearest foot (the first one on a tie) and its polyline
// parameter, or 0 when no segment offers a foot (also for fewer than two
// points); the outputs are then left alone. The distance of the foot from
// pt is not limited: callers compare it with their own tolerance.
int ply_pt_nearest_foot(int n, double tol, const double* pt, int npts, const double* ply, double* foot, double* param);
// The same on vectors, n from 1 to 3. With n below 3 the remaining
// coordinates of the foot are interpolated along its segment, so the foot
// lies on the polyline.
int ply_pt_nearest_foot(int n, double tol, const MKT_Vector3d& pt, int npts, const MKT_Vector3d* ply,
                        MKT_Vector3d& foot, double& param);
// The same in three coordinates on a polyline held in a vector.
int ply_pt_nearest_foot3(double tol, const MKT_Vector3d& pt, const std::vector<MKT_Vector3d>& ply,
                         MKT_Vector3d& foot, double* param = nullptr);

// Foot of pt on the line through a and b, and its fraction t (0 at a, 1 at
// b). Answers 1 when the foot lies within the segment (0 <= t <= 1), else 0;
// the foot and t are written either way. A zero-length segment answers 0
// with the foot at a and t = 0.
int cal_seg_foot(const MKT_Vector3d& pt, const MKT_Vector3d& a, const MKT_Vector3d& b, MKT_Vector3d& foot,
                 double* t = nullptr);

// 1 when pt lies inside the closed polygon of npts points or within `tol` of
// its boundary, else 0. The polygon closes by itself; repeating the first
// point at the end changes nothing. Any simple polygon, convex or not; fewer
// than two points answer 0.
// n = 2: the test uses x and y. n = 3: the point is projected on the plane of
// the polygon along its normal and tested in that plane, so a polygon lying
// in plan tests the plan position whatever the elevation; a polygon without
// area (collinear points) only has its edges, at tol in space.
int point_inside_pgn(int n, double tol, const double* pt, int npts, const double* pgn);
int point_inside_pgn(int n, double tol, const MKT_Vector3d& pt, int npts, const MKT_Vector3d* pgn);

// Shoots the ray start + t * dir (t >= 0) at the open polyline ply (x, y):
// answers 1 with the nearest point where it meets a segment and its t, or 0
// with the outputs left alone when it meets none (also for a zero direction
// or fewer than two points). A segment lying on the ray offers its nearer
// end on the ray.
int shoot_polyline_1_pt(const std::vector<MKT_Vector2d>& ply, const MKT_Vector2d& start, const MKT_Vector2d& dir,
                        MKT_Vector2d& hit, double* t = nullptr);
