// The building's model operations: joints (search, purge, girders through
// them), the frame lines of walls, the prefix and similarity checks, and
// the story searches along a segment.
#include <gtest/gtest.h>

#include "CExtraRule_Beam.h"
#include "CKT_Building.h"
#include "beam_bar_limits.h"
#include "building_model_operations.h"
#include "CKT_JointCtl.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "model_builder.h"

namespace {

using namespace frame_test;

// Fixes the grid at one bay, so that the coordinates written into the tests hold: corners at 0 and
// 600 along x, and 300 for each story.
std::unique_ptr<CKT_Building> one_bay_grid(int stories = 1) { return frame_test::small_grid(1, stories); }

// The reach is three times the tolerance passed in, so 0.3 gives 0.9: an offset of 0.8 finds the
// joint and 1.0 does not. With flag 0 the height counts like the other directions, with flag 1
// only the plan position does.
TEST(ModelOperations, JointSearchTakesThreeTolerances) {
    auto building = one_bay_grid();
    CKT_Joint* origin = building->get_JPoints().search_name("J0-0-0");
    struct Case {
        MKT_Vector3d p;
        int flag;
        bool found;
    };
    const Case cases[] = {
        {{0.8, 0, 0}, 0, true},   // within 3 x 0.3
        {{1.0, 0, 0}, 0, false},
        {{0, 0, 0.8}, 0, true},
        {{0.5, 0.5, 0}, 0, true},  // 0.707
    };
    for (const Case& c : cases) {
        MKT_Vector3d p = c.p;
        CKT_Joint* found = joint_search(*building, p, 0.3, c.flag);
        // Comparing with the origin joint means that a miss and a hit on some other joint both
        // count as not found.
        EXPECT_EQ(found == origin, c.found) << p.x << "," << p.y << "," << p.z;
    }
    // In plan the height does not count.
    MKT_Vector3d above(0.1, 0, 290);
    // The grid has joints at heights 0 and 300 over this point, and either would be a fair answer
    // in plan. That is why only x is checked and not the identity of the joint.
    CKT_Joint* plan = joint_search(*building, above, 0.3, 1);
    ASSERT_NE(plan, nullptr);
    EXPECT_NEAR(plan->get_point().x, 0.0, 1e-12);
    CString name = "N1";
    // Nothing of the grid is near x = 5000, so the search below can only return the joint just
    // made.
    MKT_Vector3d p(5000, 0, 0);
    CKT_Joint* made = joint_create(*building, name, p);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(joint_search(*building, p, 0.3, 0), made);
}

TEST(ModelOperations, PurgeRemovesJointsThatLinkNothingOrOnlyTheirGirder) {
    auto building = one_bay_grid();
    // Counted before the two extra joints are added. Coming back to this number shows that the
    // grid's own joints, which its members use, all survive the purge.
    const long before = building->get_JPoints().get_count();
    CKT_Joint* free_joint = joint_at(*building, "F", {3000, 3000, 0});
    CKT_Joint* girder_only = joint_at(*building, "G", {300, 0, 300});
    // The joint knows its girder, but no member ends at it. That link alone does not keep a joint.
    girder_only->set_girder(building->get_Floors().get_at(0)->get_beam("BX0-0"));
    ASSERT_NE(free_joint, nullptr);
    EXPECT_EQ(joint_purge(*building), 2);
    EXPECT_EQ(building->get_JPoints().get_count(), before);
    // Looked up by name, because the pointer girder_only must not be used once the purge has
    // removed its joint.
    EXPECT_EQ(building->get_JPoints().search_name("G"), nullptr);
}

TEST(ModelOperations, JointsAlongAGirderAreAttachedToIt) {
    auto building = one_bay_grid();
    CKT_Floor* story = building->get_Floors().get_at(0);
    CKT_Beam* girder = story->get_beam("BX0-0");  // (0, 0, 300) to (600, 0, 300)
    // The offsets are multiples of the class's own tolerance, so 4.9 and 5.1 close in on a limit
    // of five tolerances from both sides, whatever its value.
    const double tol = CKT_JointCtl::md_Tol_Coincidence;
    CKT_Joint* on_axis = joint_at(*building, "M1", {300, 4.9 * tol, 300});
    CKT_Joint* off_axis = joint_at(*building, "M2", {300, 5.1 * tol, 300});
    CKT_Joint* end = building->get_JPoints().search_name("J1-0-0");
    girder->create_member_spine_curve();
    EXPECT_EQ(story->search_girder(on_axis), girder);
    EXPECT_EQ(story->search_girder(off_axis), nullptr);
    // J1-0-0 is the girder's own start point at (0, 0, 300). An end joint lies on the axis too,
    // but does not count as lying along the girder.
    EXPECT_EQ(story->search_girder(end), nullptr);

    // This pass sets the link in both directions: the joint gets its girder, and the girder lists
    // the joint among its middle joints.
    complete_details_joints(*building);
    EXPECT_EQ(on_axis->get_girder(), girder);
    EXPECT_EQ(off_axis->get_girder(), nullptr);
    const auto& middle = girder->get_middle_joints();
    EXPECT_NE(std::find(middle.begin(), middle.end(), on_axis), middle.end());
}

TEST(ModelOperations, WallsOutsideEveryLineGetWallLines) {
    // The test expects exactly one record further down, so anything left by earlier tests has to
    // go first.
    vorn::MessageService::get().reset();
    auto building = one_bay_grid();
    auto* section = new CKT_Shell_Section;
    section->set_name("W25");
    ASSERT_TRUE(building->add_record(section));
    CKT_Floor* story = building->get_Floors().get_at(0);
    // Adds a wall in the vertical plane at y position j. The corners go round the rectangle, two
    // along the bottom and then back along the top, so that neighbours in the list share an edge.
    auto wall_on = [&](const char* name, int j, CKT_Shell_Section* s) {
        auto* wall = new CKT_Wall;
        wall->set_name(name);
        wall->set_Shell_Section(s);
        EXPECT_TRUE(story->add_record(wall));
        const std::string t = "-" + std::to_string(j);
        std::vector<CKT_Joint*> corners{building->get_JPoints().search_name(("J0-0" + t).c_str()),
                                        building->get_JPoints().search_name(("J0-1" + t).c_str()),
                                        building->get_JPoints().search_name(("J1-1" + t).c_str()),
                                        building->get_JPoints().search_name(("J1-0" + t).c_str())};
        wall->set_joints(corners);
        return wall;
    };
    CKT_Wall* wall = wall_on("W1", 0, section);
    CKT_Wall* bare = wall_on("W2", 1, nullptr);  // no shell section: no line of its own

    // The result counts the lines made and not the walls looked at: two walls go in, one line
    // comes out.
    EXPECT_EQ(complete_details_walls(*building), 1);
    ASSERT_NE(wall->get_frame(), nullptr);
    EXPECT_EQ(wall->get_frame()->get_name(), "wall-0-0");
    EXPECT_EQ(bare->get_frame(), nullptr);
    EXPECT_EQ(story->get_Walls().get_count(), 2);
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front().text, "因為牆必須新增 1 個構架\n1 wall-0-0\n");
    // Once in a line, nothing more is made.
    EXPECT_EQ(complete_details_walls(*building), 0);
    // These tests have no fixture to clean up after them, so the shared message records are
    // cleared by hand.
    vorn::MessageService::get().reset();
}

TEST(ModelOperations, PrefixCheckReportsARepeatedPrefix) {
    auto building = one_bay_grid(3);
    // Index 0 is the top story, so 3F and 2F share the prefix C and 1F has D. The report lists the
    // stories in the same order.
    const char* columns[] = {"C", "C", "D"};
    for (long k = 0; k < 3; ++k) {
        CKT_Floor* story = building->get_Floors().get_at(k);
        story->get_mpParameter_RC_Column()->set_prevfix(columns[k]);
        // 3 - k gives G3, G2, G1 from the top down. With the girder and beam prefixes all
        // different, only the columns can trigger the warning.
        story->get_mpParameter_RC_Girder()->set_prevfix(("G" + std::to_string(3 - k)).c_str());
        story->get_mpParameter_RC_Beam()->set_prevfix(("b" + std::to_string(3 - k)).c_str());
    }
    CString report;
    EXPECT_EQ(check_member_prefix(*building, report), 0);
    EXPECT_EQ(report.str(),
              "目前檔案前置碼如下:\n樓名\t柱\t大梁\t小梁\n3F\tC\tG3\tb3\t\n2F\tC\tG2\tb2\t\n1F\tD\tG1\tb1\t\n"
              "\n*** 前置碼異常: \n\t(柱) 之前置碼重複,必須手動修正，以免運算錯誤!");
    // Changing 2F alone is enough: the column prefixes are now C, E, D, with no repeat, and the
    // result turns from 0 to 1.
    building->get_Floors().get_at(1)->get_mpParameter_RC_Column()->set_prevfix("E");
    EXPECT_EQ(check_member_prefix(*building, report), 1);
    EXPECT_NE(report.str().find("\n*** 前置碼正常 ! \n"), std::string::npos) << report;
}

TEST(ModelOperations, SimilarityComparesNeighboursAndTheLastWithTheFirst) {
    auto building = one_bay_grid(3);
    CKT_Floor* second = building->get_Floors().get_at(1);  // 2F
    // E1 exists on 2F only. The steps 3F to 2F and 2F to 1F therefore both differ, while the
    // closing comparison of 1F with 3F agrees.
    add_beam(*second, "E1", joint_at(*building, "E1i", {300, 300, 600}), joint_at(*building, "E1j", {300, 500, 600}));
    CVORN_FloorGroup group;
    for (long k = 0; k < 3; ++k) group.get_floors().push_back(building->get_Floors().get_at(k));
    // Fills in the name printed in front of the colon. The groups further down skip this call, and
    // their lines start with the bare colon. It has to come before the group is copied into the
    // vector.
    group.update_names(RUNTIME_CLASS(CKT_Beam));
    std::vector<CVORN_FloorGroup> groups{group};
    CString indent = "  ", out;
    // The kind 2 compares beams, and the later call with 1 compares columns. The result is 1
    // although two differences are reported, so it is not a count of them; it is 0 when every
    // group agrees.
    EXPECT_EQ(compare_members(*building, 2, 1.0, groups, indent, out), 1);
    EXPECT_EQ(out.str(),
              "Checking 1 樓群:\n1F~2F~3F:...NG***\n"
              "  梁位相異: 3F -> 2F ***\n    2F:E1->?\n"
              "  梁位相異: 2F -> 1F ***\n    2F:E1->?\n"
              "  梁位相似: 1F == 3F\n");

    // Two stories compare once; one story is OK at once.
    CVORN_FloorGroup pair, single;
    // With two stories the last-with-first step would repeat the only pair there is, so the report
    // has a single line for 3F and 1F.
    pair.get_floors() = {building->get_Floors().get_at(0), building->get_Floors().get_at(2)};
    single.get_floors() = {second};
    std::vector<CVORN_FloorGroup> more{pair, single};
    CString out2;
    EXPECT_EQ(compare_members(*building, 1, 1.0, more, indent, out2), 0);
    EXPECT_EQ(out2.str(), "Checking 2 樓群:\n:...OK\n  柱位相似: 3F == 1F\n:...OK\n");
}

TEST(ModelOperations, SearchBeamsAlongASegment) {
    auto building = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    CKT_Floor& story = *building->get_Floors().get_at(0);
    CKT_Joint* j[4];
    // The four joints stand at x = 0, 400, 800 and 1200, so each beam below is 400 long and shares
    // a joint with the next.
    for (int k = 0; k < 4; ++k) j[k] = joint_at(*building, "P" + std::to_string(k), {400.0 * k, 0, 300});
    // The beams enter the story as B3, B1, B2. Getting B1, B2, B3 back shows that the result
    // follows the segment and not the order of insertion.
    CKT_Beam* b3 = add_beam(story, "B3", j[2], j[3]);
    CKT_Beam* b1 = add_beam(story, "B1", j[0], j[1]);
    CKT_Beam* b2 = add_beam(story, "B2", j[1], j[2]);
    MKT_Vector3d p1(0, 0, 300), p2(1200, 0, 300);
    std::vector<CKT_Beam*> out;
    story.search_beams(p1, p2, 3, 0.5, out);
    EXPECT_EQ(out, (std::vector<CKT_Beam*>{b1, b2, b3}));
    // One beam end to end: that beam alone, also in plan at another height.
    MKT_Vector3d q1(400, 0, 0), q2(800, 0, 0);
    // The vector still holds three beams from the call before, yet only B2 is in it afterwards:
    // this search replaces the contents, unlike search_close_walls, which appends.
    story.search_beams(q1, q2, 2, 0.5, out);
    EXPECT_EQ(out, (std::vector<CKT_Beam*>{b2}));
    // A single beam lying reversed is not found.
    MKT_Vector3d r1(800, 0, 300), r2(400, 0, 300);
    // B2 runs from 400 to 800 and the segment from 800 to 400. Callers therefore have to give the
    // points in the direction of the beam.
    story.search_beams(r1, r2, 3, 0.5, out);
    EXPECT_TRUE(out.empty());
}

TEST(ModelOperations, WallJointsThicknessAndMenu) {
    auto building = one_bay_grid();
    auto* section = new CKT_Shell_Section;
    section->set_name("W25");
    section->set_Thickness(25.0);
    ASSERT_TRUE(building->add_record(section));
    CKT_Floor* story = building->get_Floors().get_at(0);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    ASSERT_TRUE(story->add_record(wall));
    // A wall without a shell section reports a thickness of 0, so callers can ask before one is
    // set.
    EXPECT_EQ(wall->get_thickness(), 0.0);
    wall->set_Shell_Section(section);
    EXPECT_EQ(wall->get_thickness(), 25.0);
    EXPECT_EQ(wall->get_type_name(), "wall");

    // Two corners at grid joints, two new: named after the point, or with
    // the first free number when the name is taken.
    const long joints = building->get_JPoints().get_count();
    // Position goes before name. The first corner is 0.1 off the origin and takes J0-0-0 instead
    // of making "a"; the second asks for J0-0-0 but gets J0-1-0, which stands at (600, 0, 0). Only
    // the two corners at height 150 are new, hence joints + 2 below.
    ASSERT_EQ(wall->setup_joints({"a", "J0-0-0", "c", "d"},
                                 {{0, 0, 0.1}, {600, 0, 0}, {600, 0, 150}, {0, 0, 150}}),
              1);
    ASSERT_EQ(wall->get_joints().size(), 4u);
    EXPECT_EQ(wall->get_joints()[0]->get_name(), "J0-0-0");
    EXPECT_EQ(wall->get_joints()[1]->get_name(), "J0-1-0");
    EXPECT_EQ(wall->get_joints()[2]->get_name(), "c");
    EXPECT_EQ(building->get_JPoints().get_count(), joints + 2);
    CKT_Wall other;
    EXPECT_EQ(other.setup_joints({"x"}, {{0, 0, 0}}), 0);  // outside a building

    std::vector<CVORN_MenuItem> items;
    EXPECT_EQ(wall->Menuitem_append(nullptr, items), wall->get_fieldid());
    EXPECT_EQ(items.front().mo_Label, "1F,W1, 1-0");
    // This reference and the next point into items, so neither may be used after the list is
    // cleared below. The last check indexes the new list instead.
    const CVORN_MenuItem& sorting = items.back();
    EXPECT_EQ(sorting.mo_Command, "CRecords.sorting");
    EXPECT_EQ(sorting.mo_Arguments, "class=CKT_Beam");
    // Found by its place from the end, so an item added behind goFrame shifts this index and the
    // one used after the rebuild.
    const CVORN_MenuItem& go = items[items.size() - 3];
    EXPECT_EQ(go.mo_Command, "goFrame");
    EXPECT_TRUE(go.is_grey());  // in no frame line yet
    // The wall has a section and lies in no line, so this pass makes one for it and goFrame stops
    // being greyed.
    complete_details_walls(*building);
    items.clear();
    wall->Menuitem_append(nullptr, items);
    EXPECT_FALSE(items[items.size() - 3].is_grey());
    // Making the wall line leaves a message in the shared service, which is removed here for the
    // tests that follow.
    vorn::MessageService::get().reset();
}

}  // namespace

namespace {

TEST(ModelOperations, BeamBarLimitsAreListedAndReadAsKeys) {
    auto building = vorn_test::model_builder().story("A", 300).story("B", 300).dummy_base().build();
    CKT_Floor* a = building->get_floor("A");
    a->get_mpParameter_RC_Girder()->mo_ExtraRule.set_data({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    CString text;
    Beam_Limit_Longitude_Rebar_list(*building, text);
    // Only the girder rule of A is set by the test. The other three are written out and put into
    // the expected text, so the check does not depend on what their values are.
    CString girder_b, beam_a, beam_b;
    building->get_floor("B")->get_mpParameter_RC_Girder()->mo_ExtraRule.write_data(girder_b);
    a->get_mpParameter_RC_Beam()->mo_ExtraRule.write_data(beam_a);
    building->get_floor("B")->get_mpParameter_RC_Beam()->mo_ExtraRule.write_data(beam_b);
    EXPECT_EQ(text.str(), "// 梁主筋根數限制\nA.limit.girder=1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12;\n A.limit.beam=" +
                              beam_a.str() + ";\n\nB.limit.girder=" + girder_b.str() + ";\n B.limit.beam=" +
                              beam_b.str() + ";\n");

    // Twelve integers set a rule; eleven, or none, give it its kind's default.
    std::map<CString, CString> keys{{"A.limit.girder", "12 11 10 9 8 7 6 5 4 3 2 1"},
                                    {"A.limit.beam", "1,1,1,1,1,1,1,1,1,1,1,1"},
                                    {"B.limit.girder", "1,1,1,1,1,1,1,1,1,1,1"}};
    // B's girder rule is first set to twos. Otherwise a rule put back to its default could not be
    // told from one that was left alone.
    building->get_floor("B")->get_mpParameter_RC_Girder()->mo_ExtraRule.set_data({2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2});
    CVORN_Error::Capture errors;
    EXPECT_EQ(Beam_Limit_Longitude_Rebar_read(*building, keys), 0);
    // There is one report, although two of B's rules fall back: the girder key holds eleven
    // numbers and the beam key is absent.
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.reports()[0].function, "CKT_Building::Beam_Limit_Longitude_Rebar_read");
    // The first number of the key lands at index 0 and the last at index 11. The two keys also
    // differ in their separators, blanks here and commas for the beam.
    EXPECT_EQ(a->get_mpParameter_RC_Girder()->mo_ExtraRule.get_data()[0], 12);
    EXPECT_EQ(a->get_mpParameter_RC_Beam()->mo_ExtraRule.get_data()[11], 1);
    // Girders and beams have defaults set by kind, so each of B's rules is compared with the
    // default of its own kind.
    CExtraRule_Beam girder_default, beam_default;
    girder_default.set_default(CExtraRule_Beam::KIND_GIRDER);
    beam_default.set_default(CExtraRule_Beam::KIND_BEAM);
    EXPECT_TRUE(building->get_floor("B")->get_mpParameter_RC_Girder()->mo_ExtraRule == girder_default);
    EXPECT_TRUE(building->get_floor("B")->get_mpParameter_RC_Beam()->mo_ExtraRule == beam_default);
}

TEST(ModelOperations, CloseWallsComeFromTheBoxCacheAndAreAppended) {
    auto building = one_bay_grid();
    CKT_Floor* story = building->get_Floors().get_at(0);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    ASSERT_TRUE(story->add_record(wall));
    std::vector<CKT_Joint*> corners;
    for (const char* n : {"J0-0-0", "J0-1-0", "J1-1-0", "J1-0-0"}) corners.push_back(building->get_JPoints().search_name(n));
    wall->set_joints(corners);
    std::vector<CKT_Frame*> frames;
    wall->step1_setup_details(frames);  // no shell section: the corners only
    building->update();
    // The wall fills x from 0 to 600 and z from 0 to 300 in the plane y = 0. The box near starts
    // at x = 590 and overlaps it by 10, far starts at 601 and misses it by 1; in y and z both
    // boxes cross the wall.
    MKT_RangeUVW near, far;
    near.set_empty();
    near.add(MKT_Vector3d(590, -5, 100));
    near.add(MKT_Vector3d(700, 5, 200));
    far.set_empty();
    far.add(MKT_Vector3d(601, -5, 100));
    far.add(MKT_Vector3d(700, 5, 200));
    std::vector<CKT_Wall*> out;
    EXPECT_EQ(story->search_close_walls(near, out), 1);
    EXPECT_EQ(story->search_close_walls(far, out), 0);
    // The result counts what this call found and not the size of the vector: it is 1 although the
    // wall is now listed twice. The miss before it left the first entry in place, so a caller who
    // wants a fresh list has to clear it.
    EXPECT_EQ(story->search_close_walls(near, out), 1);
    EXPECT_EQ(out, (std::vector<CKT_Wall*>{wall, wall}));
}

}  // namespace
