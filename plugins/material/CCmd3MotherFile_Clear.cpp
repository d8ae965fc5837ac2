/*
 * Empties the shared list of mother file lines and resets the ready flag, once a loaded file was
 * found and the user said yes.
 */
#include "CCmd3MotherFile_Clear.h"

#include "CKTUI_Manager.h"
#include "CKT_Globals_Material.h"
#include "MessageService.h"
#include "material_cmd_globals.h"

IMPLEMENT_DYNCREATE(CCmd3MotherFile_Clear, CCmd3)

long CCmd3MotherFile_Clear::DoCmd() {
    set_model_changed(0);
    if (!material_basefile_is_ready()) {
        CKTUI_Manager::get()->report_error("尚無母檔資料,不執行!");
        return KTUI_CMD_FINISHED;
    }
    if (AfxMessageBox("是否清除母檔", MB_YESNO) != IDYES) return KTUI_CMD_FINISHED;
    global_Material_Center_List.clear();
    // With the flag at 0, the settings dialog shows "NONE" and the read command asks no overwrite
    // question.
    global_CKT_Globals_Material.mbReady = 0;
    return KTUI_CMD_NOTHING;
}
