/*
 * Writes the lines of the shared list to the current mother file's path after a readiness check
 * and a confirmation.
 */
#include "CCmd3MotherFile_Save.h"

#include "CKTUI_Manager.h"
#include "CKT_Globals_Material.h"
#include "MessageService.h"
#include "material_cmd_globals.h"
#include "mother_file.h"
#include "mother_file_commands.h"

IMPLEMENT_DYNCREATE(CCmd3MotherFile_Save, CCmd3)

long CCmd3MotherFile_Save::DoCmd() {
    set_model_changed(0);
    if (!material_basefile_is_ready()) {
        CKTUI_Manager::get()->report_error("尚無母檔資料,不執行!");
        return KTUI_CMD_FINISHED;
    }
    if (AfxMessageBox("是否存出母檔", MB_YESNO) != IDYES) return KTUI_CMD_FINISHED;
    // Folder and name are joined without a separator, so the stored folder has to end with one.
    const CString path = global_CKT_Globals_Material.moFilePath_Base + global_CKT_Globals_Material.moFileName_Base;
    std::vector<const CKT_Material_Center*> lines;
    // Borrowed pointers: the shared list keeps ownership and is not changed while they are in use.
    for (const auto& l : global_Material_Center_List) lines.push_back(l.get());
    std::string why;
    if (!mother_file::write(path.str(), mother_file::Form::saved, lines, why)) {
        mother_file::refuse("存檔失敗:" + path, why);
        return KTUI_CMD_FAILED;
    }
    return KTUI_CMD_NOTHING;
}
