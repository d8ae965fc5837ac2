// Picking records under the cursor through their drawing, in a plain plan
// projection: window x = world x, window y = -world y, depth = world z.
#include <gtest/gtest.h>

#include <numbers>

#include "CHit.h"
#include "CKT_Circle.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "display_pick.h"
#include "record_rules_guard.h"

namespace {

display_pick_tester plan_tester(double x, double y) {
    return display_pick_tester(
        [](const MKT_Vector3d& w, double& wx, double& wy, double& depth) {
            wx = w.x;
            wy = -w.y;
            depth = w.z;
            return true;
        },
        x, y, 5);
}

template <class T>
T* named(T* r, const char* name) {
    r->set_name(name);
    return r;
}

CKT_Polyline* line(const char* name, MKT_Vector3d a, MKT_Vector3d b) {
    auto* l = named(new CKT_Polyline, name);
    l->init_line(a, b);
    return l;
}

std::vector<std::string> names(const std::vector<CHit>& hits) {
    std::vector<std::string> out;
    for (const CHit& h : hits) out.push_back(h.mp_Record->get_name().str());
    return out;
}

struct ElementPick : ::testing::Test {
    void SetUp() override {
        root.add_record(line("near", {0, 0, 0}, {100, 0, 0}));     // 3 px from the cursor
        root.add_record(line("nearer", {50, -10, 0}, {50, 10, 0}));  // 2 px
        root.add_record(line("far", {0, -10, 0}, {100, -10, 0}));    // 13 px: missed
    }
    CRecord root;
};

TEST_F(ElementPick, HitsComeNearestFirstAndOnlyWhatTheRulesAdmit) {
    record_rules_guard rules(RUNTIME_CLASS(CKT_Polyline), SELECT_RECORD_PICK, 0);
    display_pick_tester tester = plan_tester(52, 3);  // world (52, -3)
    pick_tester_scope scope(&tester);
    std::vector<CHit> hits;
    EXPECT_EQ(root.pickx(hits), 2);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"nearer", "near"}));
    EXPECT_DOUBLE_EQ(hits[0].md_Distance, 2);
    EXPECT_DOUBLE_EQ(hits[1].md_Distance, 3);
    EXPECT_EQ(root.generate_hit(), hits[0].mp_Record);
    // The point of the drawing nearest the cursor.
    EXPECT_DOUBLE_EQ(hits[1].mo_Point.x, 52);
    EXPECT_DOUBLE_EQ(hits[1].mo_Point.y, 0);

    // Hidden or unhittable records are not picked; with mb_IgnoreVisible a
    // hidden one is.
    root.get_children()[1]->set_mmVisible(0);
    root.get_children()[0]->set_mmHitable(0);
    EXPECT_EQ(root.pickx(hits), 0);
    CRecord::mb_IgnoreVisible = 1;
    EXPECT_EQ(names((root.pickx(hits), hits)), std::vector<std::string>{"nearer"});

    // Rules of another class admit none of the lines.
    CRecord::clear_Rule();
    CRecord::add_Rule(RUNTIME_CLASS(CKT_Point3d), SELECT_RECORD_PICK);
    EXPECT_EQ(root.pickx(hits), 0);
}

TEST_F(ElementPick, WithoutATesterNothingIsHit) {
    record_rules_guard rules(RUNTIME_CLASS(CKT_Polyline), SELECT_RECORD_PICK, 0);
    std::vector<CHit> hits(1);
    EXPECT_EQ(root.pickx(hits), 0);
    EXPECT_TRUE(hits.empty());
    EXPECT_EQ(root.generate_hit(), nullptr);
}

TEST(ElementPickShapes, MarkersTextsAndTheDrawingBelowARecord) {
    CRecord root;
    // A 4 px marker at (200, 0): the cursor 5 px right of its centre is 3 px
    // from its edge.
    auto* low = named(new CKT_Point3d({200, 0, 0}), "low");
    auto* high = named(new CKT_Point3d({200, 0, 10}), "high");
    root.add_record(low);
    root.add_record(high);
    // "AB" of 10 x 10 per column at (300, 0), lower left: the box runs
    // 300 .. 320 by 0 .. 10.
    auto* text = named(new CKT_String, "text");
    text->set_string("AB");
    text->set_text_size(10, 10);
    text->set_placement(1);
    text->set_position({300, 0, 0});
    root.add_record(text);
    // A line drawn by a point below it: picking the line's class hits the line.
    auto* owner = line("owner", {500, 100, 0}, {600, 100, 0});
    owner->add_record(named(new CKT_Point3d({400, 0, 0}), "owned"));
    root.add_record(owner);

    record_rules_guard rules(RUNTIME_CLASS(CKT_Point3d), SELECT_RECORD_PICK, 0);
    CRecord::add_Rule(RUNTIME_CLASS(CKT_String), SELECT_RECORD_PICK);
    CRecord::add_Rule(RUNTIME_CLASS(CKT_Polyline), SELECT_RECORD_PICK);
    struct Case {
        double x, y;
        std::vector<std::string> hit;
        double distance;
    };
    for (const Case& c : {Case{205, 0, {"high", "low"}, 3},  // as near: the one nearer the eye first
                          Case{210, 0, {}, 0},               // 8 px from the edge
                          Case{310, -5, {"text"}, 0},        // inside the box
                          Case{330, -5, {}, 0},              // 10 px right of it
                          Case{402, 0, {"owner", "owned"}, 0}}) {
        SCOPED_TRACE(c.x);
        display_pick_tester tester = plan_tester(c.x, c.y);
        pick_tester_scope scope(&tester);
        std::vector<CHit> hits;
        root.pickx(hits);
        EXPECT_EQ(names(hits), c.hit);
        if (!hits.empty()) {
            EXPECT_DOUBLE_EQ(hits[0].md_Distance, c.distance);
        }
    }
}

TEST(ElementRay, ARayMeetsCurvesAtTheirParameterNearestItsStartFirst) {
    // An L of two segments: parameters 0 .. 1 along x, 1 .. 2 along y.
    CRecord root;
    auto* l_shape = named(new CKT_Polyline, "L");
    l_shape->init(3, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}});
    root.add_record(l_shape);
    struct Case {
        MKT_Vector3d from, through;
        int count;
        double distance, u;
        MKT_Vector3d point;
    };
    for (const Case& c : {
             // Straight down on the first segment's middle, from 100 above.
             Case{{50, 0, 100}, {50, 0, 0}, 1, 100, 0.5, {50, 0, 0}},
             // Down onto the second segment, a quarter along it.
             Case{{100, 25, 100}, {100, 25, 0}, 1, 100, 1.25, {100, 25, 0}},
             // Along x from the left: the first point reached is the start.
             Case{{-50, 0, 0}, {0, 0, 0}, 1, 50, 0, {0, 0, 0}},
             // Across both segments from below-left at 45 degrees: the first
             // segment at x = 20 (20 along), not the second.
             Case{{0, -20, 0}, {10, -10, 0}, 1, 20 * std::numbers::sqrt2, 0.2, {20, 0, 0}},
             // Pointing away, or passing 1 cm above: nothing.
             Case{{50, 0, 100}, {50, 0, 200}, 0, 0, 0, {}},
             Case{{50, -10, 1}, {50, 10, 1}, 0, 0, 0, {}},
         }) {
        SCOPED_TRACE(c.u);
        std::vector<CHit> hits;
        ASSERT_EQ(root.ray_fire(c.from, c.through, hits), c.count);
        if (!c.count) continue;
        EXPECT_EQ(hits[0].mp_Record, l_shape);
        EXPECT_NEAR(hits[0].md_Distance, c.distance, 1e-9);
        EXPECT_NEAR(hits[0].md_U, c.u, 1e-9);
        EXPECT_NEAR(hits[0].mo_Point.x, c.point.x, 1e-9);
        EXPECT_NEAR(hits[0].mo_Point.y, c.point.y, 1e-9);
        EXPECT_NEAR(hits[0].mo_Point.z, c.point.z, 1e-9);
    }
    std::vector<CHit> hits;
    EXPECT_EQ(root.ray_fire({1, 1, 1}, {1, 1, 1}, hits), 0);  // a ray of no length
}

TEST(ElementRay, TheNearestOfSeveralCurvesComesFirstAndHiddenOnesCountOnlyWhenAsked) {
    CRecord root;
    auto* near_line = line("near", {30, -50, 0}, {30, 50, 0});
    auto* far_line = line("far", {80, -50, 0}, {80, 50, 0});
    root.add_record(far_line);
    root.add_record(near_line);
    // A quarter circle of radius 10 about (200, 0): its parameter is the angle.
    auto* arc = named(new CKT_Circle, "arc");
    arc->init({200, 0, 0}, 10);
    arc->set_angle(0, std::numbers::pi / 2);
    root.add_record(arc);
    std::vector<CHit> hits;
    EXPECT_EQ(root.ray_fire({0, 0, 0}, {1, 0, 0}, hits), 3);
    EXPECT_EQ(names(hits), (std::vector<std::string>{"near", "far", "arc"}));
    EXPECT_NEAR(hits[0].md_Distance, 30, 1e-9);
    EXPECT_NEAR(hits[0].md_U, 0.5, 1e-9);
    // The arc is met at its start, angle 0, at (210, 0).
    EXPECT_NEAR(hits[2].md_Distance, 210, 1e-9);
    EXPECT_NEAR(hits[2].md_U, 0, 1e-9);

    near_line->set_mmVisible(0);
    EXPECT_EQ(names((root.ray_fire({0, 0, 0}, {1, 0, 0}, hits), hits)), (std::vector<std::string>{"far", "arc"}));
    CRecord::mb_IgnoreVisible = 1;
    EXPECT_EQ(root.ray_fire({0, 0, 0}, {1, 0, 0}, hits), 3);
    CRecord::mb_IgnoreVisible = 0;
}

}  // namespace
