// The lap-splice zones of the continuous elevation: where the main bars
// of each span may be lap-spliced, a rectangle beside the beam face over
// the zone, labelled with the class B lap length, and optionally a line as
// long as the lap. Beams splice their top bars in the middle and their
// bottom bars over the supports; girders their bottom bars near the ends,
// twice the depth from the faces. On the building's bottom floor (ground
// beams, bent the other way) top and bottom change places.
#include <algorithm>
#include <cmath>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_Floor.h"
#include "CStrCtl.h"
#include "CVORN_Code.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_DimStyleTableRecord.h"
#include "CVORN_Material_Properties.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// Layer kinds of the beam drawing's entity list.
constexpr long kKind_Splice_Line = 27;
constexpr long kKind_Splice_Text = 28;

}  // namespace

double CKT_DrawBeams_Layout::inq_lap_length(const CVORN_Code& code, long size, int top,
                                            const CVORN_Material_Properties& material) {
    if (size < 0) return 0.0;
    double ldb = 0.0, ldt = 0.0, ld = 0.0;
    if (!code.cal_develop_length(size, material.get_fy(), material.get_fc(), material.get_fys(), ldb, ldt, ld))
        return 0.0;
    const double ls = 1.3 * (top ? ldt : ld);
    return std::isfinite(ls) && ls > 0.0 ? ls : 0.0;
}

CString CKT_DrawBeams_Layout::format_lap_label(double length) {
    CString text;
    text.Format("%.0lf", CVORN_Code::round_up_length(length));
    return text;
}

double CKT_DrawBeams_Layout::inq_splice_height() const {
    const CTALM_Entity_Attribute* text = m_drawing.inq_entity_attribute(kKind_Splice_Text);
    return std::max(m_drawing.get_parameters_in_force().splice.md_RectH, 1.5 * (text ? text->mf_TextSize2 : 0.0));
}

long CKT_DrawBeams_Layout::inq_splice_rows_under() const {
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    const long n = m_drawing.get_DrawSpans_Count();
    // Kept for a drawing without bars yet too, so that the box it is laid
    // out by holds the names where its bars put them.
    if (!parameters.splice.mb_Enable || n == 0) return 0;
    // On the bottom floor the zones under the beam are the middle ones.
    CKT_Floor* start = m_drawing.get_floor_start();
    if (start && start->is_bottom_floor()) return 1;
    const CVORN_Code* code = CVORN_Code::get();
    if (!code) return 1;
    const double gap = m_drawing.get_annotation_in_force().model(0.125);
    for (long i = 0; i < n; ++i) {
        const CKT_DrawSpan* span = m_drawing.get_DrawSpan(i);
        if (!span || !span->is_girder()) continue;
        double width = 0.0, h = 0.0;
        span->get_dimension(width, h);
        const double LsB = inq_lap_length(*code, span->get_rebar_id(1, 0), 0, inq_span_material(*span));
        // The girder's end zones twice its depth from the faces.
        if (LsB > 0.0 && 2.0 * LsB + gap > m_drawing.inq_net_length(span) - 4.0 * h) return 2;
    }
    return 1;
}

void CKT_DrawBeams_Layout::drawing_rebar_Taiwan_splice() {
    const CKT_DrawBeams_Parameters& parameters = m_drawing.get_parameters_in_force();
    const long n = m_drawing.get_DrawSpans_Count();
    if (!parameters.splice.mb_Enable || n == 0 || !m_drawing.is_ready_rebar(1) ||
        mo_TMP_Spans.size() != static_cast<size_t>(n))
        return;
    const CVORN_Code& code = *CVORN_Code::get();
    CKT_Floor* start = m_drawing.get_floor_start();
    const bool bottom_floor = start && start->is_bottom_floor();
    const double f = parameters.rebar_cut.beam.btm_inner;
    double a = 0.0, b = 0.0;
    long c = 5;
    if (const CTALM_Entity_Attribute* text = m_drawing.inq_entity_attribute(kKind_Splice_Text)) {
        a = text->mf_TextSize1;
        b = text->mf_TextSize2;
        c = text->ml_Placement;
    }
    // The zones stand in rows of their own beyond the annotation of the
    // beam: over the top cut-off dimensions and under the bottom ones, over
    // the span names (the lowest of the drawing, clearly its own), each high
    // enough for its label with a quarter of its height free above and
    // below.
    long layers[2];
    inq_face_layers(layers);
    const CKT_DrawBeams_Rows rows = inq_annotation_rows(layers);
    const CKT_DrawBeams_Annotation annotation = m_drawing.get_annotation_in_force();
    double dim_h = 0.0, dim_gap = 0.0;
    inq_dimension_text(dim_h, dim_gap);
    const double dim_text = dim_h + dim_gap;
    const double gap = annotation.model(0.125);
    const double i1 = std::max(parameters.splice.mo_IndentBT.y, rows.top_dim + dim_text + gap);
    const double H = inq_splice_height();
    const double i0 = rows.splice_under > 0.0 ? rows.splice_under
                                              : std::max(parameters.splice.mo_IndentBT.x,
                                                         rows.name + annotation.name_to_underscore + gap);
    const double step = rows.splice_step > 0.0 ? rows.splice_step : H + gap;

    for (long i = 0; i < n; ++i) {
        CTMP_Span& t = mo_TMP_Spans[static_cast<size_t>(i)];
        CKT_DrawSpan* span = m_drawing.get_DrawSpan(i);
        if (t.mb_No_Rebar || !span) continue;
        const CTMP_Span* next = i + 1 < n ? &mo_TMP_Spans[static_cast<size_t>(i + 1)] : nullptr;
        // The zone over the support reaches into the next span, which must
        // have been laid out.
        if (next && (next->mb_No_Rebar || !next->mp_Span)) next = nullptr;
        double width = 0.0, h = 0.0;
        span->get_dimension(width, h);
        const CVORN_Material_Properties material = inq_span_material(*span);
        const long top_size = span->get_rebar_id(0, 0), bottom_size = span->get_rebar_id(1, 0);
        const double LsT = inq_lap_length(code, top_size, 1, material);
        const double LsB = inq_lap_length(code, bottom_size, 0, material);
        const MKT_Vector2d* A = t.mo_Anchor[0];  // A0 .. A3
        const MKT_Vector2d* B = t.mo_Anchor[1];  // A4 .. A7
        const double Ln = t.md_Net_Length;

        // One zone; a lap length the code does not answer leaves it out.
        const auto zone = [&](double px, double py, double qx, double qy, double Ls, long size, bool right_end) {
            if (!(Ls > 0.0)) {
                if (size < 0) return;  // no bars on that face: nothing to splice
                CString why;
                why.Format("bar size %s has no lap length in the design code; drawn without its splice zone",
                           inq_bar_size_name(size).GetString());
                if (t.mo_Incomplete_Why.Find(why.GetString()) >= 0) return;
                t.mb_Incomplete = 1;
                if (!t.mo_Incomplete_Why.IsEmpty()) t.mo_Incomplete_Why += "; ";
                t.mo_Incomplete_Why += why;
                CString report;
                report.Format("NG: beam drawing %s, span %ld (%s): %s", m_drawing.get_name().GetString(), i + 1,
                              span->get_model_name().GetString(), why.GetString());
                CVORN_Diagnostics::sink().report(report.GetString(), CVORN_Diagnostics::kWarning);
                return;
            }
            if (!std::isfinite(px) || !std::isfinite(py) || !std::isfinite(qx) || !std::isfinite(qy)) return;
            const double cx = (px + qx) / 2.0, cy = (py + qy) / 2.0;
            m_drawing.push_attribute(kKind_Splice_Line);
            m_drawing.push_rect(0, px, py, qx, qy);
            if (parameters.splice.mb_DrawSeg) {
                const double yS = cy - a / 2.0 - 1.0 + (right_end ? parameters.splice.md_Dy_Right : 0.0);
                m_drawing.push_seg(cx - Ls / 2.0, yS, cx + Ls / 2.0, yS);
            }
            m_drawing.push_attribute(kKind_Splice_Text);
            const CString label = format_lap_label(Ls);
            // A zone narrower than its label has the label beside it, on its
            // right, half a character off its side.
            double lx = cx;
            const double label_w = static_cast<double>(label.GetLength()) * a;
            if (label_w + a > std::fabs(qx - px)) lx = std::max(px, qx) + a / 2.0 + label_w / 2.0;
            const MKT_Vector2d at = CStrCtl::convert_pt(a, b, label.GetLength(), 5, lx, cy, c);
            m_drawing.push_text(at.x, at.y, label.GetString());
        };

        m_drawing.push_mark_record(span);
        if (!t.mb_Girder) {
            if (!bottom_floor) {
                zone(A[1].x, A[1].y + i1, A[2].x, A[2].y + i1 + H, LsT, top_size, false);
                if (next)
                    zone(B[3].x - f * Ln, B[3].y - i0 - H, next->mo_Anchor[1][0].x + f * next->md_Net_Length,
                         next->mo_Anchor[1][0].y - i0, LsB, bottom_size, false);
            } else {
                zone(B[1].x, B[1].y - i0 - H, B[2].x, B[2].y - i0, LsB, bottom_size, false);
                if (next)
                    zone(A[3].x - f * Ln, A[3].y + i1, next->mo_Anchor[0][0].x + f * next->md_Net_Length,
                         next->mo_Anchor[0][0].y + i1 + H, LsT, top_size, false);
            }
        } else if (!bottom_floor) {
            zone(A[1].x, A[1].y + i1, A[2].x, A[2].y + i1 + H, LsT, top_size, false);
            // Two end zones that meet in a short span: the right one a row
            // further out.
            const double x0 = B[0].x + 2.0 * h, x1 = B[3].x - 2.0 * h;
            const double o = x0 + LsB > x1 - LsB - gap ? step : 0.0;
            zone(x0, B[0].y - i0 - H, x0 + LsB, B[0].y - i0, LsB, bottom_size, false);
            zone(x1 - LsB, B[3].y - i0 - H - o, x1, B[3].y - i0 - o, LsB, bottom_size, true);
        } else {
            zone(B[1].x, B[1].y - i0 - H, B[2].x, B[2].y - i0, LsB, bottom_size, false);
            const double x0 = A[0].x + 2.0 * h, x1 = A[3].x - 2.0 * h;
            const double o = x0 + LsT > x1 - LsT - gap ? H + gap : 0.0;
            zone(x0, A[0].y + i1, x0 + LsT, A[0].y + i1 + H, LsT, top_size, false);
            zone(x1 - LsT, A[3].y + i1 + o, x1, A[3].y + i1 + H + o, LsT, top_size, true);
        }
        m_drawing.push_mark_record(nullptr);
    }
}
