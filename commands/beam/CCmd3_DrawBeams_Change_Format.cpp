/*
 * Gathers beam drawings into a highlighted set, gives them all one drawing format and updates the
 * sheets they lie on. The set lives in the highlight manager, and ml_Selected is only a copy of
 * its count for the dialog row. Drawings enter through push, called from DoCmd_by_args,
 * try_KTUI_Messenger and LBD, and leave a pack at a time through UNDO. The grid button reaches
 * change_format through OnGridNotify; it edits the drawings between packs_recover and
 * packs_rebuild.
 */
#include "CCmd3_DrawBeams_Change_Format.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Model.h"
#include "CVORN_HighlightCtl.h"
#include "DialogDriver.h"
#include "KTUI_pick.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "dialog_codes.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Change_Format, CCmd3)

namespace {
const char* const kNothing = "NG: 沒有選取到任何物件";
}  // namespace

CCmd3_DrawBeams_Change_Format::CCmd3_DrawBeams_Change_Format() {
    dlg_expand_groups_set(1);
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
}

// The packs are the manager's: whatever way the command ends, the drawings
// get their own looks back.
CCmd3_DrawBeams_Change_Format::~CCmd3_DrawBeams_Change_Format() { CVORN_HighlightCtl::get()->recover(); }

// Reads the set back from the manager and keeps only the beam drawings, so highlighted records of
// other types never reach change_format.
std::vector<CKT_DrawBeams*> CCmd3_DrawBeams_Change_Format::held() const {
    std::vector<CKT_DrawBeams*> out;
    for (CRecord* r : CVORN_HighlightCtl::get()->get_objects())
        if (auto* d = dynamic_cast<CKT_DrawBeams*>(r)) out.push_back(d);
    return out;
}

void CCmd3_DrawBeams_Change_Format::refresh_count() {
    // The row is refreshed through the address of ml_Selected, so the member has to hold the new
    // count before the call.
    ml_Selected = CVORN_HighlightCtl::get()->get_objects_num();
    dlg_updateControl_Item(&ml_Selected);
}

// Records that are not drawings are dropped silently. With B already held, the input A, B, A gives
// the pack {A} and repeated=2: B fails the manager's test and the second A is already in the pack.
long CCmd3_DrawBeams_Change_Format::push(const std::vector<CRecord*>& records) {
    CVORN_HighlightCtl* lit = CVORN_HighlightCtl::get();
    std::vector<CRecord*> pack;
    unsigned long repeated = 0;
    for (CRecord* r : records) {
        if (!dynamic_cast<CKT_DrawBeams*>(r)) continue;
        if (lit->hitest(r) || std::find(pack.begin(), pack.end(), r) != pack.end()) {
            ++repeated;
            continue;
        }
        pack.push_back(r);
    }
    if (repeated) {
        CString text;
        text.Format("\r\nrepeated=%lu\r\n", repeated);
        CKTUI_Manager::get()->KTUI_output_strings(text);
    }
    // An empty pack is not pushed, so a step that added nothing does not use up an UNDO.
    const long n = pack.empty() ? 0 : lit->push2(pack, 1, 0, -1, 1);
    refresh_count();
    return n;
}

long CCmd3_DrawBeams_Change_Format::DoCmd() {
    if (KTUI_selection().empty()) return KTUI_CMD_STAY;
    return DoCmd_by_args(nullptr);
}

long CCmd3_DrawBeams_Change_Format::DoCmd_by_args(char*) {
    std::vector<CRecord*> records;
    // Objects from the messenger take precedence, and the selection is read only when there are
    // none. A selection entry counts only if its serial still finds a live record and that record
    // is the same object, which keeps stale pointers out.
    std::vector<CObject*> objects = mo_Messenger.mo_Objects;
    if (objects.empty())
        for (const KTUI_selected& s : KTUI_selection())
            if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) objects.push_back(r);
    for (CObject* o : objects) {
        auto* d = dynamic_cast<CKT_DrawBeams*>(o);
        // One object of another type fails the whole command; push comes after this loop, so
        // nothing has been highlighted by then.
        if (!d) {
            AfxMessageBox("NG: select ?", MB_OK);
            CKTUI_Manager::get()->report_error("NG: RC.DrawBeams.Change.Format: NG: select ?");
            return KTUI_CMD_FAILED;
        }
        records.push_back(d);
    }
    // DLG uses the building and its drawing controller without testing them, so both are checked
    // before it is called.
    if (!mp_Building || !mp_Building->get_DrawCtl_Beam()) {
        CKTUI_Manager::get()->report_error("NG: RC.DrawBeams.Change.Format: no building");
        return KTUI_CMD_FAILED;
    }
    push(records);
    DLG();
    refresh_count();
    redraw_all_views(1);
    return KTUI_CMD_STAY;
}

// More lenient than DoCmd_by_args: objects of other types are skipped without a message, and the
// result is 1 even when no drawing was added.
long CCmd3_DrawBeams_Change_Format::try_KTUI_Messenger() {
    std::vector<CRecord*> records;
    for (CObject* o : mo_Messenger.mo_Objects)
        if (auto* r = dynamic_cast<CRecord*>(o)) records.push_back(r);
    if (push(records)) redraw_all_views(1);
    return 1;
}

long CCmd3_DrawBeams_Change_Format::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.繪圖參數");
    // These rows edit the controller's own parameters, the same ones change_format reads the
    // format from.
    mp_Building->get_DrawCtl_Beam()->get_Parameters().edit_ui_format(this, 1, 0);
    dlg_item_long("2.已選取物件", ml_Selected, 0, 2147483647, 0);
    // The button ids are filled in here, and OnGridNotify compares the clicked item against them.
    dlg_item_buttons("Undo,F2 1/t更換,F9 1", 1, 5, &ml_Id_Undo, &ml_Id_Change, nullptr);
    dlg_item_group("3.Highlight");
    CVORN_HighlightCtl::get()->edit_ui1(*this, "梁配筋圖-");
    dlg_expand_groups_read();
    dlg_display();
    return 1;
}

long CCmd3_DrawBeams_Change_Format::LBD(unsigned, double*) {
    CRecord* hit = KTUI_pick_first(mp_Building, {RUNTIME_CLASS(CKT_DrawBeams)});
    if (!hit) {
        AfxMessageBox(kNothing, MB_OK);
        vorn::DialogDriver::refuse_statement(kNothing);
        return 2;
    }
    // Each pick is a pack of its own, so one UNDO takes back exactly one picked drawing.
    push({hit});
    redraw_all_views(1);
    return 2;
}

// The 0 returned when there is nothing left to pop is what ends the loop in ABORT. Redrawing is
// left to the callers, so ABORT redraws once however many packs it drops.
long CCmd3_DrawBeams_Change_Format::UNDO() {
    if (!CVORN_HighlightCtl::get()->pop()) return 0;
    refresh_count();
    return 1;
}

long CCmd3_DrawBeams_Change_Format::MBD(unsigned, double*) {
    const long undone = UNDO();
    if (undone) redraw_all_views(1);
    return undone;
}

long CCmd3_DrawBeams_Change_Format::ABORT() {
    while (UNDO()) {
    }
    redraw_all_views(1);
    refresh_count();
    return 1;
}

int CCmd3_DrawBeams_Change_Format::change_format() {
    const std::vector<CKT_DrawBeams*> drawings = held();
    if (drawings.empty()) {
        AfxMessageBox(kNothing, MB_OK);
        vorn::DialogDriver::refuse_statement(kNothing);
        return 0;
    }
    CString text;
    text.Format("更改了 %ld 個物件!\r\n", ml_Selected);
    CKTUI_Manager::get()->KTUI_output_strings(text);
    const long format = mp_Building->get_DrawCtl_Beam()->get_Parameters().mo_Format_Drawing.get_value();
    // The drawings' own looks while they change, the highlight again after.
    CVORN_HighlightCtl::get()->packs_recover();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    for (CKT_DrawBeams* d : drawings) {
        d->set_format_drawing(static_cast<int>(format));
        // Drawings can share a sheet, so the sheets are collected without duplicates and updated
        // after the loop: three drawings on two sheets give two updates. A drawing with no sheet
        // above it still gets the format.
        auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(d->get_ancestor(RUNTIME_CLASS(CKT_DrawSheet_Beam)));
        if (sheet && std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) sheets.push_back(sheet);
    }
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
    CVORN_HighlightCtl::get()->packs_rebuild();
    set_model_changed(1);
    redraw(1);
    return 1;
}

long CCmd3_DrawBeams_Change_Format::OnGridNotify(unsigned long long code, long long item) {
    // The highlight rows get the event first, then the parameter rows. If either handles it, the
    // views are redrawn and the button handling below is not reached.
    if (CVORN_HighlightCtl::get()->OnGridNotify1(*this, code, item) ||
        (mp_Building && mp_Building->get_DrawCtl_Beam() &&
         mp_Building->get_DrawCtl_Beam()->get_Parameters().OnGridNotify(this, code, item))) {
        redraw_all_views(1);
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    const long id = dlg_getItemID(item);
    int done = 0;
    if (id == ml_Id_Change)
        done = change_format();
    else if (id == ml_Id_Undo)
        done = UNDO() ? 1 : 0;
    if (done) {
        refresh_count();
        redraw_all_views(1);
    }
    return 0;
}
