// The beams the beam rebar output writes, frame line by frame line: every RC
// beam on the chosen stories, or one beam a beam group, floor group and
// string direction.
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "story_selection.h"

namespace {

// Walks the floor frames on chosen stories; take(story, beam) says whether
// an RC beam of the list is listed.
template <class Take>
void walk_rebar_beams(CKT_Frame& frame, CKT_Frame::Rebar_Lists& lists, Take take) {
    for (CKT_FloorFrame* floor_frame : frame.get_FloorFrames().get_list()) {
        if (!floor_frame) continue;
        CKT_Floor* story = floor_frame->get_mpFloor();
        if (!story || !story_is_selected(*story)) continue;
        std::vector<CKT_Beam*> beams;
        const int32_t count = static_cast<int32_t>(collect_records_P(floor_frame->get_BeamPs(), beams));
        for (CKT_Beam* beam : beams) {
            auto* rc = dynamic_cast<CKT_Beam_RC*>(beam);
            if (!rc || !take(story, rc)) continue;
            lists.frames.push_back(&frame);
            lists.stories.push_back(story);
            lists.bay1.push_back(1);
            lists.bay2.push_back(count);
            lists.beams.push_back(rc);
        }
    }
}

}  // namespace

void CKT_Frame::output_to_rebar_all_beams(Rebar_Lists& lists) {
    walk_rebar_beams(*this, lists, [](CKT_Floor*, CKT_Beam_RC*) { return true; });
}

void CKT_Frame::output_to_rebar_by_group(Rebar_Group_Table& table, Rebar_Lists& lists) {
    walk_rebar_beams(*this, lists, [&](CKT_Floor* story, CKT_Beam_RC* beam) {
        CKT_Group_Beam* group = nullptr;
        int reverse = 0;
        beam->get_group(group, reverse);
        return group && register_beam_at_map(table, story, group, beam) == 1;
    });
}
