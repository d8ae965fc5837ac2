/*
 * Picks by drawing: a record draws itself into the tester, which measures each primitive against
 * the cursor in window pixels. test() resets m_found and m_best and installs the tester as the
 * thread's sink. The draw callbacks then project what they receive and pass candidates to
 * consider(), which keeps the best one. The callbacks return nothing, so those two members carry
 * the result back. draw_triangles is not overridden, so filled faces give no hit.
 */
#include "display_pick.h"

#include <algorithm>
#include <cmath>

#include "CRecord.h"
#include "display_sink_scope.h"

display_pick_tester::display_pick_tester(projection project, double x, double y, double tolerance)
    : m_project(std::move(project)), m_x(x), m_y(y), m_tolerance(tolerance) {}

bool display_pick_tester::test(CRecord& record, CHit& hit) {
    m_found = false;
    m_best = CHit();
    {
        display_sink_scope scope(this);
        record.disp_record();
    }
    // On a miss the caller's hit stays as it was.
    if (m_found) hit = m_best;
    return m_found;
}

bool display_pick_tester::cursor_distance(const MKT_Vector3d& world, double& pixels, double& depth) {
    double x, y;
    if (!m_project(world, x, y, depth)) return false;
    pixels = std::hypot(x - m_x, y - m_y);
    return std::isfinite(pixels);
}

void display_pick_tester::consider(double d, double depth, const MKT_Vector3d& point) {
    // The negated comparison also turns away a NaN distance.
    if (!(d <= m_tolerance)) return;
    // The smaller distance wins, then the greater depth (nearer the eye); a full tie keeps the one
    // drawn first. With (distance, depth) of (3, 10), (3, 12) and (4, 20), the second stays.
    if (m_found && (d > m_best.md_Distance || (d == m_best.md_Distance && depth <= m_best.md_Depth))) return;
    m_found = true;
    m_best.md_Distance = d;
    m_best.md_Depth = depth;
    m_best.mo_Point = point;
}

void display_pick_tester::draw_points(CRecord&, const std::vector<MKT_Vector3d>& points, double size, long) {
    const double half = std::max(0.5, size / 2);
    for (const MKT_Vector3d& p : points) {
        double x, y, depth;
        if (!m_project(p, x, y, depth)) continue;
        // Anywhere on the marker is on it; beside it, the distance to its edge.
        const double dx = std::max(0.0, std::abs(x - m_x) - half), dy = std::max(0.0, std::abs(y - m_y) - half);
        consider(std::hypot(dx, dy), depth, p);
    }
}

void display_pick_tester::draw_polyline(CRecord&, const std::vector<MKT_Vector3d>& points) {
    double px = 0, py = 0, pd = 0;
    bool have_previous = false;
    for (size_t i = 0; i < points.size(); ++i) {
        double x, y, depth;
        if (!m_project(points[i], x, y, depth)) {
            // A point that cannot be projected breaks the line: both segments touching it are
            // skipped.
            have_previous = false;
            continue;
        }
        if (!have_previous) {
            if (points.size() == 1) consider(std::hypot(x - m_x, y - m_y), depth, points[i]);
            px = x, py = y, pd = depth, have_previous = true;
            continue;
        }
        // The nearest point of the segment in the window.
        const double ex = x - px, ey = y - py, len2 = ex * ex + ey * ey;
        // Where the perpendicular from the cursor meets the segment, as a fraction of it; a
        // segment of no length takes its start and avoids dividing by zero. From (0, 0) to (10, 0)
        // with the cursor at (4, 3), t = 40 / 100 = 0.4 and the distance is 3.
        double t = len2 > 0 ? ((m_x - px) * ex + (m_y - py) * ey) / len2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double cx = px + t * ex, cy = py + t * ey;
        // have_previous still holds only if the point just before was projected, so px, py belong
        // to points[i - 1].
        const MKT_Vector3d& a = points[i - 1];
        const MKT_Vector3d& b = points[i];
        const MKT_Vector3d on(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z));
        consider(std::hypot(cx - m_x, cy - m_y), pd + t * (depth - pd), on);
        px = x, py = y, pd = depth;
    }
}

void display_pick_tester::draw_text(CRecord&, const CString& text, const MKT_ReferencePlane& plane, double width,
                                    double height, long placement) {
    if (text.IsEmpty() || !(width > 0) || !(height > 0)) return;
    double x0, y0, x1, y1;
    display_text_box(text, width, height, placement, x0, y0, x1, y1);
    const MKT_Vector3d corners[4] = {plane.map_pt({x0, y0, 0}), plane.map_pt({x1, y0, 0}), plane.map_pt({x1, y1, 0}),
                                     plane.map_pt({x0, y1, 0})};
    double wx[4], wy[4], depth = 0;
    for (int i = 0; i < 4; ++i) {
        double d;
        if (!m_project(corners[i], wx[i], wy[i], d)) return;
        depth += d / 4;
    }
    // Inside the box (a convex quadrilateral in the window): a hit at no distance.
    bool pos = false, neg = false;
    // The cursor is inside when it lies on the same side of all four edges. Either sign will do,
    // since a text seen from behind runs round the other way; a zero, on an edge, counts as
    // inside.
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const double cross = (wx[j] - wx[i]) * (m_y - wy[i]) - (wy[j] - wy[i]) * (m_x - wx[i]);
        if (cross > 0) pos = true;
        if (cross < 0) neg = true;
    }
    if (!(pos && neg)) consider(0, depth, plane.map_pt({(x0 + x1) / 2, (y0 + y1) / 2, 0}));
}
