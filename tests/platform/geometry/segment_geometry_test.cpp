// Crossings of lines in plan: the parallel test at the edge of its limit
// (|a x b| at most 1e-12 |a| |b|) for directions of every size.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "segment_geometry.h"

namespace {

TEST(LineCross, CrossingAtHandWorkedFractions) {
    double ta = -1.0, tb = -1.0;
    ASSERT_EQ(line_line_cross2({0, 0, 0}, {10, 0, 0}, {4, -2, 0}, {4, 2, 0}, ta, tb), 1);
    EXPECT_DOUBLE_EQ(ta, 0.4);
    EXPECT_DOUBLE_EQ(tb, 0.5);
    // On segment b only within its tolerance.
    EXPECT_EQ(line_seg_cross2({0, 0, 0}, {10, 0, 0}, {4, 1, 0}, {4, 2, 0}, 1e-9, ta, tb), 0);
    EXPECT_EQ(line_seg_cross2({0, 0, 0}, {10, 0, 0}, {4, 0, 0}, {4, 2, 0}, 1e-9, ta, tb), 1);
    EXPECT_DOUBLE_EQ(tb, 0.0);
}

// Line a along x with length `length`, line b of the same length turned by
// the slope `slope` (so |a x b| / (|a| |b|) is slope / sqrt(1 + slope²),
// which is the slope itself to far below 1e-12 here).
TEST(LineCross, ParallelJustBelowTheLimitAndCrossingJustAbove) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double length, slope;
        int crosses;
    };
    const Case cases[] = {
        {1.0, 0.0, 0},        {1.0, 0.4e-12, 0},   {1.0, 0.9e-12, 0},     {1.0, 0.999e-12, 0},
        {1.0, 1.001e-12, 1},  {1.0, 1.1e-12, 1},   {1.0, 3e-12, 1},       {1.0, 1.0, 1},
        {800.0, 0.5e-12, 0},  {800.0, 2.5e-12, 1}, {1e60, 0.5e-12, 0},    {1e60, 3e-12, 1},
        {1e-60, 0.5e-12, 0},  {1e-60, 3e-12, 1},   {1e-120, 3e-12, 1},    {1e120, 3e-12, 1},
        {0.0, 1.0, 0},        {nan, 1.0, 0},
    };
    for (const Case& c : cases) {
        const MKT_Vector3d a0(0, 0, 0), a1(c.length, 0, 0);
        const MKT_Vector3d b0(0, c.length, 0), b1(c.length, c.length + c.length * c.slope, 0);
        double ta = 7.0, tb = 7.0;
        EXPECT_EQ(line_line_cross2(a0, a1, b0, b1, ta, tb), c.crosses) << c.length << " slope " << c.slope;
        if (!c.crosses) {
            EXPECT_EQ(ta, 7.0);  // untouched
        }
    }
}

}  // namespace
