/*
 * Boxes in two and three dimensions start empty, grow by points or other boxes, and answer whether
 * they are apart; the one-dimensional range converts between a value and its fraction of the way
 * along. Boxes sort their corners and count touching as overlap, while the one-dimensional range
 * keeps its direction. Expected values are exact where the arithmetic allows it.
 */
#include <gtest/gtest.h>

#include "MKT_RangeU.h"
#include "MKT_RangeUV.h"
#include "MKT_RangeUVW.h"
#include "geometry_test_util.h"

namespace {

TEST(RangeUVW, EmptyBoxHoldsNothing) {
    MKT_RangeUVW empty;
    EXPECT_EQ(empty.is_empty(), 1);
    // The odd starting value shows that a refused call leaves its output alone.
    MKT_Vector3d center(7, 7, 7);
    EXPECT_EQ(empty.inq_center(center), 0);
    EXPECT_EQ(center, MKT_Vector3d(7, 7, 7));
    MKT_RangeUVW box({0, 0, 0}, {1, 1, 1});
    EXPECT_EQ(empty.is_disjoint(box), 1);
    EXPECT_EQ(box.is_disjoint(empty), 1);
    // An empty box is apart from everything tried here, even itself, so is_disjoint cannot serve
    // as a test for equal boxes.
    EXPECT_EQ(empty.is_disjoint(empty), 1);
    box.add(empty);
    EXPECT_EQ(box.get_low(), MKT_Vector3d(0, 0, 0));
    EXPECT_EQ(box.get_high(), MKT_Vector3d(1, 1, 1));
}

TEST(RangeUVW, GrowsByPointsAndBoxes) {
    MKT_RangeUVW box;
    // The first point sets both corners; the box does not stretch to include the origin.
    box.add({1, 2, 3});
    EXPECT_EQ(box.is_empty(), 0);
    EXPECT_EQ(box.get_low(), box.get_high());  // one point: a degenerate box
    box.add({-1, 5, 0});
    EXPECT_EQ(box.get_low(), MKT_Vector3d(-1, 2, 0));
    EXPECT_EQ(box.get_high(), MKT_Vector3d(1, 5, 3));
    MKT_Vector3d center;
    ASSERT_EQ(box.inq_center(center), 1);
    EXPECT_EQ(center, MKT_Vector3d(0, 3.5, 1.5));

    MKT_RangeUVW other({10, -4, 1}, {8, 0, 2});  // corners in any order
    // Corners are sorted axis by axis: x swaps 10 and 8, while y and z are already in order.
    EXPECT_EQ(other.get_low(), MKT_Vector3d(8, -4, 1));
    box.add(other);
    EXPECT_EQ(box.get_low(), MKT_Vector3d(-1, -4, 0));
    EXPECT_EQ(box.get_high(), MKT_Vector3d(10, 5, 3));

    box.set_empty();
    EXPECT_EQ(box.is_empty(), 1);
}

TEST(RangeUVW, DisjointOnlyWhenSeparatedOnSomeAxis) {
    const MKT_RangeUVW a({0, 0, 0}, {10, 10, 10});
    struct Case {
        MKT_RangeUVW b;
        int disjoint;
        const char* what;
    };
    // A gap on one axis is enough to separate boxes, and bounds are inclusive: x ranges meeting at
    // 10 overlap, but a start at 10.001 does not.
    const Case cases[] = {
        {{{5, 5, 5}, {6, 6, 6}}, 0, "inside"},
        {{{-5, -5, -5}, {20, 20, 20}}, 0, "around"},
        {{{10, 0, 0}, {20, 10, 10}}, 0, "sharing a face"},
        {{{10, 10, 10}, {11, 11, 11}}, 0, "sharing a corner"},
        {{{10.001, 0, 0}, {20, 10, 10}}, 1, "small gap in x"},
        {{{2, 2, 10.5}, {3, 3, 12}}, 1, "above, overlapping in plan"},
        {{{-3, 2, 2}, {-1, 3, 3}}, 1, "left"},
        {{{4, 4, 4}, {4, 4, 4}}, 0, "a point inside"},
    };
    for (const Case& c : cases) {
        // Asking both ways round checks that the answer does not depend on which box is the
        // receiver.
        EXPECT_EQ(a.is_disjoint(c.b), c.disjoint) << c.what;
        EXPECT_EQ(c.b.is_disjoint(a), c.disjoint) << c.what;
    }
}

TEST(RangeUV, SameRulesInTwoDimensions) {
    MKT_RangeUV box;
    EXPECT_EQ(box.is_empty(), 1);
    MKT_Vector2d center(9, 9);
    EXPECT_EQ(box.inq_center(center), 0);
    EXPECT_EQ(center, MKT_Vector2d(9, 9));
    box.add(MKT_Vector2d(0, 150));
    box.add(MKT_Vector2d(200, 0));
    EXPECT_EQ(box.get_low(), MKT_Vector2d(0, 0));
    EXPECT_EQ(box.get_high(), MKT_Vector2d(200, 150));
    ASSERT_EQ(box.inq_center(center), 1);
    EXPECT_EQ(center, MKT_Vector2d(100, 75));
    // Only the corner (200, 150) is shared, which still counts as overlap; starting at x = 201
    // below leaves a gap.
    EXPECT_EQ(box.is_disjoint(MKT_RangeUV({200, 150}, {300, 300})), 0);
    EXPECT_EQ(box.is_disjoint(MKT_RangeUV({201, 0}, {300, 10})), 1);
    EXPECT_EQ(box.is_disjoint(MKT_RangeUV()), 1);
    box.add(MKT_RangeUV({-10, -20}, {5, 5}));
    EXPECT_EQ(box.get_low(), MKT_Vector2d(-10, -20));
}

TEST(RangeU, EvaluateAndInversion) {
    MKT_RangeU r(2, 6);
    EXPECT_EQ(r.length(), 4);
    EXPECT_EQ(r.evaluate(0), 2);
    EXPECT_EQ(r.evaluate(0.5), 4);
    EXPECT_EQ(r.evaluate(1), 6);
    // The fraction is (5 - 2) / 4 = 0.75. It is not clamped, so values outside the range give
    // results below 0 or above 1.
    EXPECT_EQ(r.cal_inversion(5), 0.75);
    EXPECT_EQ(r.cal_inversion(8), 1.5);   // beyond the end
    EXPECT_EQ(r.cal_inversion(1), -0.25);  // before the start
    for (double t : {0.0, 0.1, 0.37, 1.0}) EXPECT_NEAR(r.cal_inversion(r.evaluate(t)), t, 1e-15);

    // The ends are not sorted, so the length is negative: 6 + 0.25 * (2 - 6) = 5, and the
    // inversion gets 0.25 back.
    MKT_RangeU reversed(6, 2);
    EXPECT_EQ(reversed.evaluate(0.25), 5);
    EXPECT_EQ(reversed.cal_inversion(5), 0.25);

    // With no length there is nothing to divide by, so the inversion answers 0 for the point
    // itself and for a value away from it.
    MKT_RangeU point(3, 3);
    EXPECT_EQ(point.cal_inversion(3), 0);
    EXPECT_EQ(point.cal_inversion(10), 0);
}

}  // namespace
