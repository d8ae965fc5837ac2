// The chord of a column's plan rectangle along a beam: hand-worked widths.
#include <cmath>

#include <gtest/gtest.h>

#include "rectangle_chord.h"

namespace {

MKT_Vector3d turned(double x, double y, double degrees) {
    const double a = degrees * M_PI / 180.0;
    return MKT_Vector3d(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), 0.0);
}

TEST(RectangleChord, HandWorkedWidths) {
    const double r = std::sqrt(0.5);
    const struct {
        MKT_Vector3d u, w, axis;
        double chord;
    } cases[] = {
        // 40 wide along x, 60 deep along y.
        {{40, 0, 0}, {0, 60, 0}, {1, 0, 0}, 40.0},
        {{40, 0, 0}, {0, 60, 0}, {0, 1, 0}, 60.0},
        {{40, 0, 0}, {0, 60, 0}, {-1, 0, 0}, 40.0},
        // At 45 degrees the line from the centre (20, 30) meets x = 40 at
        // y = 50: half the chord is 20 sqrt 2.
        {{40, 0, 0}, {0, 60, 0}, {r, r, 0}, 40.0 * std::sqrt(2.0)},
        // A square's diagonal passes its corners.
        {{40, 0, 0}, {0, 40, 0}, {r, r, 0}, 40.0 * std::sqrt(2.0)},
        // The axis's z is not looked at.
        {{40, 0, 0}, {0, 60, 0}, {0, 1, 7}, 60.0},
        // A rectangle of no size, and an axis of no plan length: the diagonal.
        {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0.0},
        {{30, 0, 0}, {0, 40, 0}, {0, 0, 1}, 50.0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(rectangle_chord(c.u, c.w, c.axis), c.chord, 1e-9)
            << c.u.x << "," << c.u.y << " " << c.w.x << "," << c.w.y << " along " << c.axis.x << "," << c.axis.y;
    // A rectangle turned with its beam: the chord is its side.
    for (double degrees : {0.0, 17.0, 30.0, 121.0, 300.0}) {
        const MKT_Vector3d u = turned(40, 0, degrees), w = turned(0, 60, degrees);
        EXPECT_NEAR(rectangle_chord(u, w, turned(1, 0, degrees)), 40.0, 1e-9) << degrees;
        EXPECT_NEAR(rectangle_chord(u, w, turned(0, 1, degrees)), 60.0, 1e-9) << degrees;
    }
}

}  // namespace
