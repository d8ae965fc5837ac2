/*
 * Puts RC columns and braces into named column groups, through a pane with a name list and ticks
 * for the floor groups it works on. Picked members are reduced to their names, and the shared
 * assigner sets the group for those names on the ticked floors, filling an undo step. Steps pile
 * up in mo_Steps: undo and abort take them back, confirming or leaving the command commits them.
 * The list mo_Names ends with the release entry and ml_Name is its chosen row, so a typed name
 * must be put into the list before an assignment reads it. Group files and quick numbering use the
 * same assigner and steps.
 */
#include "CCmd3Structure_Assign_Column_Group.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CFileDialog.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Brace.h"
#include "CKT_Brace_RC.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CKT_Group_Column.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_text_editor.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "floor_groups.h"
#include "group_files.h"
#include "model_folder.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Assign_Column_Group, CCmd3)

namespace {

// The section of the stored settings. Under another name the values users have saved would no
// longer be found.
const char* const kSection = "CCmd3Structure_Assign_Column_Group";
// Shown as the last entry of mo_Names and recognised by its text in releasing(), so the shown text
// and the test must stay the same constant.
const char* const kRelease = "解除群組";
// The <Ctrl> key of the mouse messages.
constexpr unsigned kControlKey = 0x08;

// Tells a refusal in three places: a box for the user, the error report, and the statement being
// run, so that a script does not go on as if the command had worked.
void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// An RC column or an RC brace: the members column groups take.
bool groupable(CRecord* r) {
    return r && (r->IsKindOf(RUNTIME_CLASS(CKT_Column_RC)) || r->IsKindOf(RUNTIME_CLASS(CKT_Brace_RC)));
}

}  // namespace

// Nothing changed because the assignment refused (it said why in its box):
// the running statement fails with the same text, without a second box.
void CCmd3Structure_Assign_Column_Group::fail_quietly() {
    // An empty refusal means that nothing changed for a reason the assigner did not object to; the
    // statement is then not failed.
    if (mo_Assigner.refusal.IsEmpty()) return;
    CKTUI_Manager::get()->report_error(mo_Assigner.refusal);
    vorn::DialogDriver::refuse_statement(mo_Assigner.refusal.str());
}

CCmd3Structure_Assign_Column_Group::CCmd3Structure_Assign_Column_Group()
    : mo_Assigner(vorn::numbering::MemberKind::column) {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    // Has to come before the two settings below, which would otherwise be overwritten by the
    // stored values.
    profile_io(0);
    // The question starts off at every run; what is stored is written back.
    mo_Assigner.mb_Warning_Each_Member = 0;
    mo_Assigner.mb_Highlight = false;
    // The assigner speaks to the user through these two functions. Only Yes lets a question pass;
    // another answer counts as no.
    mo_Assigner.show = [](const CString& text) { AfxMessageBox(text, MB_OK); };
    mo_Assigner.ask = [](const CString& text) { return AfxMessageBox(text, MB_YESNO) == IDYES; };
    if (mp_Building) mo_Assigner.mo_Warning_Folder = model_folder(*mp_Building);
}

// Leaving the command without ABORT() keeps the changes: the steps still open are committed, then
// the settings are stored.
CCmd3Structure_Assign_Column_Group::~CCmd3Structure_Assign_Column_Group() {
    vorn::numbering::GroupAssigner::commit(mo_Steps);
    profile_io(1);
}

// 0 reads the settings, another value writes them. A key that is not stored yet takes the default
// given as text, such as 20 for the length tolerance.
void CCmd3Structure_Assign_Column_Group::profile_io(long io) {
    vorn::numbering::GroupAssigner& a = mo_Assigner;
    if (io == 0) {
        ini_read(kSection, "mb_Warning_Each_Member", "0", nullptr, "%d", &a.mb_Warning_Each_Member);
        ini_read(kSection, "mb_Check_Geometry", "1", nullptr, "%d", &a.mb_Check_Geometry);
        ini_read(kSection, "md_Tol_Length", "20.", nullptr, "%lf", &a.md_Tol_Length);
        ini_read(kSection, "md_Tol_Dimension", " 1.", nullptr, "%lf", &a.md_Tol_Dimension);
        return;
    }
    // The flags are ints, so they are widened to match the %ld of the format.
    ini_write(kSection, "mb_Warning_Each_Member", nullptr, "%ld", static_cast<long>(a.mb_Warning_Each_Member));
    ini_write(kSection, "mb_Check_Geometry", nullptr, "%ld", static_cast<long>(a.mb_Check_Geometry));
    // Three decimals are stored, so a tolerance of 0.0004 comes back as 0 in the next run.
    ini_write(kSection, "md_Tol_Length", nullptr, "%.3lf", a.md_Tol_Length);
    ini_write(kSection, "md_Tol_Dimension", nullptr, "%.3lf", a.md_Tol_Dimension);
}

long CCmd3Structure_Assign_Column_Group::DoCmd() {
    if (!mp_Building || mp_Building->is_empty()) {
        refuse("No data!");
        return KTUI_CMD_FINISHED;
    }
    if (std::vector<CVORN_FloorGroup>* groups = floorgroup_get(*mp_Building, RUNTIME_CLASS(CKT_Column))) {
        // A model whose floor groups were never made gets them from its stories.
        if (groups->empty()) floorgroup_update(*mp_Building, RUNTIME_CLASS(CKT_Column));
        // A copy, taken after the update so that newly made groups are in it. mo_Flags and the
        // pane rows go by its order.
        mo_FloorGroups = *groups;
    }
    // One tick for each floor group, set at the start, so an assignment covers the whole list
    // until the user narrows it.
    mo_Flags.assign(mo_FloorGroups.size(), 1);
    fill_names();
    mb_Union_Pick = 0;
    // Sets the name, its parts and the total together. fill_names() must have run before, as it
    // makes sure there is an entry 0.
    take_entry(0);
    ml_Format = 5;
    apply_format();
    // The colouring is switched and rebuilt when it is not yet by this mode; a second run saves
    // the work.
    if (CKT_DrawCtl_Drawing* d = CKT_DrawCtl_Drawing::get(); d && d->ml_Mode_Column_Color != 1) {
        d->ml_Mode_Column_Color = 1;
        CKTUI_Manager::get()->call_UIM_CMD("new.attr column");
    }
    if (CKT_Structure_DisplayOption* o = CKT_Structure_DisplayOption::get()) {
        o->set_column_line(1);
        o->set_column_2D(1);
        o->set_column_3D(0);
        o->set_column_name(1);
    }
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    // The rows are built from the members set above, so the pane comes last.
    DLG();
    return 0;
}

// Builds the pane anew, taking down one already shown. Besides the start, this is needed when
// mo_Names grows. The ids kept here are what OnGridNotify() compares; rows without a kept id just
// carry their value.
long CCmd3Structure_Assign_Column_Group::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonRun, "暫存", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 指定柱群組");
    static const std::vector<CString> modes = {"1固定編號", "2自動編號"};
    ml_Id_Mode = dlg_item_combo("1.1 編號模式", modes, ml_Mode, 1);
    ml_Id_Name = dlg_item_text(
        "1.2 群組名稱\n編號原則:群組名稱=字首+序號+字尾,只有序號遞增,其餘不變\n          ex:C2a, C=字首, 12=序號, "
        "a=字尾\n選取方式\n1.滑鼠左鍵逐一點選\n2.<Ctrl>+滑鼠左鍵拖曳框選",
        mo_Name, 0, 1);
    ml_Id_Table = dlg_item_combo("1.3 群組總表", mo_Names, ml_Name, 1);
    dlg_item_checkbox("1.41 切換點選多柱合成", mb_Union_Pick, 1);
    dlg_item_text("1.42 多柱合成:柱名\n勾選1.41後,滑鼠左鍵點選若干柱,從低至高可多柱合成", mo_Union, 0, 1);
    dlg_item_group("2. 指定樓群範圍");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    mo_Group_Rows.clear();
    for (size_t i = 0; i < mo_FloorGroups.size(); ++i)
        mo_Group_Rows.push_back(dlg_item_checkbox(mo_FloorGroups[i].get_name(), mo_Flags[i], 1));
    dlg_item_long("全棟已設群組之柱數", ml_Total, 0, 2147483647, 0);
    ml_Id_Format = dlg_item_combo("顯示", CKT_Column::mo_DisplayName_Titles, ml_Format, 1);
    dlg_item_group("3. 警告選項:");
    dlg_item_checkbox("3.1 提示桿件分佈", mo_Assigner.mb_Warning_Each_Member, 1);
    dlg_item_checkbox("3.2 比對斷面與長度", mo_Assigner.mb_Check_Geometry, 1);
    dlg_item_double("3.3 心長誤差,def 20", mo_Assigner.md_Tol_Length, 0, 200, 1);
    dlg_item_double("3.4 斷面誤差,def  2", mo_Assigner.md_Tol_Dimension, 0, 5, 1);
    dlg_item_group("4. 檔案編輯");
    dlg_item_checkbox("4.1 檔案加註", mb_Annotate, 1);
    dlg_item_buttons("Write 1/tRead 1", 0, 2, &ml_Id_Write, &ml_Id_Read, nullptr);
    dlg_item_group("5. 快速編號");
    dlg_item_text("5.0 同名編號前置碼", mo_Quick_Prefix, 0, 1);
    dlg_item_buttons("5.1同名編號 1/t5.2刪除編號 1", 1, 2, &ml_Id_Own, &ml_Id_Delete, nullptr);
    dlg_item_buttons("5.3編號報告 1/t5.4刪除串柱 1", 1, 2, &ml_Id_Report, &ml_Id_Unions, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// ---- names and the total ---------------------------------------------------------------------

void CCmd3Structure_Assign_Column_Group::fill_names() {
    // Leaves at least two entries: "C1" when the model has no column group yet, and the release
    // entry. The release entry must stay last, because keep_name_listed() takes it off with
    // pop_back().
    mo_Names.clear();
    if (mp_Building) group_inq_group_names(*mp_Building, RUNTIME_CLASS(CKT_Column), mo_Names);
    if (mo_Names.empty()) mo_Names.push_back("C1");
    mo_Names.push_back(kRelease);
}

// Judged by the chosen row, not by the typed text in mo_Name.
bool CCmd3Structure_Assign_Column_Group::releasing() const {
    return ml_Name >= 0 && ml_Name < static_cast<long>(mo_Names.size()) && mo_Names[static_cast<size_t>(ml_Name)] == kRelease;
}

// Chooses a row and brings name, name parts and total in line with it. An index out of range
// changes nothing. With forced the total is counted even on the release row.
void CCmd3Structure_Assign_Column_Group::take_entry(long index, bool forced) {
    if (index < 0 || index >= static_cast<long>(mo_Names.size())) return;
    ml_Name = index;
    mo_Name = mo_Names[static_cast<size_t>(index)];
    mo_Parts = vorn::numbering::split_name(mo_Name);
    refresh_total(forced);
}

// Counts the forward members of the groups with the chosen name. The release entry is no group, so
// its total stays 0 unless forced. ml_Name must be a valid row when this is called.
void CCmd3Structure_Assign_Column_Group::refresh_total(bool forced) {
    ml_Total = 0;
    if (mp_Building && (forced || !releasing())) {
        std::vector<CKT_Group*> groups;
        floorgroup_get_groups(*mp_Building, RUNTIME_CLASS(CKT_Column), mo_Names[static_cast<size_t>(ml_Name)], groups);
        for (CKT_Group* g : groups) ml_Total += g->get_Items_Forward()->get_count();
    }
    if (get_dlg_type() == 2) {
        // A row is found by the address of the member it was built on.
        dlg_updateControl_Item(&mo_Name);
        dlg_updateControl_Item(&ml_Name);
        dlg_updateControl_Item(&ml_Total);
    }
}

// A typed name new to the list goes into it before the first entry that
// sorts after it, and is chosen.
void CCmd3Structure_Assign_Column_Group::keep_name_listed() {
    const CString name = vorn::numbering::without_blanks(mo_Name);
    mo_Name = name;
    // A listed name returns here without moving ml_Name; for such names look_up_typed_name() has
    // set the row when the text was typed.
    if (name.IsEmpty() || std::find(mo_Names.begin(), mo_Names.end(), name) != mo_Names.end()) return;
    // The release entry is taken off for the search, so the new name is placed among group names
    // alone, and is put back at the end below.
    mo_Names.pop_back();
    // With C1 and C3 listed, C2 goes in before C3 as row 1. The comparison is by text, so C10
    // comes before C2.
    auto at = std::find_if(mo_Names.begin(), mo_Names.end(), [&](const CString& n) { return name.str() < n.str(); });
    ml_Name = static_cast<long>(mo_Names.insert(at, name) - mo_Names.begin());
    mo_Names.push_back(kRelease);
    // The list row was built from the shorter list, so the pane has to be built again before the
    // new entry can be chosen.
    if (get_dlg_type() == 2) DLG();
    take_entry(ml_Name, true);
}

// Follows the typing: a name that is listed is chosen at once. One that is not leaves ml_Name
// where it was, and it enters the list when an assignment calls keep_name_listed().
void CCmd3Structure_Assign_Column_Group::look_up_typed_name() {
    mo_Parts = vorn::numbering::split_name(mo_Name);
    const CString name = vorn::numbering::without_blanks(mo_Name);
    const auto it = std::find(mo_Names.begin(), mo_Names.end(), name);
    if (it != mo_Names.end() && it - mo_Names.begin() != ml_Name) take_entry(static_cast<long>(it - mo_Names.begin()));
}

void CCmd3Structure_Assign_Column_Group::increment() {
    // Mode 1 is the second choice of row 1.1, automatic numbering. The fixed mode keeps the name
    // for the next pick, and the release entry has no number to raise.
    if (ml_Mode != 1 || releasing()) return;
    mo_Name = vorn::numbering::next_name(mo_Name);
    mo_Parts = vorn::numbering::split_name(mo_Name);
    if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Name);
    // The next name may belong to a group already. If it does, its row and total are shown; if
    // not, it stays typed text until the next assignment.
    look_up_typed_name();
}

// The format id is shared by the column class, but the columns hold their display names, so these
// have to be made again before the redraw shows the new format.
void CCmd3Structure_Assign_Column_Group::apply_format() {
    CKT_Column::set_DisplayName_Format_ID(ml_Format);
    if (!mp_Building) return;
    std::vector<CKT_Floor*> floors;
    mp_Building->get_FloorVector_No_Dummy_Base(floors);
    for (CKT_Floor* f : floors)
        for (CKT_Column* c : f->get_Columns().get_list()) c->update_DisplayName();
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
}

// Worked out anew for each operation, so a tick changed in the pane counts from the next pick on.
std::vector<CKT_Floor*> CCmd3Structure_Assign_Column_Group::collected_floors() const {
    return vorn::numbering::selected_floors(mo_FloorGroups, &mo_Flags);
}

// ---- notifications -------------------------------------------------------------------------

long CCmd3Structure_Assign_Column_Group::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // Comes before the test on the code, so whatever the name row reports leads to a new look at
    // the text.
    if (id == ml_Id_Name) {
        look_up_typed_name();
        return 0;
    }
    if (id == ml_Id_Mode && code == kGridChoiceChanged) {
        mo_Parts = vorn::numbering::split_name(mo_Name);
        return 0;
    }
    if (id == ml_Id_Table && code == kGridChoiceChanged) {
        take_entry(ml_Name);
        return 0;
    }
    if (id == ml_Id_Format && code == kGridChoiceChanged) {
        apply_format();
        return 0;
    }
    // The rows below are button rows, and other notifications from the pane end here.
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Id_All || id == ml_Id_Invert) {
        // The two buttons share the loop: one sets the ticks to 1, the other turns 1 into 0 and 0
        // into 1.
        for (int& f : mo_Flags) f = id == ml_Id_All ? 1 : !f;
        dlg_flushControl_Item(nullptr);
    } else if (id == ml_Id_Write) {
        write_file(false);
    } else if (id == ml_Id_Read) {
        CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST, "RC Column Group Files (*.txt;*.talm)|*.txt;*.talm||");
        if (dialog.DoModal() == IDOK) read_file(dialog.GetPathName());
    } else if (id == ml_Id_Own) {
        number_by_own_name();
    } else if (id == ml_Id_Delete) {
        delete_numbers();
    } else if (id == ml_Id_Report) {
        write_file(true);
    } else if (id == ml_Id_Unions) {
        delete_unions();
    }
    return 0;
}

// ---- picking and assigning ---------------------------------------------------------------------

long CCmd3Structure_Assign_Column_Group::LBD(unsigned flags, double* point) {
    // Collects members by window or by a single hit, reduces them to names, and then either adds a
    // name to the union text or assigns the names at once. Answers 0 when nothing was picked, the
    // name is missing or nothing changed.
    if (!mp_Building) return 0;
    std::vector<CKT_Member_Line*> picked;
    const double press[3] = {point ? point[0] : 0, point ? point[1] : 0, point ? point[2] : 0};
    double corner[3] = {press[0], press[1], press[2]};
    // A window needs <Ctrl>, a completed drag and a corner away from the start in x or y. A <Ctrl>
    // click without movement therefore falls through to the single pick.
    const bool box = (flags & kControlKey) && KTUI_track_window(press, corner) &&
                     (std::fabs(corner[0] - press[0]) > 1e-9 || std::fabs(corner[1] - press[1]) > 1e-9);
    if (box) {
        // The drag may go in either direction, so the corners are sorted before the test.
        const double x0 = std::min(press[0], corner[0]), x1 = std::max(press[0], corner[0]);
        const double y0 = std::min(press[1], corner[1]), y1 = std::max(press[1], corner[1]);
        std::vector<CRecord*> records;
        {
            // The selection rules are shared by the whole program. The block ends the guard's life
            // right after the selection.
            record_rules_guard rules(RUNTIME_CLASS(CKT_Column), 5, 0);
            CRecord::add_Rule(RUNTIME_CLASS(CKT_Brace), 5);
            mp_Building->select_record(records, 0);
        }
        for (CRecord* r : records) {
            auto* m = dynamic_cast<CKT_Member_Line*>(r);
            // The rules name the general column and brace classes, so members that are not RC are
            // sorted out here.
            if (!m || !groupable(m)) continue;
            auto inside = [&](const MKT_Vector3d& p) { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; };
            // Both ends must lie in the window in plan, edges included; height plays no part. A
            // brace with one end outside is left out.
            if (inside(m->get_end_IJ(0)) && inside(m->get_end_IJ(1))) picked.push_back(m);
        }
    } else {
        std::vector<CHit> hits;
        {
            record_rules_guard rules(RUNTIME_CLASS(CKT_Column), 5, 0);
            CRecord::add_Rule(RUNTIME_CLASS(CKT_Brace), 5);
            mp_Building->pickx(hits);
        }
        for (const CHit& h : hits)
            if (groupable(h.mp_Record)) {
                picked.push_back(static_cast<CKT_Member_Line*>(h.mp_Record));
                break;
            }
    }
    std::vector<CString> names;
    for (CKT_Member_Line* m : picked) {
        CKT_Member_Line* named = m;
        // A column that is part of a union stands two levels below it. The union's name is used
        // then, so the union is grouped as a whole and not by its parts.
        if (auto* u = dynamic_cast<CKT_Column_RC_Union*>(m->get_father() ? m->get_father()->get_father() : nullptr))
            named = u;
        // The assignment goes by name over the ticked floors, so the same name picked on two
        // floors must count once.
        if (std::find(names.begin(), names.end(), named->get_name()) == names.end()) names.push_back(named->get_name());
    }
    if (names.empty()) {
        MessageBeep(MB_OK);
        CKTUI_Manager::get()->report_error("NG: 未點選到柱");
        return 0;
    }
    keep_name_listed();
    if (mo_Name.IsEmpty()) {
        refuse("鍵入或選取群組名稱");
        return 0;
    }
    // In union mode a pick of one name collects and assigns nothing: C1 and then C2 give "C1-C2",
    // which CBS() assigns. A window with several names is assigned at once even in this mode.
    if (mb_Union_Pick && names.size() == 1) {
        if (!mo_Union.IsEmpty()) mo_Union += "-";
        mo_Union += names.front();
        if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Union);
        return KTUI_CMD_STAY;
    }
    return assign_names(names) > 0 ? static_cast<long>(KTUI_CMD_STAY) : 0L;
}

// Gives the names the chosen group as a single undo step, so one undo takes back the whole pick.
// Answers the number of changes counted by the assigner.
long CCmd3Structure_Assign_Column_Group::assign_names(const std::vector<CString>& names) {
    keep_name_listed();
    if (mo_Name.IsEmpty()) {
        refuse("鍵入或選取群組名稱");
        return 0;
    }
    mo_Assigner.logs.clear();
    // Cleared first, because fail_quietly() would otherwise report the refusal of an earlier
    // assignment.
    mo_Assigner.refusal.Empty();
    const std::vector<CKT_Floor*> floors = collected_floors();
    // No group name means release. The name is read from the list, which is why keep_name_listed()
    // has to come first.
    const CString group = releasing() ? CString() : mo_Names[static_cast<size_t>(ml_Name)];
    vorn::numbering::UndoStep step;
    long changed = 0;
    for (const CString& n : names) changed += mo_Assigner.assign_by_name(floors, n, group, 0, step);
    if (changed == 0) {
        // The step is undone and not pushed, so mo_Steps holds no step that would take back
        // nothing.
        vorn::numbering::GroupAssigner::undo(step);
        MessageBeep(MB_OK);
        fail_quietly();
        return 0;
    }
    mo_Steps.push_back(std::move(step));
    // The order matters: the total and the report belong to the name just assigned, and
    // increment() may move to the next entry after that.
    after_change();
    output_logs();
    increment();
    return changed;
}

// Writes one line for each kind of change that occurred: repeated, released, changed or newly set.
// After a release the assigner may have no current group, so the name is then left blank.
void CCmd3Structure_Assign_Column_Group::output_logs() {
    using L = vorn::numbering::AssignLogs;
    const L& l = mo_Assigner.logs;
    const CString current = mo_Assigner.current_group ? mo_Assigner.current_group->get_name() : CString();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CString t;
    if (l.number[L::repeated] > 0) {
        t.Format("重複設定群組為%s:根數=%ld %s\r\n", current.GetString(), l.number[L::repeated], l.text[L::repeated].GetString());
        ui->KTUI_output_strings(t);
    }
    if (l.number[L::released] > 0) {
        t.Format("解除群組設定:根數=%ld %s\r\n", l.number[L::released], l.text[L::released].GetString());
        ui->KTUI_output_strings(t);
    }
    if (l.number[L::changed] > 0) {
        t.Format("更換群組設定:根數=%ld %s\r\n", l.number[L::changed], l.text[L::changed].GetString());
        ui->KTUI_output_strings(t);
    }
    if (l.number[L::set] > 0) {
        t.Format("設定群組為%s:根數=%ld %s\r\n", current.GetString(), l.number[L::set], l.text[L::set].GetString());
        ui->KTUI_output_strings(t);
    }
}

void CCmd3Structure_Assign_Column_Group::after_change() {
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    refresh_total();
}

// Takes back one step without redrawing, so that ABORT() can loop over many and redraw once. MBD()
// does the redraw for a single step.
long CCmd3Structure_Assign_Column_Group::UNDO() {
    if (mo_Steps.empty()) return 0;
    vorn::numbering::GroupAssigner::undo(mo_Steps.back());
    mo_Steps.pop_back();
    return 1;
}

long CCmd3Structure_Assign_Column_Group::MBD(unsigned, double*) {
    if (!UNDO()) return 0;
    after_change();
    return 1;
}

long CCmd3Structure_Assign_Column_Group::ABORT() {
    while (UNDO()) {
    }
    after_change();
    return 1;
}

long CCmd3Structure_Assign_Column_Group::CBS() {
    // Two uses: with a union text waiting, this assigns it to the chosen group; without one it
    // commits the steps made so far.
    if (mo_Union.IsEmpty()) {
        if (mo_Steps.empty()) {
            AfxMessageBox("note: 無任何柱被更動,請填入柱名,或以滑鼠點選柱\n\t OK = F9", MB_OK);
            return 0;
        }
        vorn::numbering::GroupAssigner::commit(mo_Steps);
    } else {
        keep_name_listed();
        if (mo_Name.IsEmpty()) {
            refuse("請輸入群組名稱");
            return 0;
        }
        const std::vector<CKT_Floor*> floors = collected_floors();
        const CString group = releasing() ? CString() : mo_Names[static_cast<size_t>(ml_Name)];
        mo_Assigner.logs.clear();
        mo_Assigner.refusal.Empty();
        vorn::numbering::UndoStep step;
        // The joined name, for example C1-C2, goes to the assigner as one name. Failure leaves the
        // text in the row so that it can be corrected.
        if (mo_Assigner.assign_by_name(floors, vorn::numbering::without_blanks(mo_Union), group, 0, step) == 0) {
            vorn::numbering::GroupAssigner::undo(step);
            MessageBeep(MB_OK);
            fail_quietly();
            return 0;
        }
        // The union assignment can still be undone. With the text emptied below, the next CBS()
        // goes the other way and commits.
        mo_Steps.push_back(std::move(step));
        mo_Union.Empty();
        if (get_dlg_type() == 2) dlg_updateControl_Item(&mo_Union);
    }
    after_change();
    return 1;
}

// ---- file and quick functions ----------------------------------------------------------------

int CCmd3Structure_Assign_Column_Group::write_file(bool with_summary) {
    // The file name is fixed, so the plain file and the report with the summary replace each other
    // in the model's folder.
    const CString path = model_folder(*mp_Building) + "tmp-Column-Group.txt";
    CString text = vorn::numbering::group_file_text(*mp_Building, vorn::numbering::MemberKind::column, mo_FloorGroups,
                                                    mo_Flags, mb_Annotate);
    if (with_summary) {
        text += "\n各樓編號簡表\n";
        text.AppendFormat("%s\n", std::string(80, '*').c_str());
        text += vorn::numbering::column_numbering_summary(*mp_Building);
    }
    // The writer throws its message as a CString. It is refused here, and the editor is not opened
    // on a file that was not written.
    try {
        vorn::numbering::write_text_file(path, text);
    } catch (const CString& e) {
        refuse(e);
        return 0;
    }
    KTUI_invoke_text_editor(path, 0);
    return 1;
}

int CCmd3Structure_Assign_Column_Group::read_file(const CString& path) {
    vorn::numbering::UndoStep step;
    mo_Assigner.logs.clear();
    long changed = 0;
    // The message is held back until the step is kept and the view is redrawn, so the box appears
    // over the current state.
    CString failure;
    try {
        changed = vorn::numbering::read_group_file(*mp_Building, mo_Assigner, path, step);
    } catch (const CString& e) {
        failure = e;
    }
    // Pushed also when reading failed partway: the lines before the failure may have changed
    // members, and they must remain undoable.
    if (!step.empty()) mo_Steps.push_back(std::move(step));
    CKTUI_Manager::get()->call_UIM_CMD("redraw 1 all");
    refresh_total();
    if (!failure.IsEmpty()) {
        refuse(failure);
        return 0;
    }
    return changed > 0;
}

int CCmd3Structure_Assign_Column_Group::number_by_own_name() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    for (CKT_Floor* f : floors) f->purge_Group_Column();
    vorn::numbering::UndoStep step;
    // The check is off during the numbering and set back afterwards. It is the user's setting in
    // row 3.2 and is stored on leaving.
    const int check = mo_Assigner.mb_Check_Geometry;
    mo_Assigner.mb_Check_Geometry = 0;
    mo_Assigner.logs.clear();
    for (CKT_Floor* f : floors) {
        for (const CRuntimeClass* cls : {RUNTIME_CLASS(CKT_Column), RUNTIME_CLASS(CKT_Brace)}) {
            std::vector<CRecord*> records;
            {
                record_rules_guard rules(cls, 2, 1);
                f->select_record(records, 1);
            }
            for (CRecord* r : records) {
                auto* m = dynamic_cast<CKT_Member_Line*>(r);
                // Members that have a group keep it, so this fills the gaps and does not renumber.
                if (!m || !groupable(m) || m->get_mpGroup()) continue;
                // The group name is the prefix and the member's own name: prefix "A" and column C1
                // give group AC1.
                mo_Assigner.assign_member(m, mo_Quick_Prefix + m->get_name(), 0, step);
            }
        }
    }
    mo_Assigner.mb_Check_Geometry = check;
    const bool changed = !step.empty();
    if (changed) mo_Steps.push_back(std::move(step));
    after_change();
    return changed ? 1 : 0;
}

int CCmd3Structure_Assign_Column_Group::delete_numbers() {
    const std::vector<CKT_Floor*> floors = collected_floors();
    vorn::numbering::UndoStep step;
    mo_Assigner.logs.clear();
    // Braces are released directly and not through the step, so an empty step alone does not mean
    // that nothing was deleted.
    bool braces = false;
    for (CKT_Floor* f : floors) {
        for (CKT_Column* c : f->get_Columns().get_list())
            if (c->get_mpGroup()) mo_Assigner.assign_member(c, CString(), 0, step);
        for (CKT_Brace* b : f->get_Braces().get_list())
            if (b->get_mpGroup()) {
                b->set_group(nullptr, 0);
                braces = true;
            }
    }
    if (step.empty() && !braces) {
        AfxMessageBox("無可刪除之柱編號", MB_OK);
        return 0;
    }
    if (!step.empty()) mo_Steps.push_back(std::move(step));
    // Comes after the releases, when the groups have lost the members on these floors.
    for (CKT_Floor* f : floors) f->purge_Group_Column();
    redraw_all_views(1);
    refresh_total();
    return 1;
}

int CCmd3Structure_Assign_Column_Group::delete_unions() {
    std::vector<CKT_Floor*> floors = collected_floors();
    // Works on the floors of the ticked groups. The views are redrawn when the call reports a
    // deletion; otherwise the answer is 0 and the screen stays.
    if (CKT_Floor::delete_all_unions_column(floors)) {
        redraw_all_views(1);
        return 1;
    }
    return 0;
}
