#include "CCmd3_ColumnCheck_Column_RC_1.h"

#include <cstdlib>
#include <map>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Material.h"
#include "CVORN_Capacity_Table.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "column_check_support.h"
#include "model_folder.h"
#include "string_helpers.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3_ColumnCheck_Column_RC_1, CCmd3)

namespace {

// "all" (or nothing) is 0; a number n from 1 to count is n; else -1.
long list_choice(const CString& text, size_t count) {
    if (text.IsEmpty() || text.CompareNoCase("all") == 0) return 0;
    char* end = nullptr;
    const long n = std::strtol(text.GetString(), &end, 10);
    if (*end != '\0' || n < 1 || static_cast<size_t>(n) > count) return -1;
    return n;
}

}  // namespace

CCmd3_ColumnCheck_Column_RC_1::CCmd3_ColumnCheck_Column_RC_1() {
    set_model_changed(0);
    mp_Building = dynamic_cast<CKT_Building*>(get_database());
}

void CCmd3_ColumnCheck_Column_RC_1::choose(CKT_Column_RC* column) {
    mp_Column = column;
    mo_Name.Empty();
    mo_Section.Empty();
    mo_Bars.Empty();
    md_Height = 999.0;
    ml_Stations = 0;
    mb_Forces_Ready = 0;
    mo_File_List.assign(1, "ALL");
    mo_Load_List.assign(1, "ALL");
    mo_Station_List.assign(1, "ALL");
    if (!column) return;
    std::vector<CKT_ForceFile*>& files = column->inq_ForceFiles();
    for (size_t j = 0; j < files.size(); ++j) {
        CString item;
        item.Format("%ld %s %ld %ld", static_cast<long>(j) + 1, files[j]->get_filename().GetString(),
                    files[j]->get_basic_load_count(), files[j]->get_LoadingCombination_EQ_count());
        mo_File_List.push_back(item);
    }
    long count = 0;
    CString why;
    mb_Forces_Ready = column->read_forces(count, why) != 0 && !files.empty() ? 1 : 0;
    if (!mb_Forces_Ready) {
        CString message;
        message.Format("NG:內力資料不足\n  %s", why.GetString());
        CKTUI_Manager::get()->report_error(message);
    }
    if (!files.empty())
        for (long k = 0; k < files[0]->get_LoadingCombination_EQ_count(); ++k) {
            CString item;
            item.Format("%ld %s", k + 1, files[0]->get_moLoadNames_Combination(k).GetString());
            mo_Load_List.push_back(item);
        }
    const std::vector<double>& locations = *column->get_Loc_array();
    for (size_t s = 0; s < locations.size(); ++s) {
        CString item;
        item.Format("%ld %.3f", static_cast<long>(s) + 1, locations[s]);
        mo_Station_List.push_back(item);
    }
    auto* story = static_cast<CKT_Floor*>(column->get_ancestor(RUNTIME_CLASS(CKT_Floor)));
    const CString group = column->CKT_Member_Line::get_Group_Name();
    mo_Name.Format("%s  %s, %s", story ? story->get_name().GetString() : "", group.IsEmpty() ? "?" : group.GetString(),
                   column->get_name().GetString());
    mo_Section = column->get_dimension();
    md_Height = column->inq_c2c_length();
    ml_Stations = column->get_Loc_count();
    if (CKT_Material* material = column->get_material()) {
        md_fc = material->get_fc();
        md_fy = material->get_fy();
        md_fys = material->get_fys();
    }
    if (CKT_DrawColumns* drawing = column->ColumnCheck_drawing()) {
        drawing->get_info(", ", nullptr, "", mo_Bars);
    }
    mo_File.Format("tmp-%s-%s.txt", column_check_safe_name(story ? story->get_name() : CString()).GetString(),
                   column_check_safe_name(column->get_name()).GetString());
}

long CCmd3_ColumnCheck_Column_RC_1::DoCmd() {
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    mo_Path = model_folder(*mp_Building);
    choose(mp_Column);
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_ColumnCheck_Column_RC_1::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!mp_Building || !mp_Building->check_if_ready()) {
        CKTUI_Manager::get()->report_error("No data!");
        return KTUI_CMD_FAILED;
    }
    mo_Path = model_folder(*mp_Building);
    std::map<CString, CString> table;
    string_2_table(args, table, "=", ";");
    CString named = vorn::typed_arg(table, "column");
    named.Replace(":", " ");
    named.Trim();
    const int blank = named.Find(' ');
    CKT_Column_RC* column = nullptr;
    if (blank > 0) {
        const CString story_name = named.Left(blank), column_name = CString(named.Mid(blank + 1)).Trim();
        std::vector<CKT_Floor*> stories;
        mp_Building->get_FloorVector_No_Dummy_Base(stories);
        for (CKT_Floor* story : stories)
            if (story->get_name() == story_name) column = dynamic_cast<CKT_Column_RC*>(story->get_column(column_name.GetString()));
    }
    if (!column) {
        vorn::refuse_command("點選桿件 或輸入名稱", named);
        return KTUI_CMD_FAILED;
    }
    choose(column);
    const long file = list_choice(vorn::typed_arg(table, "forcefile"), mo_File_List.size() - 1);
    const long load = list_choice(vorn::typed_arg(table, "load"), mo_Load_List.size() - 1);
    const long station = list_choice(vorn::typed_arg(table, "station"), mo_Station_List.size() - 1);
    if (file < 0 || load < 0 || station < 0) {
        vorn::refuse_command("NG: forcefile=, load=, station= all 或序號 (1..)");
        return KTUI_CMD_FAILED;
    }
    mb_Choose_Forces = file || load || station ? 1 : 0;
    ml_File = file;
    ml_Load = load;
    ml_Station = station;
    if (!check()) return KTUI_CMD_FAILED;
    CString done;
    done.Format("Column check of %s: %s\n  NG= %ld\n", mo_Name.GetString(), mo_Written.GetString(), ml_NG);
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}

long CCmd3_ColumnCheck_Column_RC_1::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(200, "計算", 1);
    dlg_item_Defbutton(202, "離開", 1);
    dlg_item_group("1. 一般參數");
    dlg_item_text("1.1 柱名", mo_Name, 0, 0);
    dlg_item_text("1.2 斷面", mo_Section, 0, 0);
    dlg_item_double("1.3 柱高", md_Height, 25, 5000, 0);
    dlg_item_long("1.4 內力斷面數", ml_Stations, 0, 999, 0);
    dlg_item_group("2. 材料");
    dlg_item_double("2.1 fc", md_fc, 0, 1e6, 0);
    dlg_item_double("2.2 fy", md_fy, 0, 1e6, 0);
    dlg_item_double("2.3 fys", md_fys, 0, 1e6, 0);
    dlg_item_text("2.4 主筋", mo_Bars, 0, 0);
    dlg_item_group("3. 內力選項");
    dlg_item_checkbox("指定內力:", mb_Choose_Forces, 1);
    dlg_item_combo("--內力檔案", mo_File_List, ml_File, mb_Choose_Forces);
    dlg_item_combo("--載重序號", mo_Load_List, ml_Load, mb_Choose_Forces);
    dlg_item_combo("--載重位置", mo_Station_List, ml_Station, mb_Choose_Forces);
    dlg_item_group("4. 輸出選項");
    dlg_item_text("Path", mo_Path, 0, 0);
    dlg_item_text("file", mo_File, 0, 0);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_ColumnCheck_Column_RC_1::OnGridNotify(unsigned long long code, long long item) {
    if (code == 20) DLG();
    dlg_flushControl_Item();
    (void)item;
    return 0;
}

long CCmd3_ColumnCheck_Column_RC_1::LBD(unsigned, double*) {
    MessageBeep(MB_ICONWARNING);
    return 0;
}

long CCmd3_ColumnCheck_Column_RC_1::CBS() {
    if (!check()) return 0;
    call_UIM_CMD("redraw 1 all");
    return 1;
}

int CCmd3_ColumnCheck_Column_RC_1::check() {
    if (!mp_Column) {
        vorn::refuse_command("點選桿件 或輸入名稱");
        return 0;
    }
    std::vector<CVORN_ForceID> ids;
    std::vector<CVORN_Force> forces;
    const bool chosen = mb_Choose_Forces != 0;
    if (mb_Forces_Ready) {
        std::vector<CKT_ForceFile*>& files = mp_Column->inq_ForceFiles();
        const long stations = mp_Column->get_Loc_count();
        try {
            for (size_t j = 0; j < files.size(); ++j) {
                if (chosen && ml_File && static_cast<long>(j) != ml_File - 1) continue;
                for (long k = 0; k < files[j]->get_LoadingCombination_EQ_count(); ++k) {
                    if (chosen && ml_Load && k != ml_Load - 1) continue;
                    for (long s = stations - 1; s >= 0; --s) {
                        if (chosen && ml_Station && s != ml_Station - 1) continue;
                        CVORN_ForceID id;
                        id.set(1, static_cast<long>(j), k, s);
                        CVORN_Force force;
                        mp_Column->cal_combination_force(static_cast<long>(j), k, s, force);
                        ids.push_back(id);
                        forces.push_back(force);
                    }
                }
            }
        } catch (const CString& why) {
            vorn::refuse_command("NG:內力資料不足", why);
            return 0;
        }
    }
    CKT_DrawColumns* drawing = mp_Column->ColumnCheck_drawing();
    CVORN_Capacity_Table* raw = nullptr;
    CString why;
    try {
        if (drawing) mp_Column->PM_Surface_create(raw);
    } catch (const CString& text) {
        why = text;
        delete raw;
        raw = nullptr;
    }
    std::unique_ptr<CVORN_Capacity_Table> table(raw);
    CString report;
    std::vector<MKT_Vector3d> points;
    ml_NG = mp_Column->ColumnCheck_calculate(static_cast<CKT_Floor*>(mp_Column->get_ancestor(RUNTIME_CLASS(CKT_Floor))), report, drawing, table.get(), ids,
                                             forces, &points);
    CString text;
    text.Format("checking results: NG = %ld%s\n", ml_NG, ml_NG > 0 ? " ***" : "");
    if (!why.IsEmpty()) text += why + "\n";
    text += report;
    const CString path = vorn::folder_with_separator(mo_Path) + mo_File;
    if (!KTUI_invoke_text_editor2(path.GetString(), 0, text.GetString(), 0)) return 0;
    mo_Written = path;
    return 1;
}
