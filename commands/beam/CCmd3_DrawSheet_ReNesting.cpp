/*
 * Lets the user mark beam sheets in a dialog and lay out their drawings again, in two commands on
 * a common base. The base's start turns the objects handed over, or the selection, into marks,
 * calls started and opens DLG; its OnGridNotify changes marks and calls the derived compute.
 * ReNesting1 moves drawings on the sheets they are on and can put them back from places saved in
 * started. ReNesting2 has the controller make new sheets, may delete the marked ones, and then
 * rebuilds the dialog because the sheet list has changed. Both load their settings on construction
 * and write them on destruction.
 */
#include "CCmd3_DrawSheet_ReNesting.h"

#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "dialog_codes.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawSheet_ReNesting1, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3_DrawSheet_ReNesting2, CCmd3)

namespace {

long refuse(const char* name, const CString& why, bool box = true) {
    if (box) AfxMessageBox(why, MB_OK);
    CKTUI_Manager::get()->report_error(CString("NG: ") + name + ": " + why);
    return KTUI_CMD_FAILED;
}

}  // namespace

// ---- the sheet choice both share ----------------------------------------------------------

CCmd3_DrawSheet_ReNesting_Base::CCmd3_DrawSheet_ReNesting_Base() {
    // Null when the database is not a CKT_Model; control then returns null too, and start refuses
    // before any dialog opens.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
}

CKT_DrawCtl_Beam* CCmd3_DrawSheet_ReNesting_Base::control() const {
    return mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
}

// mo_Marks runs parallel to mo_Sheets, one mark per sheet at the same index. Code that refills one
// list must resize the other with it, or this loop reads past the marks.
std::vector<CKT_DrawSheet_Beam*> CCmd3_DrawSheet_ReNesting_Base::marked() const {
    std::vector<CKT_DrawSheet_Beam*> out;
    for (size_t i = 0; i < mo_Sheets.size(); ++i)
        if (mo_Marks[i]) out.push_back(mo_Sheets[i]);
    return out;
}

int CCmd3_DrawSheet_ReNesting_Base::take(const std::vector<CObject*>& objects) {
    CKT_DrawCtl_Beam* ctl = control();
    mo_Sheets.clear();
    if (ctl) ctl->get_DrawSheets_Beam(mo_Sheets);
    // All marks start at 0, so an empty object list succeeds with nothing marked and the user
    // chooses in the dialog.
    mo_Marks.assign(mo_Sheets.size(), 0);
    for (CObject* o : objects) {
        if (o == ctl) {
            // The controller stands for all its sheets. The loop goes on, so a useless object
            // after it still makes the whole call fail.
            mo_Marks.assign(mo_Sheets.size(), 1);
            continue;
        }
        // An object of another type casts to null, matches no entry and ends in the return of 0,
        // as does a sheet that is not in this controller's list.
        auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(o);
        bool found = false;
        for (size_t i = 0; i < mo_Sheets.size(); ++i)
            if (mo_Sheets[i] == sheet) mo_Marks[i] = 1, found = true;
        if (!found) return 0;
    }
    return 1;
}

long CCmd3_DrawSheet_ReNesting_Base::start(const std::vector<CObject*>& objects) {
    const char* name = inq_CmdInfo()->mo_Name.GetString();
    if (!take(objects)) {
        AfxMessageBox("NG: select ?", MB_OK);
        CKTUI_Manager::get()->report_error(CString("NG: ") + name + ": NG: select ?");
        return KTUI_CMD_FAILED;
    }
    if (!mp_Building || mp_Building->get_Floors().is_empty()) return refuse(name, "無樓層資料");
    if (mo_Sheets.empty()) return refuse(name, "無梁圖設定");
    // started must run before the dialog opens: ReNesting1 saves the drawings' places there, and a
    // computation could already have moved them afterwards.
    started();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawSheet_ReNesting_Base::DoCmd() {
    // Started by name: what is selected, if anything.
    std::vector<CObject*> objects;
    // An entry counts only if its serial is still live and leads to the same object. Stale entries
    // are dropped here and do not cause the refusal in take.
    for (const KTUI_selected& s : KTUI_selection())
        if (CRecord* r = CRecord::find_live(s.serial); r && r == s.object) objects.push_back(r);
    return start(objects);
}

// The words typed are not used: the objects handed over, else the selection.
long CCmd3_DrawSheet_ReNesting_Base::DoCmd_by_args(char*) {
    if (mo_Messenger.mo_Objects.empty()) return DoCmd();
    return start(mo_Messenger.mo_Objects);
}

void CCmd3_DrawSheet_ReNesting_Base::sheet_rows() {
    for (size_t i = 0; i < mo_Sheets.size(); ++i) {
        std::vector<CKT_DrawBeams*> drawings;
        mo_Sheets[i]->get_DrawBeams(drawings);
        CString caption;
        // The count is padded to two places: a sheet S-1 with three drawings reads "S-1 [ 3]". A
        // sheet without drawings shows a text instead, and its check box gets 0 as the last
        // argument.
        if (drawings.empty())
            caption.Format("%s [%s]", mo_Sheets[i]->get_name().GetString(), "無連續梁");
        else
            caption.Format("%s [%2d]", mo_Sheets[i]->get_name().GetString(), static_cast<int>(drawings.size()));
        dlg_item_checkbox(caption, mo_Marks[i], drawings.empty() ? 0 : 1);
    }
}

// The compute button is usable only while at least one sheet is marked, so this has to follow each
// change of the marks and each rebuild of the dialog.
void CCmd3_DrawSheet_ReNesting_Base::recount() {
    dlg_enableControl_Item(ml_Id_Compute, marked().empty() ? 0 : 1);
}

long CCmd3_DrawSheet_ReNesting_Base::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    if (code == kGridButton) {
        recount();
    } else if (code == kGridButtonsItem) {
        if (id == ml_Id_All || id == ml_Id_Invert) {
            // Inverting turns marks 1, 0, 1 into 0, 1, 0. The flush comes after the loop so that
            // the controls are brought in line with the finished marks.
            for (int& m : mo_Marks) m = id == ml_Id_All ? 1 : !m;
            dlg_flushControl_Item();
            recount();
        } else if (id == ml_Id_Compute) {
            if (compute()) redraw_all_views(1);
        }
    }
    return 0;
}

// ---- ReNesting1: the drawings slid up on their sheets -------------------------------------

CCmd3_DrawSheet_ReNesting1::CCmd3_DrawSheet_ReNesting1() { profile_io(0); }

// A virtual call in a destructor runs this class's own version, so the clearances are written
// while the members still exist.
CCmd3_DrawSheet_ReNesting1::~CCmd3_DrawSheet_ReNesting1() { profile_io(1); }

void CCmd3_DrawSheet_ReNesting1::profile_io(long io) {
    static const char* const kSection = "CCmd3_DrawSheet_ReNesting1";
    if (io == 0) {
        // A stored value is taken only if it parses and lies in 0 to 1000, the limits the dialog
        // rows also use. A stored 1500 is ignored and the member keeps its 100.
        double v = md_SpanTop_SheetTop;
        if (ini_read(kSection, "parm.indent.md_SpanTop_SheetTop", "100.", nullptr, "%lf", &v) == 1 && v >= 0 && v <= 1000)
            md_SpanTop_SheetTop = v;
        v = md_SpanTop_SpanBtm;
        if (ini_read(kSection, "parm.indent.md_SpanTop_SpanBtm", "195.", nullptr, "%lf", &v) == 1 && v >= 0 && v <= 1000)
            md_SpanTop_SpanBtm = v;
        return;
    }
    ini_write(kSection, "parm.indent.md_SpanTop_SheetTop", nullptr, "%lf", md_SpanTop_SheetTop);
    ini_write(kSection, "parm.indent.md_SpanTop_SpanBtm", nullptr, "%lf", md_SpanTop_SpanBtm);
}

void CCmd3_DrawSheet_ReNesting1::started() {
    mo_Start.clear();
    std::vector<CKT_DrawBeams*> drawings;
    if (CKT_DrawCtl_Beam* ctl = control()) ctl->get_DrawBeams(drawings);
    // Drawings of all sheets are saved, not just the marked ones, since the marks can still change
    // in the dialog. The serial is kept beside the pointer so that restore can tell whether the
    // drawing still exists.
    for (CKT_DrawBeams* d : drawings) mo_Start.push_back({d, d->get_serial(), d->get_starting_point()});
}

long CCmd3_DrawSheet_ReNesting1::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 1);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.參數");
    dlg_item_length("1.1 上邊圖紙淨空\nex:100,連續梁上線到圖紙上邊之最小淨距", md_SpanTop_SheetTop, 0, 1000, 1);
    dlg_item_length("1.2 連續梁最小淨距\nex:195,下連續梁上線到上連續梁下線之最小淨距", md_SpanTop_SpanBtm, 0, 1000, 1);
    dlg_item_group("2. 選取圖紙");
    dlg_item_buttons("還原 1/t計算 1", 1, 5, &ml_Id_Restore, &ml_Id_Compute, nullptr);
    dlg_item_buttons("全選 1/t反相 1", 1, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    sheet_rows();
    dlg_item_expand();
    dlg_display();
    recount();
    return 1;
}

long CCmd3_DrawSheet_ReNesting1::OnGridNotify(unsigned long long code, long long item) {
    // Only this command has a restore button, so its id is handled here and the other events go to
    // the base.
    if (code == kGridButtonsItem && dlg_getItemID(item) == ml_Id_Restore) {
        if (restore()) redraw_all_views(1);
        return 0;
    }
    return CCmd3_DrawSheet_ReNesting_Base::OnGridNotify(code, item);
}

int CCmd3_DrawSheet_ReNesting1::compute() {
    const std::vector<CKT_DrawSheet_Beam*> sheets = marked();
    if (sheets.empty()) {
        AfxMessageBox("No data", MB_OK);
        vorn::DialogDriver::refuse_statement("No data");
        return 0;
    }
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->do_nesting2_ZEV(md_SpanTop_SheetTop, md_SpanTop_SpanBtm);
    // Each computation adds one entry, and DBM_Counter reports how many there are. The entries
    // hold no places; those are in mo_Start.
    mo_Steps.push_back(sheets);
    AfxMessageBox("OK", MB_OK);
    return 1;
}

int CCmd3_DrawSheet_ReNesting1::restore() {
    // The pointer is compared with the live record of that serial before it is used, so a drawing
    // deleted meanwhile is skipped.
    for (const Start& s : mo_Start)
        if (CRecord::find_live(s.serial) == s.drawing) s.drawing->set_starting_point(s.at.x, s.at.y);
    if (CKT_DrawCtl_Beam* ctl = control()) {
        std::vector<CKT_DrawSheet_Beam*> sheets;
        ctl->get_DrawSheets_Beam(sheets);
        // Places were put back on all sheets, so all of them are updated, marked or not.
        for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
    }
    return 1;
}

long CCmd3_DrawSheet_ReNesting1::UNDO() {
    if (mo_Steps.empty()) return 0;
    restore();
    // restore goes straight to the start of the command, not back one computation. After three
    // computations a single undo therefore empties the list.
    mo_Steps.clear();
    return 1;
}

long CCmd3_DrawSheet_ReNesting1::ABORT() {
    // As UNDO clears all steps at once, the loop body runs at most once; the flag limits the
    // redraw to the case where something was put back.
    bool any = false;
    while (UNDO()) any = true;
    if (any) redraw_all_views(1);
    return 1;
}

long CCmd3_DrawSheet_ReNesting1::MBD(unsigned, double*) {
    const long undone = UNDO();
    if (undone) redraw_all_views(1);
    return undone;
}

// Button 200 keeps the places reached.
long CCmd3_DrawSheet_ReNesting1::CBS() {
    // With no steps left, UNDO returns 0 and ABORT leaves the drawings where they are.
    mo_Steps.clear();
    return 1;
}

// ---- ReNesting2: the spans drawn again on new sheets ----------------------------------------

CCmd3_DrawSheet_ReNesting2::CCmd3_DrawSheet_ReNesting2() {
    AfxMessageBox("Note: 此功能僅適用於依樓層排版的若干梁配筋圖,\n重排後將新增梁配筋圖", MB_OK);
    profile_io(0);
}

CCmd3_DrawSheet_ReNesting2::~CCmd3_DrawSheet_ReNesting2() { profile_io(1); }

void CCmd3_DrawSheet_ReNesting2::profile_io(long io) {
    static const char* const kSection = "CCmd3_DrawSheet_ReNesting2";
    if (io == 0) {
        int v = 0;
        // Any stored number other than 0 counts as 1; if the read fails, the member keeps its
        // default of 0.
        if (ini_read(kSection, "mb_Delete_Original", "0", nullptr, "%d", &v) == 1) mb_Delete_Original = v ? 1 : 0;
        return;
    }
    ini_write(kSection, "mb_Delete_Original", nullptr, "%ld", static_cast<long>(mb_Delete_Original));
}

long CCmd3_DrawSheet_ReNesting2::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "計算", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.參數");
    dlg_item_checkbox("1.1 刪除原圖", mb_Delete_Original, 1);
    dlg_item_group("2. 選取圖紙");
    // The "." button's id goes into a local because no handler tests for it.
    long unused = -1;
    dlg_item_buttons(". 1/t計算 1", 1, 5, &unused, &ml_Id_Compute, nullptr);
    dlg_item_buttons("全選 1/t反相 1", 1, 5, &ml_Id_All, &ml_Id_Invert, nullptr);
    sheet_rows();
    dlg_item_expand();
    dlg_display();
    recount();
    return 1;
}

long CCmd3_DrawSheet_ReNesting2::OnGridNotify(unsigned long long code, long long item) {
    const bool compute_pressed = code == kGridButtonsItem && dlg_getItemID(item) == ml_Id_Compute;
    CCmd3_DrawSheet_ReNesting_Base::OnGridNotify(code, item);
    if (compute_pressed) {
        // The new sheets get their rows.
        CKT_DrawCtl_Beam* ctl = control();
        // The old list serves only for comparing addresses: with 1.1 checked, the marked sheets
        // have just been deleted and must not be followed. Sheets that remain keep their mark, new
        // ones get 0. If A was marked and B not, and C is new, the marks are A 1, B 0, C 0.
        std::vector<CKT_DrawSheet_Beam*> old = mo_Sheets;
        std::vector<int> old_marks = mo_Marks;
        mo_Sheets.clear();
        if (ctl) ctl->get_DrawSheets_Beam(mo_Sheets);
        mo_Marks.assign(mo_Sheets.size(), 0);
        for (size_t i = 0; i < mo_Sheets.size(); ++i)
            for (size_t j = 0; j < old.size(); ++j)
                if (old[j] == mo_Sheets[i]) mo_Marks[i] = old_marks[j];
        DLG();
    }
    return 0;
}

int CCmd3_DrawSheet_ReNesting2::compute() {
    CKT_DrawCtl_Beam* ctl = control();
    const std::vector<CKT_DrawSheet_Beam*> sheets = marked();
    if (!ctl || sheets.empty()) {
        AfxMessageBox("No data", MB_OK);
        vorn::DialogDriver::refuse_statement("No data");
        return 0;
    }
    // re_nesting works on a copy, so the deletion below still goes over exactly the sheets that
    // were marked.
    std::vector<CKT_DrawSheet_Beam*> chosen = sheets;
    if (!ctl->re_nesting(chosen)) {
        // Nothing new was made: the old sheets stay.
        const char* why = "NG: 重排失敗,原圖保留";
        AfxMessageBox(why, MB_OK);
        vorn::DialogDriver::refuse_statement(why);
        return 0;
    }
    // Reached only after re_nesting succeeded, so a failed run deletes nothing.
    if (mb_Delete_Original) {
        for (CKT_DrawSheet_Beam* sheet : sheets) CRecord::del_record(sheet);
        ctl->relate_DrawSpan_2_BeamRC();
        std::vector<CKT_DrawSheet_Beam*> rest;
        ctl->get_DrawSheets_Beam(rest);
        // The remaining sheets, new ones included, first all get their location and only then are
        // updated, so no update runs while another sheet still has its old place.
        for (CKT_DrawSheet_Beam* sheet : rest) ctl->cal_sheet_location(sheet);
        for (CKT_DrawSheet_Beam* sheet : rest) sheet->update();
    }
    redraw_all_views(1);
    ctl->node_draw_name(nullptr);
    AfxMessageBox("OK", MB_OK);
    return 1;
}
