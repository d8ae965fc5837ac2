// The joint shear arithmetic against hand values: the effective width from
// the column and the beams (x from bc or typed), gamma by the faces the
// beams confine, Vn, and the verdict with phi Vn = Vu failing.
#include <gtest/gtest.h>

#include <cmath>

#include "CString.h"
#include "joint_shear.h"

namespace {

using vorn::joint_shear::Beam_Width;

TEST(JointShear, StrengthByHand) {
    struct Case {
        const char* what;
        double gamma;
        int beams;
        double hc, bc;
        Beam_Width left, right;
        double w, vn;
    };
    // fc' 280: sqrt 16.733200531; Aj = w hc.
    const Case cases[] = {
        // inner joint, 50 x 50 column, 40 cm beams (>= 37.5: four faces
        // confined): x = 5, min(90, 50) = 50
        {"inner", 5.3, 4, 50, 50, {true, 40, 5}, {true, 40, 5}, 50, 5.3 * 16.733200531 * 2500},
        // edge joint: three faces confined
        {"edge", 3.9, 3, 50, 50, {true, 30, 10}, {true, 30, 10}, 50, 3.9 * 16.733200531 * 2500},
        // corner joint, one beam along the frame
        {"corner", 3.2, 2, 50, 50, {true, 30, 10}, {}, 50, 3.2 * 16.733200531 * 2500},
        // a wide column across the frame: b + h governs (30 + 40 < 30 + 2 x 25)
        {"b+h governs", 3.2, 2, 40, 80, {true, 30, 25}, {}, 70, 3.2 * 16.733200531 * 70 * 40},
        // the narrower side governs
        {"narrow right", 3.9, 3, 60, 60, {true, 40, 10}, {true, 25, 17.5}, 60, 3.9 * 16.733200531 * 60 * 60},
        // a user's x of 0: the beam width itself
        {"x zero", 5.3, 4, 50, 50, {true, 30, 0}, {true, 30, 0}, 30, 5.3 * 16.733200531 * 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CString text;
        const auto s = vorn::joint_shear::nominal_strength(c.gamma, c.beams, 280.0, c.hc, c.bc, c.left, c.right, &text);
        EXPECT_DOUBLE_EQ(s.w, c.w);
        EXPECT_DOUBLE_EQ(s.Aj, c.w * c.hc);
        EXPECT_NEAR(s.Vn, c.vn, 1e-3);
        EXPECT_NE(text.Find("算Vn, 依據[401-100]15.6.3"), -1);
    }
    EXPECT_DOUBLE_EQ(vorn::joint_shear::default_x(50, 30), 10.0);
}

// The faces confined and gamma by hand: a 60 cm column face, a narrow beam
// 40 (40 < 0.75 x 60 = 45: the face is not confined) and a wide beam 50
// (>= 45: confined); 45 is the boundary and confines.
TEST(JointShear, ConfinementByHand) {
    using vorn::joint_shear::Face_Beam;
    const Face_Beam none, narrow{true, 40, 60}, wide{true, 50, 60}, edge{true, 45, 60}, hair{true, 44.9, 60};
    struct Case {
        const char* what;
        Face_Beam faces[4];  // left, right, up, down
        int beams, confined;
        double gamma;
        const char* line;
    };
    const Case cases[] = {
        {"four faces", {wide, wide, wide, wide}, 4, 4, 5.3,
         "     圍束面: 左,右,上,下 (梁寬 >= 0.75 柱寬: 左 50>=45, 右 50>=45, 上 50>=45, 下 50>=45)\n"},
        {"boundary 45 on 60", {edge, edge, edge, edge}, 4, 4, 5.3, nullptr},
        {"three faces", {wide, wide, wide, narrow}, 4, 3, 3.9,
         "     圍束面: 左,右,上 (梁寬 >= 0.75 柱寬: 左 50>=45, 右 50>=45, 上 50>=45, 下 40<45)\n"},
        {"three faces, fourth without beam", {wide, none, wide, wide}, 3, 3, 3.9, nullptr},
        {"two opposite, along", {wide, wide, narrow, narrow}, 4, 2, 3.2, nullptr},
        {"two opposite, across", {none, narrow, wide, wide}, 3, 2, 3.2, nullptr},
        {"two adjacent", {wide, narrow, wide, narrow}, 4, 2, 3.2, nullptr},
        {"one face", {wide, narrow, narrow, none}, 3, 1, 3.2, nullptr},
        {"a hair under 45", {hair, hair, hair, hair}, 4, 0, 3.2, nullptr},
        // the demo's 2F and 3F joints: 40 cm beams on 60 cm columns
        {"four narrow beams", {narrow, narrow, narrow, narrow}, 4, 0, 3.2,
         "     圍束面: 無 (梁寬 >= 0.75 柱寬: 左 40<45, 右 40<45, 上 40<45, 下 40<45)\n"},
        {"corner", {none, narrow, none, wide}, 2, 1, 3.2,
         "     圍束面: 下 (梁寬 >= 0.75 柱寬: 左 無梁, 右 40<45, 上 無梁, 下 50>=45)\n"},
        // a column without width confines nothing
        {"no column width", {{true, 50, 0}, {true, 50, 0}, {true, 50, 0}, {true, 50, 0}}, 4, 0, 3.2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto conf = vorn::joint_shear::confinement(c.faces);
        EXPECT_EQ(conf.beams, c.beams);
        EXPECT_EQ(conf.confined_faces, c.confined);
        EXPECT_DOUBLE_EQ(conf.gamma, c.gamma);
        if (c.line) { EXPECT_EQ(vorn::joint_shear::confinement_text(conf), CString(c.line)); }
    }
    // The line goes into the strength's worked text after the beam count:
    // 40 cm beams on a 60 x 60 column, x = 10, w = min(100, 60) = 60,
    // Aj = 3600, Vn = 3.2 x 16.7332 x 3600 = 192 766, phi Vn = 144 575 kgf.
    const auto conf = vorn::joint_shear::confinement(cases[9].faces);
    CString text;
    const CString line = vorn::joint_shear::confinement_text(conf);
    const auto s = vorn::joint_shear::nominal_strength(conf.gamma, conf.beams, 280.0, 60, 60, {true, 40, 10},
                                                       {true, 40, 10}, &text, line);
    EXPECT_NEAR(s.Vn, 192766.5, 0.5);
    EXPECT_NEAR(0.75 * s.Vn, 144574.9, 0.5);
    EXPECT_NE(text.Find("圍束梁數: 4\n     圍束面: 無 ("), -1) << text.GetString();
    EXPECT_NE(text.Find("     Vn= 3.2 x sqrt(fc) x Aj\n"), -1) << text.GetString();
}

TEST(JointShear, VerdictEqualIsNG) {
    EXPECT_TRUE(vorn::joint_shear::passes(0.75, 100.0, 74.0));
    EXPECT_FALSE(vorn::joint_shear::passes(0.75, 100.0, 75.0));
    EXPECT_FALSE(vorn::joint_shear::passes(0.75, 100.0, 80.0));
    // The hand example of the engineering basis: inner joint OK.
    const double vn = 5.3 * std::sqrt(280.0) * 2500.0;
    const double vu = 15.201 * 4200 * 1.25 + 10.134 * 4200 * 1.25 - 12000.0;
    EXPECT_NEAR(vu, 121008.75, 0.01);
    EXPECT_TRUE(vorn::joint_shear::passes(0.75, vn, vu));
}

}  // namespace
