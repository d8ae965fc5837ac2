// The drawing's primitives as DXF entities (the writer's side).
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CDxfOut.h"
#include "CKT_Draw.h"
#include "draw_dimension_text.h"
#include "CMatrix.h"

int CKT_Draw::create_ACAD_entities(CDxfOut& out, double* origin, int flag, CMatrix* matrix) {
    const MKT_Vector2d start = get_starting_point();
    const double ox = origin ? origin[0] : start.x, oy = origin ? origin[1] : start.y;
    auto map = [&](const MKT_Vector2d& p) {
        MKT_Vector3d q(p.x + ox, p.y + oy, 0.0);
        return matrix ? matrix->map_pt(q) : q;
    };
    const MKT_Vector3d x_dir = matrix ? matrix->map_vector(MKT_Vector3d(1, 0, 0)) : MKT_Vector3d(1, 0, 0);
    const double x_scale = x_dir.length();
    const double y_scale = matrix ? matrix->map_vector(MKT_Vector3d(0, 1, 0)).length() : 1.0;
    const double rotation = std::atan2(x_dir.y, x_dir.x) * 180.0 / std::numbers::pi;

    int written = 0;
    std::vector<std::vector<MKT_Vector2d>> lines;
    std::vector<MKT_Vector3d> points;
    std::vector<Dimension_Text> texts;
    for (const Primitive& p : get_primitives()) {
        const CTALM_Entity_Attribute* a = inq_entity_attribute(p.attribute);
        // Without a table the entities go on layer "0"; a kind whose layer
        // has no name is left out (the writer refuses empty names).
        const CString layer = !a ? CString("0") : !a->mo_Layer.IsEmpty() ? a->mo_Layer : a->mo_Label;
        switch (p.kind) {
        case KIND_TEXT:
        case KIND_CTL_TEXT: {
            if (p.points.empty()) break;
            const double width = a ? a->mf_TextSize1 : 0.0, height = a ? a->mf_TextSize2 : 0.0;
            const long placement = a ? a->ml_Placement : 1;
            const std::string text = inq_text(p);
            if (text.find('\n') == std::string::npos) {
                written += out.add_text(text.c_str(), map(p.points[0]), width * x_scale, height * y_scale, rotation,
                                        placement, layer.GetString(), get_name().GetString());
                break;
            }
            // A text of several lines: one text per line, a line and a half
            // apart, the block of lines standing on the placement point as
            // the one line would (top, middle or bottom by the code).
            std::vector<std::string> rows;
            for (size_t at = 0;;) {
                const size_t end = text.find('\n', at);
                rows.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
                if (end == std::string::npos) break;
                at = end + 1;
            }
            const double step = 1.5 * height * y_scale, turn = rotation * std::numbers::pi / 180.0;
            const long row_code = (placement - 1) % 3;  // 0 bottom, 1 middle, 2 top
            const double n = static_cast<double>(rows.size());
            const MKT_Vector3d at = map(p.points[0]);
            for (size_t k = 0; k < rows.size(); ++k) {
                const double kk = static_cast<double>(k);
                const double up = row_code == 2 ? -kk * step : row_code == 1 ? ((n - 1) / 2 - kk) * step
                                                                             : (n - 1 - kk) * step;
                const MKT_Vector3d q(at.x - std::sin(turn) * up, at.y + std::cos(turn) * up, at.z);
                if (rows[k].empty()) continue;
                written += out.add_text(rows[k].c_str(), q, width * x_scale, height * y_scale, rotation, placement,
                                        layer.GetString(), get_name().GetString());
            }
            break;
        }
        case KIND_CIRCLE:
            if (p.points.empty()) break;
            written += out.add_circle(map(p.points[0]), p.values[0] * x_scale, 0, 0, layer.GetString());
            break;
        default:
            lines.clear();
            outline(p, lines);
            for (const std::vector<MKT_Vector2d>& line : lines) {
                points.clear();
                for (const MKT_Vector2d& q : line) points.push_back(map(q));
                written += out.add_polyline(points, nullptr, false, layer.GetString());
            }
            // A dimension's measured values, bottom centre on their points.
            dimension_texts(*this, p, texts);
            for (const Dimension_Text& t : texts)
                written += out.add_text(t.text.c_str(), map(t.at), 0.8 * t.height * x_scale, t.height * y_scale,
                                        rotation + t.angle, 4, layer.GetString(), get_name().GetString());
            texts.clear();
            break;
        }
    }
    (void)flag;
    return written;
}
