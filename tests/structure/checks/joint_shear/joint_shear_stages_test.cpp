// The joint shear stages at one joint of the grid against hand values: the
// beams' probable moments shared to the column ends by both methods, then
// Vu = T1 + C2 - Ve in both senses against phi Vn (gamma by the faces the
// beams confine, Aj of the column below the joint), phi Vn = Vu failing, a
// joint whose beams carry no seismic moment checked with Ve = 0; the faces
// confined by narrow and wide beams on square and oblong columns, in both
// frames through a joint; a joint without beams NG.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "frame_system.h"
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
#include "joint_shear_joint.h"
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
// (fc' 280), beams 40 x 60 (fy 4200; 40 >= 0.75 x 50: every face with a
// beam is confined); the frame line along x at y = 0.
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
        auto* b40 = vorn_test::add_frame_section_rect(*building, "B40", 40, 60);
        c50->set_pMaterial(&concrete);
        c40->set_pMaterial(&concrete);
        b40->set_pMaterial(&steel);
        for (CKT_Floor* story : building->get_Floors().get_list()) {
            for (CKT_Column* c : story->get_Columns().get_list())
                c->set_pFrame_Section(story->get_name() == "1F" ? c50 : c40);
            for (CKT_Beam* b : story->get_Beams().get_list()) b->set_pFrame_Section(b40);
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
    CVORN_Ctl_Check_BCShear ctl;
    // 1F: the corners have two faces confined, adjacent (one beam along,
    // one across): 3.2; the middle three (left, right, across): 3.9.
    const double gammas[] = {3.2, 3.9, 3.2};
    for (int k = 0; k < 3; ++k) {
        CString text;
        const double vn = vorn::joint_shear::joint_Vn(*sites[3 + k].joint, frame, &text, ctl);
        EXPECT_NE(text.Find(k == 1 ? "     Vn= 3.9 x" : "     Vn= 3.2 x"), -1) << k << text.GetString();
        EXPECT_NEAR(vn, gammas[k] * std::sqrt(280.0) * 2500.0, 1e-6) << k;
    }
    // The column below (50 x 50), not the 40 x 40 above: x = (50 - 40) / 2,
    // w = min(40 + 50, 40 + 10) = 50, Aj = 2500, Vn = 3.9 sqrt(280) 2500.
    CString text;
    EXPECT_NEAR(vorn::joint_shear::joint_Vn(*middle->joint, frame, &text, ctl), 3.9 * std::sqrt(280.0) * 2500.0,
                1e-6);
    EXPECT_NE(text.Find("Aj= min(b+h, b+2x) x h = 50 x 50 = 2500"), -1) << text.GetString();
    EXPECT_NE(text.Find("圍束面: 左,右,"), -1) << text.GetString();
    // The roof joint has only its column below (40 x 40): x = 0, w = 40;
    // 40 on 40 confines its three faces.
    EXPECT_NEAR(vorn::joint_shear::joint_Vn(*sites[1].joint, frame, nullptr, ctl), 3.9 * std::sqrt(280.0) * 1600.0,
                1e-6);
}

TEST_F(JointShearStages, BothMethodsBothSensesByHand) {
    // T1 and C2 with alpha 1.25 and fy 4200; phi Vn = 0.75 x 3.9 sqrt(280) x
    // 2500 = 122 362 (three faces confined).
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
        vorn::joint_shear::joint_calculate(*middle->joint, 2, frame, ctl);
        EXPECT_NEAR(up->mo_End_I.md_M, c.m_up, 1e-3);
        EXPECT_NEAR(down->mo_End_J.md_M, c.m_down, 1e-3);
        // Stage 3 is the column's own (Ve of an RC column); the plain grid
        // column keeps the Ve given.
        vorn::joint_shear::joint_calculate(*middle->joint, 4, frame, ctl);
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
    const double phi_vn = ctl.column.fai_Vn * vorn::joint_shear::joint_Vn(*middle->joint, frame, nullptr, ctl);
    const double forces = 15.201 * 4200.0 * 1.25 + 10.134 * 4200.0 * 1.25;
    records(1.5e6, 1.0e6, forces - phi_vn);
    vorn::joint_shear::joint_calculate(*middle->joint, 2, frame, ctl);
    vorn::joint_shear::joint_calculate(*middle->joint, 4, frame, ctl);
    EXPECT_EQ(middle->joint->mb_BCShear_OK, 0) << middle->joint->mo_Text_Check.GetString();
    ASSERT_EQ(ctl.mo_Joints_NG.size(), 1u);
    EXPECT_EQ(ctl.mo_Joints_NG.front(), middle->joint);
}

}  // namespace

namespace {

// One story on two bays by two: the middle column C1-1 with four beams, one
// on each face, in the frame line along x through it and the one along y.
class JointConfinement : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        concrete.set_fc(280.0);
        Grid grid;
        grid.bays_x = 2;
        grid.bays_y = 2;
        grid.stories = 1;
        building = frame_test::grid_building(grid);
        std::vector<CKT_Frame*> frames;
        frame_system_clear(*building);
        ASSERT_EQ(frame_system_update(*building, frames), 1);
        for (CKT_Frame* f : building->get_Frames().get_list()) {
            MKT_Vector3d u;
            f->get_UVW(&u, nullptr, nullptr);
            if (std::fabs(std::fabs(u.x) - 1.0) < 1e-9 && std::fabs(f->get_start().y - 600.0) < 1.0) along_x = f;
            if (std::fabs(std::fabs(u.y) - 1.0) < 1e-9 && std::fabs(f->get_start().x - 600.0) < 1.0) along_y = f;
        }
        ASSERT_TRUE(along_x && along_y);
        const long story = story_index(*building, "1F");
        for (CKT_Frame* f : {along_x, along_y}) {
            std::vector<CKT_Frame_Joint_Site>& walked = f == along_x ? sites_x : sites_y;
            f->Joints_walk(story, story, walked);
            for (CKT_Frame_Joint_Site& s : walked)
                if (s.column_down() && s.column_down()->get_name() == "C1-1")
                    (f == along_x ? joint_x : joint_y) = s.joint;
        }
        ASSERT_TRUE(joint_x && joint_y);
        for (CKT_Beam* b : {joint_x->mp_Beam_L, joint_x->mp_Beam_R, joint_x->mp_Beam_U, joint_x->mp_Beam_D})
            ASSERT_NE(b, nullptr);
    }
    void TearDown() override { vorn::MessageService::get().reset(); }

    CKT_Frame_Section_Rectangle* section(double width, double depth) {
        CString name;
        name.Format("S%.0lfX%.0lf", width, depth);
        auto* s = vorn_test::add_frame_section_rect(*building, name.GetString(), width, depth);
        s->set_pMaterial(&concrete);
        return s;
    }

    CKT_Material concrete;
    std::unique_ptr<CKT_Building> building;
    CKT_Frame* along_x = nullptr;
    CKT_Frame* along_y = nullptr;
    std::vector<CKT_Frame_Joint_Site> sites_x, sites_y;
    CVORN_Frame_Joint* joint_x = nullptr;
    CVORN_Frame_Joint* joint_y = nullptr;
};

// Narrow (40) and wide (50) beams on a 60 x 60 column: a face is confined
// where its beam is at least 0.75 x 60 = 45 wide. The frame along y sees
// the same joint: the same faces confined, the same gamma.
TEST_F(JointConfinement, NarrowAndWideBeamsOnASquareColumn) {
    joint_x->mp_Column_Down->set_pFrame_Section(section(60, 60));
    struct Case {
        const char* what;
        double left, right, up, down;  // widths on the faces of the frame along x
        double gamma;
        const char* faces;
    };
    const Case cases[] = {
        {"four faces", 50, 50, 50, 50, 5.3, "圍束面: 左,右,上,下 ("},
        {"four at the boundary 45", 45, 45, 45, 45, 5.3, "圍束面: 左,右,上,下 ("},
        {"three faces", 50, 50, 50, 40, 3.9, "圍束面: 左,右,上 ("},
        {"two opposite along", 50, 50, 40, 40, 3.2, "圍束面: 左,右 ("},
        {"two opposite across", 40, 40, 50, 50, 3.2, "圍束面: 上,下 ("},
        {"two adjacent", 50, 40, 50, 40, 3.2, "圍束面: 左,上 ("},
        {"one face", 50, 40, 40, 40, 3.2, "圍束面: 左 ("},
        {"none: the demo's 40 on 60", 40, 40, 40, 40, 3.2,
         "圍束面: 無 (梁寬 >= 0.75 柱寬: 左 40<45, 右 40<45, 上 40<45, 下 40<45)\n"},
    };
    CVORN_Ctl_Check_BCShear ctl;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        joint_x->mp_Beam_L->set_pFrame_Section(section(c.left, 70));
        joint_x->mp_Beam_R->set_pFrame_Section(section(c.right, 70));
        joint_x->mp_Beam_U->set_pFrame_Section(section(c.up, 70));
        joint_x->mp_Beam_D->set_pFrame_Section(section(c.down, 70));
        CString text;
        const double vn = vorn::joint_shear::joint_Vn(*joint_x, along_x, &text, ctl);
        EXPECT_NE(text.Find(c.faces), -1) << text.GetString();
        CString gamma;
        gamma.Format("     Vn= %.1lf x sqrt(fc) x Aj\n", c.gamma);
        EXPECT_NE(text.Find(gamma), -1) << text.GetString();
        EXPECT_NEAR(vn, c.gamma * std::sqrt(280.0) * 3600.0, 1e-6);
        CString across;
        vorn::joint_shear::joint_Vn(*joint_y, along_y, &across, ctl);
        EXPECT_NE(across.Find(gamma), -1) << across.GetString();
    }
    // By hand for the last: x = (60 - 40) / 2 = 10, w = min(40 + 60,
    // 40 + 20) = 60, Aj = 60 x 60 = 3600; Vn = 3.2 x 16.7332 x 3600 =
    // 192 766 kgf, phi Vn = 0.75 x 192 766 = 144 575 kgf (144.6 t).
    EXPECT_NEAR(0.75 * vorn::joint_shear::joint_Vn(*joint_x, along_x, nullptr, ctl), 144574.9, 0.5);
}

// An oblong column, 60 wide and 80 deep (the depth along x, as the plan
// draws it), 50 cm beams all round: the faces across x are 60 wide (50 >=
// 45: confined), the faces across y 80 wide (50 < 60: not). The frame along
// x counts its left and right faces, the frame along y its up and down
// faces: the same two opposite faces, gamma 3.2 in both.
TEST_F(JointConfinement, TheColumnsWidthAtEachFaceOfAnOblongColumn) {
    joint_x->mp_Column_Down->set_pFrame_Section(section(60, 80));
    for (CKT_Beam* b : {joint_x->mp_Beam_L, joint_x->mp_Beam_R, joint_x->mp_Beam_U, joint_x->mp_Beam_D})
        b->set_pFrame_Section(section(50, 70));
    CVORN_Ctl_Check_BCShear ctl;
    CString text_x, text_y;
    vorn::joint_shear::joint_Vn(*joint_x, along_x, &text_x, ctl);
    vorn::joint_shear::joint_Vn(*joint_y, along_y, &text_y, ctl);
    EXPECT_NE(text_x.Find("圍束面: 左,右 (梁寬 >= 0.75 柱寬: 左 50>=45, 右 50>=45, 上 50<60, 下 50<60)\n"), -1)
        << text_x.GetString();
    EXPECT_NE(text_y.Find("圍束面: 上,下 (梁寬 >= 0.75 柱寬: 左 50<60, 右 50<60, 上 50>=45, 下 50>=45)\n"), -1)
        << text_y.GetString();
    EXPECT_NE(text_x.Find("     Vn= 3.2 x sqrt(fc) x Aj\n"), -1) << text_x.GetString();
    EXPECT_NE(text_y.Find("     Vn= 3.2 x sqrt(fc) x Aj\n"), -1) << text_y.GetString();
    // 60-wide beams across x reach 0.75 x 80 = 60: all four faces, 5.3.
    for (CKT_Beam* b : {joint_x->mp_Beam_U, joint_x->mp_Beam_D}) b->set_pFrame_Section(section(60, 70));
    CString all;
    vorn::joint_shear::joint_Vn(*joint_x, along_x, &all, ctl);
    EXPECT_NE(all.Find("圍束面: 左,右,上,下 ("), -1) << all.GetString();
    EXPECT_NE(all.Find("     Vn= 5.3 x sqrt(fc) x Aj\n"), -1) << all.GetString();
}

// A joint without beams along the frame is NG with its reason, named in the
// report; it does not stop the frame's other joints.
TEST_F(JointConfinement, AJointWithoutBeamsIsNGWithTheReason) {
    CVORN_Frame_Joint bare;
    bare.mp_Column_Down = joint_x->mp_Column_Down;
    bare.mp_Floor = joint_x->mp_Floor;
    CVORN_Frame_Joint across = bare;
    across.mp_Beam_U = joint_x->mp_Beam_U;
    CVORN_Ctl_Check_BCShear ctl;
    for (CVORN_Frame_Joint* j : {&bare, &across})
        for (long stage = 1; stage <= 4; ++stage) vorn::joint_shear::joint_calculate(*j, stage, along_x, ctl);
    ASSERT_EQ(ctl.mo_Joints_NG.size(), 2u);
    EXPECT_TRUE(ctl.mo_Joints_OK.empty());
    EXPECT_EQ(bare.mb_BCShear_OK, 0);
    EXPECT_EQ(bare.mb_BCShear_Checked, 0);
    const CString name = vorn::joint_shear::joint_name(bare, along_x);
    EXPECT_EQ(bare.mo_Text_Check, "     " + name + ": NG, 接頭無梁, 未檢核\n");
    EXPECT_EQ(across.mo_Text_Check, "     " + name + ": NG, 接頭無左右梁, 未檢核\n");
    CString report;
    vorn::joint_shear::joint_output(bare, along_x, report);
    EXPECT_EQ(report, name + ": No beam at the joint\n" + bare.mo_Text_Check);
}

}  // namespace
