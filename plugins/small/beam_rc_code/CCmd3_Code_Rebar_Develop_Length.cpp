#include "CCmd3_Code_Rebar_Develop_Length.h"
#include "dialog_codes.h"

#include <cmath>
#include <limits>
#include <vector>

#include "CVORN_Code.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_profile.h"

IMPLEMENT_DYNCREATE(CCmd3_Code_Rebar_Develop_Length, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3_Code_Rebar_Develop_Length";

// A stored strength outside its row's range is not used.
void read_strength(const char* key, const char* def, double lo, double hi, double& value) {
    double v = value;
    if (ini_read(kSection, key, def, nullptr, "%lf", &v) == 1 && std::isfinite(v) && v >= lo && v <= hi) value = v;
}

}  // namespace

CCmd3_Code_Rebar_Develop_Length::CCmd3_Code_Rebar_Develop_Length() {
    long bar = ml_Rebar_Longitude;
    const long count = CVORN_RebarTableCtl::get()->get_active_table()->get_count();
    if (ini_read(kSection, "ml_Rebar_Longitude", "4", nullptr, "%ld", &bar) == 1 && bar >= 0 && bar < count)
        ml_Rebar_Longitude = bar;
    read_strength("md_fc", "280.", 140, 420, md_fc);
    read_strength("md_fy", "4200.", 2800, 8000, md_fy);
    read_strength("md_fys", "2800.", 2800, 8000, md_fys);
}

CCmd3_Code_Rebar_Develop_Length::~CCmd3_Code_Rebar_Develop_Length() {
    ini_write(kSection, "ml_Rebar_Longitude", nullptr, "%ld", ml_Rebar_Longitude);
    ini_write(kSection, "md_fc", nullptr, "%.3lf", md_fc);
    ini_write(kSection, "md_fy", nullptr, "%.3lf", md_fy);
    ini_write(kSection, "md_fys", nullptr, "%.3lf", md_fys);
}

long CCmd3_Code_Rebar_Develop_Length::DLG() {
    std::vector<CString> names;
    const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table();
    for (long id = 0; id < table->get_count(); ++id) names.push_back(table->get_bar(id)->name);
    const double any = std::numeric_limits<double>::max();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 規範 土木401-93 5.3.4.2\n f=0.75-0.08x(fys-2800)/1400");
    CVORN_Code::get()->edit_ui_c5_3_4_2(this);
    dlg_item_group("2. 輸入參數, cm");
    dlg_item_combo("2.1 主筋號數", names, ml_Rebar_Longitude, 1);
    dlg_item_double("2.2 CONC強度 fc'", md_fc, 140, 420, 1);
    dlg_item_double("2.3 主筋強度 fy", md_fy, 2800, 8000, 1);
    dlg_item_double("2.4 箍筋強度 fys", md_fys, 2800, 8000, 1);
    dlg_item_group("3. 伸展與搭接長度:, cm");
    dlg_item_length("3.1 未受束制之鋼筋,ldb", md_ldb, -any, any, 1);
    dlg_item_length("3.2 柱筋,ld", md_ld_Column, -any, any, 1);
    dlg_item_length("3.3 梁上層筋,ldt", md_ldt, -any, any, 1);
    dlg_item_length("3.4 梁下層筋,ld", md_ld_Beam, -any, any, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

int CCmd3_Code_Rebar_Develop_Length::compute() {
    const int ok = CVORN_Code::get()->cal_develop_length(ml_Rebar_Longitude, md_fy, md_fc, md_fys, md_ldb, md_ldt,
                                                         md_ld_Beam);
    // Shown as the code gives them: rounded up to the whole centimetre.
    for (double* length : {&md_ldb, &md_ldt, &md_ld_Beam}) *length = CVORN_Code::round_up_length(*length);
    md_ld_Column = md_ldt;
    dlg_flushControl_Item(nullptr);
    return ok;
}

long CCmd3_Code_Rebar_Develop_Length::DoCmd() {
    // A calculator: the code's coefficients it edits are the program's, not the model's.
    set_model_changed(0);
    DLG();
    compute();
    return 0;
}

long CCmd3_Code_Rebar_Develop_Length::DBM() {
    compute();
    return 1;
}

long CCmd3_Code_Rebar_Develop_Length::CBS() { return 1; }

long CCmd3_Code_Rebar_Develop_Length::OnGridNotify(unsigned long long code, long long item) {
    return CVORN_Code::get()->OnGridNotify(this, code, item) ? 1 : 0;
}
