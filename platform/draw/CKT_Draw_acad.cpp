// The drawing's primitives as DXF entities (the writer's side).
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "CDxfOut.h"
#include "CKT_Draw.h"
#include "CMatrix.h"
#include "CVORN_DimStyleTableRecord.h"
#include "draw_dimension_text.h"

namespace {

// The dimension style to the writer, once: sizes times the drawing's scale
// along x (the writer scales them as coordinates).
void declare_style(CDxfOut& out, const CVORN_DimStyleTableRecord& s, double scale) {
    if (out.dim_style_exists(s.mo_Name.GetString())) return;
    // Sizes are multiplied by the scale, but the linear factor is divided by it so that measured
    // values read as before: at scale 0.02 a length of 500 is drawn as 10, and a factor of 1 /
    // 0.02 = 50 brings it back to 500. The overall scale is itself a factor on the sizes and goes
    // through unchanged.
    out.create_DimStyleTableRecord(s.mo_Name.GetString(), 0, s.md_ArrowSize * scale, s.md_TextGap * scale, "CHINESE",
                                   s.md_ExtensionBeyond * scale, s.md_ExtensionOffset * scale, 0.0, 0.0,
                                   s.md_TextHeight * scale, s.md_OverallScale, s.md_LinearScale / scale, s.ml_Decimals,
                                   s.ml_TextAbove);
}

}  // namespace

// Walks the primitives in push order. Texts and circles become entities of their own, dimension
// records are wrapped in DIMENSION entities, and the rest are written as the polylines outline
// gives. The result sums what the writer answers, so it does not count the lines and texts inside
// a dimension one by one.
int CKT_Draw::create_ACAD_entities(CDxfOut& out, double* origin, int flag, CMatrix* matrix) {
    const MKT_Vector2d start = get_starting_point();
    // The offset is added before the matrix is applied, so the matrix scales and turns it too.
    const double ox = origin ? origin[0] : start.x, oy = origin ? origin[1] : start.y;
    auto map = [&](const MKT_Vector2d& p) {
        MKT_Vector3d q(p.x + ox, p.y + oy, 0.0);
        return matrix ? matrix->map_pt(q) : q;
    };
    // Texts and radii are passed as sizes and angles, not points, so the matrix's effect on them
    // is read from the mapped unit vectors. A matrix that doubles and turns by 90 degrees maps (1,
    // 0) to (0, 2): x_scale 2, rotation 90.
    const MKT_Vector3d x_dir = matrix ? matrix->map_vector(MKT_Vector3d(1, 0, 0)) : MKT_Vector3d(1, 0, 0);
    const double x_scale = x_dir.length();
    const double y_scale = matrix ? matrix->map_vector(MKT_Vector3d(0, 1, 0)).length() : 1.0;
    const double rotation = std::atan2(x_dir.y, x_dir.x) * 180.0 / std::numbers::pi;

    int written = 0;
    std::vector<std::vector<MKT_Vector2d>> lines;
    std::vector<MKT_Vector3d> points;
    std::vector<Dimension_Text> texts;
    // Declared outside the loop because style may point to it while a record is written.
    const CVORN_DimStyleTableRecord fallback;
    const long text_kind = inq_dimension_text_attribute();
    // A line of the drawing and a dimension's text, through the map.
    auto put_line = [&](const std::vector<MKT_Vector2d>& line, const char* layer) {
        points.clear();
        for (const MKT_Vector2d& q : line) points.push_back(map(q));
        return out.add_polyline(points, nullptr, false, layer);
    };
    auto put_text = [&](const Dimension_Text& t, const char* layer) {
        // The dimension text has a height only, so its width is taken as 0.8 of it. Code 4 is a
        // bottom placement by the row rule below, (4 - 1) % 3 = 0, which fits t.at, the bottom
        // centre.
        return out.add_text(t.text.c_str(), map(t.at), 0.8 * t.height * x_scale, t.height * y_scale,
                            rotation + t.angle, 4, layer, get_name().GetString());
    };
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
            // Empty rows are kept: "A\n\nB" gives three rows, and a trailing newline gives an
            // empty last one. They count in n and so in the height of the block.
            for (size_t at = 0;;) {
                const size_t end = text.find('\n', at);
                rows.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
                if (end == std::string::npos) break;
                at = end + 1;
            }
            const double step = 1.5 * height * y_scale, turn = rotation * std::numbers::pi / 180.0;
            // Codes 1, 2, 3 give 0, 1, 2 and code 4 starts again at 0. Code 0 gives -1, which
            // takes the bottom branch below.
            const long row_code = (placement - 1) % 3;  // 0 bottom, 1 middle, 2 top
            const double n = static_cast<double>(rows.size());
            const MKT_Vector3d at = map(p.points[0]);
            for (size_t k = 0; k < rows.size(); ++k) {
                const double kk = static_cast<double>(k);
                // Offset of row k from the placement point, first row highest. For three rows, in
                // steps: bottom 2, 1, 0; middle 1, 0, -1; top 0, -1, -2.
                const double up = row_code == 2 ? -kk * step : row_code == 1 ? ((n - 1) / 2 - kk) * step
                                                                             : (n - 1 - kk) * step;
                // The offset runs square to the text's baseline, along (-sin, cos), so the rows
                // stay stacked when the drawing is turned. The point is already mapped, which is
                // why step carries y_scale.
                const MKT_Vector3d q(at.x - std::sin(turn) * up, at.y + std::cos(turn) * up, at.z);
                // Skipped only after its offset is used up, so a blank row still leaves its gap.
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
        case KIND_CTL:
            if (p.code == 16 || p.code == 17) {
                // A dimension record: its lines and measured values as the
                // drawing shows them, wrapped in DIMENSION entities (one a
                // measure of a chain).
                lines.clear();
                outline(p, lines);
                texts.clear();
                dimension_texts(*this, p, texts);
                // The pointer is not stored with the drawing, so it can be null after a read; the
                // default style then serves.
                const auto* style = p.data ? static_cast<const CVORN_DimStyleTableRecord*>(p.data) : &fallback;
                // Must come before dimension_open, which refers to the style by name.
                declare_style(out, *style, x_scale);
                const CTALM_Entity_Attribute* ta = text_kind >= 0 ? inq_entity_attribute(text_kind) : nullptr;
                const CString text_layer = !ta ? layer : !ta->mo_Layer.IsEmpty() ? ta->mo_Layer : ta->mo_Label;
                // The text's middle from its bottom centre.
                auto middle = [&](const Dimension_Text& t) {
                    // Half the text height along the text's own up direction, in drawing
                    // coordinates before the map: height 0.3 at 90 degrees moves the point 0.15
                    // towards -x.
                    const double r = t.angle * std::numbers::pi / 180.0;
                    const double up = t.height / 2.0;
                    return map(MKT_Vector2d(t.at.x - std::sin(r) * up, t.at.y + std::cos(r) * up));
                };
                const char* name = style->mo_Name.GetString();
                if (p.code == 16 && p.a >= 2) {
                    // The chain's line, then a tick at every measured x.
                    const long n = p.a;
                    // A chain of n measured x needs its dimension line plus n ticks, so n = 3
                    // expects 4 lines. On any other count the record writes nothing, which keeps
                    // the indices below in range.
                    if (lines.size() != static_cast<size_t>(n) + 1 || lines[0].size() != 2) break;
                    const double y = lines[0][0].y;
                    for (long k = 0; k + 1 < n; ++k) {
                        // These points hide the attribute pointer a of the outer scope; the layer
                        // was settled before. Each takes its x from a tick and its y from the
                        // dimension line.
                        const MKT_Vector2d a(lines[1 + k][0].x, y), b(lines[2 + k][0].x, y);
                        const size_t at = static_cast<size_t>(k);
                        const MKT_Vector3d mid = at < texts.size() ? middle(texts[at]) : map((a + b) * 0.5);
                        // Lines and texts put between open and close belong to the dimension. When
                        // the writer refuses to open one, this measure is passed over without a
                        // close.
                        if (!out.dimension_open(false, map(a), map(b), map(a), rotation, mid, "", name,
                                                layer.GetString()))
                            continue;
                        put_line({a, b}, layer.GetString());
                        put_line(lines[1 + k], layer.GetString());
                        // Neighbouring measures share a tick, so each draws its left one and the
                        // last adds the right one. With n = 3, measure 0 draws tick 0 and measure
                        // 1 draws ticks 1 and 2.
                        if (k + 2 == n) put_line(lines[2 + k], layer.GetString());
                        if (at < texts.size()) put_text(texts[at], text_layer.GetString());
                        written += out.dimension_close();
                    }
                    break;
                }
                long first = 0, count = 0;
                inq_numbers(p, first, count);
                // Six numbers are the two measured points and the point of the dimension line. The
                // count may have been cut at the array's end, and lines[2], the dimension line, is
                // read below.
                if (count < 6 || lines.size() != 3) break;
                const float* v = get_Array_Boundary_Ply_Point().data() + first;
                const MKT_Vector2d a(v[0], v[1]), b(v[2], v[3]), d(v[4], v[5]);
                const MKT_Vector3d mid = texts.empty() ? map((lines[2][0] + lines[2][1]) * 0.5) : middle(texts[0]);
                const bool aligned = p.code == 17;
                // A record measuring along y (a = 1) is turned 90 degrees on top of the drawing's
                // own rotation.
                if (!out.dimension_open(aligned, map(a), map(b), map(d), rotation + (p.a == 1 ? 90.0 : 0.0), mid, "",
                                        name, layer.GetString()))
                    break;
                for (const std::vector<MKT_Vector2d>& line : lines) put_line(line, layer.GetString());
                for (const Dimension_Text& t : texts) put_text(t, text_layer.GetString());
                written += out.dimension_close();
                break;
            }
            [[fallthrough]];
        default:
            lines.clear();
            outline(p, lines);
            for (const std::vector<MKT_Vector2d>& line : lines) written += put_line(line, layer.GetString());
            break;
        }
    }
    (void)flag;
    return written;
}
