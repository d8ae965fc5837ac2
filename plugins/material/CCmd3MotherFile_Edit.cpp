/*
 * Tests whether a mother file is ready and turns the answer into the command's return code,
 * reporting an error otherwise.
 */
#include "CCmd3MotherFile_Edit.h"

#include "CKTUI_Manager.h"
#include "CKT_Globals_Material.h"

IMPLEMENT_DYNCREATE(CCmd3MotherFile_Edit, CCmd3)

long CCmd3MotherFile_Edit::DoCmd() {
    set_model_changed(0);
    if (!material_basefile_is_ready()) {
        CKTUI_Manager::get()->report_error("尚無母檔資料,不執行!");
        return KTUI_CMD_FINISHED;
    }
    return KTUI_CMD_NOTHING;
}
