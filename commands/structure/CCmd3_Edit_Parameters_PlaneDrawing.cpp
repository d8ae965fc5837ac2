/*
 * Edits three sheet values directly in the shared drawing settings and keeps a full copy for going
 * back. OnGridNotify refuses a bad sheet size and marks accepted edits in ml_Changed. CBS turns
 * the current settings into the new backup and saves them, while ABORT copies the backup over
 * them. The remaining ways out are routed to these two: DBM to CBS; MBD, UNDO and the leave button
 * to ABORT.
 */
#include "CCmd3_Edit_Parameters_PlaneDrawing.h"

#include "CKTUI_Manager.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "dialog_codes.h"

IMPLEMENT_DYNCREATE(CCmd3_Edit_Parameters_PlaneDrawing, CCmd3)

CCmd3_Edit_Parameters_PlaneDrawing::CCmd3_Edit_Parameters_PlaneDrawing() {
    mp_Ctl = CKT_DrawCtl_Drawing::get();
    mo_Backup = *mp_Ctl;
    md_Width = mp_Ctl->md_Sheet_Width;
    md_Height = mp_Ctl->md_Sheet_Height;
}

long CCmd3_Edit_Parameters_PlaneDrawing::DoCmd() {
    // Settings of the program, not of the model.
    set_model_changed(0);
    DLG();
    return 0;
}

long CCmd3_Edit_Parameters_PlaneDrawing::DoCmd_by_args(char*) { return DoCmd(); }

long CCmd3_Edit_Parameters_PlaneDrawing::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("平面圖參數, cm");
    ml_Id_Width = dlg_item_length("圖紙寬", mp_Ctl->md_Sheet_Width, 0, 0, 1);
    ml_Id_Height = dlg_item_length("圖紙高", mp_Ctl->md_Sheet_Height, 0, 0, 1);
    ml_Id_dH = dlg_item_length("高差 樓名至圖框底", mp_Ctl->md_dH_FloorName_FrameBottom,
                               -CKT_DrawCtl_Drawing::kMax_dH_FloorName, CKT_DrawCtl_Drawing::kMax_dH_FloorName, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Edit_Parameters_PlaneDrawing::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridValueChanged) return 0;
    const long id = dlg_getItemID(item);
    if (id != ml_Id_Width && id != ml_Id_Height && id != ml_Id_dH) return 0;
    // For the dH row this refers to the height, but the test below leaves that row out before the
    // value is used.
    double& value = id == ml_Id_Width ? mp_Ctl->md_Sheet_Width : mp_Ctl->md_Sheet_Height;
    // Written as a negated range so that a NaN is refused as well as 0, negative sizes and
    // anything from 1e9 up.
    if (id != ml_Id_dH && !(value > 0 && value < 1e9)) {
        // The message is formatted before the value is put back, so it shows the number that was
        // refused.
        const CString why = vorn_format("NG: %s: %g, 須大於 0", id == ml_Id_Width ? "圖紙寬" : "圖紙高", value);
        value = id == ml_Id_Width ? md_Width : md_Height;
        dlg_flushControl_Item(&value);
        AfxMessageBox(why.GetString(), MB_OK);
        CKTUI_Manager::get()->report_error(why);
        vorn::DialogDriver::refuse_statement(why.str());
        return 0;
    }
    md_Width = mp_Ctl->md_Sheet_Width;
    md_Height = mp_Ctl->md_Sheet_Height;
    ml_Changed = 1;
    return 0;
}

long CCmd3_Edit_Parameters_PlaneDrawing::CBS() {
    // What was confirmed is the new start: a cancel after it keeps it, and
    // the profile keeps it for the next session.
    mo_Backup = *mp_Ctl;
    {
        vorn::ProfileBatch batch;
        mp_Ctl->profile_io(1);
    }
    ml_Changed = 0;
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}

// Can be called repeatedly: once ml_Changed is 0, further calls restore nothing. The accepted
// sizes are reloaded too, so a later refusal returns to the restored sheet.
long CCmd3_Edit_Parameters_PlaneDrawing::ABORT() {
    if (ml_Changed) {
        // Every setting, not only the sheet's.
        *mp_Ctl = mo_Backup;
        ml_Changed = 0;
        md_Width = mp_Ctl->md_Sheet_Width;
        md_Height = mp_Ctl->md_Sheet_Height;
        if (dlg_is_displayed()) dlg_flushControl_Item(nullptr);
    }
    return 1;
}

long CCmd3_Edit_Parameters_PlaneDrawing::MBD(unsigned, double*) {
    ABORT();
    return 0;
}

// 放棄: the same restore.
long CCmd3_Edit_Parameters_PlaneDrawing::UNDO() {
    // Read before ABORT clears it, so the result tells whether there was anything to undo.
    const long changed = ml_Changed;
    ABORT();
    return changed;
}

// 套用: the values are in force already; they stay.
long CCmd3_Edit_Parameters_PlaneDrawing::DBM() { return CBS(); }

long CCmd3_Edit_Parameters_PlaneDrawing::dlg_on_button(long id) {
    // Leaving without 確定 takes nothing of what was changed.
    if (id == kButtonLeave) ABORT();
    return CCmd3::dlg_on_button(id);
}
