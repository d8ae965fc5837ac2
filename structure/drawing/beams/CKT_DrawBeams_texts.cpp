// The bar texts of the continuous elevation with their leaders, the
// cut-off dimension rows measured from the support faces and the span's
// anchor points.
#include <algorithm>
#include <cmath>
#include <limits>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CStrCtl.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "display_sink.h"
#include "text_codec.h"

namespace {

// Layer kinds of the beam drawing's entity list.
constexpr long kKind_Rebar_Guide = 6;
constexpr long kKind_Rebar_Text = 7;
constexpr long kKind_Torsion_Text = 15;
constexpr long kKind_Rebar_Dimension_Line = 9;
// The control code of a bar text.
constexpr unsigned kCtl_Rebar_Text = 7;
// Bar text size and alignment when the drawing has no entity list (the
// controller's defaults for the bar text kind).
constexpr double kText_W = 0.3, kText_H = 0.4;
constexpr long kText_Align = 2;

enum { kLeft = 0, kMiddle = 1, kRight = 2 };

// What decides the texts of one face over its layers.
struct Face_Facts {
    bool all_equal = true;   // every layer has equal left, middle and right groups
    int trend = 0;           // -1 counts fall from left to right, +1 rise, 0 neither
    bool left_is_middle = true;   // in every layer
    bool middle_is_right = true;  // in every layer
};

Face_Facts face_facts(const CKT_DrawSpan& span, int face, long layers) {
    Face_Facts f;
    for (long k = 0; k < layers; ++k) {
        const int layer = static_cast<int>(k);
        if (!span.has_same_rebar_LMR(face, layer)) f.all_equal = false;
        const long nL = span.get_rebar(face, layer, kLeft), nM = span.get_rebar(face, layer, kMiddle),
                   nR = span.get_rebar(face, layer, kRight);
        if (nL > nM && nM > nR) f.trend = -1;
        if (nL < nM && nM < nR) f.trend = 1;
        const long abc = span.inq_rebars_ABC(face, layer);
        if (abc != 10 && abc != 11) f.left_is_middle = false;
        if (abc != 10 && abc != 12) f.middle_is_right = false;
    }
    return f;
}

}  // namespace

void CKT_DrawBeams_Layout::drawing_rebar_Taiwan_texts(CKT_DrawSpan& span, CTMP_Span& table, const CTMP_Support& left,
                                                      const CTMP_Support& right, const Cut_Lengths& cut,
                                                      const long layers[2], const Rebar_Cut_Pairs pairs[2]) {
    const CKT_DrawBeams_Parameters& P = m_drawing.get_parameters_in_force();
    const double left_face = left.mo_Corner_LR.x;
    const double right_face = right.mo_Corner_LL.x;
    const double top = left.mo_Corner_UR.y;
    const double bottom = left.mo_Corner_LR.y;
    const double xTL = span.md_Cut_TL, xBL = span.md_Cut_BL, xTR = span.md_Cut_TR, xBR = span.md_Cut_BR;
    const CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get();
    const double overlap_allowance = design ? design->md_End_Gap_Straight : 0.0;
    const bool overlapping = table.md_Net_Length <= cut.top_L + cut.top_R + overlap_allowance;

    const CKT_DrawBeams_Annotation A = m_drawing.get_annotation_in_force();
    long row_layers[2];
    inq_face_layers(row_layers);
    for (int face = 0; face < 2; ++face) row_layers[face] = std::max(row_layers[face], layers[face]);
    const CKT_DrawBeams_Rows rows = inq_annotation_rows(row_layers);
    // Where the texts stand.
    const double x_text[3] = {
        left_face + std::min({A.guide_shift, 0.5 * cut.top_L, 0.6 * cut.btm_L}),
        (xTL + xTR) / 2.0,
        right_face - std::min({A.guide_shift, 0.5 * cut.top_R, 0.6 * cut.btm_R}),
    };
    const double x_quarter = xTL + 0.25 * (xBR - xTL);
    const double x_three_quarter = xBL + 0.75 * (xTR - xBL);

    const CTALM_Entity_Attribute* attribute = m_drawing.inq_entity_attribute(kKind_Rebar_Text);
    const double a = attribute && attribute->mf_TextSize1 > 0.0f ? attribute->mf_TextSize1 : kText_W;
    const double b = attribute && attribute->mf_TextSize2 > 0.0f ? attribute->mf_TextSize2 : kText_H;
    const long c = attribute ? attribute->ml_Placement : kText_Align;
    const double g = A.guide;
    const double sp = A.guide_space;
    const int arrow = P.mb_Guide_With_Arrow ? 1 : 0;
    const bool is_long = design && table.md_Net_Length > design->md_Short_Length;
    const bool middle_only_if_equal =
        is_long ? P.main.mb_Show_Middle_If_LMR_Equal_L != 0 : P.main.mb_Show_Middle_If_LMR_Equal_S != 0;
    const char* joint = P.mo_Rebar_Connecting_Str.GetString();

    // ---- bar texts ----
    // A text stands where the settings put it when that keeps clear, by
    // half a character, of the texts and leaders laid out before it in the
    // drawing and lies between the span's faces; else its leader moves
    // along the bars it names (a character at a time, nearest first), then
    // it turns to the leader's other side, then its leader's run is halved
    // and quartered. The left and right texts are set before the middle
    // one, and the outer layer's before the inner ones, whose rows its
    // leaders rise through.
    const double clear_gap = a / 2.0;
    const auto text_y_of = [&](int face, long row) {
        return face == 0 ? top + rows.top_text[row] : bottom - rows.bottom_text[row];
    };
    // The break marks' lines: a text's run (the text, its height and a
    // half about its row, and its leader's horizontal part) keeps clear of
    // them; its leader may cross one as lines cross.
    // The side-bar texts already drawn (a short span's running on past its
    // support into this one's rows) are kept clear of as the marks are.
    std::vector<Mark_Box> side_texts;
    if (const CTALM_Entity_Attribute* t = m_drawing.inq_entity_attribute(kKind_Torsion_Text);
        t && t->mf_TextSize2 > 0.0f)
        for (const CKT_Draw::Primitive& p : m_drawing.get_primitives()) {
            if (p.attribute != kKind_Torsion_Text || p.points.empty()) continue;
            if (p.kind != CKT_Draw::KIND_TEXT && p.kind != CKT_Draw::KIND_CTL_TEXT) continue;
            double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
            inq_text_ink_box(CString(m_drawing.inq_text(p)), t->mf_TextSize1, t->mf_TextSize2, t->ml_Placement, x0, y0,
                             x1, y1);
            side_texts.push_back({p.points[0].x + x0, p.points[0].y + y0, p.points[0].x + x1, p.points[0].y + y1});
        }
    const auto clear_of_marks = [&](int face, long row, double x0, double x1) {
        const double y = text_y_of(face, row);
        const double ty0 = y - 0.75 * b, ty1 = y + 0.75 * b;
        for (const Mark_Box& m : mo_Mark_Boxes)
            if (x0 < m.x1 + clear_gap && x1 > m.x0 - clear_gap && ty0 < m.y1 && ty1 > m.y0) return false;
        for (const Mark_Box& m : side_texts)
            if (x0 < m.x1 + clear_gap && x1 > m.x0 - clear_gap && ty0 < m.y1 + clear_gap && ty1 > m.y0 - clear_gap)
                return false;
        return true;
    };
    // A text's run stays between the span's faces; in a span too short for
    // its texts, with every row it may take, it is led out of the span over
    // its supports, as far as the middles of the spans beside it or past
    // the drawing's end (the next span's texts keep clear of it, as of any
    // text laid out before them).
    double run_lo = left_face, run_hi = right_face;
    double support_lo = -std::numeric_limits<double>::infinity(), support_hi = -support_lo;
    if (!mo_Supports_2D.empty() && &left >= mo_Supports_2D.data() &&
        &right < mo_Supports_2D.data() + mo_Supports_2D.size()) {
        const size_t i = static_cast<size_t>(&left - mo_Supports_2D.data());
        const size_t j = static_cast<size_t>(&right - mo_Supports_2D.data());
        if (i > 0)
            support_lo = (static_cast<double>(mo_Supports_2D[i - 1].mo_Corner_LR.x) + left.mo_Corner_LL.x) / 2.0;
        if (j + 1 < mo_Supports_2D.size())
            support_hi = (static_cast<double>(right.mo_Corner_LR.x) + mo_Supports_2D[j + 1].mo_Corner_LL.x) / 2.0;
    }
    support_lo = std::min(support_lo, left_face);
    support_hi = std::max(support_hi, right_face);
    const auto is_free = [&](int face, long row, double x0, double x1, double xv) {
        if (x0 < run_lo || x1 > run_hi) return false;
        if (!clear_of_marks(face, row, x0, x1)) return false;
        for (const Text_Run& r : mo_Text_Runs) {
            if (r.face != face) continue;
            if (r.row == row && x0 < r.x1 + clear_gap && x1 > r.x0 - clear_gap) return false;
            // Its leader rises through the nearer rows, theirs through this
            // one; two texts on one leader share its line.
            const bool one_leader = std::fabs(r.leader - xv) < 1e-6;
            if (r.row < row && !one_leader && xv > r.x0 - clear_gap && xv < r.x1 + clear_gap) return false;
            if (r.row > row && !one_leader && r.leader > x0 - clear_gap && r.leader < x1 + clear_gap) return false;
        }
        return true;
    };
    struct Place {
        bool found = false;
        double xv = 0.0, guide = 0.0;
        int dir = 1;
    };
    const auto place = [&](int face, long row, double w, double x_pref, double lo, double hi, int dir_pref) {
        if (lo > hi) std::swap(lo, hi);
        // A character at a time, in no more than 400 steps.
        const double step = std::max({a, (hi - lo) / 400.0, 1e-3});
        x_pref = std::clamp(x_pref, lo, hi);
        for (const double guide : {g, g / 2.0, g / 4.0})
            for (const int dir : {dir_pref, -dir_pref})
                for (long j = 0;; ++j) {
                    const double below = x_pref - static_cast<double>(j) * step,
                                 above = x_pref + static_cast<double>(j) * step;
                    if (below < lo && above > hi) break;
                    for (const double xv : {above, below}) {
                        if (xv < lo || xv > hi) continue;
                        const double length = guide + sp + w;
                        const double x0 = dir > 0 ? xv : xv - length, x1 = dir > 0 ? xv + length : xv;
                        if (is_free(face, row, x0, x1, xv)) return Place{true, xv, guide, dir};
                        if (j == 0) break;
                    }
                }
        return Place{};
    };

    CString text;
    for (int face = 0; face < 2; ++face) {
        const double s = face == 0 ? 1.0 : -1.0;
        const Face_Facts facts = face_facts(span, face, layers[face]);
        // The right texts without mirror stand in one column, laid out on
        // the first layer that has one.
        bool column_set = false;
        double xv = 0.0, xe = 0.0;
        for (long k = 0; k < layers[face]; ++k) {
            const int layer = static_cast<int>(k);
            const double bar_y = (face == 0 ? top : bottom) - s * P.md_Cover_SC - k * s * P.md_Rebar_CC;
            // The outer layer's text the farthest from the beam.
            const long row = std::min(layers[face] - 1 - k, 7L);
            const double text_y = face == 0 ? top + rows.top_text[row] : bottom - rows.bottom_text[row];
            // The layer's texts, laid out left, right, middle and drawn left
            // to right.
            struct Layer_Text {
                bool shown = false;
                CString text;
                std::vector<MKT_Vector2d> leader;
                MKT_Vector2d at;
            } shown[3];
            for (const int p : {kLeft, kRight, kMiddle}) {
                if (facts.all_equal && p != kMiddle && middle_only_if_equal) continue;
                if (span.get_rebar(face, layer, p, joint, text) == 0) continue;
                if (P.mb_MainBar_Show_1_If_LM_Or_MR_Equal) {
                    if (p == kLeft && facts.left_is_middle) continue;
                    if (p == kRight && facts.middle_is_right) continue;
                }
                double x = x_text[p];
                if (p == kMiddle && overlapping) {
                    if (facts.trend == -1) x = x_quarter;
                    else if (facts.trend == 1) x = x_three_quarter;
                }
                const double n = static_cast<double>(vorn::display_width(text.GetString()));
                Layer_Text& t = shown[p];
                t.shown = true;
                t.text = text;
                if (p == kRight && !P.rebar.guide.m_Mirror) {
                    if (!column_set) {
                        xv = x - n * a - g - sp;
                        xe = x - n * a;
                        column_set = true;
                    }
                    t.leader = {{xv, bar_y}, {xv, text_y}, {xe, text_y}};
                    t.at = CStrCtl::convert_pt(a, b, n, 2, xe + sp, text_y, c);
                    mo_Text_Runs.push_back({face, row, xv, xe + sp + n * a, xv, xe + sp, xe + sp + n * a});
                    continue;
                }
                // Where the leader may stand: over the bars the text names.
                const double lo = p == kLeft ? left_face + a : p == kRight ? x_text[2] : x_text[0];
                const double hi = p == kLeft ? x_text[0] : p == kRight ? right_face - a : x_text[2];
                const double x_lo = p == kMiddle ? std::min(lo, x) : lo, x_hi = p == kMiddle ? std::max(hi, x) : hi;
                // Its own row, else a row added beyond the layers' rows.
                long at_row = row;
                Place at = place(face, row, n * a, x, x_lo, x_hi, p == kRight ? -1 : 1);
                for (long extra = 0; !at.found && extra < ml_Extra_Text_Rows[face]; ++extra) {
                    at_row = std::min(layers[face] + extra, 7L);
                    at = place(face, at_row, n * a, x, x_lo, x_hi, p == kRight ? -1 : 1);
                }
                // The last resort, once the face has all the rows it may
                // take: led out of the span, the left text to the left and
                // the right one to the right, the middle one between their
                // leaders in a row further out. The middle one goes to the
                // left first: the texts there are laid out and it keeps off
                // them, while to the right it would take the place the next
                // span's left text must have by its support.
                if (!at.found && ml_Extra_Text_Rows[face] >= kMost_Extra_Text_Rows) {
                    run_lo = support_lo, run_hi = support_hi;
                    const int out = p == kRight ? 1 : -1;
                    at_row = row;
                    at = place(face, row, n * a, x, x_lo, x_hi, out);
                    for (long extra = 0; !at.found && extra < ml_Extra_Text_Rows[face]; ++extra) {
                        at_row = std::min(layers[face] + extra, 7L);
                        at = place(face, at_row, n * a, x, x_lo, x_hi, out);
                    }
                    run_lo = left_face, run_hi = right_face;
                }
                if (!at.found) {
                    CString why;
                    why.Format("the bar text \"%s\" has no room beside the others at 1:%g; drawn where the settings "
                               "put it",
                               text.GetString(), A.scale);
                    m_drawing.report_span(span, why.GetString());
                    mb_Bar_Texts_Misfit[face] = true;
                    m_drawing.set_annotation_misfit(true);
                    at_row = row;
                    at = Place{true, x, g, p == kRight ? -1 : 1};
                }
                const double at_y = face == 0 ? top + rows.top_text[at_row] : bottom - rows.bottom_text[at_row];
                const double reach = at.dir * (at.guide + sp);
                t.leader = {{at.xv, bar_y}, {at.xv, at_y}, {at.xv + at.dir * at.guide, at_y}};
                t.at = CStrCtl::convert_pt(a, b, n, at.dir > 0 ? 2 : 8, at.xv + reach, at_y, c);
                const double far = at.xv + reach + at.dir * n * a;
                mo_Text_Runs.push_back({face, at_row, std::min(at.xv, far), std::max(at.xv, far), at.xv,
                                        std::min(at.xv + reach, far), std::max(at.xv + reach, far)});
            }
            for (const Layer_Text& t : shown) {
                if (!t.shown) continue;
                m_drawing.push_attribute(kKind_Rebar_Guide);
                m_drawing.push_guide_ply(6, t.leader, arrow);
                m_drawing.push_attribute(kKind_Rebar_Text);
                m_drawing.push_ctl_text(kCtl_Rebar_Text, t.at.x, t.at.y, t.text.GetString());
            }
        }
    }

    // ---- cut-off dimensions ----
    // Kinds per side (0 left, 1 right): the middle has more bars than the
    // end (bottom-type cut) or the end more than the middle (top-type).
    int middle_larger[2][2] = {{0, 0}, {0, 0}}, end_larger[2][2] = {{0, 0}, {0, 0}};
    const bool two_rows = P.mb_Rebar_Cutting_Label_At_TopBottom != 0;
    span.inq_rebar_cuting(two_rows ? 0 : 2, middle_larger[0], end_larger[0]);
    if (two_rows) {
        span.inq_rebar_cuting(1, middle_larger[1], end_larger[1]);
        for (int side = 0; side < 2; ++side) {
            if (middle_larger[0][side]) middle_larger[1][side] = 0;
            if (end_larger[0][side]) end_larger[1][side] = 0;
        }
    }
    m_drawing.push_attribute(kKind_Rebar_Dimension_Line);
    const auto pair_of = [](const Rebar_Cut_Pairs& p, int list) -> const std::vector<double>& {
        return list == 0 ? p.TL : list == 1 ? p.TR : list == 2 ? p.BL : p.BR;
    };
    for (int row = 0; row < (two_rows ? 2 : 1); ++row) {
        double y;
        if (row == 0) {
            const double v = A.cut_row_top;
            y = v >= 0.0 ? top + rows.top_dim : bottom + v;
        } else {
            const double v = A.cut_row_bottom;
            y = v >= 0.0 ? bottom - rows.bottom_dim : top - v;
        }
        for (int side = 0; side < 2; ++side) {
            const double face_x = side == 0 ? left_face : right_face;
            double bottom_cut = side == 0 ? xBL : xBR;
            const double top_cut = side == 0 ? xTL : xTR;
            const bool ml = middle_larger[row][side] != 0, el = end_larger[row][side] != 0;
            if (ml && el) {
                push_dimension_H0m1(face_x, bottom_cut, top_cut, y);
            } else if (ml) {
                const std::vector<double>& staggered = side == 0 ? pairs[0].BL : pairs[0].BR;
                if (row == 0 && staggered.size() >= 2) {
                    const double d = std::fabs(staggered[0] - staggered[1]);
                    bottom_cut += side == 0 ? -d : d;
                }
                push_dimension_H01(face_x, bottom_cut, y);
            } else if (el) {
                push_dimension_H01(face_x, top_cut, y);
            }
        }
        // Staggered cut-offs of the row's face, each dimensioned once.
        for (int list = 0; list < 4; ++list) {
            const std::vector<double>& pq = pair_of(pairs[row], list);
            if (pq.size() < 2) continue;
            if (row == 1 && !pair_of(pairs[0], list).empty()) continue;
            push_dimension_H01(pq[0], pq[1], y);
        }
    }

    // ---- anchor points of the splices ----
    table.mo_Anchor[0][0].set(left_face, top);
    table.mo_Anchor[0][1].set(xTL, top);
    table.mo_Anchor[0][2].set(xTR, top);
    table.mo_Anchor[0][3].set(right_face, top);
    table.mo_Anchor[1][0].set(left_face, bottom);
    table.mo_Anchor[1][1].set(xTL, bottom);
    table.mo_Anchor[1][2].set(xTR, bottom);
    table.mo_Anchor[1][3].set(right_face, bottom);
}

void CKT_DrawBeams_Layout::inq_text_ink_box(const CString& text, double w, double h, long placement, double& x0,
                                            double& y0, double& x1, double& y1) {
    display_text_box(text, w, h, placement, x0, y0, x1, y1);
    const long code = placement >= 1 && placement <= 9 ? placement : 1;
    if ((code - 1) % 3 == 0) y1 += h / 3.0;
}
