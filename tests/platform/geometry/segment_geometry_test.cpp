// Crossings of lines in plan: the parallel test at the edge of its limit
// (|a x b| at most 1e-12 |a| |b|) for directions of every size.
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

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

// The segment test gives the line crossing's parameters to the bit where the
// segment is met (near-parallel lines included, where rounding is large),
// and leaves its outputs as they were where it is missed.
TEST(LineCross, SegmentCrossingIsTheLineCrossingToTheBit) {
    const struct {
        MKT_Vector3d a0, a1, b0, b1;
    } cases[] = {
        {{0, 0, 0}, {10, 0, 0}, {4, -2, 0}, {4.3, 2, 0}},
        {{12.5, -3.25, 7}, {812.75, 1.5, 7}, {400.1, -60.3, 0}, {399.7, 40.9, 0}},
        {{0, 0, 0}, {1000, 1e-7, 0}, {-5, -1e-9, 0}, {2000, 3e-7, 0}},  // nearly parallel
        {{-300, 200, 0}, {300, -200, 0}, {0.1, 0.1, 0}, {0.3, -0.2, 0}},
        {{0, 0, 0}, {10, 0, 0}, {4, 1, 0}, {4, 2, 0}},  // the segment misses
        {{0, 0, 0}, {10, 0, 0}, {0, 1, 0}, {10, 1, 0}},  // parallel
        {{0, 0, 0}, {10, 0, 0}, {3, 0, 0}, {3, 0, 0}},   // a segment of no length on the line
        {{0, 0, 0}, {10, 0, 0}, {3, 2, 0}, {3, 2, 0}},   // and off it
        {{0, 0, 0}, {10, 0, 0}, {2, 0, 0}, {5, 0, 0}},   // along the line
    };
    for (const auto& c : cases) {
        double la = 0.0, lb = 0.0;
        const int line = line_line_cross2(c.a0, c.a1, c.b0, c.b1, la, lb);
        double ta = -7.0, tb = -7.0;
        const int seg = line_seg_cross2(c.a0, c.a1, c.b0, c.b1, 1e-9, ta, tb);
        EXPECT_EQ(seg, line && lb >= -1e-9 && lb <= 1.0 + 1e-9);
        if (seg) {
            EXPECT_EQ(std::memcmp(&ta, &la, sizeof ta), 0) << ta << " " << la;
            EXPECT_EQ(std::memcmp(&tb, &lb, sizeof tb), 0) << tb << " " << lb;
        } else {
            EXPECT_EQ(ta, -7.0);
            EXPECT_EQ(tb, -7.0);
        }
    }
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

// A polyline's segments taken once (first point and run) and tried against
// many lines give, segment by segment, the answers and bits that the
// segments' points give: on ordinary, turned, nearly parallel and degenerate
// polylines, and on points of extreme size, infinite or not a number.
TEST(LineCross, SegmentsTakenOnceGiveThePointsAnswersToTheBit) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<MKT_Vector3d>> polylines = {
        {},
        {{3, 4, 0}},
        {{-20, -15, 5}, {20, -15, 5}, {20, 15, 5}, {-20, 15, 5}, {-20, -15, 5}},  // a column's outline
        {{400.1, -60.3, 0}, {399.7, 40.9, 0}, {399.7, 40.9, 0}, {-5, -1e-9, 0}, {2000, 3e-7, 0}},
        {{0.1, 0.1, 0}, {0.3, -0.2, 0}, {1e-300, -1e-300, 0}, {4e-320, 0, 0}, {1e300, 1e300, 0}},
        {{0, 0, 0}, {inf, 1, 0}, {2, nan, 0}, {3, 3, 0}, {-inf, -inf, 0}},
    };
    const struct {
        MKT_Vector3d a0, a1;
    } lines[] = {
        {{0, 0, 0}, {10, 0, 0}},         {{12.5, -3.25, 7}, {812.75, 1.5, 7}},
        {{0, 0, 0}, {1000, 1e-7, 0}},    {{-300, 200, 0}, {300, -200, 0}},
        {{-20, -15, 0}, {-20, 15, 0}},   {{-25, 15, 0}, {25, 15, 0}},
        {{3, 3, 0}, {3, 3, 0}},          {{1e-300, 0, 0}, {0, 1e-300, 0}},
        {{0, 0, 0}, {1e300, -1e300, 0}}, {{nan, 0, 0}, {1, 1, 0}},
    };
    std::vector<Plan_Segment2> segments;
    for (const std::vector<MKT_Vector3d>& points : polylines) {
        segments.clear();
        segments.push_back(Plan_Segment2{9, 9, 9, 9});  // what the list held stays first
        add_plan_segments2(points, segments);
        ASSERT_EQ(segments.size(), 1 + (points.size() < 2 ? 0 : points.size() - 1));
        EXPECT_EQ(segments.front().x, 9.0);
        for (const auto& line : lines)
            for (double tol : {0.0, 1e-9}) {
                for (size_t k = 0; k + 1 < points.size(); ++k) {
                    double ta = -7.0, tb = -7.0, sa = -7.0, sb = -7.0;
                    const int by_points = line_seg_cross2(line.a0, line.a1, points[k], points[k + 1], tol, ta, tb);
                    const int by_segment = line_seg_cross2(line.a0, line.a1, segments[k + 1], tol, sa, sb);
                    EXPECT_EQ(by_segment, by_points) << k;
                    EXPECT_EQ(std::memcmp(&sa, &ta, sizeof ta), 0) << sa << " " << ta;
                    EXPECT_EQ(std::memcmp(&sb, &tb, sizeof tb), 0) << sb << " " << tb;
                }
            }
    }
}

// A ray tried against the segments of several polylines taken at once hits
// first where the nearest of the polylines' own first hits lies, to the bit:
// hits before the least distance allowed, at a shared corner, on two
// polylines at once, on none, and beside points that are not numbers.
TEST(RayHit, SegmentsOfSeveralPolylinesGiveTheNearestPolylineHit) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<MKT_Vector3d>> polylines = {
        {{10, -5, 0}, {10, 5, 0}},                                             // across the ray at 10
        {{4, -1, 0}, {6, -1, 0}, {6, 1, 0}, {4, 1, 0}, {4, -1, 0}},            // a box from 4 to 6
        {{10, -5, 0}, {10, 5, 0}},                                             // the first again
        {{-3, -2, 0}, {-3, 2, 0}},                                             // behind the origin
        {{2.5, 0, 0}, {2.5, 0, 0}},                                            // a segment of no length
        {{7, nan, 0}, {7, 3, 0}, {1e-9, -1, 0}, {1e-9, 1, 0}},                // not a number, then at min_t
        {{1e300, -1, 0}, {1e300, 1, 0}},
        {{0, 3, 0}, {20, 3, 0}},                                               // beside the ray
    };
    const struct {
        MKT_Vector3d origin, direction;
        double min_t;
    } rays[] = {
        {{0, 0, 0}, {1, 0, 0}, 1e-9},       {{0, 0, 0}, {2.5, 0, 0}, 1e-9}, {{0, 0, 0}, {-1, 0, 0}, 1e-9},
        {{0, 0, 0}, {1, 0, 0}, 4.5},        {{0, 0, 0}, {1, 0, 0}, 6.0},    {{5, 0, 0}, {0, 1, 0}, 0.0},
        {{0, 0.5, 0}, {1, 1e-12, 0}, 1e-9}, {{0, 0, 0}, {0, 0, 0}, 1e-9},   {{0, 0, 0}, {nan, 1, 0}, 1e-9},
    };
    // Every run of consecutive polylines, as the curves at a beam's end come.
    for (size_t first = 0; first < polylines.size(); ++first)
        for (size_t last = first; last <= polylines.size(); ++last) {
            std::vector<Plan_Segment2> segments;
            for (size_t k = first; k < last; ++k) add_plan_segments2(polylines[k], segments);
            for (const auto& ray : rays) {
                double nearest = 0.0;
                bool hit = false;
                for (size_t k = first; k < last; ++k) {
                    double t = 0.0;
                    if (ray_polyline_hit2(ray.origin, ray.direction, polylines[k], ray.min_t, t) && (!hit || t < nearest)) {
                        nearest = t;
                        hit = true;
                    }
                }
                double t = -7.0;
                ASSERT_EQ(ray_segments_hit2(ray.origin, ray.direction, segments, ray.min_t, t), hit ? 1 : 0)
                    << first << ".." << last << " from " << ray.origin.x << " min " << ray.min_t;
                if (hit)
                    EXPECT_EQ(std::memcmp(&t, &nearest, sizeof t), 0) << t << " " << nearest;
                else
                    EXPECT_EQ(t, -7.0);
            }
        }
    // By hand, the line at 10 and the box: the box's near side at 4 is two
    // directions of 2 out; beyond 6 (its far side, not beyond itself) the
    // line at 10 is hit.
    double t = 0.0;
    std::vector<Plan_Segment2> segments;
    for (size_t k = 0; k < 2; ++k) add_plan_segments2(polylines[k], segments);
    ASSERT_EQ(ray_segments_hit2({0, 0, 0}, {2, 0, 0}, segments, 1e-9, t), 1);
    EXPECT_EQ(t, 2.0);
    ASSERT_EQ(ray_segments_hit2({0, 0, 0}, {1, 0, 0}, segments, 6.0, t), 1);
    EXPECT_EQ(t, 10.0);
    EXPECT_EQ(ray_segments_hit2({0, 0, 0}, {1, 0, 0}, segments, 10.0, t), 0);
}

}  // namespace
