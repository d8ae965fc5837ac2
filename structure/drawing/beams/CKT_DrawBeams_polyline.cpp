// Bar polylines of the beam drawings: a bar that bends is one record of the
// container (control record 15) whose corners are arcs of the bar size's
// bend radius. Its numbers, in single precision, are items: 1, x, y (line
// to; the first item of a polyline is its start point) and 2, cx, cy, r,
// a0, da (arc of centre (cx, cy), radius r, start angle a0 and sweep da in
// radians).
#include <cmath>

#include "CKT_Model.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CVORN_RebarTableCtl.h"
#include "rebar_polyline.h"

namespace {

constexpr double kPi = 3.1415927;

// Distance of point p from the line through a and b (from a when the two
// coincide).
double distance_to_line(const double* p, const double* a, const double* b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double length = std::hypot(dx, dy);
    if (length < 1e-12) return std::hypot(p[0] - a[0], p[1] - a[1]);
    return std::fabs((p[0] - a[0]) * dy - (p[1] - a[1]) * dx) / length;
}

// The point at distance d from `from` toward `to`.
MKT_Vector2d shoot(const MKT_Vector2d& from, const MKT_Vector2d& to, double d) {
    const double dx = to.x - from.x, dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (length < 1e-12) return from;
    return MKT_Vector2d(from.x + dx / length * d, from.y + dy / length * d);
}

// +1 when p lies left of the segment a -> b (or on its line), else -1.
int side_of(const MKT_Vector2d& a, const MKT_Vector2d& b, const MKT_Vector2d& p) {
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return cross >= 0.0 ? 1 : -1;
}

}  // namespace

int simplify_polyline(double tolerance, int dim, int n, const double* points, std::vector<double>& out) {
    if (n < 1 || dim < 2 || !points) return 0;
    auto copy = [&](int i) { out.insert(out.end(), points + i * dim, points + (i + 1) * dim); };
    copy(0);
    if (n == 1) return 1;
    int kept = 1, last = 0;
    for (int i = 1; i + 1 < n; ++i) {
        if (distance_to_line(points + i * dim, points + last * dim, points + (i + 1) * dim) > tolerance) {
            copy(i);
            ++kept;
            last = i;
        }
    }
    copy(n - 1);
    return kept + 1;
}

double rebar_bend_diameter(long size) {
    const double db = REBAR_DIAMETER(size);
    if (!(db > 0.0)) return 0.0;
    const double factor = db <= 2.6 ? 6.0 : db <= 3.6 ? 8.0 : 10.0;
    return factor * db;
}

void CKT_DrawBeams_Layout::push_ply_rebar(double scale, long size, long n, double* points, int start) {
    if (n < 2 || !points) return;
    // A bar whose place is not a number is not drawn (the export would
    // refuse the whole sheet for it).
    for (long i = 0; i < 2 * n; ++i)
        if (!std::isfinite(points[i])) return;
    std::vector<double> kept;
    const int m = simplify_polyline(0.001, 2, static_cast<int>(n), points, kept);
    if (m == 2) {
        m_drawing.push_ply(2, kept.data());
        return;
    }
    if (m < 3 || m > 4) return;
    const double factor = m_drawing.get_parameters_in_force().md_Rebar_Cuvre_Radius_Factor;
    const double r = scale > 0.0 ? factor * rebar_bend_diameter(size) * 0.5 / scale : 0.0;
    if (factor <= 0.1 || !(r > 0.0) || !std::isfinite(r)) {
        m_drawing.push_ply(m, kept.data());
        return;
    }
    std::vector<MKT_Vector2d> p;
    for (int i = 0; i < m; ++i) p.emplace_back(kept[2 * i], kept[2 * i + 1]);
    std::vector<float>& numbers = m_drawing.get_Array_Boundary_Ply_Point();
    long items = 0, count = 0;
    auto line_to = [&](const MKT_Vector2d& q) {
        numbers.insert(numbers.end(), {1.0f, static_cast<float>(q.x), static_cast<float>(q.y)});
        ++items;
        count += 3;
    };
    for (int j = 1; j + 1 < m; ++j) {
        const MKT_Vector2d& corner = p[j];
        const MKT_Vector2d a = shoot(corner, p[j - 1], r);
        const MKT_Vector2d b = shoot(corner, p[j + 1], r);
        const double sweep = side_of(p[j - 1], corner, b) * kPi / 2.0;
        const MKT_Vector2d centre(a.x + (b.x - corner.x), a.y + (b.y - corner.y));
        const double a0 = std::atan2(corner.y - b.y, corner.x - b.x);
        if (j == 1) {
            if (start) {
                line_to(p[0]);
                line_to(a);
            }
        } else {
            line_to(a);
        }
        numbers.insert(numbers.end(), {2.0f, static_cast<float>(centre.x), static_cast<float>(centre.y),
                                       static_cast<float>(r), static_cast<float>(a0), static_cast<float>(sweep)});
        ++items;
        count += 6;
        line_to(b);
    }
    line_to(p[m - 1]);
    m_drawing.push_ctl(15, items, count, nullptr);
}

void CKT_DrawBeams_Layout::push_ply_rebar(double scale, long size, std::vector<MKT_Vector2d>& points, int start) {
    std::vector<double> xy;
    for (const MKT_Vector2d& q : points) xy.insert(xy.end(), {q.x, q.y});
    push_ply_rebar(scale, size, static_cast<long>(points.size()), xy.data(), start);
}

void CKT_DrawBeams_Layout::push_ply_rebar_3p(double scale, long size, double x0, double y0, double x1, double y1,
                                             double x2, double y2, int start) {
    double xy[6] = {x0, y0, x1, y1, x2, y2};
    push_ply_rebar(scale, size, 3, xy, start);
}
