// The RC beam's part of the column ductility check: the probable moments of
// its two ends from the bars drawn for it, their worked text for the
// report. Moments in kgf·cm.
#include "CDuctile_Column.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Material.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "beam_end_moments.h"

namespace be = vorn::beam_ends;

namespace {

// The core of end 0 (I) or 1 (J): with the beam running along its frame
// the I end takes the span's left core, otherwise the right one.
CKT_Beam_Section_Rebar_Core& end_core(CVORN_MemberRebar_BeamRC& rebar, int frame_direction, long end) {
    const bool left = (frame_direction == 1) == (end == 0);
    return rebar.mo_Core[left ? 0 : 2];
}

bool section_of(CKT_Beam_RC& beam, be::Section& out) {
    try {
        out = be::section_of(beam);
    } catch (const CString&) {
        return false;
    }
    return true;
}

}  // namespace

void CKT_Beam_RC::Ductile_calculate(CDuctile_Beam& rec, CVORN_Ctl_Ductile& ctl) {
    CVORN_MemberRebar_BeamRC* drawn = be::drawn_rebar(*this, true);
    be::Section section;
    if (!drawn || !section_of(*this, section)) return;
    for (long end = 0; end < 2; ++end) {
        CKT_Beam_Section_Rebar_Core& core = end_core(*drawn, inq_FrameDirection(), end);
        for (int c = 0; c < 2; ++c) {
            const be::Core_Moment m =
                be::core_moment(core, c == 0, section.b, section.h, md_Cover_TBLR[0], md_Cover_TBLR[1],
                                *section.material, ctl.beam.fai_Mu, ctl.beam.factor_fy);
            CDuctile_BEnd& out = rec.mo_End[end][c];
            out.md_As1 = m.As_Top;
            out.md_As2 = m.As_Bot;
            out.md_d = m.d;
            out.md_Mp = c == 0 ? m.Mp : ctl.beam.md_T_Shape_Effect * m.Mp;
        }
    }
}

void CKT_Beam_RC::Ductile_calculate_Mp_output(long end, long sway, CVORN_Ctl_Ductile& ctl, CString& out,
                                              const CString& indent) {
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    CKT_DrawSpan* span = part.search_DrawSpan(*this);
    if (!span) {
        out += "無繪圖梁";
        return;
    }
    if (!part.DrawSpan_is_ready_rebar(*span)) {
        out += "無配筋資料";
        return;
    }
    be::Section section;
    if (!section_of(*this, section)) {
        out += "無斷面資料";
        return;
    }
    const int direction = inq_FrameDirection();
    CKT_Beam_Section_Rebar_Core& core = end_core(part.DrawSpan_rebar(*span), direction, end);
    const bool top = direction == 1 ? (end == 1) == (sway == 1) : (end == 1) != (sway == 1);
    const be::Core_Moment m = be::core_moment(core, !top, section.b, section.h, md_Cover_TBLR[0], md_Cover_TBLR[1],
                                              *section.material, ctl.beam.fai_Mu, ctl.beam.factor_fy);
    const double c = section.h - m.d;
    const char* in = indent.GetString();
    out.AppendFormat("%s梁IJ方向與構架方向: %s", in, direction == 0 ? "反向\n" : "同向:\n");
    out.AppendFormat("%sb x h = %.0lf x %.0lf, d'= %.2lf\n", in, section.b, section.h, c);
    const double fy = section.material->get_fy();
    out.AppendFormat("%sfc'= %.0lf  fy= %.0lf x %.3lf= %.0lf\n", in, section.material->get_fc(), fy,
                     ctl.beam.factor_fy, fy * ctl.beam.factor_fy);
    if (!top) {
        out.AppendFormat("%s梁頂主筋: %.3lf, 為壓力筋\n", in, m.As_Top);
        out.AppendFormat("%s梁底主筋: %.3lf, 為拉力筋\n", in, m.As_Bot);
        out.AppendFormat("%sMp = %s\n", in, ctl.convert_M(m.Mp, "%.2lf", 0).GetString());
        return;
    }
    out.AppendFormat("%s梁頂主筋: %.3lf, 為拉力筋\n", in, m.As_Top);
    out.AppendFormat("%s梁底主筋: %.3lf, 為壓力筋\n", in, m.As_Bot);
    out.AppendFormat("%sMp = %s\n", in, ctl.convert_M(m.Mp, "%.2lf", 0).GetString());
    out.AppendFormat("%s梁頂筋受拉力,應考慮T梁效應:\n", in);
    const double T = ctl.beam.md_T_Shape_Effect;
    out.AppendFormat("%sMp = %s x %.3lf = %s\n", in, ctl.convert_M(m.Mp, "%10.2lf", 1).GetString(), T,
                     ctl.convert_M(m.Mp * T, "%10.2lf", 1).GetString());
}
