// The outline of the continuous elevation (format 0): working supports,
// the coupler zone of steel-reinforced columns, and the drawn outline of
// supports, columns above, members in between, span lines, slabs, walls,
// break marks and span names.
//
// Coordinates in cm: x along the beam from the centre line of the first
// support, y up from the top of the left outer span.
#include <algorithm>
#include <cmath>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section.h"
#include "CKT_Member_Line.h"
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_Diagnostics.h"

namespace {

// Entity kinds of the outline (the controller's list).
enum : long {
    kBoundary = 1,
    kBoundary_Cut = 2,
    kNormal_Beam = 3,
    kSpan_Name = 16,
    kWall = 19,
    kBoundary_Slab = 29,
    kSpan_Name_Line = 30,
    kGirder_Outer = 31,
    kGirder_Inner = 32,
};

// A size read from a record: a value that is not finite counts as 0.
double finite_or_zero(double v) { return std::isfinite(v) ? v : 0.0; }

bool is_column_or_wall(unsigned char type) { return type == CVORN_Support::TYPE_C || type == CVORN_Support::TYPE_W; }
bool is_beam_or_girder(unsigned char type) { return type == CVORN_Support::TYPE_B || type == CVORN_Support::TYPE_G; }

void set_corner(CTMP_Support_Corner& c, double x, double y) {
    c.x = static_cast<float>(x);
    c.y = static_cast<float>(y);
}

// The sizes of one drawn span the outline reads, cleaned of values that are
// not finite.
struct Span_Sizes {
    double length = 0.0, depth = 0.0, rise = 0.0, up_column = 0.0;
    unsigned char type = CVORN_Support::TYPE_X;
    double w = 0.0, d = 0.0;
};

Span_Sizes sizes_of(const CKT_DrawSpan& span) {
    Span_Sizes s;
    s.length = finite_or_zero(span.get_Length_C2C());
    s.depth = finite_or_zero(span.get_depth());
    s.rise = finite_or_zero(span.get_relative_height());
    s.up_column = std::max(0.0, finite_or_zero(span.get_UpColumn_Width_L()));
    s.type = span.get_support_LD().get_type();
    s.w = std::max(0.0, finite_or_zero(span.get_support_LD().get_width()));
    s.d = std::max(0.0, finite_or_zero(span.get_support_LD().get_depth()));
    return s;
}

bool is_nil_name(const CString& name) { return name == "nil" || name == "NULL"; }

}  // namespace

const CKT_DrawBeams_Parameters& CKT_DrawBeams::get_parameters_in_force() const {
    CKT_Building* building = get_building();
    if (CKT_DrawCtl_Beam* control = building ? building->get_DrawCtl_Beam() : nullptr)
        return control->get_Parameters();
    static const CKT_DrawBeams_Parameters built_in;
    return built_in;
}

// ---- break marks ------------------------------------------------------------------------

void CKT_DrawBeams::push_dimension_cut_beam(double x, double y1, double y2, double ext, double height, double width) {
    const double m = (y1 + y2) / 2.0;
    push_ply(6, {x, y1 - ext, x, m - height / 2.0, x - width, m - height / 2.0, x + width, m + height / 2.0, x,
                 m + height / 2.0, x, y2 + ext});
}

void CKT_DrawBeams::push_dimension_cut_column(double x1, double x2, double y, double ext, double width, double height) {
    const double m = (x1 + x2) / 2.0;
    push_ply(6, {x1 - ext, y, m - width / 2.0, y, m - width / 2.0, y + height, m + width / 2.0, y - height,
                 m + width / 2.0, y, x2 + ext, y});
}

void CKT_DrawBeams::push_dimension_cut_wall(double x1, double x2, double y0, double y, double ext, double width,
                                            double height) {
    push_dimension_cut_column(x1, x2, y, ext, width, height);
    push_seg(x1, y0, x1, y);
    push_seg(x2, y0, x2, y);
}

// ---- phase 0 ----------------------------------------------------------------------------

void CKT_DrawBeams::drawing_boundary_Taiwan_phase0_setup_2D_supports() {
    const std::vector<CKT_DrawSpan*>& spans = mo_DrawSpans.get_list();
    const long n = static_cast<long>(spans.size());
    mo_Supports_2D.assign(static_cast<size_t>(n + 1), CTMP_Support());
    mo_TMP_Spans.assign(static_cast<size_t>(n), CTMP_Span());
    std::vector<CKT_Beam_RC*> beams;
    get_beams(beams);
    std::vector<CKT_Floor*> floors;
    const bool has_floor = get_floors(floors) > 0;
    for (long i = 0; i < n; ++i) {
        CTMP_Span& t = mo_TMP_Spans[static_cast<size_t>(i)];
        t.mp_Span = spans[static_cast<size_t>(i)];
        t.mp_Beam = i < static_cast<long>(beams.size()) ? beams[static_cast<size_t>(i)] : nullptr;
    }
    if (n == 0) return;

    const double left_depth = std::max(0.0, finite_or_zero(md_LSpan_Depth));
    const double right_depth = std::max(0.0, finite_or_zero(md_RSpan_Depth));
    const double right_rise = finite_or_zero(md_RSpan_Relative_Height);
    const double right_up_column = std::max(0.0, finite_or_zero(md_UpColumn_Width_R));
    const bool left_continues = has_left_span() != 0;
    const bool right_continues = has_right_span() != 0;
    const CVORN_Support& support_rd = mo_Support_RD;

    for (long i = 0; i < n; ++i) {
        const Span_Sizes s = sizes_of(*spans[static_cast<size_t>(i)]);
        const bool last = i == n - 1;
        const Span_Sizes next = last ? Span_Sizes() : sizes_of(*spans[static_cast<size_t>(i + 1)]);
        const double dP = i == 0 ? left_depth : sizes_of(*spans[static_cast<size_t>(i - 1)]).depth;
        const bool l_cont = i > 0 || left_continues;
        const double dN = last ? right_depth : next.depth;
        const bool r_cont = !last || right_continues;
        CTMP_Support& S = mo_Supports_2D[static_cast<size_t>(i)];
        CTMP_Support& R = mo_Supports_2D[static_cast<size_t>(i + 1)];

        S.md_Top_R = S.md_Top_L + s.rise;
        const double top = S.md_Top_R;
        const double bottom = top - s.depth;

        if (i == 0) {
            const double x = S.md_X;
            const double bL = l_cont ? S.md_Top_L - dP : bottom;
            const double Wu = s.up_column;
            S.md_W_UpColumn = Wu;
            double UL = x, UR = x, LL = x, LR = x;
            if (Wu <= 0.0) {
                if (is_column_or_wall(s.type)) {
                    S.md_W_Support = s.w;
                    LL = x - s.w / 2.0, LR = x + s.w / 2.0;
                } else if (is_beam_or_girder(s.type)) {
                    LL = x - s.w / 2.0, LR = x + s.w / 2.0;
                }
                UL = LL, UR = LR;
            } else if (is_column_or_wall(s.type)) {
                S.md_W_Support = s.w;
                LL = x - s.w / 2.0, LR = x + s.w / 2.0;
                if (l_cont) {
                    UL = x - Wu / 2.0, UR = x + Wu / 2.0;
                } else {
                    UL = LL, UR = UL + Wu;
                }
            } else {
                UL = x - Wu / 2.0, UR = x + Wu / 2.0;
                LL = UL, LR = UR;
            }
            set_corner(S.mo_Corner_UL, UL, S.md_Top_L);
            set_corner(S.mo_Corner_LL, LL, bL);
            set_corner(S.mo_Corner_UR, UR, top);
            set_corner(S.mo_Corner_LR, LR, bottom);
        }

        // The support under the span's right end.
        const double Wu = last ? right_up_column : next.up_column;
        const unsigned char type = last ? support_rd.get_type() : next.type;
        const double w = last ? std::max(0.0, finite_or_zero(support_rd.get_width())) : next.w;
        R.md_W_UpColumn = Wu;
        R.md_X = S.md_X + s.length;
        const double x = R.md_X;
        R.md_Top_L = S.md_Top_R;
        R.md_Top_R = R.md_Top_L + (last ? right_rise : next.rise);
        const double tR = R.md_Top_R;
        const double bR = r_cont ? tR - dN : bottom;
        double UL = x, UR = x, LL = x, LR = x;
        if (Wu <= 0.0) {
            if (is_column_or_wall(type)) {
                R.md_W_Support = w;
                LL = x - w / 2.0, LR = x + w / 2.0;
            } else if (is_beam_or_girder(type)) {
                LL = x - w / 2.0, LR = x + w / 2.0;
            }
            UL = LL, UR = LR;
        } else if (is_column_or_wall(type)) {
            R.md_W_Support = w;
            LL = x - w / 2.0, LR = x + w / 2.0;
            if (last && !right_continues) {
                UL = LR - Wu, UR = LR;
            } else {
                UL = x - Wu / 2.0, UR = x + Wu / 2.0;
            }
        } else {
            UL = x - Wu / 2.0, UR = x + Wu / 2.0;
            LL = UL, LR = UR;
        }
        set_corner(R.mo_Corner_UL, UL, top);
        set_corner(R.mo_Corner_LL, LL, bottom);
        set_corner(R.mo_Corner_UR, UR, tR);
        set_corner(R.mo_Corner_LR, LR, bR);
    }

    // Spans that cannot take bars: reported, drawn without them.
    for (long i = 0; i < n; ++i) {
        CTMP_Span& t = mo_TMP_Spans[static_cast<size_t>(i)];
        CKT_DrawSpan* span = t.mp_Span;
        const Span_Sizes s = sizes_of(*span);
        const CTMP_Support& S = mo_Supports_2D[static_cast<size_t>(i)];
        const CTMP_Support& R = mo_Supports_2D[static_cast<size_t>(i + 1)];
        const double raw_length = inq_net_length(span);
        t.md_Net_Length = std::isfinite(raw_length) ? raw_length : 0.0;
        CString why;
        if (!has_floor)
            why = "the drawing's story is no longer in the building";
        else if (is_nil_name(span->get_model_name()))
            why = "the span stands for no beam (nil)";
        else if (!t.mp_Beam)
            why = "the span's beam is not on the story";
        else if (!std::isfinite(span->get_Length_C2C()) || !std::isfinite(span->get_depth()) ||
                 !std::isfinite(span->get_relative_height()) || !std::isfinite(raw_length))
            why = "a size of the span is not a number";
        else if (!(t.md_Net_Length > 0.0))
            why.Format("clear length %.1f cm", t.md_Net_Length);
        else if (!(s.depth > 0.0))
            why.Format("depth %.1f cm", s.depth);
        else if (s.type == CVORN_Support::TYPE_X && s.up_column <= 0.0 && R.md_W_UpColumn <= 0.0 &&
                 (i == n - 1 ? mo_Support_RD.get_type() : sizes_of(*mo_TMP_Spans[static_cast<size_t>(i + 1)].mp_Span).type) ==
                     CVORN_Support::TYPE_X)
            why = "no support at either end";
        if (why.IsEmpty()) {
            // A level step deeper than the beam on either side of it: the
            // bars cannot run through that support.
            auto step_too_deep = [&](long k) {
                if (k <= 0 || k >= n) return false;
                const double step = std::fabs(sizes_of(*spans[static_cast<size_t>(k)]).rise);
                const double shallower =
                    std::min(sizes_of(*spans[static_cast<size_t>(k - 1)]).depth, sizes_of(*spans[static_cast<size_t>(k)]).depth);
                return step >= shallower;
            };
            if (step_too_deep(i) || step_too_deep(i + 1))
                why = "a level step at its end is deeper than the beam";
        }
        if (why.IsEmpty()) {
            // A wall on or under the beam over its whole clear length.
            const double left_face = std::max(S.mo_Corner_UR.x, S.mo_Corner_LR.x) - S.md_X;
            const double right_face = std::min(R.mo_Corner_UL.x, R.mo_Corner_LL.x) - S.md_X;
            auto covers = [&](const std::vector<float>& walls) {
                for (size_t k = 0; k + 1 < walls.size(); k += 2) {
                    const double a = std::min(walls[k], walls[k + 1]), b = std::max(walls[k], walls[k + 1]);
                    if (a <= left_face + 0.5 && b >= right_face - 0.5) return true;
                }
                return false;
            };
            if (covers(span->get_walls_top()) || covers(span->get_walls_btm())) why = "a wall runs over the whole span";
        }
        if (!why.IsEmpty()) {
            t.mb_No_Rebar = 1;
            t.mo_No_Rebar_Why = why;
            CString text;
            text.Format("NG: beam drawing %s, span %ld (%s): %s; drawn without bars", get_name().GetString(), i + 1,
                        span->get_model_name().GetString(), why.GetString());
            CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        }
    }

    // Phase 1 at every support.
    const CKT_DrawBeams_Parameters& parameters = get_parameters_in_force();
    for (long i = 0; i < n; ++i) {
        drawing_boundary_Taiwan_phase1_setup_2D_supports(spans[static_cast<size_t>(i)], 0, mo_Supports_2D[static_cast<size_t>(i)],
                                                         parameters.md_Cover_SC, parameters.md_Rebar_CC);
        if (i == n - 1)
            drawing_boundary_Taiwan_phase1_setup_2D_supports(spans[static_cast<size_t>(i)], 1,
                                                             mo_Supports_2D[static_cast<size_t>(i + 1)],
                                                             parameters.md_Cover_SC, parameters.md_Rebar_CC);
    }
}

// ---- phase 1 ----------------------------------------------------------------------------

void CKT_DrawBeams::drawing_boundary_Taiwan_phase1_setup_2D_supports(CKT_DrawSpan* span, long side,
                                                                     CTMP_Support& support, double cover,
                                                                     double layer_distance) {
    support.mb_SRC = 0;
    if (!span || support.md_W_Support == 0.0) return;
    const CKT_DrawBeams_Parameters& parameters = get_parameters_in_force();
    const CVORN_BIM_DrawSpan_Coupler2Column& coupler = parameters.get_Coupler2Column();
    if (!coupler.mb_Enable) return;
    const CVORN_Support& below = side == 0 ? span->get_support_LD() : get_right_support(span);
    if (below.get_type() != CVORN_Support::TYPE_C) return;
    bool src = coupler.is_SRC_name("always") != 0;
    if (!src) {
        auto* column = dynamic_cast<CKT_Member_Line*>(below.get_member());
        CKT_Frame_Section* section = column ? column->get_pFrame_Section() : nullptr;
        src = section && coupler.is_SRC_name(section->get_name()) != 0;
    }
    if (!src) return;
    const double LL = support.mo_Corner_LL.x, LR = support.mo_Corner_LR.x;
    const double tL = support.mo_Corner_UL.y, tR = support.mo_Corner_UR.y;
    const double bL = support.mo_Corner_LL.y, bR = support.mo_Corner_LR.y;
    const double ce = parameters.md_Column_Extension;
    support.md_Face_L = LL;
    support.md_Face_R = LR;
    support.md_Coupler_X[0] = LL + coupler.md_Cover;
    support.md_Coupler_X[1] = LR - coupler.md_Cover;
    support.md_Coupler_X[2] = LL + coupler.md_Cover + coupler.md_T_Wall;
    support.md_Coupler_X[3] = LR - coupler.md_Cover - coupler.md_T_Wall;
    support.md_SRC_Top = std::max(tL, tR) + (support.md_W_UpColumn > 0.0 ? ce : 0.0);
    support.md_SRC_Bottom = std::min(bL, bR) - ce;
    support.mo_Levels_L.clear();
    support.mo_Levels_R.clear();
    CKT_DrawSpan* left = side == 0 ? span->get_DrawSpan_LR(0) : span;
    CKT_DrawSpan* right = side == 0 ? span : span->get_DrawSpan_LR(1);
    auto layers = [](CKT_DrawSpan* s, int face, int core, std::vector<long>& counts) {
        counts.clear();
        const CKT_Beam_Rebar_Group& group = s->get_rebar().mo_Core[core].mo_Group[face];
        for (long k = 0; k < CKT_Beam_Rebar_Group::kLayers; ++k) counts.push_back(group.ml_Num[k]);
    };
    std::vector<long> counts;
    for (int face = 0; face < 2; ++face) {
        const double sign = face == 0 ? 1.0 : -1.0;
        if (left) {
            layers(left, face, 2, counts);  // its right core
            const double y0 = face == 0 ? tL : bL;
            for (size_t k = 0; k < counts.size(); ++k)
                if (counts[k] > 0) support.mo_Levels_L.push_back(y0 - sign * cover - static_cast<double>(k) * sign * layer_distance);
        }
        if (right) {
            layers(right, face, 0, counts);  // its left core
            const double y0 = face == 0 ? tR : bR;
            for (size_t k = 0; k < counts.size(); ++k)
                if (counts[k] > 0) support.mo_Levels_R.push_back(y0 - sign * cover - static_cast<double>(k) * sign * layer_distance);
        }
    }
    support.mb_SRC = 1;
}

// ---- outline ----------------------------------------------------------------------------

void CKT_DrawBeams::drawing_boundary_Taiwan() {}
