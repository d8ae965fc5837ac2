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

}  // namespace
