/*
 * Turns the drawn bars of RC columns into text blocks of materials, frame sections, concrete
 * sections and line assignments. make_rows builds one row per story and has to run first, because
 * the dialog and the typed arguments both work by setting the flags of those rows. Both routes
 * then meet in CBS, which passes the rows to make_text and the finished text to the editor call.
 * make_text walks the ticked columns once, writing assignments while a Section_Collector gathers
 * the definitions, and then joins the blocks with the definitions first. CBS leaves the path in
 * mo_Written when the text was taken, and DoCmd_by_args reads success from that.
 */
#include "CCmd3_Ductile_Column_RC_Export_Info.h"
#include "dialog_codes.h"

#include <algorithm>
#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "check_report.h"
#include "column_check.h"
#include "column_check_support.h"
#include "model_folder.h"
#include "safe_file_name.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Ductile_Column_RC_Export_Info", {
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the stories written", .def = "all"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Ductile_Column_RC_Export_Info, CCmd3)

namespace {

// The analysis programs whose text model has a concrete column section.
constexpr long kETABS9 = 5;
constexpr long kETABS2013 = 6;

// The sections met so far, each once, with the materials they use.
struct Section_Collector {
    // Set this before the first add_section: it decides whether concrete-section lines are
    // gathered at all.
    long program = 0;
    std::vector<CKT_Material*> materials;
    std::vector<CString> names;
    std::vector<CString> frame_lines, concrete_lines;

    // Adds the lines for one section name. The first call for a name wins; a later one returns at
    // once, even if its section or drawing differs, so a name must stand for one section with one
    // set of bars.
    void add_section(const CString& name, CKT_Frame_Section_Rectangle& section, CKT_DrawColumns_RECT& drawing) {
        if (std::find(names.begin(), names.end(), name) != names.end()) return;
        names.push_back(name);
        CKT_Material* material = section.get_pMaterial();
        // Materials are told apart by pointer and kept in the order first met. A section without a
        // material adds none here and gets an empty MATERIAL name in its line.
        if (material && std::find(materials.begin(), materials.end(), material) == materials.end())
            materials.push_back(material);
        CString line;
        // Depth and width are written at a hundredth of their stored value with two decimals: a
        // depth of 80 becomes "D 0.80".
        line.Format("  FRAMESECTION  \"%s\"  MATERIAL \"%s\"  SHAPE \"Rectangular\"  D %.2lf  B %.2lf",
                    name.GetString(), material ? material->get_name().GetString() : "",
                    section.get_Depth() * 0.01, section.get_Width() * 0.01);
        frame_lines.push_back(line);
        // For other programs the frame section is still written, but concrete_lines stays empty
        // and make_text puts a comment in that block.
        if (program != kETABS9 && program != kETABS2013) return;
        std::map<long, long> counts;
        drawing.inq_rebars(counts);
        // A std::map is ordered by key, so its first entry has the smallest one: keys 8 and 10
        // give 8. With no bars the value is -1 and REBAR is written as an empty name.
        const long smallest = counts.empty() ? -1 : counts.begin()->first;
        // The pattern takes the bundle count of the end bars first and that of the side bars
        // second: 5 and 4 give "R-5-4".
        line.Format("  CONCRETESECTION  \"%s\"  TYPE \"COLUMN\"  PATTERN \"R-%ld-%ld\"  TRANSREINF \"TIES\"  COVER 0.07  "
                    "REBAR \"%s\"  DESIGNCHECK \"CHECK\"",
                    name.GetString(), drawing.get_end_bars().inq_bundles(), drawing.get_side_bars().inq_bundles(),
                    smallest >= 0 ? REBAR_NAME(smallest).GetString() : "");
        concrete_lines.push_back(line);
    }
};

}  // namespace

CCmd3_Ductile_Column_RC_Export_Info::CCmd3_Ductile_Column_RC_Export_Info() {
    set_model_changed(0);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
}

// Rebuilds the rows from the model, so ticks set earlier are lost. Without a building there are no
// rows, and CBS then refuses because nothing is ticked.
void CCmd3_Ductile_Column_RC_Export_Info::make_rows() {
    mo_Rows.clear();
    if (!mp_Building) return;
    std::vector<CKT_Floor*> stories;
    mp_Building->get_FloorVector_No_Dummy_Base(stories);
    for (CKT_Floor* story : stories) {
        Row row;
        row.story = story;
        const std::vector<CKT_Column*>& columns = story->get_Columns().get_list();
        // A row keeps the RC columns that have a drawing. The others count in the label's total
        // but are not exported.
        for (CKT_Column* column : columns)
            if (auto* rc = dynamic_cast<CKT_Column_RC*>(column); rc && column_check::drawing_of(*rc))
                row.columns.push_back(rc);
        // Story name, number of columns, number with a drawing: "3F-12-10" means 10 of the 12
        // columns on 3F can be considered for export.
        row.label.Format("%s-%ld-%ld", story->get_name().GetString(), static_cast<long>(columns.size()),
                         static_cast<long>(row.columns.size()));
        // The suffix tells a story with no columns from one whose columns have no drawn bars;
        // neither can be ticked by the code below.
        if (columns.empty()) row.label += " (無柱)";
        else if (row.columns.empty()) row.label += " (無配筋資料)";
        // The story the command was started on starts ticked.
        row.flag = !row.columns.empty() && get_start_record() == story ? 1 : 0;
        mo_Rows.push_back(row);
    }
}

long CCmd3_Ductile_Column_RC_Export_Info::DoCmd() {
    make_rows();
    DLG();
    return KTUI_CMD_STAY;
}

// Sets the same row flags the dialog would and then calls CBS, so both routes write the same text
// for the same stories. Empty arguments open the dialog instead.
long CCmd3_Ductile_Column_RC_Export_Info::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    make_rows();
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    const CString selection = a.text("stories");
    std::vector<CKT_Floor*> picked;
    // "all" and an empty selection are handled in the loop below and need no lookup. A selection
    // that matches no story leaves "picked" empty, so no row is ticked and CBS refuses.
    if (mp_Building && !selection.IsEmpty() && selection.CompareNoCase("all") != 0)
        mp_Building->get_floors(selection, 0, picked);
    for (Row& row : mo_Rows) {
        const bool named = selection.IsEmpty() || selection.CompareNoCase("all") == 0 ||
                           std::find(picked.begin(), picked.end(), row.story) != picked.end();
        // A named story without drawn columns stays unticked and is passed over, without stopping
        // the export of the others.
        row.flag = named && !row.columns.empty() ? 1 : 0;
    }
    // CBS returns 1 even when it refuses, so its return value alone does not show success.
    // mo_Written, which it empties at the start, does.
    if (!CBS() || mo_Written.IsEmpty()) {
        if (CKTUI_Manager::get()->last_error().IsEmpty()) CKTUI_Manager::get()->report_error("尚未勾選樓層");
        return KTUI_CMD_FAILED;
    }
    CString done;
    done.Format("Checking rebar export: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}

long CCmd3_Ductile_Column_RC_Export_Info::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "取消", 1);
    dlg_item_group("樓層-總柱數-配筋柱數");
    dlg_item_buttons("全選 1/t反相 1", 0, 0, &ml_Id_All, &ml_Id_Invert, nullptr);
    for (Row& row : mo_Rows) dlg_item_checkbox(row.label.GetString(), row.flag, row.columns.empty() ? 0 : 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Ductile_Column_RC_Export_Info::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButtonsItem && (id == ml_Id_All || id == ml_Id_Invert)) {
        for (Row& row : mo_Rows) {
            // Rows without drawn columns stay at 0 for both buttons. Inverting the flags 1, 0 and
            // a row with no drawn columns gives 0, 1, 0.
            row.flag = row.columns.empty() ? 0 : (id == ml_Id_All ? 1 : !row.flag);
            dlg_updateControl_Item(&row.flag);
        }
    }
    dlg_flushControl_Item();
    return 0;
}

// Works from its arguments alone, without the command object. Rows with flag 0 are skipped.
CString CCmd3_Ductile_Column_RC_Export_Info::make_text(const std::vector<Row>& rows, long program) {
    Section_Collector sections;
    sections.program = program;
    // Assignments are collected during the walk but appended last, after the sections they refer
    // to have been written.
    CString assigns = "$ LINE ASSIGNS\n";
    std::vector<CString> other_kinds;
    for (const Row& row : rows) {
        if (!row.flag) continue;
        for (CKT_Member_Line* column : row.columns) {
            auto* section = dynamic_cast<CKT_Frame_Section_Rectangle*>(column->get_pFrame_Section());
            // A column whose frame section is not rectangular is left out altogether. The list in
            // other_kinds is for rectangular sections whose drawing is of another kind.
            if (!section) continue;
            // The static_cast relies on make_rows, which puts nothing but CKT_Column_RC objects
            // into row.columns. Code that fills rows in another way must keep to that.
            auto* drawing = dynamic_cast<CKT_DrawColumns_RECT*>(column_check::drawing_of(*static_cast<CKT_Column_RC*>(column)));
            if (!drawing) {
                // No section of the drawn bars can be written for it.
                CString name;
                name.Format("%s %s", row.story->get_name().GetString(), column->get_name().GetString());
                other_kinds.push_back(name);
                continue;
            }
            // Story and column are part of the name, so two columns that share a frame section but
            // have different bars get sections of their own. Column C1 on 3F with section S1 gives
            // "CHK-3F-C1-S1".
            CString name;
            name.Format("CHK-%s-%s-%s", row.story->get_name().GetString(), column->get_name().GetString(),
                        section->get_name().GetString());
            assigns.AppendFormat("  LINEASSIGN  \"%s\"  \"%s\"  SECTION \"%s\"  DESIGN \"CONCRETE\"  ANG  %.0lf  "
                                 "MINNUMSTA 3  RIGIDZONE 0.75  MESH \"POINTSANDLINES\"\n",
                                 column->get_name().GetString(), row.story->get_name().GetString(), name.GetString(),
                                 column->get_rotate_degree());
            sections.add_section(name, *section, *drawing);
        }
    }
    // The "$" makes this a comment line in the text, naming each column left out by story and
    // column, as in "3F C1, 3F C5,".
    if (!other_kinds.empty()) {
        assigns += "$ 配筋圖非矩形, 未輸出斷面及指定:";
        for (const CString& name : other_kinds) assigns.AppendFormat(" %s,", name.GetString());
        assigns += "\n";
    }
    CString text = "$ MATERIAL PROPERTIES\n";
    for (CKT_Material* m : sections.materials) {
        // The figures in this line are the same for each material; the name is the one part taken
        // from the model.
        text.AppendFormat("  MATERIAL  \"%s\"  M 0.2446  W 2.4  TYPE \"ISOTROPIC\"  E 2806243  U 0.2  "
                          "A 9.89999989542412E-06\n",
                          m->get_name().GetString());
        // The strengths do come from the model, written at ten times their stored value without
        // decimals: 420 becomes 4200.
        text.AppendFormat("  MATERIAL  \"%s\"  DESIGNTYPE \"CONCRETE\"  FY %.0lf  FC %.0lf  FYS %.0lf\n",
                          m->get_name().GetString(), m->get_fy() * 10.0, m->get_fc() * 10.0, m->get_fys() * 10.0);
    }
    text += "\n$ FRAME SECTIONS\n";
    for (const CString& line : sections.frame_lines) text.AppendFormat("%s\n", line.GetString());
    text += "\n$ CONCRETE SECTIONS\n";
    // The same test as in add_section. The two must stay in step: a program accepted here but not
    // there would get a heading with no lines under it.
    if (program == kETABS9 || program == kETABS2013) {
        for (const CString& line : sections.concrete_lines) text.AppendFormat("%s\n", line.GetString());
    } else {
        text += "$ 鋼筋混凝土柱斷面 (CONCRETESECTION) 僅適用 ETABS 9 及 ETABS 2013, 本分析程式無此資料\n";
    }
    text += "\n";
    text += assigns;
    return text;
}

long CCmd3_Ductile_Column_RC_Export_Info::CBS() {
    // Emptied first so that a refusal or a failed write cannot leave the path of an earlier run
    // looking like the result of this one.
    mo_Written.Empty();
    if (std::none_of(mo_Rows.begin(), mo_Rows.end(), [](const Row& r) { return r.flag != 0; })) {
        vorn::refuse_command("尚未勾選樓層");
        return 1;
    }
    if (!mp_Building) return 1;
    CKT_Database_Channel* channel = mp_Building->get_database_channel();
    // Without a database channel the program id is 0, which is neither of the two ETABS ids, so
    // the concrete block holds the comment.
    const CString text = make_text(mo_Rows, channel ? channel->get_program_id() : 0);
    CString file;
    file.Format("強柱弱梁核算資料-%s.txt", safe_file_name(vorn::check_report::building_name(*mp_Building)).GetString());
    const CString path = vorn::folder_with_separator(model_folder(*mp_Building)) + file;
    // The call gets both the path and the text, and the path is recorded when it returns nonzero.
    if (KTUI_invoke_text_editor2(path.GetString(), 0, text.GetString(), 0)) mo_Written = path;
    return 1;
}
