/*
 * Loads a chosen mother file into a local list and swaps it into the shared one after a complete
 * read. The steel tables must be ready before the file dialog appears.
 */
#include "CCmd3MotherFile_Read.h"

#include "CFileDialog.h"
#include "CKTUI_Manager.h"
#include "CKT_Globals_Material.h"
#include "MessageService.h"
#include "material_cmd_globals.h"
#include "mother_file.h"
#include "mother_file_commands.h"

IMPLEMENT_DYNCREATE(CCmd3MotherFile_Read, CCmd3)

long CCmd3MotherFile_Read::DoCmd() {
    set_model_changed(0);
    if (global_CKT_Globals_Material.mbReady && AfxMessageBox("已有母檔,是否覆蓋?", MB_YESNO) != IDYES)
        return KTUI_CMD_FINISHED;
    global_Steel_DataBase.empty();
    if (!mother_file::tables_ready("CCmd3MotherFile_Read")) return KTUI_CMD_FAILED;

    const CString folder = mother_file::dialog_folder();
    CFileDialog dialog(TRUE, "txt", nullptr, OFN_FILEMUSTEXIST | OFN_HIDEREADONLY, mother_file::kFilter);
    dialog.m_ofn.lpstrTitle = "讀取母檔";
    dialog.m_ofn.lpstrInitialDir = folder.GetString();
    if (dialog.DoModal() != IDOK) return KTUI_CMD_FINISHED;

    const std::string path = dialog.GetPathName().str();
    mother_file::Lines lines;
    std::string why;
    // Separates the two failures: still false when the file could not be opened, true when its
    // content was refused.
    bool opened = false;
    if (!mother_file::read(path, lines, why, &opened)) {
        if (opened)
            mother_file::refuse("讀取母檔資料錯誤!", why);
        else
            mother_file::refuse(CString("開檔失敗:") + path.c_str(), why);
        return KTUI_CMD_FAILED;
    }
    // After the swap the local list holds the old lines and destroys them on return; make_current
    // follows, so name and lines change together.
    global_Material_Center_List.swap(lines);
    mother_file::make_current(path);
    return KTUI_CMD_NOTHING;
}
