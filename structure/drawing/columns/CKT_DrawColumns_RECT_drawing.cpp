/*
 * Lays out one rectangular column section in its table cell and pushes the result into a CKT_Draw
 * as entities, each group preceded by its kind. draw_rect_section first derives the shared
 * measures (inset, hoop line, bend, centre) and then pushes outline, bars, hoop, ties and texts,
 * all relative to the cell's lower left corner. The bar loops take bundle offsets from
 * rect_bundle_offset, and draw_ties walks the tie marks of one face. The zone texts pass through
 * the format checks here before they reach Format, because the formats come from outside.
 * column_cell_alone and column_cell_locator serve the callers that must fill in the cell
 * beforehand.
 */
#include "CKT_DrawColumns_RECT_drawing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "CKT_Draw.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawColumns_RECT_bars.h"
#include "CVORN_RebarTableCtl.h"
#include "format_check.h"
#include "text_codec.h"

namespace {

// Entity kinds of the column drawing controller's table.
constexpr long kSection = 3, kStirrupLine = 4, kStirrupBC = 10, kDimension = 13, kRebarPoint = 14;

// %unit.len% is a placeholder and no printf conversion, so it must be replaced before the text
// goes to Format. The comma at the end is cut off again by column_conf_len_text.
const char* const kConfLenDefault = "圍束長%.0lf%unit.len%,";

double text_length(const CString& text) { return static_cast<double>(vorn::display_width(text.GetString())); }

// A size for the size text: one decimal when its fraction is a half.
CString size_text(double value, const char* tail) {
    // 45.5 prints as 45.5, while 45.3 lies more than 0.01 from a half and prints as 45.
    const double fraction = value - std::floor(value);
    CString text;
    text.Format(std::fabs(fraction - 0.5) <= 0.01 ? "%.1lf%s" : "%.0lf%s", value, tail);
    return text;
}


void draw_bar(CKT_Draw& draw, long size, double x, double y, double scale) {
    draw.draw_section(REBAR_SECTION_SHAPE_ID(size), "", x, y, REBAR_DIAMETER(size) / 2.0 * scale);
}

// The walk of step 7 (across = 0: ties along x at the side bundles) and
// step 8 (across = 1: ties along y at the end bundles).
void draw_ties(CKT_Draw& draw, const Rect_Section_Picture& in, const CEdge_Rebar& edge, int across, double cx,
               double cy, double inset, double h_half, double C, double bend, double hook, double tail) {
    // Fewer than three bundles means corners only, so there is nothing to tie; the return also
    // keeps the n - 1 in pos from being zero.
    const long n = edge.inq_bundles();
    if (n < 3) return;
    const double L = bend;
    // Along the face: positions of the bundles; across it: the tie's ends.
    const double size_half = across ? in.B / 2.0 : in.H / 2.0;
    const double centre = across ? cx : cy;
    const double other = across ? cy : cx;
    // a and b are the two ends of a tie, C beyond the hoop line on either side. Each tie swaps
    // them, so consecutive ties run in opposite directions and their ends alternate between the
    // faces.
    double a = other - h_half - C, b = other + h_half + C;
    auto pos = [&](long j) {
        return centre - size_half + inset + static_cast<double>(j) * (size_half - inset) * 2.0 / static_cast<double>(n - 1);
    };
    auto tie = [&](long j) {
        // A tie passes its bundle on the side away from the middle of the face. With n = 5, bundle
        // 1 is low and shifts by -L, while bundles 2 and 3 shift by +L.
        const bool low = j < n / 2;
        const double p = low ? pos(j) - L : pos(j) + L;
        // The sign of the bend depends on the running direction as well as on the half of the
        // face, so it has to be worked out before the swap below.
        double factor = b > a ? 1.0 : -1.0;
        if (!low) factor = -factor;
        if (across)
            draw.push_tie(in.type_stirrup, p, b, p, a, factor * bend, hook, tail);
        else
            draw.push_tie(in.type_stirrup, a, p, b, p, factor * bend, hook, tail);
        std::swap(a, b);
    };
    for (long j = 1; j + 1 < n; ++j) {
        const long mark = edge.mo_Bundles[static_cast<size_t>(j)].ml_Tie;
        if (mark == 1) {
            tie(j);
        } else if (mark == 2) {
            // Mark 2 opens an inner hoop, and the search takes the next marked bundle as its
            // partner. Marks 0, 2, 0, 2, 0 give j = 1 and k = 3: one hoop from pos(1) - L to
            // pos(3) + L. If the search reaches the last bundle, the walk of this face ends there.
            long k = j + 1;
            while (k + 1 < n && edge.mo_Bundles[static_cast<size_t>(k)].ml_Tie == 0) ++k;
            if (k + 1 >= n) return;
            if (edge.mo_Bundles[static_cast<size_t>(k)].ml_Tie == 2) {
                // Earlier ties may have left a and b swapped, so min and max restore the corner
                // order for the hoop.
                if (across)
                    draw.push_hoop_ply(in.type_stirrup, pos(j) - L, std::min(a, b), pos(k) + L, std::max(a, b), bend,
                                       hook);
                else
                    draw.push_hoop_ply(in.type_stirrup, std::min(a, b), pos(j) - L, std::max(a, b), pos(k) + L, bend,
                                       hook);
            } else {
                tie(k);
            }
            // The partner is used up; the loop goes on with the bundle after it.
            j = k;
        }
    }
}

// Splits at the two characters '\' 'n'.
std::vector<CString> split_lines(const CString& text) {
    std::vector<CString> lines;
    std::string s = text.GetString();
    size_t start = 0;
    for (size_t at; (at = s.find("\\n", start)) != std::string::npos; start = at + 2)
        lines.emplace_back(s.substr(start, at - start).c_str());
    // The rest after the last separator is added even when empty, so the result has at least one
    // line and the caller's first-line step runs for an empty text too.
    lines.emplace_back(s.substr(start).c_str());
    return lines;
}

}  // namespace

void rect_bundle_offset(int kind, long bar, long bars, double r, double& ox, double& oy) {
    ox = oy = 0.0;
    if (bar == 0) return;
    const double c75 = std::cos(75.0 * M_PI / 180.0), s75 = std::sin(75.0 * M_PI / 180.0);
    // Offsets put touching bars 2r from bar 0: (q, q) has length 2r. With r = 1 the first end
    // bundle of three places its others at (0.518, 1.932) and (1.932, 0.518), which are also 2
    // apart, so all three touch. Positive oy points into the section for end bars, positive ox for
    // side bars; the caller mirrors them for the opposite face.
    const double q = r * std::sqrt(2.0);
    // kind: 0 end bars' first, 1 end bars' last, 2 end bars' inner, 3 side bars.
    if (bars == 2) {
        const double t[4][2] = {{q, q}, {-q, q}, {0.0, 2.0 * r}, {2.0 * r, 0.0}};
        ox = t[kind][0], oy = t[kind][1];
        return;
    }
    if (bar > 2) return;  // a fourth bar has no place of its own
    const double t[4][2][2] = {{{2 * r * c75, 2 * r * s75}, {2 * r * s75, 2 * r * c75}},
                               {{-2 * r * s75, 2 * r * c75}, {-2 * r * c75, 2 * r * s75}},
                               {{-r, 1.732 * r}, {r, 1.732 * r}},
                               {{1.732 * r, -r}, {1.732 * r, r}}};
    ox = t[kind][bar - 1][0], oy = t[kind][bar - 1][1];
}

Column_Cell_Locator& column_cell_locator() {
    // One object shared by whoever registers and whoever asks. It is empty until assigned, and
    // calling an empty std::function throws, so test it first.
    static Column_Cell_Locator locator;
    return locator;
}

CString column_conf_len_format(const CString& format) {
    CString probe = format;
    // The check must not see the placeholder, whose percent signs would read as conversions. The
    // format itself is returned with the placeholder still in it.
    probe.Replace("%unit.len%", "cm");
    return format_takes(probe.GetString(), "f") || format_takes(probe.GetString(), "") ? format
                                                                                        : CString(kConfLenDefault);
}

CString column_conf_len_text(const CString& format, const CString& unit, double length) {
    CString f = column_conf_len_format(format);
    // The unit goes in before Format for the same reason. With the default format, cm and 45 the
    // result is " 圍束長45cm": comma cut, blank put in front.
    f.Replace("%unit.len%", unit.GetString());
    CString text;
    text.Format(f.GetString(), length);
    // The text ends the hoop text: a comma or blank at its end (as the
    // profile's format long had) closes nothing.
    std::string s = text.GetString();
    for (;;) {
        if (!s.empty() && (s.back() == ',' || s.back() == ' ')) {
            // Repeats until neither a comma nor a blank is left, since they may be mixed. The
            // full-width comma takes three bytes in UTF-8 and is removed whole.
            s.pop_back();
        } else if (s.size() >= 3 && s.compare(s.size() - 3, 3, "，") == 0) {
            s.resize(s.size() - 3);
        } else {
            break;
        }
    }
    // Apart from the hoop text it follows.
    if (!s.empty() && s.front() != ' ' && s.front() != ',') s.insert(0, " ");
    return CString(s.c_str());
}

CString column_zone_format(const CString& format) {
    // An empty format (a controller never loaded from the profile) would
    // leave the zone without its hoops: it shows them as the default does.
    if (format.IsEmpty()) return "%s";
    return format_takes(format.GetString(), "s") || format_takes(format.GetString(), "") ? format : CString("%s");
}

Column_Cell column_cell_alone(double width, double depth, const Column_Table_Sizes& sizes) {
    Column_Cell cell;
    cell.x0 = 0.0;
    cell.x1 = std::max(sizes.column_w, width + 2.0 * sizes.x_indent);
    double rows[6];
    sizes.group_rows(depth, rows);
    double total = 0.0;
    for (double r : rows) total += r;
    cell.y[0] = 0.0;
    cell.y[1] = total;
    double y = total;
    for (int k = 0; k < 6; ++k) {
        // Subtracts row by row from the top. Heights 2, 1, 1, 1, 1, 1 give a top of 7 and lower
        // edges 5, 4, 3, 2, 1, 0; the last is then set to exactly 0 so that no rounding remains.
        y -= rows[k];
        cell.y[2 + k] = y;
    }
    cell.y[7] = 0.0;
    return cell;
}

int draw_rect_section(CKT_Draw& draw, const Rect_Section_Picture& in) {
    static const CEdge_Rebar none;
    const CEdge_Rebar& end = in.end ? *in.end : none;
    const CEdge_Rebar& side = in.side ? *in.side : none;
    static const CVORN_Stirrup no_hoops[3];
    const CVORN_Stirrup* hoops = in.hoops ? in.hoops : no_hoops;
    const Column_Cell& c = in.cell;
    const double x0 = c.x0, y0 = c.y[0];

    std::map<long, long> counts;
    end.inq_rebars(counts, 0, 0, 2);
    side.inq_rebars(counts, 1, 1, 2);
    // The map is ordered by bar size, so its last key is the largest; without bars size 4 stands
    // in.
    const long largest = counts.empty() ? 4 : counts.rbegin()->first;
    const double dMax = REBAR_DIAMETER(largest);
    const double dU = REBAR_DIAMETER(hoops[2].ml_Size);
    const double inset = dU + dMax / 2.0 + 4.0;
    const double bx = in.B / 2.0 - in.hoop_clear, by = in.H / 2.0 - in.hoop_clear;
    const double r = dMax / 2.0 * in.diameter_scale;
    const double hx = in.B / 2.0 - 4.0 - dU / 2.0, hy = in.H / 2.0 - 4.0 - dU / 2.0;
    const double bend = (dU + dMax) / 2.0;
    const double hook = std::max(6.0 * dU, 7.5), tail = 6.0 * dU;
    const double C = in.type_stirrup == 0 ? dU * in.tie_extent : 0.0;

    const double cx = (c.x0 + c.x1) / 2.0 - x0;
    // Position 1 hangs the section from the top of its row, y_indent below the edge; other values
    // centre it in the row.
    const double cy = in.section_position == 1 ? c.y[1] - in.y_indent - in.H / 2.0 - y0 : (c.y[1] + c.y[2]) / 2.0 - y0;

    draw.push_attribute(kSection);
    draw.push_rect(0, cx - in.B / 2.0, cy - in.H / 2.0, cx + in.B / 2.0, cy + in.H / 2.0);
    if (in.bar_text) in.bar_text(cx, (c.y[2] + c.y[3]) / 2.0 - y0);

    draw.push_attribute(kRebarPoint);
    const long nEnd = end.inq_bundles(), nSide = side.inq_bundles();
    // The corner bundles belong to this loop, and each bundle is drawn at the top and mirrored at
    // the bottom. At least two are needed, as the spacing divides by nEnd - 1.
    for (long i = 0; i < nEnd && nEnd >= 2; ++i) {
        const double X = cx - bx + inset + static_cast<double>(i) * (bx - inset) * 2.0 / static_cast<double>(nEnd - 1);
        const int kind = i == 0 ? 0 : (i == nEnd - 1 ? 1 : 2);
        const std::vector<long>& bars = end.mo_Bundles[static_cast<size_t>(i)].mo_Bars;
        for (size_t j = 0; j < bars.size(); ++j) {
            double ox, oy;
            rect_bundle_offset(kind, static_cast<long>(j), static_cast<long>(bars.size()), r, ox, oy);
            draw_bar(draw, bars[j], X + ox, cy + by - inset - oy, in.diameter_scale);
            draw_bar(draw, bars[j], X + ox, cy - by + inset + oy, in.diameter_scale);
        }
    }
    // Leaves out the first and last side bundles, since the end bars already fill the corners.
    for (long j = 1; j + 1 < nSide; ++j) {
        const double Y = cy - by + inset + static_cast<double>(j) * (by - inset) * 2.0 / static_cast<double>(nSide - 1);
        const std::vector<long>& bars = side.mo_Bundles[static_cast<size_t>(j)].mo_Bars;
        for (size_t k = 0; k < bars.size(); ++k) {
            double ox, oy;
            rect_bundle_offset(3, static_cast<long>(k), static_cast<long>(bars.size()), r, ox, oy);
            draw_bar(draw, bars[k], cx - bx + inset + ox, Y + oy, in.diameter_scale);
            draw_bar(draw, bars[k], cx + bx - inset - ox, Y + oy, in.diameter_scale);
        }
    }

    draw.push_attribute(kStirrupLine);
    // The picture has one outer hoop for all three zones, drawn as soon as one of them has hoops.
    if (!hoops[0].is_empty() || !hoops[1].is_empty() || !hoops[2].is_empty())
        draw.push_hoop_ply(in.type_stirrup, cx - hx, cy - hy, cx + hx, cy + hy, bend, hook);
    draw_ties(draw, in, side, 0, cx, cy, inset, hx, C, bend, hook, tail);
    draw_ties(draw, in, end, 1, cx, cy, inset, hy, C, bend, hook, tail);

    // The zone texts.
    const double w = in.w, h = in.h;
    double P = 0.0, Q = 0.0;
    if (in.title_each_cell) {
        double Rt = 0.0;
        // The widest title sets the start of the zone texts, so that the three line up. With w =
        // 0.3 and a width of 6, Q is 0.6 and P is 2.55 in the first branch below.
        for (const CString& t : in.titles) Rt = std::max(Rt, text_length(t));
        if (in.conf_len_in_cell) {
            Q = 2.0 * w;
            P = (Rt + 0.5) * w + 2.0 * w;
        } else {
            double qy = 0.0, py = 0.0;
            Q = cx;
            CStrCtl::convert_xy(w, h, Rt, 8, Q, qy, in.align);
            P = cx + w / 2.0;
            CStrCtl::convert_xy(w, h, 5, 2, P, py, in.align);
        }
    } else {
        P = in.conf_len_in_cell || in.three_details ? 2.0 * w : cx - 2.5 * w;
    }
    for (long k = 0; k < 3; ++k) {
        draw.push_attribute(kStirrupBC + k);
        // Zone k fills the row between y[3 + k] and y[4 + k]; S starts at its middle and moves
        // down 1.05 h with each line.
        double S = (c.y[3 + k] + c.y[4 + k]) / 2.0 - y0;
        if (in.title_each_cell) {
            double x = Q, y = S;
            CStrCtl::convert_xy(w, h, text_length(in.titles[k]), 2, x, y, in.align);
            draw.push_text(x, y, in.titles[k].GetString());
        }
        CString zone = hoops[k].inq_text_scale("", in.R);
        CString conf;
        if (k == 1 && in.conf_len_in_cell) {
            conf = column_conf_len_text(in.title_conf_len, in.unit_name, in.Lo * in.R);
            // Apart from the hoop text it follows; alone (a zone without
            // hoops) it starts with no blank.
            if (!in.three_details) zone += zone.IsEmpty() ? CString(conf).Trim(' ') : conf;
        }
        CString text;
        text.Format(column_zone_format(in.formats[k]).GetString(), zone.GetString());
        const std::vector<CString> lines = split_lines(text);
        for (size_t i = 0; i < lines.size(); ++i) {
            double x = P, y = S;
            CStrCtl::convert_xy(w, h, text_length(lines[i]), 2, x, y, in.align);
            draw.push_text(x, y, lines[i].GetString());
            if (i == 0 && in.details) {
                CString line = lines[i];
                // With three_details the length is left out of the zone text but still handed over
                // here. The pointer is to a local and line is a copy: neither outlives the call,
                // and changing line does not alter the text already pushed.
                CString* suffix = k == 1 && in.conf_len_in_cell ? &conf : nullptr;
                in.details(x, y, line, k, suffix);
                // The callback may have set another kind, so the zone's own is set again for the
                // lines that follow.
                draw.push_attribute(kStirrupBC + k);
            }
            S -= 1.05 * h;
        }
    }

    draw.push_attribute(kDimension);
    // Both sizes are converted by R first: 50 by 60.5 with R = 1 reads 50x60.5.
    draw.push_text(cx, (c.y[6] + c.y[7]) / 2.0 - y0, (size_text(in.B * in.R, "x") + size_text(in.H * in.R, "")).GetString());
    return 1;
}
