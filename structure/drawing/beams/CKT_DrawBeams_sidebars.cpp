// The side bars of a span in the continuous elevation: horizontal lines
// spread over the depth between the slabs and the bar layers, gathered by
// one leader to one text.
#include <algorithm>
#include <cmath>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Parameter_RC_Slab.h"
#include "CTMP_Support.h"
#include "CVORN_RebarTableCtl.h"

namespace {

constexpr long kKind_Torsion_Line = 13;
constexpr long kKind_Torsion_Guide = 14;
constexpr long kKind_Torsion_Text = 15;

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

void CKT_DrawBeams::drawing_rebar_Taiwan_sidebars(CKT_DrawSpan& span, const CTMP_Support& S_L,
                                                  const CTMP_Support& S_R, int first, int last) {
    const CVORN_MemberRebar_BeamRC& rebar = span.get_rebar();
    CTeam_Rebar bars;
    bars.ml_Size = rebar.ml_Torsion_Size;
    bars.ml_Num = rebar.ml_Torsion_Num;
    if (bars.is_empty()) return;
    if (bars.ml_Size < 0) {
        report_span(span, "side bars without a bar size; drawn without side bars");
        return;
    }
    const CKT_DrawBeams_Parameters& P = get_parameters_in_force();
    const double top = S_L.md_Top_R;
    const double bottom = top - span.get_depth();
    double slab_top = 0.0, slab_bottom = 0.0;
    if (CKT_Floor* start = get_floor_start()) {
        slab_top = start->get_mpParameter_RC_Slab()->get_Thickness();
        slab_bottom = start->get_mpParameter_RC_Slab()->get_Thickness_Lower();
    }

    // The band the lines spread over.
    const double upper = std::min(top - (P.md_Rebar_CC + P.md_Cover_SC), top - slab_top) - P.md_Torsion_Top_Slab_Distance;
    const double lower =
        std::max(bottom + P.md_Rebar_CC + P.md_Cover_SC, bottom + slab_bottom) + P.md_Torsion_Btm_Slab_Distance;
    const long n = bars.ml_Num;
    if (!std::isfinite(upper) || !std::isfinite(lower) || upper < lower || (n > 1 && !(upper > lower))) {
        CString why;
        why.Format("%ld side bars have no depth to spread over (band from %.1f to %.1f cm); drawn without side bars",
                   n, upper - bottom, lower - bottom);
        report_span(span, why.GetString());
        return;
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
    push_attribute(kKind_Torsion_Line);
    for (double y : heights) push_seg(x0, y, x1, y);

    // Leader and text.
    const double left_face = S_L.mo_Corner_LR.x, right_face = S_R.mo_Corner_LL.x;
    const double xv = (1.0 - P.md_Torsion_VLine_Position) * left_face + P.md_Torsion_VLine_Position * right_face +
                      P.md_Torsion_Text_DX_VLine_To_Corner;
    const double lowest = heights.back();
    double yt = (P.torsion.m_Guide.get_value() == 0 ? bottom : lowest) + P.md_Length_Torsion_Text_Guide_Ydif;
    if (std::fabs(yt - lowest) < P.md_X_Arrow) yt = lowest - P.md_X_Arrow - 0.5;
    std::vector<MKT_Vector2d> points;
    for (double y : heights) points.emplace_back(xv, y);
    points.emplace_back(xv, yt);
    points.emplace_back(xv + P.md_Length_Torsion_Text_Guide, yt);
    push_attribute(kKind_Torsion_Guide);
    push_guide_ply(kKind_Torsion_Guide, points, P.mb_Guide_With_Arrow ? static_cast<int>(n) : 0);
    push_attribute(kKind_Torsion_Text);
    push_ctl_text(kKind_Torsion_Text, xv + P.md_Length_Torsion_Text_Guide + P.md_Length_Rebar_Text_Guide_Space, yt,
                  inq_text_torsion(bars, P.mo_Rebar_Connecting_Str.GetString(), P.ml_Torsion_Rebar_Text_Type).GetString());
}
