#include <cmath>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "geometry_test_util.h"
#include "plane_geometry.h"

namespace {

TEST(Disofpt, SquaredAndPlainOverFirstCoordinates) {
    MKT_Vector3d a(0, 0, 0), b(3, 4, 100);
    EXPECT_DOUBLE_EQ(disofpt(2, a, b, 2), 25);
    EXPECT_DOUBLE_EQ(disofpt(2, a, b, 3), 5);
    EXPECT_DOUBLE_EQ(disofpt(3, a, b, 2), 10025);
    EXPECT_DOUBLE_EQ(disofpt(1, a, b, 3), 3);
    // A joint 0.8 away is within three times a 0.3 tolerance, one 1.0 away not.
    MKT_Vector3d joint(100.48, 200.64, 300);
    EXPECT_LE(disofpt(3, MKT_Vector3d(100, 200, 300), joint, 3), 0.9);
    EXPECT_NEAR(disofpt(3, MKT_Vector3d(100, 200, 300), joint, 3), 0.8, 1e-9);
    EXPECT_GT(disofpt(3, MKT_Vector3d(100, 200, 300), MKT_Vector3d(100.6, 200.8, 300), 3), 0.9);

    const double p[4] = {1, 1, 1, 1}, q[4] = {2, 2, 2, 2};
    EXPECT_DOUBLE_EQ(disofpt(4, p, q, 3), 2);
    EXPECT_THROW(disofpt(3, a, b, 1), std::invalid_argument);
    EXPECT_THROW(disofpt(4, a, b, 3), std::invalid_argument);
    EXPECT_THROW(disofpt(0, p, q, 3), std::invalid_argument);
}

TEST(DisofptLine, DistanceFromInfiniteLine) {
    const double a[2] = {-10, 0}, b[2] = {10, 0};
    const double above[2] = {0, 5}, beyond[2] = {20, 3};
    EXPECT_DOUBLE_EQ(disofpt_line(2, above, a, b), 5);
    EXPECT_DOUBLE_EQ(disofpt_line(2, beyond, a, b), 3);  // the line, not the segment
    const double c[2] = {1, 1}, p[2] = {4, 5};
    EXPECT_DOUBLE_EQ(disofpt_line(2, p, c, c), 5);
    const double s[3] = {0, 0, 0}, e[3] = {0, 0, 10}, off[3] = {3, 4, 7};
    EXPECT_DOUBLE_EQ(disofpt_line(3, off, s, e), 5);
}

TEST(CalSegFoot, InsideOnAndBeyondTheEnds) {
    const MKT_Vector3d a(0, 0, 0), b(10, 0, 0);
    struct Case {
        MKT_Vector3d pt;
        int inside;
        MKT_Vector3d foot;
        double t;
    };
    const Case cases[] = {
        {{4, 3, 0}, 1, {4, 0, 0}, 0.4},
        {{0, 5, 0}, 1, {0, 0, 0}, 0},
        {{10, -1, 2}, 1, {10, 0, 0}, 1},
        {{-2, 1, 0}, 0, {-2, 0, 0}, -0.2},
        {{12, 0, 5}, 0, {12, 0, 0}, 1.2},
    };
    for (const Case& c : cases) {
        MKT_Vector3d foot;
        double t = 99;
        EXPECT_EQ(cal_seg_foot(c.pt, a, b, foot, &t), c.inside) << c.pt.x;
        expect_vec_near(foot, c.foot);
        EXPECT_NEAR(t, c.t, 1e-12);
    }
    MKT_Vector3d foot;
    double t = 99;
    EXPECT_EQ(cal_seg_foot({1, 1, 1}, a, a, foot, &t), 0);
    EXPECT_EQ(foot, a);
    EXPECT_EQ(t, 0);
}

TEST(CalSegFoot, GirderThroughAJoint) {
    // A beam from (0,0,300) to (600,0,300); a joint 1.4 off its axis at 250.
    MKT_Vector3d foot;
    ASSERT_EQ(cal_seg_foot({250, 1.4, 300}, {0, 0, 300}, {600, 0, 300}, foot), 1);
    expect_vec_near(foot, {250, 0, 300});
}

TEST(PlyPtNearestFoot, FeetOnASegmentAndJustBeyondItsEnds) {
    const MKT_Vector3d seg[2] = {{0, 0, 0}, {1000, 0, 0}};
    const double tol = 0.3;
    struct Case {
        MKT_Vector3d pt;
        int found;
        MKT_Vector3d foot;
        double param;
    };
    const Case cases[] = {
        {{250, 0.2, 0}, 1, {250, 0, 0}, 0.25},
        {{-0.2, 0.1, 0}, 1, {0, 0, 0}, 0},       // 0.2 before the start: within tol
        {{1000.25, 0, 0}, 1, {1000, 0, 0}, 1},  // 0.25 beyond the end
        {{500, 50, 0}, 1, {500, 0, 0}, 0.5},    // far off, still a foot
        {{-0.5, 0, 0}, 0, {}, 0},
        {{1000.31, 0, 0}, 0, {}, 0},
    };
    for (const Case& c : cases) {
        MKT_Vector3d foot(-1, -1, -1);
        double param = -1;
        EXPECT_EQ(ply_pt_nearest_foot(3, tol, c.pt, 2, seg, foot, param), c.found) << c.pt.x;
        if (c.found) {
            expect_vec_near(foot, c.foot);
            EXPECT_NEAR(param, c.param, 1e-12);
        } else {
            EXPECT_EQ(foot, MKT_Vector3d(-1, -1, -1));
            EXPECT_EQ(param, -1);
        }
    }
}

TEST(PlyPtNearestFoot, PlanSearchIgnoresElevation) {
    const MKT_Vector3d seg[2] = {{0, 0, 0}, {100, 0, 50}};
    MKT_Vector3d foot;
    double param = 0;
    ASSERT_EQ(ply_pt_nearest_foot(2, 0.3, {50, 1, 999}, 2, seg, foot, param), 1);
    expect_vec_near(foot, {50, 0, 25});  // on the segment, z interpolated
    EXPECT_DOUBLE_EQ(param, 0.5);
}

TEST(PlyPtNearestFoot, NearestFootOnAPolyline) {
    // An L: (0,0) -> (100,0) -> (100,100), in plan.
    const MKT_Vector3d ply[3] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}};
    MKT_Vector3d foot;
    double param = 0;
    ASSERT_EQ(ply_pt_nearest_foot(2, 0.3, {90, 20, 0}, 3, ply, foot, param), 1);
    expect_vec_near(foot, {100, 20, 0});  // 10 from the second leg, 20 from the first
    EXPECT_DOUBLE_EQ(param, 1.2);

    // Equally near both legs: the first wins.
    ASSERT_EQ(ply_pt_nearest_foot(2, 0.3, {95, 5, 0}, 3, ply, foot, param), 1);
    EXPECT_DOUBLE_EQ(param, 0.95);

    // Outside the corner no perpendicular falls on either leg...
    EXPECT_EQ(ply_pt_nearest_foot(2, 0.3, {110, -10, 0}, 3, ply, foot, param), 0);
    // ...unless the tolerance reaches past the ends; both feet are the
    // corner and the first leg's is kept.
    ASSERT_EQ(ply_pt_nearest_foot(2, 20, {110, -10, 0}, 3, ply, foot, param), 1);
    expect_vec_near(foot, {100, 0, 0});
    EXPECT_DOUBLE_EQ(param, 1);
}

TEST(PlyPtNearestFoot, DegenerateInputs) {
    const MKT_Vector3d ply[3] = {{0, 0, 0}, {0, 0, 0}, {10, 0, 0}};
    MKT_Vector3d foot;
    double param = 0;
    ASSERT_EQ(ply_pt_nearest_foot(3, 0.3, {5, 1, 0}, 3, ply, foot, param), 1);  // zero-length leg skipped
    EXPECT_DOUBLE_EQ(param, 1.5);
    EXPECT_EQ(ply_pt_nearest_foot(3, 0.3, {0, 0, 0}, 1, ply, foot, param), 0);
    EXPECT_EQ(ply_pt_nearest_foot(3, 0.3, {0, 0, 0}, 0, nullptr, foot, param), 0);
    EXPECT_THROW(ply_pt_nearest_foot(4, 0.3, {0, 0, 0}, 3, ply, foot, param), std::invalid_argument);
    EXPECT_THROW(ply_pt_nearest_foot(3, 0.3, {0, 0, 0}, -1, ply, foot, param), std::invalid_argument);
}

TEST(PlyPtNearestFoot, ArrayAndVectorForms) {
    const double ply[6] = {0, 0, 10, 0, 10, 10};
    const double pt[2] = {4, 0.1};
    double foot[2] = {0, 0};
    double param = 0;
    ASSERT_EQ(ply_pt_nearest_foot(2, 0.01, pt, 3, ply, foot, &param), 1);
    EXPECT_DOUBLE_EQ(foot[0], 4);
    EXPECT_DOUBLE_EQ(foot[1], 0);
    EXPECT_DOUBLE_EQ(param, 0.4);

    // The lower edge of a drawing with a step down at x = 300.
    const std::vector<MKT_Vector3d> lower = {{0, -50, 0}, {300, -50, 0}, {300, -80, 0}, {600, -80, 0}};
    MKT_Vector3d f;
    double p = 0;
    ASSERT_EQ(ply_pt_nearest_foot3(0.01, {450, 0, 0}, lower, f, &p), 1);
    expect_vec_near(f, {450, -80, 0});
    EXPECT_DOUBLE_EQ(p, 2.5);
    EXPECT_EQ(ply_pt_nearest_foot3(0.01, {-5, 0, 0}, lower, f), 0);
}

// A U-shaped (concave) outline: the notch between x 10 and 20 is open at the
// top down to y = 10.
const double kU[8][2] = {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}};

std::vector<MKT_Vector3d> u_outline(double z = 0) {
    std::vector<MKT_Vector3d> out;
    for (const auto& p : kU) out.emplace_back(p[0], p[1], z);
    return out;
}

TEST(PointInsidePgn, ConcavePolygonInsideOutsideAndEdges) {
    const std::vector<MKT_Vector3d> u = u_outline();
    std::vector<MKT_Vector3d> closed = u;
    closed.push_back(u.front());
    struct Case {
        MKT_Vector3d pt;
        double tol;
        int inside;
        const char* what;
    };
    const Case cases[] = {
        {{5, 20, 0}, 0.01, 1, "left arm"},
        {{25, 25, 0}, 0.01, 1, "right arm"},
        {{15, 5, 0}, 0.01, 1, "base"},
        {{15, 20, 0}, 0.01, 0, "in the notch"},
        {{15, 10.5, 0}, 0.01, 0, "in the notch near its bottom"},
        {{15, 10, 0}, 0.01, 1, "on the notch bottom"},
        {{15, 10.005, 0}, 0.01, 1, "within tol of the notch bottom"},
        {{30, 15, 0}, 0.01, 1, "on the outer edge"},
        {{30.2, 15, 0}, 0.3, 1, "outside within tol"},
        {{30.2, 15, 0}, 0.1, 0, "outside beyond tol"},
        {{20, 30, 0}, 0.01, 1, "on a vertex"},
        {{5, 10, 0}, 0.01, 1, "level with the notch bottom, inside"},
        {{35, 10, 0}, 0.01, 0, "level with the notch bottom, outside"},
        {{-5, 30, 0}, 0.01, 0, "level with the top, outside"},
        {{5, 30.5, 0}, 0.01, 0, "above"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(point_inside_pgn(2, c.tol, c.pt, static_cast<int>(u.size()), u.data()), c.inside) << c.what;
        EXPECT_EQ(point_inside_pgn(2, c.tol, c.pt, static_cast<int>(closed.size()), closed.data()), c.inside)
            << c.what << " (closed)";
        EXPECT_EQ(point_inside_pgn(3, c.tol, c.pt, static_cast<int>(u.size()), u.data()), c.inside)
            << c.what << " (in space)";
    }
}

TEST(PointInsidePgn, PlanOutlineTestedAtAnyElevation) {
    // A beam's plan outline closed as five points; the wall-top midpoint
    // lies 320 higher.
    const MKT_Vector3d beam[5] = {{0, -15, 0}, {600, -15, 0}, {600, 15, 0}, {0, 15, 0}, {0, -15, 0}};
    EXPECT_EQ(point_inside_pgn(3, 5, {300, 0, 320}, 5, beam), 1);
    EXPECT_EQ(point_inside_pgn(3, 5, {300, 19, 320}, 5, beam), 1);
    EXPECT_EQ(point_inside_pgn(3, 5, {300, 21, 320}, 5, beam), 0);
    const double flat[15] = {0, -15, 0, 600, -15, 0, 600, 15, 0, 0, 15, 0, 0, -15, 0};
    const double mid[3] = {300, 0, 320};
    EXPECT_EQ(point_inside_pgn(3, 5, mid, 5, flat), 1);
    const double flat2[8] = {0, -15, 600, -15, 600, 15, 0, 15};
    const double mid2[2] = {300, 0};
    EXPECT_EQ(point_inside_pgn(2, 0, mid2, 4, flat2), 1);
}

TEST(PointInsidePgn, UprightAndDegeneratePolygons) {
    // A wall face in the x-z plane: tested along its normal (y).
    const MKT_Vector3d face[4] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 50}, {0, 0, 50}};
    EXPECT_EQ(point_inside_pgn(3, 0.1, {50, 7, 25}, 4, face), 1);
    EXPECT_EQ(point_inside_pgn(3, 0.1, {150, 0, 25}, 4, face), 0);
    // Seen in plan the face has no area; only its edge is near.
    EXPECT_EQ(point_inside_pgn(2, 0.1, {50, 0.05, 25}, 4, face), 1);
    EXPECT_EQ(point_inside_pgn(2, 0.1, {50, 7, 25}, 4, face), 0);

    const MKT_Vector3d line[3] = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    EXPECT_EQ(point_inside_pgn(3, 0.3, {5, 0.1, 0}, 3, line), 1);
    EXPECT_EQ(point_inside_pgn(3, 0.3, {5, 1, 0}, 3, line), 0);
    EXPECT_EQ(point_inside_pgn(2, 0.3, {0, 0, 0}, 1, line), 0);
    EXPECT_THROW(point_inside_pgn(4, 0.3, {0, 0, 0}, 3, line), std::invalid_argument);
    EXPECT_THROW(point_inside_pgn(2, 0.3, {0, 0, 0}, 3, nullptr), std::invalid_argument);
}

// The plain test: within tol of an edge by the hypot of the offset to its
// nearest point, else the even-odd rule with half-open edges.
int inside_by_hypot(double tol, const MKT_Vector3d& p, const std::vector<MKT_Vector3d>& pgn) {
    const size_t n = pgn.size();
    for (size_t i = 0; i < n; ++i) {
        const MKT_Vector3d& a = pgn[i];
        const MKT_Vector3d& b = pgn[(i + 1) % n];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double len2 = dx * dx + dy * dy;
        const double t =
            len2 > 0.0 ? std::fmin(std::fmax(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0), 1.0) : 0.0;
        if (std::hypot(p.x - (a.x + dx * t), p.y - (a.y + dy * t)) <= tol) return 1;
    }
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        const MKT_Vector3d& a = pgn[i];
        const MKT_Vector3d& b = pgn[(i + 1) % n];
        if ((a.y > p.y) == (b.y > p.y)) continue;
        if (p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) inside = !inside;
    }
    return inside ? 1 : 0;
}

TEST(PointInsidePgn, PlanTestAgreesWithTheHypotOnEveryPointNearTheEdges) {
    // Column outlines (turned rectangles, one far from the origin) and a
    // concave outline; points on, just within and just beyond tol of every
    // edge and corner, the last bits of tol around it included.
    struct Outline {
        double angle, cx, cy, w, d;
    };
    const Outline outlines[] = {{0, 0, 0, 50, 70}, {30, 1200, -800, 60, 60}, {45, 1e5, 2e4, 40, 90},
                                {89.999, 3, 4, 0.5, 1200}};
    std::vector<std::vector<MKT_Vector3d>> shapes;
    for (const Outline& o : outlines) {
        const double c = std::cos(o.angle * M_PI / 180.0), s = std::sin(o.angle * M_PI / 180.0);
        std::vector<MKT_Vector3d> shape;
        for (const auto& [u, v] : {std::pair(-0.5, -0.5), std::pair(0.5, -0.5), std::pair(0.5, 0.5), std::pair(-0.5, 0.5)})
            shape.emplace_back(o.cx + c * u * o.w - s * v * o.d, o.cy + s * u * o.w + c * v * o.d, 250.0);
        shapes.push_back(shape);
    }
    shapes.push_back(u_outline());
    const double tols[] = {1.0, 0.0, 0.01, 7.5, 1e-120, 1e120};
    const double factors[] = {0.0, 0.5, 1 - 1e-8, 1 - 1e-9, 1 - 1e-12, 1 - 1e-15, 1.0, 1 + 1e-15, 1 + 1e-12,
                              1 + 1e-9, 1 + 1e-8, 2.0, -1.0, -(1 - 1e-12), -(1 + 1e-12)};
    int checked = 0, near_inside = 0, near_outside = 0;
    for (const std::vector<MKT_Vector3d>& shape : shapes) {
        std::vector<MKT_Vector3d> closed = shape;
        closed.push_back(shape.front());
        std::vector<double> flat;
        for (const MKT_Vector3d& q : shape) flat.insert(flat.end(), {q.x, q.y});
        for (double tol : tols) {
            std::vector<MKT_Vector3d> points;
            const size_t n = shape.size();
            for (size_t i = 0; i < n; ++i) {
                const MKT_Vector3d& a = shape[i];
                const MKT_Vector3d& b = shape[(i + 1) % n];
                MKT_Vector3d e = b - a;
                e.z = 0.0;
                e.unitize();
                const MKT_Vector3d normal(e.y, -e.x, 0.0);
                // Outward along the corner's bisector too.
                MKT_Vector3d corner = normal - e;
                corner.unitize();
                const double reach = tol > 1e6 || tol == 0.0 ? 1.0 : tol;
                for (double f : factors)
                    for (double along : {0.0, 0.25, 0.5, 1.0})
                        for (const MKT_Vector3d& dir : {normal, corner, e * -1.0}) {
                            MKT_Vector3d p = a + (b - a) * along + dir * (reach * f);
                            points.push_back(p);
                            // The neighbours of its last bits.
                            points.emplace_back(std::nextafter(p.x, 1e300), p.y, p.z);
                            points.emplace_back(p.x, std::nextafter(p.y, -1e300), p.z);
                        }
            }
            points.emplace_back(std::nan(""), 0.0, 0.0);
            points.emplace_back(1e300, -1e300, 0.0);
            for (const MKT_Vector3d& p : points) {
                const int expected = inside_by_hypot(tol, p, shape);
                ASSERT_EQ(point_inside_pgn(2, tol, p, static_cast<int>(n), shape.data()), expected)
                    << "tol " << tol << " at " << p.x << ", " << p.y;
                ASSERT_EQ(point_inside_pgn(2, tol, p, static_cast<int>(closed.size()), closed.data()), expected);
                const double pt[2] = {p.x, p.y};
                ASSERT_EQ(point_inside_pgn(2, tol, pt, static_cast<int>(n), flat.data()), expected);
                ++checked;
            }
            // Just within and just beyond a tol of 1 from an edge's middle.
            if (tol == 1.0) {
                const MKT_Vector3d& a = shape[0];
                MKT_Vector3d e = shape[1] - a;
                e.z = 0.0;
                e.unitize();
                const MKT_Vector3d mid = (a + shape[1]) * 0.5;
                near_inside += point_inside_pgn(2, tol, mid + MKT_Vector3d(e.y, -e.x, 0.0) * (1 - 1e-9), 4, shape.data());
                near_outside += 1 - point_inside_pgn(2, tol, mid + MKT_Vector3d(e.y, -e.x, 0.0) * (1 + 1e-9), 4, shape.data());
            }
        }
    }
    EXPECT_GT(checked, 10000);
    // The table reaches both sides of tol, where the sums of squares decide.
    EXPECT_GT(near_inside, 0);
    EXPECT_GT(near_outside, 0);
}

// The story-shear column check's ray: from the gravity point S of a
// column end along its seismic (M, P) to the P-M curve (M across, P up).
TEST(ShootPolyline, RayFromTheGravityPointToTheCurve) {
    const std::vector<MKT_Vector2d> curve = {{0, 500}, {50, 200}, {40, 0}, {0, -100}};
    const MKT_Vector2d s(5, 100);
    struct Case {
        MKT_Vector2d dir;
        int found;
        MKT_Vector2d hit;
        double t;
    } cases[] = {
        {{10, 0}, 1, {45, 100}, 4.0},     // on (50,200)-(40,0) at P 100: M 45, multiplier 4
        {{0, 10}, 1, {5, 470}, 37.0},     // up to (0,500)-(50,200): P = 500 - 6 M
        {{0, -10}, 1, {5, -87.5}, 18.75}, // down to (40,0)-(0,-100): P = -100 + 2.5 M
        {{-10, 0}, 0, {}, 0.0},           // the open curve has no side at M < 0
        {{0, 0}, 0, {}, 0.0},             // no direction
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir.x + 100 * c.dir.y);
        MKT_Vector2d hit(-1, -1);
        double t = -1;
        ASSERT_EQ(shoot_polyline_1_pt(curve, s, c.dir, hit, &t), c.found);
        if (!c.found) {
            EXPECT_EQ(hit.x, -1.0);
            continue;
        }
        EXPECT_NEAR(hit.x, c.hit.x, 1e-12);
        EXPECT_NEAR(hit.y, c.hit.y, 1e-12);
        EXPECT_NEAR(t, c.t, 1e-12);
    }
    // A start already outside the curve, pointing away: no hit.
    MKT_Vector2d hit;
    EXPECT_EQ(shoot_polyline_1_pt(curve, MKT_Vector2d(60, 100), MKT_Vector2d(10, 0), hit), 0);
    // The nearest of two crossings; a segment on the ray's line offers its near end.
    EXPECT_EQ(shoot_polyline_1_pt(curve, MKT_Vector2d(60, 100), MKT_Vector2d(-10, 0), hit), 1);
    EXPECT_NEAR(hit.x, 45.0, 1e-12);
    const std::vector<MKT_Vector2d> flat = {{10, 0}, {20, 0}};
    EXPECT_EQ(shoot_polyline_1_pt(flat, MKT_Vector2d(0, 0), MKT_Vector2d(1, 0), hit), 1);
    EXPECT_NEAR(hit.x, 10.0, 1e-12);
    EXPECT_EQ(shoot_polyline_1_pt({{0, 0}}, s, MKT_Vector2d(1, 0), hit), 0);
}

}  // namespace
