// The beam's part of the beam-column joint shear check: the seismic moments
// at its two ends (read from the analysis results), the probable moments of
// the two ends from the bars of the beam's drawn span with their worked
// texts, and the beam's two report lines. Moments in kgf-cm, areas in cm2,
// lengths in cm.
#include <algorithm>
#include <cmath>

#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Frame.h"
#include "CKT_Joint.h"
#include "CTALM_UnitCtl.h"
#include "CVORN_Check_BCShear_Beam.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Force.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_Siesmic_Load.h"
#include "beam_end_moments.h"
#include "joint_shear_end_forces.h"

namespace {

const char* const kIndent10 = "          ";

CVORN_Check_BCShear_Beam* record_of(CKT_Beam& beam, CKT_Frame* frame) {
    CVORN_Check_BCShear_Beam* record = beam.Check_BCShear_get_data(frame);
    if (!record) {
        CString text;
        text.Format("NG: %s, 無接頭剪力資料", beam.who_am_I().GetString());
        throw text;
    }
    return record;
}

MKT_Vector3d axis_u(CKT_Frame* frame) {
    MKT_Vector3d u(1.0, 0.0, 0.0);
    if (frame) frame->get_UVW(&u, nullptr, nullptr);
    return u;
}

CString moment_text(const CVORN_Ctl_Check_BCShear& ctl, double moment, int flag) {
    if (ctl.mp_UnitCtl) return ctl.mp_UnitCtl->moment_2_str(moment, flag);
    return CTALM_UnitCtl().moment_2_str(moment, flag);
}

}  // namespace

CVORN_Check_BCShear_Beam* CKT_Beam::Check_BCShear_init_data(CKT_Frame* frame) {
    return frame ? frame->Check_BCShear_create_data(this) : nullptr;
}

CVORN_Check_BCShear_Beam* CKT_Beam::Check_BCShear_get_data(CKT_Frame* frame) {
    return frame ? frame->Check_BCShear_get_data(this) : nullptr;
}

void CKT_Beam::Check_BCShear_read_forces(CKT_Frame* frame, long axis, CVORN_Ctl_Check_BCShear& ctl) {
    CVORN_Check_BCShear_Beam* record = record_of(*this, frame);
    if (record->mb_Forces_Read) return;
    const vorn::joint_shear::End_Forces ends = vorn::joint_shear::seismic_end_forces(*this, ctl, axis, "NG:no beam forces");
    record->mo_End_J.md_M_Seismic = std::max(std::fabs(ends.at_j->md_M2), std::fabs(ends.at_j->md_M3));
    record->mo_End_I.md_M_Seismic = std::max(std::fabs(ends.at_i->md_M2), std::fabs(ends.at_i->md_M3));
    record->mb_Forces_Read = 1;
}

void CKT_Beam_RC::Check_BCShear_calculate(CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl) {
    CVORN_Check_BCShear_Beam* record = record_of(*this, frame);
    if (record->mb_Calculated) return;
    record->mb_Calculated = 1;
    CVORN_MemberRebar_BeamRC* drawn = vorn::beam_ends::drawn_rebar(*this, false);
    const vorn::beam_ends::Section section = vorn::beam_ends::section_of(*this);

    // The left end (along U) takes the span's left core, the right end its
    // right core. The push along the frame (direction 1) pulls the bottom
    // bars at the left end and the top bars at the right end.
    MKT_Vector3d u = axis_u(frame);
    const bool against = is_reverse(u) != 0;
    CVORN_Check_BCShear_BEnd* ends[2] = {against ? &record->mo_End_J : &record->mo_End_I,
                                         against ? &record->mo_End_I : &record->mo_End_J};
    CKT_Beam_Section_Rebar_Core* cores[2] = {&drawn->mo_Core[0], &drawn->mo_Core[2]};
    for (int side = 0; side < 2; ++side) {
        const bool bottom_in_tension = (ctl.ml_Direction_ID == 1) == (side == 0);
        const vorn::beam_ends::Core_Moment m =
            vorn::beam_ends::core_moment(*cores[side], bottom_in_tension, section.b, section.h, md_Cover_TBLR[0],
                                         md_Cover_TBLR[1], *section.material, ctl.beam.fai_Mu, ctl.beam.factor_fy);
        CVORN_Check_BCShear_BEnd& end = *ends[side];
        end.md_As_Top = m.As_Top;
        end.md_As_Bot = m.As_Bot;
        end.md_Depth_Eff = m.d;
        end.md_Mp = m.Mp;
        CString text;
        text.AppendFormat(bottom_in_tension ? "%s梁頂壓力主筋: %.3lf\n" : "%s梁頂拉力主筋: %.3lf\n", kIndent10,
                          end.md_As_Top);
        text.AppendFormat(bottom_in_tension ? "%s梁底拉力主筋: %.3lf\n" : "%s梁底壓力主筋: %.3lf\n", kIndent10,
                          end.md_As_Bot);
        text.AppendFormat("%sb, h: %.0lf, %.0lf\n", kIndent10, section.b, section.h);
        text.AppendFormat("%smp: %.2lf kg-cm= %s\n", kIndent10, end.md_Mp, moment_text(ctl, end.md_Mp, 1).GetString());
        end.mo_Text = text;
    }
}

void CKT_Beam_RC::Check_BCShear_get_1_end(long end, CKT_Frame* frame, double& b, double& h,
                                          CVORN_Check_BCShear_BEnd*& rec) {
    MKT_Vector3d u = axis_u(frame);
    vorn::beam_ends::end_on_side(*this, Check_BCShear_get_data(frame), end, u, b, h, rec);
}

void CKT_Beam_RC::Check_BCShear_output(CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl, CString& out) {
    if (!Check_BCShear_get_data(frame)) return;
    double b = 0.0, h = 0.0;
    CVORN_Check_BCShear_BEnd *left = nullptr, *right = nullptr;
    Check_BCShear_get_1_end(0, frame, b, h, left);
    Check_BCShear_get_1_end(1, frame, b, h, right);
    if (!left || !right) return;
    // The columns below the I and J joints, in frame order.
    MKT_Vector3d u = axis_u(frame);
    const bool against = is_reverse(u) != 0;
    CKT_Column* column_i = get_endi() ? get_endi()->get_column_down() : nullptr;
    CKT_Column* column_j = get_endj() ? get_endj()->get_column_down() : nullptr;
    if (against) std::swap(column_i, column_j);
    auto values = [&](const CVORN_Check_BCShear_BEnd& end) {
        return vorn::beam_ends::End_Values{end.md_Depth_Eff, end.md_As_Top, end.md_As_Bot,
                                           moment_text(ctl, end.md_Mp, 0)};
    };
    CString first = vorn::beam_ends::report_line_1(*this, column_i, column_j, b, h, values(*left));
    if (against) first += " (-)";
    out.AppendFormat("%s%s\n", "", first.GetString());
    out.AppendFormat("%42s%s\n", "", vorn::beam_ends::report_line_2(values(*right)).GetString());
}
