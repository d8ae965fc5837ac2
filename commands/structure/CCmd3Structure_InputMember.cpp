/*
 * Turns picked curves into columns through a staged exchange between mouse, dialog and story; the
 * beam command shares the dialog but holds no stages. A pick moves a curve into mo_Picked and its
 * old look into mo_Saved_Looks. DBM swaps the picks for new columns in mo_Created, and CBS passes
 * those to a story, after which the command no longer owns them. MBD steps back through the same
 * stages, while ABORT and the destructor empty both. The dialog's buttons are switched along the
 * way to match what the lists hold.
 */
#include "CCmd3Structure_InputMember.h"

#include <cstring>

#include "CKTUI_Manager.h"
#include "CKT_Column.h"
#include "CKT_Curve.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_pick.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_InputColumn, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3Structure_InputBeam, CCmd3)

namespace {

// Said in a box and in the output; a script's statement fails with it.
void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

// A picked curve's look while it is held.
constexpr float kPickRed = 1.0f, kPickGreen = 0.0f, kPickBlue = 1.0f;
constexpr BYTE kPickWidth = 2;

}  // namespace

// ---- the dialog --------------------------------------------------------------

CDlgStructure_InputMember::CDlgStructure_InputMember(CCmd* command, bool with_apply, const char* type_caption)
    : mp_Command(command), mb_Apply(with_apply), mo_Type_Caption(type_caption) {}

// The APPLY row is laid only when mb_Apply is set, and button_id follows the same flag, so a
// dialog without it treats that name as unknown. Each call also drops an earlier type choice.
void CDlgStructure_InputMember::Create(const std::vector<CString>& types) {
    if (mb_Apply) mp_Command->dlg_item_Defbutton(kApply, "套用", 0);
    mp_Command->dlg_item_Defbutton(kSave, "儲存", 0);
    mp_Command->dlg_item_Defbutton(kAbort, "放棄", 0);
    mp_Command->dlg_item_Defbutton(kCancel, "取消", 1);
    // Nothing is chosen until the user chooses.
    ml_Type = -1;
    ml_Type_Row = mp_Command->dlg_item_combo(mo_Type_Caption, types, ml_Type, 1);
}

long CDlgStructure_InputMember::button_id(const char* name) const {
    if (!name) return -1;
    if (std::strcmp(name, "SAVE") == 0) return kSave;
    if (std::strcmp(name, "ABORT") == 0) return kAbort;
    if (std::strcmp(name, "CANCEL") == 0) return kCancel;
    if (mb_Apply && std::strcmp(name, "APPLY") == 0) return kApply;
    return -1;
}

// Two failures are told apart: a name the dialog does not know raises the box, while a known
// button whose row is not laid out just gives 0.
int CDlgStructure_InputMember::enable_button(const char* name, int on) {
    const long id = button_id(name);
    if (id < 0) {
        AfxMessageBox("error csButtonName", MB_OK);
        return 0;
    }
    if (!mp_Command->dlg_find_row(id)) return 0;
    mp_Command->dlg_enableControl_Item(id, on);
    return 1;
}

int CDlgStructure_InputMember::is_enabled(const char* name) const {
    const long id = button_id(name);
    const CVORN_DlgRow* r = id < 0 ? nullptr : mp_Command->dlg_find_row(id);
    return r && r->enabled ? 1 : 0;
}

// The index is checked against the choices the row really has. With an empty list even index 0
// fails (0 >= 0) and the answer is -1, which DBM takes as no type chosen.
long CDlgStructure_InputMember::selected_type() const {
    const CVORN_DlgRow* r = mp_Command->dlg_find_row(ml_Type_Row);
    if (!r || ml_Type < 0 || static_cast<size_t>(ml_Type) >= r->choices.size()) return -1;
    return ml_Type;
}

// A negative answer means the button was not handled here, and the commands' dlg_on_button then
// hands it to CCmd3. A 0 from DBM or CBS counts as handled.
long CDlgStructure_InputMember::on_button(long id) {
    switch (id) {
        case kApply: return mb_Apply ? mp_Command->DBM() : -1;
        case kSave: return mp_Command->CBS();
        case kAbort: return mp_Command->ABORT();
        case kCancel: mp_Command->end_command(); return 1;
        default: return -1;
    }
}

// ---- columns -----------------------------------------------------------------

CCmd3Structure_InputColumn::CCmd3Structure_InputColumn() {
    // Picks and columns not yet saved leave the model as it was.
    set_model_changed(0);
}

// Deletes only columns still in mo_Created; CBS clears that list, so columns already given to a
// story survive the command.
CCmd3Structure_InputColumn::~CCmd3Structure_InputColumn() {
    restore_picks();
    delete_created();
    delete mp_Dialog;
}

long CCmd3Structure_InputColumn::DLG() {
    if (!mp_Dialog) mp_Dialog = new CDlgStructure_InputMember(this, true, "柱:");
    dlg_init(1, 0, 1);
    std::vector<CString> names;
    for (const Column_Type& t : mo_Column_Types) names.push_back(t.name);
    mp_Dialog->Create(names);
    dlg_display();
    return 1;
}

long CCmd3Structure_InputColumn::DoCmd() {
    DLG();
    // The dialog stays for the picks.
    return KTUI_CMD_STAY;
}

long CCmd3Structure_InputColumn::DoCmd_by_args(char*) { return DoCmd(); }

long CCmd3Structure_InputColumn::dlg_on_button(long id) {
    const long answer = mp_Dialog ? mp_Dialog->on_button(id) : -1;
    return answer >= 0 ? answer : CCmd3::dlg_on_button(id);
}

long CCmd3Structure_InputColumn::LBD(unsigned, double*) {
    auto* curve = dynamic_cast<CKT_Curve*>(KTUI_pick_first(get_database(), {RUNTIME_CLASS(CKT_Curve)}));
    if (!curve) return 0;
    float r = 1, g = 1, b = 1;
    curve->get_color(r, g, b);
    // Five values are pushed per pick, in the order restore_last_pick reads them back: width,
    // hit-ability, red, green, blue. They must be saved before the highlight below overwrites
    // colour and width.
    mo_Saved_Looks.push_back(static_cast<float>(curve->get_mmLineWidth()));
    mo_Saved_Looks.push_back(static_cast<float>(curve->get_mmHitable()));
    mo_Saved_Looks.push_back(r);
    mo_Saved_Looks.push_back(g);
    mo_Saved_Looks.push_back(b);
    curve->set_color(kPickRed, kPickGreen, kPickBlue);
    curve->set_mmLineWidth(kPickWidth);
    // The serial is kept beside the pointer so that restore_last_pick can tell whether the curve
    // still lives before touching it.
    mo_Picked.push_back({curve, curve->get_serial()});
    redraw(1);
    if (mp_Dialog) mp_Dialog->enable_button("APPLY", 1);
    return 2;
}

void CCmd3Structure_InputColumn::restore_last_pick() {
    if (mo_Picked.empty() || mo_Saved_Looks.size() < 5) return;
    const Picked p = mo_Picked.back();
    mo_Picked.pop_back();
    // The last five values belong to the last pick. With two picks there are 10 values: at is 5,
    // entries 5 to 9 are read and the list shrinks to 5.
    const size_t at = mo_Saved_Looks.size() - 5;
    const float width = mo_Saved_Looks[at], hitable = mo_Saved_Looks[at + 1];
    const float r = mo_Saved_Looks[at + 2], g = mo_Saved_Looks[at + 3], b = mo_Saved_Looks[at + 4];
    // Shrunk before the test for a deleted curve, so that picks and looks stay in step even when
    // nothing is restored.
    mo_Saved_Looks.resize(at);
    // A curve deleted while it was held has nothing to get back.
    if (CRecord::find_live(p.serial) != p.curve) return;
    p.curve->set_color(r, g, b);
    p.curve->set_mmHitable(hitable != 0.0f ? 1 : 0);
    p.curve->set_mmLineWidth(static_cast<BYTE>(width));
}

void CCmd3Structure_InputColumn::restore_picks() {
    while (!mo_Picked.empty()) restore_last_pick();
    mo_Saved_Looks.clear();
}

void CCmd3Structure_InputColumn::delete_created() {
    while (!mo_Created.empty()) {
        CKT_Column* column = mo_Created.back();
        mo_Created.pop_back();
        CRecord::del_record(column);
    }
}

// One press takes back one thing. While picks are held, columns already made are left alone; UNDO
// is reached only once the picks are gone.
long CCmd3Structure_InputColumn::MBD(unsigned, double*) {
    if (!mo_Picked.empty()) {
        restore_last_pick();
        redraw(1);
        if (mo_Picked.empty() && mp_Dialog) mp_Dialog->enable_button("APPLY", 0);
        return 1;
    }
    const long undone = UNDO();
    if (!undone) return undone;
    // SAVE and ABORT stay on as long as at least one unsaved column remains.
    if (!mo_Created.empty()) return 1;
    if (mp_Dialog) {
        mp_Dialog->enable_button("SAVE", 0);
        mp_Dialog->enable_button("ABORT", 0);
    }
    return 1;
}

long CCmd3Structure_InputColumn::DBM() {
    if (mo_Picked.empty()) return 0;
    // Refused before anything changes: the picks stay held and highlighted, so a type can be
    // chosen and the button pressed again.
    if (!mp_Dialog || mp_Dialog->selected_type() < 0) {
        refuse("柱型設定有誤");
        return 0;
    }
    // One column a picked curve, in pick order.
    for (size_t i = 0; i < mo_Picked.size(); ++i) {
        auto* column = new CKT_Column;
        column->update();
        // Appended to what earlier rounds left, so several rounds of picking can be saved, or
        // aborted, together.
        mo_Created.push_back(column);
    }
    // Each curve gets its own look back, the last picked first, so a curve
    // picked twice ends with the look it had before the first pick.
    restore_picks();
    redraw(1);
    mp_Dialog->enable_button("SAVE", 1);
    mp_Dialog->enable_button("ABORT", 1);
    mp_Dialog->enable_button("APPLY", 0);
    return 1;
}

CKT_Floor* CCmd3Structure_InputColumn::target_story() const {
    // The focused record's own story (the record itself when it is one).
    if (CRecord* focus = CRecord::mpFocus_Input) {
        if (auto* story = dynamic_cast<CKT_Floor*>(focus)) return story;
        if (auto* story = dynamic_cast<CKT_Floor*>(focus->get_ancestor(RUNTIME_CLASS(CKT_Floor)))) return story;
    }
    // Reached when nothing has the focus or the focused record lies in no story. Null comes back
    // when the database is not a CKT_Model or gives no floor, and CBS refuses on it.
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    return building ? building->get_floor(0L) : nullptr;
}

long CCmd3Structure_InputColumn::CBS() {
    if (mo_Created.empty()) return 0;
    CKT_Floor* story = target_story();
    // Without a story the columns stay in mo_Created, so saving can be tried again after a story
    // is given the focus.
    if (!story) {
        refuse("NG: 沒有選到任何樓層");
        return 0;
    }
    long added = 0, refused = 0;
    for (CKT_Column* column : mo_Created) {
        if (story->add_record(column)) {
            ++added;
        } else {
            // The story keeps only what it takes; the rest is not kept.
            ++refused;
            CRecord::del_record(column);
        }
    }
    // By now each pointer is either held by the story or deleted. Left in the list, it would be
    // deleted by a later UNDO, ABORT or the destructor.
    mo_Created.clear();
    // The model counts as changed only if a column really went in. With five made and two refused,
    // added is 3 and the message below reports 2; with all five refused the flag is not set here.
    if (added) set_model_changed(1);
    redraw(1);
    if (mp_Dialog) {
        mp_Dialog->enable_button("SAVE", 0);
        mp_Dialog->enable_button("ABORT", 0);
        mp_Dialog->enable_button("APPLY", 0);
    }
    if (refused) {
        CString text;
        text.Format("NG: 樓層 %s 不接受 %ld 支柱", story->get_name().GetString(), refused);
        refuse(text);
    }
    return 1;
}

long CCmd3Structure_InputColumn::UNDO() {
    if (mo_Created.empty()) return 0;
    CKT_Column* column = mo_Created.back();
    mo_Created.pop_back();
    CRecord::del_record(column);
    redraw(0);
    return 1;
}

long CCmd3Structure_InputColumn::ABORT() {
    // Noted first, because the two calls below empty both lists and the need for a redraw could no
    // longer be seen.
    const bool any = !mo_Picked.empty() || !mo_Created.empty();
    restore_picks();
    delete_created();
    if (mp_Dialog) {
        mp_Dialog->enable_button("SAVE", 0);
        mp_Dialog->enable_button("ABORT", 0);
        mp_Dialog->enable_button("APPLY", 0);
    }
    if (any) redraw(1);
    return 1;
}

// Unsaved columns have not been given to a story yet, so the command displays them itself.
void CCmd3Structure_InputColumn::draw() {
    for (CKT_Column* column : mo_Created) column->disp_ele();
}

long CCmd3Structure_InputColumn::DBM_Counter() { return static_cast<long>(mo_Created.size()); }

// ---- beams -------------------------------------------------------------------

CCmd3Structure_InputBeam::CCmd3Structure_InputBeam() { set_model_changed(0); }

CCmd3Structure_InputBeam::~CCmd3Structure_InputBeam() { delete mp_Dialog; }

// Built without the APPLY button and with an empty type list, so selected_type answers -1 here.
long CCmd3Structure_InputBeam::DLG() {
    if (!mp_Dialog) mp_Dialog = new CDlgStructure_InputMember(this, false, "梁型 :");
    dlg_init(1, 0, 1);
    mp_Dialog->Create({});
    dlg_display();
    return 1;
}

long CCmd3Structure_InputBeam::DoCmd() {
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_InputBeam::DoCmd_by_args(char*) { return DoCmd(); }

long CCmd3Structure_InputBeam::dlg_on_button(long id) {
    const long answer = mp_Dialog ? mp_Dialog->on_button(id) : -1;
    return answer >= 0 ? answer : CCmd3::dlg_on_button(id);
}

long CCmd3Structure_InputBeam::LBD(unsigned, double*) { return 2; }

long CCmd3Structure_InputBeam::MBD(unsigned, double*) { return UNDO(); }

// Not reached through the dialog: on_button answers -1 for the apply id when mb_Apply is false.
long CCmd3Structure_InputBeam::DBM() { return 1; }

// Nothing in this build makes a beam here: there is nothing to save or undo.
long CCmd3Structure_InputBeam::CBS() { return 0; }

long CCmd3Structure_InputBeam::UNDO() { return 0; }
