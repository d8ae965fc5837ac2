#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "MKT_Vector2d.h"
#include "MKT_Vector3d.h"
#include "geometry_test_util.h"

namespace {

constexpr double kPi = M_PI;

double rad(double degrees) { return degrees * kPi / 180.0; }

TEST(Vector3d, ConstantsAndProducts) {
    expect_vec_near(MKT_Vector3d::kXAxis.cross(MKT_Vector3d::kYAxis), MKT_Vector3d::kZAxis);
    expect_vec_near(MKT_Vector3d::kZAxis.cross(MKT_Vector3d::kXAxis), MKT_Vector3d::kYAxis);
    EXPECT_EQ(MKT_Vector3d::kOrigin, MKT_Vector3d(0, 0, 0));
    MKT_Vector3d a(1, 2, 3), b(4, -5, 6);
    EXPECT_DOUBLE_EQ(a.dot(b), 4 - 10 + 18);
    // (2*6 - 3*-5, 3*4 - 1*6, 1*-5 - 2*4)
    EXPECT_EQ(a.cross(b), MKT_Vector3d(27, 6, -13));
    EXPECT_EQ(2.0 * a - b / 2.0, MKT_Vector3d(0, 6.5, 3));
}

TEST(Vector3d, IndexAccessStopsAtThree) {
    MKT_Vector3d v(7, 8, 9);
    v[1] = -1;
    EXPECT_EQ(v[0], 7);
    EXPECT_EQ(v.y, -1);
    EXPECT_EQ(v[2], 9);
    EXPECT_THROW(v[3], std::out_of_range);
    EXPECT_THROW(static_cast<const MKT_Vector3d&>(v)[-1], std::out_of_range);
}

TEST(Vector3d, UnitizeReportsZeroVectors) {
    MKT_Vector3d v(3, 4, 0);
    EXPECT_EQ(v.unitize(), 1);
    expect_vec_near(v, {0.6, 0.8, 0}, 1e-15);

    MKT_Vector3d zero;
    EXPECT_EQ(zero.unitize(), 0);
    EXPECT_EQ(zero, MKT_Vector3d(0, 0, 0));

    MKT_Vector3d tiny(1e-13, 0, 0);  // below the zero length: no direction
    EXPECT_EQ(tiny.unitize(), 0);
    EXPECT_EQ(tiny.x, 1e-13);
}

TEST(Vector3d, DistanceOverFirstCoordinates) {
    MKT_Vector3d a(1, 1, 1), b(4, 5, 13);
    EXPECT_DOUBLE_EQ(a.distanceN(b, 1), 3);
    EXPECT_DOUBLE_EQ(a.distanceN(b, 2), 5);
    EXPECT_DOUBLE_EQ(a.distanceN(b, 3), 13);
    EXPECT_DOUBLE_EQ(a.distance(b), 13);
    EXPECT_THROW(a.distanceN(b, 4), std::invalid_argument);
    EXPECT_THROW(a.distanceN(b, 0), std::invalid_argument);
}

// Stored models are compared byte for byte, so length, unitize and distance
// must keep their exact rounding: the squares summed x, y, z in that order,
// one square root, each coordinate divided by the length. The vector and
// point below were picked where any other order, hypot or a multiply by the
// reciprocal gives a different last bit (values worked out in IEEE doubles).
TEST(Vector3d, LengthUnitizeAndDistanceKeepTheirRounding) {
    const MKT_Vector3d v(-524.0707458162173, 88.45845059190378, -260.0896669038415);
    EXPECT_EQ(v.length(), 0x1.27dafbb7f2806p+9);  // x^2 + (y^2 + z^2): ...805p+9

    MKT_Vector3d u = v;
    ASSERT_EQ(u.unitize(), 1);
    EXPECT_EQ(u.x, -0x1.c578ce385be18p-1);
    EXPECT_EQ(u.y, 0x1.322b0137bc264p-3);
    EXPECT_EQ(u.z, -0x1.c21ace07b478dp-2);  // z * (1 / length): ...78cp-2

    const MKT_Vector3d p(23.49, -74.66, -99.65);
    EXPECT_EQ(v.distance(p), 0x1.28b858e36ad04p+9);  // dx^2 + (dy^2 + dz^2): ...d05p+9
    EXPECT_EQ(p.distance(v), v.distance(p));
    EXPECT_EQ(v.distanceN(p, 3), v.distance(p));
}

TEST(Vector3d, AngleBetweenIsUnsigned) {
    struct Case {
        MKT_Vector3d a, b;
        double expected;
    };
    const Case cases[] = {
        {{1, 0, 0}, {0, 5, 0}, kPi / 2},
        {{1, 0, 0}, {0, -5, 0}, kPi / 2},
        {{1, 0, 0}, {-2, 0, 0}, kPi},
        {{1, 0, 0}, {3, 3, 0}, kPi / 4},
        {{1, 0, 0}, {-1, -1, 0}, 3 * kPi / 4},
        {{0, 0, 2}, {1, 0, 1}, kPi / 4},
        {{1, 0, 0}, {1, 1e-9, 0}, 1e-9},  // small angles keep their precision
        {{0, 0, 0}, {1, 0, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.a.angle_between(c.b), c.expected, 1e-15) << c.b.x << "," << c.b.y;
}

TEST(Vector3d, CcwAngleAboutVerticalInAllQuadrants) {
    struct Case {
        MKT_Vector3d from, to, axis;
        double expected;
    };
    const MKT_Vector3d z = MKT_Vector3d::kZAxis;
    const Case cases[] = {
        {{1, 0, 0}, {1, 1, 0}, z, kPi / 4},
        {{1, 0, 0}, {0, 2, 0}, z, kPi / 2},
        {{1, 0, 0}, {-1, 1, 0}, z, 3 * kPi / 4},
        {{1, 0, 0}, {-1, 0, 0}, z, kPi},  // the half turn is +pi, never -pi
        {{1, 0, 0}, {-1, -1, 0}, z, -3 * kPi / 4},
        {{1, 0, 0}, {0, -3, 0}, z, -kPi / 2},
        {{1, 0, 0}, {1, -1, 0}, z, -kPi / 4},
        {{1, 0, 0}, {4, 0, 0}, z, 0},
        // From a frame axis back to global x: the opposite sign.
        {{0, 1, 0}, {1, 0, 0}, z, -kPi / 2},
        // About -z the sense turns over.
        {{1, 0, 0}, {0, 1, 0}, {0, 0, -1}, -kPi / 2},
        // Out-of-plane parts do not count: only the plan directions.
        {{1, 0, 5}, {0, 2, -3}, z, kPi / 2},
        // Consecutive beams turning by 30 degrees to the left and right.
        {{2, 0, 0}, {std::cos(rad(30)), std::sin(rad(30)), 0}, z, rad(30)},
        {{2, 0, 0}, {std::cos(rad(-30)), std::sin(rad(-30)), 0}, z, rad(-30)},
        // About x: from y to z is a quarter turn.
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, kPi / 2},
    };
    for (const Case& c : cases) {
        double angle = 99;
        ASSERT_EQ(c.from.ccw_angle_between(c.to, c.axis, angle), 1);
        EXPECT_NEAR(angle, c.expected, 1e-12) << "to " << c.to.x << "," << c.to.y << "," << c.to.z;
    }
}

TEST(Vector3d, CcwAngleStaysInHalfOpenRange) {
    // Just below the negative x axis rounds to -pi, which is reported as pi.
    double angle = 0;
    ASSERT_EQ(MKT_Vector3d(1, 0, 0).ccw_angle_between({-1, -1e-300, 0}, MKT_Vector3d::kZAxis, angle), 1);
    EXPECT_EQ(angle, kPi);
}

TEST(Vector3d, CcwAngleFailsWithoutDirection) {
    const MKT_Vector3d z = MKT_Vector3d::kZAxis;
    double angle = 42;
    EXPECT_EQ(MKT_Vector3d(1, 0, 0).ccw_angle_between({0, 1, 0}, {0, 0, 0}, angle), 0);
    EXPECT_EQ(MKT_Vector3d(1, 0, 0).ccw_angle_between({0, 0, 3}, z, angle), 0);  // along the axis
    EXPECT_EQ(MKT_Vector3d(0, 0, 0).ccw_angle_between({1, 0, 0}, z, angle), 0);
    EXPECT_EQ(MKT_Vector3d(1, 0, 0).ccw_angle_between({1e-12, 0, 7}, z, angle), 0);
    EXPECT_EQ(angle, 42);
}

TEST(Vector3d, ParallelWithinToleranceInDegrees) {
    struct Case {
        MKT_Vector3d a, b;
        int parallel;
        long sense;
    };
    const Case cases[] = {
        {{1, 0, 0}, {2, 0, 0}, 1, 1},
        {{1, 0, 0}, {-3, 0, 0}, 1, -1},
        {{1, 0, 0}, {std::cos(rad(9.9)), std::sin(rad(9.9)), 0}, 1, 1},
        {{1, 0, 0}, {std::cos(rad(10.1)), std::sin(rad(10.1)), 0}, 0, 0},
        {{1, 0, 0}, {-std::cos(rad(9.9)), std::sin(rad(9.9)), 0}, 1, -1},
        {{1, 0, 0}, {-std::cos(rad(10.1)), -std::sin(rad(10.1)), 0}, 0, 0},
        {{1, 0, 0}, {0, 1, 0}, 0, 0},
        {{0, 0, 1}, {std::sin(rad(5)), 0, std::cos(rad(5))}, 1, 1},
        {{0, 0, 0}, {1, 0, 0}, 0, 0},
        {{1, 0, 0}, {0, 0, 0}, 0, 0},
    };
    for (const Case& c : cases) {
        long sense = 7;
        EXPECT_EQ(c.a.is_parallel(c.b, 10.0, &sense), c.parallel) << c.b.x << "," << c.b.y << "," << c.b.z;
        EXPECT_EQ(sense, c.sense) << c.b.x << "," << c.b.y << "," << c.b.z;
    }
    EXPECT_EQ(MKT_Vector3d(0, 1, 0).is_parallel({0, -1, 0}, 0.0), 1);
}

TEST(Vector3d, ListToStringUsesCallersFormat) {
    CString text = "x;";
    MKT_Vector3d(1.5, -2, 0.25).list_2_string(text, "下線起點座標=%.6lf, %.6lf, %.6lf;\n");
    EXPECT_EQ(text, "x;下線起點座標=1.500000, -2.000000, 0.250000;\n");

    CString plain;
    MKT_Vector3d(1, 2, 3).list_2_string(plain);
    EXPECT_EQ(plain, "1.000000, 2.000000, 3.000000");

    CString percent;
    MKT_Vector3d(1, 2, 3).list_2_string(percent, "100%% %.1f/%.2e/%g");
    EXPECT_EQ(percent, "100% 1.0/2.00e+00/3");
}

TEST(Vector3d, ListToStringRejectsFormatsThatDoNotFitThreeNumbers) {
    const char* bad[] = {"%d, %d, %d", "%lf, %lf", "%lf %lf %lf %lf", "%s %lf %lf", "%Lf %lf %lf", "%*f %f %f",
                         "%lf, %lf, %", nullptr};
    for (const char* f : bad) {
        CString text = "kept";
        EXPECT_THROW(MKT_Vector3d(1, 2, 3).list_2_string(text, f), std::invalid_argument) << (f ? f : "null");
        EXPECT_EQ(text, "kept");
    }
}

TEST(Vector2d, ArithmeticAndUnitize) {
    MKT_Vector2d a(3, 4);
    EXPECT_DOUBLE_EQ(a.length(), 5);
    EXPECT_DOUBLE_EQ(a.distance({0, 0}), 5);
    EXPECT_DOUBLE_EQ(a.dot({-4, 3}), 0);
    EXPECT_EQ(a + MKT_Vector2d(1, 1) * 2, MKT_Vector2d(5, 6));
    ASSERT_EQ(a.unitize(), 1);
    EXPECT_DOUBLE_EQ(a.x, 0.6);
    EXPECT_DOUBLE_EQ(a.y, 0.8);
    MKT_Vector2d zero;
    EXPECT_EQ(zero.unitize(), 0);
    EXPECT_EQ(zero, MKT_Vector2d(0, 0));
    EXPECT_THROW(zero[2], std::out_of_range);
}

}  // namespace
