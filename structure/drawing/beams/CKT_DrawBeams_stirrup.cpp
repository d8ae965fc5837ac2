// The stirrups of a span in the continuous elevation: the end-zone length,
// the layout (three zones, two zones beside a wall, one zone under a wall
// over the span) and the three drawers with their line groups, zone texts,
// zone lengths and guide lines. The counts and zone positions come from
// cal_stirrup_LMR and cal_stirrup_LR (beam_stirrup_zones.h).
#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CTMP_Support.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Diagnostics.h"
#include "beam_stirrup_zones.h"
#include "display_sink.h"

namespace {

// Layer kinds of the beam drawing's entity list.
constexpr long kKind_Stirrup_Line = 10;
constexpr long kKind_Stirrup_Guide = 11;
constexpr long kKind_Stirrup_Text = 12;
constexpr long kKind_Boundary = 1;
constexpr long kKind_Normal_Beam = 3;
constexpr long kKind_Rebar_Line = 5;
constexpr long kKind_Slab = 29;
constexpr long kKind_Wall = 19;
// The most line groups a stirrup of many sets draws.
constexpr long kMax_Sets = 8;

// What the three drawers share: the drawing and its layout, its parameters
// and unit, the text sizes of the stirrup texts and the span's geometry
// between its faces.
struct Stirrup_Frame {
    CKT_DrawBeams* d = nullptr;
    CKT_DrawBeams_Layout* L = nullptr;  // the pass it is drawn in
    const CKT_DrawBeams_Parameters* P = nullptr;
    CKT_DrawBeams_Annotation A;  // the parameters' annotation lengths on the sheet
    double to_unit = 1.0;     // 1 / u
    double char_w = 0.0;      // character width of the stirrup texts
    double text_h = 0.0;      // their height
    double xL = 0.0, xR = 0.0, Ln = 0.0;
    double yT = 0.0, yB = 0.0, y1 = 0.0, y2 = 0.0, mid = 0.0, E = 0.0;
    long lcs = 0;             // where the reference line stands: 1 top, 0 middle, else bottom
    CVORN_Stirrup s[3];

    // A group of vertical lines at x going dir (+1 right, -1 left).
    void group(double x, int dir, const CVORN_Stirrup& stirrup) const {
        if (stirrup.is_empty()) return;
        const long sets = P->mb_Stirrup_Show_Multi_Lines ? std::clamp(stirrup.ml_Num, 1L, kMax_Sets) : 1;
        d->push_attribute(kKind_Stirrup_Line);
        for (long j = 0; j < sets; ++j) {
            const double xj = x + dir * j * A.stirrup_line_step;
            d->push_seg(xj, y1, xj, y2);
        }
    }
    // A zone text: "%d%s" of the count and the set mark when shown, then the
    // stirrup's text.
    CString zone_string(long count, bool show_count, const CVORN_Stirrup& stirrup) const {
        return vorn::stirrup_zones::zone_text(count, show_count, P->mo_Stirrup_SetNumber_Str.GetString(),
                                              P->mo_Stirrup_Connecting_Str.GetString(), stirrup, to_unit);
    }
    CString length_string(double length) const {
        CString t;
        t.Format("%.0lf", length * to_unit);
        return t;
    }
    void push(double x, double y, const CString& t) const {
        d->push_attribute(kKind_Stirrup_Text);
        d->push_text(x, y, t.GetString());
    }
    double text(double x, double y, long count, bool show_count, const CVORN_Stirrup& stirrup) const {
        const CString t = zone_string(count, show_count, stirrup);
        push(x, y, t);
        return width(t);
    }
    void length_text(double x, double y, double length) const { push(x, y, length_string(length)); }
    // Its width: its display columns times the character width.
    double width(const CString& t) const {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        display_text_box(t, char_w, text_h, placement, x0, y0, x1, y1);
        return x1 - x0;
    }
    void dimension(const std::vector<double>& xs, double y) const {
        d->push_attribute(kKind_Stirrup_Guide);
        L->push_dimension_Hn(static_cast<long>(xs.size()), xs.data(), y, A.tick, A.arrow_x, A.arrow_y);
    }
    // A guide piece at y from the zone point to the text-side point, when
    // longer than 0.5: an arrow (reference line at the top or bottom) or a
    // leader.
    void piece(double zone_x, double text_x, double y, bool arrow) const {
        if (std::fabs(text_x - zone_x) <= 0.5) return;
        d->push_attribute(kKind_Stirrup_Guide);
        const MKT_Vector2d zone_pt(zone_x, y), text_pt(text_x, y);
        if (arrow)
            d->push_arrow1(kKind_Stirrup_Guide, text_pt, zone_pt, A.arrow_x, A.arrow_y, A.tick);
        else
            d->push_guide_ply(kKind_Stirrup_Guide, {zone_pt, text_pt}, 1);
    }
    // The two pieces of a zone from start to end around a text at xt of
    // width w.
    void pieces(double start, double end, double xt, double w, double y, bool arrow) const {
        const double gap = char_w / 2.0;
        piece(start, xt - w / 2.0 - gap, y, arrow);
        piece(end, xt + w / 2.0 + gap, y, arrow);
    }
    double zone_text_y() const { return lcs != 0 ? E + A.stirrup_text_to_line : mid - text_h / 2.0; }
    // The insertion y of a stirrup text on the side of the reference line E
    // the offset gives, at the offset but kept between the line and the
    // bars clear of both by a quarter of the text's height.
    double text_y(double offset) const {
        const double g = text_h / 4.0;
        if (offset < 0.0) {
            const double bottom = std::max(E + offset + box_dy, bar_low + g);
            return std::min(bottom, E - g - text_h) - box_dy;
        }
        const double bottom = std::min(E + offset + box_dy, bar_high - g - text_h);
        return std::max(bottom, E + g) - box_dy;
    }
    // The stirrup texts in two rows under the beam (the drawing's choice):
    // the centres of the zone texts' row and of the zone lengths' row.
    bool under = false;
    double under_zone = 0.0, under_length = 0.0;
    // The insertion point of a text whose ink box centres on (x, y).
    MKT_Vector2d centred(double x, double y, const CString& t) const {
        const Ink_Box& box = ink_box(t);
        return MKT_Vector2d(x - (box.x0 + box.x1) / 2.0, y - (box.y0 + box.y1) / 2.0);
    }
    double box_dy = 0.0;                   // the text box's bottom less the insertion y
    double bar_low = 0.0, bar_high = 0.0;  // the innermost bottom and top bar lines
    long placement = 1;                    // the texts' placement code
    // The height a text takes up from its box's bottom: a text set by its
    // bottom keeps the bottom for its descenders, a third of its height,
    // and stands on it.
    double ink_h() const { return (placement - 1) % 3 == 0 ? text_h * 4.0 / 3.0 : text_h; }

    // The lines a stirrup text keeps clear of: the member's outline, the
    // slab's and the walls' lines, the beams crossing it, the bar lines and
    // the stirrup lines drawn so far over the span, as segments.
    std::vector<std::pair<MKT_Vector2d, MKT_Vector2d>> lines;
    void collect_lines() {
        lines.clear();
        ink_boxes.clear();
        const double margin = Ln;
        const auto add = [&](const MKT_Vector2d& a, const MKT_Vector2d& b) {
            if (std::max(a.x, b.x) < xL - margin || std::min(a.x, b.x) > xR + margin) return;
            lines.emplace_back(a, b);
        };
        for (const CKT_Draw::Primitive& p : d->get_primitives()) {
            if (p.attribute != kKind_Boundary && p.attribute != kKind_Normal_Beam && p.attribute != kKind_Rebar_Line &&
                p.attribute != kKind_Stirrup_Line && p.attribute != kKind_Slab && p.attribute != kKind_Wall)
                continue;
            const std::vector<MKT_Vector2d>& q = p.points;
            switch (p.kind) {
                case CKT_Draw::KIND_SEG:
                case CKT_Draw::KIND_PLY:
                case CKT_Draw::KIND_GUIDE_PLY:
                    for (size_t j = 1; j < q.size(); ++j) add(q[j - 1], q[j]);
                    break;
                case CKT_Draw::KIND_RECT:
                    // Closed back to its first corner.
                    for (size_t j = 1; j < q.size(); ++j) add(q[j - 1], q[j]);
                    if (!q.empty()) add(q.back(), q.front());
                    break;
                case CKT_Draw::KIND_RECTX: {
                    if (q.size() != 2) break;
                    const MKT_Vector2d a = q[0], c = q[1], b(c.x, a.y), e(a.x, c.y);
                    const MKT_Vector2d ring[] = {a, b, c, e, a, c, e, b};
                    // The outline, and with the flag its two diagonals.
                    const size_t n = p.flag ? 8 : 5;
                    for (size_t j = 1; j < n; ++j) add(ring[j - 1], ring[j]);
                    break;
                }
                default:
                    break;
            }
        }
    }
    // Whether a text at (x, y) stands clear of those lines by an eighth of
    // its height.
    bool clear(double x, double y, const CString& t) const {
        const Ink_Box& box = ink_box(t);
        const double g = text_h / 8.0;
        const double x0 = box.x0 + (x - g), x1 = box.x1 + (x + g), y0 = box.y0 + (y - g), y1 = box.y1 + (y + g);
        for (const auto& [a, b] : lines) {
            // Liang-Barsky: does the segment enter the box?
            double t0 = 0.0, t1 = 1.0;
            const double dx = b.x - a.x, dy = b.y - a.y;
            bool out = false;
            for (const auto& [den, num] : {std::pair{-dx, a.x - x0}, std::pair{dx, x1 - a.x}, std::pair{-dy, a.y - y0},
                                           std::pair{dy, y1 - a.y}}) {
                if (std::fabs(den) < 1e-12) {
                    if (num < 0.0) out = true;
                    continue;
                }
                const double r = num / den;
                if (den < 0.0)
                    t0 = std::max(t0, r);
                else
                    t1 = std::min(t1, r);
            }
            if (!out && t0 <= t1) return false;
        }
        return true;
    }
    // A text's ink box about its insertion point, measured once for the
    // many places a text is tried at.
    struct Ink_Box {
        CString text;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    mutable std::vector<Ink_Box> ink_boxes;
    const Ink_Box& ink_box(const CString& t) const {
        for (const Ink_Box& b : ink_boxes)
            if (b.text == t) return b;
        Ink_Box b;
        b.text = t;
        CKT_DrawBeams_Layout::inq_text_ink_box(t, char_w, text_h, placement, b.x0, b.y0, b.x1, b.y1);
        ink_boxes.push_back(std::move(b));
        return ink_boxes.back();
    }
    // The x nearest to x0 between lo and hi (stepping by a character) where
    // test(x) holds; NaN when none does.
    template <class Test>
    double nearest_x(double x0, double lo, double hi, Test test) const {
        const double step = char_w > 0.0 ? char_w : 1.0;
        for (int j = 0; j < 400; ++j) {
            for (int s : {1, -1}) {
                const double x = x0 + s * j * step;
                if (x >= lo && x <= hi && test(x)) return x;
                if (j == 0) break;
            }
            if (x0 - j * step < lo && x0 + j * step > hi) break;
        }
        return std::numeric_limits<double>::quiet_NaN();
    }
};

// Where the texts of one stirrup zone stand: its zone text and, when shown,
// its length text.
struct Zone_Texts {
    CString zone, length;  // length empty: not shown
    double xz = 0.0, yz = 0.0, xl = 0.0, yl = 0.0;
    double wz = 0.0;       // the zone text's width
};

// Places the zone texts of the zones [X[k], X[k+1]] of the span. First each
// zone's texts stacked on the two sides of the reference line (yt, yr), at
// the zone's middle or as near to it as they stand clear of the lines. A
// beam too shallow for two rows between its bars takes them in one row,
// length before zone text, with the reference line moved above that row.
// Where neither serves (the texts larger than the beam at the sheet's
// scale) the drawing is told, and draws its stirrup texts under its beams.
// Under the beam each zone's two texts stand over one another in the two
// rows, at the zone's middle, moved along as little as keeps each clear of
// its neighbours by a character and all between the span's faces. Texts
// wider together than the span stand side by side centred under it, as
// far beside it as they need, after the texts of the spans before it.
void place_zone_texts_under(Stirrup_Frame& f, const double* X, std::vector<Zone_Texts>& zones, const int* index,
                            CKT_DrawSpan& /*span*/) {
    const double sep = f.char_w;
    const size_t n = zones.size();
    std::vector<double> w(n), x(n);
    double total = 0.0;
    for (size_t j = 0; j < n; ++j) {
        Zone_Texts& z = zones[j];
        z.wz = f.width(z.zone);
        w[j] = std::max(z.wz, z.length.IsEmpty() ? 0.0 : f.width(z.length));
        x[j] = (X[index[j]] + X[index[j] + 1]) / 2.0;
        total += w[j] + (j ? sep : 0.0);
    }
    const double before = f.L->md_Under_Texts_End + sep;
    // The break marks of the columns under the supports reach out past the
    // faces; where one crosses the two rows (under a deeper beam beside
    // this one) the texts start or end clear of it.
    double mark_lo = -1e300, hi = f.xR;
    const double half = f.text_h * 0.75;
    const double band0 = std::min(f.under_zone, f.under_length) - half,
                 band1 = std::max(f.under_zone, f.under_length) + half;
    for (const CKT_DrawBeams_Layout::Mark_Box& m : f.L->mo_Mark_Boxes) {
        if (!(m.y0 < band1 && m.y1 > band0) || m.x1 < f.xL - f.Ln || m.x0 > f.xR + f.Ln) continue;
        if (m.x0 + m.x1 < f.xL + f.xR)
            mark_lo = std::max(mark_lo, m.x1 + sep);
        else
            hi = std::min(hi, m.x0 - sep);
    }
    // So do the texts of the spans before that run on under this one (a
    // deeper span's side-bar text in a row of its own that meets these).
    for (const CKT_Draw::Primitive& p : f.d->get_primitives()) {
        if ((p.kind != CKT_Draw::KIND_TEXT && p.kind != CKT_Draw::KIND_CTL_TEXT) || p.points.empty()) continue;
        const CTALM_Entity_Attribute* a = f.d->inq_entity_attribute(p.attribute);
        if (!a || !(a->mf_TextSize2 > 0.0f)) continue;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        CKT_DrawBeams_Layout::inq_text_ink_box(CString(f.d->inq_text(p)), a->mf_TextSize1, a->mf_TextSize2,
                                               a->ml_Placement, x0, y0, x1, y1);
        x0 += p.points[0].x, x1 += p.points[0].x, y0 += p.points[0].y, y1 += p.points[0].y;
        if (x0 < f.xL && x1 > f.xL - sep && y0 < band1 && y1 > band0) mark_lo = std::max(mark_lo, x1 + sep);
    }
    const double lo = std::max({f.xL, before, mark_lo});
    if (total <= hi - lo) {
        double edge = lo;
        for (size_t j = 0; j < n; ++j) {
            x[j] = std::max(x[j], edge + w[j] / 2.0);
            edge = x[j] + w[j] / 2.0 + sep;
        }
        edge = hi;
        for (size_t j = n; j-- > 0;) {
            x[j] = std::min(x[j], edge - w[j] / 2.0);
            edge = x[j] - w[j] / 2.0 - sep;
        }
    } else {
        double edge = std::max({(f.xL + f.xR) / 2.0 - total / 2.0, before, mark_lo});
        for (size_t j = 0; j < n; ++j) {
            x[j] = edge + w[j] / 2.0;
            edge += w[j] + sep;
        }
    }
    if (n > 0) f.L->md_Under_Texts_End = std::max(f.L->md_Under_Texts_End, x[n - 1] + w[n - 1] / 2.0);
    for (size_t j = 0; j < n; ++j) {
        Zone_Texts& z = zones[j];
        const MKT_Vector2d at = f.centred(x[j], f.under_zone, z.zone);
        z.xz = at.x;
        z.yz = at.y;
        if (!z.length.IsEmpty()) {
            const MKT_Vector2d l = f.centred(x[j], f.under_length, z.length);
            z.xl = l.x;
            z.yl = l.y;
        }
    }
}

void place_zone_texts(Stirrup_Frame& f, const double* X, std::vector<Zone_Texts>& zones, const int* index,
                      CKT_DrawSpan& span) {
    if (f.under) {
        place_zone_texts_under(f, X, zones, index, span);
        return;
    }
    f.collect_lines();
    const double sep = f.char_w;
    const double yt = f.text_y(f.A.stirrup_text_to_line);
    const double yr = f.text_y(f.A.stirrup_range_to_line);
    bool stacked = true, misfit = false;
    const bool misfit_before = f.L->mb_Stirrup_Texts_Misfit;
    for (size_t j = 0; j < zones.size(); ++j) {
        Zone_Texts& z = zones[j];
        const int k = index[j];
        z.wz = f.width(z.zone);
        const double w = std::max(z.wz, z.length.IsEmpty() ? 0.0 : f.width(z.length));
        const double xm = (X[k] + X[k + 1]) / 2.0;
        const double x = f.nearest_x(xm, X[k] + w / 2.0 + sep, X[k + 1] - w / 2.0 - sep, [&](double x) {
            return f.clear(x, yt, z.zone) && (z.length.IsEmpty() || f.clear(x, yr, z.length));
        });
        const bool ok = std::isfinite(x);
        z.xz = z.xl = ok ? x : xm;
        z.yz = yt;
        z.yl = yr;
        if (!ok && !z.length.IsEmpty()) stacked = false;
        if (!ok) misfit = true;
    }
    // A text that finds no place clear of the lines: the drawing takes its
    // stirrup texts under the beams.
    if (stacked) {
        if (misfit) f.L->mb_Stirrup_Texts_Misfit = true;
        return;
    }
    f.L->mb_Stirrup_Texts_Misfit = true;
    // One row between the bars, a quarter of the text height clear of them
    // and of the reference line above it.
    const double g = f.text_h / 4.0;
    const double lo = f.bar_low + g, hi = f.bar_high - g, unit = f.ink_h() + g;
    if (hi - lo < unit) return;
    const double c = (lo + hi) / 2.0;
    const double E = c + unit / 2.0, y = c - unit / 2.0 - f.box_dy;
    std::vector<Zone_Texts> row = zones;
    for (size_t j = 0; j < row.size(); ++j) {
        Zone_Texts& z = row[j];
        const int k = index[j];
        const double wl = z.length.IsEmpty() ? 0.0 : f.width(z.length) + sep;
        const double total = wl + z.wz;
        const double xm = (X[k] + X[k + 1]) / 2.0;
        // x: the middle of the pair.
        const double x = f.nearest_x(xm, X[k] + total / 2.0 + sep, X[k + 1] - total / 2.0 - sep, [&](double x) {
            return f.clear(x + total / 2.0 - z.wz / 2.0, y, z.zone) &&
                   (z.length.IsEmpty() || f.clear(x - total / 2.0 + (wl - sep) / 2.0, y, z.length));
        });
        if (!std::isfinite(x)) return;  // the row does not serve: the texts go under the beam
        z.xz = x + total / 2.0 - z.wz / 2.0;
        z.xl = x - total / 2.0 + (wl - sep) / 2.0;
        z.yz = z.yl = y;
    }
    zones = row;
    f.E = E;
    f.L->mb_Stirrup_Texts_Misfit = misfit_before;
}

// Sets the frame up; false when the span has no drawing or no length
// between its faces.
bool setup(CKT_DrawSpan& span, CKT_DrawBeams_Layout& layout, const CTMP_Support& S_L, const CTMP_Support& S_R,
           CKT_DrawCtl_Beam* control, Stirrup_Frame& f) {
    f.d = span.get_DrawBeams();
    if (!f.d) return false;
    f.L = &layout;
    f.P = &f.d->get_parameters_in_force();
    f.A = f.d->get_annotation_in_force();
    const CKT_DrawBeams_Parameters& P = *f.P;
    const double u = control ? control->get_unit().to_std(1.0) : 1.0;
    f.to_unit = u > 0.0 && std::isfinite(u) ? 1.0 / u : 1.0;
    const CTALM_Entity_Attribute* text = control ? &control->get_entity_attribute(kKind_Stirrup_Text)
                                                 : f.d->inq_entity_attribute(kKind_Stirrup_Text);
    f.char_w = text ? text->mf_TextSize1 : 0.0;
    f.text_h = text ? text->mf_TextSize2 : 0.0;
    f.xL = S_L.mo_Corner_LR.x;
    f.xR = S_R.mo_Corner_LL.x;
    f.Ln = static_cast<float>(f.xR - f.xL);
    if (!(f.Ln > 0.0) || !std::isfinite(f.Ln)) return false;
    f.yT = S_L.md_Top_R;
    f.yB = f.yT - span.get_depth();
    f.y1 = static_cast<float>(f.yT - P.md_Cover_SC + P.md_Stirrup_Dis_VLine_End_To_Major);
    f.y2 = static_cast<float>(f.yB + P.md_Cover_SC - P.md_Stirrup_Dis_VLine_End_To_Major);
    f.mid = (f.yT + f.yB) / 2.0;
    f.lcs = P.mo_Stirrup_HLine_LCS.get_value();
    f.E = P.md_Stirrup_HLine_To_Btm_or_Top + (f.lcs == 1 ? f.yT : f.lcs != 0 ? f.yB : f.mid);
    const long placement = text ? text->ml_Placement : 1;
    f.placement = placement;
    f.box_dy = placement >= 1 && placement <= 9 ? -f.text_h * static_cast<double>((placement - 1) % 3) / 2.0 : 0.0;
    long layers[2];
    f.L->inq_face_layers(layers);
    f.bar_high = f.yT - P.md_Cover_SC - static_cast<double>(layers[0] - 1) * P.md_Rebar_CC;
    f.bar_low = f.yB + P.md_Cover_SC + static_cast<double>(layers[1] - 1) * P.md_Rebar_CC;
    for (int k = 0; k < 3; ++k) f.s[k] = span.get_rebar().mo_Core[k].mo_Stirrup;
    f.under = f.L->mb_Stirrup_Texts_Under;
    if (f.under) {
        const CKT_DrawBeams_Rows rows = f.L->inq_annotation_rows(layers);
        f.under_zone = f.yB - rows.stirrup_text[0];
        f.under_length = f.yB - rows.stirrup_text[1];
    }
    return true;
}

const char* kZone_Names[3] = {"left", "middle", "right"};

}  // namespace

double CKT_DrawSpan::cal_stirrup_EndLen() const {
    const double Ln = inq_net_length();
    CKT_DrawBeams* drawing = get_DrawBeams();
    CKT_Floor* start = drawing ? drawing->get_floor_start() : nullptr;
    // Without a start story the factors of a new record (a beam's 0.25 Ln).
    if (!start) return CKT_Parameter_RC_Beam().cal_stirrup_EndLen(get_depth(), Ln);
    const CKT_Parameter_RC_Beam* parameter =
        is_girder() ? start->get_mpParameter_RC_Girder() : start->get_mpParameter_RC_Beam();
    return parameter->cal_stirrup_EndLen(get_depth(), Ln);
}

long CKT_DrawSpan::cal_stirrup_type(const CTMP_Support& S_L, const CTMP_Support& S_R, CKT_DrawCtl_Beam*,
                                    double& length) const {
    const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    if (!ctl || ctl->mb_Wall_Two_Zones == 0) return 0;
    CKT_DrawBeams* drawing = get_DrawBeams();
    const double Ln = drawing ? drawing->inq_net_length(this) : inq_net_length();
    const double w = ctl->md_Wall_Zone_Reduction;
    // One wall, measured from the left support's centre line, against the
    // faces of the supports of half widths hL and hR.
    const auto test = [&](const std::vector<float>& walls, double hL, double hR) -> long {
        if (walls.size() != 2) return -1;
        const double x0 = walls[0], x1 = walls[1];
        const double s = x0 - hL;
        const double f = std::fabs(x1 - (md_Length_C2C - hR));
        if (std::fabs(s) < 10.0 && f < 10.0) {
            length = Ln;
            return 4;
        }
        if (std::fabs(s) < 10.0) {
            length = x1 - hL - w;
            return 2;
        }
        if (f < 10.0) {
            length = s + w;
            return 3;
        }
        return -1;
    };
    long kind = test(mo_Walls_Btm, S_L.md_W_Support / 2.0, S_R.md_W_Support / 2.0);
    if (kind < 0) kind = test(mo_Walls_Top, S_L.md_W_UpColumn / 2.0, S_R.md_W_UpColumn / 2.0);
    return kind < 0 ? 0 : kind;
}

void CKT_DrawSpan::draw_stirrup(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                                const CTMP_Support& S_R, CKT_DrawCtl_Beam* control) {
    CKT_DrawBeams* drawing = get_DrawBeams();
    if (!drawing) return;
    // Empty stirrups: the zone is drawn without them; a span without any is
    // reported once.
    const CVORN_MemberRebar_BeamRC& rebar = get_rebar();
    int empty = 0;
    for (int k = 0; k < 3; ++k) empty += rebar.mo_Core[k].mo_Stirrup.is_empty() ? 1 : 0;
    if (empty == 3) {
        drawing->report_span(*this, "no stirrups (no bar, no set or spacing 0); drawn without stirrups");
        return;
    }
    double length = 0.0;
    long kind = cal_stirrup_type(S_L, S_R, control, length);
    if (kind == 2 || kind == 3) {
        const double Ln = static_cast<float>(S_R.mo_Corner_LL.x - S_L.mo_Corner_LR.x);
        if (!std::isfinite(length) || !(length > a) || !(length < Ln - b)) {
            CString why;
            why.Format("the wall's stirrup zone (%.1f cm) does not lie inside the clear span (%.1f cm); drawn in "
                       "three zones",
                       length, Ln);
            drawing->report_span(*this, why.GetString());
            kind = 0;
        }
    }
    switch (kind) {
        case 0:
            draw_stirrup_LMR(layout, a, b, S_L, S_R, control);
            break;
        case 2:
        case 3:
            draw_stirrup_LR(layout, a, b, S_L, S_R, control, kind == 2 ? 1 : 0, length);
            break;
        case 4:
            draw_stirrup_L(layout, a, b, S_L, S_R, control);
            break;
        default:
            CVORN_Diagnostics::sink().report("NG:", CVORN_Diagnostics::kError);
            break;
    }
}

void CKT_DrawSpan::draw_stirrup_LMR(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                                    const CTMP_Support& S_R, CKT_DrawCtl_Beam* control) {
    Stirrup_Frame f;
    if (!setup(*this, layout, S_L, S_R, control, f)) return;
    const CKT_DrawBeams_Parameters& P = *f.P;
    long counts[3];
    double lengths[3], p[4];
    cal_stirrup_zones_LMR(a, b, f.Ln, counts, lengths, p);
    for (int k = 0; k < 3; ++k)
        if (f.s[k].is_empty()) {
            CString why;
            why.Format("the %s stirrup is empty (no bar, no set or spacing 0); its zone is drawn without stirrups",
                       kZone_Names[k]);
            get_DrawBeams()->report_span(*this, why.GetString());
        }
    const double X[4] = {f.xL, f.xL + p[1], f.xL + p[2], f.xR};

    bool single = false;
    if (f.s[0].is_equal(f.s[1]) && f.s[1].is_equal(f.s[2])) {
        const CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
        const double limit = ctl ? ctl->md_Short_Length : 0.0;
        single = f.Ln <= limit || P.mb_Stirrup_Show_Middle_If_LMR_Equal != 0;
    }

    // Line groups: the first and the last stirrup, and the inner ends of
    // the end zones (at the top bars' cut-offs when the parameters ask).
    f.group(f.xL + p[0], 1, f.s[0]);
    if (!single) {
        const bool by_cut = P.stirrup.m_Pos_By_Main_Cut_Neg != 0;
        f.group(by_cut ? md_Cut_TL : X[1], -1, f.s[0]);
        f.group(by_cut ? md_Cut_TR : X[2], 1, f.s[2]);
    }
    f.group(f.xL + p[3], -1, f.s[2]);

    // Zone texts and zone lengths.
    double xt[3], w[3] = {0.0, 0.0, 0.0};
    for (int k = 0; k < 3; ++k) xt[k] = (X[k] + X[k + 1]) / 2.0;
    std::vector<Zone_Texts> zones;
    int index[3];
    const bool lengths_shown = P.mb_Stirrup_Range_To_HLine != 0;
    if (single) {
        Zone_Texts z;
        z.zone = f.zone_string(counts[0] + counts[1] + counts[2], P.stirrup.m_Show_Num_M != 0, f.s[1]);
        if (lengths_shown) z.length = f.length_string(lengths[0] + lengths[1] + lengths[2]);
        index[0] = 0;
        zones.push_back(z);
    } else {
        for (int k = 0; k < 3; ++k) {
            if (f.s[k].is_empty()) continue;
            const bool show = k == 1 ? P.stirrup.m_Show_Num_M != 0 : P.mb_Stirrup_Show_Count != 0;
            Zone_Texts z;
            z.zone = f.zone_string(counts[k], show, f.s[k]);
            if (lengths_shown && (k != 1 || P.mb_Stirrup_Show_Middle_Length)) z.length = f.length_string(lengths[k]);
            index[zones.size()] = k;
            zones.push_back(z);
        }
    }
    // The single text stands over the whole clear span.
    const double Xs[2] = {X[0], X[3]};
    place_zone_texts(f, single ? Xs : X, zones, index, *this);
    for (size_t j = 0; j < zones.size(); ++j) {
        const int k = single ? 1 : index[j];
        f.push(zones[j].xz, zones[j].yz, zones[j].zone);
        xt[k] = zones[j].xz;
        w[k] = zones[j].wz;
    }
    // Without a stirrup a zone still shows its length.
    if (!single && lengths_shown)
        for (int k = 0; k < 3; ++k)
            if (f.s[k].is_empty() && (k != 1 || P.mb_Stirrup_Show_Middle_Length)) {
                if (f.under) {
                    const CString t = f.length_string(lengths[k]);
                    const MKT_Vector2d at = f.centred(xt[k], f.under_length, t);
                    f.push(at.x, at.y, t);
                } else {
                    f.length_text(xt[k], f.text_y(f.A.stirrup_range_to_line), lengths[k]);
                }
            }
    for (const Zone_Texts& z : zones)
        if (!z.length.IsEmpty()) f.push(z.xl, z.yl, z.length);

    // Guide lines.
    if (!P.mb_Stirrup_If_Middle_Use_Guide_Lines) return;
    double g[4] = {X[0], X[1], X[2], X[3]};
    if (f.lcs == 0) {
        g[0] = f.xL + a;
        g[3] = f.xR - b;
    }
    if (P.mb_Stirrup_Guide_Lines_Full) {
        if (single)
            f.dimension({g[0], g[3]}, f.E);
        else if (P.mb_Stirrup_Show_Middle_Length)
            f.dimension({g[0], g[1], g[2], g[3]}, f.E);
        else {
            f.dimension({g[0], g[1]}, f.E);
            f.dimension({g[2], g[3]}, f.E);
        }
        return;
    }
    const bool arrow = f.lcs != 0;
    if (single) {
        f.pieces(g[0], g[3], xt[1], w[1], f.E, arrow);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        if (f.s[k].is_empty() || (k == 1 && !P.mb_Stirrup_Show_Middle_Length)) continue;
        f.pieces(g[k], g[k + 1], xt[k], w[k], f.E, arrow);
    }
}

void CKT_DrawSpan::draw_stirrup_LR(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                                   const CTMP_Support& S_R, CKT_DrawCtl_Beam* control, int from_left, double length) {
    Stirrup_Frame f;
    if (!setup(*this, layout, S_L, S_R, control, f)) return;
    const CKT_DrawBeams_Parameters& P = *f.P;
    long counts[3];
    double lengths[3], p[4];
    cal_stirrup_LR(a, b, from_left, get_depth(), f.Ln, length, f.s[0], f.s[1], f.s[2], counts, lengths, p);
    for (int k = 0; k < 3; k += 2)
        if (f.s[k].is_empty()) {
            CString why;
            why.Format("the %s stirrup is empty (no bar, no set or spacing 0); its zone is drawn without stirrups",
                       kZone_Names[k]);
            get_DrawBeams()->report_span(*this, why.GetString());
        }
    const double X[4] = {f.xL, f.xL + p[1], f.xL + p[2], f.xR};

    f.group(f.xL + p[0], 1, f.s[0]);
    f.group(f.xL + p[1], -1, f.s[0]);
    f.group(f.xL + p[3], -1, f.s[2]);

    const double yt = f.zone_text_y();
    const double xt[2] = {(X[0] + X[1]) / 2.0, (X[2] + X[3]) / 2.0};
    double w[2] = {0.0, 0.0};
    if (!f.s[0].is_empty()) w[0] = f.text(xt[0], yt, counts[0], P.mb_Stirrup_Show_Count != 0, f.s[0]);
    if (!f.s[2].is_empty()) w[1] = f.text(xt[1], yt, counts[2], P.mb_Stirrup_Show_Count != 0, f.s[2]);

    if (f.lcs != 0) {
        f.dimension({X[0], X[1], X[3]}, f.E);
        const double yr = f.text_y(f.A.stirrup_range_to_line);
        f.length_text(xt[0], yr, lengths[0]);
        f.length_text(xt[1], yr, lengths[2]);
    } else if (P.mb_Stirrup_If_Middle_Use_Guide_Lines) {
        if (!f.s[0].is_empty()) f.pieces(f.xL + a, X[1], xt[0], w[0], f.mid, false);
        if (!f.s[2].is_empty()) f.pieces(X[2], f.xR - b, xt[1], w[1], f.mid, false);
    }
}

void CKT_DrawSpan::draw_stirrup_L(CKT_DrawBeams_Layout& layout, double a, double b, const CTMP_Support& S_L,
                                  const CTMP_Support& S_R, CKT_DrawCtl_Beam* control) {
    Stirrup_Frame f;
    if (!setup(*this, layout, S_L, S_R, control, f)) return;
    const CKT_DrawBeams_Parameters& P = *f.P;
    const CVORN_Stirrup& s = f.s[0];
    if (s.is_empty()) {
        get_DrawBeams()->report_span(
            *this, "the left stirrup is empty (no bar, no set or spacing 0); the span is drawn without stirrups");
        return;
    }
    const double Z = f.Ln - b;
    const long n = vorn::stirrup_zones::zone_count(Z - a, s);
    f.group(f.xL + a, 1, s);
    f.group(f.xL + Z, -1, s);
    if (f.lcs == 1) f.dimension({f.xL, f.xR}, f.E);
    f.text(f.xL + Z / 2.0, f.zone_text_y(), n, P.stirrup.m_Show_Num_M != 0, s);
}

// ---- the span's stirrups and side bars in the continuous elevation ----------------------

void CKT_DrawBeams_Layout::drawing_rebar_Taiwan_stirrups(long i, int go_L, int go_R) {
    const long n = m_drawing.get_DrawSpans_Count();
    if (i < 0 || i >= n || mo_Supports_2D.size() != static_cast<size_t>(n + 1)) return;
    CKT_DrawSpan* span = m_drawing.get_DrawSpan(i);
    if (!span) return;
    const CTMP_Support& S_L = mo_Supports_2D[static_cast<size_t>(i)];
    const CTMP_Support& S_R = mo_Supports_2D[static_cast<size_t>(i + 1)];
    const double cover = m_drawing.get_parameters_in_force().md_Cover_SC;
    const auto offset = [&](const CTMP_Support& S, int goes_on) {
        return S.cal_width() < 0.1 ? (goes_on ? 0.0 : cover) : 5.0;
    };
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    if (span->is_ready_rebar(2) || span->get_rebar().mo_Core[0].mo_Stirrup.ml_Size >= 0 ||
        span->get_rebar().mo_Core[1].mo_Stirrup.ml_Size >= 0 || span->get_rebar().mo_Core[2].mo_Stirrup.ml_Size >= 0)
        span->draw_stirrup(*this, offset(S_L, go_L), offset(S_R, go_R), S_L, S_R, control);
    drawing_rebar_Taiwan_sidebars(*span, S_L, S_R, i == 0 ? 1 : 0, i + 1 == n ? 1 : 0);
}

bool CKT_DrawBeams_Layout::inq_stirrup_texts_too_tall() const {
    const CTALM_Entity_Attribute* text = m_drawing.inq_entity_attribute(kKind_Stirrup_Text);
    const double h = text ? text->mf_TextSize2 : 0.0;
    if (!(h > 0.0)) return false;
    const double cover = m_drawing.get_parameters_in_force().md_Cover_SC;
    for (const CKT_DrawSpan* span : m_drawing.get_DrawSpans().get_list()) {
        if (!span) continue;
        const double inner = span->get_depth() - 2.0 * cover;
        if (std::isfinite(inner) && inner < 2.0 * (h * 4.0 / 3.0) + 3.0 * (h / 4.0)) return true;
    }
    return false;
}

void CKT_DrawBeams::report_span(const CKT_DrawSpan& span, const char* why) const {
    long k = 0;
    const long n = get_DrawSpans_Count();
    for (long j = 0; j < n; ++j)
        if (get_DrawSpan(j) == &span) k = j + 1;
    CString text;
    text.Format("NG: beam drawing %s, span %ld (%s): %s", get_name().GetString(), k,
                span.get_model_name().GetString(), why ? why : "");
    CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
}
