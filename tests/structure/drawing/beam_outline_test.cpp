// The continuous elevation's outline: bar polylines and their
// simplification, the working supports and span table of phase 0 (kept per
// drawing), the spans unfit for bars, and the outline drawn on them.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "model_builder.h"
#include "rebar_polyline.h"

namespace {

// Seven decimals are enough here, because the arc angles are compared as floats to within 1e-4.
constexpr double kHalfPi = 1.5707963;

// A drawing outside any building of spans (c-c length, depth) on columns of
// width 50 below every end, no columns above, no outer spans.
std::unique_ptr<CKT_DrawBeams> plain_drawing(const std::vector<std::pair<double, double>>& spans) {
    auto drawing = std::make_unique<CKT_DrawBeams>();
    // Each span carries only the support at its left end. The right end of the last span belongs
    // to the drawing and is set after the loop, so n spans give n + 1 supports.
    for (const auto& [length, depth] : spans) {
        auto* span = new CKT_DrawSpan;
        span->set_Length_C2C(length);
        span->set_dimension(40, depth);
        // A width of 0 means no column above. The upper corners then take the faces of the support
        // below.
        span->set_UpColumn_Width_L(0);
        span->get_support_LD().init("C", "50", "50");
        drawing->add_record(span);
    }
    drawing->set_UpColumn_Width_R(0);
    drawing->get_support_RD().init("C", "50", "50");
    return drawing;
}

// Expected corners are written as positional lists, so the field order matters: the axis x, the
// four corners' x, the same four corners' y, then the widths above and below. expect_corners walks
// the fields as one run of doubles, so a new field must also be a double and needs its own entry
// in names and a higher loop count.
struct Corners {
    double x, UL, LL, UR, LR, tL, bL, tR, bR, Wu, Ws;
};

Corners corners_of(const CTMP_Support& s) {
    return {s.md_X,          s.mo_Corner_UL.x, s.mo_Corner_LL.x, s.mo_Corner_UR.x, s.mo_Corner_LR.x, s.mo_Corner_UL.y,
            s.mo_Corner_LL.y, s.mo_Corner_UR.y, s.mo_Corner_LR.y, s.md_W_UpColumn,  s.md_W_Support};
}

void expect_corners(const CTMP_Support& s, const Corners& want, const char* what) {
    const Corners got = corners_of(s);
    const double* g = &got.x;
    const double* w = &want.x;
    const char* names[] = {"x", "UL", "LL", "UR", "LR", "tL", "bL", "tR", "bR", "Wu", "Ws"};
    for (int k = 0; k < 11; ++k) EXPECT_NEAR(g[k], w[k], 1e-4) << what << " " << names[k];
}

// The numbers of all KIND_CTL primitives lie in one array of the drawing. inq_numbers gives where
// this primitive's run starts and how long it is, and the run is copied out so that tests can
// index it from 0.
std::vector<float> numbers_of(const CKT_Draw& d, const CKT_Draw::Primitive& p) {
    long first = 0, count = 0;
    d.inq_numbers(p, first, count);
    const auto& all = d.get_Array_Boundary_Ply_Point();
    return std::vector<float>(all.begin() + first, all.begin() + first + count);
}

}  // namespace

// ---- bar polylines ----------------------------------------------------------------------------

TEST(RebarPolyline, SimplifyKeepsEndsAndCornersFartherThanTheTolerance) {
    // Both lists are flat x, y pairs, so {0, 0, 5, 0, 10, 0} is three points.
    struct Case {
        const char* what;
        std::vector<double> points;
        std::vector<double> kept;
    };
    const std::vector<Case> cases = {
        {"two points", {0, 0, 10, 0}, {0, 0, 10, 0}},
        {"middle point on the line", {0, 0, 5, 0, 10, 0}, {0, 0, 10, 0}},
        {"middle point 0.0009 off", {0, 0, 5, 0.0009, 10, 0}, {0, 0, 10, 0}},
        {"middle point 0.002 off", {0, 0, 5, 0.002, 10, 0}, {0, 0, 5, 0.002, 10, 0}},
        {"hook", {0, 0, 100, 0, 100, 20}, {0, 0, 100, 0, 100, 20}},
        {"two points on one leg", {0, 0, 30, 0, 60, 0, 60, 20, 60, 40}, {0, 0, 60, 0, 60, 40}},
    };
    for (const Case& c : cases) {
        std::vector<double> out;
        // The function wants the number of points, not of doubles: six numbers in two dimensions
        // make n = 3. Its return value counts the points kept in the same way.
        const int n = static_cast<int>(c.points.size() / 2);
        EXPECT_EQ(simplify_polyline(0.001, 2, n, c.points.data(), out), static_cast<int>(c.kept.size() / 2)) << c.what;
        // Compared exactly, since points that survive must come out unchanged and not be refitted
        // to the line.
        EXPECT_EQ(out, c.kept) << c.what;
    }
}

TEST(RebarPolyline, BendDiameterFollowsTheBarSize) {
    // 6 db up to #8, 8 db to #11, 10 db above; nothing for an unknown size.
    EXPECT_NEAR(rebar_bend_diameter(REBAR_ID("#4")), 6 * REBAR_DIAMETER(REBAR_ID("#4")), 1e-9);
    // Checked against the nominal one inch, 6 × 2.54 = 15.24 cm, instead of the bar table's own
    // diameter, hence the wider tolerance.
    EXPECT_NEAR(rebar_bend_diameter(REBAR_ID("#8")), 6 * 2.54, 0.01);
    EXPECT_NEAR(rebar_bend_diameter(REBAR_ID("#10")), 8 * REBAR_DIAMETER(REBAR_ID("#10")), 1e-9);
    EXPECT_EQ(rebar_bend_diameter(-1), 0.0);
    EXPECT_EQ(rebar_bend_diameter(999), 0.0);
}

TEST(RebarPolyline, HookIsTwoLegsAndAQuarterArcOfTheBendRadius) {
    const long size = REBAR_ID("#8");
    const double r = 0.5 * rebar_bend_diameter(size);
    // With #8 the radius is about 7.62. A radius of zero from an unknown size would shrink the arc
    // to a point, so the test stops here in that case.
    ASSERT_GT(r, 7.0);
    // With start 1 the first leg's two points are written; with 0 the numbers begin at the arc.
    for (int start : {1, 0}) {
        CKT_DrawBeams d;
        d.push_ply_rebar_3p(1.0, size, 0, 0, 100, 0, 100, 20, start);
        ASSERT_EQ(d.get_primitives().size(), 1u);
        const CKT_Draw::Primitive& p = d.get_primitives()[0];
        EXPECT_EQ(p.kind, CKT_Draw::KIND_CTL);
        EXPECT_EQ(p.code, 15);
        std::vector<float> want;
        // The numbers are a run of records led by a tag: 1, x, y is a point, and 2, centre x,
        // centre y, radius, start angle, sweep is an arc. For r = 7.62 the bar leaves the first
        // leg at (92.38, 0), turns about (92.38, 7.62) from straight down through a quarter turn,
        // and meets the second leg at (100, 7.62).
        if (start) want = {1, 0, 0, 1, static_cast<float>(100 - r), 0};
        const std::vector<float> arc = {2, static_cast<float>(100 - r), static_cast<float>(r), static_cast<float>(r),
                                        static_cast<float>(-kHalfPi), static_cast<float>(kHalfPi)};
        want.insert(want.end(), arc.begin(), arc.end());
        want.insert(want.end(), {1, 100, static_cast<float>(r), 1, 100, 20});
        // a counts records and b counts numbers: four points and an arc make 5 records and 4 × 3 +
        // 6 = 18 numbers, while without the first leg 3 records and 12 numbers remain.
        EXPECT_EQ(p.a, start ? 5 : 3);
        EXPECT_EQ(p.b, static_cast<long>(want.size()));
        const std::vector<float> got = numbers_of(d, p);
        ASSERT_EQ(got.size(), want.size()) << start;
        for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << "start " << start << " number " << k;
    }
    // Turning clockwise sweeps the other way.
    CKT_DrawBeams d;
    d.push_ply_rebar_3p(1.0, size, 0, 0, 100, 0, 100, -20, 1);
    const std::vector<float> got = numbers_of(d, d.get_primitives()[0]);
    // Two point records of three numbers come first, so the arc record starts at index 6 and the
    // offsets added below count within it.
    ASSERT_EQ(got.size(), 18u);
    EXPECT_NEAR(got[6 + 2], -r, 1e-4);        // centre below the bar
    EXPECT_NEAR(got[6 + 4], kHalfPi, 1e-4);   // starts straight up from the centre
    EXPECT_NEAR(got[6 + 5], -kHalfPi, 1e-4);  // and turns clockwise
}

TEST(RebarPolyline, StraightOrTooLongListsAndTheScale) {
    const long size = REBAR_ID("#8");
    {
        // A middle point within 0.001 of the line: a plain two-point polyline.
        CKT_DrawBeams d;
        // Once the middle point is dropped there is no corner to bend, so the points are kept in
        // the primitive itself and not in the shared number array.
        d.push_ply_rebar_3p(1.0, size, 0, 0, 50, 0.0005, 100, 0, 1);
        ASSERT_EQ(d.get_primitives().size(), 1u);
        EXPECT_EQ(d.get_primitives()[0].kind, CKT_Draw::KIND_PLY);
        EXPECT_EQ(d.get_primitives()[0].points.size(), 2u);
    }
    {
        // Five corners left after simplification: nothing.
        CKT_DrawBeams d;
        // Every turn stands far more than 0.001 off the line between its neighbours, so
        // simplification cannot bring the list down to the four points that the U bar below is
        // drawn with.
        std::vector<MKT_Vector2d> zigzag = {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}};
        d.push_ply_rebar(1.0, size, zigzag, 1);
        EXPECT_TRUE(d.get_primitives().empty());
        EXPECT_TRUE(d.get_Array_Boundary_Ply_Point().empty());
    }
    {
        // A U bar (four points, two corners); scale 2 halves the radius.
        CKT_DrawBeams d;
        std::vector<MKT_Vector2d> u = {{0, 20}, {0, 0}, {100, 0}, {100, 20}};
        d.push_ply_rebar(2.0, size, u, 1);
        ASSERT_EQ(d.get_primitives().size(), 1u);
        const CKT_Draw::Primitive& p = d.get_primitives()[0];
        // Start, A, arc, B; A', arc, B'; end.
        EXPECT_EQ(p.a, 8);
        // Six points of three numbers and two arcs of six make 30.
        EXPECT_EQ(p.b, 6 * 3 + 2 * 6);
        const std::vector<float> got = numbers_of(d, p);
        ASSERT_EQ(got.size(), 30u);
        // Start and A fill indices 0 to 5 and the arc's tag and centre 6 to 8, so 9 is its radius.
        // Half the bend diameter, divided by the scale of 2, gives about 3.81 for #8.
        EXPECT_NEAR(got[9], 0.5 * 0.5 * rebar_bend_diameter(size), 1e-4);  // the first arc's radius
    }
}

// ---- phase 0 ----------------------------------------------------------------------------------

TEST(OutlinePhase0, OneSpanOnTwoColumns) {
    auto d = plain_drawing({{600, 60}});
    d->drawing_boundary_Taiwan_phase0_setup_2D_supports();
    ASSERT_EQ(d->mo_Supports_2D.size(), 2u);
    ASSERT_EQ(d->mo_TMP_Spans.size(), 1u);
    EXPECT_EQ(d->mo_TMP_Spans[0].mp_Span, d->get_DrawSpan(0));
    // The spans were made by hand with no beam behind them, so the table must accept a span
    // without one.
    EXPECT_EQ(d->mo_TMP_Spans[0].mp_Beam, nullptr);
    expect_corners(d->mo_Supports_2D[0], {0, -25, -25, 25, 25, 0, -60, 0, -60, 0, 50}, "left");
    expect_corners(d->mo_Supports_2D[1], {600, 575, 575, 625, 625, 0, -60, 0, -60, 0, 50}, "right");
    // Centre to centre less half of each support: 600 − 25 − 25.
    EXPECT_NEAR(d->mo_TMP_Spans[0].md_Net_Length, 550, 1e-9);
}

TEST(OutlinePhase0, ColumnsAboveContinuingEndsAndLevelSteps) {
    auto d = plain_drawing({{500, 60}, {400, 50}});
    d->get_DrawSpan(0)->set_UpColumn_Width_L(40);
    d->get_DrawSpan(1)->set_UpColumn_Width_L(30);
    // The second span's top lies 20 below the first's. With its depth of 50 its bottom is at −70,
    // while the first span's stays at −60.
    d->get_DrawSpan(1)->set_relative_height(-20);
    d->get_DrawSpan(1)->get_support_LD().init("G", "30", "70");
    d->set_UpColumn_Width_R(40);
    // The first argument picks the end, 0 left and 1 right, and the last is the outer span's
    // depth. On the left this puts the outer bottom at −70, beside the first span's −60.
    d->set_span_LR(0, 300, 70);
    d->set_span_LR(1, 300, 45);
    // Measured from the last span's top, not from the drawing's zero: −20 + 10 = −10, and the
    // outer depth of 45 takes the bottom to −55.
    d->set_relative_height_RSpan(10);
    d->drawing_boundary_Taiwan_phase0_setup_2D_supports();
    ASSERT_EQ(d->mo_Supports_2D.size(), 3u);
    // Left end continues: the column above centred, the outer span's bottom.
    expect_corners(d->mo_Supports_2D[0], {0, -20, -25, 20, 25, 0, -70, 0, -60, 40, 50}, "first");
    // A girder with a column above: the faces of the column above, no width below.
    expect_corners(d->mo_Supports_2D[1], {500, 485, 485, 515, 515, 0, -60, -20, -70, 30, 0}, "girder");
    // The right end continues 10 above the last span, outer depth 45.
    expect_corners(d->mo_Supports_2D[2], {900, 880, 875, 920, 925, -20, -70, -10, -55, 40, 50}, "last");
    EXPECT_NEAR(d->mo_Supports_2D[1].md_Top_L, 0, 1e-9);
    EXPECT_NEAR(d->mo_Supports_2D[1].md_Top_R, -20, 1e-9);
    EXPECT_NEAR(d->mo_Supports_2D[2].md_Top_R, -10, 1e-9);
}

TEST(OutlinePhase0, EndsThatDoNotContinueKeepTheColumnAboveFlushOutside) {
    auto d = plain_drawing({{600, 60}});
    d->get_DrawSpan(0)->set_UpColumn_Width_L(40);
    d->set_UpColumn_Width_R(40);
    d->drawing_boundary_Taiwan_phase0_setup_2D_supports();
    // The column above, 40 wide, shares the outer face at −25 and so ends at 15, not centred from
    // −20 to 20 as at a continuing end. The right end mirrors this, from 585 to 625.
    expect_corners(d->mo_Supports_2D[0], {0, -25, -25, 15, 25, 0, -60, 0, -60, 40, 50}, "left");
    expect_corners(d->mo_Supports_2D[1], {600, 585, 575, 625, 625, 0, -60, 0, -60, 40, 50}, "right");
}

TEST(OutlinePhase0, ADrawingWithoutSpansHasOneSupport) {
    CKT_DrawBeams d;
    d.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    // One more support than spans holds for zero spans too, so code walking the supports cannot
    // assume a span beside each.
    EXPECT_EQ(d.mo_Supports_2D.size(), 1u);
    EXPECT_TRUE(d.mo_TMP_Spans.empty());
    d.drawing_boundary_Taiwan();
    EXPECT_TRUE(d.get_primitives().empty());
}

TEST(OutlinePhase0, EachDrawingKeepsItsOwnSpanTable) {
    auto a = plain_drawing({{600, 60}, {500, 60}});
    auto b = plain_drawing({{300, 50}});
    a->drawing_boundary_Taiwan_phase0_setup_2D_supports();
    // The second setup runs before the first drawing is checked, and the span counts differ. A
    // table shared between drawings would leave a with one row pointing at b's span.
    b->drawing_boundary_Taiwan_phase0_setup_2D_supports();
    ASSERT_EQ(a->mo_TMP_Spans.size(), 2u);
    EXPECT_EQ(a->mo_TMP_Spans[1].mp_Span, a->get_DrawSpan(1));
    ASSERT_EQ(b->mo_TMP_Spans.size(), 1u);
    EXPECT_EQ(b->mo_TMP_Spans[0].mp_Span, b->get_DrawSpan(0));
    EXPECT_EQ(a->get_TMP_Span(0)->mp_Span, a->get_DrawSpan(0));
    // Index 2 is one past the two rows and must give null, so callers can ask for the span after
    // the last support.
    EXPECT_EQ(a->get_TMP_Span(2), nullptr);
}
