// Rebar quantities of a continuous-beam drawing: the drawn bars of every
// span as rebar-use records of the take-off (main-bar pieces cut where the
// elevation cuts them, joined over shared supports and anchored at the outer
// and stepped ends; stirrups by zone; side bars).
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_quantity.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "CTMP_Support.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUse.h"
#include "CVORN_Support.h"
#include "beam_stirrup_zones.h"

namespace {

using Layers = std::vector<std::vector<CVORN_RebarUse_Major_Beam*>>;

// Pieces of one face of a span, layer by layer from the outside in (step 0
// of the take-off): through bars, bars cut at one end, end bars.
void create_pieces(const CKT_DrawSpan& span, int face, double clear, const double cut_L[2], const double cut_R[2],
                   Layers& out) {
    out.clear();
    for (int layer = 0; layer < CKT_DrawSpan::kLayers; ++layer) {
        long size = -1, nL = 0, nM = 0, nR = 0;
        span.get_rebars(face, layer, size, nL, nM, nR);
        nL = std::max(0L, nL);
        nM = std::max(0L, nM);
        nR = std::max(0L, nR);
        if (nL + nM + nR == 0) break;
        // The left group's size where it has the layer (get_rebars answers
        // L's, else M's, else R's).
        std::vector<CVORN_RebarUse_Major_Beam*> bars;
        auto make = [&](long n, long reach, double length) {
            for (long i = 0; i < n; ++i) {
                auto* bar = new CVORN_RebarUse_Major_Beam;
                bar->set_id_num(size, 1);
                bar->set_type(reach);
                bar->set_face(face, layer);
                bar->set_length(std::max(0.0, length));
                bars.push_back(bar);
            }
        };
        const long all = std::min({nL, nM, nR});
        make(all, 7, clear);
        nL -= all, nM -= all, nR -= all;
        const long lm = std::min(nL, nM);
        make(lm, 6, clear - cut_R[1]);
        nL -= lm, nM -= lm;
        const long mr = std::min(nM, nR);
        make(mr, 3, clear - cut_L[1]);
        nM -= mr, nR -= mr;
        make(nL, 4, cut_L[0]);
        make(nM, 2, clear - cut_L[1] - cut_R[1]);
        make(nR, 1, cut_R[0]);
        out.push_back(std::move(bars));
    }
}

void anchor_all(Layers& layers, long end, double fc, double fy) {
    for (auto& layer : layers)
        for (auto* bar : layer) bar->set_anchor(end, fc, fy);
}

// Bars that reach the support from both sides run on: each pair grows by
// half the support's width; the unpaired ones are anchored.
void join_bars_at_support(double width, double fc, double fy, std::vector<CVORN_RebarUse_Major_Beam*>& left,
                          std::vector<CVORN_RebarUse_Major_Beam*>& right) {
    std::vector<CVORN_RebarUse_Major_Beam*> a, b;
    for (auto* bar : left)
        if (bar->get_type() & 1) a.push_back(bar);
    for (auto* bar : right)
        if (bar->get_type() & 4) b.push_back(bar);
    const size_t pairs = std::min(a.size(), b.size());
    for (size_t i = 0; i < pairs; ++i) {
        a[i]->add_length(width / 2.0);
        b[i]->add_length(width / 2.0);
    }
    for (size_t i = pairs; i < a.size(); ++i) a[i]->set_anchor(1, fc, fy);
    for (size_t i = pairs; i < b.size(); ++i) b[i]->set_anchor(0, fc, fy);
}

void join_layers_at_support(double width, double fc, double fy, Layers& left, Layers& right) {
    const size_t both = std::min(left.size(), right.size());
    for (size_t i = 0; i < both; ++i) join_bars_at_support(width, fc, fy, left[i], right[i]);
    for (size_t i = both; i < left.size(); ++i)
        for (auto* bar : left[i]) bar->set_anchor(1, fc, fy);
    for (size_t i = both; i < right.size(); ++i)
        for (auto* bar : right[i]) bar->set_anchor(0, fc, fy);
}

// Stirrup records of one kind: form 0 closed hoops, 1 U stirrups with a
// 90/135-degree tie, 2 U stirrups with a double 135-degree tie.
void create_stirrup_rebaruse(long form, long size, long count, double B, double H,
                             CVORN_Objects<CVORN_RebarUse*>& out) {
    const double d = REBAR_DIAMETER(size);
    const double c = 4.0 + d / 2.0;
    double e = 0.0;
    const double r = CVORN_Code::get()->inq_radius_stirrup_135(size, 1.0, e);
    if (form == 0) {
        auto* hoop = new CVORN_RebarUse_Hoop;
        hoop->init(c, c, B - c, H - c, r, e);
        hoop->set_id_num(size, count);
        out.push_back(hoop);
    } else if (form == 1 || form == 2) {
        auto* u = new CVORN_RebarUse_HoopU;
        u->init(c, c, B - c, H - c, r, e);
        u->set_id_num(size, count);
        out.push_back(u);
        if (form == 1) {
            auto* tie = new CVORN_RebarUse_Tie;
            tie->init(c, c, B - c, c, r, e, 6.0 * d);
            tie->set_id_num(size, count);
            out.push_back(tie);
        } else {
            auto* tie = new CVORN_RebarUse_TieD;
            tie->init(c, c, B - c, c, r, e);
            tie->set_id_num(size, count);
            out.push_back(tie);
        }
    }
}

// The stirrups of a span of clear length Ln as its elevation lays them out
// (CKT_DrawSpan::cal_stirrup_type): three zones with the span's end-zone
// length, two zones meeting where the wall ends or begins, or one zone over
// a wall along the whole span; a and b the first stirrup's distance from
// the left and the right face. The sets of each zone's stirrup count.
long stirrup_count(const CKT_DrawSpan& span, long layout, double length, double Ln, double a, double b,
                   const CVORN_Stirrup s[3]) {
    long counts[3] = {0, 0, 0};
    double lengths[3], p[4];
    switch (layout) {
        case 4:
            // One zone over the span, counted as the elevation counts it.
            return vorn::stirrup_zones::zone_count(Ln - b - a, s[0]) * s[0].ml_Num;
        case 2:
        case 3:
            cal_stirrup_LR(a, b, layout == 2 ? 1 : 0, span.get_depth(), Ln, length, s[0], s[1], s[2], counts, lengths,
                           p);
            return (s[0].is_empty() ? 0 : counts[0] * s[0].ml_Num) + (s[2].is_empty() ? 0 : counts[2] * s[2].ml_Num);
        case 0:
            if (s[0].is_empty() && s[1].is_empty() && s[2].is_empty()) return 0;
            span.cal_stirrup_zones_LMR(a, b, Ln, counts, lengths, p);
            return (s[0].is_empty() ? 0 : counts[0] * s[0].ml_Num) + (s[1].is_empty() ? 0 : counts[1] * s[1].ml_Num) +
                   (s[2].is_empty() ? 0 : counts[2] * s[2].ml_Num);
        default:
            return -1;
    }
}

// The width bars running on over a support grow by (twice their half):
// between the support's lower faces. A column support: its own width; any
// other support under a column above: the column's width; a beam or girder
// support without one: its width; none (X) or a wall: 0.
double join_width(const CVORN_Support& support, double upper_column) {
    const double own = std::max(0.0, static_cast<double>(support.get_width1()));
    switch (support.get_type()) {
        case CVORN_Support::TYPE_C: return own;
        case CVORN_Support::TYPE_W: return 0.0;
        case CVORN_Support::TYPE_B:
        case CVORN_Support::TYPE_G: return upper_column > 0.0 ? upper_column : own;
        default: return upper_column > 0.0 ? upper_column : 0.0;
    }
}

}  // namespace

void beam_quantity::material_calculate(CKT_DrawBeams& drawing, long hoop_type,
                                       std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>>& result) {
    if (!drawing.is_ready_rebar(1)) return;
    std::vector<CKT_DrawSpan*> spans;
    drawing.get_DrawSpans(spans);
    std::vector<CKT_Beam_RC*> beams;
    drawing.get_beams(beams);
    const size_t n = spans.size();
    if (n == 0) return;

    // The bars' anchors take the start story's beam material.
    double fc = 0.0, fy = 0.0;
    if (CKT_Floor* start = drawing.get_floor_start()) {
        fc = start->get_Material_Properties().get_fc();
        fy = start->get_Material_Properties().get_fy();
    }
    CKT_DrawCtl_Beam* control = nullptr;
    if (CKT_Model* building = drawing.get_building()) control = building->get_DrawCtl_Beam();
    const double tol = control ? control->md_Tol_Level : 3.0;
    const double straight_gap = CVORN_DesignCtl_BeamRC::get()->md_End_Gap_Straight;

    Layers prev[2];
    double prev_top = 0.0, prev_bottom = 0.0;
    double top_level = 0.0;
    for (size_t k = 0; k < n; ++k) {
        CKT_DrawSpan& span = *spans[k];
        const CVORN_Support& left = span.get_support_LD();
        const CVORN_Support& right = k + 1 < n ? spans[k + 1]->get_support_LD() : drawing.get_support_RD();
        const double Ln = std::max(0.0, drawing.inq_net_length(&span));
        top_level += span.get_relative_height();
        const double bottom_level = top_level - span.get_depth();

        // Ends of the bars: anchored at the first support, at a wall and
        // where the level steps; else they run on over the support.
        int end_top = 1, end_bottom = 1;
        if (k > 0 && left.get_type() != CVORN_Support::TYPE_W) {
            end_top = std::fabs(top_level - prev_top) >= tol ? 1 : 0;
            end_bottom = std::fabs(bottom_level - prev_bottom) >= tol ? 1 : 0;
        }

        // Cut-off lengths from the support faces, as the elevation draws them.
        double cut_L[2] = {0.0, 0.0}, cut_R[2] = {0.0, 0.0};
        span.cal_cutting_position(cut_L[0], cut_L[1], cut_R[0], cut_R[1]);
        for (double* v : {&cut_L[0], &cut_L[1], &cut_R[0], &cut_R[1]})
            if (!std::isfinite(*v) || *v < 0.0) *v = 0.0;

        // A short span whose middle bars are fewer than both ends' carries
        // the end bars through: the top cut-offs meet or come closer than the
        // design settings' straight-bar gap (the elevation's overlap rule).
        if (Ln <= cut_L[0] + cut_R[0] + straight_gap) {
            for (int face = 0; face < 2; ++face)
                for (int layer = 0; layer < CKT_DrawSpan::kLayers; ++layer) {
                    long size = -1, L = 0, M = 0, R = 0;
                    span.get_rebars(face, layer, size, L, M, R);
                    if (M < L && M < R) span.set_rebars(face, layer, size, L, std::min(L, R), R);
                }
        }

        Layers cur[2];
        create_pieces(span, 0, Ln, cut_L, cut_R, cur[0]);
        create_pieces(span, 1, Ln, cut_L, cut_R, cur[1]);
        const double width = join_width(left, span.get_UpColumn_Width_L());
        if (end_top)
            anchor_all(cur[0], 0, fc, fy);
        else
            join_layers_at_support(width, fc, fy, prev[0], cur[0]);
        if (end_bottom)
            anchor_all(cur[1], 0, fc, fy);
        else
            join_layers_at_support(width, fc, fy, prev[1], cur[1]);
        // A span before a stepped support keeps its right ends anchored.
        if (k > 0) {
            if (end_top) anchor_all(prev[0], 1, fc, fy);
            if (end_bottom) anchor_all(prev[1], 1, fc, fy);
        }
        if (k + 1 == n) {
            anchor_all(cur[0], 1, fc, fy);
            anchor_all(cur[1], 1, fc, fy);
        }

        CVORN_Objects<CVORN_RebarUse*> list;
        for (auto& layer : cur[0]) list.insert(list.end(), layer.begin(), layer.end());
        for (auto& layer : cur[1]) list.insert(list.end(), layer.begin(), layer.end());

        // Stirrups by zone, all of the left stirrup's size.
        const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
        const CVORN_Stirrup s[3] = {rebar.mo_Core[0].mo_Stirrup, rebar.mo_Core[1].mo_Stirrup,
                                    rebar.mo_Core[2].mo_Stirrup};
        // The two supports as the elevation sees them: the column above and
        // the support below, each the width the stirrup layout measures from.
        CTMP_Support S_L, S_R;
        S_L.md_W_UpColumn = std::max(0.0, span.get_UpColumn_Width_L());
        S_L.md_W_Support = std::max(0.0, static_cast<double>(left.get_width1()));
        S_R.md_W_UpColumn =
            std::max(0.0, k + 1 < n ? spans[k + 1]->get_UpColumn_Width_L() : static_cast<double>(drawing.get_UpColumn_Width_R()));
        S_R.md_W_Support = std::max(0.0, static_cast<double>(right.get_width1()));
        double zone = 0.0;
        const long layout = span.cal_stirrup_type(S_L, S_R, control, zone);
        const double clear_L = S_L.cal_width() < 0.1 ? 0.0 : 5.0;
        const double clear_R = S_R.cal_width() < 0.1 ? 0.0 : 5.0;
        const long count = stirrup_count(span, layout, zone, Ln, clear_L, clear_R, s);
        if (count < 0) {
            drawing.report_span(span, "NG: 箍筋配置型式無法計算數量");
        } else if (count > 0 && s[0].ml_Size >= 0) {
            create_stirrup_rebaruse(hoop_type, s[0].ml_Size, count, span.get_width(), span.get_depth(), list);
        }

        // Side bars along the span.
        if (rebar.ml_Torsion_Num > 0 && rebar.ml_Torsion_Size >= 0) {
            auto* side = new CVORN_RebarUse_Torsion;
            side->set_id_num(rebar.ml_Torsion_Size, 2 * rebar.ml_Torsion_Num);
            side->set_length(span.get_Length_C2C());
            list.push_back(side);
        }

        result[k < beams.size() ? beams[k] : nullptr] = std::move(list);
        prev[0] = std::move(cur[0]);
        prev[1] = std::move(cur[1]);
        prev_top = top_level;
        prev_bottom = bottom_level;
    }
}
