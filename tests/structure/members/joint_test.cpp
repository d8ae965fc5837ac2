// Joints: links and beam lists, what goes when a member goes, the story, the
// neighbours in a frame, texts, menus, display, the archive, and the joint
// tables of a point-described model.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "CKT_Beam_ST.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Column_ST.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "CKT_JointCtl.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Update_Pass_Cache.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "display_sink_scope.h"
#include "columns_joints_archive.h"
#include "column_joint_fixtures.h"

namespace {

using m3_test::ColumnModel;

class JointTest : public ::testing::Test {
protected:
    ColumnModel m;
    CKT_Frame_Section_Rectangle* c4060 = m.rectangle("C40X60", 40, 60);
    CKT_Frame_Section_Rectangle* b3060 = m.rectangle("B30X60", 30, 60);
    // The joint under test at the top of 2F, with a column below and above.
    CKT_Joint* j = m.joint("J", 0, 0, 720);
    CKT_Column_RC* below = m.column(m.f2, "C1", m.joint("J0", 0, 0, 400), j, c4060);
    CKT_Column_RC* above = m.column(m.f3, "C1", j, m.joint("J9", 0, 0, 1020), c4060);

    // A beam of 2F from the joint to (x, y) or from there to the joint.
    CKT_Beam_RC* beam_from(const char* name, double x, double y) {
        return m.beam(m.f2, name, j, m.joint((CString(name) + "e").GetString(), x, y, 720), b3060);
    }
    CKT_Beam_RC* beam_to(const char* name, double x, double y) {
        return m.beam(m.f2, name, m.joint((CString(name) + "s").GetString(), x, y, 720), j, b3060);
    }
    // A beam leaving the joint at `degrees` from global x in plan.
    CKT_Beam_RC* beam_at(const char* name, double degrees) {
        const double t = degrees * std::numbers::pi / 180.0;
        return beam_from(name, 500 * std::cos(t), 500 * std::sin(t));
    }
    CKT_Frame* frame_along_x() {
        auto* frame = new CKT_Frame;
        frame->set_name("A");
        frame->init_data(MKT_Vector3d(-1000, 0, 0), MKT_Vector3d(1000, 0, 0));
        m.building->add_record(frame);
        return frame;
    }
};

TEST_F(JointTest, ColumnLinksAreNamedReferenceRecordsOfTheJoint) {
    EXPECT_EQ(j->get_column_down(), below);
    EXPECT_EQ(j->get_column_up(), above);
    EXPECT_EQ(j->get_column_IJ(0), below);
    EXPECT_EQ(j->get_column_IJ(5), above);
    auto* up = dynamic_cast<CRecordP*>(j->get_field("上柱C1"));
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->get_obj(), above);
    EXPECT_EQ(up->get_father(), j);
    EXPECT_EQ(up->get_TreeNodeType(), 32770);
    EXPECT_EQ(up->get_Visible_Check_by_Father(), 1);
    ASSERT_NE(j->get_field("下柱C1"), nullptr);

    // A new column replaces the link; none clears it.
    CKT_Column_RC* other = m.column(m.f3, "C2", m.joint("K", 0, 50, 720), m.joint("K2", 0, 50, 1020), c4060);
    j->set_column_up(other);
    EXPECT_EQ(j->get_column_up(), other);
    EXPECT_EQ(j->get_field("上柱C1"), nullptr);
    j->set_column_up(nullptr);
    EXPECT_EQ(j->get_column_up(), nullptr);
}

// Every kind of column is a column of the joint, whether plain, a union of
// columns or steel.
TEST_F(JointTest, ColumnsOfEveryClassAreTheJointsColumns) {
    CKT_Column* kinds[] = {new CKT_Column_RC_Union, new CKT_Column_ST, new CKT_Column_RC};
    for (CKT_Column* column : kinds) {
        ASSERT_TRUE(m.f3->add_record(column));
        j->set_column_up(column);
        j->set_column_down(column);
        EXPECT_EQ(j->get_column_up(), column) << column->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(j->get_column_down(), column) << column->GetRuntimeClass()->m_lpszClassName;
        EXPECT_EQ(j->get_column_IJ(1), column);
    }
    j->set_column_down(nullptr);
    EXPECT_EQ(j->get_column_down(), nullptr);
    EXPECT_EQ(j->get_column_IJ(0), nullptr);
}

// The outlines taken at a joint are those of RC beams and of no other beams.
TEST_F(JointTest, OutlinesOfRcBeamsOnly) {
    CKT_Beam_RC* plain = beam_from("B1", 600, 0);
    auto* steel = new CKT_Beam_ST;
    steel->set_name("S1");
    steel->set_pFrame_Section(b3060);
    ASSERT_TRUE(m.f2->add_record(steel));
    steel->set_endi(j);
    steel->set_endj(m.joint("S1e", 0, -600, 720));
    j->add_beam_by_IEndPt(steel);
    steel->get_endj()->add_beam_by_JEndPt(steel);
    steel->create_member_spine_curve();
    steel->CKT_Member_Line::update();
    plain->create_curves_2D();
    steel->create_curves_2D();
    ASSERT_NE(steel->get_Curve_2D(0), nullptr);
    std::vector<CKT_Curve*> want{plain->get_Curve_2D(0), plain->get_Curve_2D(1)};
    std::sort(want.begin(), want.end());
    std::vector<CKT_Curve*> got;
    j->get_curves_2d({}, got);
    std::erase_if(got, [&](CKT_Curve* c) { return c == below->get_curve_2D() || c == above->get_curve_2D(); });
    EXPECT_EQ(got, want);
}

TEST_F(JointTest, AGirderIsTakenOnce) {
    CKT_Beam_RC* g1 = beam_at("G1", 0);
    CKT_Beam_RC* g2 = beam_at("G2", 180);
    CVORN_Error::Capture capture;
    EXPECT_EQ(j->set_girder(g1), 1);
    EXPECT_EQ(j->get_field("大梁G1")->get_TreeNodeType(), 32770);
    EXPECT_EQ(j->set_girder(g1), 0);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(j->set_girder(g2), 0);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.reports()[0].function, "CKT_Joint::set_girder");
    EXPECT_EQ(capture.reports()[0].text, "NGS:重複");
    EXPECT_EQ(j->get_girder(), g1);
}

TEST_F(JointTest, BeamListsAnswerEachEndAndBothOnce) {
    CKT_Beam_RC* b1 = beam_from("B1", 500, 0);
    CKT_Beam_RC* b2 = beam_to("B2", -500, 0);
    j->add_beam_by_JEndPt(b1);  // listed at both ends
    std::vector<CKT_Beam*> beams;
    j->get_beams_IJ1(0, beams);
    EXPECT_EQ(beams, std::vector<CKT_Beam*>{b1});
    beams.clear();
    j->get_beams_IJ1(1, beams);
    EXPECT_EQ(beams, (std::vector<CKT_Beam*>{b2, b1}));
    j->get_beams_IJ1(2, beams);
    EXPECT_EQ(beams.size(), 2u);
    beams.clear();
    j->get_beams_IJ(beams);
    EXPECT_EQ(beams.size(), 2u);
    EXPECT_EQ(std::count(beams.begin(), beams.end(), b1), 1);
    EXPECT_EQ(j->get_beams_IEnd().get_name(), "I端梁串");
    EXPECT_EQ(j->get_beams_JEnd().get_name(), "J端梁串");
}

TEST_F(JointTest, EmptyWithoutLinksAndBeams) {
    CKT_Joint* lone = m.joint("L", 900, 900, 720);
    EXPECT_EQ(lone->is_empty(), 1);
    CKT_Beam_RC* g = m.beam(m.f2, "G9", m.joint("L1", 800, 900, 720), m.joint("L2", 1000, 900, 720), b3060);
    lone->set_girder(g);
    EXPECT_EQ(lone->is_empty(), 0);
    EXPECT_EQ(lone->is_empty_but_girder(), 1);
    EXPECT_EQ(j->is_empty_but_girder(), 0);
}

TEST_F(JointTest, AMemberThatGoesLeavesTheJointAndTheOtherLinksStay) {
    CKT_Beam_RC* b1 = beam_from("B1", 500, 0);
    CKT_Beam_RC* b2 = beam_to("B2", -500, 0);
    j->set_girder(b1);
    CRecord::del_record(below);
    EXPECT_EQ(j->get_column_down(), nullptr);
    EXPECT_EQ(j->get_field("下柱C1"), nullptr);
    EXPECT_EQ(j->get_column_up(), above);
    CRecord::del_record(b1);
    EXPECT_EQ(j->get_girder(), nullptr);
    EXPECT_EQ(j->get_beams_IEnd().get_count(), 0);
    EXPECT_EQ(j->get_beams_JEnd().get_count(), 1);
    CRecord::del_record(b2);
    CRecord::del_record(above);
    EXPECT_EQ(j->is_empty(), 1);
}

TEST_F(JointTest, AMemberDeletedDirectlyLeavesNoReferenceBehind) {
    // The beam is the girder and an I-end beam, and listed twice.
    CKT_Beam_RC* b1 = beam_from("B1", 500, 0);
    j->set_girder(b1);
    j->add_beam_by_IEndPt(b1);
    m.f2->get_Beams().rem_record(b1);
    delete b1;  // no "System_PreDestory": only the joints at its ends are told
    EXPECT_EQ(j->get_girder(), nullptr);
    EXPECT_EQ(j->get_beams_IEnd().get_count(), 0);
    std::vector<CKT_Beam*> beams;
    j->get_beams_IJ(beams);
    EXPECT_TRUE(beams.empty());
}

TEST_F(JointTest, StoryComesFromBeamsGirderLowerOrUpperColumn) {
    EXPECT_EQ(j->get_floor(), m.f2);  // the lower column's story
    // Only an upper column: the joint at the bottom of 2F's column (400)
    // lies at the level of 1F, the story below 2F (the next in the list, the
    // stories listed top down; the one before, 3F, stands at 1020).
    CKT_Joint* bottom = below->get_endi();
    ASSERT_NE(bottom, nullptr);
    EXPECT_EQ(bottom->get_floor(), m.f1);
    CKT_Joint* in_beam = m.joint("M", 300, 300, 1020);
    m.beam(m.f3, "B3", in_beam, m.joint("M2", 600, 300, 1020), b3060);
    EXPECT_EQ(in_beam->get_floor(), m.f3);

    CVORN_Error::Capture capture;
    EXPECT_EQ(m.joint("N", 5, 5, 5)->get_floor(), nullptr);
    // Under the lowest story there is none when the building has no base
    // story: reported, not a story above.
    CKT_Joint* base = m.joint("B", 0, 0, 0);
    m.column(m.f1, "C0", base, m.joint("B1", 0, 0, 400), c4060);
    EXPECT_EQ(base->get_floor(), nullptr);
    ASSERT_EQ(capture.count(), 2u);
    EXPECT_EQ(capture.reports()[0].function, "CKT_Joint::get_floor");
}

// Frame along global x: beams in its plane are right or left; of the beams
// leaving it, up is the one closest to perpendicular on the +y side.
TEST_F(JointTest, BeamsRightUpLeftDownInAFrame) {
    CKT_Frame* frame = frame_along_x();
    CKT_Beam_RC* east = beam_from("E", 500, 0);
    CKT_Beam_RC* west = beam_to("W", -500, 0);
    CKT_Beam_RC* at80 = beam_at("N80", 80);
    CKT_Beam_RC* at95 = beam_at("N95", 95);
    CKT_Beam_RC* south = beam_to("S", 0, -500);
    CKT_Beam *right, *up, *left, *down;
    j->get_beams_RULD(*frame, right, up, left, down);
    EXPECT_EQ(right, east);
    EXPECT_EQ(left, west);
    EXPECT_EQ(up, at95);
    EXPECT_EQ(down, south);
    (void)at80;

    CKT_Joint* lone = m.joint("L", 900, 900, 720);
    lone->get_beams_RULD(*frame, right, up, left, down);
    EXPECT_TRUE(!right && !up && !left && !down);
}

TEST_F(JointTest, BeamsLeftAndRightInTheFloorFrameOfTheJointsStory) {
    CKT_Frame* frame = frame_along_x();
    CKT_Beam_RC* east = beam_from("E", 500, 0);
    CKT_Beam_RC* west = beam_to("W", -500, 0);
    beam_at("N", 90);  // not in the frame
    frame->add_record(east);
    frame->add_record(west);
    CKT_Beam *left, *right;
    j->get_beams_LR(*frame, left, right);
    EXPECT_EQ(left, west);
    EXPECT_EQ(right, east);

    CVORN_Error::Capture capture;  // a joint without story reports
    CKT_Joint* lone = m.joint("L", 900, 900, 720);
    lone->get_beams_LR(*frame, left, right);
    EXPECT_TRUE(!left && !right);
}

TEST_F(JointTest, FramesOfTheColumnOrderedCounterClockwiseFrom30Degrees) {
    CKT_Frame* along_x = frame_along_x();
    auto make = [&](const char* name, double degrees) {
        auto* frame = new CKT_Frame;
        frame->set_name(name);
        const double t = degrees * std::numbers::pi / 180.0;
        frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1000 * std::cos(t), 1000 * std::sin(t), 0));
        m.building->add_record(frame);
        frame->add_record(below);
        return frame;
    };
    CKT_Frame* along_y = make("1", 90);
    along_x->add_record(below);
    std::vector<CKT_Frame*> frames;
    j->get_frames(frames);
    EXPECT_EQ(frames, (std::vector<CKT_Frame*>{along_x, along_y}));

    CKT_Joint* lone = m.joint("L", 900, 900, 720);
    lone->get_frames(frames);
    EXPECT_TRUE(frames.empty());
}

TEST_F(JointTest, OutlinesOfRcColumnsBelowAroundTheJointCluster) {
    below->create_curve_2D();
    CKT_Joint* near = m.joint("NEAR", 100, 0, 720);
    CKT_Column_RC* near_column = m.column(m.f2, "C2", m.joint("N0", 100, 0, 400), near, c4060);
    near_column->create_curve_2D();
    CKT_Joint* far = m.joint("FAR", 200, 0, 720);
    m.column(m.f2, "C3", m.joint("F0", 200, 0, 400), far, c4060)->create_curve_2D();

    std::vector<CKT_Curve*> curves;
    j->get_curves_2d({}, curves);
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(std::count(curves.begin(), curves.end(), near_column->get_curve_2D()), 1);
    std::vector<CKT_Member_Line*> exclude{near_column};
    curves = {below->get_curve_2D()};  // what out held is kept once
    j->get_curves_2d(exclude, curves);
    EXPECT_EQ(curves, std::vector<CKT_Curve*>{below->get_curve_2D()});
}

// The outlines of the RC beams at the joints of the cluster, whichever of
// their ends meets it, and of a girder there; a beam beyond the cluster and
// the beams left out give none. The same worked out afresh and from the
// members an update pass keeps for the cluster.
TEST_F(JointTest, OutlinesOfRcBeamsAtTheJointClusterWhicheverEndMeetsIt) {
    CKT_Joint* near = m.joint("NEAR", 100, 0, 720);
    CKT_Beam_RC* from_j = beam_from("BI", 600, 0);
    CKT_Beam_RC* to_j = beam_to("BJ", 0, -600);
    CKT_Beam_RC* from_near = m.beam(m.f2, "NI", near, m.joint("NIe", 100, 600, 720), b3060);
    CKT_Beam_RC* to_near = m.beam(m.f2, "NJ", m.joint("NJs", 100, -600, 720), near, b3060);
    CKT_Beam_RC* girder = m.beam(m.f2, "G", m.joint("Gs", -50, -300, 720), m.joint("Ge", -50, 300, 720), b3060);
    ASSERT_EQ(near->set_girder(girder), 1);
    CKT_Beam_RC* beyond = m.beam(m.f2, "FAR", m.joint("F1", 300, 0, 720), m.joint("F2", 900, 0, 720), b3060);
    std::vector<CKT_Beam_RC*> beams{from_j, to_j, from_near, to_near, girder, beyond};
    for (CKT_Beam_RC* b : beams) b->create_curves_2D();
    auto outlines = [](std::initializer_list<CKT_Beam_RC*> of) {
        std::vector<CKT_Curve*> out;
        for (CKT_Beam_RC* b : of) out.insert(out.end(), {b->get_Curve_2D(0), b->get_Curve_2D(1)});
        std::sort(out.begin(), out.end());
        return out;
    };
    const struct {
        std::vector<CKT_Member_Line*> exclude;
        std::vector<CKT_Curve*> expected;
    } cases[] = {
        {{}, outlines({from_j, to_j, from_near, to_near, girder})},
        {{to_j, girder}, outlines({from_j, from_near, to_near})},
        {{from_j, to_near}, outlines({to_j, from_near, girder})},
    };
    std::vector<CKT_Joint*> cluster;
    j->get_cluster(cluster);
    CKT_Update_Pass_Cache::Cluster_Members members;
    CKT_Update_Pass_Cache::collect_members(cluster, members);
    // Afresh; from members stored for the joint; from the answers of two
    // stories (the joint in both, among others' answers), with and without
    // the members.
    const char* ways[] = {"afresh", "kept members", "stories' answers", "stories' clusters only"};
    for (int kept = 0; kept < 4; ++kept) {
        CKT_Update_Pass_Cache pass(m.building.get());
        if (kept == 1) {
            pass.store_members(j, members);
            pass.freeze();
        } else if (kept > 1) {
            std::vector<CKT_Joint*> lone_cluster;
            near->get_cluster(lone_cluster);
            CKT_Update_Pass_Cache::Cluster_Members lone_members;
            lone_members.beams = {beyond};
            std::vector<CKT_Update_Pass_Cache::Story_Answers> stories(2);
            stories[0].add_joint(j, cluster, &members);
            stories[0].add_joint(near, lone_cluster, &lone_members);
            stories[1].add_joint(beyond->get_endi(), lone_cluster, &lone_members);
            stories[1].add_joint(j, cluster, &members);
            pass.adopt(std::move(stories), kept == 2);
            EXPECT_TRUE(pass.frozen());
            std::span<CKT_Joint* const> known;
            ASSERT_TRUE(pass.cluster(j, known));
            EXPECT_EQ(std::vector<CKT_Joint*>(known.begin(), known.end()), cluster);
            CKT_Update_Pass_Cache::Members_View view;
            EXPECT_EQ(pass.members(near, view), kept == 2);
            if (kept == 2) {
                EXPECT_EQ(std::vector<CKT_Beam*>(view.beams.begin(), view.beams.end()), lone_members.beams);
            }
            EXPECT_FALSE(pass.cluster(beyond->get_endj(), known));  // no story's
        }
        for (const auto& each : cases) {
            std::vector<CKT_Curve*> curves;
            j->get_curves_2d(each.exclude, curves);  // the column below has no outline drawn
            EXPECT_EQ(curves, each.expected) << ways[kept];
        }
    }
}

TEST_F(JointTest, ListTextMenuAndCopy) {
    CString text;
    j->list_2_string(text);
    const long count = m.building->get_JPoints().get_fieldcount();
    CString expected;
    expected.Format("J, %ld-%ld\nclass=CKT_Joint;name=J;\npoint=0.000000, 0.000000, 720.000000;\n", count,
                    j->get_fieldid());
    EXPECT_EQ(text, expected);

    std::vector<CVORN_MenuItem> items;
    EXPECT_EQ(j->Menuitem_append(nullptr, items), j->get_fieldid());
    ASSERT_EQ(items.size(), 7u);
    CString title;
    title.Format("Joint:J, %ld-%ld(0.00000, 0.00000, 720.00000)", count, j->get_fieldid());
    EXPECT_EQ(items[0].mo_Label, title);
    EXPECT_TRUE(items[0].is_grey());
    const char* commands[] = {"NAME", "SEPARATOR", "TreeNode_Expand2", "list", "goTree", "visible.only",
                              "invisible.only"};
    for (size_t k = 0; k < items.size(); ++k) EXPECT_EQ(items[k].mo_Command, commands[k]);
    CVORN_MenuItem x("x", "x");
    std::vector<CRecord*> selected;
    EXPECT_EQ(j->Menuitem_execute(x, selected), 0);

    CVORN_Error::Capture capture;
    CKT_Joint copy;
    copy.copy(j);
    EXPECT_EQ(capture.count(), 1u);
    EXPECT_EQ(copy.get_point(), j->get_point());
    EXPECT_EQ(copy.get_column_up(), above);
    EXPECT_EQ(copy.get_column_down(), below);
    EXPECT_NE(copy.get_field("上柱C1"), j->get_field("上柱C1"));  // links of its own
    capture.clear();
    EXPECT_EQ(j->record_notify("other", below), 0);
    EXPECT_EQ(j->record_notify("releaseptr", below), 1);  // the member goes: its link too
    EXPECT_EQ(j->get_column_down(), nullptr);
    EXPECT_EQ(capture.count(), 0u);
    EXPECT_EQ(j->record_notify("ReleasePtr", c4060), 1);  // nothing of the joint's
    EXPECT_EQ(capture.count(), 1u);
}

class RecordingSink : public display_sink {
public:
    void draw_points(CRecord&, const std::vector<MKT_Vector3d>& points, double, long) override {
        log += "points " + std::to_string(points.size()) + ";";
    }
    void draw_polyline(CRecord&, const std::vector<MKT_Vector3d>&) override { log += "line;"; }
    void draw_text(CRecord&, const CString& text, const MKT_ReferencePlane& plane, double width, double height,
                   long placement) override {
        log += "text " + text.str() + " " + std::to_string(static_cast<int>(width)) + "x" +
               std::to_string(static_cast<int>(height)) + " at z " +
               std::to_string(static_cast<int>(plane.get_origin().z)) + " placed " + std::to_string(placement) +
               ";";
    }
    std::string log;
};

TEST_F(JointTest, DisplaySwitchesDecideChildrenAndDrawing) {
    CKT_Beam_RC* b1 = beam_from("B1", 500, 0);
    (void)b1;
    CKT_Structure_DisplayOption options;
    CVORN_DisplayOption* previous = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = &options;
    options.joint.column_up = 1;
    options.joint.beams_IEnd = 1;
    EXPECT_EQ(j->is_visible_MyChild(j->get_field("上柱C1")), 1);
    EXPECT_EQ(j->is_visible_MyChild(j->get_field("下柱C1")), 0);
    EXPECT_EQ(j->is_visible_MyChild(&j->get_beams_IEnd()), 1);
    EXPECT_EQ(j->is_visible_MyChild(&j->get_beams_JEnd()), 0);
    EXPECT_EQ(j->is_visible_MyChild(j), 0);

    RecordingSink sink;
    {
        display_sink_scope scope(&sink);
        j->disp_ele();
        EXPECT_EQ(sink.log, "");
        options.joint.point = 1;
        j->disp_ele();
    }
    EXPECT_EQ(sink.log, "points 1;text J 30x30 at z 720 placed 4;");
    CVORN_DisplayOption::mp_Active = previous;
}

TEST_F(JointTest, ArchiveRoundTripKeepsPointLinksAndLists) {
    CKT_Beam_RC* b1 = beam_from("B1", 500, 0);
    CKT_Beam_RC* b2 = beam_to("B2", -500, 0);
    j->set_girder(b1);
    j->set_point_size(6.0f);
    // The members' other joints stay behind: their references are reported
    // as unresolved.
    CVORN_Error::Capture capture;
    const std::string bytes = m3_test::store_objects({j, below, above, b1, b2});
    std::vector<CObject*> back = m3_test::load_objects(bytes, 5);
    auto* joint = dynamic_cast<CKT_Joint*>(back[0]);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->get_name(), "J");
    EXPECT_EQ(joint->get_point(), MKT_Vector3d(0, 0, 720));
    EXPECT_EQ(joint->get_point_size(), 6.0f);
    EXPECT_EQ(joint->get_column_down(), back[1]);
    EXPECT_EQ(joint->get_column_up(), back[2]);
    EXPECT_EQ(joint->get_girder(), back[3]);
    EXPECT_EQ(joint->get_field("大梁G1"), nullptr);
    ASSERT_NE(joint->get_field("大梁B1"), nullptr);
    EXPECT_EQ(joint->get_field("大梁B1")->get_father(), joint);
    std::vector<CKT_Beam*> beams;
    joint->get_beams_IJ1(0, beams);
    joint->get_beams_IJ1(1, beams);
    EXPECT_EQ(beams, (std::vector<CKT_Beam*>{static_cast<CKT_Beam*>(back[3]), static_cast<CKT_Beam*>(back[4])}));
    // Members first: each tells the joints it leaves.
    for (size_t k = 1; k < back.size(); ++k) delete back[k];
    EXPECT_EQ(joint->is_empty(), 1);
    delete joint;
}

TEST(JointCtl, ConnectivityPlacesPointsAtTheStoryLevels) {
    ColumnModel m;
    CKT_JointCtl ctl;
    EXPECT_DOUBLE_EQ(CKT_JointCtl::md_Tol_Coincidence, 0.3);
    ctl.mo_Points["P1"] = MKT_Vector3d(100, 200, 0);
    ctl.mo_Points["P2"] = MKT_Vector3d(500, 200, 0);
    ctl.mo_Columns["C1"] = {"P1", "P1"};
    ctl.mo_Beams["B1"] = {"P1", "P2"};
    ctl.mo_Walls["W1"] = {"P1", "P2", "P2", "P1"};
    auto* column = new CKT_Column_RC;
    column->set_name("C1");
    m.f2->add_record(column);
    auto* beam = new CKT_Beam_RC;
    beam->set_name("B1");
    m.f2->add_record(beam);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    m.f2->add_record(wall);

    std::vector<CString> names;
    std::vector<MKT_Vector3d> points;
    ctl.cal_connectivity(column, names, points);
    EXPECT_EQ(names, (std::vector<CString>{"P1", "P1"}));
    EXPECT_EQ(points, (std::vector<MKT_Vector3d>{{100, 200, 400}, {100, 200, 720}}));
    ctl.cal_connectivity(beam, names, points);
    EXPECT_EQ(points, (std::vector<MKT_Vector3d>{{100, 200, 720}, {500, 200, 720}}));
    ctl.cal_connectivity(wall, names, points);
    EXPECT_EQ(points, (std::vector<MKT_Vector3d>{{100, 200, 400}, {500, 200, 400}, {500, 200, 720},
                                                 {100, 200, 720}}));

    // Unknown names are entered: the member with no points, the point at 0.
    auto* other = new CKT_Column_RC;
    other->set_name("C9");
    m.f1->add_record(other);
    ctl.cal_connectivity(other, names, points);
    EXPECT_TRUE(names.empty() && points.empty());
    EXPECT_EQ(ctl.mo_Columns.count("C9"), 1u);
    ctl.mo_Columns["C9"] = {"P7", "P1"};
    ctl.cal_connectivity(other, names, points);
    EXPECT_EQ(points[0], MKT_Vector3d(0, 0, 0));  // 1F has no story below
    EXPECT_EQ(ctl.mo_Points.count("P7"), 1u);

    names = {"kept"};
    CKT_Joint joint;
    ctl.cal_connectivity(&joint, names, points);
    EXPECT_EQ(names, std::vector<CString>{"kept"});
    EXPECT_TRUE(points.empty());
}

}  // namespace

// ---- the joint locator ------------------------------------------------------------

#include "CKT_Joint_Locator.h"

namespace {

// The joints the locator finds within radius of at are those a walk of the
// whole list finds, in the list's order.
void expect_as_the_walk(const CKT_Joint_Locator& locator, CRecords<CKT_Joint*>& joints, const MKT_Vector3d& at,
                        double radius) {
    std::vector<CKT_Joint*> walked, found;
    for (CKT_Joint* j : joints.get_list())
        if (j->get_point().distance(at) < radius) walked.push_back(j);
    locator.near(at, radius, found);
    EXPECT_EQ(found, walked) << at.x << ", " << at.y << ", " << at.z << " r " << radius;
}

// A damaged model file can hold a joint at 1e39 cm: the locator indexes it
// without overflow and every search still answers by true distance.
TEST(JointLocator, PointsFarBeyondAnyBuildingAreFoundByTrueDistance) {
    CRecords<CKT_Joint*> joints;
    auto add = [&](const char* name, const MKT_Vector3d& p) {
        auto* j = new CKT_Joint(p);
        j->set_name(name);
        joints.add_record(j);
        return j;
    };
    CKT_Joint* near_origin = add("1", MKT_Vector3d(0, 0, 0));
    CKT_Joint* far_a = add("2", MKT_Vector3d(1.63336e39, 0, 0));
    CKT_Joint* far_b = add("3", MKT_Vector3d(1.63336e39, 0, -1e300));
    CKT_Joint* beside = add("4", MKT_Vector3d(30, 0, 0));

    CKT_Joint_Locator locator(joints, 50);
    locator.install();
    const struct {
        MKT_Vector3d at;
        double radius;
        std::vector<CKT_Joint*> expected;
    } cases[] = {
        {{0, 0, 0}, 40, {near_origin, beside}},
        {{1.63336e39, 0, 0}, 1, {far_a}},
        {{1.63336e39, 0, -1e300}, 1, {far_b}},
        {{-1e300, 0, 0}, 1, {}},
        {{std::nan(""), 0, 0}, 1, {}},
    };
    for (const auto& c : cases) {
        std::vector<CKT_Joint*> found;
        CKT_Joint_Locator::joints_near(joints, c.at, c.radius, found);
        EXPECT_EQ(found, c.expected) << c.at.x << ", " << c.at.z;
    }
}

// Many joints, several to a cell and on cell borders, the cells' keys
// crowding the grid's table: every search answers as the walk of the list
// does, in list order.
TEST(JointLocator, AnswersAsTheListWalkDoes) {
    CRecords<CKT_Joint*> joints;
    long n = 0;
    for (int x = -7; x <= 7; ++x)
        for (int y = -5; y <= 5; ++y)
            for (int z : {0, 300, 600}) {
                // Two joints on each point, one on the next cell's border.
                for (const MKT_Vector3d& p : {MKT_Vector3d(x * 50.0, y * 37.5, z), MKT_Vector3d(x * 50.0, y * 37.5, z),
                                              MKT_Vector3d(x * 50.0 + 25.0, y * 37.5, z + 0.5)}) {
                    auto* j = new CKT_Joint(p);
                    j->set_name(std::to_string(++n).c_str());
                    joints.add_record(j);
                }
            }
    CKT_Joint_Locator locator(joints, 50);
    const struct {
        MKT_Vector3d at;
        double radius;
    } cases[] = {
        {{0, 0, 0}, 1}, {{25, 0, 0}, 26}, {{-350, -187.5, 600}, 60}, {{100, 75, 300}, 120},
        {{0, 0, 150}, 151}, {{349, 187, 0}, 2}, {{0, 0, 0}, 5000}, {{1e6, 0, 0}, 10},
    };
    for (const auto& c : cases) expect_as_the_walk(locator, joints, c.at, c.radius);
}

// Joints at coordinates whose cell index is awkward to take (just below a
// cell border or zero, a negative zero, about 2^52 cells out, where the
// index is no longer exact, and beyond): every search answers as the walk of
// the list does.
TEST(JointLocator, CellsOfAwkwardCoordinatesAnswerAsTheListWalkDoes) {
    const double big = 4503599627370496.0 * 2.0;  // 2^52 cells of 2 cm
    const double coordinates[] = {0.0,   -0.0,          -1e-300,       1e-300,         -2.0,
                                  -1.9999999999999998, 1.9999999999999998, 2.0,  -3.0000000000000004,
                                  big,   std::nextafter(big, 0.0), -big, std::nextafter(-big, 0.0), big * 2.0 + 6.0,
                                  -1e20, 7e20};
    CRecords<CKT_Joint*> joints;
    long n = 0;
    for (double x : coordinates)
        for (double y : {0.0, -0.5, 1.5}) {
            auto* j = new CKT_Joint(MKT_Vector3d(x, y, -x));
            j->set_name(std::to_string(++n).c_str());
            joints.add_record(j);
        }
    CKT_Joint_Locator locator(joints, 2.0);
    for (double x : coordinates)
        for (double radius : {0.5, 1.0, 2.5, 4.0}) {
            const MKT_Vector3d at(x, 0.25, -x);
            std::vector<CKT_Joint*> walked, found;
            for (CKT_Joint* j : joints.get_list())
                if (j->get_point().distance(at) < radius) walked.push_back(j);
            locator.near(at, radius, found);
            EXPECT_EQ(found, walked) << x << " r " << radius;
        }
}

// A grid of thousands of joints, with joints that cannot be placed (not a
// number) among them: every search answers as the walk of the list does.
TEST(JointLocator, AGridOfThousandsAnswersAsTheListWalkDoes) {
    CRecords<CKT_Joint*> joints;
    long n = 0;
    for (int z = 0; z < 4; ++z)
        for (int x = -15; x <= 15; ++x)
            for (int y = -12; y <= 12; ++y)
                for (const MKT_Vector3d& p : {MKT_Vector3d(x * 100.0, y * 75.0, z * 300.0),
                                              MKT_Vector3d(x * 100.0 + 50.0, y * 75.0, z * 300.0 + 0.5),
                                              MKT_Vector3d(x * 100.0, y * 75.0, z * 300.0)}) {
                    auto* j = new CKT_Joint(p);
                    j->set_name(std::to_string(++n).c_str());
                    joints.add_record(j);
                }
    const size_t count = joints.get_list().size();  // 9 300
    for (size_t parts : {2, 3, 8})
        for (size_t cut = 1; cut < parts; ++cut)
            joints.get_list()[count * cut / parts + 1]->set_point(MKT_Vector3d(std::nan(""), 0, 0));
    const struct {
        MKT_Vector3d at;
        double radius;
    } cases[] = {
        {{0, 0, 0}, 1},           {{50, 0, 0}, 51},          {{-1500, -900, 900}, 160}, {{700, 375, 600}, 400},
        {{0, 0, 450}, 151},       {{1499, 899, 0}, 2},       {{0, 0, 0}, 50000},        {{1e6, 0, 0}, 10},
        {{std::nan(""), 0, 0}, 5},
    };
    CKT_Joint_Locator locator(joints, 300);
    for (const auto& c : cases) expect_as_the_walk(locator, joints, c.at, c.radius);
}

// A run that adds joints as it goes: after catch_up the joints appended are
// found, in list order, by the searches of points and of boxes; once a joint
// is taken out of the list the locator refuses to catch up.
TEST(JointLocator, CatchUpTakesInAppendedJointsAndRefusesAListThatLostOne) {
    CRecords<CKT_Joint*> joints;
    long n = 0;
    auto add = [&](const MKT_Vector3d& p) {
        auto* j = new CKT_Joint(p);
        j->set_name(std::to_string(++n).c_str());
        joints.add_record(j);
        return j;
    };
    for (int x = 0; x <= 10; ++x)
        for (int y = 0; y <= 6; ++y) add(MKT_Vector3d(x * 800.0, y * 700.0, 3200));
    CKT_Joint_Locator locator(joints, 150);
    // Beside indexed ones, in new cells and on a cell of its own.
    add(MKT_Vector3d(800, 350, 3200));
    add(MKT_Vector3d(800.2, 0, 3200));
    add(MKT_Vector3d(5e5, 5e5, 3200));
    ASSERT_TRUE(locator.catch_up());
    add(MKT_Vector3d(1600, 350, 3200));
    ASSERT_TRUE(locator.catch_up());
    for (const MKT_Vector3d& at : {MKT_Vector3d(800, 350, 3200), MKT_Vector3d(800, 0, 3200),
                                   MKT_Vector3d(5e5, 5e5, 3200), MKT_Vector3d(1600, 350, 3200)})
        for (double radius : {0.5, 1.0, 400.0}) expect_as_the_walk(locator, joints, at, radius);
    const struct {
        MKT_Vector3d lo, hi;
    } boxes[] = {
        {{799, -1, 3199}, {1601, 351, 3201}},  // the ends included
        {{0, 0, 3200}, {8000, 4200, 3200}},    // every joint of the plane but the far one
        {{0, 0, 0}, {8000, 4200, 3199}},       // none
        {{1, 1, 1}, {0, 0, 0}},                // no box
    };
    for (const auto& b : boxes) {
        std::vector<CKT_Joint*> walked, found;
        for (CKT_Joint* j : joints.get_list()) {
            const MKT_Vector3d& q = j->get_point();
            if (q.x >= b.lo.x && q.y >= b.lo.y && q.z >= b.lo.z && q.x <= b.hi.x && q.y <= b.hi.y && q.z <= b.hi.z)
                walked.push_back(j);
        }
        locator.in_box(b.lo, b.hi, found);
        EXPECT_EQ(found, walked) << b.lo.x << " " << b.hi.x;
    }
    // A joint taken out of the list moves the others down: no catching up.
    CRecord::del_record(joints.get_list()[3]);
    EXPECT_FALSE(locator.catch_up());
}

}  // namespace

// ---- the building's update pass -----------------------------------------------------

#include "CKT_Polyline.h"
#include "CKT_Update_Pass_Cache.h"
#include "CVORN_Support.h"

namespace {

// A bay of turned columns with beams between them and a second joint within
// a joint cluster of a column top; returns the beams in story order.
std::vector<CKT_Beam_RC*> turned_bay(ColumnModel& m) {
    CKT_Frame_Section_Rectangle* c4060 = m.rectangle("C40X60", 40, 60);
    CKT_Frame_Section_Rectangle* b3060 = m.rectangle("B30X60", 30, 60);
    const double xs[3] = {0, 700, 1400}, ys[2] = {0, 600};
    CKT_Joint* tops[2][3] = {};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 3; ++i) {
            const CString n = CString("T") + char('A' + j) + char('1' + i);
            const CString b = CString("F") + char('A' + j) + char('1' + i);
            tops[j][i] = m.joint(n.GetString(), xs[i], ys[j], 720);
            CKT_Column_RC* c = m.column(m.f2, (CString("C") + n).GetString(), m.joint(b.GetString(), xs[i], ys[j], 400),
                                        tops[j][i], c4060);
            c->set_rotate_degree(17.0 * (i + 2 * j));
        }
    std::vector<CKT_Beam_RC*> beams;
    int k = 0;
    auto add = [&](CKT_Joint* a, CKT_Joint* b) {
        const CString name = CString("B") + char('0' + k++);
        beams.push_back(m.beam(m.f2, name.GetString(), a, b, b3060));
        for (long end = 0; end < 2; ++end)
            if (CKT_Column* c = (end ? b : a)->get_column_down()) ColumnModel::support(beams.back(), end, c, 1);
    };
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) add(tops[j][i], tops[j][i + 1]);
    for (int i = 0; i < 3; ++i) add(tops[0][i], tops[1][i]);
    // A short beam from a joint 80 cm off a column top: both in one cluster.
    add(m.joint("X1", 780, 0, 720), m.joint("X2", 780, 300, 720));
    return beams;
}

std::vector<double> outline_numbers(CKT_Beam* beam) {
    std::vector<double> out;
    for (long which = 0; which < 2; ++which)
        if (auto* line = dynamic_cast<CKT_Polyline*>(beam->get_Curve_2D(which)))
            for (const MKT_Vector3d& p : line->inq_data()) out.insert(out.end(), {p.x, p.y, p.z});
    for (long end = 0; end < 2; ++end) {
        const CVORN_Support& s = beam->inq_support(0, end, 1);
        out.insert(out.end(), {double(s.get_type()), s.get_width1(), s.get_width2()});
    }
    return out;
}

// The pass looks joint clusters and column rectangles up once: its beams end
// as those of the same model whose members update one by one, in the same
// order, with nothing kept between them.
TEST(UpdatePass, GivesTheBeamsWhatUpdatingEachMemberAloneGives) {
    // The members' display names take the plain name format.
    const std::vector<CString> formats = CKT_Beam::mo_DisplayName_Formats, column_formats = CKT_Column::mo_DisplayName_Formats;
    const long format = CKT_Beam::ml_DisplayName_Format_ID, column_format = CKT_Column::ml_DisplayName_Format_ID;
    CKT_Beam::mo_DisplayName_Formats = CKT_Column::mo_DisplayName_Formats = {"%name%"};
    CKT_Beam::set_DisplayName_Format_ID(0);
    CKT_Column::set_DisplayName_Format_ID(0);
    ColumnModel pass, alone;
    const std::vector<CKT_Beam_RC*> by_pass = turned_bay(pass), by_member = turned_bay(alone);
    pass.building->update();
    ASSERT_EQ(CKT_Update_Pass_Cache::current(pass.building.get()), nullptr);  // dropped with the pass
    for (CKT_Column* c : alone.f2->get_Columns().get_list()) c->update();
    for (CKT_Beam_RC* b : by_member) b->update();
    CKT_Beam::mo_DisplayName_Formats = formats;
    CKT_Beam::set_DisplayName_Format_ID(format);
    CKT_Column::mo_DisplayName_Formats = column_formats;
    CKT_Column::set_DisplayName_Format_ID(column_format);
    ASSERT_EQ(by_pass.size(), by_member.size());
    int supported = 0;
    for (size_t k = 0; k < by_pass.size(); ++k) {
        EXPECT_EQ(outline_numbers(by_pass[k]), outline_numbers(by_member[k])) << by_pass[k]->get_name().GetString();
        supported += by_pass[k]->inq_support(0, 0, 1).get_type() == CVORN_Support::TYPE_C;
    }
    EXPECT_GE(supported, 7);  // the turned columns' widths were looked at
}

// The curves a joint adds, unsorted, for the outline cut are the sorted
// curves it gives, the members left out included; what out held stays
// before them.
TEST(UpdatePass, CurvesAddedAtAJointAreTheCurvesItGives) {
    ColumnModel m;
    const std::vector<CKT_Beam_RC*> beams = turned_bay(m);
    m.building->update();
    CKT_Polyline held;
    int curves = 0;
    for (CKT_Beam_RC* beam : beams)
        for (CKT_Joint* joint : {beam->get_endi(), beam->get_endj()})
            for (const std::vector<CKT_Member_Line*>& exclude :
                 {std::vector<CKT_Member_Line*>{}, std::vector<CKT_Member_Line*>{beam}}) {
                std::vector<CKT_Curve*> given, added{&held};
                joint->get_curves_2d(exclude, given);
                joint->add_curves_2d(exclude, added);
                ASSERT_FALSE(added.empty());
                EXPECT_EQ(added.front(), &held);
                added.erase(added.begin());
                std::sort(added.begin(), added.end());
                EXPECT_EQ(added, given) << beam->get_name().GetString();
                curves += static_cast<int>(given.size());
            }
    EXPECT_GE(curves, 40);  // columns' and beams' outlines were met
}

// A pass's cache serves its own building only, and an inner pass gives the
// outer one back when it ends.
TEST(UpdatePass, CacheServesItsOwnBuildingAndNests) {
    CKT_Building a, b;
    EXPECT_EQ(CKT_Update_Pass_Cache::current(&a), nullptr);
    {
        CKT_Update_Pass_Cache outer(&a);
        EXPECT_EQ(CKT_Update_Pass_Cache::current(&a), &outer);
        EXPECT_EQ(CKT_Update_Pass_Cache::current(&b), nullptr);
        EXPECT_EQ(CKT_Update_Pass_Cache::current(nullptr), nullptr);
        {
            CKT_Update_Pass_Cache inner(&b);
            EXPECT_EQ(CKT_Update_Pass_Cache::current(&b), &inner);
            EXPECT_EQ(CKT_Update_Pass_Cache::current(&a), nullptr);
        }
        EXPECT_EQ(CKT_Update_Pass_Cache::current(&a), &outer);
    }
    EXPECT_EQ(CKT_Update_Pass_Cache::current(&a), nullptr);
}

// The widths of the columns along the beams: a column turned gives its new
// width, and turned back its old one.
TEST(UpdatePass, ColumnWidthsFollowTheColumnsTurned) {
    ColumnModel m;
    const std::vector<CKT_Beam_RC*> beams = turned_bay(m);
    auto widths = [&] {
        std::vector<double> out;
        for (CKT_Beam_RC* beam : beams) {
            beam->cal_supports();
            double w[4] = {0, 0, 0, 0};
            beam->get_col_width_IJ(&w[0], &w[1], &w[2], &w[3]);
            out.insert(out.end(), w, w + 4);
        }
        return out;
    };
    const std::vector<double> fresh = widths();
    EXPECT_GE(std::count_if(fresh.begin(), fresh.end(), [](double w) { return w > 0.0; }), 7);
    EXPECT_EQ(widths(), fresh);
    for (CKT_Column* column : m.f2->get_Columns().get_list()) column->set_rotate_degree(column->get_rotate_degree() + 11.0);
    const std::vector<double> turned = widths();
    EXPECT_NE(turned, fresh);
    for (CKT_Column* column : m.f2->get_Columns().get_list()) column->set_rotate_degree(column->get_rotate_degree() - 11.0);
    EXPECT_EQ(widths(), fresh);
}

// The bottom story is the lowest one with members: above an empty lowest
// story, the story above it is the bottom one.
TEST(UpdatePass, BottomStoryAboveAnEmptyLowestStory) {
    ColumnModel m;
    CKT_Frame_Section_Rectangle* b3060 = m.rectangle("B30X60", 30, 60);
    CKT_Beam_RC* b2 = m.beam(m.f2, "B2", m.joint("B2s", 0, 0, 720), m.joint("B2e", 0, 600, 720), b3060);
    CKT_Beam_RC* b3 = m.beam(m.f3, "B3", m.joint("B3s", 0, 0, 1020), m.joint("B3e", 0, 600, 1020), b3060);
    EXPECT_EQ(b2->is_bottom_floor(), 1);
    EXPECT_EQ(b3->is_bottom_floor(), 0);
    CKT_Beam_RC* b1 = m.beam(m.f1, "B1", m.joint("B1s", 0, 0, 400), m.joint("B1e", 0, 600, 400), b3060);
    EXPECT_EQ(b1->is_bottom_floor(), 1);
    EXPECT_EQ(b2->is_bottom_floor(), 0);
    EXPECT_EQ(b3->is_bottom_floor(), 0);
}

// A beam outside any building, or taken out of its story, is on no bottom
// story; a column's display name is the same worked out again.
TEST(UpdatePass, BottomStoryOfBeamsOutsideABuilding) {
    ColumnModel m;
    const std::vector<CKT_Beam_RC*> upper = turned_bay(m);
    CKT_Column* column = m.f2->get_Columns().get_list().front();
    column->update_DisplayName();
    const CString named = column->get_Display_Name()->get_string();
    ASSERT_FALSE(named.IsEmpty());
    column->get_Display_Name()->set_string("");
    column->update_DisplayName();
    EXPECT_EQ(column->get_Display_Name()->get_string(), named);
    CKT_Beam_RC* last = upper.back();
    ASSERT_TRUE(m.f2->get_Beams().rem_record(last));
    EXPECT_EQ(last->is_bottom_floor(), 0);
    ASSERT_TRUE(m.f2->add_record(last));
    CKT_Floor loose;
    loose.set_name("9F");
    CKT_Beam_RC* lone = new CKT_Beam_RC;
    ASSERT_TRUE(loose.add_record(lone));
    EXPECT_EQ(lone->is_bottom_floor(), 0);
}

}  // namespace
