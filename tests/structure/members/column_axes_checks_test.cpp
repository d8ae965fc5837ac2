// The column axes of the checks built on a frame's plane, on a 40 x 90
// column (B 40 along local 3, D 90 along local 2) against hand values:
// which moment a frame along X or Y bends and the extents hc, bc (story
// shear, joint shear, ductility); the strength of the drawn bars in the
// frame's plane (the P-M curve strong column/weak beam and the story
// shear's Mcp read), the same section turned 90° with its bars turned
// giving the same strength, a drawing laid out by its end side; the
// ductility's adjusted forces by seismic direction and rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "CDuctile_Column.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Database_Channel.h"
#include "CKT_Material.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Force.h"
#include "CVORN_RebarTableCtl.h"
#include "column_in_frame.h"
#include "model_builder.h"
#include "strong_column.h"

namespace {

const long kBar8 = REBAR_ID("#8");
const long kHoop4 = REBAR_ID("#4");
const MKT_Vector3d kX(1.0, 0.0, 0.0), kY(0.0, 1.0, 0.0);

// An RC column C1 on 1F of section B x D (fc' 280, fy 4200, cover 4) at a
// rotation, with a drawing of its own (set by bars()).
struct Column_Model {
    std::unique_ptr<CKT_Building> building;
    CKT_Column_RC* column = nullptr;
    CKT_DrawColumns_RECT* drawing = nullptr;
    CKT_Material material;

    Column_Model(double B, double D, double rotation, bool end_side_rule = false) {
        building = vorn_test::model_builder().story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "C", B, D);
        material.set_fc(280);
        material.set_fy(4200);
        section->set_pMaterial(&material);
        CKT_Joint* top = vorn_test::add_joint_at(*building, "J1", MKT_Vector3d(0, 0, 400));
        CKT_Joint* bottom = vorn_test::add_joint_at(*building, "J0", MKT_Vector3d(0, 0, 0));
        CKT_Floor& story = *building->get_floor("1F");
        story.get_Material_Properties().set(CVORN_Material_Properties::COVER_COLUMN, 4.0);
        column = vorn_test::add_line_member<CKT_Column_RC>(story, "C1", bottom, top, section);
        column->set_rotate_degree(rotation);
        building->get_DrawCtl_Column()->get_Parameters().ml_Rules_Rectangle_Column_WH = end_side_rule ? 1 : 0;
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        auto* table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
        drawing = new CKT_DrawColumns_RECT;
        table->add_record(drawing);
        building->get_DrawCtl_Column()->add_record(sheet);
        drawing->init_data(&story, 1, "C1");
    }
    // The drawing w x h with `end` #8 on each end face and `side` on each
    // side face (corners counted in both), #4 hoops.
    void bars(double w, double h, long end, long side) {
        drawing->set_dimension(w, h);
        drawing->get_end_bars().init_rebar(kBar8, end);
        drawing->get_side_bars().init_rebar(kBar8, side);
        for (long z = 0; z < 3; ++z) drawing->get_stirrup(z) = CVORN_Stirrup(1, kHoop4, 10);
    }
    // Mn (kgf-cm) of the curve in a frame along `along` at axial force p.
    double Mn(const MKT_Vector3d& along, double p) {
        std::vector<MKT_Vector2d> curve;
        column_frame_PM_curve(*column, *drawing, column_in_frame(*column, along), 280, 4200, 4.0, 400, curve);
        double m = 0.0;
        EXPECT_TRUE(vorn::strong_column::moment_at_axial(curve, p, m));
        return m;
    }
};

}  // namespace

// Which moment a frame bends and the extents along and across it: B 40
// (local 3), D 90 (local 2); M2 = 60 t-m, M3 = 20 t-m. At 0° local 2 runs
// along X, at 90° along Y; a frame along local 2 bends M3 over D, one along
// local 3 M2 over B. At 30° to X: shares cos 30° (M3) and sin 30° (M2).
TEST(ColumnAxesChecks, FramePlaneByHand) {
    const double M2 = 60e5, M3 = 20e5;
    const double c30 = std::cos(std::numbers::pi / 6);
    struct Case {
        double rotation;
        MKT_Vector3d along;
        int plane;
        double in, across, hc, bc, alpha_deg;
    } cases[] = {
        {0, kX, Column_Axes::PLANE_12, M3, M2, 90, 40, 90},
        {0, kY, Column_Axes::PLANE_13, M2, M3, 40, 90, 0},
        {90, kX, Column_Axes::PLANE_13, M2, M3, 40, 90, 0},
        {90, kY, Column_Axes::PLANE_12, M3, M2, 90, 40, 90},
        {180, kX, Column_Axes::PLANE_12, M3, M2, 90, 40, 90},
        {270, kX * -1.0, Column_Axes::PLANE_13, M2, M3, 40, 90, 0},
        {-90, kY, Column_Axes::PLANE_12, M3, M2, 90, 40, 90},
        // 0.866 x 20 + 0.5 x 60 = 47.32 t-m; hc = 90 x 0.866 + 40 x 0.5.
        {30, kX, Column_Axes::PLANE_12, c30 * M3 + 0.5 * M2, 0.5 * M3 + c30 * M2, 90 * c30 + 20, 45 + 40 * c30, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        Column_Model m(40, 90, c.rotation);
        const Column_In_Frame in = column_in_frame(*m.column, c.along);
        EXPECT_EQ(in.plane(), c.plane);
        EXPECT_NEAR(in.moment(M2, M3), c.in, 1e-6);
        EXPECT_NEAR(in.moment_across(M2, M3), c.across, 1e-6);
        // Back onto the local axes (a column along one plane).
        if (in.aligned(0.0)) {
            EXPECT_NEAR(in.M2_of(in.moment(M2, M3), in.moment_across(M2, M3)), M2, 1e-6);
            EXPECT_NEAR(in.M3_of(in.moment(M2, M3), in.moment_across(M2, M3)), M3, 1e-6);
        }
        double hc = 0, bc = 0;
        ASSERT_TRUE(column_extents(*m.column, c.along, hc, bc));
        EXPECT_NEAR(hc, c.hc, 1e-9);
        EXPECT_NEAR(bc, c.bc, 1e-9);
        EXPECT_NEAR(in.alpha() * 180 / std::numbers::pi, c.alpha_deg, 1e-9);
    }
    // Column_Axes' own directions for a column along one plane.
    Column_Model at0(40, 90, 0);
    EXPECT_EQ(column_in_frame(*at0.column, kX).alpha(), Column_Axes::alpha(Column_Axes::PLANE_12));
    EXPECT_EQ(column_in_frame(*at0.column, kY).alpha(), Column_Axes::alpha(Column_Axes::PLANE_13));
}

// A section of no size: the reason names the column; no extents.
TEST(ColumnAxesChecks, SectionOfNoSize) {
    for (double D : {0.0, -90.0}) {
        Column_Model m(40, D, 0);
        double hc = 1, bc = 1;
        CString why;
        EXPECT_FALSE(column_extents(*m.column, kX, hc, bc, &why));
        EXPECT_EQ(hc, 0.0);
        EXPECT_EQ(bc, 0.0);
        EXPECT_EQ(why.str().rfind("NG: " + m.column->who_am_I().str() + ", ", 0), 0u) << why.str();
        EXPECT_NE(why.Find("須為正數"), -1) << why.str();
    }
}

// Mn of the drawn bars in the frame's plane, the curve strong column/weak
// beam reads Mnc from and the story shear shoots its Mcp at. 40 x 90, #4
// hoops, cover 4: bar centres 4 + 1.27 + 1.27 = 6.54 from the faces
// (ex = 13.46, ey = 38.46); 4-#8 on each end face (the B-wide faces at
// ±D/2), corners only on the side faces: 8-#8.
//   Frame along D (M3): b 40, two layers 4-#8 (20.268 cm²) at d' 6.54 and
//   d 83.46; P = 0: 8092 c + 20.268 (6120 (c − 6.54)/c − 238) = 85 126 →
//   c = 8.125, a = 6.906, Cc = 65 749, Cs = 19 376; Mn = 65 749 (45 − 3.453)
//   + 19 376 x 38.46 + 85 126 x 38.46 = 67.51 t-m. At P = 150 t: 120.43.
//   Frame along B (M2): b 90, four layers of 2-#8 (10.134 cm²) at 6.54,
//   15.51, 24.49, 33.46; P = 0: 18 207 c + 10.134 x 6120 (c − 6.54)/c =
//   3 x 10.134 x 4200 → c = 6.856, Mn = 124 827 x 17.086 + 2 858 x 13.46
//   + 42 563 x (−4.487 + 4.487 + 13.46) = 27.44 t-m. At P = 150 t: 43.64.
// The same section turned 90° (B 90, D 40 at 90°: the 90 cm side along X
// again) with its bars turned (4-#8 on each side face, the faces at ±B/2)
// has the same strengths in the same frames.
TEST(ColumnAxesChecks, StrengthInTheFramePlaneByHand) {
    struct Case {
        const char* what;
        double B, D, rotation;
        double w, h;
        long end, side;
        MKT_Vector3d along;
        double at0, at150;  // t-m
    } cases[] = {
        {"40x90 at 0, frame X", 40, 90, 0, 40, 90, 4, 2, kX, 67.508, 120.434},
        {"40x90 at 0, frame Y", 40, 90, 0, 40, 90, 4, 2, kY, 27.442, 43.644},
        {"40x90 at 90, frame X", 40, 90, 90, 40, 90, 4, 2, kX, 27.442, 43.644},
        {"40x90 at 90, frame Y", 40, 90, 90, 40, 90, 4, 2, kY, 67.508, 120.434},
        {"90x40 at 90 turned, frame X", 90, 40, 90, 90, 40, 2, 4, kX, 67.508, 120.434},
        {"90x40 at 90 turned, frame Y", 90, 40, 90, 90, 40, 2, 4, kY, 27.442, 43.644},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Column_Model m(c.B, c.D, c.rotation);
        m.bars(c.w, c.h, c.end, c.side);
        EXPECT_NEAR(m.Mn(c.along, 0.0) / 1e5, c.at0, 0.005 * c.at0);
        EXPECT_NEAR(m.Mn(c.along, 150000.0) / 1e5, c.at150, 0.005 * c.at150);
    }
}

// Drawings laid out by their end side (ml_Rules_Rectangle_Column_WH 1): a
// 40 x 90 column at 90° is drawn 90 x 40, its end bars (4-#8 each) on the
// D-long faces at ±B/2. Frame along Y (along D, M3): b 40, four layers of
// 2-#8 at 6.54, 32.18, 57.82, 83.46: Mn(P = 0) = 66.74 t-m (c = 12.44),
// 106.67 t-m at 150 t. Frame along X (along B, M2): b 90, two layers of
// 4-#8 at 6.54 and 33.46: 27.19 t-m (c = 5.691), 47.04 at 150 t. The
// drawing's own curve (its 90 cm along its x) read the frame along D
// across the 40 cm side.
TEST(ColumnAxesChecks, DrawingLaidOutByItsEndSide) {
    Column_Model m(40, 90, 90, true);
    ASSERT_EQ(m.column->inq_DrawSection_End_Axis(), 1);
    m.bars(90, 40, 4, 2);
    EXPECT_NEAR(m.Mn(kY, 0.0) / 1e5, 66.739, 0.005 * 66.739);
    EXPECT_NEAR(m.Mn(kY, 150000.0) / 1e5, 106.670, 0.005 * 106.670);
    EXPECT_NEAR(m.Mn(kX, 0.0) / 1e5, 27.186, 0.005 * 27.186);
    EXPECT_NEAR(m.Mn(kX, 150000.0) / 1e5, 47.043, 0.005 * 47.043);
}

// The ductility's adjusted force (beam-moment method, δ = 2, φ 0.65, the
// combination 1.0 EQ of the direction): the column's seismic moment in the
// direction's plane is raised to δ Me, the other moment is the
// combination's over φ, P over φ. EQX gives M3 = 10, M2 = 2 t-m at 0°:
// M3 = max(2 x 10, 10) = 20, M2 = 2 / 0.65 = 3.077. The column at 90° with
// its forces turned (M2 10, M3 2): M2 = 20, M3 = 3.077; at 180° and 270°
// the same as at 0° and 90°. EQY at 0° (M2 10, M3 2): M2 = 20, M3 = 3.077.
TEST(ColumnAxesChecks, DuctilityRaisesTheMomentOfTheDirectionsPlane) {
    struct Case {
        double rotation;
        long direction;  // 0 X, 1 Y
        double m2, m3;   // the seismic load's moments (t-m)
        double out_m2, out_m3;
    } cases[] = {
        {0, 0, 2, 10, 2 / 0.65, 20},   {90, 0, 10, 2, 20, 2 / 0.65}, {180, 0, 2, 10, 2 / 0.65, 20},
        {270, 0, 10, 2, 20, 2 / 0.65}, {0, 1, 10, 2, 20, 2 / 0.65},  {90, 1, 2, 10, 2 / 0.65, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << "° dir " << c.direction);
        Column_Model m(40, 90, c.rotation);
        auto* file = new CKT_ForceFile;
        file->set_filename("f.e2k");
        for (const char* load : {"DL", "LL", "EQX", "EQY"}) file->add_basic_load(load);
        CKT_LoadingCombination combo;
        combo.add_data(1.0, 2 + c.direction, CKT_LoadingCombination::TERM_BASIC);
        file->add_LoadingCombination_EQ("EQ", combo);
        m.building->get_database_channel()->add_forcefile(file);
        *m.column->get_Loc_array() = {0.0, 400.0};
        m.column->init_forces();
        for (long s = 0; s < 2; ++s) {
            CVORN_Force& eq = *m.column->get_basic_force(0, 2 + c.direction, s);
            eq.md_P = -100e3;
            eq.md_M2 = c.m2 * 1e5;
            eq.md_M3 = c.m3 * 1e5;
        }
        CVORN_Ctl_Ductile ctl;
        ctl.mo_Seismic_Combos[c.direction] = {0};
        CDuctile_Column cd;
        CDuctile_JBeam beam;
        cd.mo_CEnd[1].mo_JointEQ[c.direction].mo_JBeams[0].push_back(beam);
        cd.mo_CEnd[1].mo_JointEQ[c.direction].md_Delta = 2.0;
        long seismic[2] = {2, 3};
        m.column->Ductile_calculate_by_Scale_Beam_MuMe(cd, ctl, 0, 1, -1, seismic);
        const std::vector<CVORN_Force>& out = cd.mo_CEnd[1].mo_Load[c.direction].mo_Forces_Ductile;
        ASSERT_EQ(out.size(), 1u);
        EXPECT_NEAR(std::fabs(out[0].md_M2) / 1e5, c.out_m2, 1e-9);
        EXPECT_NEAR(std::fabs(out[0].md_M3) / 1e5, c.out_m3, 1e-9);
        EXPECT_NEAR(out[0].md_P, -100e3 / 0.65, 1e-6);
    }
}
