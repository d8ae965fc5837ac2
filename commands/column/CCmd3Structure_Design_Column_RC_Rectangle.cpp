/*
 * Designs picked RC columns and braces as one set and writes a single report for them, by the
 * forces or by the analysis program's rebar. Picks from the mouse, a message or named arguments go
 * through process_object, which keeps them as undoable steps in mo_Steps; update_fields then loads
 * the dialog rows from the first picked member. CBS designs the picks with what the rows hold, so
 * the picks and the rows must be in place before it runs. Named members go through design_named,
 * which calls CBS once for each member and gives the model and the reports back when one of them
 * fails.
 */
#include "CCmd3Structure_Design_Column_RC_Rectangle.h"
#include "field_limits.h"
#include "CVORN_Ctl_Ductile.h"
#include "dialog_codes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Brace_RC.h"
#include "CKT_Model.h"
#include "building_design_runs.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section.h"
#include "CKT_Group.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Force.h"
#include "CVORN_RebarTableCtl.h"
#include "KTUI_pick.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "column_design_run.h"
#include "column_design_methods.h"
#include "design_drawing_update.h"
#include "design_run_command.h"
#include "string_helpers.h"
#include "atomic_write.h"
#include "design_run_keep.h"
#include "named_members.h"
#include "safe_file_name.h"
#include "command_args.h"

namespace {
// "reset" has no default here, so DoCmd_by_args can tell by has() that it was left out and then
// leaves the drawing control's flag alone.
const vorn::ArgTable kArgs("CCmd3Structure_Design_Column_RC_Rectangle", {
    {.name = "members", .type = vorn::ArgType::Names, .help = "the columns designed: <story> <name>, ..."},
    {.name = "reset", .type = vorn::ArgType::Choice,
     .help = "1.3 原配筋量先歸零: 1 the drawn columns take the design's bars, 0 they keep bars larger than the "
             "design's (without it, as the last design run left it)",
     .choices = "0|1"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3Structure_Design_Column_RC_Rectangle, CCmd3)

namespace {

constexpr const char* kSection = "CCmd3Structure_Design_Column_RC_Rectangle";
// The material values the rows accept (kgf/cm²).
constexpr double kFc[2] = {vorn::field_limit(vorn::Field::fc).low, vorn::field_limit(vorn::Field::fc).high};
// One range serves both the main bar row (4.2 fy) and the hoop row (4.3 fys).
constexpr double kFy[2] = {2000.0, 10000.0};

// This is the gate for the static_cast to CKT_Member_Line in process_object: a record that fails
// here must not reach that cast. A null record gives false.
bool rc_member(CRecord* r) { return dynamic_cast<CKT_Column_RC*>(r) || dynamic_cast<CKT_Brace_RC*>(r); }

// The report files of a named design as they were before it (or that there
// was none), put back when the design fails: a report is never left for a
// design the model does not keep.
class Kept_Reports {
public:
    // Must be called before the design writes its report. Only the first call for a path counts:
    // if the same member is named twice, the second call would otherwise keep the report that the
    // first design has just written.
    void keep(const CString& name) {
        const std::string path = vorn::report_path(name.GetString());
        for (const auto& [kept, bytes] : m_files)
            if (kept == path) return;
        std::optional<std::string> bytes;
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) {
            // Binary mode, so that the bytes go back exactly as they were, line ends included.
            std::ifstream in(path, std::ios::binary);
            bytes = std::string(std::istreambuf_iterator<char>(in), {});
        }
        m_files.emplace_back(path, std::move(bytes));
    }
    // A path kept with bytes is written again; a path kept without them had no file, so a report
    // made since is removed. An empty file counts as kept bytes and comes back empty.
    void give_back() const {
        for (const auto& [path, bytes] : m_files) {
            std::error_code ec;
            if (bytes)
                vorn::write_file_atomically(path, *bytes, nullptr);
            else if (std::filesystem::is_regular_file(path, ec))
                std::filesystem::remove(path, ec);
        }
    }

private:
    // One entry a path. nullopt means that no regular file was there, which is not the same as an
    // empty string.
    std::vector<std::pair<std::string, std::optional<std::string>>> m_files;
};

// Null when the member has no floor above it; the callers test for that.
CKT_Floor* story_of(CKT_Member_Line* m) { return dynamic_cast<CKT_Floor*>(m->get_ancestor(RUNTIME_CLASS(CKT_Floor))); }

}  // namespace

// The methods are gathered before profile_io(0) runs, because it passes on their number along with
// the kept choice.
CCmd3Structure_Design_Column_RC_Rectangle::CCmd3Structure_Design_Column_RC_Rectangle() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) {
        column_design_methods(*mp_Building, true, mo_Method_Names, ml_Methods);
        mo_Path = mp_Building->get_filepath();
    }
    // Names are added by bar id from 0 up, so a position in the combo rows 3.1 to 3.3 is itself
    // the bar id: position 3 shows REBAR_NAME(3), and CBS gives 3 to set_Rebar and REBAR_AREA.
    // Skipping or sorting names here would break that. Without an active table the lists stay
    // empty.
    if (const CVORN_RebarTable* table = CVORN_RebarTableCtl::get()->get_active_table())
        for (long id = 0; id < table->get_count(); ++id) mo_Bar_Names.push_back(REBAR_NAME(id));
    // The list of sets, loaded when first asked (row 1.2 is never blank).
    CVORN_DesignCtl_Column_RC::get();
    for (CVORN_DesignCtl_Column_RC* ctl : CVORN_DesignCtl_Column_RC::mo_DesignCtls) mo_Ctl_Names.push_back(ctl->mo_Name);
    profile_io(0);
}

// Takes every pick step back, so that no highlight or drawing mark outlives the command. Whether
// there were any is noted first, since the loop empties mo_Steps and the redraw is needed only if
// something was marked.
CCmd3Structure_Design_Column_RC_Rectangle::~CCmd3Structure_Design_Column_RC_Rectangle() {
    const bool any = !mo_Steps.empty();
    while (take_back()) {
    }
    if (any) redraw_all_views(1);
}

void CCmd3Structure_Design_Column_RC_Rectangle::profile_io(long io) {
    column_design_method_profile(kSection, io, ml_Methods.size(), design_method, mb_Load_Combination, mb_Load_Ductile);
    mo_Highlight.profile_io(kSection, io);
}

// CBS branches on this code, not on the position in the list: 3 designs by the analysis program's
// rebar, 4 by the forces. The position shifts with the methods the model has data for.
long CCmd3Structure_Design_Column_RC_Rectangle::method_code() const {
    return design_run_method_code(ml_Methods, design_method);
}

long CCmd3Structure_Design_Column_RC_Rectangle::DoCmd() {
    if (!mp_Building || mp_Building->is_empty()) {
        AfxMessageBox("No data!", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    if (ml_Methods.empty()) {
        AfxMessageBox("無內力資料, 亦無配筋資料!", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    DLG();
    // With nothing picked update_fields leaves these texts as they are, so they are emptied here
    // before it flushes the rows.
    mo_Name.Empty();
    mo_Height.Empty();
    mo_Stations.Empty();
    mo_Output.Empty();
    update_fields();
    return KTUI_CMD_STAY;
}

// Records carried by the messenger come first; "members" is looked at only when there are none.
// Records from the messenger are just picked and wait for the run button, while named members are
// designed at once by design_named.
long CCmd3Structure_Design_Column_RC_Rectangle::DoCmd_by_args(char* args) {
    std::vector<CRecord*> records;
    for (CObject* o : mo_Messenger.mo_Objects)
        if (auto* r = dynamic_cast<CRecord*>(o)) records.push_back(r);
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        AfxMessageBox(a.error().GetString(), MB_OK);
        return KTUI_CMD_NOTHING;
    }
    // "members=<story> <name>, ...;": each a pick step, designed at once.
    const bool named = records.empty();
    if (records.empty() && mp_Building) collect_named_members(*mp_Building, args, false, records);
    // Names that find no column are refused by name below, never a bare
    // "select ?" that leaves the run as if it had done its work.
    if (records.empty() && !(named && a.has("members"))) {
        AfxMessageBox("NG: select ?", MB_OK);
        return KTUI_CMD_NOTHING;
    }
    if (!mp_Building || ml_Methods.empty()) {
        // Named members are designed or refused, never passed over.
        if (named) {
            CKTUI_Manager::get()->report_error(
                "NG: CCmd3Structure_Design_Column_RC_Rectangle: 無內力資料, 亦無配筋資料!");
            return KTUI_CMD_FAILED;
        }
        return DoCmd();
    }
    if (a.has("reset"))
        if (CKT_DrawCtl_Column* ctl = mp_Building->get_DrawCtl_Column())
            ctl->mb_Reset_Before_Update = a.text("reset") == "0" ? 0 : 1;
    // The dialog has to be up before anything is picked, since each pick ends in update_fields,
    // which writes to the dialog's title and rows.
    if (!dlg_is_displayed()) DLG();
    if (named) {
        std::vector<CString> entries;
        const CString list = a.text("members");
        int at = 0;
        // Tokenize sets the position to -1 when no token is left, which ends the loop. Blank
        // entries are dropped: "2F C1, , 3F C2" gives the two entries "2F C1" and "3F C2".
        for (CString entry = list.Tokenize(",", at); at >= 0; entry = list.Tokenize(",", at)) {
            entry.Trim();
            if (!entry.IsEmpty()) entries.push_back(entry);
        }
        return design_named(entries);
    }
    for (CRecord* r : records) process_object(r);
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

// Works in two passes: first every entry is resolved to a record, then the members are designed
// one after another. A failure in either pass ends in KTUI_CMD_FAILED with the members as they
// were.
long CCmd3Structure_Design_Column_RC_Rectangle::design_named(const std::vector<CString>& entries) {
    // Each entry names one RC column or brace, or nothing is designed.
    std::vector<CRecord*> members;
    CString unknown;
    for (const CString& entry : entries) {
        std::vector<CRecord*> found;
        // Each entry is wrapped as an argument text of its own, so that the shared name lookup
        // tells which entry found nothing. With "2F C1, 2F C99" and no C99 on that story, the
        // message names only "2F C99" and C1 is not designed either.
        const CString one = "members=" + entry + ";";
        collect_named_members(*mp_Building, one.GetString(), false, found);
        if (found.empty() || !rc_member(found.front())) {
            unknown.AppendFormat("%s%s", unknown.IsEmpty() ? "" : ", ", entry.GetString());
            continue;
        }
        members.push_back(found.front());
    }
    if (!unknown.IsEmpty() || members.empty()) {
        CKTUI_Manager::get()->report_error("NG: CCmd3Structure_Design_Column_RC_Rectangle: no RC column or brace " +
                                           (unknown.IsEmpty() ? CString("named") : unknown) + ", nothing designed");
        return KTUI_CMD_FAILED;
    }
    // One member a run: its story's bar sizes, its section's material and
    // a report of its own. The named members are designed together or not
    // at all: a member that fails gives the ones designed before it back
    // as they were, with their drawings.
    Design_Run_Keep kept(*mp_Building, Design_Run_Kind::columns);
    // The model is kept by the object above and the report files by this one; a failure has to
    // give back both.
    Kept_Reports reports;
    // At most one member gets into "failed", since the loop breaks at the first failure. If the
    // third of three fails, the first two are given back and "done" is not shown.
    CString done, failed;
    for (CRecord* member : members) {
        // Emptying the picks leaves the next member as the only and first one, so update_fields
        // takes the bars, the material and the report name from it and not from the member before.
        while (take_back()) {
        }
        CString who = member->get_name();
        auto* line = dynamic_cast<CKT_Member_Line*>(member);
        if (CKT_Floor* story = line ? story_of(line) : nullptr) who = story->get_name() + " " + who;
        if (!process_object(member)) {
            failed.AppendFormat("%s: 無法選取\n", who.GetString());
            break;
        }
        // process_object has just set mo_Output through update_fields. The old file has to be kept
        // now, before CBS writes over it.
        const CString report = mo_Output;
        reports.keep(report);
        // CBS sets mo_Failure but never clears it, so a text from an earlier run would fail this
        // member. Some of its exits return 0 without a text; those are reported as "設計失敗".
        mo_Failure.Empty();
        // A report that could not be written fails the member too.
        if (CBS() && mo_Failure.IsEmpty()) {
            done.AppendFormat("單柱設計: %s -> %s\n", mo_Name.GetString(), report.GetString());
            continue;
        }
        failed.AppendFormat("%s: %s\n", who.GetString(), mo_Failure.IsEmpty() ? "設計失敗" : mo_Failure.GetString());
        break;
    }
    if (!failed.IsEmpty()) {
        kept.restore();
        reports.give_back();
    }
    // The named members stay picked, as picks do after a design.
    while (take_back()) {
    }
    // The members are picked again one by one, each its own step, so the middle button takes them
    // back singly. The rows then show the first named member.
    for (CRecord* member : members) process_object(member);
    redraw_all_views(1);
    if (!failed.IsEmpty()) {
        CKTUI_Manager::get()->report_error("NG: CCmd3Structure_Design_Column_RC_Rectangle: " + failed +
                                           "nothing designed: the members named are as they were");
        return KTUI_CMD_FAILED;
    }
    if (!done.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Design_Column_RC_Rectangle::try_KTUI_Messenger() { return run_KTUI_Messenger_as_args(); }

// Only code 1 is taken, and its value is the address of a record. Any other code returns 0 as not
// handled.
long CCmd3Structure_Design_Column_RC_Rectangle::aux_notify(unsigned short code, long value) {
    if (code != 1) return 0;
    process_object(reinterpret_cast<CRecord*>(value));
    redraw_all_views(1);
    return 1;
}

long CCmd3Structure_Design_Column_RC_Rectangle::LBD(unsigned, double*) {
    CRecord* hit = KTUI_pick_first(
        mp_Building, {RUNTIME_CLASS(CKT_DrawColumns), RUNTIME_CLASS(CKT_Brace_RC), RUNTIME_CLASS(CKT_Column_RC)});
    if (!hit) return 0;
    process_object(hit);
    call_UIM_CMD("redraw 1 all");
    return KTUI_CMD_STAY;
}

// Undoes the latest pick step as a whole: a drawing that brought in five columns loses all five
// with one click. Returns 0 when no step is left.
long CCmd3Structure_Design_Column_RC_Rectangle::MBD(unsigned, double*) {
    if (!take_back()) return 0;
    update_fields();
    redraw_all_views(1);
    return 1;
}

// Turns one record into one pick step and returns 1 if something was picked. A null record empties
// the text rows and returns 0, without touching the earlier picks. An RC column or brace is a step
// of one member; a column drawing is a step of all RC columns that use it, and 0 is returned if
// there are none. The caller redraws.
int CCmd3Structure_Design_Column_RC_Rectangle::process_object(CRecord* record) {
    if (!record) {
        mo_Name.Empty();
        mo_Height.Empty();
        mo_Stations.Empty();
        mo_Output.Empty();
        update_fields();
        return 0;
    }
    std::vector<CKT_Member_Line*> step;
    if (rc_member(record)) {
        step.push_back(static_cast<CKT_Member_Line*>(record));
    } else if (auto* drawing = dynamic_cast<CKT_DrawColumns*>(record)) {
        // A drawing's members are those whose drawing it is.
        for (CKT_Floor* story : mp_Building->get_Floors().get_list())
            for (CKT_Column* c : story->get_Columns().get_list())
                if (dynamic_cast<CKT_Column_RC*>(c) && c->get_plot() == drawing) step.push_back(c);
    } else {
        CKTUI_Manager::get()->report_error("CCmd3Structure_Design_Column_RC_Rectangle::process_object: NGS");
        return 0;
    }
    if (step.empty()) return 0;
    pick_step made;
    // The step holds both the members and the highlights made for them, so that take_back can
    // restore exactly what this pick lit.
    made.members = step;
    for (CKT_Member_Line* m : step) made.lit.add(m, mo_Highlight.mo_Attribute);
    mark_drawings(made);
    mo_Steps.push_back(std::move(made));
    update_fields();
    return 1;
}

// Marks each drawing once a step, even when several of its members share it, and skips members
// without a drawing. The drawing is looked up from the member at the time of the call, so CBS can
// call this again after the drawings have been made anew.
void CCmd3Structure_Design_Column_RC_Rectangle::mark_drawings(pick_step& step) {
    CTALM_Entity_Attribute marked = mo_Highlight.mo_Attribute;
    const float* rgb = CVORN_HighlightCtl::get()->get_drawing_color();
    marked.mf_Red = rgb[0];
    marked.mf_Green = rgb[1];
    marked.mf_Blue = rgb[2];
    std::vector<CKT_DrawColumns*> done;
    for (CKT_Member_Line* m : step.members) {
        CKT_DrawColumns* drawing = m->get_plot();
        if (!drawing || std::find(done.begin(), done.end(), drawing) != done.end()) continue;
        done.push_back(drawing);
        step.drawings.add(drawing, marked, 3);
    }
}

int CCmd3Structure_Design_Column_RC_Rectangle::take_back() {
    if (mo_Steps.empty()) return 0;
    // The drawings' marks go first: a member's highlight covers what is
    // drawn below it, and the newest copy comes off first.
    mo_Steps.back().drawings.restore();
    mo_Steps.back().lit.restore();
    mo_Steps.pop_back();
    return 1;
}

// Joins the steps in the order they were picked. Repeats stay in: a column picked by itself and
// again through its drawing is listed twice and counts as two in the title.
std::vector<CKT_Member_Line*> CCmd3Structure_Design_Column_RC_Rectangle::picked() const {
    std::vector<CKT_Member_Line*> all;
    for (const auto& step : mo_Steps) all.insert(all.end(), step.members.begin(), step.members.end());
    return all;
}

// Loads the rows from the picks. Bars, material, section and file name come from the first member
// alone, and CBS then designs all picks with them; only the names, heights and station counts are
// listed for each member. Values typed in groups 3 and 4 are replaced whenever this runs with
// members picked. With none picked, only the title and the run state change.
void CCmd3Structure_Design_Column_RC_Rectangle::update_fields() {
    const std::vector<CKT_Member_Line*> members = picked();
    dlg_enableControl_Item(200, members.empty() ? 0 : 1);
    if (!members.empty()) {
        CKT_Member_Line* first = members.front();
        CKT_Floor* story = story_of(first);
        // The first member's story gives the bar parameters. A member without a story leaves the
        // values of the earlier pick in place.
        if (story) mo_Parameter = *story->get_mpParameter_RC_Column();
        ml_Bar_Main = mo_Parameter.get_Rebar(0);
        ml_Bar_Confined = mo_Parameter.get_Stirrup(CKT_Parameter_RC_Column::ZONE_CONFINED);
        ml_Bar_Middle = mo_Parameter.get_Stirrup(CKT_Parameter_RC_Column::ZONE_MIDDLE);
        CKT_Frame_Section* section = first->get_pFrame_Section();
        if (CKT_Material* m = section ? section->get_pMaterial() : nullptr) {
            mo_Material = *m;
            md_fc = m->get_fc();
            md_fy = m->get_fy();
            md_fys = m->get_fys();
            md_Es = m->get_Es();
            md_ecu = m->get_ecu();
        }
        const CString story_name = story ? story->get_name() : CString();
        mo_Name.Format("%s", story_name.GetString());
        // Builds for example "2F G1 (C1,C2)" from story 2F, group G1 and two columns, with heights
        // like "320,350" in the same order. A member without a group leaves that part blank.
        mo_Name.AppendFormat(" %s (", first->get_mpGroup() ? first->get_mpGroup()->get_name().GetString() : "");
        mo_Height.Empty();
        mo_Stations.Empty();
        for (size_t k = 0; k < members.size(); ++k) {
            const char* sep = k ? "," : "";
            mo_Name.AppendFormat("%s%s", sep, members[k]->get_name().GetString());
            mo_Height.AppendFormat("%s%.0lf", sep, members[k]->inq_length());
            mo_Stations.AppendFormat("%s%ld", sep, members[k]->get_Loc_count());
        }
        mo_Name += ")";
        mo_Section.Empty();
        if (section)
            mo_Section.Format("%s %.0lf %.0lf", section->get_name().GetString(), section->get_Width(),
                              section->get_Depth());
        // Named after the first pick only: story 2F and column C1 ask for "col-2F-C1.txt", and all
        // the picks report into that one file.
        mo_Output = safe_file_name("col-%s-%s.txt", story_name, first->get_name());
    }
    CString title;
    title.Format("%s, num=%lu", inq_caption("單柱設計").GetString(), static_cast<unsigned long>(members.size()));
    dlg_set_title(title);
    dlg_flushControl_Item();
}

// Also serves to rebuild the dialog when the method changes, so an open one is destroyed first.
// The item ids are taken anew on each build, and OnGridNotify compares with the latest ones.
long CCmd3Structure_Design_Column_RC_Rectangle::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 配筋方法");
    ml_Id_Method = column_design_method_items(*this, mp_Building, mo_Method_Names, design_method, mo_Ctl_Names,
                                              mb_Load_Combination, mb_Load_Ductile, method_code(),
                                              "1.5 韌性載重(15章韌性規定)");
    dlg_item_group("2. 指定設計對象");
    // The id is kept because a choice made on this row rebuilds the dialog in OnGridNotify.
    ml_Id_Name = dlg_item_text("2.1 柱名", mo_Name, 0, 1);
    dlg_item_text("2.2 斷面", mo_Section, 0, 0);
    dlg_item_text("2.3 柱高", mo_Height, 0, 0);
    dlg_item_text("2.4 內力斷面數", mo_Stations, 0, 0);
    dlg_item_group("3. 配筋內容");
    dlg_item_combo("3.1 主筋", mo_Bar_Names, ml_Bar_Main, 1);
    dlg_item_combo("3.2 圍束箍筋", mo_Bar_Names, ml_Bar_Confined, 1);
    dlg_item_combo("3.3 中段箍筋", mo_Bar_Names, ml_Bar_Middle, 1);
    dlg_item_group("4. 材料參數");
    dlg_item_double("4.1 fc", md_fc, kFc[0], kFc[1], 1);
    dlg_item_double("4.2 fy", md_fy, kFy[0], kFy[1], 1);
    dlg_item_double("4.3 fys", md_fys, kFy[0], kFy[1], 1);
    dlg_item_double("4.4 Es", md_Es, 0, 4080000, 1);
    dlg_item_double("4.5 ecu", md_ecu, 0.001, 0.005, 1);
    dlg_item_group("5. 檔案");
    dlg_item_text("5.1 Path", mo_Path, 0, 0);
    dlg_item_text("5.2 輸出檔", mo_Output, 0, 1);
    dlg_item_group("6. 柱計算書之內容");
    CVORN_DesignCtl_Column_RC::get()->edit_ui_Output_Option(this);
    dlg_item_group("7. Highlight");
    mo_Highlight.edit_ui_simple(*this);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// The highlight rows are asked first; when they take the event, the members already lit are
// restyled at once instead of waiting for the next pick.
long CCmd3Structure_Design_Column_RC_Rectangle::OnGridNotify(unsigned long long code, long long item) {
    if (mo_Highlight.on_grid_notify(*this, code, item)) {
        for (pick_step& step : mo_Steps) step.lit.restyle(mo_Highlight.mo_Attribute);
        redraw_all_views(1);
        return 0;
    }
    const long id = dlg_getItemID(item);
    // The method decides which loads rows are shown, so the dialog is built again. update_fields
    // follows to set the title and the run state that the rebuild lost.
    if (code == kGridChoiceChanged && (id == ml_Id_Method || id == ml_Id_Name)) {
        DLG();
        update_fields();
    }
    return 0;
}

// Returns 1 when the members were designed and 0 when not. The work sits in a lambda so that every
// early return still passes through the redraw at the end. A report that could not be saved still
// returns 1 and is told only by mo_Failure, so a caller that needs the report has to check both.
long CCmd3Structure_Design_Column_RC_Rectangle::CBS() {
    const long result = [&]() -> long {
        const std::vector<CKT_Member_Line*> members = picked();
        if (members.empty()) {
            AfxMessageBox("NG:尚未選取桿件", MB_OK);
            return 0;
        }
        if (mo_Output.IsEmpty()) {
            mo_Failure = "無暫存檔名 ?";
            AfxMessageBox("無暫存檔名 ?", MB_OK);
            return 0;
        }
        // The rows are written back into the command's material and parameters here, just before
        // use, so what the user typed is what the design gets.
        mo_Material.set_fc(md_fc);
        mo_Material.set_fy(md_fy);
        mo_Material.set_fys(md_fys);
        mo_Material.set_Es(md_Es);
        mo_Material.set_ecu(md_ecu);
        mo_Parameter.set_Rebar(0, ml_Bar_Main);
        mo_Parameter.set_Stirrup(CKT_Parameter_RC_Column::ZONE_CONFINED, ml_Bar_Confined);
        mo_Parameter.set_Stirrup(CKT_Parameter_RC_Column::ZONE_MIDDLE, ml_Bar_Middle);
        CKT_Floor* story = story_of(members.front());
        // The story's column cover, or 4.0 for a member that belongs to no story.
        const double cover =
            story ? story->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN) : 4.0;
        struct designed {
            std::vector<CVORN_Force> forces;
            std::vector<double> As, fai;
            CVORN_Capacity_Table* table = nullptr;
        };
        // results[k] belongs to members[k]; the report below relies on the two keeping the same
        // order and size. Method 3 leaves the entries empty, so its report gets no forces and a
        // null table.
        std::vector<designed> results(members.size());
        CString failures;
        long failed = 0;
        const long method = method_code();
        if (method == 3) {
            // A failed member does not stop the loop, so that one box can tell the reasons of all
            // that failed. A thrown CString counts as a failure and its text joins the message.
            for (CKT_Member_Line* m : members) {
                CString message;
                int ok = 0;
                try {
                    ok = m->design_by_analyzing_program(mo_Material, mo_Parameter, cover, message);
                } catch (const CString& reason) {
                    message += reason;
                }
                if (!ok) {
                    failures += message + "\n";
                    ++failed;
                }
            }
        } else if (method == 4) {
            // The forces of every member are read before the first one is designed. If one has
            // none, the run ends here with the full list of those missing and no member designed
            // by halves.
            CString missing;
            for (CKT_Member_Line* m : members) {
                long count = 0;
                CString text;
                int read = 0;
                try {
                    read = m->read_forces(count, text);
                } catch (const CString& reason) {
                    text += reason;
                }
                if (!read) missing.AppendFormat("%s\n", text.IsEmpty() ? m->get_name().GetString() : text.GetString());
            }
            if (!missing.IsEmpty()) {
                CString box;
                box.Format("無法設計:此桿件無內力資料 或 內力資料不完整 \n  %s", missing.GetString());
                mo_Failure = box;
                AfxMessageBox(box, MB_OK);
                return 0;
            }
            std::vector<CKT_Column_RC*> columns;
            for (CKT_Member_Line* m : members)
                if (auto* c = dynamic_cast<CKT_Column_RC*>(m)) columns.push_back(c);
            // Braces are not in this list, only RC columns. A negative result ends the run without
            // setting mo_Failure.
            if (prepare_RC_Column_tables_UI(*mp_Building, columns) < 0) return 0;
            // A failed design is kept as its message here and shown once,
            // with the others, instead of a box per member.
            const Column_Design_Run run{mb_Load_Ductile != 0, true};
            if (mb_Load_Ductile) mp_Building->Ductile_get_ctl()->begin_run();
            for (size_t k = 0; k < members.size(); ++k) {
                CKT_Member_Line* m = members[k];
                designed& d = results[k];
                // Both kinds of load go into the one list d.forces. With both options off it stays
                // empty, so each member is refused just below.
                if (mb_Load_Combination) m->cal_combination_forces(d.forces);
                if (mb_Load_Ductile) m->Ductile_calculate_forces(d.forces, nullptr);
                if (d.forces.empty()) {
                    failures.AppendFormat("%s :無組合載重或韌性載重\n", m->get_name().GetString());
                    ++failed;
                    continue;
                }
                CString message;
                if (!m->design_by_forces(mo_Material, mo_Parameter, cover, d.forces, d.As, d.fai, d.table, message, run)) {
                    // The reason of a failed design is the member's status text.
                    if (message.IsEmpty()) message = m->get_status_text();
                    failures += message + "\n";
                    ++failed;
                }
            }
        }
        // One failure is enough to end the run: neither the report nor the drawing update below is
        // reached unless every member passed.
        if (failed) {
            mo_Failure = failures;
            AfxMessageBox(failures, MB_OK);
            return 0;
        }
        // The conventions are written once at the top, followed by each member's design and then
        // its forces with the steel found for them.
        CString report;
        CKT_Member_Line::ColumnBrace_output_design_convention(report);
        const double area = REBAR_AREA(ml_Bar_Main), diameter = REBAR_DIAMETER(ml_Bar_Main);
        for (size_t k = 0; k < members.size(); ++k) {
            designed& d = results[k];
            members[k]->ColumnBrace_output_design(report, md_fc, md_fy, md_fys, md_Es, md_ecu, area, diameter, cover,
                                                  nullptr, d.table);
            members[k]->ColumnBrace_output_force_As(report, d.forces, d.As, d.fai);
        }
        // With mb_Open_Report off the call is skipped, so no file is written and no failure is
        // set.
        if (mb_Open_Report && !KTUI_invoke_text_editor2(mo_Output.GetString(), 0, report.GetString())) {
            // The design is made; its report is not: said, never passed over.
            mo_Failure = "NG: 存檔失敗: " + mo_Output;
            AfxMessageBox(mo_Failure, MB_OK);
        }
        std::vector<CKT_Member_Line*> list = members;
        CString text;
        // The drawings may be made anew: their marks come off before (newest
        // first, as a drawing may be marked by several steps) and go on
        // again after.
        for (auto it = mo_Steps.rbegin(); it != mo_Steps.rend(); ++it) it->drawings.restore();
        // The members' drawings as they were, to name those the design
        // changed (bars drawn by hand among them).
        std::vector<std::pair<CKT_DrawColumns*, CKT_DrawColumns*>> drawn;
        // Columns that share a drawing give one entry: three members on two drawings make two
        // copies. The copy is taken before update_columns, as the comparison afterwards needs the
        // old bars.
        for (CKT_Member_Line* m : list) {
            CKT_DrawColumns* d = m->get_plot();
            if (!d || std::any_of(drawn.begin(), drawn.end(), [d](const auto& e) { return e.first == d; })) continue;
            auto* copy = static_cast<CKT_DrawColumns*>(d->duplicate());
            if (copy) copy->copy(d);
            drawn.emplace_back(d, copy);
        }
        // The serials have to be read while the drawings surely exist. After the update a pointer
        // in "drawn" may no longer point to a live record, and only its serial can tell.
        const std::vector<ULONGLONG> serials = [&drawn] {
            std::vector<ULONGLONG> out;
            for (const auto& e : drawn) out.push_back(e.first->get_serial());
            return out;
        }();
        vorn::design_drawings::update_columns(*mp_Building, list, text);
        for (pick_step& step : mo_Steps) mark_drawings(step);
        CString changed;
        for (size_t k = 0; k < drawn.size(); ++k) {
            auto [d, copy] = drawn[k];
            // The order of the tests matters: d is used only once find_live has returned that same
            // record for its serial. A drawing that was replaced is passed over here.
            if (copy && CRecord::find_live(serials[k]) == d && !d->is_equal(copy, 1, 1, 1, 1, 1)) {
                CRecord* sheet = d->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Column));
                changed.AppendFormat("  圖紙 %s %s\n", sheet ? sheet->get_name().GetString() : "",
                                     CKT_DrawColumns_RECT::name_location(*d, "%s %s").GetString());
            }
            // The copies belong to this function and are deleted whether or not their drawing
            // changed or still lives.
            if (copy) {
                copy->set_name("");
                delete copy;
            }
        }
        // The drawings whose bars the design changed, named as the
        // whole-building run names them (1.3 原配筋量先歸零 off, reset=0,
        // keeps drawn bars larger than the design's).
        if (!changed.IsEmpty())
            CKTUI_Manager::get()->KTUI_output_strings("單柱設計: 柱配筋圖依設計更新:\n" + changed);
        return 1;
    }();
    // Runs after failures too, as members designed before the failing one may already look
    // different.
    redraw_all_views(1);
    return result;
}
