/*
 * Checks the geometry of polylines, circles and texts: parameters, lengths, shifts along the
 * curve, bounding boxes, transforms and mirrors, and finally whether an extruded outline makes a
 * solid. A polyline's parameter counts segments and a circle's is an angle in radians; values
 * outside the interval are taken at the nearer end. Refused input gives 0 and leaves the object,
 * or the caller's box or point, as it was. Results are compared exactly where the arithmetic
 * allows it and with a tolerance where roots, sines or cosines come in.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "CKT_Circle.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "element_test_util.h"

namespace {

using element_test::expect_vec_near;
using Points = std::vector<MKT_Vector3d>;
constexpr double kPi = std::numbers::pi;

void expect_box(CRecord& r, const MKT_Vector3d& low, const MKT_Vector3d& high, double tol = 1e-9) {
    MKT_RangeUVW box;
    // A failed ASSERT leaves only this helper, not the calling test. Loops therefore set a
    // SCOPED_TRACE first, so that a failure names its case.
    ASSERT_EQ(r.inq_bounding_box(box), 1);
    expect_vec_near(box.get_low(), low, tol);
    expect_vec_near(box.get_high(), high, tol);
}

// ---- polyline -------------------------------------------------------------

TEST(ElementPolyline, InitVariants) {
    CKT_Polyline p;
    ASSERT_EQ(p.init(2, {{1, 2, 3}, {4, 5, 6}}), 1);
    EXPECT_EQ(p.inq_data(), (Points{{1, 2, 0}, {4, 5, 0}}));  // laid in the plan

    // The flat form takes the coordinates per point, then the number of points. The same count of
    // six numbers makes three points here and two in the 3D call below.
    const double xy[] = {0, 0, 10, 0, 10, 5};
    ASSERT_EQ(p.init(2, 3, xy), 1);
    EXPECT_EQ(p.inq_data(), (Points{{0, 0, 0}, {10, 0, 0}, {10, 5, 0}}));
    const double xyz[] = {1, 2, 3, 4, 5, 6};
    ASSERT_EQ(p.init(3, 2, xyz), 1);
    EXPECT_EQ(p.inq_data(), (Points{{1, 2, 3}, {4, 5, 6}}));

    // Refused: nothing changes.
    EXPECT_EQ(p.init(4, Points{{9, 9, 9}}), 0);
    // The dimension must be 2 or 3, the count may not be negative, and null coordinates are
    // refused when there are points to read.
    EXPECT_EQ(p.init(1, 1, xyz), 0);
    EXPECT_EQ(p.init(3, -1, xyz), 0);
    EXPECT_EQ(p.init(3, 2, nullptr), 0);
    EXPECT_EQ(p.inq_data(), (Points{{1, 2, 3}, {4, 5, 6}}));
    // With a count of 0 nothing is read, so null is accepted here and the call empties the
    // polyline.
    EXPECT_EQ(p.init(3, 0, nullptr), 1);
    EXPECT_EQ(p.get_count(), 0);

    // From its own points, and over longer and shorter lists.
    ASSERT_EQ(p.init(3, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}), 1);
    ASSERT_EQ(p.init(3, p.inq_data()), 1);
    EXPECT_EQ(p.inq_data(), (Points{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}));
    // Going to two dimensions clears each z but keeps all three points.
    ASSERT_EQ(p.init(2, p.inq_data()), 1);
    EXPECT_EQ(p.inq_data(), (Points{{1, 2, 0}, {4, 5, 0}, {7, 8, 0}}));
    // A shorter list must replace the longer one completely, with no old points left behind it.
    ASSERT_EQ(p.init(3, {{-1, -2, -3}}), 1);
    EXPECT_EQ(p.inq_data(), (Points{{-1, -2, -3}}));

    // Unlike the 2D init, init_line keeps z, so a vertical line does not collapse to a point.
    p.init_line({0, 0, 0}, {0, 0, 350});
    EXPECT_EQ(p.inq_data(), (Points{{0, 0, 0}, {0, 0, 350}}));
}

TEST(ElementPolyline, Rect0IsAClosedOutlineCentredOnTheOrigin) {
    CKT_Polyline p;
    // The outline starts at the lower left corner and repeats it as a fifth point. The length
    // shows that the closing side is there: 2 * (40 + 70) = 220, against 150 without it.
    p.init_rect0(40, 70);
    EXPECT_EQ(p.inq_data(), (Points{{-20, -35, 0}, {20, -35, 0}, {20, 35, 0}, {-20, 35, 0}, {-20, -35, 0}}));
    EXPECT_DOUBLE_EQ(p.inq_length(), 220.0);
    expect_box(p, {-20, -35, 0}, {20, 35, 0});
}

TEST(ElementPolyline, ParametersPointsAndLengths) {
    // Segments of length 3 and 4 (a 3-4-5 corner).
    CKT_Polyline p;
    p.init(3, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    EXPECT_EQ(p.get_interval().get_u0(), 0.0);
    // The interval runs from 0 to the number of segments, whatever their lengths.
    EXPECT_EQ(p.get_interval().get_u1(), 2.0);
    EXPECT_DOUBLE_EQ(p.inq_length(), 7.0);
    // Half of the first segment (1.5) plus half of the second (2.0). Swapping the limits below
    // gives the same positive length.
    EXPECT_DOUBLE_EQ(p.inq_length(0.5, 1.5), 1.5 + 2.0);
    EXPECT_DOUBLE_EQ(p.inq_length(1.5, 0.5), 3.5);
    EXPECT_DOUBLE_EQ(p.inq_length(-5, 9), 7.0);  // brought into the interval

    // The whole part of u picks the segment and the rest is the fraction along it: 1.25 is a
    // quarter of the 4-long second segment, so y = 1. The values -1 and 7 give the two end points.
    const struct {
        double u;
        MKT_Vector3d expected;
    } points[] = {{0, {0, 0, 0}}, {0.5, {1.5, 0, 0}}, {1, {3, 0, 0}}, {1.25, {3, 1, 0}},
                  {2, {3, 4, 0}}, {-1, {0, 0, 0}},  {7, {3, 4, 0}}};
    for (const auto& c : points) {
        MKT_Vector3d at;
        ASSERT_EQ(p.inq_point(c.u, at), 1) << c.u;
        expect_vec_near(at, c.expected);
    }
    MKT_Vector3d start, end;
    ASSERT_EQ(p.inq_end_points(start, end), 1);
    EXPECT_EQ(start, MKT_Vector3d(0, 0, 0));
    EXPECT_EQ(end, MKT_Vector3d(3, 4, 0));
}

TEST(ElementPolyline, ShiftAlongTheLength) {
    CKT_Polyline p;
    p.init(3, {{0, 0, 0}, {3, 0, 0}, {3, 4, 0}});
    // The distance is a true length, while u and the result are parameters. From 0.5, a shift of
    // 4.5 uses 1.5 to reach the corner and then 3 of the next 4, giving 1.75. A shift that lands
    // exactly on an end still counts as on the curve; one that runs past it returns 0 and gives
    // that end.
    const struct {
        double u, distance;
        int on_curve;
        double expected;
    } cases[] = {
        {0, 0, 1, 0},        {0, 1.5, 1, 0.5},   {0, 3, 1, 1},      {0, 5, 1, 1.5},    {0, 7, 1, 2},
        {2, -7, 1, 0},       {2, -2, 1, 1.5},    {0.5, 4.5, 1, 1.75}, {0, 7.5, 0, 2},  {1.5, -6, 0, 0},
        {-3, 1.5, 1, 0.5},  // a start outside the interval is taken at its end
    };
    for (const auto& c : cases) {
        // No case expects -99, so a result that was never written shows up.
        double result = -99;
        EXPECT_EQ(p.inq_point_shift_location(c.u, c.distance, result), c.on_curve) << c.u << " " << c.distance;
        EXPECT_NEAR(result, c.expected, 1e-12) << c.u << " " << c.distance;
    }

    // A repeated point (a zero-length segment) is stepped over.
    CKT_Polyline repeated;
    // The segments are 2, 0 and 2 long. A shift of 3 uses up the first, passes the second and
    // takes half of the third: 2.5. Dividing by the zero length would spoil the result.
    repeated.init(3, {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}});
    double result = -1;
    EXPECT_EQ(repeated.inq_point_shift_location(0, 3, result), 1);
    EXPECT_NEAR(result, 2.5, 1e-12);

    CKT_Polyline empty;
    // Even a shift of 0 is refused here, since there is no point to stand on.
    EXPECT_EQ(empty.inq_point_shift_location(0, 0, result), 0);
    MKT_Vector3d untouched(5, 5, 5);
    EXPECT_EQ(empty.inq_point(0, untouched), 0);
    EXPECT_EQ(untouched, MKT_Vector3d(5, 5, 5));
    EXPECT_EQ(empty.inq_length(), 0.0);
}

TEST(ElementPolyline, EmptyPolylineHasNoBoxAndLeavesTheCallersBoxAlone) {
    CKT_Polyline empty;
    // The box starts with recognisable values, so clearing it or widening it would both be
    // noticed.
    MKT_RangeUVW box(MKT_Vector3d(1, 2, 3), MKT_Vector3d(4, 5, 6));
    EXPECT_EQ(empty.inq_bounding_box(box), 0);
    EXPECT_EQ(box.get_low(), MKT_Vector3d(1, 2, 3));
    EXPECT_EQ(box.get_high(), MKT_Vector3d(4, 5, 6));
}

// ---- circle ---------------------------------------------------------------

TEST(ElementCircle, InitAndAngles) {
    CKT_Circle c;
    ASSERT_EQ(c.init(MKT_Vector3d(1, 2, 3), 2.0), 1);
    double start = -1, end = -1;
    c.get_angle(start, end);
    EXPECT_EQ(start, 0.0);
    EXPECT_DOUBLE_EQ(end, 2 * kPi);
    // Radius times sweep: 2 * 2 pi.
    EXPECT_DOUBLE_EQ(c.inq_length(), 4 * kPi);

    // NaN compares false with everything, so a plain "radius <= 0" test would let it through, and
    // HUGE_VAL is infinity.
    for (double bad : {0.0, -1.0, std::nan(""), HUGE_VAL}) {
        EXPECT_EQ(c.init(MKT_Vector3d(9, 9, 9), bad), 0) << bad;
    }
    EXPECT_EQ(c.get_center(), MKT_Vector3d(1, 2, 3));
    EXPECT_EQ(c.get_radius(), 2.0);

    // The end must lie after the start by at most one full turn. A negative start is fine, and -pi
    // to pi is exactly one turn.
    const struct {
        double start, end;
        int accepted;
    } arcs[] = {{0, kPi / 2, 1}, {-kPi, kPi, 1}, {1, 1, 0}, {2, 1, 0}, {0, 2 * kPi + 0.1, 0}, {NAN, 1, 0}};
    for (const auto& a : arcs) {
        CKT_Circle arc;
        arc.init(MKT_Vector3d(0, 0, 0), 1.0);
        EXPECT_EQ(arc.set_angle(a.start, a.end), a.accepted) << a.start << " " << a.end;
        arc.get_angle(start, end);
        // A refused arc keeps the start of 0 that init gave it.
        EXPECT_EQ(start, a.accepted ? a.start : 0.0);
    }
}

TEST(ElementCircle, PointsLengthAndShift) {
    // Radius 10 in the global x-z plane (x axis (1,0,0), y axis (0,0,1)).
    CKT_Circle c;
    c.init(MKT_ReferencePlane({0, 5, 0}, {1, 0, 0}, {0, 0, 1}), 10.0);
    c.set_angle(0, kPi);
    MKT_Vector3d p;
    // At pi / 2 the point is the centre plus 10 along the plane's y axis, which here is the global
    // z.
    c.inq_point(kPi / 2, p);
    expect_vec_near(p, {0, 5, 10});
    c.inq_point(4.0, p);  // beyond the end: the end point
    expect_vec_near(p, {-10, 5, 0});
    EXPECT_DOUBLE_EQ(c.inq_length(), 10 * kPi);
    // Limits in reverse order still give a positive length: 10 * pi / 2.
    EXPECT_DOUBLE_EQ(c.inq_length(kPi / 2, 0), 5 * kPi);

    double u = 0;
    // A distance becomes an angle when divided by the radius: 5 pi / 10 = pi / 2.
    EXPECT_EQ(c.inq_point_shift_location(0, 5 * kPi, u), 1);
    EXPECT_NEAR(u, kPi / 2, 1e-12);
    // -20 / 10 is -2 radians, and pi / 2 - 2 is about -0.43. That lies before the start, so the
    // result is the start itself and the return value is 0.
    EXPECT_EQ(c.inq_point_shift_location(kPi / 2, -20, u), 0);
    EXPECT_EQ(u, 0.0);
    EXPECT_EQ(c.inq_point_shift_location(kPi / 2, 100, u), 0);
    EXPECT_EQ(u, kPi);
}

TEST(ElementCircle, BoundingBoxesOfCirclesAndArcs) {
    CKT_Circle whole;
    whole.init(MKT_Vector3d(1, 2, 3), 2.0);
    // The circle lies flat, so the box has no thickness in z.
    expect_box(whole, {-1, 0, 3}, {3, 4, 3});

    const double h = std::sqrt(0.5);
    // An arc's box holds its two end points and those of the extreme points at 0, 90, 180 and 270
    // degrees that the sweep passes. The fourth arc runs from 135 to 405 degrees and misses 90, so
    // its top is the end point at h. The last starts 0.1 past 180 degrees and so reaches only
    // -cos(0.1) in x, not -1.
    const struct {
        double start, end;
        MKT_Vector3d low, high;
    } arcs[] = {
        {0, kPi / 2, {0, 0, 0}, {1, 1, 0}},                        // first quadrant
        {kPi / 4, 3 * kPi / 4, {-h, h, 0}, {h, 1, 0}},             // over the top
        {-kPi / 4, kPi / 4, {h, -h, 0}, {1, h, 0}},                // across the x axis
        {3 * kPi / 4, 9 * kPi / 4, {-1, -1, 0}, {1, h, 0}},        // three quarters, not the top
        {kPi + 0.1, 3 * kPi / 2, {-std::cos(0.1), -1, 0}, {0, -std::sin(0.1), 0}},
    };
    for (const auto& a : arcs) {
        CKT_Circle arc;
        arc.init(MKT_Vector3d(0, 0, 0), 1.0);
        ASSERT_EQ(arc.set_angle(a.start, a.end), 1);
        SCOPED_TRACE(a.start);
        expect_box(arc, a.low, a.high, 1e-12);
    }

    // A tilted circle: x axis (1,0,0), y axis (0, cos 30, sin 30), radius 10.
    CKT_Circle tilted;
    // In each global direction the box reaches 10 * sqrt(x * x + y * y), with x and y that
    // component of the two axes: 10 in x, about 8.66 in y and 5 in z.
    tilted.init(MKT_ReferencePlane({0, 0, 0}, {1, 0, 0}, {0, std::cos(kPi / 6), std::sin(kPi / 6)}), 10.0);
    expect_box(tilted, {-10, -10 * std::cos(kPi / 6), -5}, {10, 10 * std::cos(kPi / 6), 5}, 1e-9);
}

// ---- text -----------------------------------------------------------------

TEST(ElementString, PlacementCodesPutTheBoxAroundTheOrigin) {
    // "AB" is two columns: a box 2w by h with w = 10, h = 30.
    const struct {
        // Codes go in threes: 1 to 3 put the left edge on the origin, 4 to 6 the middle, 7 to 9
        // the right edge. Within each three come bottom, middle, top. Code 8 is right and middle,
        // so the 20 by 30 box starts at (-20, -15).
        long code;
        double x0, y0;
    } cases[] = {{1, 0, 0},    {2, 0, -15},   {3, 0, -30},   {4, -10, 0},  {5, -10, -15},
                 {6, -10, -30}, {7, -20, 0},  {8, -20, -15}, {9, -20, -30}};
    for (const auto& c : cases) {
        CKT_String s;
        s.set_string("AB");
        s.set_text_size(10, 30);
        ASSERT_EQ(s.set_placement(c.code), 1);
        s.set_position({100, 200, 5});
        SCOPED_TRACE(c.code);
        expect_box(s, {100 + c.x0, 200 + c.y0, 5}, {100 + c.x0 + 20, 200 + c.y0 + 30, 5});
    }
}

TEST(ElementString, ChineseCharactersTakeTwoColumnsAndEmptyTextHasNoBox) {
    CKT_String s;
    s.set_string("柱C1");  // 2 + 2 columns
    s.set_text_size(5, 8);
    // Four columns of 5 give 20. Counting characters would give 15, and counting UTF-8 bytes 25.
    expect_box(s, {0, 0, 0}, {20, 8, 0});

    // Laid in a plane turned 90 degrees about z: the text reads along y.
    s.set_plane(MKT_ReferencePlane({1, 1, 0}, {0, 1, 0}, {-1, 0, 0}));
    // The text's width now runs along +y, from 1 to 21, and its height along -x, from 1 down to
    // -7.
    expect_box(s, {-7, 1, 0}, {1, 21, 0});

    CKT_String empty;
    MKT_RangeUVW box(MKT_Vector3d(1, 1, 1), MKT_Vector3d(2, 2, 2));
    EXPECT_EQ(empty.inq_bounding_box(box), 0);
    EXPECT_EQ(box.get_low(), MKT_Vector3d(1, 1, 1));
}

TEST(ElementString, RefusedSizesPlacementsAndBits) {
    CKT_String s;
    EXPECT_EQ(s.set_text_size(0, 5), 0);
    EXPECT_EQ(s.set_text_size(5, -1), 0);
    EXPECT_EQ(s.set_text_size(NAN, 5), 0);
    // A new text is 10 by 10. One bad value refuses the whole call, so the valid 5 beside it is
    // not taken either.
    EXPECT_EQ(s.get_text_width(), 10.0);
    EXPECT_EQ(s.get_text_height(), 10.0);
    EXPECT_EQ(s.set_placement(0), 0);
    EXPECT_EQ(s.set_placement(10), 0);
    EXPECT_EQ(s.get_placement(), 1);

    s.set_mmOption(0xFFFFFFFFu);
    // Clearing bit 17 takes away 0x20000, leaving 0xFFFDFFFF. Bits 32 and -1 lie outside the word
    // and must be ignored; in C++ a shift by such an amount is undefined.
    s.set_option_bit(17, 0);
    s.set_option_bit(32, 0);
    s.set_option_bit(-1, 0);
    EXPECT_EQ(s.get_mmOption(), 0xFFFDFFFFu);
    EXPECT_EQ(s.get_option_bit(17), 0);
    EXPECT_EQ(s.get_option_bit(31), 1);
}

// ---- transform and mirror -------------------------------------------------

// A plane at (100, 50, 0) turned 90 degrees about z: local (x, y, z) lands
// on (100 - y, 50 + x, z).
MKT_ReferencePlane turned_plane() { return MKT_ReferencePlane({100, 50, 0}, {0, 1, 0}, {-1, 0, 0}); }

TEST(ElementTransform, EveryKindMapsThroughThePlaneThenTheOffset) {
    MKT_ReferencePlane plane = turned_plane();
    MKT_Vector3d offset(0, 0, 10);

    CKT_Point3d point(MKT_Vector3d(1, 2, 3));
    // A null offset means no offset. (1, 2, 3) goes to (100 - 2, 50 + 1, 3).
    point.transform(plane, nullptr);
    expect_vec_near(point.get_point(), {98, 51, 3});
    // This starts from the moved point: (100 - 51, 50 + 98, 3 + 10).
    point.transform(plane, &offset);
    expect_vec_near(point.get_point(), {49, 148, 13});

    CKT_Polyline polyline;
    polyline.init_line({0, 0, 0}, {10, 0, 0});
    polyline.transform(plane, &offset);
    expect_vec_near(polyline.inq_data()[0], {100, 50, 10});
    expect_vec_near(polyline.inq_data()[1], {100, 60, 10});

    CKT_Circle circle;
    circle.init(MKT_Vector3d(10, 0, 0), 5.0);
    circle.transform(plane, nullptr);
    expect_vec_near(circle.get_center(), {100, 60, 0});
    MKT_Vector3d p;
    // The axes must turn along with the centre: with the old x axis this point would be (105, 60,
    // 0).
    circle.inq_point(0, p);  // local (15, 0, 0)
    expect_vec_near(p, {100, 65, 0});
    EXPECT_EQ(circle.get_radius(), 5.0);

    CKT_String text;
    text.set_string("A");
    text.set_position({10, 0, 0});
    text.transform(plane, nullptr);
    expect_vec_near(text.get_position(), {100, 60, 0});
    expect_vec_near(text.get_plane().get_xaxis(), {0, 1, 0});
    EXPECT_EQ(text.get_text_width(), 10.0);
}

TEST(ElementTransform, MirrorReflectsInThePlane) {
    // The plane x = 10 (its x-y plane holds the global y and z directions).
    MKT_ReferencePlane mirror_plane({10, 0, 0}, {0, 1, 0}, {0, 0, 1});

    // In this plane x becomes 20 - x and y and z stay: 13 lies 3 beyond the plane, so its image
    // lies 3 before it, at 7.
    CKT_Point3d point(MKT_Vector3d(13, 4, 5));
    point.mirror(mirror_plane);
    expect_vec_near(point.get_point(), {7, 4, 5});

    CKT_Polyline polyline;
    polyline.init(3, {{0, 0, 0}, {12, 1, 1}});
    polyline.mirror(mirror_plane);
    expect_vec_near(polyline.inq_data()[0], {20, 0, 0});
    expect_vec_near(polyline.inq_data()[1], {8, 1, 1});

    // Every point of a mirrored arc is the mirror image of the original's.
    CKT_Circle arc;
    arc.init(MKT_Vector3d(15, 3, 0), 2.0);
    arc.set_angle(0.3, 2.5);
    CKT_Circle mirrored;
    // Copying from the same kind takes the geometry as well, which leaves the original arc for
    // comparison.
    mirrored.copy(&arc);
    mirrored.mirror(mirror_plane);
    // Both arcs are asked at the same u, so mirroring must keep the parameters: the start stays
    // the start.
    for (double u : {0.3, 1.0, 2.5}) {
        MKT_Vector3d a, b;
        arc.inq_point(u, a);
        mirrored.inq_point(u, b);
        expect_vec_near(b, {20 - a.x, a.y, a.z});
    }
    // The sweep passes pi / 2, so the top is 3 + 2 = 5, while the lowest point is the start.
    // Mirroring swaps the sides: the start, rightmost before, now gives the low x.
    expect_box(mirrored, {20 - (15 + 2 * std::cos(0.3)), 3 + 2 * std::sin(0.3), 0},
               {20 - (15 + 2 * std::cos(2.5)), 5, 0});

    CKT_String text;
    text.set_string("A");
    text.set_position({12, 0, 0});
    text.mirror(mirror_plane);
    expect_vec_near(text.get_position(), {8, 0, 0});
    // The x axis is reflected too, so the text runs towards -x from its new position.
    expect_vec_near(text.get_plane().get_xaxis(), {-1, 0, 0});
}

}  // namespace

// ---- extruded solid ----------------------------------------------------------

#include "CVORN_SolidModel_Extrude.h"
#include "MKT_ReferencePlane.h"

namespace {

// Whether an extrusion of this outline makes a solid.
int solid_made(const std::vector<MKT_Vector3d>& outline) {
    CVORN_SolidModel_Extrude solid;
    MKT_ReferencePlane plane;
    // -1 keeps an outline that set refuses apart from the 0 of one that init_model makes no solid
    // of.
    if (!solid.set(plane, outline, 100.0)) return -1;
    return solid.init_model();
}

// Outlines of the same size that differ only in one point, one of them flat
// (no area), asked in turn and again after more outlines than a thread
// keeps answers for: each gets its own answer.
TEST(ElementExtrude, EachOutlineGetsItsOwnAnswer) {
    const std::vector<MKT_Vector3d> square{{-20, -30, 0}, {20, -30, 0}, {20, 30, 0}, {-20, 30, 0}, {-20, -30, 0}};
    // All points lie on y = -30. The list has as many points as the square, so the count cannot
    // tell them apart.
    const std::vector<MKT_Vector3d> flat{{-20, -30, 0}, {20, -30, 0}, {60, -30, 0}, {100, -30, 0}, {-20, -30, 0}};
    std::vector<MKT_Vector3d> signed_zero = square;
    // -0.0 equals 0.0 but has other bits, so comparing by value and comparing by bytes disagree on
    // this outline. The answer must be the same either way.
    signed_zero[0].z = -0.0;
    std::vector<MKT_Vector3d> flat_zero = flat;
    flat_zero[0].z = -0.0;
    // Solid and flat outlines take turns, so an answer carried over from the outline before would
    // be wrong.
    const struct {
        const std::vector<MKT_Vector3d>* outline;
        int made;
    } cases[] = {{&square, 1}, {&flat, 0}, {&square, 1}, {&signed_zero, 1}, {&flat_zero, 0}, {&flat, 0}};
    for (int round = 0; round < 2; ++round) {
        for (const auto& each : cases) EXPECT_EQ(solid_made(*each.outline), each.made) << "round " << round;
        // More outlines than are kept, each a solid, the last flat.
        for (int k = 1; k <= 12; ++k) {
            std::vector<MKT_Vector3d> wider = square;
            // Only x is stretched, from 1.125 times at k = 1 to 2.5 times at k = 12, so the twelve
            // outlines all differ and all have area.
            for (MKT_Vector3d& p : wider) p.x *= 1.0 + k / 8.0;
            EXPECT_EQ(solid_made(wider), 1) << k;
        }
        EXPECT_EQ(solid_made(flat), 0);
    }
}

}  // namespace
