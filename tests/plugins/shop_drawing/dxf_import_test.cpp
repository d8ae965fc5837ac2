// The DXF import's parts: the B-spline kit against hand-worked points, the
// ellipse and circle arcs made from end points, the converters over one
// table of elements, and the reader's refusals of damaged files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "CDxfIN.h"
#include "CDxfOut.h"
#include "CKT_Circle.h"
#include "CKT_Curve_Primary.h"
#include "CKT_Ellipse.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "IwBSplineCurve.h"
#include "dxf_import_converters.h"
#include "record_archive.h"
#include "temp_dir.h"

namespace {

// NaN compares false with everything, so a plain "x <= 0" test lets it through. The cases below
// put it into knots, points, centres and coordinate lists to show that each place tests for finite
// numbers itself.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// This is cos 45°, about 0.7071. It serves both as the middle weight that turns a quadratic into a
// quarter circle and as the x and y of that circle's middle point.
const double kHalfRoot2 = std::sqrt(0.5);

// The checks are EXPECT, not ASSERT, so one failure still reports all three coordinates. A NaN in
// either vector fails too, because its difference is never within the tolerance.
void expect_near(const MKT_Vector3d& a, const MKT_Vector3d& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A spline element as the reader gives it: the points, then the knot
// values, their multiplicities and the weights.
CDxf_Element spline_element(long order, const std::vector<MKT_Vector3d>& points, const std::vector<double>& knots,
                            const std::vector<double>& mult, const std::vector<double>& weights) {
    // The list has no separators, so the converter can split it only by the three counts. Three
    // points, two knots and no weights give 9 + 2 + 2 + 0 = 13 numbers, the 13 that a refusal in
    // the converter table quotes. There is no separate count for the multiplicities: the knot
    // count covers both runs, so knots and mult must have the same length. Multiplicities are
    // doubles here because they share the list, which is what lets a case pass 2.5.
    CDxf_Element e;
    e.mo_Kind = "Spline";
    for (const MKT_Vector3d& p : points) e.mo_Coords.insert(e.mo_Coords.end(), {p.x, p.y, p.z});
    e.mo_Coords.insert(e.mo_Coords.end(), knots.begin(), knots.end());
    e.mo_Coords.insert(e.mo_Coords.end(), mult.begin(), mult.end());
    e.mo_Coords.insert(e.mo_Coords.end(), weights.begin(), weights.end());
    e.ml_PointCount = static_cast<long>(points.size());
    e.ml_KnotCount = static_cast<long>(knots.size());
    e.ml_WeightCount = static_cast<long>(weights.size());
    e.ml_Order = order;
    return e;
}

// Only the kind and the coordinates are set. Counts, sizes, angle and flag keep the element's own
// defaults, so a case that depends on one of them must set it afterwards.
CDxf_Element element(const char* kind, std::vector<double> coords) {
    CDxf_Element e;
    e.mo_Kind = kind;
    e.mo_Coords = std::move(coords);
    return e;
}

}  // namespace

// Hand-worked: a quadratic Bezier at its middle is P0/4 + P1/2 + P2/4; the
// rational quadratic of weights 1, cos 45°, 1 is the quarter circle, its
// middle at 45°; the clamped cubic of knots 0,0,0,0,1,2,2,2,2 has the
// basis 1/4, 1/2, 1/4 of points 1..3 at u = 1.
TEST(BSplineKit, PointsAgainstHandWorkedValues) {
    // Knots are distinct values with their multiplicities alongside, and the multiplicities must
    // add up to points plus order: 4 + 1 + 4 = 9 for the cubic's 5 points of order 4. For the
    // quarter circle at 0.5 each coordinate is (0.25 + 0.35355) / (0.25 + 0.35355 + 0.25) =
    // 0.7071. The line runs over 5 to 7, so 6.5 is three quarters of the way and gives 7.5. A
    // parameter of 7 on a range ending at 1 must give the end point.
    struct Case {
        const char* what;
        long order;
        std::vector<MKT_Vector3d> points;
        std::vector<double> knots;
        std::vector<long> mult;
        std::vector<double> weights;
        double u;
        MKT_Vector3d expected;
    } cases[] = {
        {"Bezier middle", 3, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {}, 0.5, {1, 1, 0}},
        {"Bezier start", 3, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {}, 0.0, {0, 0, 0}},
        {"Bezier end, past the range", 3, {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {}, 7.0, {2, 0, 0}},
        {"quarter circle at 45°", 3, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {0, 1}, {3, 3}, {1, kHalfRoot2, 1}, 0.5,
         {kHalfRoot2, kHalfRoot2, 0}},
        {"cubic at its inner knot", 4, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 5}}, {0, 1, 2},
         {4, 1, 4}, {}, 1.0, {2, 0.5, 0}},
        {"cubic at its end", 4, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 5}}, {0, 1, 2}, {4, 1, 4}, {},
         2.0, {4, 0, 5}},
        {"line of order 2", 2, {{0, 0, 0}, {10, 0, 0}}, {5, 7}, {2, 2}, {}, 6.5, {7.5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The weights go in by pointer, and an empty vector stands for a curve without weights.
        // The message is printed only when no curve comes back.
        auto curve = IwBSplineCurve::CreateCanonical(3, c.order, c.points, c.knots, c.mult, &c.weights, error);
        ASSERT_TRUE(curve) << error;
        expect_near(curve->evaluate(c.u), c.expected);
    }
}

TEST(BSplineKit, CountsThatDisagreeAreRefused) {
    // Every case in the table uses these three points, so a valid set of multiplicities adds up to
    // 3 plus the order.
    const std::vector<MKT_Vector3d> three = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
    // Most rows break one rule and keep the sum right, so that the sum check cannot be what
    // refuses them. Order 1 has 1 + 1 + 1 + 1 = 4 = 3 + 1, order 4 has 4 + 3 = 7 = 3 + 4, and the
    // multiplicity of 0 sits in 3 + 0 + 3 = 6. Order 0 also has a wrong sum, yet the message must
    // name the order. Positions in the messages count from 1, so the second knot is "knot 2".
    struct Case {
        const char* what;
        long order;
        std::vector<double> knots;
        std::vector<long> mult;
        std::vector<double> weights;
        const char* says;
    } cases[] = {
        {"multiplicities one short", 3, {0, 1}, {3, 2}, {}, "add up to 5, not the 3 points plus the order 3"},
        {"order 0", 0, {0, 1}, {3, 3}, {}, "order 0"},
        {"order 1", 1, {0, 1, 2, 3}, {1, 1, 1, 1}, {}, "order 1"},
        {"order above the points", 4, {0, 1}, {4, 3}, {}, "fewer than the order"},
        {"knots falling", 3, {1, 0}, {3, 3}, {}, "knot 2 does not rise"},
        {"a multiplicity of 0", 3, {0, 0.5, 1}, {3, 0, 3}, {}, "multiplicity 0"},
        {"two weights for three points", 3, {0, 1}, {3, 3}, {1, 1}, "2 weights for 3 points"},
        {"a weight of 0", 3, {0, 1}, {3, 3}, {1, 0, 1}, "weight 2 is not above 0"},
        {"a NaN knot", 3, {0, kNaN}, {3, 3}, {}, "knot 2 is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Both halves matter: no curve may come back, and the text must name the rule the case
        // breaks, or a refusal for some other reason would pass unnoticed.
        EXPECT_FALSE(IwBSplineCurve::CreateCanonical(3, c.order, three, c.knots, c.mult, &c.weights, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    std::string error;
    // A null pointer for the weights is accepted as "no weights" here, so the refusal has to come
    // from the NaN in the second point.
    EXPECT_FALSE(IwBSplineCurve::CreateCanonical(3, 2, {{0, 0, 0}, {kNaN, 0, 0}}, {0, 1}, {2, 2}, nullptr, error));
    EXPECT_NE(error.find("control point 2"), std::string::npos) << error;
}

// The eccentric angles of the end points make the arc; points off the
// ellipse make none (the converter then draws the chord).
TEST(EllipseRecord, ArcFromEndPoints) {
    // Turned by 90°, the half axis of 4 points along +y and the half axis of 2 along -x. From the
    // centre (10, 0, 0) their ends are (10, 4, 0) and (8, 0, 0), the points used below.
    CKT_Ellipse e;
    ASSERT_EQ(e.set_center({10, 0, 0}, 4, 2, std::numbers::pi / 2), 1);  // first axis along y
    MKT_Vector3d p;
    e.inq_point(0, p);
    expect_near(p, {10, 4, 0});
    // From the end of the first axis to the end of the second, a quarter.
    ASSERT_EQ(e.set_angle_geometry({10, 4, 0}, {8, 0, 0}), 1);
    // The angles are eccentric ones, measured from the first axis and not from the x axis. The
    // start is therefore 0 although the point lies straight above the centre.
    double a0, a1;
    e.get_angle(a0, a1);
    EXPECT_NEAR(a0, 0, 1e-12);
    EXPECT_NEAR(a1, std::numbers::pi / 2, 1e-12);
    // The point (9, 0, 0) lies on the second axis but only 1 from the centre, where the ellipse is
    // 2 away, so it is inside and no arc can end there.
    EXPECT_EQ(e.set_angle_geometry({10, 4, 0}, {9, 0, 0}), 0);
    // One end point twice: the whole ellipse, whose length is Ramanujan's
    // pi (3(a + b) - sqrt((3a + b)(a + 3b))) = 19.3769 for a = 4, b = 2.
    ASSERT_EQ(e.set_angle_geometry({10, 4, 0}, {10, 4, 0}), 1);
    // The tolerance is wider than elsewhere because the expected length is itself a rounded value
    // of an approximation.
    EXPECT_NEAR(e.inq_length(), 19.3769, 1e-3);
    EXPECT_EQ(e.set_center({0, 0, 0}, 0, 2, 0), 0);
    EXPECT_EQ(e.set_center({kNaN, 0, 0}, 1, 2, 0), 0);
}

// The stored ellipse reads back the same; stored sizes of 0 are refused.
TEST(EllipseRecord, StoredFormReadsBack) {
    CKT_Ellipse e;
    ASSERT_EQ(e.set_center({1, 2, 3}, 6, 2, 0.5), 1);
    ASSERT_EQ(e.set_angle(0.25, 2.0), 1);
    CKT_Ellipse back;
    EXPECT_EQ(vorn_test::load_record(vorn_test::store_record(e), back), 0u);
    MKT_Vector3d a, b;
    // The first and last parameters are the arc's own ends and 1.0 lies between them. Comparing
    // points instead of fields tests the plane, both sizes and the rotation at once.
    for (double u : {0.25, 1.0, 2.0}) {
        e.inq_point(u, a);
        back.inq_point(u, b);
        expect_near(a, b);
    }
    // A second ellipse is stored so that its bytes can be damaged without touching the one
    // compared above.
    CKT_Ellipse flat;
    ASSERT_EQ(flat.set_center({0, 0, 0}, 6, 2, 0), 1);
    std::string bytes = vorn_test::store_record(flat);
    // The second size is the second double after the plane.
    const size_t at = bytes.size() - 3 * sizeof(double);
    const double zero = 0;
    // Eight bytes replace eight bytes, so everything after them stays in place and the load meets
    // a wrong value, not a shifted record.
    bytes.replace(at, sizeof zero, reinterpret_cast<const char*>(&zero), sizeof zero);
    CKT_Ellipse refused;
    // The loader reports a bad value by throwing a CString, unlike set_center, which returns 0.
    EXPECT_THROW(vorn_test::load_record(bytes, refused), CString);
}

TEST(CircleRecord, ArcFromEndPoints) {
    // The start (0, 5, 0) is at 90° and the end (5, 0, 0) at 0°. Counter-clockwise the way is
    // 270°, clockwise it is 90°. In both directions a1 - a0 comes out positive, so the direction
    // shows only in the size of the span.
    CKT_Circle c;
    ASSERT_EQ(c.init({0, 0, 0}, 5), 1);
    double a0, a1;
    ASSERT_EQ(c.set_angle({0, 5, 0}, {5, 0, 0}, 1), 1);  // counter-clockwise: three quarters
    c.get_angle(a0, a1);
    EXPECT_NEAR(a1 - a0, 1.5 * std::numbers::pi, 1e-12);
    ASSERT_EQ(c.set_angle({0, 5, 0}, {5, 0, 0}, 0), 1);  // clockwise: one quarter
    c.get_angle(a0, a1);
    EXPECT_NEAR(a1 - a0, 0.5 * std::numbers::pi, 1e-12);
    // A start point 4 from the centre of a circle of radius 5 is refused. So is one end point
    // given twice, where the ellipse takes the same input as the whole curve.
    EXPECT_EQ(c.set_angle({0, 4, 0}, {5, 0, 0}, 1), 0);
    EXPECT_EQ(c.set_angle({0, 5, 0}, {0, 5, 0}, 1), 0);
}

// Every converter over one table of elements: the record it makes, or why
// it makes none.
TEST(DxfConverters, TableOfElements) {
    using Converter = CRecord* (*)(CDxf_Element*, std::string*);
    // An angle of exactly 2 pi marks an arc whose start and end follow the centre in the list,
    // while other values make a full circle. That is why the case at 2 pi + 0.0001 can carry the
    // centre alone. With the flag at 1 the way from (5, 0, 0) to (0, 5, 0) is counter-clockwise, a
    // quarter or 1.570796.
    auto arc = [](double angle, std::vector<double> coords) {
        CDxf_Element e = element("Circle", std::move(coords));
        e.md_Radius = 5;
        e.md_Angle = angle;
        e.mn_Flag = 1;
        return e;
    };
    // The list holds the centre, the start and the end, in that order. With sizes 4 and 2, the
    // points (4, 0, 0) and (0, 2, 0) are the ends of the two axes and so a quarter apart, while
    // (0, 3, 0) is off the curve.
    auto ellipse = [](std::vector<double> coords, double a, double b) {
        CDxf_Element e = element("Ellipse", std::move(coords));
        e.md_Size1 = a;
        e.md_Size2 = b;
        return e;
    };
    // The first size is the height and the second the width, so text(3, 2, ...) shows as "2x3"
    // with the width first. From the flag 0x0105 the record must keep placement 5, without the
    // higher byte.
    auto text = [](double h, double w, int16_t flag, double rotation) {
        CDxf_Element e = element("String", {1, 2, 3});
        e.mo_Text = "二樓 2F";
        e.md_Size1 = h;
        e.md_Size2 = w;
        e.mn_Flag = flag;
        e.md_Rotation = rotation;
        return e;
    };
    // The count is given apart from the coordinates so that a case can claim more points than the
    // list holds.
    auto polyline = [](long count, std::vector<double> coords) {
        CDxf_Element e = element("Ployline", std::move(coords));
        e.ml_PointCount = count;
        return e;
    };
    const std::vector<MKT_Vector3d> quad = {{0, 0, 0}, {1, 2, 0}, {2, 0, 0}};
    // These are the control points of a quarter of the unit circle. They make that circle only
    // together with the weights 1, 0.7071, 1.
    const std::vector<MKT_Vector3d> arc3 = {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // One row drives either outcome. With a class name in "made", the text in "says" must appear
    // in what the record shows; with null there, it must appear in the reason for the refusal.
    struct Case {
        const char* what;
        Converter convert;
        CDxf_Element e;
        const char* made;  // class made, or null
        const char* says;  // why none, or what the record shows
    };
    // The table is not const because the converters take a pointer to a changeable element and the
    // loop sets a colour in each one.
    Case cases[] = {
        {"point", dxfin_Point3d, element("Point3d", {1, 2, 3}), "CKT_Point3d", "point=1.000000, 2.000000, 3.000000;"},
        {"point without coordinates", dxfin_Point3d, element("Point3d", {}), nullptr, "needs 1 point"},
        {"point of NaN", dxfin_Point3d, element("Point3d", {1, kNaN, 3}), nullptr, "number 2 of its list is not finite"},
        {"polyline", dxfin_Ployline, polyline(3, {0, 0, 0, 1, 0, 0, 1, 1, 0}), "CKT_Polyline", "np=3;"},
        {"polyline claiming more points", dxfin_Ployline, polyline(1000000000, {0, 0, 0}), nullptr,
         "needs 1000000000 points"},
        {"polyline of no points", dxfin_Ployline, polyline(0, {}), nullptr, "no points"},
        // Three times this count wraps round to 2 in 64 bits.
        {"polyline of a count that wraps", dxfin_Ployline, polyline(6148914691236517206L, {0, 0, 0}), nullptr,
         "needs 6148914691236517206 points"},
        {"circle", dxfin_Circle, arc(0, {1, 2, 0}), "CKT_Circle", "r=5.000000;"},
        {"circle of radius 0", dxfin_Circle, [&] { auto e = arc(0, {1, 2, 0}); e.md_Radius = 0; return e; }(),
         nullptr, "not above 0"},
        {"arc", dxfin_Circle, arc(2 * std::numbers::pi, {0, 0, 0, 5, 0, 0, 0, 5, 0}), "CKT_Circle", "arc 1.570796"},
        {"angle 2 pi + 0.0001 stays a circle", dxfin_Circle, arc(2 * std::numbers::pi + 0.0001, {0, 0, 0}),
         "CKT_Circle", "arc 6.283185"},
        {"arc whose ends are off the circle: the chord", dxfin_Circle,
         arc(2 * std::numbers::pi, {0, 0, 0, 5, 0, 0, 0, 4, 0}), "CKT_Polyline", "np=2;"},
        {"arc without its end points", dxfin_Circle, arc(2 * std::numbers::pi, {0, 0, 0}), nullptr, "needs 3 points"},
        {"ellipse arc", dxfin_Ellipse, ellipse({0, 0, 0, 4, 0, 0, 0, 2, 0}, 4, 2), "CKT_Ellipse", "arc 1.570796"},
        {"ellipse whose ends are off it: the chord", dxfin_Ellipse, ellipse({0, 0, 0, 4, 0, 0, 0, 3, 0}, 4, 2),
         "CKT_Polyline", "np=2;"},
        {"ellipse of size 0", dxfin_Ellipse, ellipse({0, 0, 0, 4, 0, 0, 0, 2, 0}, 4, 0), nullptr, "not both above 0"},
        {"spline", dxfin_Spline, spline_element(3, quad, {0, 1}, {3, 3}, {}), "CKT_Curve_Primary", "plain"},
        {"spline with weights", dxfin_Spline, spline_element(3, arc3, {0, 1}, {3, 3}, {1, kHalfRoot2, 1}),
         "CKT_Curve_Primary", "rational"},
        {"spline of order 0", dxfin_Spline, spline_element(0, quad, {0, 1}, {3, 3}, {}), nullptr, "order 0"},
        {"spline multiplicities one short", dxfin_Spline, spline_element(3, quad, {0, 1}, {3, 2}, {}), nullptr,
         "add up to 5, not the 3 points plus the order 3"},
        {"spline of a fractional multiplicity", dxfin_Spline, spline_element(3, quad, {0, 1}, {3, 2.5}, {}), nullptr,
         "multiplicity 2.5"},
        {"spline with two weights for three points", dxfin_Spline, spline_element(3, quad, {0, 1}, {3, 3}, {1, 1}),
         nullptr, "2 weights for 3 points"},
        {"spline claiming 10^9 points", dxfin_Spline,
         [&] { auto e = spline_element(3, quad, {0, 1}, {3, 3}, {}); e.ml_PointCount = 1000000000; return e; }(),
         nullptr, "the list holds 13"},
        {"spline of a point count that wraps", dxfin_Spline,
         [] {
             // The list has exactly two numbers because three times this count wraps round to 2 in
             // 64 bits. A converter that compared the wrapped product with the list's length would
             // find them equal and read far past the end.
             CDxf_Element e = element("Spline", {0, 0});
             e.ml_PointCount = 6148914691236517206L;
             e.ml_Order = 3;
             return e;
         }(),
         nullptr, "6148914691236517206 points, 0 knots and 0 weights claimed, the list holds 2 numbers"},
        {"spline of a negative knot count", dxfin_Spline,
         [&] { auto e = spline_element(3, quad, {0, 1}, {3, 3}, {}); e.ml_KnotCount = -2; return e; }(), nullptr,
         "a negative count"},
        {"spline of a NaN point", dxfin_Spline, spline_element(3, {{0, 0, 0}, {kNaN, 2, 0}, {2, 0, 0}}, {0, 1}, {3, 3}, {}),
         nullptr, "number 4 of its list is not finite"},
        {"text", dxfin_String, text(3, 2, 0x0105, std::numbers::pi / 2), "CKT_String", "text 二樓 2F 2x3 @5"},
        {"text of height 0", dxfin_String, text(0, 2, 1, 0), nullptr, "not both above 0"},
        {"text of placement 12", dxfin_String, text(3, 2, 12, 0), nullptr, "placement 12"},
        {"text of 10 000 characters", dxfin_String,
         [&] { auto e = text(3, 2, 1, std::numbers::pi / 2); e.mo_Text = std::string(10000, 'x').c_str(); return e; }(), "CKT_String",
         "text of 10000"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Red sits in the lowest byte of the colour value, so 0x0000FF must come out as red 1.0
        // and green 0.0. A reading with the bytes the other way round would give blue.
        c.e.mu_Color = 0x0000FF;  // red
        std::string why;
        // The converter hands over a raw pointer that the caller owns, or null with the reason in
        // "why".
        std::unique_ptr<CRecord> r(c.convert(&c.e, &why));
        if (!c.made) {
            EXPECT_FALSE(r);
            EXPECT_NE(why.find(c.says), std::string::npos) << why;
            continue;
        }
        ASSERT_TRUE(r) << why;
        // The class name is compared because a Circle or Ellipse element may properly become a
        // CKT_Polyline: when its end points are off the curve, the chord is drawn instead.
        EXPECT_STREQ(r->GetRuntimeClass()->m_lpszClassName, c.made);
        float red, green, blue;
        r->get_color(red, green, blue);
        EXPECT_EQ(red, 1.0f);
        EXPECT_EQ(green, 0.0f);
        std::string shown;
        // Position and axis are compared with fixed values, so each text case that makes a record
        // must use the helper's point (1, 2, 3) and a rotation of pi / 2, which turns the x axis
        // to (0, 1, 0). A case with another rotation would fail here even if its record were
        // right.
        if (auto* s = dynamic_cast<CKT_String*>(r.get())) {
            const MKT_Vector3d x = s->get_plane().get_xaxis();
            expect_near(s->get_position(), {1, 2, 3});
            expect_near(x, {0, 1, 0});
            shown = s->get_string().GetLength() == 10000
                        ? "text of 10000"
                        : "text " + s->get_string().str() + " " + std::to_string(static_cast<int>(s->get_text_width())) +
                              "x" + std::to_string(static_cast<int>(s->get_text_height())) + " @" +
                              std::to_string(s->get_placement());
        } else if (auto* sp = dynamic_cast<CKT_Curve_Primary*>(r.get())) {
            shown = sp->get_pCurve()->is_rational() ? "rational" : "plain";
        } else if (auto* ci = dynamic_cast<CKT_Circle*>(r.get())) {
            // Circles show both the arc's span and the listed fields, since some rows look for
            // "arc ..." and others for "r=5.000000;".
            double a0, a1;
            ci->get_angle(a0, a1);
            char buf[40];
            std::snprintf(buf, sizeof buf, "arc %.6f", a1 - a0);
            CString list;
            ci->list_2_string(list);
            shown = std::string(buf) + " " + list.str();
        } else if (auto* el = dynamic_cast<CKT_Ellipse*>(r.get())) {
            double a0, a1;
            el->get_angle(a0, a1);
            char buf[40];
            std::snprintf(buf, sizeof buf, "arc %.6f", a1 - a0);
            shown = buf;
        } else {
            // Points and polylines end up here, including the chords made from circles and
            // ellipses, and are judged by their own listing, such as "np=2;".
            CString list;
            r->list_2_string(list);
            shown = list.str();
        }
        EXPECT_NE(shown.find(c.says), std::string::npos) << shown;
    }
}

// The plan writer's SPLINE and the import's spline are one curve: a curve
// written by CDxfOut and read back by CDxfIN and the converter has the
// same order, points, weights and knots; and the record keeps them through
// its stored form.
TEST(DxfConverters, SplineWrittenAndReadBackIsTheSameCurve) {
    vorn_test::TempDir dir;
    // One curve has no weights and one is rational, so the file must carry weights when there are
    // some and the reader must not invent them when there are none.
    struct Case {
        long order;
        std::vector<MKT_Vector3d> points;
        std::vector<double> knots;
        std::vector<long> mult;
        std::vector<double> weights;
    } cases[] = {
        {4, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}, {4, 0, 5}}, {0, 1, 2}, {4, 1, 4}, {}},
        {3, {{100, 0, 0}, {100, 100, 0}, {0, 100, 0}}, {0, 1}, {3, 3}, {1, kHalfRoot2, 1}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto curve = IwBSplineCurve::CreateCanonical(3, c.order, c.points, c.knots, c.mult, &c.weights, error);
        ASSERT_TRUE(curve) << error;
        CKT_Curve_Primary record;
        // The record takes the curve over and the local pointer is empty from here on. Later
        // comparisons therefore go against the case's own numbers.
        record.set_pCurve(std::move(curve));
        CDxfOut out;
        // The writer is used in order: a new drawing, then the layer, then the element that names
        // that layer, then the save.
        ASSERT_EQ(out.open_file_new(), 1);
        out.add_layer("L1", 0x0000FF, 0);
        ASSERT_EQ(out.process_ele(&record, "L1"), 1);
        const std::string path = dir.file("spline.dxf");
        ASSERT_EQ(out.save_file(path.c_str(), "ACAD 2004", "dxf"), 1) << out.get_error().str();

        std::vector<CDxf_Element*> elements;
        CDxfIN in;
        // A SPLINE in a DXF file lists every knot, repeats included. The reader has to fold
        // 0,0,0,0,1,2,2,2,2 back into the values 0, 1, 2 with multiplicities 4, 1, 4 for the
        // comparison below to hold.
        ASSERT_EQ(in.ImportDxfFile(path.c_str(), elements), 1) << in.get_error();
        ASSERT_EQ(elements.size(), 1u);
        // The elements come as raw pointers that the caller must delete.
        std::unique_ptr<CDxf_Element> e(elements[0]);
        std::string why;
        std::unique_ptr<CRecord> back(dxfin_Spline(e.get(), &why));
        ASSERT_TRUE(back) << why;
        // The curve from the file and the original both go through the stored form, so a loss in
        // storing shows for both and a loss in the DXF only for the first.
        for (CRecord* r : {back.get(), static_cast<CRecord*>(&record)}) {
            CKT_Curve_Primary stored;
            vorn_test::load_record(vorn_test::store_record(*r), stored);
            const IwBSplineCurve* k = stored.get_pCurve();
            ASSERT_TRUE(k);
            EXPECT_EQ(k->get_order(), c.order);
            // Knots and multiplicities are whole numbers in these cases and must match exactly.
            // Weights and points get a tolerance, since a weight such as 0.7071... has been
            // through decimal text.
            EXPECT_EQ(k->get_knot_values(), c.knots);
            EXPECT_EQ(k->get_multiplicities(), c.mult);
            // The sizes are asserted first because the loops index the curve's lists by the case's
            // lengths.
            ASSERT_EQ(k->get_weights().size(), c.weights.size());
            for (size_t i = 0; i < c.weights.size(); ++i) EXPECT_NEAR(k->get_weights()[i], c.weights[i], 1e-12);
            ASSERT_EQ(k->get_points().size(), c.points.size());
            for (size_t i = 0; i < c.points.size(); ++i) expect_near(k->get_points()[i], c.points[i]);
        }
    }
}

namespace {

const char* const kSmallDxf =
    "0\nSECTION\n2\nENTITIES\n"
    "0\nPOINT\n8\n0\n10\n1.5\n20\n2\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n10\n21\n0\n31\n0\n"
    "0\nENDSEC\n0\nEOF\n";

// Only the first occurrence is replaced, so "8\n0\n" changes the POINT's layer and leaves the
// LINE's. The searched text must be present: otherwise find gives npos and replace throws.
std::string with_value(std::string text, const std::string& from, const std::string& to) {
    return text.replace(text.find(from), from.size(), to);
}

}  // namespace

// Damaged files: each refused with its line before an element is taken.
TEST(DxfReader, DamagedFilesAreRefusedWithTheirLine) {
    vorn_test::TempDir dir;
    const std::string small = kSmallDxf;
    struct Case {
        const char* what;
        std::string text;
        const char* says;  // null: read
    } cases[] = {
        {"whole", small, nullptr},
        {"without the last line end", small.substr(0, small.size() - 1), nullptr},
        {"not a DXF", "hello, world\nsecond line\n", "line 1: \"hello, world\" where a group code stands"},
        {"cut before EOF", small.substr(0, small.size() - 4), "line 33: the drawing ends without its closing \"EOF\""},
        {"cut inside a group", small.substr(0, 40), "ends without its closing \"EOF\""},
        {"a NaN coordinate", with_value(small, "10\n1.5\n", "10\nnan\n"), "line 10: group 10 holds \"nan\", not a finite number"},
        {"an infinite one", with_value(small, "21\n0\n", "21\n1e999\n"), "group 21 holds \"1e999\""},
        {"a word for a number", with_value(small, "20\n2\n", "20\nabc\n"), "group 20 holds \"abc\""},
        // A colour or flag is read whole, never as the number its text begins with.
        {"a colour of 7x", with_value(small, "8\n0\n", "8\n0\n62\n7x\n"), "group 62 holds \"7x\", not a whole number"},
        {"a colour of 0x7", with_value(small, "8\n0\n", "8\n0\n62\n0x7\n"), "group 62 holds \"0x7\""},
        {"a colour of 7.5", with_value(small, "8\n0\n", "8\n0\n62\n7.5\n"), "group 62 holds \"7.5\""},
        {"a colour of 7", with_value(small, "8\n0\n", "8\n0\n62\n     7\n"), nullptr},
        {"a layer name of 10 000 characters", with_value(small, "8\n0\n", "8\n" + std::string(10000, 'x') + "\n"),
         nullptr},
        {"a list count that disagrees", with_value(small, "0\nLINE\n", "0\nLWPOLYLINE\n90\n7\n"),
         "line 18: LWPOLYLINE gives 7 vertices (group 90), 1 follow"},
        // What was read as "0 records" or lost without a word.
        {"only EOF", "0\nEOF\n", "line 2: \"EOF\" before any section"},
        {"a LINE outside any section", "0\nLINE\n8\n0\n10\n0\n20\n0\n11\n1\n21\n1\n0\nEOF\n",
         "line 2: LINE outside any section"},
        {"a LINE after the section", with_value(small, "0\nENDSEC\n", "0\nENDSEC\n0\nLINE\n8\n0\n"),
         "line 34: LINE outside any section"},
        {"a VERTEX after an LWPOLYLINE",
         with_value(small, "0\nENDSEC\n", "0\nLWPOLYLINE\n8\n0\n90\n1\n10\n0\n20\n0\n0\nVERTEX\n8\n0\n10\n5\n20\n5\n0\nENDSEC\n"),
         "line 42: VERTEX without its POLYLINE"},
        {"a POLYLINE without SEQEND",
         with_value(small, "0\nENDSEC\n", "0\nPOLYLINE\n8\n0\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nVERTEX\n10\n5\n20\n0\n"
                                          "0\nVERTEX\n10\n5\n20\n5\n0\nLINE\n8\n0\n0\nENDSEC\n"),
         "line 32: POLYLINE without its SEQEND"},
        {"a POLYLINE ending the section",
         with_value(small, "0\nENDSEC\n", "0\nPOLYLINE\n8\n0\n70\n1\n0\nVERTEX\n10\n0\n20\n0\n0\nENDSEC\n"),
         "line 32: POLYLINE without its SEQEND"},
        {"a SPLINE of fit points only",
         with_value(small, "0\nENDSEC\n", "0\nSPLINE\n8\n0\n71\n3\n74\n3\n11\n0\n21\n0\n11\n5\n21\n5\n11\n9\n21\n0\n0\nENDSEC\n"),
         "line 32: SPLINE given by fit points only (3), no control points: not read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("d.dxf");
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the reader opens it. Opening it also empties what the case before wrote. Binary
        // mode keeps the line ends as given.
        std::ofstream(path, std::ios::binary) << c.text;
        std::vector<CDxf_Element*> elements;
        CDxfIN in;
        const int ok = in.ImportDxfFile(path.c_str(), elements);
        // The elements are deleted before the checks so that no early way out can leak them. From
        // here on the vector holds dead pointers, and only its size may be looked at.
        for (CDxf_Element* e : elements) delete e;
        if (!c.says) {
            EXPECT_EQ(ok, 1) << in.get_error();
            EXPECT_EQ(elements.size(), 2u);
            continue;
        }
        EXPECT_EQ(ok, 0);
        EXPECT_TRUE(elements.empty());
        // With a start position of 0, rfind can match only at the beginning, so this demands that
        // the message opens with the path and the word "line".
        EXPECT_EQ(in.get_error().rfind(path + ": line ", 0), 0u) << in.get_error();
        EXPECT_NE(in.get_error().find(c.says), std::string::npos) << in.get_error();
    }
    // Cut at any byte: refused, never read as a smaller drawing.
    for (size_t n = 0; n + 1 < small.size(); ++n) {
        std::vector<CDxf_Element*> elements;
        CDxfIN in;
        std::istringstream cut(small.substr(0, n));
        EXPECT_EQ(in.ImportDxfStream(cut, elements), 0) << n;
        EXPECT_TRUE(elements.empty()) << n;
        for (CDxf_Element* e : elements) delete e;
    }
}

// Texts of 10 000 characters come whole: a TEXT on one line, an MTEXT in
// its chunks of group 3 before its last part.
TEST(DxfReader, LongTextsAreReadWhole) {
    std::string mtext;
    // 39 chunks of 250 characters and the last part of 250 make 10 000. Each chunk has one letter
    // throughout, beginning with "a", so a lost or misplaced first or last part shows at the ends
    // of the joined text.
    for (int i = 0; i < 39; ++i) mtext += "3\n" + std::string(250, static_cast<char>('a' + i % 26)) + "\n";
    mtext += "1\n" + std::string(250, 'z') + "\n";
    const std::string text = "0\nSECTION\n2\nENTITIES\n0\nTEXT\n8\n0\n10\n1\n20\n2\n30\n0\n40\n3\n1\n" +
                             std::string(10000, 'x') + "\n0\nMTEXT\n8\n0\n10\n0\n20\n0\n30\n0\n40\n2\n" + mtext +
                             "0\nENDSEC\n0\nEOF\n";
    std::istringstream in(text);
    std::vector<CDxf_Element*> elements;
    CDxfIN reader;
    ASSERT_EQ(reader.ImportDxfStream(in, elements), 1) << reader.get_error();
    ASSERT_EQ(elements.size(), 2u);
    // The elements come in the order of the file, the TEXT first and the MTEXT second.
    std::unique_ptr<CDxf_Element> a(elements[0]), b(elements[1]);
    EXPECT_EQ(a->mo_Text.str(), std::string(10000, 'x'));
    ASSERT_EQ(b->mo_Text.GetLength(), 10000);
    EXPECT_EQ(b->mo_Text.str().substr(0, 3), "aaa");
    EXPECT_EQ(b->mo_Text.str().substr(9997), "zzz");
    std::string why;
    // The MTEXT gives a height in group 40 but no width, and the converter wants both sizes above
    // 0. The reader must therefore have filled in a width for a record to be made.
    std::unique_ptr<CRecord> r(dxfin_String(b.get(), &why));
    ASSERT_TRUE(r) << why;
    EXPECT_EQ(static_cast<CKT_String*>(r.get())->get_string().GetLength(), 10000);
}
