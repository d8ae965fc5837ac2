// Supports, net and design lengths, and the girder, cantilever and deep
// tests, checked against hand numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CKT_Group_Beam.h"
#include "CKT_Joint.h"
#include "CKT_Polyline.h"
#include "beam_fixtures.h"

using beam_test::Model;

namespace {

const CVORN_Support& lower(CKT_Beam* beam, long end) { return beam->inq_support(0, end, 1); }

}  // namespace

TEST(BeamSupports, ColumnsUnderBothEndsGiveNetLengthFromTheirWidths) {
    // 600 between the end points, a 40 column at I and a 50 column at J:
    // 600 - (40 + 50) / 2 = 555.
    Model m;
    CKT_Column_RC* ci = m.column("2F", 0, 0, 40, 40);
    CKT_Column_RC* cj = m.column("2F", 600, 0, 50, 50);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.complete();
    EXPECT_EQ(lower(beam, 0).get_type(), CVORN_Support::TYPE_C);
    EXPECT_EQ(lower(beam, 0).get_member(), ci);
    EXPECT_FLOAT_EQ(lower(beam, 0).get_width1(), 40.0f);
    EXPECT_EQ(lower(beam, 1).get_member(), cj);
    EXPECT_FLOAT_EQ(lower(beam, 1).get_width1(), 50.0f);
    EXPECT_DOUBLE_EQ(beam->inq_net_length(), 555.0);
    EXPECT_EQ(beam->is_girder(), 1);
    // Design length: c-c while the c-c switch is on, the net length of a
    // girder while it is off.
    EXPECT_DOUBLE_EQ(beam->inq_length(), 600.0);
    CKT_Member_Line::set_mbC2CLength(0);
    EXPECT_DOUBLE_EQ(beam->inq_length(), 555.0);
    CKT_Member_Line::set_mbC2CLength(1);
    EXPECT_TRUE(m.problems.empty());
}

TEST(BeamSupports, ColumnWidthIsTheChordAlongTheBeam) {
    // A 30 x 60 column: rotation decides which side runs along the beam; a
    // 45-degree turn gives the chord through the centre.
    struct Case {
        double degrees;
        double width;
    };
    // Rotation 0: width 30 along global y, depth 60 along x.
    const double chord45 = 30.0 / std::cos(std::numbers::pi / 4.0);
    for (const Case c : {Case{0.0, 60.0}, Case{90.0, 30.0}, Case{45.0, chord45}}) {
        Model m;
        m.column("2F", 0, 0, 30, 60, c.degrees);
        auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
        m.complete();
        EXPECT_NEAR(lower(beam, 0).get_width1(), c.width, 1e-3) << c.degrees;
    }
}

TEST(BeamSupports, GirderAtRightAnglesCarriesASecondaryBeam) {
    Model m;
    m.column("2F", 0, 0, 60, 60);
    m.column("2F", 0, 700, 60, 60);
    auto* girder = m.beam("2F", "G1", 0, 0, 0, 350, 40, 70);
    auto* girder2 = m.beam("2F", "G2", 0, 350, 0, 700, 40, 80);
    auto* secondary = m.beam("2F", "b1", 0, 350, 500, 350, 30, 60);
    const double five = 5 * std::numbers::pi / 180;
    auto* slanted = m.beam("2F", "b2", 0, 350, 500 * std::sin(five), 350 + 500 * std::cos(five), 30, 60);
    m.complete();
    // Two transverse beams at the joint, 70 and 80 deep: the deeper carries.
    EXPECT_EQ(lower(secondary, 0).get_type(), CVORN_Support::TYPE_G);
    EXPECT_EQ(lower(secondary, 0).get_member(), girder2);
    EXPECT_FLOAT_EQ(lower(secondary, 0).get_width1(), 40.0f);
    EXPECT_FLOAT_EQ(lower(secondary, 0).get_width2(), 80.0f);
    EXPECT_EQ(lower(secondary, 1).get_type(), CVORN_Support::TYPE_X);
    // A beam 5 degrees off the girder line is no support of the girder.
    EXPECT_NE(lower(girder, 1).get_member(), slanted);
    // Net length: the girder's width (40) at I, nothing at J: 500 - 20.
    EXPECT_DOUBLE_EQ(secondary->inq_net_length(), 480.0);
    EXPECT_EQ(secondary->is_girder(), 0);
    EXPECT_EQ(girder->is_girder(), 0);  // a column under one end only
}

TEST(BeamSupports, GirderTestOfTheBottomStory) {
    // Bottom story 1F: columns under both ends at least 250 long (net) and
    // 400 in area make a girder; a 240 one leaves it to the upper supports.
    struct Case {
        double column_height;
        bool columns_above;
        int girder;
    };
    for (const Case c : {Case{400, false, 1}, Case{240, false, 0}, Case{240, true, 1}}) {
        Model m;
        m.story("1F").set_Height(c.column_height);
        m.column("1F", 0, 0, 40, 40);
        m.column("1F", 600, 0, 40, 40);
        if (c.columns_above) {
            m.column("2F", 0, 0, 40, 40);
            m.column("2F", 600, 0, 40, 40);
        }
        auto* beam = m.beam("1F", "B1", 0, 0, 600, 0, 30, 20);  // shallow: the column keeps its net length
        m.complete();
        EXPECT_EQ(beam->is_ground_beam(), 1);
        EXPECT_EQ(beam->is_girder(), c.girder) << c.column_height << " " << c.columns_above;
    }
}

TEST(BeamSupports, GirderByGroupLabelWithOneColumn) {
    Model m;
    m.column("2F", 0, 0, 40, 40);
    auto* c3 = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* a3 = m.beam("2F", "B2", 0, 0, 0, 600);
    m.complete();
    c3->set_group_name("C3", 0);
    a3->set_group_name("A3", 0);
    CKT_Beam::mb_Girder_By_Label = 1;
    CKT_Beam::mo_Girder_Labels = {"CB"};
    EXPECT_EQ(c3->is_girder(), 1);
    EXPECT_EQ(a3->is_girder(), 0);
    CKT_Beam::mb_Girder_By_Label = 0;
    EXPECT_EQ(c3->is_girder(), 0);
    CKT_Beam::mo_Girder_Labels.clear();
}

TEST(BeamSupports, DeepBeamAboveTheSideBarDepth) {
    Model m;
    auto* at = m.beam("2F", "B1", 0, 0, 600, 0, 40, 90);
    auto* deeper = m.beam("2F", "B2", 0, 100, 600, 100, 40, 91);
    EXPECT_EQ(at->is_deep(), 0);
    EXPECT_EQ(deeper->is_deep(), 1);
}

TEST(BeamSupports, WallAcrossTheEnd) {
    // A 20-thick wall under end J: at 90 degrees the support is 20 wide, at
    // 80 degrees 20 / sin 80; at 70 degrees, or crossing 12 from the end,
    // it carries nothing.
    struct Case {
        double degrees;
        double offset;
        bool found;
    };
    for (const Case c : {Case{90, 0, true}, Case{80, 0, true}, Case{70, 0, false}, Case{90, 12, false}}) {
        Model m;
        const double r = c.degrees * std::numbers::pi / 180.0;
        const double x = 600 + c.offset, dx = 200 * std::cos(r), dy = 200 * std::sin(r);
        m.wall("2F", "W1", x - dx, -dy, x + dx, dy, 20);
        auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
        m.complete();
        const CVORN_Support& s = lower(beam, 1);
        if (!c.found) {
            EXPECT_EQ(s.get_type(), CVORN_Support::TYPE_X) << c.degrees << " " << c.offset;
            continue;
        }
        EXPECT_EQ(s.get_type(), CVORN_Support::TYPE_W) << c.degrees;
        EXPECT_NEAR(s.get_width1(), 20.0 / std::sin(r), 1e-4);
    }
}

TEST(BeamSupports, JointInsideAGirderSpanGetsThatGirder) {
    // A secondary beam framing into the middle of a girder: the joint gets
    // the girder (and the girder the joint), and the girder carries the beam.
    Model m;
    m.column("2F", 0, 0, 60, 60);
    m.column("2F", 0, 700, 60, 60);
    auto* girder = m.beam("2F", "G1", 0, 0, 0, 700, 40, 70);
    auto* beam = m.beam("2F", "b1", 0, 350, 500, 350, 30, 60);
    m.complete();
    EXPECT_EQ(beam->get_endi()->get_girder(), girder);
    EXPECT_EQ(girder->get_middle_joints(), std::vector<CKT_Joint*>{beam->get_endi()});
    EXPECT_EQ(lower(beam, 0).get_type(), CVORN_Support::TYPE_G);
    EXPECT_EQ(lower(beam, 0).get_member(), girder);
    // The outlines stop at the girder's face, 20 from its axis.
    auto* upper = dynamic_cast<CKT_Polyline*>(beam->get_Curve_2D(0));
    ASSERT_NE(upper, nullptr);
    EXPECT_NEAR(upper->inq_data().front().x, 20.0, 1e-6);
    // The girder itself keeps its columns as supports and its full span.
    EXPECT_DOUBLE_EQ(girder->inq_net_length(), 640.0);
    EXPECT_TRUE(m.problems.empty());
}

TEST(BeamSupports, CantileverNeedsNeighboursInItsFrame) {
    // With no frame (so no neighbours) a beam with a column at one end only
    // is no cantilever.
    Model m;
    m.column("2F", 0, 0, 40, 40);
    auto* beam = m.beam("2F", "B1", 0, 0, 300, 0);
    m.complete();
    EXPECT_EQ(beam->get_beam_L(), nullptr);
    EXPECT_EQ(beam->is_cantilever(), 0);
}

TEST(BeamSupports, SetupJointsMakesFreeNames) {
    Model m;
    vorn_test::add_joint_at(*m.building, "A", MKT_Vector3d(0, 0, 720));
    auto* beam = new CKT_Beam_RC;
    beam->set_name("B9");
    m.story("2F").add_record(beam);
    beam->setup_joints({CString("A"), CString("A")}, {MKT_Vector3d(0, 0, 720), MKT_Vector3d(500, 0, 720)});
    EXPECT_EQ(beam->get_endi()->get_name(), "A");
    EXPECT_EQ(beam->get_endj()->get_name(), "A-1");
    std::vector<CKT_Beam*> starting;
    beam->get_endi()->get_beams_IJ1(0, starting);
    EXPECT_EQ(starting, std::vector<CKT_Beam*>{beam});
}

TEST(BeamSupports, GroupNameMadeOnceAndGroupDeletionDetaches) {
    Model m;
    auto* b1 = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* b2 = m.beam("2F", "B2", 0, 100, 600, 100);
    b1->set_group_name("G12", 0);
    b2->set_group_name("G12", 1);
    ASSERT_NE(b1->get_mpGroup(), nullptr);
    EXPECT_EQ(b1->get_mpGroup(), b2->get_mpGroup());
    EXPECT_EQ(m.story("2F").get_Group_Beams()->get_count(), 1);
    auto* group = static_cast<CKT_Group_Beam*>(b1->get_mpGroup());
    EXPECT_GE(group->hitest_member(1, b2), 0);
    b1->set_group_name("", 0);  // an empty name keeps the group
    EXPECT_EQ(b1->get_mpGroup(), group);
    CRecord::del_record(group);
    EXPECT_EQ(b1->get_mpGroup(), nullptr);
    EXPECT_EQ(b2->get_mpGroup(), nullptr);
}

TEST(BeamSupports, BadBeamsAreListedAndLeaveNoNaN) {
    Model m;
    m.column("2F", 0, 0, 40, 40);
    m.beam("2F", "FLOAT", 1000, 1000, 1600, 1000);
    m.beam("2F", "THIN", 0, 0, 600, 0, 0, 70);
    m.beam("2F", "B1", 0, 0, 0, 600);
    m.beam("2F", "B1b", 0, 600, 0, 0);
    m.complete();
    ASSERT_EQ(m.problems.size(), 3u);
    EXPECT_EQ(m.problems[0], "beam \"THIN\" on story \"2F\": a section of no width or depth");
    EXPECT_EQ(m.problems[1], "beam \"B1b\" on story \"2F\": lies on beam \"B1\" (the same two joints)");
    EXPECT_EQ(m.problems[2], "beam \"FLOAT\" on story \"2F\": no support at either end");
    for (CKT_Beam* beam : m.story("2F").get_Beams().get_list()) {
        EXPECT_TRUE(std::isfinite(beam->inq_net_length())) << beam->get_name().GetString();
        for (long k = 0; k < 2; ++k) {
            if (auto* c = dynamic_cast<CKT_Polyline*>(beam->get_Curve_2D(k))) {
                for (const MKT_Vector3d& p : c->inq_data()) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            }
        }
    }
}

TEST(BeamSupports, BeamWithCoincidentEndsUpdatesWithoutShape) {
    Model m;
    auto* beam = m.beam("2F", "B0", 100, 100, 100, 100);
    EXPECT_EQ(beam->update(), 1);
    EXPECT_EQ(beam->get_Curve_2D(0), nullptr);
    EXPECT_EQ(beam->SolidModel_get(), nullptr);
    EXPECT_TRUE(std::isfinite(beam->inq_net_length()));
    CString report;
    EXPECT_EQ(beam->validate_data(0, nullptr, report), 0);
    EXPECT_EQ(report, "梁長極短,0.0");
    beam->disp_ele();  // no shape, nothing drawn, no fault
}

TEST(BeamSupports, SupportWidthsForTheDrawingsAndWallsAlongTheBeam) {
    // Column 30 x 60 (rotation 0: 60 along x) at I, a girder of width 40
    // through J: 60 and 40. A beam in no frame finds no walls and leaves the
    // lists alone.
    Model m;
    m.column("2F", 0, 0, 30, 60);
    m.column("2F", 600, -300, 40, 40);
    m.column("2F", 600, 300, 40, 40);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.beam("2F", "G1", 600, -300, 600, 300, 40, 70);
    m.complete();
    double first = -1, second = -1;
    beam->get_support_width(0, first, second);
    EXPECT_DOUBLE_EQ(first, 60.0);
    EXPECT_DOUBLE_EQ(second, 40.0);
    std::vector<float> above{1.0f}, below{2.0f};
    EXPECT_EQ(beam->wall_search(1, &above, &below), 0);
    EXPECT_EQ(above, std::vector<float>{1.0f});
    EXPECT_EQ(below, std::vector<float>{2.0f});
}
