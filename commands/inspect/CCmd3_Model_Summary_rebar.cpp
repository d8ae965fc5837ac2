// "Model_Summary rebar_lists=all|group; stories=<selection>;": the beams the
// beam rebar output writes, with their story, frame line and bay numbers.
#include <algorithm>

#include "CCmd3_Model_Summary.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "model_of.h"
#include "story_selection.h"

// Works in three steps: turn the selection into stories, let every frame append to one shared set
// of lists while those stories are chosen, then print the lists.
int CCmd3_Model_Summary::rebar_lists(CKT_Model& building, bool by_group, const CString& selection, CString& text) {
    std::vector<CKT_Floor*> chosen;
    std::vector<CKT_Floor*> all;
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (story) all.push_back(story);
    // An empty selection means the same as "all", in any letter case; this path leaves out the
    // dummy base and has no check for an empty result.
    if (selection.IsEmpty() || selection.CompareNoCase("all") == 0) {
        building.get_FloorVector_No_Dummy_Base(chosen);
    } else {
        building.get_floors(selection, 0, chosen);
        if (chosen.empty()) {
            text.Format("NG: Model_Summary stories=%s: 查無樓層 (no such story)", selection.GetString());
            return 0;
        }
    }
    CKT_Frame::Rebar_Lists lists;
    {
        // The scope gets every story, not just the chosen ones, so that it can give back each
        // flag. The enclosing block ends it, and the run's choice with it, before the text is
        // built.
        const Story_Selection_Scope scope(all, chosen);
        // One table serves all frames; made inside the loop, it would forget the groups met in
        // earlier frames and could list a group once per frame.
        CKT_Frame::Rebar_Group_Table table;
        for (CKT_Frame* frame : building.get_Frames().get_list()) {
            if (!frame) continue;
            if (by_group)
                frame->output_to_rebar_by_group(table, lists);
            else
                frame->output_to_rebar_all_beams(lists);
        }
    }
    text.Format("Rebar lists (%s): %zu beams\n", by_group ? "group" : "all", lists.size());
    text += "frame story bay1 bay2 beam\n";
    // The lists run in parallel: index i in frames, stories, bay1, bay2 and beams belongs to one
    // entry.
    for (size_t i = 0; i < lists.size(); ++i)
        text.AppendFormat("%s %s %ld %ld %s\n", lists.frames[i]->get_name().GetString(),
                          lists.stories[i]->get_name().GetString(), static_cast<long>(lists.bay1[i]),
                          static_cast<long>(lists.bay2[i]), lists.beams[i]->get_name().GetString());
    return 1;
}

long CCmd3_Model_Summary::print_rebar_lists(bool by_group, const CString& selection) {
    auto* building = model_of_database(get_database());
    if (!building) {
        CKTUI_Manager::get()->report_error("NG: Model_Summary: 沒有模型");
        return KTUI_CMD_FAILED;
    }
    CString text;
    // On failure the text already carries its "NG:" prefix, so it is reported as it stands.
    if (!rebar_lists(*building, by_group, selection, text)) {
        CKTUI_Manager::get()->report_error(text);
        return KTUI_CMD_FAILED;
    }
    CKTUI_Manager::get()->KTUI_output_strings(text);
    return KTUI_CMD_FINISHED;
}
