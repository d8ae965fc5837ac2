// The boxes of sheets and drawings: whole centimetres rounded from the
// corners, the lower-left corner whatever the corners' order, a move, and
// IntersectRect's overlap (only shared area counts).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CNesting_RECT.h"

namespace {

CNesting_RECT box(double x1, double y1, double x2, double y2) {
    CNesting_RECT r;
    r.set_data(MKT_Vector3d(x1, y1, 0.0), MKT_Vector3d(x2, y2, 0.0));
    return r;
}

std::vector<double> data(const CNesting_RECT& r) {
    double x1, y1, x2, y2;
    r.get_data(x1, y1, x2, y2);
    return {x1, y1, x2, y2};
}

}  // namespace

TEST(NestingRect, CornersAreRoundedToWholeCentimetresInEitherOrder) {
    struct Case {
        double x1, y1, x2, y2;
        std::vector<double> expected;
    } cases[] = {
        {10.4, 20.5, 100.6, -30.5, {10, -31, 101, 21}},
        {100.6, -30.5, 10.4, 20.5, {10, -31, 101, 21}},
        {-0.5, 0.49, 2.5, -2.5, {-1, -3, 3, 0}},
        // Beyond the 32-bit range: held at its ends.
        {-1e12, 0, 1e12, 1, {-2147483648.0, 0, 2147483647.0, 1}},
    };
    for (const Case& c : cases) {
        const CNesting_RECT r = box(c.x1, c.y1, c.x2, c.y2);
        EXPECT_EQ(data(r), c.expected) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        double x, y;
        r.get_pt_LL(x, y);
        EXPECT_EQ(x, c.expected[0]);
        EXPECT_EQ(y, c.expected[1]);
    }
    // A corner that is not a number gives the empty box.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(data(box(nan, 0, 5, 5)), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_TRUE(CNesting_RECT().is_empty());
}

TEST(NestingRect, OnlyBoxesThatShareAreaOverlap) {
    const CNesting_RECT sheet = box(0, 0, 100, 50);
    struct Case {
        const char* what;
        CNesting_RECT other;
        bool overlaps;
    } cases[] = {
        {"crossing", box(90, 40, 120, 70), true},
        {"inside", box(10, 10, 20, 20), true},
        {"around", box(-10, -10, 200, 200), true},
        {"touching an edge", box(100, 0, 150, 50), false},
        {"touching a corner", box(100, 50, 120, 60), false},
        {"apart", box(101, 0, 150, 50), false},
        {"a line inside (no area)", box(10, 10, 90, 10), false},
        {"a click without movement", box(50.2, 20.2, 49.8, 19.9), false},
        {"the empty box", CNesting_RECT(), false},
        // Rounding makes an area of what had none less than half a cm wide.
        {"a sliver across", box(30.4, -10, 30.6, 60), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sheet.overlaps(c.other), c.overlaps) << c.what;
        EXPECT_EQ(c.other.overlaps(sheet), c.overlaps) << c.what << " (the other way)";
    }
}

TEST(NestingRect, AMoveGoesByWholeCentimetresAndStaysInRange) {
    CNesting_RECT r = box(0, 0, 10, 5);
    r.translate(MKT_Vector3d(3.6, -2.4, 9.0));
    EXPECT_EQ(data(r), (std::vector<double>{4, -2, 14, 3}));
    r.translate(MKT_Vector3d(-3.6, 2.4, 0.0));
    EXPECT_EQ(data(r), (std::vector<double>{0, 0, 10, 5})) << "a move and its undo come back";
    r.translate(MKT_Vector3d(std::numeric_limits<double>::infinity(), 0.0, 0.0));
    EXPECT_EQ(data(r), (std::vector<double>{0, 0, 10, 5})) << "a move that is not finite moves nothing";
    r.translate(MKT_Vector3d(1e300, 0.0, 0.0));
    EXPECT_EQ(data(r)[0], 2147483647.0);
}
