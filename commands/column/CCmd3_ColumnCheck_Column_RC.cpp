/*
 * Checks the RC columns of the chosen stories, from a dialog or at once from an argument string.
 * Both ways start with prepare(), which loads the stories and fills three vectors parallel to
 * them: total columns, RC columns and ticks. check() then turns the ticks into a story list, runs
 * column_check, writes the report and last replaces the NG marks in the model. It leaves the
 * report's path in mo_Written for its caller, which opens the editor. The grid, the tick buttons
 * and check() find a story by its position, so the vectors must keep one length and order.
 */
#include "CCmd3_ColumnCheck_Column_RC.h"
#include "dialog_codes.h"

#include <map>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "atomic_write.h"
#include "building_design_runs.h"
#include "check_report.h"
#include "column_check.h"
#include "column_check_support.h"
#include "tick_lists.h"
#include "model_folder.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"
#include "binary_model_file.h"
#include "design_run_command.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_ColumnCheck_Column_RC", {
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the stories checked", .def = "all"},
    {.name = "file", .type = vorn::ArgType::Path, .help = "the report; a bare name lands in the model folder",
     .def = "tmp-Check-Column.txt"},
    {.name = "progress", .type = vorn::ArgType::Yes, .help = "run under the progress dialog"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_ColumnCheck_Column_RC, CCmd3)

CCmd3_ColumnCheck_Column_RC::CCmd3_ColumnCheck_Column_RC() {
    set_model_changed(0);
    // Null when the database is not a CKT_Model; prepare() then refuses, so check() may run only
    // after prepare() has succeeded.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    if (mp_Building) mo_Path = model_folder(*mp_Building);
    // The check's settings (P-M curve points, outputs) live in the profile.
    mo_Settings.profile_io(0);
}

int CCmd3_ColumnCheck_Column_RC::prepare() {
    // An empty building says "No data!" itself.
    if (!mp_Building) {
        CKTUI_Manager::get()->report_error("No data!");
        return 0;
    }
    if (!mp_Building->check_if_ready()) return 0;
    CKT_Database_Channel* channel = mp_Building->get_database_channel();
    if (!channel || channel->get_forcefile_array().empty()) {
        vorn::refuse_command("NG: 無內力資料!");
        return 0;
    }
    // From here on index k means the same story in all four vectors. Refilling them also drops the
    // ticks of an earlier call.
    mo_Floors.clear();
    mp_Building->get_FloorVector_No_Dummy_Base(mo_Floors);
    mo_Columns.assign(mo_Floors.size(), 0);
    mo_Columns_RC.assign(mo_Floors.size(), 0);
    mo_Chosen.assign(mo_Floors.size(), 0);
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        // The steel count is needed for the call and then dropped. A story with 12 columns, 8 of
        // them RC, starts ticked; one with 12 and 0 starts unticked.
        long steel = 0;
        mo_Floors[k]->get_column_count(mo_Columns[k], mo_Columns_RC[k], steel);
        mo_Chosen[k] = mo_Columns_RC[k] > 0;
    }
    return 1;
}

long CCmd3_ColumnCheck_Column_RC::DoCmd() {
    if (!prepare()) return KTUI_CMD_FINISHED;
    DLG();
    return KTUI_CMD_STAY;
}

// Runs without the dialog unless the text is null or empty. prepare() comes before the arguments
// are read because the ticks set below index the vectors it fills.
long CCmd3_ColumnCheck_Column_RC::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    if (!prepare()) return KTUI_CMD_FAILED;
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    if (a.has("file")) vorn::take_file_arg(a.text("file"), mo_Path, mo_File);
    if (a.has("progress")) mb_Use_Progress = a.yes("progress") ? 1 : 0;
    // A story named is one checked: a name no story has refuses the check.
    if (a.has("stories"))
        if (const std::vector<CString> unknown = unknown_story_names(*mp_Building, a.text("stories")); !unknown.empty()) {
            CString why = "NG: CCmd3_ColumnCheck_Column_RC: stories=" + a.text("stories") + ": 無此樓層";
            for (const CString& name : unknown) why += " " + name;
            vorn::refuse_command(why);
            return KTUI_CMD_FAILED;
        }
    const std::vector<CKT_Floor*> picked =
        column_check_stories(*mp_Building, a.has("stories") ? a.text("stories") : CString());
    // Each tick is set afresh by looking for the story's pointer among the picked ones. A picked
    // story without RC columns stays unticked, so a selection of nothing but such stories is
    // refused in check().
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        mo_Chosen[k] = 0;
        for (CKT_Floor* story : picked)
            if (story == mo_Floors[k] && mo_Columns_RC[k] > 0) mo_Chosen[k] = 1;
    }
    if (!check()) return KTUI_CMD_FAILED;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    return KTUI_CMD_FINISHED;
}

long CCmd3_ColumnCheck_Column_RC::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 選項");
    dlg_item_text("FilePath", mo_Path, 0, 0);
    dlg_item_text("FileName", mo_File, 0, 0);
    dlg_item_checkbox("use ProgressCtl", mb_Use_Progress, 1);
    dlg_item_buttons("移除NG標記 1", 0, 5, &ml_Id_Unmark, nullptr, nullptr);
    dlg_item_group("2. 選取樓層");
    dlg_item_group("樓層-總數-RC柱");
    dlg_item_buttons("全選 1/t反相 1", 0, 0, &ml_Id_All, &ml_Id_Invert, nullptr);
    for (size_t k = 0; k < mo_Floors.size(); ++k) {
        CString caption;
        caption.Format("%6s %ld-%ld", mo_Floors[k]->get_name().GetString(), mo_Columns[k], mo_Columns_RC[k]);
        // The last argument disables the box of a story without RC columns. A caption "2F 12-8"
        // reads as 12 columns, 8 of them RC.
        dlg_item_checkbox(caption.GetString(), mo_Chosen[k], mo_Columns_RC[k] > 0 ? 1 : 0);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_ColumnCheck_Column_RC::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // Only the stories with RC columns are ticked.
    if (code == kGridButtonsItem) ticks_button(*this, id, ml_Id_All, ml_Id_Invert, mo_Chosen, &mo_Columns_RC);
    // The redraw and the changed flag depend on a mark having been removed, so the button does
    // nothing to a model without NG marks.
    if ((code == kGridButton || code == kGridButtonsItem) && id == ml_Id_Unmark && mp_Building &&
        column_check_clear_marks(*mp_Building, kMark_NG) > 0) {
        set_model_changed(1);
        call_UIM_CMD("redraw 1 all");
    }
    dlg_flushControl_Item();
    return 0;
}

long CCmd3_ColumnCheck_Column_RC::CBS() {
    if (!check()) return 0;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    return 1;
}

// Unlike the NG marks, plain marks are cleared without raising the model-changed flag.
long CCmd3_ColumnCheck_Column_RC::MBD(unsigned, double*) {
    if (mp_Building && column_check_clear_marks(*mp_Building, kMark_Plain) > 0) call_UIM_CMD("redraw 1 all");
    return 0;
}

long CCmd3_ColumnCheck_Column_RC::LBD(unsigned, double*) {
    MessageBeep(MB_ICONWARNING);
    return 0;
}

// Stories and thread count are tested before the run, and the marks are touched after the report
// is on disk. A refused path or a failed write therefore leaves the former NG marks in place.
int CCmd3_ColumnCheck_Column_RC::check() {
    std::vector<CKT_Floor*> floors;
    for (size_t k = 0; k < mo_Floors.size(); ++k)
        if (mo_Chosen[k]) floors.push_back(mo_Floors[k]);
    if (floors.empty()) {
        vorn::refuse_command("NG:未選取樓層");
        return 0;
    }
    // The stories are checked side by side on the design runs' threads: a
    // count that is not a number refuses the check before anything is written.
    std::string threads_refused;
    // Called for its refusal text alone; the thread count it returns is not used here.
    design_threads(floors.size(), threads_refused);
    if (!threads_refused.empty()) {
        vorn::refuse_command(threads_refused.c_str());
        return 0;
    }
    const CString path = vorn::folder_with_separator(mo_Path) + mo_File;
    // An alias, not a copy: the output list assigned below lands in mo_Settings, the object that
    // profile_io(1) saves after a written report.
    CVORN_Ctl_ColumnCheck& settings = mo_Settings;
    CString report;
    mo_Output_Columns.clear();
    settings.output.mo_Columns = mo_Output_Columns;
    // Before the column sheets exist every column would be NG: said once, at
    // the top of the report and in the output.
    const CString missing = vorn::check_report::missing_drawings(*mp_Building, true, false);
    if (!missing.IsEmpty()) CKTUI_Manager::get()->KTUI_output_strings(missing);
    const column_check::Result checked = column_check::run(*mp_Building, mb_Use_Progress, floors, settings, report);
    // The notice is added only to a report that has text: an empty report is the sign, tested
    // further down, that the run reported nothing.
    if (!report.IsEmpty() && !missing.IsEmpty()) report = missing + "\n" + report;
    ml_NG = static_cast<long>(checked.ng.size());
    ml_OK = static_cast<long>(checked.ok.size());
    // Never over a file the model reads, nor over a model file.
    if (const CString why = refusal_to_write_over(mp_Building, path); !why.IsEmpty()) {
        vorn::refuse_command(why);
        return 0;
    }
    // Written whole through a temporary file: a failed write keeps the last
    // report. A run that reported nothing leaves the file empty and opens
    // nothing.
    if (report.IsEmpty()) {
        std::string error;
        if (!vorn::write_file_atomically(path.str(), std::string(), &error)) {
            CString failure;
            failure.Format("NG:fail to open file, %s", path.GetString());
            vorn::refuse_command(failure, error.c_str());
        }
        return 0;
    }
    // Written here, opened once by the caller.
    std::string error;
    if (!vorn::write_file_atomically(path.str(), report.str(), &error)) {
        CString failure;
        failure.Format("NG:fail to open file, %s", path.GetString());
        vorn::refuse_command(failure, error.c_str());
        return 0;
    }
    mo_Written = path;
    CString done;
    done.Format("Column check: %zu stories, columns OK= %ld, NG= %ld: %s\n", floors.size(), ml_OK, ml_NG,
                path.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    mo_Settings.profile_io(1);
    // The marks of this run only.
    long marked = column_check_clear_marks(*mp_Building, kMark_NG);
    for (CRecord* column : checked.ng) {
        column->mark_set(kMark_NG, 1);
        ++marked;
    }
    // The count joins removed and new marks: 3 cleared and 2 set give 5, and 3 cleared with no new
    // failure still give 3, so the model is flagged as changed in both cases.
    if (marked > 0) set_model_changed(1);
    if (!checked.ng.empty()) call_UIM_CMD("redraw 1 all");
    return 1;
}
