#include "CCmd3_Column_RC_Tables_Tool.h"
#include "dialog_codes.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "CKT_Model.h"
#include "CRecords.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"

IMPLEMENT_DYNCREATE(CCmd3_Column_RC_Tables_Tool, CCmd3)

namespace {

constexpr const char* kProfile = "CCmd3_Column_RC_Tables_Tool";
constexpr double kPi = 3.14159265358979323846;

CString number(const char* format, double v) {
    CString text;
    text.Format(format, v);
    return text;
}

}  // namespace

CCmd3_Column_RC_Tables_Tool::CCmd3_Column_RC_Tables_Tool() : mo_Control(CVORN_Capacity_Control::get_control()) {
    md_Direction_Degrees = mo_Control.md_Prec_Direction * 180.0 / kPi;
    read_names();
    profile_io(0);
}

CCmd3_Column_RC_Tables_Tool::~CCmd3_Column_RC_Tables_Tool() = default;

void CCmd3_Column_RC_Tables_Tool::profile_io(long io) {
    if (io == 0) {
        ini_read(kProfile, "mb_Reduce", "0", nullptr, "%d", &mb_Reduce);
        ini_read(kProfile, "mb_Use_Unit_Section", "0", nullptr, "%d", &mb_Use_Unit_Section);
        ini_read(kProfile, "bxh", "70 40", nullptr, "%lf  %lf", &md_bxh[0], &md_bxh[1]);
        ini_read(kProfile, "Plot_Scale_bxh", "1.e-4 1.e-4 20.0e-4", nullptr, "%lf %lf %lf", &md_Scale_bxh[0],
                 &md_Scale_bxh[1], &md_Scale_bxh[2]);
        ini_read(kProfile, "Plot_Scale_1x1", "1. 1. 0.32", nullptr, "%lf %lf %lf", &md_Scale_1x1[0],
                 &md_Scale_1x1[1], &md_Scale_1x1[2]);
        const double* scales = mb_Use_Unit_Section ? md_Scale_1x1 : md_Scale_bxh;
        std::copy(scales, scales + 3, md_Scale);
        md_b = mb_Use_Unit_Section ? 1.0 : md_bxh[0];
        md_h = mb_Use_Unit_Section ? 1.0 : md_bxh[1];
        return;
    }
    ini_write(kProfile, "mb_Reduce", nullptr, "%ld", static_cast<long>(mb_Reduce));
    ini_write(kProfile, "mb_Use_Unit_Section", nullptr, "%ld", static_cast<long>(mb_Use_Unit_Section));
    ini_write(kProfile, "bxh", nullptr, "%lf %lf", md_bxh[0], md_bxh[1]);
    ini_write(kProfile, "Plot_Scale_bxh", nullptr, "%lf %lf %lf", md_Scale_bxh[0], md_Scale_bxh[1], md_Scale_bxh[2]);
    ini_write(kProfile, "Plot_Scale_1x1", nullptr, "%lf %lf %lf", md_Scale_1x1[0], md_Scale_1x1[1], md_Scale_1x1[2]);
}

void CCmd3_Column_RC_Tables_Tool::read_names() {
    mo_Control.get_tables(mo_Names);
    ml_Table = 0;
}

void CCmd3_Column_RC_Tables_Tool::fill_angles() {
    mo_Angles.clear();
    const long n = mo_Control.ml_Direction_Steps;
    for (long i = 0; i < n; ++i) mo_Angles.push_back(number("%.4lf", i * 90.0 / static_cast<double>(n)));
    mo_Angles.push_back("90.");
    mo_Angles.push_back("ALL");
    ml_Angle = static_cast<long>(mo_Angles.size()) - 1;
}

void CCmd3_Column_RC_Tables_Tool::fill_end_ratios() {
    mo_EndRatios.clear();
    const long n = mo_Control.ml_EndRatio_Steps;
    if (n < 0) AfxMessageBox("CCmd3_Column_RC_Tables_Tool::update_dlg_item", MB_OK);
    if (n <= 0) {
        mo_EndRatios.push_back(number("%.3lf", mo_Control.md_EndRatio_Start));
    } else {
        for (long i = 0; i < n; ++i)
            mo_EndRatios.push_back(number("%.3lf", mo_Control.md_EndRatio_Start +
                                                       i * (mo_Control.md_EndRatio_End - mo_Control.md_EndRatio_Start) /
                                                           static_cast<double>(n)));
        mo_EndRatios.push_back(number("%.3lf", mo_Control.md_EndRatio_End));
    }
    ml_EndRatio = static_cast<long>(mo_EndRatios.size()) - 1;
}

void CCmd3_Column_RC_Tables_Tool::fill_ratios() {
    mo_Ratios.clear();
    const long n = mo_Control.ml_Ratio_Steps;
    for (long i = 0; i < n; ++i)
        mo_Ratios.push_back(number("%.4lf", mo_Control.md_Ratio_Start +
                                                i * (mo_Control.md_Ratio_End - mo_Control.md_Ratio_Start) /
                                                    static_cast<double>(n)));
    mo_Ratios.push_back(number("%.3lf", mo_Control.md_Ratio_End));
    mo_Ratios.push_back("ALL");
    ml_Ratio = static_cast<long>(mo_Ratios.size()) - 1;
}

long CCmd3_Column_RC_Tables_Tool::DoCmd() {
    fill_end_ratios();
    fill_ratios();
    fill_angles();
    DLG();
    adjust_table_rows();
    return KTUI_CMD_STAY;
}

long CCmd3_Column_RC_Tables_Tool::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 參數");
    dlg_item_long("1.1 互制平面方向步數(18)=90/5", mo_Control.ml_Direction_Steps, 1, 90, 1);
    dlg_item_long("1.2 曲線點數,120", mo_Control.ml_Curve_Points, 11, 999, 1);
    dlg_item_long("1.3 一端鋼筋支數,5", mo_Control.ml_Bar_Count, 5, 20, 1);
    dlg_item_long("1.4 一邊鋼筋支數,5", mo_Control.ml_Bar_Count, 5, 20, 1);
    dlg_item_group("2. 鋼筋比範圍");
    dlg_item_double("2.1 起始值(.01)", mo_Control.md_Ratio_Start, 0, 0.08, 1);
    dlg_item_double("2.2 終止值(.08)", mo_Control.md_Ratio_End, 0, 0.08, 1);
    dlg_item_long("2.3 步數(70)", mo_Control.ml_Ratio_Steps, 0, 1000, 1);
    dlg_item_group("3. 單位斷面精度");
    dlg_item_double("3.1 軸力KG(.01)", mo_Control.md_Prec_Axial, 0.0001, 0.5, 1);
    dlg_item_double("3.2 NA位置(.001)", mo_Control.md_Prec_NA_Position, 0.000001, 0.05, 1);
    dlg_item_double("3.3 NA方向(.001)", mo_Control.md_Prec_NA_Direction, 0.00001, 0.01, 1);
    dlg_item_double("3.4 互制平面方向,deg(.001)", md_Direction_Degrees, 0.0001, 2, 1);
    dlg_item_group("4.Building");
    dlg_item_buttons("清空 1/t重算 1", 0, 5, &ml_Button_Empty, &ml_Button_Recompute, nullptr);
    ml_Button_Defaults = dlg_item_button("內定值", 1);
    if (mo_Table_Caption.IsEmpty()) mo_Table_Caption.Format("所有柱表,%ld", static_cast<long>(mo_Names.size()));
    ml_Row_Table = dlg_item_combo(mo_Table_Caption, mo_Names, ml_Table, 1);
    dlg_item_group("5. 資料還原");
    dlg_item_buttons("Plot 1/t存出 1", 0, 5, &ml_Button_Plot, &ml_Button_Save, nullptr);
    dlg_item_double("5.1 Plot Scale Mx(.0001)", md_Scale[0], 0.000001, 1000000, 1);
    dlg_item_double("5.2 Plot Scale My(.0001)", md_Scale[1], 0.000001, 1000000, 1);
    dlg_item_double("5.3 Plot Scale P(.002)", md_Scale[2], 0.000001, 1000000, 1);
    dlg_item_checkbox("5.4 要折減嗎?(y)", mb_Reduce, 1);
    dlg_item_checkbox("5.5 單位斷面,1x1(N)", mb_Use_Unit_Section, 1);
    ml_Row_b = dlg_item_double(mo_Caption_b.IsEmpty() ? "5.6 b(70)" : mo_Caption_b.GetString(), md_b, 1, 600,
                               !mb_Use_Unit_Section);
    ml_Row_h = dlg_item_double("5.7 h(40)", md_h, 1, 600, !mb_Use_Unit_Section);
    dlg_item_combo("5.8 轉角", mo_Angles, ml_Angle, 1);
    ml_Row_EndRatio = dlg_item_combo("5.9 ρEnd/All", mo_EndRatios, ml_EndRatio, 1);
    dlg_item_combo("5.10 ρ=?", mo_Ratios, ml_Ratio, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

void CCmd3_Column_RC_Tables_Tool::adjust_table_rows() {
    CVORN_Capacity_Table* table = mo_Control.get_table(ml_Table);
    if (table) {
        mo_Caption_b = table->is_circle() ? "直徑(70)" : "b(70)";
        if (!table->is_circle()) {
            mo_EndRatios = {number("%.5lf", table->inq_end_ratio())};
            ml_EndRatio = std::clamp<long>(ml_EndRatio, 0, static_cast<long>(mo_EndRatios.size()) - 1);
        }
        DLG();
    }
    dlg_enableControl_Item(ml_Row_b, table && !mb_Use_Unit_Section);
    dlg_enableControl_Item(ml_Row_h, table && !table->is_circle() && !mb_Use_Unit_Section);
    dlg_enableControl_Item(ml_Row_EndRatio, table && !table->is_circle());
}

void CCmd3_Column_RC_Tables_Tool::set_defaults() {
    mo_Control.ml_Direction_Steps = 36;
    mo_Control.ml_Curve_Points = 120;
    mo_Control.md_EndRatio_Start = 0.5;
    mo_Control.md_EndRatio_End = 0.5;
    mo_Control.ml_EndRatio_Steps = 0;
    mo_Control.md_Ratio_Start = 0.01;
    mo_Control.md_Ratio_End = 0.08;
    mo_Control.ml_Ratio_Steps = 70;
    mo_Control.md_Prec_Axial = 0.001;
    mo_Control.md_Prec_NA_Position = 0.0005;
    mo_Control.md_Prec_NA_Direction = 0.0005;
    md_Direction_Degrees = 0.001;
    mo_Control.md_Prec_Direction = 1.7453292519943296e-05;
    md_Scale[0] = 1e-05;
    md_Scale[1] = 1e-05;
    md_Scale[2] = 0.001;
    mb_Use_Unit_Section = 0;
    md_b = 70;
    md_h = 40;
    ml_Angle = ml_EndRatio = ml_Ratio = 0;
    dlg_flushControl_Item(nullptr);
}

long CCmd3_Column_RC_Tables_Tool::chosen_plane() const {
    const long n = mo_Control.ml_Direction_Steps;
    if (ml_Angle < 0 || ml_Angle > n) return -1;
    // Entry k is the plane k × 90° / n from the x moment axis; the table
    // counts its planes from the y moment axis.
    return n - ml_Angle;
}

long CCmd3_Column_RC_Tables_Tool::chosen_ratio() const {
    return ml_Ratio >= 0 && ml_Ratio + 1 < static_cast<long>(mo_Ratios.size()) ? ml_Ratio : -1;
}

int CCmd3_Column_RC_Tables_Tool::plot_table() {
    CVORN_Capacity_Table* table = mo_Control.get_table(ml_Table);
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!mo_Control.is_ready() || !table) {
        AfxMessageBox("NG: no data", MB_OK);
        return 0;
    }
    auto* collection = new CRecords<CRecord*>;
    collection->set_name(table->inq_name());
    collection->set_mmErasable(1);
    if (!building || !building->add_record(collection)) {
        delete collection;
        return 0;
    }
    table->plot(collection, mb_Reduce, md_Scale, md_b, md_h, table->is_circle() ? 0 : chosen_plane(), chosen_ratio(),
                mo_Control.inq_ratios());
    collection->set_node_expand(0, 0);
    return 1;
}

CString CCmd3_Column_RC_Tables_Tool::save_table() {
    CVORN_Capacity_Table* table = mo_Control.get_table(ml_Table);
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!mo_Control.is_ready() || !table) {
        AfxMessageBox("NG: no data", MB_OK);
        return CString();
    }
    CString name = table->inq_name();
    name.Replace(".", "_");
    CString path;
    path.Format("%s/%s.txt", building ? building->get_database_filepath().GetString() : ".", name.GetString());
    CString text;
    const long plane = table->is_circle() ? 0 : chosen_plane();
    const long first = plane < 0 ? 0 : plane, last = plane < 0 ? table->inq_direction_count() - 1 : plane;
    for (long i = first; i <= last; ++i)
        table->write_2_string(text, mb_Reduce, md_b, md_h, i, chosen_ratio(), mo_Control.inq_ratios());
    if (!vorn::write_file_atomically(path.str(), text.str())) {
        CString message;
        message.Format("NG:無法開啟 %s", path.GetString());
        AfxMessageBox(message, MB_OK);
        return CString();
    }
    KTUI_invoke_text_editor(path, 0);
    return path;
}

long CCmd3_Column_RC_Tables_Tool::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    const void* var = nullptr;
    CString caption;
    for (const CVORN_DlgRow& r : dlg_rows())
        if (r.id == id) var = r.var, caption = r.caption;
    if (code == kGridValueChanged) {
        if (var == &mo_Control.ml_Direction_Steps) fill_angles(), DLG();
        if (var == &mo_Control.md_Ratio_Start || var == &mo_Control.md_Ratio_End || var == &mo_Control.ml_Ratio_Steps)
            fill_ratios(), DLG();
        if (var == &md_Direction_Degrees) mo_Control.md_Prec_Direction = md_Direction_Degrees / 180.0 * kPi;
        if (var == &md_Scale[0] || var == &md_Scale[1] || var == &md_Scale[2])
            std::copy(md_Scale, md_Scale + 3, mb_Use_Unit_Section ? md_Scale_1x1 : md_Scale_bxh);
        if ((var == &md_b || var == &md_h) && !mb_Use_Unit_Section) md_bxh[0] = md_b, md_bxh[1] = md_h;
        return 0;
    }
    if (code == kGridChoiceChanged && var == &ml_Table) {
        adjust_table_rows();
        return 0;
    }
    if (code == kGridButton && var == &mb_Use_Unit_Section) {
        if (mb_Use_Unit_Section) {
            md_bxh[0] = md_b, md_bxh[1] = md_h;
            md_b = md_h = 1.0;
            std::copy(md_Scale_1x1, md_Scale_1x1 + 3, md_Scale);
        } else {
            md_b = md_bxh[0], md_h = md_bxh[1];
            std::copy(md_Scale_bxh, md_Scale_bxh + 3, md_Scale);
        }
        dlg_enableControl_Item(ml_Row_b, !mb_Use_Unit_Section);
        dlg_enableControl_Item(ml_Row_h, !mb_Use_Unit_Section);
        dlg_flushControl_Item(nullptr);
        return 0;
    }
    if (code == kGridButton && id == ml_Button_Defaults) {
        set_defaults();
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    const long count = static_cast<long>(mo_Names.size());
    if (id == ml_Button_Empty || id == ml_Button_Recompute) {
        const bool empty = id == ml_Button_Empty;
        if (count == 0) {
            AfxMessageBox(empty ? "尚無柱表:無需清空" : "尚無柱表:無需重算", MB_OK);
            return 0;
        }
        CString question;
        if (empty) {
            question.Format("要刪除檔案中的所有柱表(%ld個) ?\n", count);
            if (mo_Control.is_ready()) question += "注意:被刪除之內容,將無法復原,爾後需要時,本程式會自動產生";
            if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
            mo_Control.empty_tables();
        } else {
            question.Format(mo_Control.is_ready() ? "放棄現有資料,依據新參數重算 %ld 個柱表 ? \n"
                                                  : "尚無資料,要計算 %ld 個柱表 ? \n",
                            count);
            if (AfxMessageBox(question, MB_YESNO) == IDNO) return 0;
            mo_Control.compute_and_write_tables_all();
        }
        read_names();
        mo_Table_Caption.Format("所有柱表 %ld", static_cast<long>(mo_Names.size()));
        DLG();
        adjust_table_rows();
        return 0;
    }
    if (id == ml_Button_Plot) plot_table();
    if (id == ml_Button_Save) save_table();
    return 0;
}
