#include "CCmd3Structure_Check_BeamRC_Section_Rectangle.h"
#include "dialog_codes.h"

#include <vector>

#include "CVORN_RebarTableCtl.h"
#include "MessageService.h"
#include "beam_rc_design.h"

IMPLEMENT_DYNAMIC(CCmd3_BeamRC_Section_Rectangle_Input, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3Structure_Check_BeamRC_Section_Rectangle, CCmd3_BeamRC_Section_Rectangle_Input)
IMPLEMENT_DYNCREATE(CCmd3Structure_Check_Ductile_BeamRC_Section_Rectangle, CCmd3_BeamRC_Section_Rectangle_Input)

namespace {

constexpr double kEs = 2040000.0;
constexpr double kEcu = 0.003;
constexpr double kResult = 5e7;

}  // namespace

// ---- the inputs ---------------------------------------------------------------------------

long CCmd3_BeamRC_Section_Rectangle_Input::MBD(unsigned, double*) { return 0; }

long CCmd3_BeamRC_Section_Rectangle_Input::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_BeamRC_Section_Rectangle_Input::OnGridNotify(unsigned long long, long long) { return 0; }

void CCmd3_BeamRC_Section_Rectangle_Input::dlg_inputs(const Rows& rows) {
    std::vector<CString> names;
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    for (long id = 0; id < table->get_count(); ++id) names.push_back(table->get_bar(id)->name);
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group(rows.captions[0]);
    dlg_item_combo(rows.captions[2], names, ml_Stirrup, 1);
    dlg_item_double(rows.captions[3], md_fc, 140, 420, 1);
    dlg_item_double(rows.captions[4], md_fy, 2800, 4200, 1);
    dlg_item_double(rows.captions[5], md_b, 25, rows.b_max, 1);
    dlg_item_double(rows.captions[6], md_d, 25, rows.d_max, 1);
    dlg_item_double(rows.captions[7], md_dP, 0, rows.dP_max, 1);
    dlg_item_group(rows.captions[1]);
    dlg_item_double(rows.captions[8], md_As_Top, 0, 1000, 1);
    dlg_item_double(rows.captions[9], md_As_Bot, 0, 1000, 1);
}

void CCmd3_BeamRC_Section_Rectangle_Input::refuse(double dP, double d) {
    CString text;
    text.Format("NG: d'=%g 須小於 d=%g", dP, d);
    AfxMessageBox(text.GetString());
}

// ---- moment strength ------------------------------------------------------------------

long CCmd3Structure_Check_BeamRC_Section_Rectangle::DLG() {
    dlg_inputs({{"1. 參數", "2. 主筋", "1.1 箍筋", "1.2 fc", "1.3 fy", "1.4 b", "1.5 d", "1.6 d'",
                 "2.1 As Top\n樑頂主筋面積", "2.2 As Bot\n樑底主筋面積"},
                400, 400, 30});
    dlg_item_group("3. 強度");
    dlg_item_double("3.1 N-Axis\n中性軸到樑頂距離", md_c, -kResult, kResult, 0);
    dlg_item_double("3.2 Mu\n樑彎矩強度", md_Mu, -kResult, kResult, 0);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Check_BeamRC_Section_Rectangle::CBS() {
    md_Beta1 = beam_RC_cal_beta1(md_fc);
    const int ok = cal_rectangle_section_momentx(0.9, 1.0, md_fc, md_fy, kEs, kEcu, md_Beta1, md_b, md_d, md_dP,
                                                 md_As_Top, md_As_Bot, md_c, md_Mu);
    dlg_flushControl_Item(nullptr);
    if (!ok) refuse(md_dP, md_d);
    return ok;
}

// ---- probable moments ------------------------------------------------------------------

long CCmd3Structure_Check_Ductile_BeamRC_Section_Rectangle::DLG() {
    dlg_inputs({{"參數", "主筋", "箍筋", "fc", "fy", "b", "d", "d'", "As Top", "As Bot"}, 100, 100, 10});
    dlg_item_group("底筋受拉");
    dlg_item_double("N-Axis", md_c_Pos, -kResult, kResult, 0);
    dlg_item_double("Mpr+", md_Mpr_Pos, -kResult, kResult, 0);
    dlg_item_group("頂筋受拉");
    dlg_item_double("N-Axis", md_c_Neg, -kResult, kResult, 0);
    dlg_item_double("Mpr-", md_Mpr_Neg, -kResult, kResult, 0);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Check_Ductile_BeamRC_Section_Rectangle::CBS() {
    md_Beta1 = beam_RC_cal_beta1(md_fc);
    const int pos = cal_rectangle_section_momentx(1.0, 1.25, md_fc, md_fy, kEs, kEcu, md_Beta1, md_b, md_d, md_dP,
                                                  md_As_Top, md_As_Bot, md_c_Pos, md_Mpr_Pos);
    const int neg = cal_rectangle_section_momentx(1.0, 1.25, md_fc, md_fy, kEs, kEcu, md_Beta1, md_b, md_d, md_dP,
                                                  md_As_Bot, md_As_Top, md_c_Neg, md_Mpr_Neg);
    dlg_flushControl_Item(nullptr);
    if (!pos || !neg) refuse(md_dP, md_d);
    return pos && neg;
}
