// The joint shear arithmetic against hand values: the effective width from
// the column and the beams (x from bc or typed), gamma by the beams framing
// in, Vn, and the verdict with phi Vn = Vu failing.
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
        // inner joint, 50 x 50 column, 30 cm beams: x = 10, min(80, 50) = 50
        {"inner", 5.3, 4, 50, 50, {true, 30, 10}, {true, 30, 10}, 50, 5.3 * 16.733200531 * 2500},
        // edge joint: three beams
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
