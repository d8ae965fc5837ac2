/*
 * Checks one RC column against its member forces, shows its data in a dialog and writes a report,
 * with the P-M curves and a plot in the model on request. A column comes from a pick, a
 * notification or a name in the arguments. choose() then fills what the dialog shows and what
 * check() needs, so it must run before check(). The file, load and station lists hold "ALL" at
 * index 0, which makes a selection n mean entry n - 1 and 0 mean no restriction. The highlight on
 * a picked column is temporary and is taken back before the next pick and on destruction.
 */
#include "CCmd3_ColumnCheck_Column_RC_1.h"
#include "dialog_codes.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Polyline.h"
#include "CRecords.h"
#include "CTALM_Entity_Attribute.h"
#include "KTUI_pick.h"
#include "KTUI_profile.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Material.h"
#include "CVORN_Capacity_Table.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "column_axes.h"
#include "column_check.h"
#include "column_check_support.h"
#include "model_folder.h"
#include "safe_file_name.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_ColumnCheck_Column_RC_1", {
    {.name = "column", .type = vorn::ArgType::Text, .help = "the column: <story> <column> (or <story>:<column>)"},
    {.name = "forcefile", .type = vorn::ArgType::Text, .help = "the force file by its number (1..), or all",
     .def = "all"},
    {.name = "load", .type = vorn::ArgType::Text, .help = "the load by its number (1..), or all", .def = "all"},
    {.name = "station", .type = vorn::ArgType::Text, .help = "the station by its number (1..), or all", .def = "all"},
    {.name = "plot", .type = vorn::ArgType::Yes, .help = "draw the P-M surface"},
    {.name = "plot_scale", .type = vorn::ArgType::Reals, .help = "the plot's scales of Mx, My and P", .lo = 1e-6,
     .hi = 1e6, .min_n = 3, .max_n = 3, .bad = "NG: plot_scale=%s: Mx, My, P (1e-6 .. 1e6)"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_ColumnCheck_Column_RC_1, CCmd3)

namespace {

// "all" (or nothing) is 0; a number n from 1 to count is n; else -1.
long list_choice(const CString& text, size_t count) {
    if (text.IsEmpty() || text.CompareNoCase("all") == 0) return 0;
    long n = 0;
    // The test for n < 1 stands before the cast, which would turn a negative number into a huge
    // one. With a count of 3, "3" gives 3, while "0", "4" and "abc" give -1.
    if (!text_to_long(text.GetString(), n) || n < 1 || static_cast<size_t>(n) > count) return -1;
    return n;
}

// The drawn main bars ("12-#8 4-#6") and the hoops of the joint, confined
// and middle zones of a column drawing.
void drawn_bars(CKT_DrawColumns& drawing, CString& bars, CString hoops[3]) {
    std::map<long, long> counts;
    drawing.inq_rebars(counts);
    auto* ctl = static_cast<CKT_DrawCtl_Column*>(drawing.get_ancestor(RUNTIME_CLASS(CKT_DrawCtl_Column)));
    // A drawing outside a CKT_DrawCtl_Column has no parameters to read, so shape method 1 is used.
    bars = column_rebars_text(counts, ctl ? ctl->get_Parameters().ml_Method_Rebar_Shapes : 1);
    bars.Trim();
    // Zones 0, 1 and 2 fill the dialog's 2.5, 2.6 and 2.7. A drawing that is neither rectangular
    // nor circular leaves the texts as they came in, which is why choose() empties them first.
    for (long zone = 0; zone < 3; ++zone) {
        if (auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(&drawing))
            hoops[zone] = rect->get_stirrup(zone).inq_text();
        else if (auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(&drawing))
            hoops[zone] = circ->get_stirrup(zone).inq_text();
    }
}

}  // namespace

namespace {

// The profile section for both reading and writing; under another name the saved plot settings
// would no longer be found.
const char* const kProfile = "CCmd3_Column_RC_Tables_Tool";

}  // namespace

CCmd3_ColumnCheck_Column_RC_1::CCmd3_ColumnCheck_Column_RC_1() {
    set_model_changed(0);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    // Read here and written back by the destructor, so a plot= or plot_scale= given as an argument
    // also becomes the setting of the next run.
    profile_io(0);
}

CCmd3_ColumnCheck_Column_RC_1::~CCmd3_ColumnCheck_Column_RC_1() {
    if (take_back_highlight()) call_UIM_CMD("redraw 1 all");
    profile_io(1);
}

void CCmd3_ColumnCheck_Column_RC_1::profile_io(long write) {
    if (write) {
        ini_write(kProfile, "mb_Draw_PM_Surface", nullptr, "%ld", static_cast<long>(mb_Draw_PM_Surface));
        ini_write(kProfile, "Plot_Scale_bxh", nullptr, "%lf %lf %lf", md_Plot_Scale[0], md_Plot_Scale[1],
                  md_Plot_Scale[2]);
        return;
    }
    long on = 0;
    ini_read(kProfile, "mb_Draw_PM_Surface", "0", nullptr, "%ld", &on);
    mb_Draw_PM_Surface = on ? 1 : 0;
    double scales[3] = {0.0, 0.0, 0.0};
    // The scales are read into a local array and copied only when all three parse and are
    // positive. A stored "1 2" yields two values, and md_Plot_Scale keeps what it had; a zero
    // scale would flatten the plot along that axis.
    if (ini_read(kProfile, "Plot_Scale_bxh", "1.e-4 1.e-4 20.0e-4", nullptr, "%lf %lf %lf", &scales[0], &scales[1],
                 &scales[2]) == 3 &&
        scales[0] > 0.0 && scales[1] > 0.0 && scales[2] > 0.0)
        std::copy(scales, scales + 3, md_Plot_Scale);
}

// Clears the former column's texts and lists before loading the new one, so a null column leaves a
// blank dialog whose three lists hold just "ALL".
void CCmd3_ColumnCheck_Column_RC_1::choose(CKT_Column_RC* column) {
    mp_Column = column;
    mo_Name.Empty();
    mo_Section.Empty();
    mo_Bars.Empty();
    for (CString& hoop : mo_Hoops) hoop.Empty();
    // A filler for the time no column is chosen; it lies within the 25 to 5000 the dialog gives
    // for this item.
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
    // Ready needs a successful read, a count above zero and at least one force file. Failing that,
    // the reason is shown but the name, section and bars are still filled in, and check() later
    // runs with no forces.
    mb_Forces_Ready = column->read_forces(count, why) != 0 && count > 0 && !files.empty() ? 1 : 0;
    if (!mb_Forces_Ready) {
        CString message;
        message.Format("NG:內力資料不足\n  %s", why.GetString());
        CKTUI_Manager::get()->report_error(message);
    }
    // The load names come from the first force file, yet check() applies the chosen number to each
    // file it goes through.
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
    mo_Section = column->get_info({{5, " %.0lf"}}, 0);
    md_Height = column->inq_c2c_length();
    ml_Stations = column->get_Loc_count();
    if (CKT_Material* material = column->get_material()) {
        md_fc = material->get_fc();
        md_fy = material->get_fy();
        md_fys = material->get_fys();
    }
    // Without a drawing the bar and hoop texts stay blank.
    if (CKT_DrawColumns* drawing = column_check::drawing_of(*column)) drawn_bars(*drawing, mo_Bars, mo_Hoops);
    mo_File = safe_file_name("tmp-%s-%s.txt", story ? story->get_name() : CString(), column->get_name());
}

int CCmd3_ColumnCheck_Column_RC_1::take_back_highlight() {
    if (mo_Highlight.empty()) return 0;
    mo_Highlight.restore();
    // Replaced by an empty one so that a second call finds nothing to restore and returns 0, which
    // spares the destructor a redraw.
    mo_Highlight = record_highlight();
    return 1;
}

void CCmd3_ColumnCheck_Column_RC_1::pick(CKT_Column_RC* column) {
    // Must come before the new highlight is added: the old column gets its own look back, and a
    // column picked twice in a row is not highlighted on top of its highlight.
    take_back_highlight();
    choose(column);
    if (column) {
        CTALM_Entity_Attribute look;
        look.mf_Red = 1.0f;
        look.mf_Green = 0.5f;
        look.mf_Blue = 0.0f;
        look.mu_LineWidth = 5;
        mo_Highlight.add(column, look);
    }
    if (dlg_is_displayed()) DLG();
    call_UIM_CMD("redraw 1 all");
}

long CCmd3_ColumnCheck_Column_RC_1::LBD(unsigned, double*) {
    auto* hit = dynamic_cast<CKT_Column_RC*>(KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_Column_RC)}));
    if (!hit) return 0;  // the pick beeped
    pick(hit);
    return KTUI_CMD_STAY;
}

long CCmd3_ColumnCheck_Column_RC_1::MBD(unsigned, double*) {
    take_back_highlight();
    call_UIM_CMD("redraw 1 all");
    return 0;
}

// Takes a column sent by other code: code 1 with an object pointer in value. Another code, or an
// object that is not an RC column, returns 0 and leaves the present column alone.
long CCmd3_ColumnCheck_Column_RC_1::aux_notify(unsigned short code, long value) {
    if ((code & 0xffff) != 1) return 0;
    auto* column = dynamic_cast<CKT_Column_RC*>(reinterpret_cast<CObject*>(value));
    if (!column) return 0;
    pick(column);
    return 1;
}

long CCmd3_ColumnCheck_Column_RC_1::DoCmd() {
    if (!mp_Building || !mp_Building->check_if_ready()) return KTUI_CMD_FINISHED;
    mo_Path = model_folder(*mp_Building);
    // Reloads the present column, or sets up the blank state when there is none yet, so the dialog
    // can open before a pick.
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
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    CString named = a.text("column");
    // "2F:C1" and "2F C1" both end as "2F C1", with the blank at index 2: story "2F", column "C1".
    // The split is at the first blank, so later blanks stay in the column name, and a text without
    // a separator gives -1 and is refused.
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
    // These need the lists choose() has just built. Each size is reduced by one for the "ALL"
    // entry: 3 force files make a list of 4, so forcefile=3 is accepted and forcefile=4 refused.
    const long file = list_choice(a.text("forcefile"), mo_File_List.size() - 1);
    const long load = list_choice(a.text("load"), mo_Load_List.size() - 1);
    const long station = list_choice(a.text("station"), mo_Station_List.size() - 1);
    if (file < 0 || load < 0 || station < 0) {
        vorn::refuse_command("NG: forcefile=, load=, station= all 或序號 (1..)");
        return KTUI_CMD_FAILED;
    }
    if (a.has("plot")) mb_Draw_PM_Surface = a.yes("plot") ? 1 : 0;
    if (a.has("plot_scale")) {
        const std::vector<double> v = a.reals("plot_scale");
        // The argument table demands exactly three numbers, which keeps this copy inside the
        // array.
        std::copy(v.begin(), v.end(), md_Plot_Scale);
    }
    // The restriction is switched on when at least one of the three is a real number; those left
    // at 0 still let everything through.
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

// Builds the dialog anew from the members, destroying one that is still up. The item ids are
// assigned again each time, so OnGridNotify() must compare with the members and not with
// remembered values.
long CCmd3_ColumnCheck_Column_RC_1::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 一般參數");
    ml_Id_Name = dlg_item_text("1.1 柱名", mo_Name, 0, 0);
    dlg_item_text("1.2 斷面", mo_Section, 0, 0);
    dlg_item_double("1.3 柱高", md_Height, 25, 5000, 0);
    dlg_item_long("1.4 內力斷面數", ml_Stations, 0, 999, 0);
    dlg_item_group("2. 材料");
    dlg_item_double("2.1 fc", md_fc, 0, 1e6, 0);
    dlg_item_double("2.2 fy", md_fy, 0, 1e6, 0);
    dlg_item_double("2.3 fys", md_fys, 0, 1e6, 0);
    dlg_item_text("2.4 主筋", mo_Bars, 0, 0);
    dlg_item_text("2.5 B.C.", mo_Hoops[0], 0, 0);
    dlg_item_text("2.6 圍束", mo_Hoops[1], 0, 0);
    dlg_item_text("2.7 中段", mo_Hoops[2], 0, 0);
    dlg_item_group("3. 內力選項");
    ml_Id_Choose = dlg_item_checkbox("指定內力:", mb_Choose_Forces, 1);
    ml_Id_Lists[0] = dlg_item_combo("--內力檔案", mo_File_List, ml_File, mb_Choose_Forces);
    ml_Id_Lists[1] = dlg_item_combo("--載重序號", mo_Load_List, ml_Load, mb_Choose_Forces);
    ml_Id_Lists[2] = dlg_item_combo("--載重位置", mo_Station_List, ml_Station, mb_Choose_Forces);
    dlg_item_group("4. 輸出選項");
    dlg_item_checkbox("plot", mb_Draw_PM_Surface, 1);
    dlg_item_double("Plot Scale Mx", md_Plot_Scale[0], 1e-6, 1000000, 1);
    dlg_item_double("Plot Scale My", md_Plot_Scale[1], 1e-6, 1000000, 1);
    dlg_item_double("Plot Scale P", md_Plot_Scale[2], 1e-6, 1000000, 1);
    dlg_item_text("Path", mo_Path, 0, 0);
    dlg_item_text("file", mo_File, 0, 0);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_ColumnCheck_Column_RC_1::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridChoiceChanged && id == ml_Id_Name) {
        DLG();
        return 0;
    }
    if (code == kGridButton && id == ml_Id_Choose) {
        // Keeps the three lists enabled in step with the checkbox without rebuilding the dialog;
        // it relies on mb_Choose_Forces already holding the new state.
        for (long list : ml_Id_Lists) dlg_enableControl_Item(list, mb_Choose_Forces);
        return 0;
    }
    dlg_flushControl_Item();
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
    // Without usable forces both lists stay empty, and the column still goes through the check and
    // gets a report.
    if (mb_Forces_Ready) {
        std::vector<CKT_ForceFile*>& files = mp_Column->inq_ForceFiles();
        const long stations = mp_Column->get_Loc_count();
        try {
            for (size_t j = 0; j < files.size(); ++j) {
                // The selections count from 1 and the loops from 0. With 2 files, 10 loads and 3
                // stations, no restriction gives 60 forces; ml_Load = 4 lets only k = 3 pass and
                // gives 2 x 3 = 6.
                if (chosen && ml_File && static_cast<long>(j) != ml_File - 1) continue;
                for (long k = 0; k < files[j]->get_LoadingCombination_EQ_count(); ++k) {
                    if (chosen && ml_Load && k != ml_Load - 1) continue;
                    for (long s = stations - 1; s >= 0; --s) {
                        if (chosen && ml_Station && s != ml_Station - 1) continue;
                        CVORN_ForceID id;
                        id.set(1, static_cast<long>(j), k, s);
                        CVORN_Force force;
                        mp_Column->cal_combination_force(static_cast<long>(j), k, s, force);
                        // The two lists grow together: entry r of ids names the load whose values
                        // are entry r of forces, and plot() depends on that.
                        ids.push_back(id);
                        forces.push_back(force);
                    }
                }
            }
        } catch (const CString& why) {
            // One force that cannot be combined ends the whole check, so no report is written from
            // a partial list.
            vorn::refuse_command("NG:內力資料不足", why);
            return 0;
        }
    }
    CKT_DrawColumns* drawing = column_check::drawing_of(*mp_Column);
    CVORN_Capacity_Table* raw = nullptr;
    CString why;
    try {
        if (drawing) mp_Column->PM_Surface_create(raw);
    } catch (const CString& text) {
        why = text;
        // The call may have set raw before it threw. It is freed and nulled here because the
        // unique_ptr below takes over whatever raw holds. The check goes on without a table, and
        // the message is put into the report under the NG line.
        delete raw;
        raw = nullptr;
    }
    std::unique_ptr<CVORN_Capacity_Table> table(raw);
    CString report;
    std::vector<MKT_Vector3d> points;
    // points receives the capacity points that plot() pairs with the forces by index.
    ml_NG = column_check::check_column(*mp_Column, static_cast<CKT_Floor*>(mp_Column->get_ancestor(RUNTIME_CLASS(CKT_Floor))), report, drawing, table.get(), ids,
                                             forces, &points);
    CString curves;
    if (mb_Draw_PM_Surface && drawing && table) plot(*table, *drawing, ids, forces, points, curves);
    CString text;
    text.Format("checking results: NG = %ld%s\n", ml_NG, ml_NG > 0 ? " ***" : "");
    if (!why.IsEmpty()) text += why + "\n";
    text += report;
    text += curves;
    const CString path = vorn::folder_with_separator(mo_Path) + mo_File;
    // mo_Written changes only on success; otherwise it keeps the path of the previous report.
    if (!KTUI_invoke_text_editor2(path.GetString(), 0, text.GetString(), 0)) return 0;
    mo_Written = path;
    return 1;
}

void CCmd3_ColumnCheck_Column_RC_1::plot(CVORN_Capacity_Table& table, CKT_DrawColumns& drawing,
                                         const std::vector<CVORN_ForceID>& ids, const std::vector<CVORN_Force>& forces,
                                         const std::vector<MKT_Vector3d>& capacities, CString& curves) {
    if (!mp_Building || !mp_Column) return;
    const double* k = md_Plot_Scale;
    auto* list = new CRecords<CRecord*>;
    CString name = mo_File;
    // Turns the report name into the plot's name: "tmp-2F-C1.txt" becomes "2F-C1", and the list is
    // called "PM-2F-C1".
    if (name.Left(4) == "tmp-") name = name.Mid(4);
    if (name.Right(4) == ".txt") name = name.Left(name.GetLength() - 4);
    list->set_name("PM-" + name);
    list->set_mmErasable(1);
    // The list belongs to the building once it is added; until then it is ours to delete. The load
    // list and the lines below follow the same rule with their own parents.
    if (!mp_Building->add_record(list)) {
        delete list;
        return;
    }
    mp_Plot = list;
    // The table was built on the column section's own sides (the drawing's
    // when the section is of another shape), as the check reads it.
    if (auto* rect = dynamic_cast<CKT_DrawColumns_RECT*>(&drawing)) {
        double W = rect->get_dimension_w(), H = rect->get_dimension_h();
        if (auto* section = dynamic_cast<CKT_Frame_Section_Rectangle*>(mp_Column->get_pFrame_Section())) {
            W = section->get_Width();
            H = section->get_Depth();
        }
        // Ratio 1 is the bars as drawn.
        const std::vector<double> ratios{1.0};
        table.plot(list, 1, k, W, H, -1, -1, ratios);
        // Two curves go into the report, for the first and the last direction of the table: with
        // 19 directions, indexes 0 and 18.
        table.write_2_string(curves, 1, W, H, 0, -1, ratios);
        table.write_2_string(curves, 1, W, H, table.inq_direction_count() - 1, -1, ratios);
    } else if (auto* circ = dynamic_cast<CKT_DrawColumns_CIRC*>(&drawing)) {
        double D = circ->get_dimension_w();
        if (auto* section = dynamic_cast<CKT_Frame_Section_Circle*>(mp_Column->get_pFrame_Section()))
            D = section->get_diameter();
        const double area = circ->inq_section_area();
        // Here the ratio is steel area over section area, not a factor on the drawn bars as for
        // the rectangle: 80 over 4000 gives 0.02. A section area of zero gives 0 and avoids the
        // division.
        const std::vector<double> ratios{area > 0.0 ? circ->inq_rebars_area() / area : 0.0};
        table.plot(list, 1, k, D, D, -1, -1, ratios);
        table.write_2_string(curves, 1, D, D, 0, -1, ratios);
    }
    auto* loads = new CRecords<CRecord*>;
    loads->set_name("loads");
    // If this fails the surface already drawn stays in the model, without its load lines.
    if (!list->add_record(loads)) {
        delete loads;
        return;
    }
    // Each load from its point to its capacity point, compression up as
    // the surface (a tension load below the moment plane, not mirrored).
    const size_t n = std::min({ids.size(), forces.size(), capacities.size()});
    // n is the shortest of the three lists, so a check that returned fewer capacity points than
    // forces draws fewer lines and does not read past the end.
    for (size_t r = 0; r < n; ++r) {
        const CVORN_Force& f = forces[r];
        // Moments are folded into the positive quadrant and P changes sign. With scales 1e-4, 1e-4
        // and 20e-4, moments of -300000 and 200000 with P = -50000 give the point (30, 20, 100).
        const MKT_Vector3d from(std::fabs(Column_Axes::Mux(f)) * k[0], std::fabs(Column_Axes::Muy(f)) * k[1],
                                -f.md_P * k[2]);
        // Capacity points are scaled but not folded or negated, as they are taken to be in the
        // plot's signs already.
        const MKT_Vector3d to(capacities[r].x * k[0], capacities[r].y * k[1], capacities[r].z * k[2]);
        auto* line = new CKT_Polyline();
        line->init_line(from, to);
        line->set_name(mp_Column->inq_force_name(ids[r]));
        line->set_mmLineWidth(2);
        // FFFF00 as a Windows colour value: blue and green.
        line->set_color(0.0f, 1.0f, 1.0f);
        if (!loads->add_record(line)) delete line;
    }
    list->set_node_expand(0, 0);
}
