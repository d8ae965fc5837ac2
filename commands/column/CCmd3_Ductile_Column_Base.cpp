// What the column ductility commands share: finding the column, running the
// building's calculation and writing "tmp-Ductile.txt" in the model folder.

#include "CCmd3_Ductile.h"
#include "CVORN_Ctl_Ductile.h"
#include "dialog_codes.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Model.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CTALM_Entity_Attribute.h"
#include "KTUI_pick.h"
#include "KTUI_selection.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "record_highlight.h"
#include "atomic_write.h"
#include "ductility_run.h"
#include "collect_records.h"
#include "model_folder.h"
#include "record_rules_guard.h"
#include "typed_args.h"

// Wraps the record_highlight behind mp_Highlight, which the constructor makes and the destructor
// deletes. It remembers the records whose look was changed, so that take_back_highlight can undo
// it.
struct CCmd3_Ductile_Column_Base::Highlight {
    record_highlight lit;
};

// mo_FilePath feeds the "FilePath" line of the dialog. run_and_write asks model_folder again for
// the path it writes, so changing this field does not move the output.
CCmd3_Ductile_Column_Base::CCmd3_Ductile_Column_Base() : mp_Highlight(new Highlight) {
    if (CKT_Model* b = building()) mo_FilePath = model_folder(*b);
}

CCmd3_Ductile_Column_Base::~CCmd3_Ductile_Column_Base() { delete mp_Highlight; }

// Gives null when there is no database or it is not a CKT_Model, so callers test the result before
// using it.
CKT_Model* CCmd3_Ductile_Column_Base::building() { return dynamic_cast<CKT_Model*>(get_database()); }

long CCmd3_Ductile_Column_Base::DoCmd() {
    CKT_Model* b = building();
    if (!b || !b->check_if_ready()) return KTUI_CMD_FINISHED;
    // What is selected when it starts is its first pick.
    CKT_Column_RC* selected = nullptr;
    // The serial is looked up first and must lead to the same object, so a stale pointer in the
    // selection is compared but not followed. Records that are not RC columns leave "selected"
    // null and the loop goes on; the first RC column wins.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object && !selected)
            selected = dynamic_cast<CKT_Column_RC*>(r);
    // pick() builds the frame lists and shows the dialog itself, so the other branch has to do
    // both on its own.
    if (selected) {
        pick(selected);
    } else {
        build_frames();
        DLG();
    }
    return KTUI_CMD_STAY;
}

// Returns how many records got their look back, 0 when none were lit; MBD uses that count to
// decide whether a redraw is needed.
int CCmd3_Ductile_Column_Base::take_back_highlight() {
    if (mp_Highlight->lit.empty()) return 0;
    const int n = static_cast<int>(mp_Highlight->lit.records().size());
    mp_Highlight->lit.restore();
    // A fresh record_highlight forgets the restored records, so the next call finds nothing to
    // take back and does not restore them twice.
    mp_Highlight->lit = record_highlight();
    return n;
}

// Makes a column the current one. The old highlight goes first, before a new one is added, and the
// redraw comes last so that both changes appear together. A null column is accepted: it leaves the
// text and the frame lists empty, and CBS then refuses to run.
void CCmd3_Ductile_Column_Base::pick(CKT_Column_RC* column) {
    take_back_highlight();
    if (CKT_Model* b = building()) b->Ductile_get_ctl()->column.output.mo_Columns.clear();
    mp_Column = column;
    mo_Column_Text.Empty();
    if (column) {
        CTALM_Entity_Attribute look;
        look.mf_Red = 1.0f;
        look.mf_Green = 0.5f;
        look.mf_Blue = 0.0f;
        look.mu_LineWidth = 5;
        mp_Highlight->lit.add(column, look);
        mo_Column_Text = column->get_info({{1, "%s"}, {4, "  %s"}, {3, ", %s"}}, 1);
    }
    build_frames();
    DLG();
    call_UIM_CMD("redraw 1 all");
}

// A click that hits no RC column returns 0 and leaves the current pick and its highlight as they
// were.
long CCmd3_Ductile_Column_Base::LBD(unsigned, double*) {
    auto* hit = dynamic_cast<CKT_Column_RC*>(KTUI_pick_first(building(), {RUNTIME_CLASS(CKT_Column_RC)}));
    if (!hit) return 0;
    pick(hit);
    return KTUI_CMD_STAY;
}

// Takes back the colour but not the pick: mp_Column and its frames stay, so CBS can still run on
// that column.
long CCmd3_Ductile_Column_Base::MBD(unsigned, double*) {
    if (take_back_highlight()) call_UIM_CMD("redraw 1 all");
    return 0;
}

// Fills list 0 with the frames of the picked column, all ticked, and leaves list 1 empty.
// mo_Flags[k][i] belongs to mo_Frames[k][i], so the two must be filled together.
// CCmd3_Ductile_ComputeLoads has its own version that uses both lists.
void CCmd3_Ductile_Column_Base::build_frames() {
    for (int k = 0; k < 2; ++k) {
        mo_Frames[k].clear();
        mo_Flags[k].clear();
    }
    if (!mp_Column) return;
    mp_Column->get_frames(mo_Frames[0]);
    mo_Flags[0].assign(mo_Frames[0].size(), 1);
}

void CCmd3_Ductile_Column_Base::dlg_head(const char* group) {
    // DLG runs again on each pick while the dialog is still up, so the displayed one is taken down
    // before dlg_init starts a new one.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("選項");
    dlg_item_text("FilePath", mo_FilePath, 0, 0);
    dlg_item_text("FileName", mo_FileName, 0, 0);
    (void)group;
}

// Adds one checkbox per frame for the first "lists" lists. The number runs on from one list to the
// next: with two frames in list 0, the first frame of list 1 is labelled 3.
void CCmd3_Ductile_Column_Base::dlg_frames(int lists) {
    long number = 0;
    for (int k = 0; k < lists; ++k) {
        // Brings the flags to the length of the frame list before they are indexed below. Flags
        // already there keep their value and added ones start ticked.
        mo_Flags[k].resize(mo_Frames[k].size(), 1);
        for (size_t i = 0; i < mo_Frames[k].size(); ++i) {
            CString label;
            label.Format("%ld %s", ++number, mo_Frames[k][i]->get_name().GetString());
            dlg_item_checkbox(label.GetString(), mo_Flags[k][i], 1);
        }
    }
}

// Runs the check from the dialog. A missing column, an empty frame list or no tick at all is
// refused before before_run, so a refused run leaves the output settings in the control untouched.
long CCmd3_Ductile_Column_Base::CBS() {
    CKT_Model* b = building();
    if (!b) return 0;
    if (!mp_Column) {
        vorn::refuse_command("NG:無柱");
        return 0;
    }
    if (mo_Frames[0].empty() && mo_Frames[1].empty()) {
        vorn::refuse_command("NG:無構架");
        return 0;
    }
    bool ticked = false;
    for (const std::vector<int>& flags : mo_Flags)
        for (int f : flags) ticked = ticked || f;
    if (!ticked) {
        vorn::refuse_command("NG:未選取構架");
        return 0;
    }
    // Has to come before run_and_write: the commands that define it put their text and plot
    // choices into the building's control here, ahead of the calculation.
    before_run();
    if (!run_and_write(mp_Column, 0)) return 0;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    call_UIM_CMD("redraw 1 all");
    return 1;
}

// Splits a typed place at its first space, after turning commas into spaces. "3FL,C1" becomes "3FL
// C1", giving story "3FL" and column "C1"; "3FL, C1" gives the same because both parts are
// trimmed. A single word has no space and is refused with the example text.
CKT_Column_RC* CCmd3_Ductile_Column_Base::find_column(const CString& typed) {
    CKT_Model* b = building();
    CString text = typed;
    text.Replace(",", " ");
    text.Trim();
    const int space = text.Find(' ');
    if (!b || text.IsEmpty() || space < 0) {
        vorn::refuse_command("NG:無柱", "指定柱位, ex: 3FL C1");
        return nullptr;
    }
    const CString story = text.Left(space).Trim();
    const CString name = text.Mid(space + 1).Trim();
    CKT_Floor* floor = b->get_floor(story);
    CKT_Column* column = floor ? floor->get_column(name.GetString()) : nullptr;
    // The cast passes null through, so an unknown story, an unknown column and a column that is
    // not an RC column all end in the same refusal below.
    auto* rc = dynamic_cast<CKT_Column_RC*>(column);
    if (!rc) {
        CString message;
        message.Format("NG:無柱 %s %s", story.GetString(), name.GetString());
        vorn::refuse_command(message);
        return nullptr;
    }
    return rc;
}

// Returns 1 once the report is written, or 0 with the reason already reported. The caller must
// have checked building(), which is used here without a test. A null column means the check is not
// for a single column; CCmd3_Ductile_Column_RC_N passes null and gives its columns through "run".
int CCmd3_Ductile_Column_Base::run_and_write(CKT_Column_RC* column, int withDialog, vorn::ductility::Run* run) {
    CKT_Model* b = building();
    const CString path = model_folder(*b) + "tmp-Ductile.txt";
    CVORN_Ctl_Ductile& ctl = *b->Ductile_get_ctl();
    CString report;
    // The output lists live in the building's control and outlast a command, so the columns and
    // texts of the previous run are dropped before this one begins.
    ctl.column.output.mo_Columns.clear();
    ctl.column.output.mo_Texts.clear();
    if (column) ctl.column.output.mo_Columns.push_back(column);
    ctl.begin_run();
    // Settings never chosen take the proposed loads and the whole building; a
    // setting that cannot run is refused before the run, its reason shown
    // and written to the output (without forces the run says so itself).
    ductile_propose(*b, ctl);
    CKT_Database_Channel* channel = b->get_database_channel();
    const bool forces = channel && !channel->get_forcefile_array().empty();
    if (const CString refusal = forces ? ctl.check_loads() : CString(); !refusal.IsEmpty()) {
        CString text = refusal;
        // A refusal may have several lines but is shown as one: "a\nb\n" becomes "a; b". Trimming
        // first keeps the last line break from turning into a trailing "; ".
        text.TrimRight();
        text.Replace("\n", "; ");
        vorn::refuse_command(text + " (韌性設定)");
        return 0;
    }
    // The count is taken before the calculation so that box_shown_since below looks at boxes of
    // this run and not at earlier ones.
    const unsigned long long boxes = vorn::boxes_shown();
    vorn::ductility::calculate(*b, withDialog, column, report, run);
    // An empty report means the calculation gave no result. If an error is already recorded, it
    // stands as the reason and no second one is added.
    if (report.IsEmpty()) {
        if (!CKTUI_Manager::get()->last_error().IsEmpty()) return 0;
        // A run that showed its reason in a box is not answered by a second
        // box: the reason goes with the refusal to the output.
        const CString reason = vorn::box_shown_since(boxes);
        if (reason.IsEmpty())
            vorn::refuse_command("NG: 韌性檢討無結果");
        else
            CKTUI_Manager::get()->report_error("NG: 韌性檢討無結果: " + reason);
        return 0;
    }
    std::string error;
    if (!vorn::write_file_atomically(path.str(), report.str(), &error)) {
        CString message;
        message.Format("NG:fail to open file, %s", path.GetString());
        vorn::refuse_command(message, error.c_str());
        return 0;
    }
    // Set after the write has succeeded and not cleared on failure, so it may still hold the path
    // of an earlier run. Read it after a return of 1, as the callers do.
    mo_Written = path;
    // The marks of an earlier check no longer hold.
    std::vector<CKT_Column*> columns;
    {
        // The inner block ends the guard as soon as the columns are collected, so its record rules
        // are not in force while the marks are changed.
        record_rules_guard guard(RUNTIME_CLASS(CKT_Column), SELECT_RECORD_COLLECT, 2);
        collect_records_by_rules_with_root(b, columns);
    }
    // Both ends of each collected column are cleared, whichever column was checked. The failure
    // returns above leave the marks as they were.
    for (CKT_Column* c : columns) {
        c->set_endi_Mark_Ductile_NG(0);
        c->set_endj_Mark_Ductile_NG(0);
    }
    return 1;
}
