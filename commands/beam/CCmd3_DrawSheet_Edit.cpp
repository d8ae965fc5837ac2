/*
 * Runs the dialog that adds, renames, updates, empties and merges the beam sheets held by the
 * model's beam drawing controller. DoCmd or DoCmd_by_args checks what is there and calls DLG,
 * which builds the rows and keeps their item ids; OnGridNotify compares each event with those ids
 * and hands the work on. Adding and renaming push a Step onto mo_Steps, which undo_step pops last
 * first. Steps hold serials rather than pointers, so a sheet deleted since then is simply not
 * found.
 */
#include "CCmd3_DrawSheet_Edit.h"

#include "CKTUI_Manager.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "dialog_codes.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawSheet_Edit, CCmd3)

namespace {

// A refusal: a beep in the program, a failed statement in a script.
void beep_refused(const char* why) {
    // The value -1 asks Windows for the plain beep instead of a sound tied to a message icon.
    MessageBeep(static_cast<unsigned>(-1));
    vorn::DialogDriver::refuse_statement(why);
}

void box_refused(const char* why) {
    AfxMessageBox(why, MB_OK);
    vorn::DialogDriver::refuse_statement(why);
}

// A null controller gives an empty list, so callers can treat no controller and no sheets alike.
std::vector<CKT_DrawSheet_Beam*> sheets_of(CKT_DrawCtl_Beam* control) {
    std::vector<CKT_DrawSheet_Beam*> sheets;
    if (control) control->get_DrawSheets_Beam(sheets);
    return sheets;
}

}  // namespace

CCmd3_DrawSheet_Edit::CCmd3_DrawSheet_Edit() {
    // The cast gives null when the database is not a CKT_Model. It must come before default_name,
    // which reaches the sheets through mp_Building.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mo_New_Name = default_name();
}

CKT_DrawCtl_Beam* CCmd3_DrawSheet_Edit::control() const {
    return mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
}

CString CCmd3_DrawSheet_Edit::default_name() const {
    CString name;
    // The number is the sheet count plus one: three sheets give Sheet-4, whatever their names are.
    name.Format("Sheet-%0ld", static_cast<long>(sheets_of(control()).size()) + 1);
    return name;
}

void CCmd3_DrawSheet_Edit::refresh_new_name() {
    mo_New_Name = default_name();
    dlg_updateControl_Item(&mo_New_Name);
}

long CCmd3_DrawSheet_Edit::DoCmd() {
    if (!mp_Building || !control() || mp_Building->get_Floors().is_empty()) {
        AfxMessageBox("無樓層資料", MB_OK);
        CKTUI_Manager::get()->report_error("NG: NewSheet.B: 無樓層資料");
        return KTUI_CMD_FAILED;
    }
    DLG();
    return KTUI_CMD_STAY;
}

// The words typed are not used: the dialog opens.
long CCmd3_DrawSheet_Edit::DoCmd_by_args(char*) {
    if (!control()) {
        CKTUI_Manager::get()->report_error("NG: NewSheet.B: no building");
        return KTUI_CMD_FAILED;
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawSheet_Edit::DLG() {
    // A dialog still on display is torn down first, because the rows are built anew and their ids
    // overwrite the ml_Id_ members.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    mo_New_Name = default_name();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "新增", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("圖紙編輯");
    dlg_item_text("圖紙名稱", mo_New_Name, 0, 1);
    ml_Id_Add = dlg_item_button("新增圖紙", 1);
    dlg_item_text("新圖名", mo_Rename_Base, 0, 1);
    ml_Id_Rename = dlg_item_button("重編圖名", 1);
    ml_Id_Update = dlg_item_button("更新梁表", 1);
    dlg_item_buttons("清空 1/t併圖 1", 1, 5, &ml_Id_Empty, &ml_Id_Merge, nullptr);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawSheet_Edit::OnGridNotify(unsigned long long code, long long item) {
    CKT_DrawCtl_Beam* ctl = control();
    if (!ctl) return 0;
    const long id = dlg_getItemID(item);
    if (code == kGridButton && id == ml_Id_Add) {
        // DoCmd turns away a model without floors but DoCmd_by_args lets it through, so the user
        // decides here.
        if (!mp_Building || mp_Building->get_Floors().is_empty())
            if (AfxMessageBox("無樓層資料，是否新增空圖紙！", MB_YESNO) != IDYES) return KTUI_CMD_FINISHED;
        CBS();
    } else if (code == kGridButton && id == ml_Id_Rename) {
        rename_sheets();
    } else if (code == kGridButton && id == ml_Id_Update) {
        for (CKT_DrawSheet_Beam* sheet : sheets_of(ctl)) sheet->update();
        redraw(1);
    } else if (code == kGridButtonsItem && id == ml_Id_Empty) {
        delete_sheets();
    } else if (code == kGridButtonsItem && id == ml_Id_Merge) {
        if (ctl->nesting_x()) {
            AfxMessageBox("合併成功", MB_OK);
            // A merge can change the number of sheets, and the proposed name is built from that
            // number.
            refresh_new_name();
            redraw(1);
        } else {
            AfxMessageBox("經合併計算後,無任何改變", MB_OK);
        }
    }
    return 0;
}

long CCmd3_DrawSheet_Edit::CBS() {
    if (CKT_DrawSheet_Beam* sheet = add_sheet()) {
        Step step;
        step.kind = 0;
        step.added = sheet->get_serial();
        mo_Steps.push_back(std::move(step));
    }
    return 0;
}

CKT_DrawSheet_Beam* CCmd3_DrawSheet_Edit::add_sheet() {
    CKT_DrawCtl_Beam* ctl = control();
    if (!ctl) return nullptr;
    CString name = mo_New_Name;
    name.Trim();
    if (name.IsEmpty()) {
        box_refused("請輸入圖紙名稱！");
        return nullptr;
    }
    const std::vector<CKT_DrawSheet_Beam*> sheets = sheets_of(ctl);
    // Built from the count before the add. With three sheets and the typed name taken, the offer
    // is Sheet-4; if a later sheet in the list has that name too, the next offer is Sheet-4-4.
    // Declining returns before a sheet is created.
    CString suffix;
    suffix.Format("-%0ld", static_cast<long>(sheets.size()) + 1);
    CString suggestion = "Sheet";
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        if (sheet->get_name().CompareNoCase(name) != 0) continue;
        suggestion += suffix;
        if (AfxMessageBox(CString("圖紙已存在，是否要新增為 : ") + suggestion, MB_YESNO) != IDYES) return nullptr;
        name = suggestion;
    }
    auto* sheet = new CKT_DrawSheet_Beam;
    sheet->set_name(name);
    ctl->add_record(sheet);
    sheet->update();
    redraw(1);
    // Runs after add_record so that the count behind the next proposed name includes the new
    // sheet.
    refresh_new_name();
    return sheet;
}

int CCmd3_DrawSheet_Edit::rename_sheets() {
    const std::vector<CKT_DrawSheet_Beam*> sheets = sheets_of(control());
    if (sheets.empty()) {
        beep_refused("NG: NewSheet.B: 無圖紙");
        return 0;
    }
    CString base = mo_Rename_Base;
    base.Trim();
    if (base.IsEmpty()) {
        box_refused("輸入新圖名！");
        return 0;
    }
    Step step;
    step.kind = 1;
    long i = 1;
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        // The old name is saved before set_name replaces it. The whole run is one step, so one
        // undo brings back all the names.
        step.renamed.push_back({sheet->get_serial(), sheet->get_name()});
        CString name;
        name.Format("%s-%0ld", base.GetString(), i++);
        sheet->set_name(name);
        sheet->node_draw_name(nullptr);
    }
    mo_Steps.push_back(std::move(step));
    redraw(1);
    return 1;
}

long CCmd3_DrawSheet_Edit::delete_sheets() {
    CKT_DrawCtl_Beam* ctl = control();
    const std::vector<CKT_DrawSheet_Beam*> sheets = sheets_of(ctl);
    if (sheets.empty()) {
        beep_refused("NG: NewSheet.B: 無圖紙");
        return 0;
    }
    CString question;
    question.Format("delete %ld sheets ?", static_cast<long>(sheets.size()));
    if (AfxMessageBox(question, MB_YESNO) != IDYES) return 0;
    // A non-empty list proves ctl is not null, see sheets_of. After this loop the pointers must
    // not be followed; only the list's size is read.
    for (CKT_DrawSheet_Beam* sheet : sheets) CRecord::del_record(sheet);
    ctl->relate_DrawSpan_2_BeamRC();
    ctl->node_draw_name(nullptr);
    // The steps name sheets that are gone.
    mo_Steps.clear();
    refresh_new_name();
    redraw(1);
    return static_cast<long>(sheets.size());
}

int CCmd3_DrawSheet_Edit::undo_step() {
    if (mo_Steps.empty()) return 0;
    // Moved out first, because pop_back destroys the element.
    const Step step = std::move(mo_Steps.back());
    mo_Steps.pop_back();
    CKT_DrawCtl_Beam* ctl = control();
    if (step.kind == 0) {
        auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(CRecord::find_live(step.added));
        // A sheet that is gone or has another father is left alone, yet the step is used up and 1
        // returned.
        if (sheet && ctl && sheet->get_father() == ctl) {
            // The index must be read while the sheet is still listed. Deleting index 1 of four
            // leaves three, and those at 1 and 2 are updated; a negative index updates them all.
            const long at = ctl->get_sheet_index(sheet);
            CRecord::del_record(sheet);
            ctl->relate_DrawSpan_2_BeamRC();
            // The sheets after it close up in the grid.
            const std::vector<CKT_DrawSheet_Beam*> sheets = sheets_of(ctl);
            for (size_t i = at < 0 ? 0 : static_cast<size_t>(at); i < sheets.size(); ++i) sheets[i]->update();
            ctl->node_draw_name(nullptr);
        }
        refresh_new_name();
    } else {
        for (auto it = step.renamed.rbegin(); it != step.renamed.rend(); ++it)
            if (auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(CRecord::find_live(it->serial))) {
                sheet->set_name(it->old_name);
                sheet->node_draw_name(nullptr);
            }
    }
    redraw(1);
    return 1;
}

long CCmd3_DrawSheet_Edit::MBD(unsigned flags, double*) {
    if (!flags || mo_Steps.empty()) return 0;
    return undo_step();
}
