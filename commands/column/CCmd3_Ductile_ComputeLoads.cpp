// The ductile design loads of one RC column, typed "column=2F C5;": the
// building's ductility calculation for that column alone, its report in
// "tmp-Ductile.txt".
#include <cmath>
#include <map>

#include "CCmd3_Ductile.h"
#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame.h"
#include "CVORN_Ctl_Ductile.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Ductile_ComputeLoads", {
    {.name = "column", .type = vorn::ArgType::Text, .help = "the column: <story> <column>"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Ductile_ComputeLoads, CCmd3)

void CCmd3_Ductile_ComputeLoads::split_frames(CKT_Column_RC& column, std::vector<CKT_Frame*>& x,
                                              std::vector<CKT_Frame*>& y) {
    // Sorts the frames of a column by plan direction into those nearer X and those nearer Y. Both
    // lists are emptied first, so the caller's old contents do not survive.
    x.clear();
    y.clear();
    std::vector<CKT_Frame*> frames;
    column.get_frames(frames);
    // The cosine of 45°, about 0.7071. A frame along (3, 4) has 0.6 against X and 0.8 against Y,
    // so it goes to y alone. The small margin added below keeps rounding from pushing an exact 45°
    // frame over the limit.
    const double limit = std::cos(0.7853981633974483);
    for (CKT_Frame* frame : frames) {
        if (!frame) continue;
        MKT_Vector3d u(1.0, 0.0, 0.0);
        frame->get_UVW(&u, nullptr, nullptr);
        const double length = std::hypot(u.x, u.y);
        // A direction with no length in plan belongs to neither axis, and the divisions below
        // would be by zero.
        if (length <= 0.0) continue;
        // |cos| against each axis: a frame along -X is an X frame. A frame at
        // 45° is in neither list.
        if (std::fabs(u.x) / length > limit + 1e-12) x.push_back(frame);
        if (std::fabs(u.y) / length > limit + 1e-12) y.push_back(frame);
    }
}

// Puts the X frames in list 0 and the Y frames in list 1, all ticked, where the base version uses
// list 0 alone. Without a picked column both lists are left empty.
void CCmd3_Ductile_ComputeLoads::build_frames() {
    for (int k = 0; k < 2; ++k) {
        mo_Frames[k].clear();
        mo_Flags[k].clear();
    }
    if (!mp_Column) return;
    split_frames(*mp_Column, mo_Frames[0], mo_Frames[1]);
    for (int k = 0; k < 2; ++k) mo_Flags[k].assign(mo_Frames[k].size(), 1);
}

// Turns the text output on whatever it was before. The setting lives in the building's control and
// stays on after the run; the plot setting is not touched.
void CCmd3_Ductile_ComputeLoads::before_run() {
    // The column's working is what this command shows.
    if (CKT_Model* b = building()) b->Ductile_get_ctl()->column.output.mb_Text = 1;
}

long CCmd3_Ductile_ComputeLoads::DLG() {
    CKT_Model* b = building();
    if (!b) return 0;
    dlg_head("選項");
    std::vector<CString> stories;
    b->get_floor_names(stories);
    // Shows the story of the picked column, or the first entry of the list while there is none.
    ml_Story = mp_Column ? mp_Column->get_floor_id() : 0;
    dlg_item_combo("樓層", stories, ml_Story, 0);
    dlg_item_group("選取單柱");
    dlg_item_text("指定柱位, ex: 3FL,C1", mo_Column_Text, 0, 0);
    // Both lists are shown, numbered straight through: with two X frames, the first Y frame is
    // number 3.
    dlg_frames(2);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Ductile_ComputeLoads::DoCmd_by_args(char* args) {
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
    // Split here to see whether the column has a frame along X or Y; the lists are not passed on.
    // A column whose frames all stand at 45° is refused like one with no frames.
    std::vector<CKT_Frame*> x, y;
    split_frames(*column, x, y);
    if (x.empty() && y.empty()) {
        vorn::refuse_command("NG:無構架");
        return KTUI_CMD_FAILED;
    }
    // The typed route does not pass through CBS, so what before_run would set is set here.
    b->Ductile_get_ctl()->column.output.mb_Text = 1;
    if (!run_and_write(column, 0)) return KTUI_CMD_FAILED;
    CString done;
    done.Format("Ductile loads: %s\n", mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return KTUI_CMD_FINISHED;
}
