// The RC column's hooks of the beam-column joint-shear check: the end
// moments of a seismic load into the column's record, and the column shear
// from the end moments the check assigned.
#include <algorithm>
#include <cmath>

#include "CKT_Column_RC.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Model.h"
#include "CVORN_Check_BCShear_Column.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Ctl_UShear.h"
#include "CVORN_Force.h"
#include "CVORN_Siesmic_Load.h"
#include "column_in_frame.h"
#include "joint_shear_end_forces.h"
#include "model_of.h"

CVORN_Check_BCShear_Column* CKT_Column::Check_BCShear_init_data(CKT_Frame* frame) {
    return frame ? frame->Check_BCShear_create_data(this) : nullptr;
}

CVORN_Check_BCShear_Column* CKT_Column::Check_BCShear_get_data(CKT_Frame* frame) {
    return frame ? frame->Check_BCShear_get_data(this) : nullptr;
}

void CKT_Column::Check_BCShear_read_forces(CKT_Frame* frame, long entry, CVORN_Ctl_Check_BCShear& ctl) {
    CVORN_Check_BCShear_Column* record = Check_BCShear_get_data(frame);
    CString text;
    if (!record) {
        text.Format("NG: %s, 無接頭剪力資料", who_am_I().GetString());
        throw text;
    }
    if (record->mb_Forces_Read) return;
    const vorn::joint_shear::End_Forces ends = vorn::joint_shear::seismic_end_forces(*this, ctl, entry, "NG:no column forces");
    CVORN_Force* top = ends.at_j;
    CVORN_Force* bottom = ends.at_i;
    record->mb_Forces_Read = 1;
    // The moment in the frame's plane (column_in_frame.h): M3 for a column
    // whose local 2 axis runs along the frame, M2 for one across it; the
    // moment across the frame bends no joint of this frame.
    MKT_Vector3d u(1.0, 0.0, 0.0);
    if (frame) frame->get_UVW(&u, nullptr, nullptr);
    const Column_In_Frame in = column_in_frame(*this, u);
    record->mo_End_J.md_M_Seismic = std::fabs(in.moment(*top));
    record->mo_End_I.md_M_Seismic = std::fabs(in.moment(*bottom));
}

void CKT_Column_RC::Check_BCShear_calculate(CKT_Frame* frame, CVORN_Ctl_Check_BCShear& ctl) {
    const CString indent = "     ";
    const CString who = who_am_I();
    CString text;
    CVORN_Check_BCShear_Column* record = Check_BCShear_get_data(frame);
    if (!record) {
        text.Format("NG: %s, 無接頭剪力資料", who.GetString());
        throw text;
    }
    if (record->mb_Calculated) return;
    record->mb_Calculated = 1;
    CKT_Frame_Section* section = get_pFrame_Section();
    if (!dynamic_cast<CKT_Frame_Section_Rectangle*>(section) && !dynamic_cast<CKT_Frame_Section_Circle*>(section)) {
        text.Format("%s: error, non rectangle or circle section", who.GetString());
        throw text;
    }
    auto* building = model_of(this);
    CVORN_Ctl_UShear* ushear = building ? building->UShear_get_ctl() : nullptr;
    const bool allow_empty = ushear && ushear->mb_Allowed_Member_With_Empty_RebarData;
    CKT_Drawing_Part& part = CKT_Drawing_Part::get();
    CKT_DrawColumns* drawing = search_DrawColumns();
    if (!drawing) {
        if (allow_empty) return;
        text.Format("柱配筋圖中,查無資料=%s", who.GetString());
        throw text;
    }
    if (!part.DrawColumns_is_ready_rebar(*drawing)) {
        if (allow_empty) return;
        text.Format("無配筋資料,無法計算塑性彎矩, %s", who.GetString());
        throw text;
    }
    if (ctl.column.method == 0 && !record->mb_Forces_Read) {
        text.Format("NG: no force, %s", who.GetString());
        throw text;
    }
    // The column's shear over its story height (joint to joint), not its
    // clear height: the end moments are those at the joints, and the smaller
    // Ve takes less off the joint's Vu = T1 + C2 - Ve (the conservative
    // reading of 21.7.2.1).
    const double story = inq_c2c_length();
    if (!(story > 0.0)) {
        text.Format("NG: %s, 柱高為零", who.GetString());
        throw text;
    }
    const double top = record->mo_End_J.md_M, bottom = record->mo_End_I.md_M;
    record->md_Ve = (top + bottom) / story;
    record->mo_Text.AppendFormat("%sVe = (上端+下端)/h = (%.0lf + %.0lf)/%.0lf = %.0lf kg\n", indent.GetString(), top,
                                 bottom, story, record->md_Ve);
}
