// The ductility check of one RC column at its upper end, typed
// "column=2F C5; text=1; plot=0;": the column's report in "tmp-Ductile.txt".
#include <map>

#include "CCmd3_Ductile.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CVORN_Ctl_Ductile.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
// "text" and "plot" carry no default, which lets DoCmd_by_args tell an option that was typed from
// one left out.
const vorn::ArgTable kArgs("CCmd3_Ductile_Column_RC_1", {
    {.name = "column", .type = vorn::ArgType::Text, .help = "the column: <story> <column>"},
    {.name = "text", .type = vorn::ArgType::Yes, .help = "write the text report"},
    {.name = "plot", .type = vorn::ArgType::Yes, .help = "draw the plots"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Ductile_Column_RC_1, CCmd3)

CCmd3_Ductile_Column_RC_1::CCmd3_Ductile_Column_RC_1() {
    // The checkboxes start from the settings in the building's control. before_run writes them
    // back there, so a choice made in one run is what the next command starts with.
    if (CKT_Model* b = building()) {
        mb_Text = b->Ductile_get_ctl()->column.output.mb_Text;
        mb_Plot = b->Ductile_get_ctl()->column.output.mb_Plot;
    }
}

// Called by CBS once its checks have passed. Until then a changed checkbox lives in this command
// alone and does not reach the control.
void CCmd3_Ductile_Column_RC_1::before_run() {
    if (CKT_Model* b = building()) {
        b->Ductile_get_ctl()->column.output.mb_Text = mb_Text;
        b->Ductile_get_ctl()->column.output.mb_Plot = mb_Plot;
    }
}

long CCmd3_Ductile_Column_RC_1::DLG() {
    dlg_head("選項");
    dlg_item_group("選取單柱,核算柱上端");
    dlg_item_text("指定柱位, ex: 3FL,C1", mo_Column_Text, 0, 0);
    dlg_item_group("選取構架");
    // One list is enough here, since the base build_frames puts the frames of the column in list
    // 0.
    dlg_frames(1);
    dlg_item_group("額外輸出:(左鍵選柱)");
    dlg_item_checkbox("柱計算細節,text (yes)", mb_Text, 1);
    dlg_item_checkbox("柱計算細節,plot (yes)", mb_Plot, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

// Empty arguments open the dialog; otherwise the check runs at once, without one. "column=2F C5;
// text=1; plot=0;" finds C5 on 2F, sets mb_Text to 1 and mb_Plot to 0, and runs. The path goes to
// the output strings and no editor is opened.
long CCmd3_Ductile_Column_RC_1::DoCmd_by_args(char* args) {
    if (!args || !*args) return DoCmd();
    CKT_Model* b = building();
    if (!b || !b->check_if_ready()) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FAILED;
    }
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    CKT_Column_RC* column = find_column(a.text("column"));
    if (!column) return KTUI_CMD_FAILED;
    // The frames are fetched to refuse a column that stands in none, as CBS does for the dialog;
    // the list is not passed on.
    std::vector<CKT_Frame*> frames;
    column->get_frames(frames);
    if (frames.empty()) {
        vorn::refuse_command("NG:無構架");
        return KTUI_CMD_FAILED;
    }
    CVORN_Ctl_Ductile& ctl = *b->Ductile_get_ctl();
    // This route does not go through CBS and before_run, so the options go straight into the
    // control. One that was not typed keeps the value already there.
    if (a.has("text")) ctl.column.output.mb_Text = a.yes("text") ? 1 : 0;
    if (a.has("plot")) ctl.column.output.mb_Plot = a.yes("plot") ? 1 : 0;
    // run_and_write has already reported why it failed, so nothing is added here.
    if (!run_and_write(column, 0)) return KTUI_CMD_FAILED;
    CString done;
    done.Format("Ductility check: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
