// Continuous beams: made from names, refused with the story's reasons, the
// chain they form (directions, ends, joints, lengths, supports, spine and
// outlines), the station rule joining forces of every force file and
// analysis rebar, the design lists, and taking them apart.
#include <gtest/gtest.h>

#include <algorithm>

#include "CAttribute_Records.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Ellipse.h"
#include "CKT_Joint.h"
#include "CKT_Polyline.h"
#include "CVORN_MenuItem.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "CKT_FloorFrame.h"
#include "CRecordP.h"
#include "frame_system.h"

namespace beam_union_test {

using beam_test::Model;

namespace {

bool in_story(CKT_Floor& story, CKT_Beam* beam) {
    const auto& list = story.get_Beams().get_list();
    return std::find(list.begin(), list.end(), beam) != list.end();
}

// Every beam is in its story's list or in exactly one union of that list,
// never both.
void expect_consistent(CKT_Floor& story, const std::vector<CKT_Beam*>& beams) {
    for (CKT_Beam* b : beams) {
        int places = in_story(story, b) ? 1 : 0;
        for (CKT_Beam* u : story.get_Beams().get_list())
            if (auto* union_beam = dynamic_cast<CKT_Beam_RC_Union*>(u)) places += union_beam->contain(b);
        EXPECT_EQ(places, 1) << b->get_name().str();
    }
}

// A 2F line of three beams between four 40 x 40 columns at x = 0, 600,
// 1200 and 1500: B1 0 -> 600, B2 1200 -> 600 (drawn backwards), B3 1200 ->
// 1500, and B4 across at x = 1500.
struct Line {
    Model m;
    CKT_Beam_RC *b1, *b2, *b3, *b4;
    Line() {
        for (double x : {0.0, 600.0, 1200.0, 1500.0}) m.column("2F", x, 0, 40, 40);
        b1 = m.beam("2F", "B1", 0, 0, 600, 0);
        b2 = m.beam("2F", "B2", 1200, 0, 600, 0);
        b3 = m.beam("2F", "B3", 1200, 0, 1500, 0);
        b4 = m.beam("2F", "B4", 1500, -400, 1500, 400, 30, 60);
        m.complete();
    }
    CKT_Floor& story() { return m.story("2F"); }
};

}  // namespace

TEST(BeamUnion, MadeFromNamesStandsForItsMembersAlongTheChain) {
    Line line;
    CString name = "B1-B2", report;
    EXPECT_EQ(line.story().can_create_1_union_beam(name, 0, report), 1);
    EXPECT_EQ(report.str(), "2F  yes");
    CKT_Beam_RC_Union* u = line.story().create_1_union_beam(name);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->get_name().str(), "B1-B2");
    EXPECT_TRUE(in_story(line.story(), u));
    EXPECT_FALSE(in_story(line.story(), line.b1));
    EXPECT_FALSE(in_story(line.story(), line.b2));
    EXPECT_EQ(u->contain(line.b1) + u->contain(line.b2), 2);
    EXPECT_EQ(u->inq_source(), SOURCE_UNION);
    EXPECT_EQ(line.b1->inq_my_union(), u);
    EXPECT_EQ(line.b3->inq_my_union(), nullptr);

    std::vector<long> dirs;
    u->inq_directions(dirs);
    EXPECT_EQ(dirs, (std::vector<long>{1, -1}));
    // The chain runs from B1's I joint to B2's I joint (B2 runs backwards).
    EXPECT_EQ(u->get_endi(), line.b1->get_endi());
    EXPECT_EQ(u->get_endj(), line.b2->get_endi());
    CKT_Joint *left = nullptr, *right = nullptr;
    u->get_ends_LR(left, right);
    EXPECT_EQ(left, line.b1->get_endi());
    EXPECT_EQ(right, line.b2->get_endi());
    std::vector<CKT_Joint*> joints{nullptr};
    u->get_joints(joints);
    EXPECT_EQ(joints, (std::vector<CKT_Joint*>{nullptr, line.b1->get_endi(), line.b1->get_endj(), line.b2->get_endi()}));
    EXPECT_EQ(u->get_pFrame_Section(), line.b1->get_pFrame_Section());

    // c-c 600 + 600; columns of 40 at both chain ends: 1200 - 40 = 1160.
    EXPECT_DOUBLE_EQ(u->inq_c2c_length(), 1200.0);
    EXPECT_DOUBLE_EQ(u->inq_net_length(), 1160.0);
    EXPECT_EQ(u->inq_support(0, 0, 1).get_member(), line.b1->inq_support(0, 0, 1).get_member());
    EXPECT_EQ(u->inq_support(0, 1, 1).get_member(), line.b2->inq_support(0, 0, 1).get_member());
    EXPECT_EQ(u->inq_support(0, 1, 1).get_type(), CVORN_Support::TYPE_C);
    EXPECT_EQ(u->is_girder(), 1);

    // The spine runs through the three chain points; the outlines 40 apart,
    // cut at the faces of the end columns (x = 20 and 1180).
    auto* spine = dynamic_cast<CKT_Polyline*>(u->get_curve1());
    ASSERT_NE(spine, nullptr);
    ASSERT_EQ(spine->get_count(), 3);
    EXPECT_DOUBLE_EQ(spine->inq_data()[1].x, 600.0);
    EXPECT_DOUBLE_EQ(spine->inq_data()[2].x, 1200.0);
    auto* left_side = dynamic_cast<CKT_Polyline*>(u->get_Curve_2D(0));
    auto* right_side = dynamic_cast<CKT_Polyline*>(u->get_Curve_2D(1));
    ASSERT_NE(left_side, nullptr);
    ASSERT_NE(right_side, nullptr);
    EXPECT_DOUBLE_EQ(left_side->inq_data()[1].y - right_side->inq_data()[1].y, 40.0);
    EXPECT_NEAR(left_side->inq_data().front().x, 20.0, 1e-6);
    EXPECT_NEAR(left_side->inq_data().back().x, 1180.0, 1e-6);
    EXPECT_EQ(line.b1->get_Mark_Drawing(), 0);
    expect_consistent(line.story(), {line.b1, line.b2, line.b3, line.b4});
}

TEST(BeamUnion, RefusalsNameTheReasonAndChangeNothing) {
    Line line;
    CString taken = "B1-B2", report;
    ASSERT_NE(line.story().create_1_union_beam(taken), nullptr);
    struct Case {
        const char* name;
        int same_frame;
        const char* report;
    } cases[] = {
        {"B3", 0, "2F已有合成跨= B3"},
        {"B9", 0, "2F跨數必須 >= 2"},
        {"B1-B2", 0, "2F已有合成跨= B1-B2"},
        {"B3-B9", 0, "2F N.G, 2F無法產生合成跨 B3-B9"},
        // B1 is a member now: it is no beam of the story's list any more.
        {"B1-B3", 0, "2F N.G, 2F無法產生合成跨 B1-B3"},
        {"B3 B1-B2", 0, "2F N.G, 2F無法產生合成跨 B3 B1-B2"},
    };
    for (const Case& c : cases) {
        CString name = c.name;
        EXPECT_EQ(line.story().can_create_1_union_beam(name, c.same_frame, report), 0) << c.name;
        EXPECT_EQ(report.str(), c.report);
    }
    expect_consistent(line.story(), {line.b1, line.b2, line.b3, line.b4});
}

TEST(BeamUnion, BeamsThatDoNotTouchAreRefusedInListOrder) {
    Model m;
    m.beam("2F", "B1", 0, 0, 600, 0);
    m.beam("2F", "B2", 700, 0, 1300, 0);
    CString name = "B2-B1", report;
    EXPECT_EQ(m.story("2F").can_create_1_union_beam(name, 0, report), 0);
    EXPECT_EQ(report.str(), "2F N.G, B2與B1不平行 ");
}

TEST(BeamUnion, ARepeatedBeamIsShownAndMakesNoUnionOfOne) {
    Line line;
    vorn::MessageService::get().reset();
    CString name = "B1-B1", report;
    // A beam shares its own joints.
    EXPECT_EQ(line.story().can_create_1_union_beam(name, 0, report), 1);
    CVORN_Error::Capture errors;
    EXPECT_EQ(line.story().create_1_union_beam(name), nullptr);
    const auto records = vorn::MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "NG:在建構串梁時,遇到重複單梁,雖已效正,建議檢查\n樓層:2F\n單梁:B1,B1");
    EXPECT_EQ(errors.count(), 1u);
    EXPECT_EQ(line.story().get_Beams().get_count(), 4);
    expect_consistent(line.story(), {line.b1, line.b2, line.b3, line.b4});
}

TEST(BeamUnion, MembersMeetingAtTheirIJointsRunAwayFromEachOther) {
    Model m;
    CKT_Beam_RC* a = m.beam("2F", "A", 600, 0, 0, 0);
    CKT_Beam_RC* b = m.beam("2F", "B", 600, 0, 1000, 0);
    // C touches neither end of B: it keeps +1.
    CKT_Beam_RC* c = m.beam("2F", "C", 2000, 0, 3000, 0);
    m.complete();
    std::vector<CKT_Beam*> two{a, b};
    CKT_Beam_RC_Union* u = m.story("2F").create_1_union_beam(two);
    ASSERT_NE(u, nullptr);
    std::vector<long> dirs;
    u->inq_directions(dirs);
    EXPECT_EQ(dirs, (std::vector<long>{-1, 1}));
    EXPECT_EQ(u->get_endi(), a->get_endj());
    EXPECT_EQ(u->get_endj(), b->get_endj());
    // Nothing at either end: the net length is the end-to-end distance.
    EXPECT_DOUBLE_EQ(u->inq_net_length(), 1000.0);

    CRecord::del_record(u);
    std::vector<CKT_Beam*> loose{a, c};
    u = m.story("2F").create_1_union_beam(loose);
    ASSERT_NE(u, nullptr);
    dirs.clear();
    u->inq_directions(dirs);
    EXPECT_EQ(dirs, (std::vector<long>{1, 1}));
}

TEST(BeamUnion, TheMenuItemTakesItApartGivingTheMembersBackWhole) {
    Line line;
    CString name = "B1-B2-B3";
    CKT_Beam_RC_Union* u = line.story().create_1_union_beam(name);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(line.story().get_Beams().get_count(), 2);
    CVORN_MenuItem item("解除串梁", "CKT_Beam_RC_Union.disassemble", "life=short;");
    std::vector<CRecord*> selected{line.b4, u, u};
    EXPECT_EQ(line.story().Menuitem_execute(item, selected), 1);
    // The single beam of the selection stays; the union, picked twice, is
    // taken apart once; the members are back.
    EXPECT_EQ(line.story().get_Beams().get_count(), 4);
    for (CKT_Beam_RC* b : {line.b1, line.b2, line.b3, line.b4}) {
        EXPECT_TRUE(in_story(line.story(), b));
        EXPECT_EQ(b->inq_my_union(), nullptr);
    }
    EXPECT_EQ(line.b1->get_Mark_Drawing(), 1);
    EXPECT_EQ(line.b2->get_endi()->get_point().x, 1200.0);
}

TEST(BeamUnion, DeletingTheStoryDeletesMembersOnce) {
    // The sanitizers see a member deleted twice or lost.
    Line line;
    CString name = "B1-B2";
    ASSERT_NE(line.story().create_1_union_beam(name), nullptr);
    line.story().empty();
    EXPECT_EQ(line.story().get_Beams().get_count(), 0);
}

TEST(BeamUnion, DesignListsKeepTheUnionsAndDropTheirMembers) {
    Line line;
    CString name = "B1-B2";
    CKT_Beam_RC_Union* u = line.story().create_1_union_beam(name);
    ASSERT_NE(u, nullptr);
    std::vector<CKT_Beam_RC*> beams{u, line.b1, line.b2, line.b3};
    std::vector<CKT_Beam_RC*> removed;
    EXPECT_EQ(CKT_Beam_RC_Union::exclude_member(beams, &removed), 2);
    EXPECT_EQ(beams, (std::vector<CKT_Beam_RC*>{u, line.b3}));
    EXPECT_EQ(removed, (std::vector<CKT_Beam_RC*>{line.b1, line.b2}));
    // A member listed without its union goes too.
    std::vector<CKT_Beam_RC*> alone{line.b3, line.b2};
    EXPECT_EQ(CKT_Beam_RC_Union::exclude_member(alone, nullptr), 1);
    EXPECT_EQ(alone, (std::vector<CKT_Beam_RC*>{line.b3}));
}

namespace {

// A force file with n basic loads, attached to the building.
void attach_force_file(CKT_Building& building, int loads) {
    auto* file = new CKT_ForceFile_QUBEX;
    for (int k = 0; k < loads; ++k) {
        CString load;
        load.Format("L%d", k);
        file->add_basic_load(load);
    }
    building.get_database_channel()->add_forcefile(file);
}

// Stations and forces of a member: M3 = 1000 member + 10 load + station.
void give_forces(CKT_Beam_RC* b, int member, const std::vector<double>& stations, size_t loads) {
    *b->get_Loc_array() = stations;
    b->get_basic_forces().assign(stations.size() * loads, CVORN_Force());
    for (size_t g = 0; g < loads; ++g)
        for (size_t j = 0; j < stations.size(); ++j) {
            CVORN_Force& f = b->get_basic_forces()[g * stations.size() + j];
            f.md_M3 = 1000.0 * member + 10.0 * g + j;
            f.md_P = 7.0;
        }
}

}  // namespace

TEST(BeamUnion, ForcesOfEveryForceFileJoinByTheStationRule) {
    // Two force files (2 and 1 basic loads): the union joins all three loads.
    Model m;
    attach_force_file(*m.building, 2);
    attach_force_file(*m.building, 1);
    CKT_Beam_RC* a = m.beam("2F", "A", 0, 0, 600, 0);
    CKT_Beam_RC* b = m.beam("2F", "B", 900, 0, 600, 0);  // 300 long, backwards
    m.complete();
    give_forces(a, 1, {0, 300, 600}, 3);
    give_forces(b, 2, {0, 150, 300}, 3);
    std::vector<CKT_Beam*> chain{a, b};
    CKT_Beam_RC_Union* u = m.story("2F").create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);
    ASSERT_EQ(u->force_union_members(), 1);
    // B's stations 300, 150, 0 from its I end lie at 600, 750, 900.
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 300, 600, 600, 750, 900}));
    ASSERT_EQ(u->get_basic_forces().size(), 6u * 3u);
    for (long g = 0; g < 3; ++g) {
        const long file = g < 2 ? 0 : 1, load = g < 2 ? g : 0;
        const double expected[6] = {1000.0 + 10 * g,     1001.0 + 10 * g, 1002.0 + 10 * g,
                                    2002.0 + 10 * g,     2001.0 + 10 * g, 2000.0 + 10 * g};
        for (long s = 0; s < 6; ++s) {
            CVORN_Force* f = u->get_basic_force(file, load, s);
            ASSERT_NE(f, nullptr);
            EXPECT_DOUBLE_EQ(f->md_M3, expected[s]) << "load " << g << " station " << s;
            EXPECT_DOUBLE_EQ(f->md_P, 7.0);
        }
    }
    // A member without complete forces leaves the union without any.
    b->get_basic_forces().resize(5);
    CVORN_Error::Capture errors;
    EXPECT_EQ(u->force_union_members(), 0);
    EXPECT_TRUE(u->get_basic_forces().empty());
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_NE(errors.reports()[0].text.str().find("無內力資料"), std::string::npos);
}

TEST(BeamUnion, AnalysisRebarJoinsByTheStationRule) {
    Model m;
    CKT_Beam_RC* a = m.beam("2F", "A", 0, 0, 600, 0);
    CKT_Beam_RC* b = m.beam("2F", "B", 900, 0, 600, 0);
    CKT_Beam_RC* c = m.beam("2F", "C", 900, 0, 1200, 0);
    m.complete();
    *a->get_Loc_array() = {0, 600};
    *b->get_Loc_array() = {0, 100, 300};
    a->mo_Extreme_Program.resize(2);
    b->mo_Extreme_Program.resize(3);
    a->mo_Extreme_Program[1].md_Ast = 11.0;
    b->mo_Extreme_Program[0].md_Ast = 20.0;
    b->mo_Extreme_Program[2].md_Ast = 22.0;
    std::vector<CKT_Beam*> chain{a, b, c};
    CKT_Beam_RC_Union* u = m.story("2F").create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);
    // C has no stations: the others are still joined.
    EXPECT_EQ(u->rebar_union_members(), 1);
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 600, 600, 800, 900}));
    ASSERT_EQ(u->mo_Extreme_Program.size(), 5u);
    EXPECT_DOUBLE_EQ(u->mo_Extreme_Program[1].md_Ast, 11.0);
    EXPECT_DOUBLE_EQ(u->mo_Extreme_Program[2].md_Ast, 22.0);
    EXPECT_DOUBLE_EQ(u->mo_Extreme_Program[4].md_Ast, 20.0);

    // Without stations at all nothing changes.
    a->get_Loc_array()->clear();
    b->get_Loc_array()->clear();
    EXPECT_EQ(u->rebar_union_members(), 0);
    EXPECT_EQ(u->mo_Extreme_Program.size(), 5u);
}

TEST(BeamUnion, ATurningChainGetsMitredOutlines) {
    Model m;
    auto* a = m.beam("2F", "A", 0, 0, 600, 0);
    auto* b = m.beam("2F", "B", 600, 0, 600, 500);
    std::vector<CKT_Beam*> chain{a, b};
    CKT_Beam::mb_Update_trim_curves_2D = 0;
    CKT_Beam_RC_Union* u = m.story("2F").create_1_union_beam(chain);
    CKT_Beam::mb_Update_trim_curves_2D = 1;
    ASSERT_NE(u, nullptr);
    // A rectangle 40 wide turning a right angle: the corner of the left
    // outline lies at (580, 20), of the right one at (620, -20).
    auto* left_side = dynamic_cast<CKT_Polyline*>(u->get_Curve_2D(0));
    auto* right_side = dynamic_cast<CKT_Polyline*>(u->get_Curve_2D(1));
    ASSERT_NE(left_side, nullptr);
    EXPECT_NEAR(left_side->inq_data()[1].x, 580.0, 1e-9);
    EXPECT_NEAR(left_side->inq_data()[1].y, 20.0, 1e-9);
    EXPECT_NEAR(right_side->inq_data()[1].x, 620.0, 1e-9);
    EXPECT_NEAR(right_side->inq_data()[1].y, -20.0, 1e-9);
    EXPECT_DOUBLE_EQ(u->inq_c2c_length(), 1100.0);
}

TEST(BeamUnion, TakenApartItsGroupPassesToTheMembers) {
    Line line;
    line.b1->set_group_name("G9", 0);
    CString name = "B1-B2";
    CKT_Beam_RC_Union* u = line.story().create_1_union_beam(name);
    ASSERT_NE(u, nullptr);
    // The union joins a group: its members leave theirs.
    u->set_group_name("G1", 1);
    CKT_Group* g1 = u->get_mpGroup();
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(line.b1->get_mpGroup(), nullptr);
    CVORN_MenuItem item("解除串梁", "CKT_Beam_RC_Union.disassemble", "life=short;");
    std::vector<CRecord*> selected{u};
    line.story().Menuitem_execute(item, selected);
    for (CKT_Beam_RC* b : {line.b1, line.b2}) {
        EXPECT_EQ(b->get_mpGroup(), g1);
        EXPECT_EQ(b->get_mbGroupReverse(), 1);
    }
    // Without a group the members' groups are left alone.
    line.b3->set_group_name("G3", 0);
    CKT_Group* g3 = line.b3->get_mpGroup();
    CString other = "B3-B4";
    CKT_Beam_RC_Union* v = line.story().create_1_union_beam(other);
    ASSERT_NE(v, nullptr);
    line.b3->set_group(g3, 0);
    std::vector<CRecord*> again{v};
    line.story().Menuitem_execute(item, again);
    EXPECT_EQ(line.b3->get_mpGroup(), g3);
}

TEST(BeamUnion, StandsInItsMembersFrameLineAndGivesItBack) {
    for (bool take_apart : {true, false}) {
        SCOPED_TRACE(take_apart);
        Line line;
        std::vector<CKT_Frame*> frames;
        frame_system_update(*line.m.building, frames);
        CKT_Frame* frame = line.b1->get_frame();
        ASSERT_NE(frame, nullptr);
        CString name = "B1-B2";
        CKT_Beam_RC_Union* u = line.story().create_1_union_beam(name);
        ASSERT_NE(u, nullptr);
        EXPECT_EQ(u->get_frame(), frame);
        EXPECT_EQ(line.b1->get_FloorFrame(), nullptr);
        EXPECT_EQ(line.b2->get_FloorFrame(), nullptr);
        if (!take_apart) continue;  // the building goes with the union in its frame line
        CRecord::del_record(u);
        EXPECT_EQ(line.b1->get_frame(), frame);
        EXPECT_EQ(line.b2->get_frame(), frame);
    }
}

// Given back, the members stand in their frame line's list again, in their
// places along it, whichever of them the union held (an aborted numbering
// deletes the unions it made: a member missing from the list afterwards is
// a beam lost to its frame line).
TEST(BeamUnion, GivenBackTheMembersStandInTheirPlacesAlongTheFrameLine) {
    for (const char* joined : {"B1-B2", "B2-B3"}) {
        SCOPED_TRACE(joined);
        Line line;
        std::vector<CKT_Frame*> frames;
        frame_system_update(*line.m.building, frames);
        CKT_FloorFrame* floor_frame = line.b1->get_FloorFrame();
        ASSERT_NE(floor_frame, nullptr);
        auto names = [&] {
            std::string out;
            for (CRecordP* p : floor_frame->get_BeamPs().get_list())
                out += (out.empty() ? "" : " ") + (p->get_obj() ? p->get_obj()->get_name().str() : std::string("?"));
            return out;
        };
        const std::string before = names();
        ASSERT_EQ(before, "B1 B2 B3");
        CString name = joined;
        CKT_Beam_RC_Union* u = line.story().create_1_union_beam(name);
        ASSERT_NE(u, nullptr);
        CRecord::del_record(u);
        EXPECT_EQ(names(), before);
        for (CKT_Beam* b : {line.b1, line.b2, line.b3}) EXPECT_EQ(b->get_FloorFrame(), floor_frame) << b->get_name().str();
    }
}

TEST(BeamUnion, ABeamListThatRefusesTheUnionKeepsItsBeams) {
    // A list without repeated names that already holds a record "B1-B2".
    Line line;
    auto* attribute = dynamic_cast<CAttribute_Records*>(line.story().get_Beams().get_attribute());
    ASSERT_NE(attribute, nullptr);
    line.b4->set_name("B1-B2");
    line.story().get_Beams().ren_child(line.b4);
    attribute->set_mmRepeat_Allowed(0);
    std::vector<CKT_Beam*> chain{line.b1, line.b2};
    vorn::MessageService::get().reset();
    EXPECT_EQ(line.story().create_1_union_beam(chain), nullptr);
    attribute->set_mmRepeat_Allowed(1);
    ASSERT_EQ(vorn::MessageService::get().records().size(), 1u);
    EXPECT_EQ(vorn::MessageService::get().records()[0].text, "NG: 2F: the beam list takes no continuous beam named B1-B2");
    EXPECT_EQ(line.story().get_Beams().get_count(), 4);
    expect_consistent(line.story(), {line.b1, line.b2, line.b3, line.b4});
}

TEST(BeamUnion, OnlyBeamsOnOneFrameLineJoinWhenAsked) {
    // A and C share a joint at a right angle: connected, but not on one
    // frame line.
    Model m;
    m.beam("2F", "A", 0, 0, 600, 0);
    m.beam("2F", "C", 600, 0, 600, 500);
    m.complete();
    std::vector<CKT_Frame*> frames;
    frame_system_update(*m.building, frames);
    CString name = "A-C", report;
    EXPECT_EQ(m.story("2F").can_create_1_union_beam(name, 0, report), 1);
    EXPECT_EQ(m.story("2F").can_create_1_union_beam(name, 1, report), 0);
    EXPECT_EQ(report.str(), "2F N.G, A與C不平行 ");
}

TEST(BeamUnion, ASectionNeitherRectangularNorCircularGivesOutlinesThirtyApart) {
    Model m;
    auto* ellipse = new CKT_Frame_Section_Ellipse(50, 80);
    ellipse->set_name("E50X80");
    m.building->add_record(ellipse);
    auto* a = m.beam("2F", "A", 0, 0, 600, 0);
    auto* b = m.beam("2F", "B", 600, 0, 1000, 0);
    a->set_pFrame_Section(ellipse);
    std::vector<CKT_Beam*> chain{a, b};
    CKT_Beam_RC_Union* u = m.story("2F").create_1_union_beam(chain);
    ASSERT_NE(u, nullptr);
    auto* left_side = dynamic_cast<CKT_Polyline*>(u->get_Curve_2D(0));
    auto* right_side = dynamic_cast<CKT_Polyline*>(u->get_Curve_2D(1));
    ASSERT_NE(left_side, nullptr);
    ASSERT_NE(right_side, nullptr);
    for (size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(left_side->inq_data()[k].y - right_side->inq_data()[k].y, 30.0);
}

}  // namespace beam_union_test
