// The ductility check of one RC column at its upper end, typed
// "column=2F C5; text=1; plot=0;": the column's report in "tmp-Ductile.txt".
#include <map>

#include "CCmd3_Ductile.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "string_helpers.h"
#include "typed_args.h"

IMPLEMENT_DYNCREATE(CCmd3_Ductile_Column_RC_1, CCmd3)

long CCmd3_Ductile_Column_RC_1::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    CKT_Building* b = building();
    if (!b || !b->check_if_ready()) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FAILED;
    }
    std::map<CString, CString> table;
    string_2_table(args, table, "=", ";");
    CKT_Column_RC* column = find_column(vorn::typed_arg(table, "column"));
    if (!column) return KTUI_CMD_FAILED;
    std::vector<CKT_Frame*> frames;
    column->get_frames(frames);
    if (frames.empty()) {
        vorn::refuse_command("NG:無構架");
        return KTUI_CMD_FAILED;
    }
    CVORN_Ctl_Ductile& ctl = *b->Ductile_get_ctl();
    bool found = false;
    CString v = vorn::typed_arg(table, "text", &found);
    if (found) ctl.column.output.mb_Text = vorn::typed_yes(v) ? 1 : 0;
    v = vorn::typed_arg(table, "plot", &found);
    if (found) ctl.column.output.mb_Plot = vorn::typed_yes(v) ? 1 : 0;
    if (!run_and_write(column, 0)) return KTUI_CMD_FAILED;
    CString done;
    done.Format("Ductility check: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
