#include "segment_geometry.h"

#include <cmath>

namespace {

using segment_detail::cross2;
using segment_detail::parallel2;

double signed_area2(const std::vector<MKT_Vector3d>& p, const std::vector<long>& idx) {
    double area = 0.0;
    for (size_t k = 0; k < idx.size(); ++k) {
        const MKT_Vector3d& a = p[static_cast<size_t>(idx[k])];
        const MKT_Vector3d& b = p[static_cast<size_t>(idx[(k + 1) % idx.size()])];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5 * area;
}

// Whether q lies inside or on triangle a, b, c (counter-clockwise).
bool in_triangle(const MKT_Vector3d& a, const MKT_Vector3d& b, const MKT_Vector3d& c, const MKT_Vector3d& q) {
    return cross2(b.x - a.x, b.y - a.y, q.x - a.x, q.y - a.y) >= 0.0 &&
           cross2(c.x - b.x, c.y - b.y, q.x - b.x, q.y - b.y) >= 0.0 &&
           cross2(a.x - c.x, a.y - c.y, q.x - c.x, q.y - c.y) >= 0.0;
}

}  // namespace

int line_line_cross2(const MKT_Vector3d& a0, const MKT_Vector3d& a1, const MKT_Vector3d& b0, const MKT_Vector3d& b1,
                     double& ta, double& tb) {
    const double dax = a1.x - a0.x, day = a1.y - a0.y;
    const double dbx = b1.x - b0.x, dby = b1.y - b0.y;
    const double den = cross2(dax, day, dbx, dby);
    if (parallel2(dax, day, dbx, dby, den)) return 0;
    const double wx = b0.x - a0.x, wy = b0.y - a0.y;
    ta = cross2(wx, wy, dbx, dby) / den;
    tb = cross2(wx, wy, dax, day) / den;
    return 1;
}

int ray_polyline_hit2(const MKT_Vector3d& origin, const MKT_Vector3d& direction,
                      const std::vector<MKT_Vector3d>& polyline, double min_t, double& t) {
    int hit = 0;
    double best = 0.0;
    const MKT_Vector3d end = origin + direction;
    for (size_t k = 0; k + 1 < polyline.size(); ++k) {
        const MKT_Vector3d& b0 = polyline[k];
        const MKT_Vector3d& b1 = polyline[k + 1];
        segment_detail::ray_hit_segment(origin, end, Plan_Segment2{b0.x, b0.y, b1.x - b0.x, b1.y - b0.y}, min_t, hit,
                                        best);
    }
    if (hit) t = best;
    return hit;
}

long polygon_triangulate2(const std::vector<MKT_Vector3d>& points, std::vector<long>& triangles) {
    std::vector<long> idx;
    for (size_t k = 0; k < points.size(); ++k) {
        if (!idx.empty()) {
            const MKT_Vector3d& last = points[static_cast<size_t>(idx.back())];
            if (std::fabs(last.x - points[k].x) + std::fabs(last.y - points[k].y) < 1e-12) continue;
        }
        idx.push_back(static_cast<long>(k));
    }
    while (idx.size() > 1) {
        const MKT_Vector3d& a = points[static_cast<size_t>(idx.front())];
        const MKT_Vector3d& b = points[static_cast<size_t>(idx.back())];
        if (std::fabs(a.x - b.x) + std::fabs(a.y - b.y) < 1e-12)
            idx.pop_back();
        else
            break;
    }
    if (idx.size() < 3) return 0;
    const double area = signed_area2(points, idx);
    if (!(std::fabs(area) > 0.0)) return 0;
    if (area < 0.0) std::vector<long>(idx.rbegin(), idx.rend()).swap(idx);
    long count = 0;
    size_t guard = idx.size() * idx.size() + 8;
    size_t k = 0;
    while (idx.size() > 3 && guard-- > 0) {
        const size_t n = idx.size();
        const size_t i0 = (k + n - 1) % n, i1 = k % n, i2 = (k + 1) % n;
        const MKT_Vector3d& a = points[static_cast<size_t>(idx[i0])];
        const MKT_Vector3d& b = points[static_cast<size_t>(idx[i1])];
        const MKT_Vector3d& c = points[static_cast<size_t>(idx[i2])];
        bool ear = cross2(b.x - a.x, b.y - a.y, c.x - b.x, c.y - b.y) > 0.0;
        for (size_t m = 0; ear && m < n; ++m) {
            if (m == i0 || m == i1 || m == i2) continue;
            if (in_triangle(a, b, c, points[static_cast<size_t>(idx[m])])) ear = false;
        }
        if (ear) {
            triangles.insert(triangles.end(), {idx[i0], idx[i1], idx[i2]});
            ++count;
            idx.erase(idx.begin() + static_cast<long>(i1));
            k = i0 < i1 ? i0 : 0;
        } else {
            ++k;
        }
    }
    if (idx.size() == 3) {
        triangles.insert(triangles.end(), {idx[0], idx[1], idx[2]});
        ++count;
    }
    return count;
}

double seg_seg_distance3(const MKT_Vector3d& a0, const MKT_Vector3d& a1, const MKT_Vector3d& b0,
                         const MKT_Vector3d& b1) {
    const MKT_Vector3d d1 = a1 - a0, d2 = b1 - b0, r = a0 - b0;
    const double a = d1.dot(d1), e = d2.dot(d2), f = d2.dot(r);
    double s = 0.0, t = 0.0;
    const double eps = 1e-18;
    if (a <= eps && e <= eps) return r.length();
    auto clamp01 = [](double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); };
    if (a <= eps) {
        t = clamp01(f / e);
    } else {
        const double c = d1.dot(r);
        if (e <= eps) {
            s = clamp01(-c / a);
        } else {
            const double b = d1.dot(d2), den = a * e - b * b;
            s = den > eps * a * e ? clamp01((b * f - c * e) / den) : 0.0;
            t = (b * s + f) / e;
            if (t < 0.0) {
                t = 0.0;
                s = clamp01(-c / a);
            } else if (t > 1.0) {
                t = 1.0;
                s = clamp01((b - c) / a);
            }
        }
    }
    const MKT_Vector3d p = a0 + d1 * s, q = b0 + d2 * t;
    return (p - q).length();
}

double ply_ply_distance3(const std::vector<MKT_Vector3d>& a, const std::vector<MKT_Vector3d>& b) {
    double best = 1e300;
    if (a.empty() || b.empty()) return best;
    const size_t na = a.size() == 1 ? 1 : a.size() - 1, nb = b.size() == 1 ? 1 : b.size() - 1;
    for (size_t i = 0; i < na; ++i) {
        const MKT_Vector3d& a1 = a.size() == 1 ? a[0] : a[i + 1];
        for (size_t j = 0; j < nb; ++j) {
            const MKT_Vector3d& b1 = b.size() == 1 ? b[0] : b[j + 1];
            const double d = seg_seg_distance3(a[i], a1, b[j], b1);
            if (d < best) best = d;
        }
    }
    return best;
}
