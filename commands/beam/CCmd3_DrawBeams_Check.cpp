/*
 * Runs the drawing controller's span check and turns its result into an output line and a command
 * status. The arguments play no part, so both entry points do the same.
 */
#include "CCmd3_DrawBeams_Check.h"

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_DrawCtl_Beam.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Check, CCmd3)

long CCmd3_DrawBeams_Check::DoCmd() {
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (!building || building->is_empty()) {
        AfxMessageBox("no data", MB_OK);
        return KTUI_CMD_FINISHED;
    }
    CKT_DrawCtl_Beam* control = building->get_DrawCtl_Beam();
    // A missing controller counts as 0 and leaves through the next branch, so control is not null
    // wherever it is used further down.
    const int checked = control ? control->check_spans(nullptr) : 0;
    if (checked == 0) {
        CKTUI_Manager::get()->KTUI_output_strings("梁配筋圖檢查: 沒有梁配筋圖\r\n");
        return KTUI_CMD_FINISHED;
    }
    // A report that could not be written is no report: the command fails.
    if (checked < 0) {
        CKTUI_Manager::get()->report_error("NG: 梁配筋圖檢查: 無法寫入 " + control->check_spans_path());
        return KTUI_CMD_FAILED;
    }
    CString line;
    line.Format("梁配筋圖檢查: %s\r\n", control->check_spans_path().GetString());
    CKTUI_Manager::get()->KTUI_output_strings(line.GetString());
    return KTUI_CMD_FINISHED;
}

long CCmd3_DrawBeams_Check::DoCmd_by_args(char*) { return DoCmd(); }
