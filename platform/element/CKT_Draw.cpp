#include "CKT_Draw.h"

#include "display_sink.h"

IMPLEMENT_SERIAL(CKT_Draw, CRecord, 0)

void CKT_Draw::push_seg(double x1, double y1, double x2, double y2) {
    mo_Primitives.push_back({KIND_SEG, ml_Attribute, 0, {{x1, y1}, {x2, y2}}});
}

void CKT_Draw::push_ply(const std::vector<MKT_Vector2d>& points) {
    if (points.size() < 2) return;
    mo_Primitives.push_back({KIND_PLY, ml_Attribute, 0, points});
}

void CKT_Draw::push_rectx(int flag, double x1, double y1, double x2, double y2) {
    mo_Primitives.push_back({KIND_RECTX, ml_Attribute, flag ? 1 : 0, {{x1, y1}, {x2, y2}}});
}

void CKT_Draw::empty() {
    CRecord::empty();
    mo_Primitives.clear();
    ml_Attribute = 0;
}

void CKT_Draw::disp_ele() {
    display_sink* sink = get_display_sink();
    if (!sink) return;
    const auto at = [](const MKT_Vector2d& p) { return MKT_Vector3d(p.x, p.y, 0.0); };
    for (const Primitive& p : mo_Primitives) {
        if (p.kind != KIND_RECTX) {
            std::vector<MKT_Vector3d> line;
            for (const MKT_Vector2d& q : p.points) line.push_back(at(q));
            sink->draw_polyline(*this, line);
            continue;
        }
        const MKT_Vector2d& a = p.points[0];
        const MKT_Vector2d& b = p.points[1];
        sink->draw_polyline(*this, {at(a), at({b.x, a.y}), at(b), at({a.x, b.y}), at(a)});
        if (!p.flag) continue;
        sink->draw_polyline(*this, {at(a), at(b)});
        sink->draw_polyline(*this, {at({a.x, b.y}), at({b.x, a.y})});
    }
}
