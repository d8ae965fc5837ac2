/*
 * Turns bar counts into the texts of a column section and draws them beside their symbols. Counts
 * keyed by bar size first pass through the active rebar table, which sets their order; the pairs
 * of symbol id and text made from them are what the row drawing takes. Horizontal extents are
 * reckoned as a text's display width times the character width w. The hoop pictures, the info line
 * and the nearest-point search each work from their arguments alone.
 */
#include "CKT_DrawColumns_RECT_texts.h"

#include <algorithm>
#include <cmath>

#include "CKT_Draw.h"
#include "CKT_DrawColumns_RECT_drawing.h"
#include "CVORN_RebarTableCtl.h"
#include "text_codec.h"

namespace {

constexpr long kTextRebar = 9, kStirrupLine2 = 5, kStirrupBC = 10, kRebarPoint = 14;

double text_length(const CString& text) { return static_cast<double>(vorn::display_width(text.GetString())); }

// The table fills sizes in its own order for mode. Callers look each size up with counts.at, which
// throws if a size is not a key of the map.
std::vector<long> sorted_sizes(const std::map<long, long>& counts, long mode) {
    std::vector<long> sizes;
    CVORN_RebarTableCtl::get()->get_active_table()->sort_rebars(mode, counts, sizes);
    return sizes;
}

}  // namespace

CString column_rebars_text(const std::map<long, long>& counts, long sort_mode) {
    CString text;
    for (long size : sorted_sizes(counts, sort_mode))
        text.AppendFormat("%ld-%s ", counts.at(size), REBAR_NAME(size).GetString());
    return text;
}

void column_rebars_2_texts(const std::map<long, long>& counts, long sort_mode, std::vector<Column_Bar_Text>& out,
                           CString* message) {
    const std::vector<long> sizes = sorted_sizes(counts, sort_mode);
    long most = 0;
    for (long size : sizes) most = std::max(most, counts.at(size));
    // Leaving here keeps log10 below from seeing zero, so counts that are all zero add no text.
    if (most <= 0) return;
    // Decimal digits of the largest count: 9 gives 1, 10 gives 2, and 12 gives floor(1.08 + 1) =
    // 2, so a count of 4 beside it is padded to " 4".
    const int digits = static_cast<int>(std::floor(std::log10(static_cast<double>(most)) + 1.0));
    for (long size : sizes) {
        const long shape = REBAR_SECTION_SHAPE_ID(size);
        if (shape == -1 && message) {
            CString m;
            m.Format("柱斷面主筋=%s無對應形狀,以%s暫代之,\n如何處理? RC柱/繪圖參數/異動主筋斷面形狀",
                     REBAR_NAME(size).GetString(),
                     CVORN_RebarTableCtl::get()->get_substitute_shape_name().GetString());
            // Earlier messages in the caller's string are kept, one line break parting them from
            // the next.
            if (!message->IsEmpty()) *message += "\n";
            *message += m;
        }
        // The size keeps its text, drawn with the substitute symbol.
        CString text;
        text.Format("%*ld-%s", digits, counts.at(size), REBAR_NAME(size).GetString());
        out.emplace_back(shape, text);
    }
}

void column_rebars_layer_texts(const std::vector<std::map<long, long>>& layers, long sort_mode,
                               std::vector<Column_Bar_Text>& out, CString* message) {
    std::vector<size_t> starts;
    for (const std::map<long, long>& layer : layers) {
        if (layer.empty()) continue;
        // Notes where this layer's texts begin, so that the entry just before can be marked once a
        // following layer is known to exist. Layers of two and one texts give starts 0 and 2, and
        // out[1] gets the " +".
        starts.push_back(out.size());
        column_rebars_2_texts(layer, sort_mode, out, message);
    }
    for (size_t start : starts)
        if (start > 0 && start <= out.size()) out[start - 1].second += " +";
}

void column_info_line(const CString& dimension, const CString& bar_text, double provided, double required,
                      double section_area, const char* sep, const char* tail, CString& out) {
    // A section area of zero or less yields a ratio of 0 instead of a division by zero; an area of
    // 3600 with 60 provided prints 0.01667.
    const double ratio = section_area > 0.0 ? provided / section_area : 0.0;
    const double ratio_req = section_area > 0.0 ? required / section_area : 0.0;
    out.AppendFormat("%s%s", dimension.GetString(), sep);
    out.AppendFormat("%s%s", bar_text.GetString(), sep);
    out.AppendFormat("%.5lf %6.2lf %s", ratio, provided, sep);
    out.AppendFormat("%.5lf %6.2lf %s %s", ratio_req, required, tail, sep);
}

double column_draw_bar_texts(CKT_Draw& draw, const std::vector<Column_Bar_Text>& texts, double x, double y,
                             double w, double h, long align, int multi_row, double symbol_scale) {
    if (texts.empty()) return 0.0;
    const double r = w * 0.5 * symbol_scale;
    auto text_at = [&](double tx, double ty, const CString& text) {
        CStrCtl::convert_xy(w, h, text_length(text), 2, tx, ty, align);
        draw.push_attribute(kTextRebar);
        draw.push_text(tx, ty, text.GetString());
    };
    double x0 = x;
    if (multi_row) {
        double L = 0.0;
        for (const Column_Bar_Text& t : texts) L = std::max(L, text_length(t.second));
        // Half the widest text is taken off x, so all rows share one left edge and their symbols
        // line up.
        x0 = x - L * w * 0.5;
        double yi = y;
        for (const Column_Bar_Text& t : texts) {
            draw.push_attribute(kRebarPoint);
            draw.draw_section(t.first, "", x0, yi, r);
            text_at(x0 + 2.0 * r, yi, t.second);
            yi -= h + 2.0;
        }
    } else {
        CString line;
        // Each text counts one blank more here, for centring only; the texts are drawn singly
        // below, because a symbol goes before each.
        for (const Column_Bar_Text& t : texts) line += " " + t.second;
        x0 = x - text_length(line) * w * 0.5;
        double xi = x0;
        for (const Column_Bar_Text& t : texts) {
            // Set again for every symbol, since text_at switches to the text attribute.
            draw.push_attribute(kRebarPoint);
            draw.draw_section(t.first, "", xi, y, r);
            text_at(xi + 2.0 * r, y, t.second);
            // The two extra widths leave room for the next symbol and a gap: a text 5 wide with w
            // = 2 moves on by 14.
            xi += (text_length(t.second) + 2.0) * w;
        }
    }
    return x0 + 0.5 * r;
}

void column_draw_stirrup_details(CKT_Draw& draw, double x, double y, const CString& text, double w, double h,
                                 long align, long hoops, long n2, long n3, const MKT_Vector3d& offsets,
                                 const CString* suffix) {
    // The hoop count matters only in this test. Once any count is nonzero all three pictures are
    // drawn, and a tie count of zero still shows as "+0".
    if (hoops + n2 + n3 == 0) return;
    double x7 = x, y7 = y;
    // Moves the anchor from the text's own alignment to alignment 7, the point from which the
    // picture offsets are measured.
    CStrCtl::convert_xy(w, h, text_length(text), align, x7, y7, 7);
    const double s[3] = {offsets.x, offsets.y, offsets.z};
    draw.push_attribute(kStirrupLine2);
    const double left0 = x7 + w * s[0], left1 = x7 + w * s[1], left2 = x7 + w * s[2];
    draw.push_ply(5, {left0, y7, left0 + w, y7, left0 + w, y7 + h, left0, y7 + h, left0, y7});
    draw.push_seg(left0 + 0.75 * w, y7 + 0.85 * h, left0 + 0.9 * w, y7 + h);
    draw.push_seg(left0 + 0.87 * w, y7 + 0.8 * h, left0 + w, y7 + 0.93 * h);
    const double up = y7 + h / 3.0;
    draw.push_ply(4, {left1 + 0.25 * w, up + 0.25 * h, left1, up, left1 + w, up, left1 + w, up + 0.25 * h});
    draw.push_ply(4, {left2 + 0.25 * w, y7 + h, left2, y7 + h, left2, y7, left2 + 0.25 * w, y7 + 0.25 * h});
    draw.push_attribute(kStirrupBC);
    // Takes a position given for alignment from and converts it to align, the alignment the text
    // is pushed with.
    auto put = [&](double px, const CString& t, long from) {
        double tx = px, ty = y7;
        CStrCtl::convert_xy(w, h, text_length(t), from, tx, ty, align);
        draw.push_text(tx, ty, t.GetString());
    };
    CString t2, t3;
    t2.Format("+%ld", n2);
    t3.Format("+%ld", n3);
    put(left0, "(", 7);
    put(left1, t2, 7);
    put(left2, t3, 7);
    CString close = ")";
    if (suffix) close += *suffix;
    put(left2 + w + 0.2 * w, close, 1);
}

long column_nearest_to_line(const std::vector<MKT_Vector3d>& points, const MKT_Vector3d& point,
                            const MKT_Vector3d& direction, double* distance) {
    long best = -1;
    double least = 0.0;
    for (size_t i = 0; i < points.size(); ++i) {
        const MKT_Vector3d d(points[i].x - point.x, points[i].y - point.y, points[i].z - point.z);
        const MKT_Vector3d c(direction.y * d.z - direction.z * d.y, direction.z * d.x - direction.x * d.z,
                             direction.x * d.y - direction.y * d.x);
        // The cross product's length is the distance times the length of direction, so least is a
        // true distance only for a unit direction. Along (0,0,1) through the origin, (3,4,9) gives
        // (-4,3,0), hence 5.
        const double len = std::sqrt(c.dot(c));
        if (best < 0 || len < least) best = static_cast<long>(i), least = len;
    }
    if (distance) *distance = least;
    return best;
}
