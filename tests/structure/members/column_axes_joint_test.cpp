// The joint shear check on a 40 x 90 column (B 40, D 90) against hand
// values: the joint's depth hc along the frame and width bc across it, the
// column's seismic moment in the frame's plane (the one its Ve is built
// from), and a column of no size reported NG by name while the frame's
// other joints are checked.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Frame_joints.h"
#include "CKT_Material.h"
#include "CVORN_Check_BCShear_Beam.h"
#include "CVORN_Check_BCShear_Column.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Force.h"
#include "CVORN_Frame_Joint.h"
#include "CVORN_Siesmic_Load.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "joint_shear_joint.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

long story_index(CKT_Building& building, const char* name) {
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (story->get_name() == name) return story->get_fieldid();
    return -1;
}

// Two bays by one over two stories, every column B x D at a rotation
// (fc' 280), beams 30 x 60; the frame line along X at y = 0 and its middle
// joint of 1F (1F C1-0 below, 2F C1-0 above).
class ColumnAxesJoint : public ::testing::Test {
protected:
    void build(double B, double D, double rotation) {
        vorn::MessageService::get().reset();
        concrete.set_fc(280.0);
        steel.set_fy(4200.0);
        frame_test::Grid grid;
        grid.bays_x = 2;
        grid.bays_y = 1;
        grid.stories = 2;
        building = frame_test::grid_building(grid);
        auto* column_section = vorn_test::add_frame_section_rect(*building, "C", B, D);
        auto* beam_section = vorn_test::add_frame_section_rect(*building, "B30", 30, 60);
        column_section->set_pMaterial(&concrete);
        beam_section->set_pMaterial(&steel);
        for (CKT_Floor* story : building->get_Floors().get_list()) {
            for (CKT_Column* c : story->get_Columns().get_list()) {
                c->set_pFrame_Section(column_section);
                c->set_rotate_degree(rotation);
            }
            for (CKT_Beam* b : story->get_Beams().get_list()) b->set_pFrame_Section(beam_section);
        }
        std::vector<CKT_Frame*> frames;
        frame_system_clear(*building);
        ASSERT_EQ(frame_system_update(*building, frames), 1);
        for (CKT_Frame* f : building->get_Frames().get_list()) {
            MKT_Vector3d u;
            f->get_UVW(&u, nullptr, nullptr);
            if (std::fabs(std::fabs(u.x) - 1.0) < 1e-9 && std::fabs(f->get_start().y) < 1.0) frame = f;
        }
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->Joints_walk(story_index(*building, "2F"), story_index(*building, "1F"), sites), 6);
        middle = &sites[4];
        ASSERT_TRUE(middle->column_up() && middle->column_down());
        ASSERT_EQ(middle->column_down()->get_name(), "C1-0");
    }
    void TearDown() override { vorn::MessageService::get().reset(); }

    // Beam records as the beams' own steps leave them.
    void beam_records() {
        for (CKT_Beam* beam : {middle->beam_left(), middle->beam_right()}) {
            CVORN_Check_BCShear_Beam* r = beam->Check_BCShear_init_data(frame);
            for (CVORN_Check_BCShear_BEnd* end : {&r->mo_End_I, &r->mo_End_J}) {
                end->md_As_Top = 15.201;
                end->md_As_Bot = 10.134;
                end->md_Mp = 3.0e6;
                end->md_M_Seismic = 1.0e6;
            }
        }
    }

    CKT_Material concrete, steel;
    std::unique_ptr<CKT_Building> building;
    CKT_Frame* frame = nullptr;
    std::vector<CKT_Frame_Joint_Site> sites;
    CKT_Frame_Joint_Site* middle = nullptr;
};

}  // namespace

// The frame runs along X. At 0° D (90) lies along it: hc 90, bc 40; beams
// 30 wide, x = (40 − 30)/2 = 5, w = min(30 + 90, 30 + 10) = 40, Aj = 3600.
// At 90° B lies along it: hc 40, bc 90, x = 30, w = min(70, 90) = 70,
// Aj = 2800.
TEST_F(ColumnAxesJoint, DepthAlongTheFrameByHand) {
    struct Case {
        double rotation;
        double w, hc;
    } cases[] = {{0, 40, 90}, {90, 70, 40}, {180, 40, 90}, {270, 70, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        build(40, 90, c.rotation);
        CVORN_Ctl_Check_BCShear ctl;
        CString text;
        const double vn = vorn::joint_shear::joint_Vn(*middle->joint, frame, &text, ctl);
        // γ is the confinement rule's; Vn is γ √fc' Aj of this Aj.
        const double gamma = vn / (std::sqrt(280.0) * c.w * c.hc);
        EXPECT_TRUE(std::fabs(gamma - 3.2) < 1e-9 || std::fabs(gamma - 3.9) < 1e-9 || std::fabs(gamma - 5.3) < 1e-9)
            << gamma;
        CString line;
        line.Format("Aj= min(b+h, b+2x) x h = %.0lf x %.0lf = %.0lf", c.w, c.hc, c.w * c.hc);
        EXPECT_NE(text.Find(line), -1) << text.GetString();
    }
}

// The column's seismic moment of the frame along X: M3 at 0° (local 2
// along X), M2 at 90°, whichever is larger. EQX: M2 = 30 t-m, M3 = 8 t-m
// at both stations: 8 t-m at 0° (30 taken before: a column shear 3.75
// times too large, taken off the joint's Vu), 30 t-m at 90°.
TEST_F(ColumnAxesJoint, SeismicMomentInTheFramePlane) {
    for (double rotation : {0.0, 90.0}) {
        SCOPED_TRACE(rotation);
        build(40, 90, rotation);
        auto* file = new CKT_ForceFile;
        file->set_filename("f.e2k");
        for (const char* load : {"DL", "LL", "EQX", "EQY"}) file->add_basic_load(load);
        building->get_database_channel()->add_forcefile(file);
        CKT_Column* column = middle->column_down();
        *column->get_Loc_array() = {0.0, 300.0};
        column->init_forces();
        for (long s = 0; s < 2; ++s) {
            column->get_basic_force(0, 2, s)->md_M2 = 30e5;
            column->get_basic_force(0, 2, s)->md_M3 = 8e5;
        }
        CVORN_Ctl_Check_BCShear ctl;
        ctl.get_seismic_load(0)->ml_File = 0;
        ctl.get_seismic_load(0)->ml_Load = 2;
        CVORN_Check_BCShear_Column* record = column->Check_BCShear_init_data(frame);
        column->Check_BCShear_read_forces(frame, 0, ctl);
        const double expect = rotation == 0.0 ? 8e5 : 30e5;
        EXPECT_NEAR(record->mo_End_J.md_M_Seismic, expect, 1e-6);
        EXPECT_NEAR(record->mo_End_I.md_M_Seismic, expect, 1e-6);
    }
}

// A column of depth 0 below the middle joint: that joint is NG with the
// column's name and the reason; the end joints of the same story are
// checked as before.
TEST_F(ColumnAxesJoint, ColumnOfNoSizeIsNGByName) {
    build(50, 50, 0);
    auto* none = vorn_test::add_frame_section_rect(*building, "C0", 40, 0);
    none->set_pMaterial(&concrete);
    CKT_Column* bad = middle->column_down();
    bad->set_pFrame_Section(none);
    beam_records();
    CVORN_Ctl_Check_BCShear ctl;
    ctl.column.method = 1;
    ctl.ml_Direction_ID = 1;
    for (CKT_Column* c : {middle->column_up(), middle->column_down()}) c->Check_BCShear_init_data(frame);
    vorn::joint_shear::joint_calculate(*middle->joint, 2, frame, ctl);
    vorn::joint_shear::joint_calculate(*middle->joint, 4, frame, ctl);
    const CString& text = middle->joint->mo_Text_Check;
    EXPECT_EQ(middle->joint->mb_BCShear_OK, 0);
    EXPECT_EQ(middle->joint->mb_BCShear_Checked, 1);
    ASSERT_EQ(ctl.mo_Joints_NG.size(), 1u);
    EXPECT_EQ(ctl.mo_Joints_NG.front(), middle->joint);
    EXPECT_NE(text.Find("NG: " + bad->who_am_I()), -1) << text.GetString();
    EXPECT_NE(text.Find("須為正數"), -1) << text.GetString();
    EXPECT_EQ(text.Find("Vu="), -1) << text.GetString();
    // The first joint of the story (its own 50 x 50 column) goes on.
    CKT_Frame_Joint_Site& first = sites[3];
    ASSERT_NE(first.column_down(), bad);
    for (CKT_Beam* beam : {first.beam_left(), first.beam_right()})
        if (beam) beam->Check_BCShear_init_data(frame);
    vorn::joint_shear::joint_calculate(*first.joint, 4, frame, ctl);
    EXPECT_EQ(first.joint->mb_BCShear_Checked, 1);
    EXPECT_NE(first.joint->mo_Text_Check.Find("Vu="), -1) << first.joint->mo_Text_Check.GetString();
}
