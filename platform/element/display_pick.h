#pragma once
// The pick tester of a view: it draws a record (and what lies below it)
// through the display sink and measures, in window pixels, how near its
// points, lines and texts come to the cursor. The view hands it its
// projection; tests hand it a plain one.
#include "std_function.h"

#include "CHit.h"
#include "display_sink.h"

class display_pick_tester : public record_pick_tester, private display_sink {
public:
    // A world point in the window: x, y in pixels (y down) and the depth
    // towards the eye. False when the point cannot be shown.
    using projection = std::function<bool(const MKT_Vector3d& world, double& x, double& y, double& depth)>;

    // The cursor at (x, y); a drawing within tolerance pixels of it is hit.
    display_pick_tester(projection project, double x, double y, double tolerance);

    bool test(CRecord& record, CHit& hit) override;
    // The window distance from the cursor to the point's projection.
    bool cursor_distance(const MKT_Vector3d& world, double& pixels, double& depth) override;

private:
    void draw_points(CRecord& owner, const std::vector<MKT_Vector3d>& points, double size, long style) override;
    void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) override;
    void draw_text(CRecord& owner, const CString& text, const MKT_ReferencePlane& plane, double width,
                   double height, long placement) override;
    // Takes a candidate at distance d (pixels), depth and world point.
    void consider(double d, double depth, const MKT_Vector3d& point);

    projection m_project;
    double m_x, m_y, m_tolerance;
    bool m_found = false;
    CHit m_best;
};
