/*
 * Deletes all the column sheets of a building in one go, from a dialog button or from typed
 * arguments. DoCmd and an empty argument line show the dialog, and its button comes back through
 * OnGridNotify. The button and typed arguments both end in clear_sheets, which does the
 * collecting, the question, the deleting and the redraw.
 */
#include "CCmd3_DrawSheet_Column_Edit.h"
#include "dialog_codes.h"

#include <map>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "MessageService.h"
#include "string_helpers.h"
#include "command_args.h"
#include "typed_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_DrawSheet_Column_Edit", {
    {.name = "confirm", .type = vorn::ArgType::Choice, .help = "yes clears the sheets without asking",
     .choices = "yes|no"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_DrawSheet_Column_Edit, CCmd3)

CCmd3_DrawSheet_Column_Edit::CCmd3_DrawSheet_Column_Edit() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
}

long CCmd3_DrawSheet_Column_Edit::DoCmd() {
    if (!mp_Building || mp_Building->is_empty()) {
        AfxMessageBox("no data", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawSheet_Column_Edit::DoCmd_by_args(char* args) {
    if (!args || !*args) {
        if (!mp_Building) return KTUI_CMD_FINISHED;
        DLG();
        return KTUI_CMD_STAY;
    }
    // A missing building or an argument that cannot be read fails the command here, before any
    // sheet is touched.
    if (!mp_Building) return KTUI_CMD_FAILED;
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    clear_sheets(a.text("confirm").CompareNoCase("yes") == 0);
    return KTUI_CMD_FINISHED;
}

long CCmd3_DrawSheet_Column_Edit::DLG() {
    // A dialog still on show is taken down first, because the rows below are built anew and
    // ml_Id_Clear takes the button's new id, which OnGridNotify compares with.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonRun, "新增", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("柱圖");
    ml_Id_Clear = dlg_item_button("清空柱圖", 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawSheet_Column_Edit::MBD(unsigned flags, double*) { return flags ? 1 : 0; }

long CCmd3_DrawSheet_Column_Edit::OnGridNotify(unsigned long long code, long long item) {
    if (code == kGridButton && dlg_getItemID(item) == ml_Id_Clear) clear_sheets(true);
    return 0;
}

// Returns the sum of what del_record answers, and 0 without a building, a controller or a column
// sheet, or when the question is answered No.
long CCmd3_DrawSheet_Column_Edit::clear_sheets(bool ask) {
    CKT_DrawCtl_Column* control = mp_Building ? mp_Building->get_DrawCtl_Column() : nullptr;
    if (!control) return 0;
    std::vector<CKT_DrawSheet*> all;
    std::vector<CRecord*> sheets;
    control->get_DrawSheets(all);
    // The controller's list is filtered by type, so a sheet of another kind in it is left alone.
    for (CKT_DrawSheet* sheet : all)
        if (dynamic_cast<CKT_DrawSheet_Column*>(sheet)) sheets.push_back(sheet);
    if (sheets.empty()) {
        vorn::MessageService::get().beep(0xFFFFFFFFu);
        return 0;
    }
    if (ask) {
        CString question;
        question.Format("delete %ld sheets ?", static_cast<long>(sheets.size()));
        if (vorn::MessageService::get().ask(question, MB_YESNO) == IDNO) return 0;
    }
    long deleted = 0;
    for (CRecord* sheet : sheets) deleted += CRecord::del_record(sheet);
    // Runs once after the whole loop, so the members are related to the drawings that remain and
    // not to ones about to go.
    control->relate_plot_2_member();
    set_model_changed(1);
    CKTUI_Manager::get()->call_UIM_CMD("redraw");
    return deleted;
}
