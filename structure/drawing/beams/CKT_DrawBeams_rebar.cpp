// The bar layout of the continuous elevation: per span its cut-off lengths
// and positions, the overlap rule, the anchor points, the stubs into the
// outer spans and the bar lines (CKT_DrawBeams_barlines.cpp).
#include <algorithm>
#include <cmath>
#include <memory>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Model.h"
#include "CVORN_DesignCtl_BeamRC.h"

namespace {

// Layer kinds of the beam drawing's entity list.
constexpr long kKind_Rebar_Line = 5;
constexpr long kKind_Stirrup_Line = 10;
// The stirrup lines of an outer stub start this far outside the support.
constexpr double kStub_Stirrup_Offset = 5.0;

// The layers of a face that hold bars at any position (the last such + 1).
long face_layers(const CKT_DrawSpan& span, int face) {
    long n = 0;
    for (int k = 0; k < CKT_DrawSpan::kLayers; ++k)
        if (span.get_rebars_LMR(face, k) != 0) n = k + 1;
    return n;
}

// The bars of a neighbouring RC beam beyond an end of the drawing: its
// drawn span's (as CKT_Beam_RC::get_DrawSpan_data gives them), taken as
// they are when the beam has a drawn span but no group, a model without
// beam groups being no fault to report on every drawing. A beam of no group
// holds no links to the spans drawing it: the controller finds the span by
// the beam's story and name, so that the stub and the support carry the
// bars drawn beyond (a drawing cut in two meets its other part's bars, not
// the beam's own design, and hooks nothing at the cut).
void neighbour_bars(CKT_Beam_RC& beam, CKT_DrawSpan& into, CKT_DrawCtl_Beam* control) {
    std::vector<CKT_DrawSpan*> drawn;
    beam.get_DrawSpans_Exclusive(drawn);
    if (drawn.empty() && !beam.get_mpGroup() && control) {
        std::vector<CKT_DrawSpan*> others;
        if (CKT_DrawSpan* found = control->search_DrawSpan(&beam, others)) drawn.push_back(found);
    }
    if (!drawn.empty() && !beam.get_mpGroup()) {
        into.reset_rebar();
        into.copy_rebar(drawn.front());
        return;
    }
    beam.get_DrawSpan_data(into);
}

bool usable(double v) { return std::isfinite(v); }

}  // namespace

void CKT_DrawBeams_Layout::drawing_rebar_Taiwan() {
    if (!m_drawing.is_ready_rebar(1)) return;
    const long n = m_drawing.get_DrawSpans_Count();
    if (n == 0 || mo_Supports_2D.size() != static_cast<size_t>(n + 1) ||
        mo_TMP_Spans.size() != static_cast<size_t>(n))
        return;
    std::vector<CKT_DrawSpan*> spans;
    m_drawing.get_DrawSpans(spans);
    std::vector<CKT_Beam_RC*> beams;
    m_drawing.get_beams(beams);
    beams.resize(spans.size(), nullptr);
    CKT_Model* building = m_drawing.get_building();
    CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr;
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    const double cover = parameters.md_Cover_SC;
    const double pitch = parameters.md_Rebar_CC;
    const double be = m_drawing.get_annotation_in_force().beam_extension;
    const double line_step = m_drawing.get_annotation_in_force().stirrup_line_step;
    mo_Text_Runs.clear();
    md_Under_Texts_End = -1e300;
    reserve_level_differences();

    // Neighbours beyond the two ends: the model's neighbouring RC beams'
    // bars, else the drawn span of a drawing without model that goes on
    // there (the neighbour then takes the end span's bars).
    auto left_neighbour = std::make_unique<CKT_DrawSpan>();
    auto right_neighbour = std::make_unique<CKT_DrawSpan>();
    CKT_Beam_RC* left_beam = nullptr;
    CKT_Beam_RC* right_beam = nullptr;
    CKT_DrawSpan* left_found = nullptr;
    CKT_DrawSpan* right_found = nullptr;
    if (beams.front()) {
        left_beam = dynamic_cast<CKT_Beam_RC*>(beams.front()->get_beam_L());
        if (left_beam) neighbour_bars(*left_beam, *left_neighbour, control);
    } else {
        left_found = control ? control->search_DrawSpan_NoModel(spans.front(), -1) : nullptr;
        left_neighbour->copy_rebar(spans.front());
    }
    if (beams.back()) {
        right_beam = dynamic_cast<CKT_Beam_RC*>(beams.back()->get_beam_R());
        if (right_beam) neighbour_bars(*right_beam, *right_neighbour, control);
    } else {
        right_found = control ? control->search_DrawSpan_NoModel(spans.back(), 1) : nullptr;
        right_neighbour->copy_rebar(spans.back());
    }
    right_neighbour->set_relative_height(m_drawing.get_RSpan_Relative_Height());
    CKT_DrawSpan* before_first = left_found ? left_found : left_neighbour.get();
    CKT_DrawSpan* after_last = right_found ? right_found : right_neighbour.get();

    // Layer counts of the two faces over the spans and the end neighbours.
    long layers[2] = {0, 0};
    for (int face = 0; face < 2; ++face) {
        for (CKT_DrawSpan* span : spans) layers[face] = std::max(layers[face], face_layers(*span, face));
        layers[face] = std::max({layers[face], face_layers(*before_first, face), face_layers(*after_last, face)});
    }

    const double overlap_allowance = CVORN_DesignCtl_BeamRC::get()->md_End_Gap_Straight;
    const int continues_L = m_drawing.has_left_span();
    const int continues_R = m_drawing.has_right_span();

    // A span's stirrups and side bars are drawn once the bar work at its
    // right support is: a shallower next span's bottom bars anchored into
    // it by their development length are there for its stirrup texts to
    // keep off.
    long stirrups_due = -1;
    int due_L = 0, due_R = 0;
    const auto draw_due_stirrups = [&]() {
        if (stirrups_due < 0) return;
        m_drawing.push_mark_record(spans[static_cast<size_t>(stirrups_due)]);
        drawing_rebar_Taiwan_stirrups(stirrups_due, due_L, due_R);
        m_drawing.push_mark_record(nullptr);
        stirrups_due = -1;
    };
    for (long i = 0; i < n; ++i) {
        CKT_DrawSpan& span = *spans[static_cast<size_t>(i)];
        CTMP_Span& table = mo_TMP_Spans[static_cast<size_t>(i)];
        const CTMP_Support& S_L = mo_Supports_2D[static_cast<size_t>(i)];
        const CTMP_Support& S_R = mo_Supports_2D[static_cast<size_t>(i + 1)];
        CKT_DrawSpan* previous = i > 0 ? spans[static_cast<size_t>(i - 1)] : before_first;
        CKT_DrawSpan* next = i + 1 < n ? spans[static_cast<size_t>(i + 1)] : after_last;

        table.mb_Girder = span.is_girder() ? 1 : 0;
        table.md_Net_Length = m_drawing.inq_net_length(&span);
        const double clear = table.md_Net_Length;

        const bool first = i == 0, last = i + 1 == n;
        const bool go_L = !first || continues_L;
        const bool go_R = !last || continues_R;

        const double left_face = S_L.mo_Corner_LR.x;
        const double right_face = S_R.mo_Corner_LL.x;
        const double top = S_L.mo_Corner_UR.y;
        const double bottom = S_L.mo_Corner_LR.y;
        double depth = 0.0, width = 0.0;
        span.get_dimension(width, depth);
        // A span the outline found unfit, or one without a clear length
        // between its faces, gets no bars.
        if (table.mb_No_Rebar || !(clear > 0.0) || !usable(clear) || !(right_face > left_face) ||
            !usable(left_face) || !usable(right_face) || !(depth > 2.0 * cover) || !usable(top)) {
            span.md_Cut_TL = span.md_Cut_BL = usable(left_face) ? left_face : 0.0;
            span.md_Cut_TR = span.md_Cut_BR = usable(right_face) ? right_face : 0.0;
            draw_due_stirrups();
            continue;
        }

        // Cut-off lengths from the faces, and the overlap of the top ones.
        Cut_Lengths cut;
        cal_cut_lengths(span, cut);
        if (clear <= cut.top_L + cut.top_R + overlap_allowance) {
            for (int face = 0; face < 2; ++face)
                for (long k = 0; k < layers[face]; ++k) {
                    long size = -1, nL = 0, nM = 0, nR = 0;
                    span.get_rebars(face, static_cast<int>(k), size, nL, nM, nR);
                    if (nM < nL && nM < nR) span.set_rebars(face, static_cast<int>(k), size, nL, std::min(nL, nR), nR);
                }
        }

        // Cut positions, kept inside the span.
        const auto inside = [&](double x) { return std::clamp(x, left_face, right_face); };
        span.md_Cut_TL = inside(left_face + cut.top_L);
        span.md_Cut_BL = inside(left_face + cut.btm_L);
        span.md_Cut_TR = inside(right_face - cut.top_R);
        span.md_Cut_BR = inside(right_face - cut.btm_R);
        table.mo_Anchor[0][0].set(left_face, top);
        table.mo_Anchor[0][1].set(span.md_Cut_TL, top);
        table.mo_Anchor[0][2].set(span.md_Cut_TR, top);
        table.mo_Anchor[0][3].set(right_face, top);
        table.mo_Anchor[1][0].set(left_face, bottom);
        table.mo_Anchor[1][1].set(span.md_Cut_TL, bottom);
        table.mo_Anchor[1][2].set(span.md_Cut_TR, bottom);
        table.mo_Anchor[1][3].set(right_face, bottom);

        m_drawing.push_mark_record(&span);
        // Stub into the left outer span: the bars the span beyond brings to
        // the support, and its stirrup lines.
        if (first && continues_L) {
            const double outer = std::min(S_L.mo_Corner_UL.x, S_L.mo_Corner_LL.x);
            m_drawing.push_attribute(kKind_Rebar_Line);
            for (int face = 0; face < 2; ++face) {
                const double s = face == 0 ? 1.0 : -1.0;
                for (long k = 0; k < layers[face]; ++k) {
                    if (previous->get_rebar(face, static_cast<int>(k), 2) == 0) continue;
                    const double y = (face == 0 ? S_L.mo_Corner_UL.y : S_L.mo_Corner_LL.y) - s * cover - k * s * pitch;
                    m_drawing.push_seg(outer - be, y, outer, y);
                }
            }
            if (previous->is_ready_rebar(2)) {
                m_drawing.push_attribute(kKind_Stirrup_Line);
                const long sets =
                    parameters.mb_Stirrup_Show_Multi_Lines ? std::clamp(previous->get_rebar().mo_Core[2].mo_Stirrup.ml_Num, 1L, 8L) : 1;
                const double y1 = S_L.mo_Corner_UL.y - cover + parameters.md_Stirrup_Dis_VLine_End_To_Major;
                const double y2 = S_L.mo_Corner_LL.y + cover - parameters.md_Stirrup_Dis_VLine_End_To_Major;
                for (long j = 0; j < sets; ++j) {
                    const double x = outer - kStub_Stirrup_Offset - j * line_step;
                    m_drawing.push_seg(x, y1, x, y2);
                }
            }
        }
        // Stub into the right outer span.
        if (last && continues_R) {
            const double outer = std::max(S_R.mo_Corner_UR.x, S_R.mo_Corner_LR.x);
            if (next->is_ready_rebar(2)) {
                m_drawing.push_attribute(kKind_Stirrup_Line);
                const long sets =
                    parameters.mb_Stirrup_Show_Multi_Lines ? std::clamp(next->get_rebar().mo_Core[0].mo_Stirrup.ml_Num, 1L, 8L) : 1;
                const double y1 = S_R.mo_Corner_UR.y - cover + parameters.md_Stirrup_Dis_VLine_End_To_Major;
                const double y2 = S_R.mo_Corner_LR.y + cover - parameters.md_Stirrup_Dis_VLine_End_To_Major;
                for (long j = 0; j < sets; ++j) {
                    const double x = outer + kStub_Stirrup_Offset + j * line_step;
                    m_drawing.push_seg(x, y1, x, y2);
                }
            }
            m_drawing.push_attribute(kKind_Rebar_Line);
            for (int face = 0; face < 2; ++face) {
                const double s = face == 0 ? 1.0 : -1.0;
                for (long k = 0; k < layers[face]; ++k) {
                    if (next->get_rebar(face, static_cast<int>(k), 0) == 0) continue;
                    const double y = (face == 0 ? S_R.mo_Corner_UR.y : S_R.mo_Corner_LR.y) - s * cover - k * s * pitch;
                    double points[4] = {outer, y, outer + be, y};
                    push_ply_rebar(1.0, next->get_rebar_id(face, static_cast<int>(k)), 2, points, 1);
                }
            }
        }

        // The bar lines; an end of the drawing that does not go on and has
        // no support to speak of (10 cm at most) is hooked.
        Rebar_Lines_Layout layout;
        layout.xTL = span.md_Cut_TL;
        layout.xBL = span.md_Cut_BL;
        layout.xTR = span.md_Cut_TR;
        layout.xBR = span.md_Cut_BR;
        layout.hook_L = !go_L && S_L.cal_width() <= 10.0 ? 1 : 0;
        layout.hook_R = !go_R && S_R.cal_width() <= 10.0 ? 1 : 0;
        layout.layers[0] = layers[0];
        layout.layers[1] = layers[1];
        Rebar_Cut_Pairs pairs[2];
        m_drawing.push_attribute(kKind_Rebar_Line);
        drawing_rebar_Taiwan_lines(span, S_L, S_R, layout, pairs);
        // The bar work at the span's supports.
        drawing_rebar_Taiwan_supports(i, previous, next, layout);
        // The span before's stirrup zones and side bars.
        draw_due_stirrups();
        m_drawing.push_mark_record(&span);
        // Bar texts with leaders, cut-off dimensions and anchor points.
        drawing_rebar_Taiwan_texts(span, table, S_L, S_R, cut, layers, pairs);
        m_drawing.push_mark_record(nullptr);
        stirrups_due = i;
        due_L = go_L ? 1 : 0;
        due_R = go_R ? 1 : 0;
    }
    draw_due_stirrups();
    // The lap-splice zones of every span.
    drawing_rebar_Taiwan_splice();
    // The dimensions at the supports clear of everything drawn.
    clear_aligned_dimensions();
}

// ---- cut-off lengths ----------------------------------------------------------------------

namespace {

// The first layer of a face whose bars stop at that end (-1 none): top
// bars where the end group is the larger, bottom bars where the middle one
// is.
long cut_layer(const CKT_DrawSpan& span, int face, int end) {
    for (int k = 0; k < CKT_DrawSpan::kLayers; ++k) {
        long size = -1, nL = 0, nM = 0, nR = 0;
        span.get_rebars(face, k, size, nL, nM, nR);
        const long n_end = end == 0 ? nL : nR;
        if (face == 0 ? nM < n_end : n_end < nM) return k;
    }
    return -1;
}

}  // namespace

void CKT_DrawBeams_Layout::cal_cut_lengths(const CKT_DrawSpan& span, Cut_Lengths& out) {
    // The span's own rule (as its list text and quantities take it), of
    // the outer layer and of the inner ones; each end and face is drawn
    // where its first layer that stops there is cut.
    double outer[4] = {0.0, 0.0, 0.0, 0.0}, inner[4] = {0.0, 0.0, 0.0, 0.0};
    span.cal_cutting_position(outer[0], outer[1], outer[2], outer[3], 0);
    span.cal_cutting_position(inner[0], inner[1], inner[2], inner[3], 1);
    const auto pick = [&](int face, int end) {
        const int at = 2 * end + face;
        return cut_layer(span, face, end) > 0 ? inner[at] : outer[at];
    };
    out.top_L = pick(0, 0);
    out.btm_L = pick(1, 0);
    out.top_R = pick(0, 1);
    out.btm_R = pick(1, 1);
}
