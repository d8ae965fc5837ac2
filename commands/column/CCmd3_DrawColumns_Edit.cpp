/*
 * Copies chosen reinforcement items from a reference drawing to a set of target drawings and can
 * take the copies back. Clicks, the dialog's lists and the starting selection all choose the
 * reference through set_reference(), which also refills the lists; Ctrl clicks gather mo_Targets.
 * DBM() backs up and edits each target, then moves the whole list into mo_History as one step.
 * UNDO() restores the latest step from its backups, and CBS() gives the backups up. The command
 * owns the backups and frees them through discard().
 */
#include "CCmd3_DrawColumns_Edit.h"

#include <algorithm>

#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Circle.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Model.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "model_of.h"
#include "record_rules_guard.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawColumns_Edit, CCmd3)

namespace {

const char* const kSection = "CCmd3_DrawColumns_Edit";
// Indexed by ml_Which_ViewMethod and parallel to view_names(): "Cen-Window" is entry 1 and gives
// mode 3, "Fit-Window" is entry 2 and gives mode 4. A change in the order of one must be made in
// the other.
const long kViewModes[] = {2, 3, 4};
// Windows virtual key codes, as KeyDown() receives them.
constexpr unsigned kKeyF2 = 0x71, kKeyF9 = 0x78;
// A bit in the mouse flags, so it is tested with & and not by equality; other buttons or keys may
// be set at the same time.
constexpr unsigned kControlKey = 0x08;

std::vector<CString> view_names() { return {CString("No"), CString("Cen-Window"), CString("Fit-Window")}; }

// The centre of a drawing's section: the mean of its bundles' centres.
bool section_centre(CKT_DrawColumns* d, MKT_Vector3d& out) {
    // Centres at (0,0), (40,0), (40,60) and (0,60) give (20,30). As a plain mean it leans towards
    // the side with more bundles. Without bundles the result is false and out is left alone, which
    // also avoids dividing by zero.
    std::vector<CBundlePos> all;
    d->create_all_bundles(1, all);
    if (all.empty()) return false;
    MKT_Vector3d c(0.0, 0.0, 0.0);
    for (const CBundlePos& at : all) c += at.mo_Point;
    c *= 1.0 / static_cast<double>(all.size());
    out = c;
    return true;
}

}  // namespace

CCmd3_DrawColumns_Edit::CCmd3_DrawColumns_Edit() {
    mp_Building = model_of_database(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    profile_io(0);
}

// Frees the backups still held but restores nothing: copies not undone by now stay in the
// drawings.
CCmd3_DrawColumns_Edit::~CCmd3_DrawColumns_Edit() {
    profile_io(1);
    for (std::vector<Target>& step : mo_History)
        for (Target& t : step) discard(t.backup);
    for (Target& t : mo_Targets) discard(t.backup);
}

void CCmd3_DrawColumns_Edit::profile_io(long io) {
    struct Key {
        const char* key;
        long* value;
    };
    // The table below works with long values read and written as "%ld", while the three ticks are
    // int members, so they pass through these locals.
    long rebar = mb_Item_Rebar, hoop = mb_Item_Hoop, tie = mb_Item_Tie;
    const Key keys[] = {{"mb_Item_Rebar", &rebar},
                        {"mb_Item_Hoop", &hoop},
                        {"mb_Item_Tie", &tie},
                        {"ml_Which_ViewMethod", &ml_Which_ViewMethod}};
    if (io == 0) {
        for (const Key& k : keys) {
            long v = 0;
            // A key that gives no number leaves its value as it was, so the defaults from the
            // header hold on a first run.
            if (ini_read(kSection, k.key, "0", nullptr, "%ld", &v) == 1) *k.value = v;
        }
        mb_Item_Rebar = rebar ? 1 : 0;
        mb_Item_Hoop = hoop ? 1 : 0;
        mb_Item_Tie = tie ? 1 : 0;
        // The value is used as a list index, so a stored number outside 0 to 2, such as 7, goes
        // back to 0.
        if (ml_Which_ViewMethod < 0 || ml_Which_ViewMethod > 2) ml_Which_ViewMethod = 0;
        return;
    }
    for (const Key& k : keys) ini_write(kSection, k.key, nullptr, "%ld", *k.value);
}

void CCmd3_DrawColumns_Edit::discard(CKT_DrawColumns* backup) {
    // Targets picked but not yet copied to have no backup, so null is an ordinary case here.
    if (!backup) return;
    // A backup stands for no member.
    backup->set_name("");
    delete backup;
}

long CCmd3_DrawColumns_Edit::DoCmd() {
    // The record is looked up again by its serial and must be the same object. A selected record
    // deleted in the meantime is dropped this way without its old pointer being followed.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) mo_Messenger.mo_Objects.push_back(r);
    // A usable selection takes the same path as objects handed over by a menu; without one, the
    // first drawing under the controller becomes the reference.
    if (!mo_Messenger.mo_Objects.empty()) return DoCmd_by_args(nullptr);
    const std::vector<CKT_DrawColumns*> all = drawn_columns::under(mp_Control);
    if (all.empty()) {
        drawn_columns::refuse("尚無柱配筋資料");
        return KTUI_CMD_NOTHING;
    }
    set_reference(all.front());
    DLG();
    adjust_view();
    call_UIM_CMD("redraw 1 all");
    return KTUI_CMD_STAY;
}

// The text argument is ignored; the start comes from mo_Messenger.mo_Objects, filled by the caller
// or by DoCmd().
long CCmd3_DrawColumns_Edit::DoCmd_by_args(char*) {
    CKT_DrawColumns* found = nullptr;
    for (CObject* o : mo_Messenger.mo_Objects) {
        auto* r = dynamic_cast<CRecord*>(o);
        if (!r) continue;
        // The first drawing from the record upward; a member stands for its
        // drawing.
        if (auto* m = dynamic_cast<CKT_Member_Line*>(r)) {
            // The member's own plot is asked first, and the controller is searched only when there
            // is none.
            found = m->get_plot();
            if (!found && mp_Control) found = mp_Control->search_DrawColumns(m);
        }
        // Climbs from the record itself through its fathers and stops at the first drawing. It
        // does nothing when the member branch has already found one.
        for (CRecord* at = r; at && !found; at = at->get_father()) found = dynamic_cast<CKT_DrawColumns*>(at);
        // Only the first record counts. Objects that are no records are passed over, but a record
        // that leads to no drawing ends the search.
        break;
    }
    if (!found) {
        drawn_columns::refuse("NG: select ?");
        return KTUI_CMD_NOTHING;
    }
    set_reference(found);
    DLG();
    adjust_view();
    call_UIM_CMD("redraw 1 all");
    return KTUI_CMD_STAY;
}

// A new reference is taken out of the targets, so a drawing is never copied onto itself. The entry
// can be erased without freeing anything, since entries in mo_Targets get their backups only
// inside DBM(), which then moves them to the history. Null leaves the command without a reference,
// and DBM() refuses until one is chosen.
void CCmd3_DrawColumns_Edit::set_reference(CKT_DrawColumns* drawing) {
    mp_Reference = drawing;
    if (drawing)
        mo_Targets.erase(std::remove_if(mo_Targets.begin(), mo_Targets.end(),
                                        [&](const Target& t) { return t.drawing == drawing; }),
                         mo_Targets.end());
    refill();
}

void CCmd3_DrawColumns_Edit::toggle_target(CKT_DrawColumns* drawing) {
    if (!drawing) return;
    if (drawing == mp_Reference) {
        AfxMessageBox("source can not be changed", MB_OK);
        return;
    }
    // A drawing is listed at most once, so DBM() makes one backup of it per step, taken before any
    // edit of that step.
    auto it = std::find_if(mo_Targets.begin(), mo_Targets.end(), [&](const Target& t) { return t.drawing == drawing; });
    if (it != mo_Targets.end()) mo_Targets.erase(it);
    else mo_Targets.push_back({drawing, nullptr});
}

void CCmd3_DrawColumns_Edit::refill() {
    mo_Places.fill(mp_Control, mp_Reference, mo_Places.current_sheet, mo_Places.current_table);
    if (mo_Places.sheet_names.empty()) AfxMessageBox("無柱圖設定", MB_OK);
    // The first reference is set before DLG() has built the dialog, so there may be no rows to
    // refresh yet.
    if (dlg_is_displayed()) dlg_flushControl_Item();
}

void CCmd3_DrawColumns_Edit::adjust_view() {
    if (!mo_Places.current_table) return;
    // "No": the views stay as they are.
    if (std::clamp(ml_Which_ViewMethod, 0L, 2L) == 0) return;
    const long mode = kViewModes[std::clamp(ml_Which_ViewMethod, 0L, 2L)];
    CKTUI_Manager* ui = CKTUI_Manager::get();
    std::vector<CObject*> cell;
    if (mp_Reference) cell.push_back(mp_Reference);
    CString text;
    // Method 1 sends "view.adjust 3" and method 2 sends "view.adjust 4 0.2", each with the
    // reference as its object if there is one.
    if (mode == 4) text.Format("view.adjust %ld 0.2", mode);
    else text.Format("view.adjust %ld", mode);
    ui->run_command(text.GetString(), mode == 2 ? std::vector<CObject*>() : cell);
}

long CCmd3_DrawColumns_Edit::LBD(unsigned flags, double*) {
    std::vector<CHit> hits;
    if (auto* root = dynamic_cast<CRecord*>(get_database())) {
        // The pick rules are static in CRecord and so shared with other commands; they are changed
        // only inside this block, under the guard.
        record_rules_guard rules;
        CRecord::clear_Rule();
        CRecord::add_Rule(RUNTIME_CLASS(CKT_DrawColumns), 2);
        root->pickx(hits);
    }
    CKT_DrawColumns* picked = nullptr;
    // Hits are tried in the order given. Each climbs through its fathers to a drawing, and the
    // first drawing found wins.
    for (const CHit& hit : hits) {
        for (CRecord* r = hit.mp_Record; r && !picked; r = r->get_father()) picked = dynamic_cast<CKT_DrawColumns*>(r);
        if (picked) break;
    }
    if (!picked) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    // With Ctrl only the target list changes; the reference, the lists and the view stay as they
    // are.
    if (flags & kControlKey) {
        toggle_target(picked);
        redraw(0);
        return KTUI_CMD_STAY;
    }
    if (picked == mp_Reference) {
        AfxMessageBox("基準柱重複", MB_OK);
        return 0;
    }
    set_reference(picked);
    adjust_view();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawColumns_Edit::MBD(unsigned, double*) {
    const long undone = UNDO();
    // Redrawn only when something was taken back. The return value tells KeyDown() the same.
    if (undone) redraw(1);
    return undone;
}

long CCmd3_DrawColumns_Edit::KeyDown(unsigned key, unsigned, unsigned) {
    if (key == kKeyF2) return MBD(0, nullptr) ? 1 : 0;
    if (key == kKeyF9) return CBS();
    return 0;
}

void CCmd3_DrawColumns_Edit::draw() {
    // The same circle marks the reference and the targets. A drawing whose section has no bundles
    // gets no mark, as it has no centre.
    const auto mark = [](CKT_DrawColumns* d) {
        MKT_Vector3d c;
        if (!d || !section_centre(d, c)) return;
        CKT_Circle marker;
        marker.init(c, 16.0);
        marker.disp_ele();
    };
    mark(mp_Reference);
    for (const Target& t : mo_Targets) mark(t.drawing);
}

long CCmd3_DrawColumns_Edit::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "UNDO", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 柱位");
    ml_Id_Sheet = dlg_item_combo("1.1 圖紙", mo_Places.sheet_names, mo_Places.sheet, 1);
    ml_Id_Table = dlg_item_combo("1.2 柱表", mo_Places.table_names, mo_Places.table, 1);
    ml_Id_Group = dlg_item_combo("1.3 樓群", mo_Places.group_names, mo_Places.group, 1);
    ml_Id_Line = dlg_item_combo("1.4 柱線", mo_Places.line_names, mo_Places.line, 1);
    ml_Id_Member = dlg_item_combo("1.5 成員", mo_Places.member_names, mo_Places.member, 1);
    dlg_item_group("2. 項目");
    dlg_item_checkbox("2.1 主筋", mb_Item_Rebar, 1);
    dlg_item_checkbox("2.2 箍筋", mb_Item_Hoop, 1);
    dlg_item_checkbox("2.3 繫筋", mb_Item_Tie, 1);
    // The ids are filled in the order of the buttons in the text: COPY first, then the question
    // mark.
    dlg_item_buttons("2.4COPY 1/t? 1", 1, 2, &ml_Id_Copy, &ml_Id_Help, nullptr);
    dlg_item_group("3. 工具");
    ml_Id_View = dlg_item_combo("3.1 畫面調整", view_names(), ml_Which_ViewMethod, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawColumns_Edit::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButtonsItem) {
        if (id == ml_Id_Copy) {
            DBM();
        } else if (id == ml_Id_Help) {
            AfxMessageBox("如何操作:\n"
                          "\t不按<ctl>, LBD 點選基準柱位\n"
                          "\t按住<ctl>, LBD 點選若干欲改變之柱位\n"
                          "\t勾選改變項目\n"
                          "\t點選 COPY 執行指定項目之複製\n"
                          "\tF2=UNDO  取消上次改變\n"
                          "\tF9=SAVE\n",
                          MB_OK);
        }
        return 0;
    }
    if (code != kGridChoiceChanged) return 0;
    using namespace drawn_columns;
    if (id == ml_Id_Sheet) {
        const std::vector<CKT_DrawSheet_Column*> all = sheets(mp_Control);
        // The index comes from the dialog while the sheets are listed anew here, so it is checked
        // before use.
        if (mo_Places.sheet < 0 || mo_Places.sheet >= static_cast<long>(all.size())) return 0;
        mo_Places.current_sheet = all[static_cast<size_t>(mo_Places.sheet)];
        // The old table belongs to the sheet just left and must not be passed on to refill().
        mo_Places.current_table = nullptr;
        const std::vector<CKT_DrawColumns*> on = under(mo_Places.current_sheet);
        mp_Reference = nullptr;
        set_reference(on.empty() ? nullptr : on.front());
    } else if (id == ml_Id_Table) {
        const std::vector<CKT_DrawGrid_Column*> all = tables(mo_Places.current_sheet);
        if (mo_Places.table < 0 || mo_Places.table >= static_cast<long>(all.size())) return 0;
        mo_Places.current_table = all[static_cast<size_t>(mo_Places.table)];
        CKT_DrawColumns* first = first_of(mo_Places.current_table);
        if (!first) MessageBeep(MB_ICONWARNING);
        set_reference(first);
    } else if (id == ml_Id_Group || id == ml_Id_Line) {
        CKT_DrawGrid_Column* table = mo_Places.current_table;
        // Line and group together name one cell, so a change in either list looks the drawing up
        // with both. An empty cell beeps and leaves no reference.
        CKT_DrawColumns* d = table ? table->get_DrawColumns(mo_Places.line, mo_Places.group) : nullptr;
        if (!d) MessageBeep(MB_ICONWARNING);
        set_reference(d);
    } else if (id != ml_Id_View) {
        return 0;
    }
    // A choice in the view list comes straight here: it moves the view and keeps the reference.
    adjust_view();
    return 0;
}

long CCmd3_DrawColumns_Edit::DBM() {
    // All three refusals come before the first edit, so a refused COPY changes no drawing and adds
    // no undo step.
    if (!mp_Reference) {
        drawn_columns::refuse("no source");
        return 0;
    }
    if (mo_Targets.empty()) {
        drawn_columns::refuse("no column to changed");
        return 0;
    }
    if (!mb_Item_Rebar && !mb_Item_Hoop && !mb_Item_Tie) {
        drawn_columns::refuse("需指定異動項目");
        return 0;
    }
    for (Target& t : mo_Targets) {
        // The duplicate must be taken before edit_items(), or UNDO() would restore the changed
        // bars.
        t.backup = static_cast<CKT_DrawColumns*>(t.drawing->duplicate());
        t.drawing->edit_items(mp_Reference, _EditOption::EDIT_REPLACE, 0.001, 0, 0, mb_Item_Rebar, mb_Item_Hoop,
                              mb_Item_Tie);
        t.drawing->update_drawing();
    }
    // The whole target list with its backups becomes one step, and the next COPY starts from an
    // empty list.
    mo_History.push_back(std::move(mo_Targets));
    mo_Targets.clear();
    set_model_changed(1);
    redraw(1);
    CString done;
    // The count is read from the step just stored, because mo_Targets is already empty.
    done.Format("COPY: %ld 柱\n", static_cast<long>(mo_History.back().size()));
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return 1;
}

long CCmd3_DrawColumns_Edit::UNDO() {
    if (mo_History.empty()) return 0;
    // After a COPY to three columns and two more targets picked, the first two calls each drop a
    // target and the third restores all three columns.
    if (!mo_Targets.empty()) {
        mo_Targets.pop_back();
        return 1;
    }
    // Steps go back latest first. A drawing copied to twice has its state after the first COPY in
    // the second backup, so the reverse order would end with the wrong bars.
    for (Target& t : mo_History.back()) {
        if (t.backup) {
            t.drawing->copy(t.backup);
            t.drawing->update_drawing();
        }
        discard(t.backup);
    }
    mo_History.pop_back();
    return 1;
}

long CCmd3_DrawColumns_Edit::ABORT() {
    // The first result is kept so that one redraw follows the whole run. The loop ends because
    // each call that returns 1 removes a target or a step.
    const long first = UNDO();
    while (UNDO()) {
    }
    if (first) redraw(1);
    return 1;
}

long CCmd3_DrawColumns_Edit::CBS() {
    if (mo_History.empty()) {
        MessageBeep(MB_ICONWARNING);
        return 0;
    }
    // Only the backups go; the drawings keep their new bars. After this UNDO() has no step left to
    // restore.
    for (std::vector<Target>& step : mo_History)
        for (Target& t : step) discard(t.backup);
    mo_History.clear();
    return 1;
}
