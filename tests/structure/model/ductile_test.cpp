// Column ductility: the joint's sums and δ by beam direction, and the
// adjustment of a column-end force by angle class, against hand values.
#include <gtest/gtest.h>

#include <cmath>

#include "CDuctile_Column.h"
#include "CVORN_Ctl_Ductile.h"
#include "CVORN_Force.h"

namespace {

CDuctile_JBeam beam_at(double angle, double me, double mp_plain, double mp_tee) {
    CDuctile_JBeam b;
    b.md_Angle = angle;
    b.md_Me[0] = b.md_Me[1] = me;
    b.md_Mp[0] = mp_plain;
    b.md_Mp[1] = mp_tee;
    return b;
}

}  // namespace

TEST(DuctileJoint, SortsBeamsByDirection) {
    struct Case {
        double angle;
        size_t x0, x1, y0, y1;
    } cases[] = {{0, 0, 1, 0, 0}, {30, 0, 1, 0, 0}, {45, 0, 1, 0, 1}, {180, 1, 0, 0, 0}, {60, 0, 0, 0, 1}};
    for (const Case& c : cases) {
        CDuctile_CEnd end;
        vorn::ductile::sort_beam(beam_at(c.angle, 1, 1, 1), 45.0, end);
        EXPECT_EQ(end.mo_JointEQ[0].mo_JBeams[0].size(), c.x0) << c.angle;
        EXPECT_EQ(end.mo_JointEQ[0].mo_JBeams[1].size(), c.x1) << c.angle;
        EXPECT_EQ(end.mo_JointEQ[1].mo_JBeams[0].size(), c.y0) << c.angle;
        EXPECT_EQ(end.mo_JointEQ[1].mo_JBeams[1].size(), c.y1) << c.angle;
    }
    EXPECT_NEAR(vorn::ductile::plan_angle(-1, 0), 180.0, 1e-12);
    EXPECT_NEAR(vorn::ductile::plan_angle(0, -1), 270.0, 1e-12);
}

TEST(DuctileJoint, SumsAndDelta) {
    // A left beam at 180° (Me 20 t-m, Mp 30 / 40) and a right beam at 30°
    // (Me 10, Mp 20 / 25, weight cos² 30° = 0.75):
    // Me = 20 + 7.5 = 27.5; Mp0 = 1.2 (30 + 25 x 0.75) = 58.5,
    // Mp1 = 1.2 (40 + 20 x 0.75) = 66; δ = 66 / 27.5 = 2.4.
    CDuctile_CEnd end;
    vorn::ductile::sort_beam(beam_at(180, 20e5, 30e5, 40e5), 45.0, end);
    CDuctile_JBeam right = beam_at(30, -10e5, 25e5, 20e5);
    std::swap(right.md_Mp[0], right.md_Mp[1]);  // side 1 takes (tee, plain)
    vorn::ductile::sort_beam(right, 45.0, end);
    CDuctile_JointEQ& J = end.mo_JointEQ[0];
    vorn::ductile::sum_joint(J, 0, false);
    EXPECT_NEAR(J.md_Me[0], 27.5e5, 1e-6);
    EXPECT_NEAR(J.md_Mp[0], 1.2 * (30e5 + 0.75 * 20e5), 1e-6);
    EXPECT_NEAR(J.md_Mp[1], 1.2 * (40e5 + 0.75 * 25e5), 1e-6);
    EXPECT_NEAR(J.md_Delta, 1.2 * (40e5 + 0.75 * 25e5) / 27.5e5, 1e-12);

    // |ΣMe| <= 1: ratio 0; no beams: δ 0; below the base: δ 1.
    CDuctile_JointEQ small;
    small.mo_JBeams[1].push_back(beam_at(0, 0.5, 10, 10));
    vorn::ductile::sum_joint(small, 0, false);
    EXPECT_EQ(small.md_Ratio[0], 0.0);
    EXPECT_EQ(small.md_Delta, 0.0);
    CDuctile_JointEQ below = J;
    below.md_Me[0] = below.md_Me[1] = below.md_Mp[0] = below.md_Mp[1] = 0;
    vorn::ductile::sum_joint(below, 0, true);
    EXPECT_EQ(below.md_Delta, 1.0);
}

TEST(DuctileAdjust, ByAngleClass) {
    CVORN_Ctl_Ductile ctl;
    ctl.column.md_fai_inv = 0.65;
    EXPECT_EQ(CVORN_Ctl_Ductile::angle_class(-3), 0);
    EXPECT_EQ(CVORN_Ctl_Ductile::angle_class(45), 45);
    EXPECT_EQ(CVORN_Ctl_Ductile::angle_class(85), 90);
    EXPECT_EQ(CVORN_Ctl_Ductile::angle_class(180), 180);
    CVORN_Force combo;
    combo.md_P = -100e3;
    combo.md_M2 = 2e5;
    combo.md_M3 = -5e5;
    CVORN_Force out;
    // Class 0, X: M3 = max(c, |M3|) with M3's sign; M2 / φ; P / φ.
    ctl.adjust_CEnd_force(0, 0, 3e5, 8e5, nullptr, nullptr, nullptr, combo, out);
    EXPECT_NEAR(out.md_M3, -8e5, 1e-6);
    EXPECT_NEAR(out.md_M2, 2e5 / 0.65, 1e-6);
    EXPECT_NEAR(out.md_P, -100e3 / 0.65, 1e-6);
    // Class 90, X: M3 / φ, M2 = max(b, |M2|).
    ctl.adjust_CEnd_force(0, 90, 3e5, 8e5, nullptr, nullptr, nullptr, combo, out);
    EXPECT_NEAR(out.md_M3, -5e5 / 0.65, 1e-6);
    EXPECT_NEAR(out.md_M2, 3e5, 1e-6);
    // Skewed (45, 180): both raised, the combination's own divided by φ.
    for (long cls : {45L, 180L}) {
        ctl.adjust_CEnd_force(1, cls, 1e5, 1e5, nullptr, nullptr, nullptr, combo, out);
        EXPECT_NEAR(out.md_M3, 5e5 / 0.65, 1e-6);
        EXPECT_NEAR(out.md_M2, 2e5 / 0.65, 1e-6);
    }
    // Minor-moment method 1: x Dead + y Live.
    ctl.mo_CEndMinorMoment.ml_Method = 1;
    CVORN_Force dead, live;
    dead.md_M2 = 1e5;
    live.md_M2 = 0.5e5;
    ctl.adjust_CEnd_force(0, 0, 0, 0, &dead, &live, nullptr, combo, out);
    EXPECT_NEAR(out.md_M2, 1.5e5 / 0.65, 1e-6);
}

TEST(DuctileLoads, EQXEqualToEQYRefused) {
    CVORN_Ctl_Ductile ctl;
    ctl.loads.ml_EQ[0] = 2;
    ctl.loads.ml_EQ[1] = 2;
    EXPECT_EQ(ctl.check_loads(), CString("NG: 無EQY或重複\n"));
    ctl.loads.ml_EQ[1] = 3;
    EXPECT_TRUE(ctl.check_loads().IsEmpty());
}

TEST(DuctileAdjust, AxisAlignedClassesOfBothMethods) {
    // combo: P −100 t, M2 2 t-m, M3 −5 t-m; b 3 t-m, c 8 t-m; φ 0.65.
    // Only X at 0° keeps the combination's sign on the raised M3; Y at 90°
    // takes the magnitude, and so does the raised M2 (the rule's table).
    CVORN_Ctl_Ductile ctl;
    ctl.column.md_fai_inv = 0.65;
    CVORN_Force combo;
    combo.md_P = -100e3;
    combo.md_M2 = 2e5;
    combo.md_M3 = -5e5;
    struct Case {
        long dir, cls;
        bool mnb;  // adjust_CEnd_force_by_Scale_Beam_Mnp
        double M3, M2;
    } cases[] = {
        {0, 0, false, -8e5, 2e5 / 0.65},          {1, 0, false, -5e5 / 0.65, 3e5},
        {0, 90, false, -5e5 / 0.65, 3e5},         {1, 90, false, 8e5, 2e5 / 0.65},
        {0, 0, true, -8e5, 2e5 / 0.65},           {1, 0, true, -5e5 / 0.65, 3e5},
        {0, 90, true, -5e5 / 0.65, 3e5},          {1, 90, true, 8e5, 2e5 / 0.65},
        {0, 45, true, 8e5 / 0.65, 3e5 / 0.65},
    };
    for (const Case& k : cases) {
        CVORN_Force out;
        if (k.mnb)
            ctl.adjust_CEnd_force_by_Scale_Beam_Mnp(k.dir, k.cls, 3e5, 8e5, nullptr, nullptr, nullptr, combo, out);
        else
            ctl.adjust_CEnd_force(k.dir, k.cls, 3e5, 8e5, nullptr, nullptr, nullptr, combo, out);
        EXPECT_NEAR(out.md_M3, k.M3, 1e-6) << k.dir << " " << k.cls << " " << k.mnb;
        EXPECT_NEAR(out.md_M2, k.M2, 1e-6) << k.dir << " " << k.cls << " " << k.mnb;
        EXPECT_NEAR(out.md_P, -100e3 / 0.65, 1e-6);
    }
}
