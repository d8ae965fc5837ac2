#include "plane_geometry.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "MKT_Vector2d.h"

namespace {

[[noreturn]] void bad_argument(const char* function, const std::string& what) {
    throw std::invalid_argument(std::string(function) + ": " + what);
}

void check_dimension(const char* function, int n, int max) {
    if (n < 1 || n > max) bad_argument(function, "dimension " + std::to_string(n));
}

// A fraction held to [0, 1], not a number taken as 0: what
// std::fmin(std::fmax(t, 0.0), 1.0) answers, a zero always +0, with no call
// into the maths library (the baseline instruction set has no min or max
// that treats a NaN so).
inline double clamp_unit(double t) { return t > 0.0 ? (t < 1.0 ? t : 1.0) : 0.0; }

void check_points(const char* function, int count, const void* points) {
    if (count < 0) bad_argument(function, "point count " + std::to_string(count));
    if (count > 0 && !points) bad_argument(function, "no points");
}

double squared_distance(int n, const double* a, const double* b) {
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        double d = a[i] - b[i];
        sum += d * d;
    }
    return sum;
}

// The nearest foot of pt on a polyline whose points are `stride` doubles
// apart, measured over the first n coordinates: segment index and fraction.
bool nearest_foot(int n, int stride, double tol, const double* pt, int npts, const double* ply, int& segment,
                  double& fraction) {
    bool found = false;
    double best = 0.0;
    for (int i = 0; i + 1 < npts; ++i) {
        const double* a = ply + static_cast<size_t>(i) * stride;
        const double* b = a + stride;
        double len2 = 0.0, along = 0.0;
        for (int k = 0; k < n; ++k) {
            double d = b[k] - a[k];
            len2 += d * d;
            along += (pt[k] - a[k]) * d;
        }
        double len = std::sqrt(len2);
        if (len <= MKT_Vector3d::kZeroLength) continue;
        double t = along / len2;
        double reach = tol / len;
        if (t < -reach || t > 1.0 + reach) continue;
        t = clamp_unit(t);
        double dist2 = 0.0;
        for (int k = 0; k < n; ++k) {
            double d = pt[k] - (a[k] + t * (b[k] - a[k]));
            dist2 += d * d;
        }
        if (!found || dist2 < best) {
            found = true;
            best = dist2;
            segment = i;
            fraction = t;
        }
    }
    return found;
}

// The plan point a + d * t of segment a-b nearest to p, less p: the
// offset whose length (hypot) is p's distance from the segment.
MKT_Vector2d segment_offset2d(const MKT_Vector2d& p, const MKT_Vector2d& a, const MKT_Vector2d& b) {
    MKT_Vector2d d = b - a;
    double len2 = d.dot(d);
    double t = len2 > 0.0 ? clamp_unit((p - a).dot(d) / len2) : 0.0;
    return p - (a + d * t);
}

// Whether p lies within tol of segment a-b: segment_offset2d's length <= tol.
// The length is a hypot, which the sum of squares of the same offset decides
// beforehand except in a thin band about tol; the answer is the same bits
// either way. With r the exact length and u = 2^-53: the computed sum of
// squares s lies within r^2 (1 +- 2.1u) and tol * tol within tol^2 (1 +- u),
// and hypot within 1 ulp of r. So s > tol^2 (1 + 1e-9) gives r > tol (1 +
// 4e-10), a hypot above tol; s < tol^2 (1 - 1e-9) gives a hypot below tol.
// Squares that underflow (r below 1e-150) are far inside a tol of at least
// 1e-100, squares that overflow (r above 1e150) far outside one of at most
// 1e100; a NaN offset fails both tests and takes the hypot, as does a tol
// outside those bounds.
bool within_segment2d(double tol, const MKT_Vector2d& p, const MKT_Vector2d& a, const MKT_Vector2d& b) {
    const MKT_Vector2d off = segment_offset2d(p, a, b);
    if (tol >= 1e-100 && tol <= 1e100) {
        const double s = off.x * off.x + off.y * off.y;
        const double t2 = tol * tol;
        if (s > t2 * (1.0 + 1e-9)) return false;
        if (s < t2 * (1.0 - 1e-9)) return true;
    }
    return off.length() <= tol;
}

double segment_distance3d(const MKT_Vector3d& p, const MKT_Vector3d& a, const MKT_Vector3d& b) {
    MKT_Vector3d d = b - a;
    double len2 = d.dot(d);
    double t = len2 > 0.0 ? clamp_unit((p - a).dot(d) / len2) : 0.0;
    return p.distance(a + d * t);
}

MKT_Vector2d plan(const MKT_Vector2d& p) { return p; }
MKT_Vector2d plan(const MKT_Vector3d& p) { return MKT_Vector2d(p.x, p.y); }

// Boundary within tol, then the even-odd rule with half-open edges, so a ray
// through a vertex counts it once. The polygon's points are taken in plan
// where they lie (x and y of each), with no copy.
template <class Point>
int inside_polygon2d(double tol, const MKT_Vector2d& p, const Point* pgn, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (within_segment2d(tol, p, plan(pgn[i]), plan(pgn[i + 1 == count ? 0 : i + 1]))) return 1;
    }
    bool inside = false;
    for (size_t i = 0; i < count; ++i) {
        const MKT_Vector2d a = plan(pgn[i]);
        const MKT_Vector2d b = plan(pgn[i + 1 == count ? 0 : i + 1]);
        if ((a.y > p.y) == (b.y > p.y)) continue;
        double x_cross = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (p.x < x_cross) inside = !inside;
    }
    return inside ? 1 : 0;
}

int inside_polygon3d(double tol, const MKT_Vector3d& p, const std::vector<MKT_Vector3d>& pgn) {
    size_t count = pgn.size();
    // Twice the vector area (Newell), right for concave polygons too; taken
    // about the first point so that large coordinates do not cancel.
    const MKT_Vector3d& o = pgn[0];
    MKT_Vector3d normal;
    double perimeter = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const MKT_Vector3d& a = pgn[i];
        const MKT_Vector3d& b = pgn[(i + 1) % count];
        normal += (a - o).cross(b - o);
        perimeter += a.distance(b);
    }
    if (normal.length() <= 1e-12 * perimeter * perimeter) {
        for (size_t i = 0; i < count; ++i) {
            if (segment_distance3d(p, pgn[i], pgn[(i + 1) % count]) <= tol) return 1;
        }
        return 0;
    }
    normal.unitize();
    MKT_Vector3d u;
    for (size_t i = 0; i < count && u.is_zero(); ++i) {
        MKT_Vector3d e = pgn[(i + 1) % count] - pgn[i];
        u = e - normal * e.dot(normal);
    }
    u.unitize();
    MKT_Vector3d v = normal.cross(u);
    std::vector<MKT_Vector2d> flat;
    flat.reserve(count);
    for (const MKT_Vector3d& q : pgn) flat.emplace_back((q - o).dot(u), (q - o).dot(v));
    return inside_polygon2d(tol, MKT_Vector2d((p - o).dot(u), (p - o).dot(v)), flat.data(), flat.size());
}

}  // namespace

double disofpt(int n, const double* a, const double* b, int kind) {
    if (n < 1) bad_argument("disofpt", "dimension " + std::to_string(n));
    if (!a || !b) bad_argument("disofpt", "no point");
    double d2 = squared_distance(n, a, b);
    if (kind == 2) return d2;
    if (kind == 3) return std::sqrt(d2);
    bad_argument("disofpt", "distance kind " + std::to_string(kind));
}

double disofpt(int n, const MKT_Vector3d& a, const MKT_Vector3d& b, int kind) {
    check_dimension("disofpt", n, 3);
    double pa[3] = {a.x, a.y, a.z};
    double pb[3] = {b.x, b.y, b.z};
    return disofpt(n, pa, pb, kind);
}

double disofpt_line(int n, const double* p, const double* a, const double* b) {
    if (n < 1) bad_argument("disofpt_line", "dimension " + std::to_string(n));
    if (!p || !a || !b) bad_argument("disofpt_line", "no point");
    double len2 = 0.0, along = 0.0;
    for (int k = 0; k < n; ++k) {
        double d = b[k] - a[k];
        len2 += d * d;
        along += (p[k] - a[k]) * d;
    }
    if (std::sqrt(len2) <= MKT_Vector3d::kZeroLength) return std::sqrt(squared_distance(n, p, a));
    double t = along / len2;
    double sum = 0.0;
    for (int k = 0; k < n; ++k) {
        double d = p[k] - (a[k] + t * (b[k] - a[k]));
        sum += d * d;
    }
    return std::sqrt(sum);
}

int ply_pt_nearest_foot(int n, double tol, const double* pt, int npts, const double* ply, double* foot,
                        double* param) {
    if (n < 1) bad_argument("ply_pt_nearest_foot", "dimension " + std::to_string(n));
    if (!pt) bad_argument("ply_pt_nearest_foot", "no point");
    check_points("ply_pt_nearest_foot", npts, ply);
    int segment = 0;
    double t = 0.0;
    if (!nearest_foot(n, n, tol, pt, npts, ply, segment, t)) return 0;
    const double* a = ply + static_cast<size_t>(segment) * n;
    const double* b = a + n;
    if (foot) {
        for (int k = 0; k < n; ++k) foot[k] = a[k] + t * (b[k] - a[k]);
    }
    if (param) *param = segment + t;
    return 1;
}

int ply_pt_nearest_foot(int n, double tol, const MKT_Vector3d& pt, int npts, const MKT_Vector3d* ply,
                        MKT_Vector3d& foot, double& param) {
    check_dimension("ply_pt_nearest_foot", n, 3);
    check_points("ply_pt_nearest_foot", npts, ply);
    std::vector<double> flat;
    flat.reserve(static_cast<size_t>(npts) * 3);
    for (int i = 0; i < npts; ++i) flat.insert(flat.end(), {ply[i].x, ply[i].y, ply[i].z});
    double p[3] = {pt.x, pt.y, pt.z};
    int segment = 0;
    double t = 0.0;
    if (!nearest_foot(n, 3, tol, p, npts, flat.data(), segment, t)) return 0;
    foot = ply[segment] + (ply[segment + 1] - ply[segment]) * t;
    param = segment + t;
    return 1;
}

int ply_pt_nearest_foot3(double tol, const MKT_Vector3d& pt, const std::vector<MKT_Vector3d>& ply,
                         MKT_Vector3d& foot, double* param) {
    double p = 0.0;
    if (!ply_pt_nearest_foot(3, tol, pt, static_cast<int>(ply.size()), ply.data(), foot, p)) return 0;
    if (param) *param = p;
    return 1;
}

int cal_seg_foot(const MKT_Vector3d& pt, const MKT_Vector3d& a, const MKT_Vector3d& b, MKT_Vector3d& foot,
                 double* t) {
    MKT_Vector3d d = b - a;
    if (d.is_zero()) {
        foot = a;
        if (t) *t = 0.0;
        return 0;
    }
    double s = (pt - a).dot(d) / d.dot(d);
    foot = a + d * s;
    if (t) *t = s;
    return s >= 0.0 && s <= 1.0 ? 1 : 0;
}

int point_inside_pgn(int n, double tol, const double* pt, int npts, const double* pgn) {
    if (n != 2 && n != 3) bad_argument("point_inside_pgn", "dimension " + std::to_string(n));
    if (!pt) bad_argument("point_inside_pgn", "no point");
    check_points("point_inside_pgn", npts, pgn);
    std::vector<MKT_Vector3d> points;
    points.reserve(static_cast<size_t>(npts));
    for (int i = 0; i < npts; ++i) {
        const double* q = pgn + static_cast<size_t>(i) * n;
        points.emplace_back(q[0], q[1], n == 3 ? q[2] : 0.0);
    }
    return point_inside_pgn(n, tol, MKT_Vector3d(pt[0], pt[1], n == 3 ? pt[2] : 0.0), npts, points.data());
}

int point_inside_pgn(int n, double tol, const MKT_Vector3d& pt, int npts, const MKT_Vector3d* pgn) {
    if (n != 2 && n != 3) bad_argument("point_inside_pgn", "dimension " + std::to_string(n));
    check_points("point_inside_pgn", npts, pgn);
    if (npts < 2) return 0;
    if (n == 3) return inside_polygon3d(tol, pt, std::vector<MKT_Vector3d>(pgn, pgn + npts));
    return inside_polygon2d(tol, MKT_Vector2d(pt.x, pt.y), pgn, static_cast<size_t>(npts));
}

int shoot_polyline_1_pt(const std::vector<MKT_Vector2d>& ply, const MKT_Vector2d& start, const MKT_Vector2d& dir,
                        MKT_Vector2d& hit, double* t) {
    const double dd = dir.x * dir.x + dir.y * dir.y;
    if (!(dd > 0.0) || ply.size() < 2) return 0;
    auto cross = [](double ax, double ay, double bx, double by) { return ax * by - ay * bx; };
    // Relative tolerances: the curve's points may be in kgf and kgf-cm.
    constexpr double eps = 1e-12;
    bool found = false;
    double best = 0.0;
    auto offer = [&](double ray_t) {
        if (ray_t < -eps) return;
        if (ray_t < 0.0) ray_t = 0.0;
        if (!found || ray_t < best) best = ray_t, found = true;
    };
    for (size_t i = 0; i + 1 < ply.size(); ++i) {
        const MKT_Vector2d& a = ply[i];
        const double ex = ply[i + 1].x - a.x, ey = ply[i + 1].y - a.y;
        const double ax = a.x - start.x, ay = a.y - start.y;
        const double denom = cross(dir.x, dir.y, ex, ey);
        const double scale = std::sqrt(dd * (ex * ex + ey * ey));
        if (std::fabs(denom) <= eps * scale) {
            // Parallel: only a segment on the ray's own line meets it.
            const double off = cross(ax, ay, dir.x, dir.y);
            if (std::fabs(off) > eps * std::sqrt(dd) * (std::fabs(ax) + std::fabs(ay) + 1.0)) continue;
            const double t0 = (ax * dir.x + ay * dir.y) / dd;
            const double t1 = t0 + (ex * dir.x + ey * dir.y) / dd;
            if (t0 >= 0.0 || t1 >= 0.0) offer(t0 < 0.0 || t1 < 0.0 ? 0.0 : std::min(t0, t1));
            continue;
        }
        const double ray_t = cross(ax, ay, ex, ey) / denom;
        const double s = cross(ax, ay, dir.x, dir.y) / denom;
        if (s < -eps || s > 1.0 + eps) continue;
        offer(ray_t);
    }
    if (!found) return 0;
    hit = MKT_Vector2d(start.x + best * dir.x, start.y + best * dir.y);
    if (t) *t = best;
    return 1;
}
