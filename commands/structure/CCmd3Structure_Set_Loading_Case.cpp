/*
 * Edits the combination switches of a force file in place, with a backup of the list for going
 * back. The constructor finds the file and takes the backup, DLG builds the boxes over the live
 * list, and the buttons arrive through OnGridNotify. Actions that only change switches refresh the
 * boxes, while a list read from a file makes DLG run again. CBS renews the backup and ABORT copies
 * it back.
 */
#include "CCmd3Structure_Set_Loading_Case.h"
#include "dialog_codes.h"

#include <fstream>
#include <string>

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Model.h"
#include "DialogDriver.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"
#include "model_folder.h"
#include "model_of.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3Structure_Set_Loading_Case, CCmd3)

namespace {

// A box for the user; a script's statement or run fails with the same text.
void refuse(const CString& text) {
    AfxMessageBox(text, MB_OK);
    CKTUI_Manager::get()->report_error(text);
    vorn::DialogDriver::refuse_statement(text.str());
}

}  // namespace

CCmd3Structure_Set_Loading_Case::CCmd3Structure_Set_Loading_Case() {
    mp_Building = model_of_database(get_database());
    CKT_Database_Channel* channel = mp_Building ? mp_Building->get_database_channel() : nullptr;
    // Only the first force file is used. Without a model, a channel or a file the pointer stays
    // null, and the methods that work on it test it first.
    if (channel && !channel->get_forcefile_array().empty()) mp_Force = channel->get_forcefile(0);
    if (mp_Force) mo_Backup.copy_LoadingCombination_EQs(*mp_Force);
}

long CCmd3Structure_Set_Loading_Case::DoCmd() {
    if (!mp_Building || mp_Building->is_empty()) {
        refuse("No data!");
        return KTUI_CMD_FINISHED;
    }
    if (!mp_Force) {
        refuse("No Force file!");
        return KTUI_CMD_FINISHED;
    }
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3Structure_Set_Loading_Case::DLG() {
    // DLG also runs as a rebuild, from read_equations and ABORT, so a dialog still on display is
    // taken down before the new one is set up.
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    if (!mp_Force) return 0;
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "開檔", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1.檢視編輯");
    dlg_item_buttons("1.1匯出全部公式 1", 0, 1, &ml_Id_All, nullptr);
    dlg_item_buttons("1.2匯出勾選公式 1", 0, 1, &ml_Id_Enabled, nullptr);
    dlg_item_buttons("1.3讀檔更新公式 1", 0, 1, &ml_Id_Read, nullptr);
    dlg_item_group("2.勾選\n使用內力時,只考慮被勾選者,才用來計算梁柱桿件,未勾選者則否");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_On, &ml_Id_Invert, nullptr);
    // Each box edits its combination's switch in place: the list must not
    // change under the dialog without the dialog being built again.
    for (long n = 0; n < mp_Force->get_LoadingCombination_EQ_count(); ++n) {
        CString caption;
        // Captions count from 1 while the list counts from 0: the box for n = 0 starts with "1".
        caption.Format("%ld %s", n + 1, mp_Force->inq_equation_string(n).GetString());
        dlg_item_checkbox(caption, mp_Force->get_LoadingCombination_EQ(n)->mb_Design, 1);
    }
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3Structure_Set_Loading_Case::CBS() {
    // From here on ABORT returns to the present list instead of the one found at the start.
    if (mp_Force) mo_Backup.copy_LoadingCombination_EQs(*mp_Force);
    return 1;
}

long CCmd3Structure_Set_Loading_Case::ABORT() {
    if (!mp_Force) return 1;
    // The counts have to be compared before the copy, since afterwards they would agree. With 12
    // combinations in the backup and 8 after a read, the boxes no longer fit the list and DLG
    // builds them again; with equal counts a refresh is enough.
    const bool same_list = mo_Backup.get_LoadingCombination_EQ_count() == mp_Force->get_LoadingCombination_EQ_count();
    mp_Force->copy_LoadingCombination_EQs(mo_Backup);
    // Boxes bound to a list that was replaced are built again.
    if (dlg_is_displayed()) {
        if (same_list)
            dlg_flushControl_Item();
        else
            DLG();
    }
    return 1;
}

long CCmd3Structure_Set_Loading_Case::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridButtonsItem) return 0;
    // The grid's item is turned into the id that DLG stored for each button; these ids are set
    // anew every time DLG builds the dialog.
    const long id = dlg_getItemID(item);
    if (id == ml_Id_All)
        write_equations(0);
    else if (id == ml_Id_Enabled)
        write_equations(1);
    else if (id == ml_Id_Read)
        read_equations();
    else if (id == ml_Id_On)
        switch_all_on();
    else if (id == ml_Id_Invert)
        invert();
    return 0;
}

int CCmd3Structure_Set_Loading_Case::write_equations(long only_switched_on) {
    if (!mp_Force || !mp_Building) return 0;
    CString text;
    // One flag picks both the equations written and the file name, so the full list and the
    // switched-on list do not overwrite each other.
    mp_Force->output_combo_eq(only_switched_on, text);
    const CString path = model_folder(*mp_Building) + (only_switched_on ? "COMBO-EQ-Enable.txt" : "COMBO-EQ-All.txt");
    if (KTUI_invoke_text_editor2(path, 0, text, 0)) return 1;
    vorn::DialogDriver::refuse_statement("NG: 無法寫入 " + path.str());
    return 0;
}

void CCmd3Structure_Set_Loading_Case::switch_all_on() {
    if (!mp_Force) return;
    for (long n = 0; n < mp_Force->get_LoadingCombination_EQ_count(); ++n)
        mp_Force->get_LoadingCombination_EQ(n)->mb_Design = 1;
    // The switches were changed behind the boxes, so the boxes have to be refreshed to show them.
    dlg_flushControl_Item();
}

void CCmd3Structure_Set_Loading_Case::invert() {
    if (!mp_Force) return;
    for (long n = 0; n < mp_Force->get_LoadingCombination_EQ_count(); ++n) {
        // The reference writes straight into the combination. Any nonzero switch counts as on, so
        // 1,0,1 becomes 0,1,0.
        int& on = mp_Force->get_LoadingCombination_EQ(n)->mb_Design;
        on = on ? 0 : 1;
    }
    dlg_flushControl_Item();
}

CString CCmd3Structure_Set_Loading_Case::join_equation_lines(const std::vector<CString>& lines) {
    CString text;
    for (CString line : lines) {
        line.TrimRight(" \t\r\n");
        // Blank lines have to go before the ";" test: for an empty line ReverseFind gives -1 and
        // the length less one is -1 too, which would pass as a line that ends with ";".
        if (line.Trim().IsEmpty()) continue;
        // Looks at the last ";" only: "a" becomes "a;", "b;" stays, and "a;b" becomes "a;b;". An
        // equation broken over two lines would be closed after the first, so each has to fit on
        // one line.
        if (line.ReverseFind(';') != line.GetLength() - 1) line += ";";
        text += line;
    }
    return text;
}

int CCmd3Structure_Set_Loading_Case::read_equations() {
    if (!mp_Force || !mp_Building) return 0;
    // The count is taken before the dialog opens, so that a box shown meanwhile can be told from a
    // plain cancel.
    const unsigned long long boxes = vorn::boxes_shown();
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST,
                       "combo files (*.inp;*.txt)|*.inp;*.txt|All Files (*.*)|*.*||");
    if (dialog.DoModal() != IDOK) {
        // Cancelled: nothing to do. A file refused by the dialog fails a
        // script's statement with the dialog's reason.
        const CString said = vorn::box_shown_since(boxes);
        if (!said.IsEmpty()) vorn::DialogDriver::refuse_statement(said.str());
        return 0;
    }
    const CString path = dialog.GetPathName();
    // Read as binary, lines from a Windows text file may keep their "\r"; join_equation_lines
    // trims it off.
    std::ifstream in(path.str(), std::ios::binary);
    if (!in) {
        CString text;
        text.Format("NG: 開檔失敗, file=%s", path.GetString());
        refuse(text);
        return 0;
    }
    std::vector<CString> lines;
    for (std::string line; std::getline(in, line);) lines.emplace_back(line.c_str());
    CString error;
    if (!mp_Force->import_combo_eq(join_equation_lines(lines), error)) {
        // Refused with the statement at fault; the equations are as they were.
        refuse(error + ", file=" + path);
        return 0;
    }
    // The boxes were bound to the list replaced: built again over the new one.
    DLG();
    return 1;
}
