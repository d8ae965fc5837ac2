// Beam drawing marks: a span toggled by name over the chosen floor groups,
// a member of a continuous beam standing for its continuous beam, one
// toggle per name at one pick, the bulk marks leaving the members of a
// continuous beam to it, and each step undone to the marks before it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "CCmd3Structure_Assign_Beam_Mark_DrawBeams.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC_Union.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "display_pick.h"
#include "floor_groups.h"
#include "private_profile.h"

namespace beam_marks_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

// 3F and 2F alike: B1 0 -> 600 and B2 600 -> 1200 joined as B1-B2, B3
// across at y = 600; 3F and 2F are two beam floor groups (1F, far off, a
// third). 2F has B4 besides.
struct marks_fixture {
    beam_test::Model m;
    vorn::DialogDriver driver;

    marks_fixture() {
        for (const char* s : {"3F", "2F"}) {
            for (double x : {0.0, 600.0, 1200.0}) m.column(s, x, 0, 40, 40);
            m.beam(s, "B1", 0, 0, 600, 0);
            m.beam(s, "B2", 600, 0, 1200, 0);
            m.beam(s, "B3", 0, 600, 600, 600);
        }
        m.beam("2F", "B4", 600, 600, 1200, 600);
        m.complete();
        for (const char* s : {"3F", "2F"}) {
            CString name = "B1-B2";
            EXPECT_NE(m.story(s).create_1_union_beam(name), nullptr) << s;
        }
        long id = 1;
        for (const char* s : {"3F", "2F", "1F"}) m.story(s).floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), id, id), ++id;
        floorgroup_update(*m.building, RUNTIME_CLASS(CKT_Beam));
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(m.building.get());
        vorn::MessageService::get().reset();
    }
    ~marks_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    CCmd3Structure_Assign_Beam_Mark_DrawBeams* start() {
        EXPECT_EQ(driver.run_script("run CCmd3Structure_Assign_Beam_Mark_DrawBeams"), "");
        auto* cmd = dynamic_cast<CCmd3Structure_Assign_Beam_Mark_DrawBeams*>(CKTUI_Manager::get()->active_command());
        EXPECT_NE(cmd, nullptr);
        return cmd;
    }
    CKT_Beam_RC* span(const char* story, const char* name) {
        if (auto* beam = dynamic_cast<CKT_Beam_RC*>(m.story(story).get_beam(name))) return beam;
        return CKT_Beam_RC_Union::search_member(m.story(story), name);
    }
    // Every RC span's mark, "story name" to mark.
    std::map<std::string, int> marks() {
        std::map<std::string, int> out;
        for (const char* s : {"3F", "2F"})
            for (const char* n : {"B1", "B2", "B3", "B4", "B1-B2"})
                if (CKT_Beam_RC* b = span(s, n)) out[std::string(s) + " " + n] = b->get_Mark_Drawing();
        return out;
    }
};

}  // namespace

TEST(BeamMarks, AMemberOfAContinuousBeamTogglesItOnEveryChosenStoryAndUndoGivesItBack) {
    marks_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->collected_floors().size(), 3u);
    const auto before = f.marks();
    EXPECT_EQ(cmd->toggle({f.span("2F", "B1")}), 2);
    auto after = before;
    after["3F B1-B2"] = after["2F B1-B2"] = 0;
    EXPECT_EQ(f.marks(), after);
    EXPECT_EQ(cmd->DBM_Counter(), 1);
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(f.marks(), before);
    EXPECT_EQ(cmd->UNDO(), 0);
}

TEST(BeamMarks, OneToggleForANameSeenOnSeveralStoriesAtOnePick) {
    marks_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // A plan shows B3 of both stories under the cursor: both go to 0.
    EXPECT_EQ(cmd->toggle({f.span("3F", "B3"), f.span("2F", "B3")}), 2);
    EXPECT_EQ(f.span("3F", "B3")->get_Mark_Drawing(), 0);
    EXPECT_EQ(f.span("2F", "B3")->get_Mark_Drawing(), 0);
}

TEST(BeamMarks, OnlyTheChosenFloorGroupsAndOnlyTheStoriesWithTheName) {
    marks_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // 3F left out: its B3 keeps its mark.
    ASSERT_EQ(cmd->mo_FloorGroups.size(), 3u);
    for (size_t i = 0; i < cmd->mo_FloorGroups.size(); ++i)
        cmd->mo_Selected[i] = cmd->mo_FloorGroups[i].get_floors().front()->get_name() == "3F" ? 0 : 1;
    EXPECT_EQ(cmd->toggle({f.span("2F", "B3")}), 1);
    EXPECT_EQ(f.span("3F", "B3")->get_Mark_Drawing(), 1);
    // B4 is on 2F alone: 1F is listed without it and 2F's B4 toggles.
    for (long& s : cmd->mo_Selected) s = 1;
    vorn::MessageService::get().reset();
    EXPECT_EQ(cmd->toggle({f.span("2F", "B4")}), 1);
    EXPECT_EQ(f.span("2F", "B4")->get_Mark_Drawing(), 0);
    // A name no chosen story has: the list in a box, nothing changed.
    for (size_t i = 0; i < cmd->mo_FloorGroups.size(); ++i)
        cmd->mo_Selected[i] = cmd->mo_FloorGroups[i].get_floors().front()->get_name() == "3F" ? 1 : 0;
    EXPECT_EQ(cmd->toggle({f.span("2F", "B4")}), 0);
    bool listed = false;
    for (const auto& r : vorn::MessageService::get().records())
        listed = listed || r.text.find("3F NG: 查無此跨 B4") != std::string::npos;
    EXPECT_TRUE(listed);
}

TEST(BeamMarks, BulkMarksLeaveTheMembersOfAContinuousBeamToIt) {
    marks_fixture f;
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    const auto before = f.marks();
    // Inverted: the continuous beams and single spans flip, the members of
    // the continuous beams are left to them.
    EXPECT_EQ(cmd->mark_all(true), 5);
    auto inverted = before;
    for (auto& [key, mark] : inverted)
        if (key.find("B1-B2") != std::string::npos || key.find("B3") != std::string::npos ||
            key.find("B4") != std::string::npos)
            mark = mark ? 0 : 1;
    EXPECT_EQ(f.marks(), inverted);
    // All marked again: one more step, then both undone.
    EXPECT_EQ(cmd->mark_all(false), 5);
    EXPECT_EQ(f.marks(), before);
    EXPECT_EQ(cmd->DBM_Counter(), 2);
    EXPECT_EQ(cmd->ABORT(), 1);
    EXPECT_EQ(f.marks(), before);
    EXPECT_EQ(cmd->DBM_Counter(), 0);
    // Nothing to change: said, no step.
    vorn::MessageService::get().reset();
    EXPECT_EQ(cmd->mark_all(false), 0);
    EXPECT_EQ(cmd->DBM_Counter(), 0);
}

// 2F's B3 and B4 numbered G3 (both forward): "4.有編號者,不重複" keeps B3
// drawn, and a second press changes nothing; resting the mouse on B4 with
// "1.1 顯示桿件分佈,n" on lights B3 and B4, which lose it when the command
// ends.
TEST(BeamMarks, OneDrawnSpanPerGroupAndTheGroupUnderTheCursorLit) {
    marks_fixture f;
    CKT_Beam_RC* b3 = f.span("2F", "B3");
    CKT_Beam_RC* b4 = f.span("2F", "B4");
    b3->set_group_name("G3", 0);
    b4->set_group_name("G3", 0);
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->one_per_group(), 1);
    EXPECT_EQ(b3->get_Mark_Drawing(), 1);
    EXPECT_EQ(b4->get_Mark_Drawing(), 0);
    EXPECT_EQ(cmd->one_per_group(), 0);
    EXPECT_EQ(cmd->DBM_Counter(), 1);

    // The plan seen from above, a pixel a centimetre; the cursor on B4.
    display_pick_tester tester(
        [](const MKT_Vector3d& p, double& x, double& y, double& depth) {
            x = p.x, y = -p.y, depth = p.z;
            return true;
        },
        900, -600, 5);
    pick_tester_scope picking(&tester);
    EXPECT_EQ(cmd->ON_APP_IDLE(0), 0);  // the switch off: nothing lit
    EXPECT_EQ(b3->mark_get(2), 0);
    cmd->mb_Highlight_Group_Members = 1;
    EXPECT_EQ(cmd->ON_APP_IDLE(0), 1);
    EXPECT_EQ(b3->mark_get(2), 1);
    EXPECT_EQ(b4->mark_get(2), 1);
    EXPECT_EQ(f.span("2F", "B1-B2")->mark_get(2), 0);
    CKTUI_Manager::get()->end_all_commands();
    EXPECT_EQ(b3->mark_get(2), 0);
    EXPECT_EQ(b4->mark_get(2), 0);
}

// Started with objects none of which is an RC beam: said, and it ends
// having changed nothing.
TEST(BeamMarks, NoRCBeamAmongTheObjectsEndsTheCommand) {
    marks_fixture f;
    const auto before = f.marks();
    CCmd3Structure_Assign_Beam_Mark_DrawBeams cmd;
    cmd.get_KTUI_Messenger().mo_Objects = {&f.m.story("2F")};
    EXPECT_EQ(cmd.DoCmd_by_args(nullptr), KTUI_CMD_NOTHING);
    bool said = false;
    for (const auto& r : vorn::MessageService::get().records()) said = said || r.text == "NG: select ?";
    EXPECT_TRUE(said);
    EXPECT_EQ(f.marks(), before);
    EXPECT_EQ(cmd.DBM_Counter(), 0);
}

}  // namespace beam_marks_test
