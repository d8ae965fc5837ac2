// The beam rebar output's lists: which beams of a frame line are written,
// with their story and bay numbers.
#include <gtest/gtest.h>

#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "frame_fixtures.h"
#include "model_builder.h"
#include "story_selection.h"

using namespace frame_test;

namespace {

// Fixture with a two-story building (index 0 is 2F, 1 is 1F, 2 the dummy base) and one or more
// frame lines along x. Each beam is entered both in its story and in its frame line, since the
// lists are drawn from the line but name the story. The tests compare the result of listed(), so
// order, story, bay numbers and beam name are checked together.
struct Line {
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("2F", 300).story("1F", 300).dummy_base().build();
    CKT_Frame* frame = nullptr;
    explicit Line(const char* name = "XX-1", double y = 0) { frame = add(name, y); }
    CKT_Frame* add(const char* name, double y) {
        auto* f = new CKT_Frame;
        f->init_data(MKT_Vector3d(0, y, 0), MKT_Vector3d(2400, y, 0));
        f->set_name(name);
        building->add_record(f);
        return f;
    }
    CKT_Floor* story(int i) { return building->get_Floors().get_at(i); }
    template <class T>
    T* beam(CKT_Frame* f, int level, const char* name, double x0, double x1, double y = 0) {
        CKT_Floor& floor = *story(level);
        // Joint names carry beam, line and story, as in "B1-XX-1-i-2F", so beams of the same name
        // on another line or story get joint names of their own. The beam itself keeps the plain
        // name.
        const std::string n = std::string(name) + "-" + f->get_name().str();
        auto* b = vorn_test::add_line_member<T>(floor, name, joint_at(*building, n + "-i-" + floor.get_name().str(), {x0, y, 0}),
                                                joint_at(*building, n + "-j-" + floor.get_name().str(), {x1, y, 0}),
                                                nullptr);
        b->create_member_spine_curve();
        f->add_record(b);
        return b;
    }
    std::vector<std::string> listed(const CKT_Frame::Rebar_Lists& lists) {
        std::vector<std::string> out;
        // The vectors of the lists run in parallel: index i in each describes one output row, such
        // as "XX-1 2F 1-4 B1".
        for (size_t i = 0; i < lists.size(); ++i)
            out.push_back(lists.frames[i]->get_name().str() + " " + lists.stories[i]->get_name().str() + " " +
                          std::to_string(lists.bay1[i]) + "-" + std::to_string(lists.bay2[i]) + " " +
                          lists.beams[i]->get_name().str());
        return out;
    }
};

}  // namespace

TEST(FrameRebarLists, AllBeamsListsTheRcBeamsOfChosenStoriesWithTheirBays) {
    Line line;
    // On 2F four beams stand end to end over 2400 cm, so every row there reads 1-4, the range of
    // the whole floor frame and not the beam's own place. 1F has one beam, hence 1-1.
    line.beam<CKT_Beam_RC>(line.frame, 0, "B1", 0, 600);
    line.beam<CKT_Beam_ST>(line.frame, 0, "S1", 600, 1200);
    line.beam<CKT_Beam_RC>(line.frame, 0, "B2", 1200, 1800);
    line.beam<CKT_Beam_RC>(line.frame, 0, "B3", 1800, 2400);
    line.beam<CKT_Beam_RC>(line.frame, 1, "B4", 0, 600);
    std::vector<CKT_Floor*> all{line.story(0), line.story(1), line.story(2)};

    struct Case {
        const char* what;
        std::vector<CKT_Floor*> chosen;
        std::vector<std::string> expected;
    } cases[] = {
        {"none chosen", {}, {}},
        // bay 2 counts the steel beam too.
        {"2F", {line.story(0)}, {"XX-1 2F 1-4 B1", "XX-1 2F 1-4 B2", "XX-1 2F 1-4 B3"}},
        {"both",
         {line.story(0), line.story(1)},
         {"XX-1 2F 1-4 B1", "XX-1 2F 1-4 B2", "XX-1 2F 1-4 B3", "XX-1 1F 1-1 B4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read before the scope changes the selection. The inner block ends the scope ahead of the
        // second reading, while the lists outlive it.
        const BYTE before = line.story(1)->get_mmDisplay();
        CKT_Frame::Rebar_Lists lists;
        {
            const Story_Selection_Scope scope(all, c.chosen);
            line.frame->output_to_rebar_all_beams(lists);
        }
        EXPECT_EQ(line.listed(lists), c.expected);
        EXPECT_EQ(line.story(1)->get_mmDisplay(), before);  // the flags given back
    }
    // Twice with the same lists: listed twice.
    CKT_Frame::Rebar_Lists lists;
    // This scope lasts to the end of the test, so the calls below all run with only 1F chosen.
    const Story_Selection_Scope scope(all, {line.story(1)});
    line.frame->output_to_rebar_all_beams(lists);
    line.frame->output_to_rebar_all_beams(lists);
    EXPECT_EQ(line.listed(lists), (std::vector<std::string>{"XX-1 1F 1-1 B4", "XX-1 1F 1-1 B4"}));
    // A frame line without floor frames lists nothing.
    CKT_Frame empty;
    empty.output_to_rebar_all_beams(lists);
    // Still the two rows from before: the call neither adds to the lists nor empties them.
    EXPECT_EQ(lists.size(), 2u);
}

TEST(FrameRebarLists, ByGroupListsTheFirstBeamOfEachGroupFloorGroupAndString) {
    Line line;
    CKT_Frame* other = line.add("XX-2", 600);
    auto* a = line.beam<CKT_Beam_RC>(line.frame, 0, "A", 0, 600);
    auto* b = line.beam<CKT_Beam_RC>(line.frame, 0, "B", 600, 1200);
    auto* c = line.beam<CKT_Beam_RC>(line.frame, 0, "C", 1200, 1800);  // no group
    auto* d = line.beam<CKT_Beam_RC>(line.frame, 1, "D", 0, 600);
    auto* e = line.beam<CKT_Beam_RC>(other, 0, "E", 0, 600, 600);
    (void)c;
    // 2F and 1F in one beam floor group.
    for (int i : {0, 1}) line.story(i)->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), CVORN_FloorGroupID(1, 0));
    CKT_Group_Beam group;
    group.set_name("G1");
    // All four share the group; only b is then put into string 1. With floor group (1, 0), the
    // keys have the form "G1 1 0 0" for a, d and e and "G1 1 0 1" for b.
    for (CKT_Beam_RC* beam : {a, b, d, e}) beam->set_group(&group, 0);
    group.push_beam(b, 1);  // b lies in the reverse string

    std::vector<CKT_Floor*> all{line.story(0), line.story(1), line.story(2)};
    const Story_Selection_Scope scope(all, {line.story(0), line.story(1)});
    CKT_Frame::Rebar_Group_Table table;
    CKT_Frame::Rebar_Lists lists;
    // One table serves both lines, which is why e finds its key taken. XX-1 goes first, so a is
    // the beam listed.
    for (CKT_Frame* f : {line.frame, other}) f->output_to_rebar_by_group(table, lists);
    // d (same floor group, later floor frame) and e (another frame line)
    // share a's key; c has no group.
    EXPECT_EQ(line.listed(lists), (std::vector<std::string>{"XX-1 2F 1-3 A", "XX-1 2F 1-3 B"}));
    // Again without emptying the table: nothing more.
    line.frame->output_to_rebar_by_group(table, lists);
    EXPECT_EQ(lists.size(), 2u);

    // The group is destroyed before the building, being declared later, so the beams must let go
    // of it here.
    group.remove_beam(b, 1);
    for (CKT_Beam_RC* beam : {a, b, d, e}) beam->set_group(nullptr, 0);
}
