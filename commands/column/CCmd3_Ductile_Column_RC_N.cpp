// The ductility check of every RC column of the chosen frames over a story
// range, typed "stories=all; frames=all;" (or stories=<top>,<bottom> and
// frames named, joined by ","): each column's results, the failures counted
// and listed with their reasons, in "tmp-Ductile.txt".
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "CCmd3_Ductile.h"
#include "dialog_codes.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Model.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Wall.h"
#include "KTUI_text_editor.h"
#include "ductility_run.h"
#include "tick_lists.h"
#include "string_helpers.h"
#include "typed_args.h"
#include "command_args.h"

namespace {
const vorn::ArgTable kArgs("CCmd3_Ductile_Column_RC_N", {
    {.name = "stories", .type = vorn::ArgType::Stories, .help = "the range: <top>,<bottom>, or all", .def = "all"},
    {.name = "frames", .type = vorn::ArgType::Names, .help = "the frames checked", .def = "all"},
});
}  // namespace

IMPLEMENT_DYNCREATE(CCmd3_Ductile_Column_RC_N, CCmd3)

void CCmd3_Ductile_Column_RC_N::story_range(long& from, long& to) {
    // The two combos can be set in either order, so the range is sorted here: top 7 and bottom 2
    // give stories 2 to 7.
    from = std::min(ml_Top, ml_Bottom);
    to = std::max(ml_Top, ml_Bottom);
}

// Refreshes the frame list and its ticks for the current story range. Run it after each change of
// ml_Top or ml_Bottom, before the frames are shown or checked.
void CCmd3_Ductile_Column_RC_N::build_range_frames() {
    frame_ticks_rebuild(building(), ml_Top, ml_Bottom, mo_Frames[0], mo_Flags[0]);
}

long CCmd3_Ductile_Column_RC_N::DoCmd() {
    CKT_Model* b = building();
    if (!b || !b->check_if_ready()) return KTUI_CMD_FINISHED;
    b->get_floor_names(mo_Stories);
    ml_Top = 0;
    // The dialog starts with the whole building: with 10 story names the range is 0 to 9. An empty
    // list gives 0 and not -1.
    ml_Bottom = mo_Stories.empty() ? 0 : static_cast<long>(mo_Stories.size()) - 1;
    build_range_frames();
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_Ductile_Column_RC_N::DLG() {
    dlg_head("選項");
    dlg_item_checkbox("use ProgressCtl", mb_UseProgressCtl, 1);
    dlg_item_group("選取樓層");
    // The ids of the two combos are kept so that OnGridNotify can tell a change of story from
    // other changes in the grid.
    ml_Id_Top = dlg_item_combo("最高樓層", mo_Stories, ml_Top, 1);
    ml_Id_Bottom = dlg_item_combo("最低樓層", mo_Stories, ml_Bottom, 1);
    dlg_item_group("選取構架");
    dlg_item_buttons("全選 1/t反相 1", 0, 2, &ml_Id_All, &ml_Id_Invert, nullptr);
    dlg_frames(1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_Ductile_Column_RC_N::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    // Another story range can bring other frames, so the frame list and the whole dialog are
    // rebuilt. It returns at once because DLG has replaced the dialog this item came from.
    if (code == kGridChoiceChanged && (id == ml_Id_Top || id == ml_Id_Bottom)) {
        build_range_frames();
        DLG();
        return 0;
    }
    if (code == kGridButtonsItem) ticks_button(*this, id, ml_Id_All, ml_Id_Invert, mo_Flags[0]);
    dlg_flushControl_Item();
    return 0;
}

// Runs the check from typed arguments in three steps: the story range, the frames found in it,
// then the ticks for the named frames. Unknown stories or frames are refused before anything is
// calculated. The model is tested before the arguments, so an unready one is reported even when
// none were typed.
long CCmd3_Ductile_Column_RC_N::DoCmd_by_args(char* args) {
    CKT_Model* b = building();
    if (!b || !b->check_if_ready()) {
        vorn::refuse_command("No data!");
        return KTUI_CMD_FAILED;
    }
    if (!args || !*args) return DoCmd();
    vorn::ArgValues a;
    if (!read_arguments(args, a)) {
        vorn::refuse_command(a.error());
        return KTUI_CMD_FAILED;
    }
    b->get_floor_names(mo_Stories);
    ml_Top = 0;
    ml_Bottom = static_cast<long>(mo_Stories.size()) - 1;
    const CString stories = a.text("stories");
    if (!stories.IsEmpty() && stories.CompareNoCase("all") != 0) {
        // "8F,3F" is split at its first comma into top and bottom; a single "5F" is used for both
        // ends and checks one story. Typing the lower story first does no harm, since story_range
        // sorts the two.
        const int comma = stories.Find(',');
        CString top = comma < 0 ? stories : stories.Left(comma);
        CString bottom = comma < 0 ? stories : stories.Mid(comma + 1);
        top.Trim();
        bottom.Trim();
        // This "a" hides the argument values of the same name until the block ends; the frames are
        // read from the outer one further down.
        CKT_Floor* a = b->get_floor(top);
        CKT_Floor* z = b->get_floor(bottom);
        if (!a || !z) {
            CString text;
            text.Format("NG: 無此樓層 %s", (!a ? top : bottom).GetString());
            vorn::refuse_command(text);
            return KTUI_CMD_FAILED;
        }
        // These ids stand in the same fields as the list positions set above, and run_frames
        // compares them with get_floor_id. All three must count stories in the same way.
        ml_Top = a->get_fieldid();
        ml_Bottom = z->get_fieldid();
    }
    // Emptied before the rebuild so that frames and ticks from an earlier use of this command have
    // no part in a typed run.
    mo_Frames[0].clear();
    mo_Flags[0].clear();
    build_range_frames();
    if (mo_Frames[0].empty()) {
        vorn::refuse_command("NG:無構架");
        return KTUI_CMD_FAILED;
    }
    std::vector<CKT_Frame*>& frames = mo_Frames[0];
    std::vector<int>& ticked = mo_Flags[0];
    const CString chosen = a.text("frames");
    if (!chosen.IsEmpty() && chosen.CompareNoCase("all") != 0) {
        // Naming frames starts from no ticks, and each name found sets its own. With frames A, B
        // and C, "A,C" leaves the ticks 1, 0, 1.
        ticked.assign(frames.size(), 0);
        std::stringstream in(chosen.str());
        std::string item;
        while (std::getline(in, item, ',')) {
            const CString name = CString(item.c_str()).Trim();
            // Empty items are skipped, so "A,,C," reads as A and C. If nothing but commas was
            // typed, no frame is ticked and run_frames refuses.
            if (name.IsEmpty()) continue;
            bool hit = false;
            // The loop does not stop at the first match, so frames that share a name are all
            // ticked.
            for (size_t k = 0; k < frames.size(); ++k)
                if (frames[k]->get_name() == name) ticked[k] = hit = true;
            if (!hit) {
                CString text;
                text.Format("NG: 無此構架 %s", name.GetString());
                vorn::refuse_command(text);
                return KTUI_CMD_FAILED;
            }
        }
    }
    // Headless runs stay on the calling thread.
    mb_UseProgressCtl = 0;
    if (!run_frames()) return KTUI_CMD_FAILED;
    return KTUI_CMD_FINISHED;
}

// Unlike the base CBS, this one needs no picked column: the ticked frames and the story range
// decide what is checked. The text editor is opened here and not in run_frames, which keeps typed
// runs free of it.
long CCmd3_Ductile_Column_RC_N::CBS() {
    if (!run_frames()) return 0;
    KTUI_invoke_text_editor(mo_Written.GetString(), 0);
    call_UIM_CMD("redraw 1 all");
    return 1;
}

// The dialog and the typed route meet here. It gathers the columns, runs the check and reports the
// counts, returning 1 on success and 0 after a refusal.
int CCmd3_Ductile_Column_RC_N::run_frames() {
    CKT_Model* b = building();
    if (!b) return 0;
    const std::vector<CKT_Frame*>& frames = mo_Frames[0];
    const std::vector<int>& ticked = mo_Flags[0];
    if (frames.empty()) {
        vorn::refuse_command("NG:無構架");
        return 0;
    }
    long from = 0, to = 0;
    story_range(from, to);
    // Every RC column of the ticked frames within the stories, once each, in
    // frame order.
    std::vector<CKT_Column_RC*> columns;
    std::set<CKT_Column_RC*> seen;
    for (size_t k = 0; k < frames.size(); ++k) {
        // A frame without a flag of its own counts as not ticked, which also keeps the index
        // within the flag list.
        if (k >= ticked.size() || !ticked[k]) continue;
        std::vector<CKT_Column*> members;
        // get_members fills all four kinds at once; the beams, braces and walls are not used
        // afterwards.
        std::vector<CKT_Beam*> beams;
        std::vector<CKT_Brace*> braces;
        std::vector<CKT_Wall*> walls;
        frames[k]->get_members(members, beams, braces, walls);
        for (CKT_Column* c : members) {
            auto* rc = dynamic_cast<CKT_Column_RC*>(c);
            if (!rc) continue;
            const long story = rc->get_floor_id();
            // Both ends of the range are included, so a range of 3 to 3 still checks story 3.
            if (story < from || story > to) continue;
            // A column where two ticked frames cross turns up in both; insert reports true the
            // first time only, so it is added once. The vector is what keeps frame order, as the
            // set sorts by address.
            if (seen.insert(rc).second) columns.push_back(rc);
        }
    }
    // Reached when no frame is ticked, and also when the ticked frames have no RC column within
    // the stories.
    if (columns.empty()) {
        vorn::refuse_command("NG:未選取構架");
        return 0;
    }
    vorn::ductility::Run run;
    // The columns travel in "run", which is why run_and_write gets a null column below. "run" also
    // brings back the number of failures for the message, so it has to outlive the call.
    run.columns = columns;
    const int written = run_and_write(nullptr, mb_UseProgressCtl, &run);
    if (!written) return 0;
    CString done;
    done.Format("Ductility check: %ld columns, %ld failed: %s\n", static_cast<long>(columns.size()),
                run.failed, mo_Written.GetString());
    CKTUI_Manager::get()->KTUI_output_strings(done);
    return 1;
}
