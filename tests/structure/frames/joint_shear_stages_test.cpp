// The joint shear stages at one joint of the grid against hand values: the
// beams' probable moments shared to the column ends by both methods, then
// Vu = T1 + C2 - Ve in both senses against phi Vn (gamma by the beams
// framing in, Aj of the column below the joint), phi Vn = Vu failing, and a
// joint whose beams carry no seismic moment checked with Ve = 0.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Frame_joints.h"
#include "CKT_Material.h"
#include "CVORN_Check_BCShear_Beam.h"
#include "CVORN_Check_BCShear_Column.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Frame_Joint.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

using frame_test::Grid;

long story_index(CKT_Building& building, const char* name) {
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (story->get_name() == name) return story->get_fieldid();
    return -1;
}

// Two bays by one over two stories: 1F columns 50 x 50, 2F columns 40 x 40
// (fc' 280), beams 30 x 60 (fy 4200); the frame line along x at y = 0.
class JointShearStages : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        concrete.set_fc(280.0);
        steel.set_fy(4200.0);
        Grid grid;
        grid.bays_x = 2;
        grid.bays_y = 1;
        grid.stories = 2;
        building = frame_test::grid_building(grid);
        auto* c50 = vorn_test::add_frame_section_rect(*building, "C50", 50, 50);
        auto* c40 = vorn_test::add_frame_section_rect(*building, "C40", 40, 40);
        auto* b30 = vorn_test::add_frame_section_rect(*building, "B30", 30, 60);
        c50->set_pMaterial(&concrete);
        c40->set_pMaterial(&concrete);
        b30->set_pMaterial(&steel);
        for (CKT_Floor* story : building->get_Floors().get_list()) {
            for (CKT_Column* c : story->get_Columns().get_list())
                c->set_pFrame_Section(story->get_name() == "1F" ? c50 : c40);
            for (CKT_Beam* b : story->get_Beams().get_list()) b->set_pFrame_Section(b30);
        }
        std::vector<CKT_Frame*> frames;
        building->frame_system_clear();
        ASSERT_EQ(building->frame_system_update(frames), 1);
        for (CKT_Frame* f : building->get_Frames().get_list()) {
            MKT_Vector3d u;
            f->get_UVW(&u, nullptr, nullptr);
            if (std::fabs(std::fabs(u.x) - 1.0) < 1e-9 && std::fabs(f->get_start().y) < 1.0) frame = f;
        }
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->Joints_walk(story_index(*building, "2F"), story_index(*building, "1F"), sites), 6);
        ASSERT_EQ(sites.size(), 6u);
        // The middle joint of 1F: 2F C1-0 above, 1F C1-0 below, BX0-0 left,
        // BX1-0 right, BY1-0 across.
        middle = &sites[4];
        ASSERT_TRUE(middle->column_up() && middle->column_down());
        ASSERT_EQ(middle->column_down()->get_name(), "C1-0");
        ASSERT_NE(middle->beam_left(), nullptr);
        ASSERT_NE(middle->beam_right(), nullptr);
    }
    void TearDown() override { vorn::MessageService::get().reset(); }

    // The records the stages read, as the beams' and columns' own steps
    // leave them: each beam's two ends alike, the upper column's Ve.
    void records(double seismic_left, double seismic_right, double ve) {
        auto fill = [&](CKT_Beam* beam, double top, double bottom, double mp, double seismic) {
            CVORN_Check_BCShear_Beam* r = beam->Check_BCShear_init_data(frame);
            for (CVORN_Check_BCShear_BEnd* end : {&r->mo_End_I, &r->mo_End_J}) {
                end->md_As_Top = top;
                end->md_As_Bot = bottom;
                end->md_Mp = mp;
                end->md_M_Seismic = seismic;
            }
        };
        fill(middle->beam_left(), 15.201, 10.134, 3.0e6, seismic_left);
        fill(middle->beam_right(), 20.268, 10.134, 2.5e6, seismic_right);
        up = middle->column_up()->Check_BCShear_init_data(frame);
        down = middle->column_down()->Check_BCShear_init_data(frame);
        up->mo_End_I.md_M_Seismic = 0.8e6;
        down->mo_End_J.md_M_Seismic = 1.2e6;
        up->md_Ve = ve;
    }

    CKT_Material concrete, steel;
    std::unique_ptr<CKT_Building> building;
    CKT_Frame* frame = nullptr;
    std::vector<CKT_Frame_Joint_Site> sites;
    CKT_Frame_Joint_Site* middle = nullptr;
    CVORN_Check_BCShear_Column* up = nullptr;
    CVORN_Check_BCShear_Column* down = nullptr;
};

TEST_F(JointShearStages, GammaAndAjByHand) {
    // 1F: corners 3.2 (two beams: one along, one across), the middle 3.9.
    const double gammas[] = {3.2, 3.9, 3.2};
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(sites[3 + k].gamma, gammas[k]) << k;
    CVORN_Ctl_Check_BCShear ctl;
    // The column below (50 x 50), not the 40 x 40 above: x = (50 - 30) / 2,
    // w = min(30 + 50, 30 + 20) = 50, Aj = 2500, Vn = 3.9 sqrt(280) 2500.
    CString text;
    EXPECT_NEAR(middle->joint->Check_BCShear_inq_Vn(frame, &text, ctl), 3.9 * std::sqrt(280.0) * 2500.0, 1e-6);
    EXPECT_NE(text.Find("Aj= min(b+h, b+2x) x h = 50 x 50 = 2500"), -1) << text.GetString();
    // The roof joint has only its column below (40 x 40): x = 5, w = 40.
    EXPECT_NEAR(sites[1].joint->Check_BCShear_inq_Vn(frame, nullptr, ctl), 3.9 * std::sqrt(280.0) * 1600.0, 1e-6);
}

TEST_F(JointShearStages, BothMethodsBothSensesByHand) {
    // T1 and C2 with alpha 1.25 and fy 4200; phi Vn = 0.75 x 3.9 sqrt(280) x 2500.
    const double vn = 3.9 * std::sqrt(280.0) * 2500.0;
    struct Case {
        const char* what;
        int method;
        int direction;  // 1 "+" (the left beam's top bars pull), 0 "-"
        double seismic_left, seismic_right;
        double ve;
        double m_up, m_down;  // the column ends at the joint after stage 2
        double vu;
        bool ok;
    };
    const Case cases[] = {
        // f = (3.0 + 2.5) / (1.5 + 1.0) = 2.2: 0.8e6 f above, 1.2e6 f below.
        {"method 0, +", 0, 1, 1.5e6, 1.0e6, 12000.0, 1.76e6, 2.64e6,
         15.201 * 4200 * 1.25 + 10.134 * 4200 * 1.25 - 12000.0, true},
        {"method 0, -", 0, 0, 1.5e6, 1.0e6, 12000.0, 1.76e6, 2.64e6,
         10.134 * 4200 * 1.25 + 20.268 * 4200 * 1.25 - 12000.0, false},
        // 5.5e6 shared 0.6 above, 0.4 below.
        {"method 1, +", 1, 1, 1.5e6, 1.0e6, 12000.0, 3.3e6, 2.2e6,
         15.201 * 4200 * 1.25 + 10.134 * 4200 * 1.25 - 12000.0, true},
        {"method 1, -", 1, 0, 1.5e6, 1.0e6, 12000.0, 3.3e6, 2.2e6,
         10.134 * 4200 * 1.25 + 20.268 * 4200 * 1.25 - 12000.0, false},
        // No seismic moment in the beams: f = 0 and the joint with Ve = 0.
        {"method 0, no seismic", 0, 1, 0.0, 0.0, 12000.0, 0.0, 0.0,
         15.201 * 4200 * 1.25 + 10.134 * 4200 * 1.25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVORN_Ctl_Check_BCShear ctl;
        ctl.column.method = c.method;
        ctl.column.md_Ratio_LowerColumn = 0.4;
        ctl.ml_Direction_ID = c.direction;
        records(c.seismic_left, c.seismic_right, c.ve);
        middle->joint->Check_BCShear_calculate(2, frame, ctl);
        EXPECT_NEAR(up->mo_End_I.md_M, c.m_up, 1e-3);
        EXPECT_NEAR(down->mo_End_J.md_M, c.m_down, 1e-3);
        // Stage 3 is the column's own (Ve of an RC column); the plain grid
        // column keeps the Ve given.
        middle->joint->Check_BCShear_calculate(4, frame, ctl);
        const CString& text = middle->joint->mo_Text_Check;
        CString vu;
        vu.Format("= %.0lf kg  %s 0.75 x %.0lf = %.0lf kg", c.vu, c.ok ? " <" : ">", vn, 0.75 * vn);
        EXPECT_NE(text.Find(vu), -1) << text.GetString();
        EXPECT_NE(text.Find(c.ok ? "  OK\n" : "  NG\n"), -1) << text.GetString();
        EXPECT_EQ(middle->joint->mb_BCShear_OK, c.ok ? 1 : 0);
        EXPECT_EQ(ctl.mo_Joints_OK.size(), c.ok ? 1u : 0u);
        EXPECT_EQ(ctl.mo_Joints_NG.size(), c.ok ? 0u : 1u);
        if (c.seismic_left == 0.0) {
            EXPECT_NE(text.Find("Ve = 0\n"), -1) << text.GetString();
        }
    }
}

TEST_F(JointShearStages, EqualIsNG) {
    // Ve chosen so that Vu is phi Vn exactly.
    CVORN_Ctl_Check_BCShear ctl;
    ctl.column.method = 1;
    ctl.ml_Direction_ID = 1;
    const double phi_vn = ctl.column.fai_Vn * middle->joint->Check_BCShear_inq_Vn(frame, nullptr, ctl);
    const double forces = 15.201 * 4200.0 * 1.25 + 10.134 * 4200.0 * 1.25;
    records(1.5e6, 1.0e6, forces - phi_vn);
    middle->joint->Check_BCShear_calculate(2, frame, ctl);
    middle->joint->Check_BCShear_calculate(4, frame, ctl);
    EXPECT_EQ(middle->joint->mb_BCShear_OK, 0) << middle->joint->mo_Text_Check.GetString();
    ASSERT_EQ(ctl.mo_Joints_NG.size(), 1u);
    EXPECT_EQ(ctl.mo_Joints_NG.front(), middle->joint);
}

}  // namespace
