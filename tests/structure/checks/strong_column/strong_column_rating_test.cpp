// The joint arithmetic of the strong-column/weak-beam check against values
// worked by hand (kgf-cm, kgf).
#include <gtest/gtest.h>

#include <vector>

#include "MKT_Vector2d.h"
#include "strong_column.h"

namespace {

// A nominal P-M curve of a column, (M, P) with compression positive, from
// pure compression down to pure tension: Po = 600 t, the balance point at
// 250 t and 60 t-m, 0 t at 40 t-m, pure tension -200 t.
const std::vector<MKT_Vector2d> kCurve = {
    {0.0, 600000.0}, {3000000.0, 450000.0}, {6000000.0, 250000.0}, {4000000.0, 0.0}, {0.0, -200000.0}};

TEST(StrongColumnCurve, MomentAtAxialForceByHand) {
    struct Case {
        double P;
        double M;
        bool on;
    } cases[] = {
        // On the compression branch between (30 t-m, 450 t) and (60 t-m, 250 t):
        // 300 t lies 3/4 of the way down: 30 + 0.75 x 30 = 52.5 t-m.
        {300000.0, 5250000.0, true},
        // The balance point itself.
        {250000.0, 6000000.0, true},
        // Between balance and pure flexure: 100 t, 60 - (150/250) x 20 = 48 t-m.
        {100000.0, 4800000.0, true},
        // Tension: -100 t lies halfway from 40 t-m to 0: 20 t-m.
        {-100000.0, 2000000.0, true},
        // The ends of the curve.
        {600000.0, 0.0, true},
        // Beyond Po and beyond pure tension the section carries nothing.
        {650000.0, 0.0, false},
        {-250000.0, 0.0, false},
    };
    for (const Case& c : cases) {
        double m = -1.0;
        EXPECT_EQ(vorn::strong_column::moment_at_axial(kCurve, c.P, m), c.on) << c.P;
        EXPECT_NEAR(m, c.M, 1e-6) << c.P;
    }
    double m = -1.0;
    EXPECT_FALSE(vorn::strong_column::moment_at_axial({}, 0.0, m));
    EXPECT_EQ(m, 0.0);
}

TEST(StrongColumnJoint, RatedBothWaysByHand) {
    struct Case {
        double below, above, left, right;
        double sum_c, demand, ratio;
        bool ok;
    } cases[] = {
        // Inner joint: 30 + 25 = 55 t-m against 1.2 (20 + 15) = 42 t-m:
        // 55 / 42 = 1.3095, OK.
        {3.0e6, 2.5e6, 2.0e6, 1.5e6, 5.5e6, 4.2e6, 1.309524, true},
        // Inner joint with heavy beams: 20 + 18 = 38 against 1.2 (25 + 15) =
        // 48: 0.7917, NG.
        {2.0e6, 1.8e6, 2.5e6, 1.5e6, 3.8e6, 4.8e6, 0.791667, false},
        // Outer joint, one beam: 12 + 12 = 24 against 1.2 x 20 = 24: equal
        // sums pass (ΣMnc >= 1.2 ΣMnb).
        {1.2e6, 1.2e6, 0.0, 2.0e6, 2.4e6, 2.4e6, 1.0, true},
        // The worked joints of docs/engineering.md: the inner joint, "+"
        // (columns at 300 t and 100 t on kCurve, beam cores of the joint
        // shear example).
        {5.25e6, 4.8e6, 4963348.0, 3072200.0, 10.05e6, 9642657.6, 1.042244, true},
        // The outer joint (columns at 0 and -100 t), "+" and "-" with T 1.3.
        {4.0e6, 2.0e6, 0.0, 3072200.0, 6.0e6, 3686640.0, 1.627498, true},
        {4.0e6, 2.0e6, 0.0, 4031600.0 * 1.3, 6.0e6, 6289296.0, 0.954002, false},
        // Just short of it.
        {1.2e6, 1.19e6, 2.0e6, 0.0, 2.39e6, 2.4e6, 0.995833, false},
    };
    for (const Case& c : cases) {
        const vorn::strong_column::Rating r = vorn::strong_column::rate(c.below, c.above, c.left, c.right);
        EXPECT_NEAR(r.sum_Mnc, c.sum_c, 1e-6);
        EXPECT_NEAR(r.demand, c.demand, 1e-6);
        EXPECT_NEAR(r.ratio, c.ratio, 1e-6);
        EXPECT_EQ(r.ok, c.ok) << c.below << " " << c.above;
    }
}

}  // namespace
