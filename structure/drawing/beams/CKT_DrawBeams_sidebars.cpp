// The side bars of a span in the continuous elevation: horizontal lines
// spread over the depth between the slabs and the bar layers, gathered by
// one leader to one text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Parameter_RC_Slab.h"
#include "CTMP_Support.h"
#include "CVORN_RebarTableCtl.h"
#include "display_sink.h"

namespace {

constexpr long kKind_Torsion_Line = 13;
constexpr long kKind_Torsion_Guide = 14;
constexpr long kKind_Torsion_Text = 15;
constexpr long kKind_Stirrup_Text = 12;

struct Box {
    double x0, y0, x1, y1;
};

// The boxes of the drawing's texts of a kind, each grown by a quarter of
// its height on every side (the clear gap a line keeps to a text).
std::vector<Box> text_boxes(const CKT_DrawBeams& d, long kind) {
    std::vector<Box> boxes;
    const CTALM_Entity_Attribute* a = d.inq_entity_attribute(kind);
    if (!a || !(a->mf_TextSize2 > 0.0f)) return boxes;
    for (const CKT_Draw::Primitive& p : d.get_primitives()) {
        if (p.attribute != kind || p.points.empty()) continue;
        if (p.kind != CKT_Draw::KIND_TEXT && p.kind != CKT_Draw::KIND_CTL_TEXT) continue;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        CKT_DrawBeams_Layout::inq_text_ink_box(CString(d.inq_text(p)), a->mf_TextSize1, a->mf_TextSize2,
                                               a->ml_Placement, x0, y0, x1, y1);
        const double g = a->mf_TextSize2 / 4.0;
        boxes.push_back({p.points[0].x + x0 - g, p.points[0].y + y0 - g, p.points[0].x + x1 + g, p.points[0].y + y1 + g});
    }
    return boxes;
}

// What the side bars keep off in the strip from x0 to x1: the box of
// every text (grown as text_boxes does) and every level line inside the
// band from lower to upper (a horizontal piece of a line, leader or
// arrow: the stirrups' reference line, a dimension) grown by clear up and
// down. Lines on or beyond the band's edges (the slab line the band keeps
// its own distance from) and side-bar lines of other spans are not in the
// way.
std::vector<Box> in_the_way(const CKT_DrawBeams& d, double x0, double x1, double lower, double upper,
                            double clear) {
    std::vector<Box> boxes;
    for (const CKT_Draw::Primitive& p : d.get_primitives()) {
        if (p.points.empty()) continue;
        if (p.kind == CKT_Draw::KIND_TEXT || p.kind == CKT_Draw::KIND_CTL_TEXT) {
            const CTALM_Entity_Attribute* a = d.inq_entity_attribute(p.attribute);
            if (!a || !(a->mf_TextSize2 > 0.0f)) continue;
            double bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
            CKT_DrawBeams_Layout::inq_text_ink_box(CString(d.inq_text(p)), a->mf_TextSize1, a->mf_TextSize2,
                                                   a->ml_Placement, bx0, by0, bx1, by1);
            const double g = a->mf_TextSize2 / 4.0;
            const Box b{p.points[0].x + bx0 - g, p.points[0].y + by0 - g, p.points[0].x + bx1 + g,
                        p.points[0].y + by1 + g};
            if (b.x1 > x0 && b.x0 < x1) boxes.push_back(b);
            continue;
        }
        const bool lines = p.kind == CKT_Draw::KIND_SEG || p.kind == CKT_Draw::KIND_PLY ||
                           p.kind == CKT_Draw::KIND_GUIDE_PLY || p.kind == CKT_Draw::KIND_ARROW;
        if (!lines || p.attribute == kKind_Torsion_Line) continue;
        for (size_t k = 1; k < p.points.size(); ++k) {
            const MKT_Vector2d &a = p.points[k - 1], &b = p.points[k];
            if (std::fabs(a.y - b.y) > 1e-6 || !(a.y > lower && a.y < upper)) continue;
            if (std::max(a.x, b.x) <= x0 || std::min(a.x, b.x) >= x1) continue;
            boxes.push_back({std::min(a.x, b.x), a.y - clear, std::max(a.x, b.x), a.y + clear});
        }
    }
    return boxes;
}

// The heights from the top down, moved off the rows that texts take in
// the band: the band less those rows, closed up, holds the lines as the
// whole band would; each height maps back to the free stretch it falls
// in. Heights with no text in the band stay as they are.
std::vector<double> clear_of_rows(const std::vector<double>& heights, double lower, double upper,
                                  const std::vector<Box>& boxes) {
    std::vector<std::pair<double, double>> rows;
    for (const Box& b : boxes)
        if (b.y1 > lower && b.y0 < upper) rows.emplace_back(std::max(b.y0, lower), std::min(b.y1, upper));
    if (rows.empty()) return heights;
    std::sort(rows.begin(), rows.end());
    // The free stretches, bottom up.
    std::vector<std::pair<double, double>> free;
    double y = lower;
    for (const auto& [r0, r1] : rows) {
        if (r0 > y) free.emplace_back(y, r0);
        y = std::max(y, r1);
    }
    if (y < upper) free.emplace_back(y, upper);
    double room = 0.0;
    for (const auto& [f0, f1] : free) room += f1 - f0;
    if (!(room > 0.0) || !(upper > lower)) return {};
    std::vector<double> out;
    for (double h : heights) {
        double left = (h - lower) / (upper - lower) * room;
        double at = free.back().second;
        for (const auto& [f0, f1] : free) {
            if (left <= f1 - f0) {
                at = f0 + left;
                break;
            }
            left -= f1 - f0;
        }
        out.push_back(static_cast<float>(at));
    }
    return out;
}

}  // namespace

CString CKT_DrawBeams::inq_text_torsion(const CTeam_Rebar& bars, const char* connecting, long style) {
    CString text;
    if (bars.is_empty() || bars.ml_Size < 0) return text;
    const char* c = connecting ? connecting : "";
    if (style == 1)
        text.Format("2x%ld%s%s", bars.ml_Num, c, REBAR_NAME(bars.ml_Size).GetString());
    else
        text.Format("%ld%s%s E.F.", bars.ml_Num, c, REBAR_NAME(bars.ml_Size).GetString());
    return text;
}

void CKT_DrawBeams_Layout::drawing_rebar_Taiwan_sidebars(CKT_DrawSpan& span, const CTMP_Support& S_L,
                                                         const CTMP_Support& S_R, int first, int last) {
    const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
    CTeam_Rebar bars;
    bars.ml_Size = rebar.ml_Torsion_Size;
    bars.ml_Num = rebar.ml_Torsion_Num;
    if (bars.is_empty()) return;
    if (bars.ml_Size < 0) {
        m_drawing.report_span(span, "side bars without a bar size; drawn without side bars");
        return;
    }
    const CKT_DrawBeams_Parameters& P = m_drawing.get_parameters_in_force();
    const double top = S_L.md_Top_R;
    const double bottom = top - span.get_depth();
    double slab_top = 0.0, slab_bottom = 0.0;
    if (CKT_Floor* start = m_drawing.get_floor_start()) {
        slab_top = start->get_mpParameter_RC_Slab()->get_Thickness();
        slab_bottom = start->get_mpParameter_RC_Slab()->get_Thickness_Lower();
    }

    // The band the lines spread over.
    double upper = std::min(top - (P.md_Rebar_CC + P.md_Cover_SC), top - slab_top) - P.md_Torsion_Top_Slab_Distance;
    double lower =
        std::max(bottom + P.md_Rebar_CC + P.md_Cover_SC, bottom + slab_bottom) + P.md_Torsion_Btm_Slab_Distance;
    const long n = bars.ml_Num;
    if (!std::isfinite(upper) || !std::isfinite(lower) || upper < lower || (n > 1 && !(upper > lower))) {
        // Bars the beam needs are drawn whatever the room: over the depth
        // inside the covers, else at mid-depth.
        const double inner_top = top - (P.md_Rebar_CC + P.md_Cover_SC), inner_bottom = bottom + P.md_Rebar_CC + P.md_Cover_SC;
        CString why;
        why.Format("%ld side bars have no depth clear of the slabs to spread over (band from %.1f to %.1f cm); drawn "
                   "over the depth inside the covers",
                   n, upper - bottom, lower - bottom);
        m_drawing.report_span(span, why.GetString());
        if (!std::isfinite(top) || !std::isfinite(bottom)) return;
        upper = inner_top > inner_bottom ? inner_top : (top + bottom) / 2.0;
        lower = inner_top > inner_bottom ? inner_bottom : (top + bottom) / 2.0;
    }
    std::vector<double> heights;
    if (n == 1) {
        heights.push_back(static_cast<float>((upper + lower) / 2.0));
    } else if (n == 2) {
        heights.push_back(static_cast<float>((5.0 * upper + lower) / 6.0));
        heights.push_back(static_cast<float>((5.0 * lower + upper) / 6.0));
    } else {
        const double step = (upper - lower) / static_cast<double>(n - 1);
        for (long k = 0; k < n; ++k) heights.push_back(static_cast<float>(k + 1 == n ? lower : upper - k * step));
    }

    // Extent: support centres, or the faces of the supports.
    double x0 = S_L.md_X, x1 = S_R.md_X;
    if (P.ml_Torsion_Rebar_EndPt_Type == 1) {
        x0 = S_L.mo_Corner_LL.x + (first ? P.md_Cover_SC : 0.0);
        x1 = S_R.mo_Corner_LR.x - (last ? P.md_Cover_SC : 0.0);
    }
    if (S_L.mb_SRC) x0 = std::max(x0, S_L.md_Coupler_X[1]);
    if (S_R.mb_SRC) x1 = std::min(x1, S_R.md_Coupler_X[0]);

    // Whole lines keep off the texts and level lines in the band (the
    // stirrup texts and their reference line), 1 mm printed off a line:
    // the lines close up in the rest of it.
    // Where no height is clear of them the lines keep their places: bars the
    // beam needs are never left out for room.
    const std::vector<Box> in_way =
        in_the_way(m_drawing, x0, x1, lower, upper, m_drawing.get_annotation_in_force().model(0.1));
    std::vector<double> clear = clear_of_rows(heights, lower, upper, in_way);
    const bool broken = clear.empty();
    if (broken)
        m_drawing.report_span(span, "side bars find no height clear of the texts in the beam; drawn at their spacing, "
                                    "broken where a text stands");
    else
        heights = std::move(clear);

    // Leader and text. Under the beam the text takes its own row, between
    // the bottom bar texts and the cut-off dimensions.
    const CKT_DrawBeams_Annotation A = m_drawing.get_annotation_in_force();
    const double left_face = S_L.mo_Corner_LR.x, right_face = S_R.mo_Corner_LL.x;
    double xv = (1.0 - P.md_Torsion_VLine_Position) * left_face + P.md_Torsion_VLine_Position * right_face +
                      A.torsion_text_dx;
    const double lowest = heights.back();
    const std::vector<Box> boxes = text_boxes(m_drawing, kKind_Stirrup_Text);
    double yt = (P.torsion.m_Guide.get_value() == 0 ? bottom : lowest) + A.torsion_guide_dy;
    if (yt < bottom) {
        long layers[2];
        inq_face_layers(layers);
        yt = bottom - inq_annotation_rows(layers).side_text;
    }
    if (std::fabs(yt - lowest) < A.arrow_x) yt = lowest - A.arrow_x - A.model(0.5);
    const CString text =
        CKT_DrawBeams::inq_text_torsion(bars, P.mo_Rebar_Connecting_Str.GetString(), P.ml_Torsion_Rebar_Text_Type);

    // The leader passes the stirrup texts on their right, and under the
    // beam the bottom bar texts (it crosses their leaders' runs as lines
    // cross: kept off them all, it would be led out of a span whose
    // bottom texts fill it).
    const double leader_top = heights.front();
    const double run_gap = A.model(0.1);
    // The text's run from its leader, and its height about its baseline:
    // it keeps clear of the columns' break marks.
    double ink_x0 = 0.0, ink_y0 = 0.0, ink_x1 = 0.0, ink_y1 = 0.0;
    if (const CTALM_Entity_Attribute* a = m_drawing.inq_entity_attribute(kKind_Torsion_Text))
        inq_text_ink_box(text, a->mf_TextSize1, a->mf_TextSize2, a->ml_Placement, ink_x0, ink_y0, ink_x1, ink_y1);
    const double run = A.torsion_guide + A.guide_space + ink_x1;
    // The side-bar texts of the spans drawn before: a short span's text runs
    // on past its support into the next span's row (rows differ by the
    // depths), so this one's leader and text keep off it.
    const std::vector<Box> side_texts = text_boxes(m_drawing, kKind_Torsion_Text);
    for (bool moved = true; moved;) {
        moved = false;
        for (const Box& b : side_texts)
            if ((xv < b.x1 + run_gap && xv + run > b.x0 - run_gap && yt + ink_y0 < b.y1 && yt + ink_y1 > b.y0) ||
                (xv > b.x0 - run_gap && xv < b.x1 + run_gap && b.y0 < leader_top && b.y1 > yt + ink_y0)) {
                xv = b.x1 + run_gap;
                moved = true;
            }
        for (const Mark_Box& m : mo_Mark_Boxes)
            if (xv < m.x1 + run_gap && xv + run > m.x0 - run_gap && yt + ink_y0 < m.y1 + run_gap &&
                yt + ink_y1 > m.y0 - run_gap) {
                xv = m.x1 + run_gap;
                moved = true;
            }
        for (const Box& b : boxes)
            if (xv > b.x0 && xv < b.x1 && b.y0 < leader_top && b.y1 > std::min(yt, lowest)) {
                xv = b.x1;
                moved = true;
            }
        if (yt < bottom)
            for (const Text_Run& r : mo_Text_Runs)
                if (r.face == 1 && xv > r.tx0 - run_gap && xv < r.tx1 + run_gap) {
                    xv = r.tx1 + run_gap;
                    moved = true;
                }
    }

    // One line a bar, whole from end to end; where the lines found no
    // height clear of the texts, each is broken where a text (or a level
    // line) stands on it, as a drafter breaks a line at a text.
    m_drawing.push_attribute(kKind_Torsion_Line);
    for (double y : heights) {
        if (!broken) {
            m_drawing.push_seg(x0, y, x1, y);
            continue;
        }
        std::vector<std::pair<double, double>> gaps;
        for (const Box& b : in_way)
            if (b.y0 < y && b.y1 > y && b.x1 > x0 && b.x0 < x1) gaps.emplace_back(std::max(b.x0, x0), std::min(b.x1, x1));
        std::sort(gaps.begin(), gaps.end());
        double from = x0;
        for (const auto& [g0, g1] : gaps) {
            if (g0 > from) m_drawing.push_seg(from, y, g0, y);
            from = std::max(from, g1);
        }
        if (from < x1) m_drawing.push_seg(from, y, x1, y);
    }

    std::vector<MKT_Vector2d> points;
    for (double y : heights) points.emplace_back(xv, y);
    points.emplace_back(xv, yt);
    points.emplace_back(xv + A.torsion_guide, yt);
    m_drawing.push_attribute(kKind_Torsion_Guide);
    m_drawing.push_guide_ply(kKind_Torsion_Guide, points, P.mb_Guide_With_Arrow ? static_cast<int>(n) : 0);
    m_drawing.push_attribute(kKind_Torsion_Text);
    m_drawing.push_ctl_text(kKind_Torsion_Text, xv + A.torsion_guide + A.guide_space, yt, text.GetString());
}
