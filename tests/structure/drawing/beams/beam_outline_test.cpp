// The continuous elevation's outline: bar polylines and their
// simplification, the working supports and span table of phase 0 (kept per
// drawing), the spans unfit for bars, and the outline drawn on them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawBeams_Layout.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CDxfOut.h"
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"
#include "model_builder.h"
#include "rebar_polyline.h"

namespace {

constexpr double kHalfPi = 1.5707963;

// A drawing outside any building of spans (c-c length, depth) on columns of
// width 50 below every end, no columns above, no outer spans.
std::unique_ptr<CKT_DrawBeams> plain_drawing(const std::vector<std::pair<double, double>>& spans) {
    auto drawing = std::make_unique<CKT_DrawBeams>();
    for (const auto& [length, depth] : spans) {
        auto* span = new CKT_DrawSpan;
        span->set_Length_C2C(length);
        span->set_dimension(40, depth);
        span->set_UpColumn_Width_L(0);
        span->get_support_LD().init("C", "50", "50");
        drawing->add_record(span);
    }
    drawing->set_UpColumn_Width_R(0);
    drawing->get_support_RD().init("C", "50", "50");
    return drawing;
}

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

std::vector<float> numbers_of(const CKT_Draw& d, const CKT_Draw::Primitive& p) {
    long first = 0, count = 0;
    d.inq_numbers(p, first, count);
    const auto& all = d.get_Array_Boundary_Ply_Point();
    return std::vector<float>(all.begin() + first, all.begin() + first + count);
}

}  // namespace

// ---- bar polylines ----------------------------------------------------------------------------

TEST(RebarPolyline, SimplifyKeepsEndsAndCornersFartherThanTheTolerance) {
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
        const int n = static_cast<int>(c.points.size() / 2);
        EXPECT_EQ(simplify_polyline(0.001, 2, n, c.points.data(), out), static_cast<int>(c.kept.size() / 2)) << c.what;
        EXPECT_EQ(out, c.kept) << c.what;
    }
}

TEST(RebarPolyline, BendDiameterFollowsTheBarSize) {
    // 6 db up to #8, 8 db to #11, 10 db above; nothing for an unknown size.
    EXPECT_NEAR(rebar_bend_diameter(REBAR_ID("#4")), 6 * REBAR_DIAMETER(REBAR_ID("#4")), 1e-9);
    EXPECT_NEAR(rebar_bend_diameter(REBAR_ID("#8")), 6 * 2.54, 0.01);
    EXPECT_NEAR(rebar_bend_diameter(REBAR_ID("#10")), 8 * REBAR_DIAMETER(REBAR_ID("#10")), 1e-9);
    EXPECT_EQ(rebar_bend_diameter(-1), 0.0);
    EXPECT_EQ(rebar_bend_diameter(999), 0.0);
}

TEST(RebarPolyline, HookIsTwoLegsAndAQuarterArcOfTheBendRadius) {
    const long size = REBAR_ID("#8");
    const double r = 0.5 * rebar_bend_diameter(size);
    ASSERT_GT(r, 7.0);
    for (int start : {1, 0}) {
        CKT_DrawBeams d;
        CKT_DrawBeams_Layout(d).push_ply_rebar_3p(1.0, size, 0, 0, 100, 0, 100, 20, start);
        ASSERT_EQ(d.get_primitives().size(), 1u);
        const CKT_Draw::Primitive& p = d.get_primitives()[0];
        EXPECT_EQ(p.kind, CKT_Draw::KIND_CTL);
        EXPECT_EQ(p.code, 15);
        std::vector<float> want;
        if (start) want = {1, 0, 0, 1, static_cast<float>(100 - r), 0};
        const std::vector<float> arc = {2, static_cast<float>(100 - r), static_cast<float>(r), static_cast<float>(r),
                                        static_cast<float>(-kHalfPi), static_cast<float>(kHalfPi)};
        want.insert(want.end(), arc.begin(), arc.end());
        want.insert(want.end(), {1, 100, static_cast<float>(r), 1, 100, 20});
        EXPECT_EQ(p.a, start ? 5 : 3);
        EXPECT_EQ(p.b, static_cast<long>(want.size()));
        const std::vector<float> got = numbers_of(d, p);
        ASSERT_EQ(got.size(), want.size()) << start;
        for (size_t k = 0; k < want.size(); ++k) EXPECT_NEAR(got[k], want[k], 1e-4) << "start " << start << " number " << k;
    }
    // Turning clockwise sweeps the other way.
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout(d).push_ply_rebar_3p(1.0, size, 0, 0, 100, 0, 100, -20, 1);
    const std::vector<float> got = numbers_of(d, d.get_primitives()[0]);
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
        CKT_DrawBeams_Layout(d).push_ply_rebar_3p(1.0, size, 0, 0, 50, 0.0005, 100, 0, 1);
        ASSERT_EQ(d.get_primitives().size(), 1u);
        EXPECT_EQ(d.get_primitives()[0].kind, CKT_Draw::KIND_PLY);
        EXPECT_EQ(d.get_primitives()[0].points.size(), 2u);
    }
    {
        // Five corners left after simplification: nothing.
        CKT_DrawBeams d;
        std::vector<MKT_Vector2d> zigzag = {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}};
        CKT_DrawBeams_Layout(d).push_ply_rebar(1.0, size, zigzag, 1);
        EXPECT_TRUE(d.get_primitives().empty());
        EXPECT_TRUE(d.get_Array_Boundary_Ply_Point().empty());
    }
    {
        // A point that is not a number: nothing.
        CKT_DrawBeams d;
        CKT_DrawBeams_Layout(d).push_ply_rebar_3p(1.0, size, 0, 0, std::nan(""), 0, 100, 20, 1);
        CKT_DrawBeams_Layout(d).push_ply_rebar_3p(1.0, size, 0, 0, 100, 0, 100, INFINITY, 1);
        EXPECT_TRUE(d.get_primitives().empty());
        EXPECT_TRUE(d.get_Array_Boundary_Ply_Point().empty());
    }
    {
        // A U bar (four points, two corners); scale 2 halves the radius.
        CKT_DrawBeams d;
        std::vector<MKT_Vector2d> u = {{0, 20}, {0, 0}, {100, 0}, {100, 20}};
        CKT_DrawBeams_Layout(d).push_ply_rebar(2.0, size, u, 1);
        ASSERT_EQ(d.get_primitives().size(), 1u);
        const CKT_Draw::Primitive& p = d.get_primitives()[0];
        // Start, A, arc, B; A', arc, B'; end.
        EXPECT_EQ(p.a, 8);
        EXPECT_EQ(p.b, 6 * 3 + 2 * 6);
        const std::vector<float> got = numbers_of(d, p);
        ASSERT_EQ(got.size(), 30u);
        EXPECT_NEAR(got[9], 0.5 * 0.5 * rebar_bend_diameter(size), 1e-4);  // the first arc's radius
    }
}

// ---- phase 0 ----------------------------------------------------------------------------------

TEST(OutlinePhase0, OneSpanOnTwoColumns) {
    auto d = plain_drawing({{600, 60}});
    CKT_DrawBeams_Layout layout(*d);
    layout.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    ASSERT_EQ(layout.mo_Supports_2D.size(), 2u);
    ASSERT_EQ(layout.mo_TMP_Spans.size(), 1u);
    EXPECT_EQ(layout.mo_TMP_Spans[0].mp_Span, d->get_DrawSpan(0));
    EXPECT_EQ(layout.mo_TMP_Spans[0].mp_Beam, nullptr);
    expect_corners(layout.mo_Supports_2D[0], {0, -25, -25, 25, 25, 0, -60, 0, -60, 0, 50}, "left");
    expect_corners(layout.mo_Supports_2D[1], {600, 575, 575, 625, 625, 0, -60, 0, -60, 0, 50}, "right");
    EXPECT_NEAR(layout.mo_TMP_Spans[0].md_Net_Length, 550, 1e-9);
}

TEST(OutlinePhase0, ColumnsAboveContinuingEndsAndLevelSteps) {
    auto d = plain_drawing({{500, 60}, {400, 50}});
    d->get_DrawSpan(0)->set_UpColumn_Width_L(40);
    d->get_DrawSpan(1)->set_UpColumn_Width_L(30);
    d->get_DrawSpan(1)->set_relative_height(-20);
    d->get_DrawSpan(1)->get_support_LD().init("G", "30", "70");
    d->set_UpColumn_Width_R(40);
    CKT_DrawBeams_Editor(*d).set_span_LR(0, 300, 70);
    CKT_DrawBeams_Editor(*d).set_span_LR(1, 300, 45);
    d->set_relative_height_RSpan(10);
    CKT_DrawBeams_Layout layout(*d);
    layout.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    ASSERT_EQ(layout.mo_Supports_2D.size(), 3u);
    // Left end continues: the column above centred, the outer span's bottom.
    expect_corners(layout.mo_Supports_2D[0], {0, -20, -25, 20, 25, 0, -70, 0, -60, 40, 50}, "first");
    // A girder with a column above: the faces of the column above, no width below.
    expect_corners(layout.mo_Supports_2D[1], {500, 485, 485, 515, 515, 0, -60, -20, -70, 30, 0}, "girder");
    // The right end continues 10 above the last span, outer depth 45.
    expect_corners(layout.mo_Supports_2D[2], {900, 880, 875, 920, 925, -20, -70, -10, -55, 40, 50}, "last");
    EXPECT_NEAR(layout.mo_Supports_2D[1].md_Top_L, 0, 1e-9);
    EXPECT_NEAR(layout.mo_Supports_2D[1].md_Top_R, -20, 1e-9);
    EXPECT_NEAR(layout.mo_Supports_2D[2].md_Top_R, -10, 1e-9);
}

TEST(OutlinePhase0, EndsThatDoNotContinueKeepTheColumnAboveFlushOutside) {
    auto d = plain_drawing({{600, 60}});
    d->get_DrawSpan(0)->set_UpColumn_Width_L(40);
    d->set_UpColumn_Width_R(40);
    CKT_DrawBeams_Layout layout(*d);
    layout.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    expect_corners(layout.mo_Supports_2D[0], {0, -25, -25, 15, 25, 0, -60, 0, -60, 40, 50}, "left");
    expect_corners(layout.mo_Supports_2D[1], {600, 585, 575, 625, 625, 0, -60, 0, -60, 40, 50}, "right");
}

TEST(OutlinePhase0, ADrawingWithoutSpansHasOneSupport) {
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout layout(d);
    layout.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    EXPECT_EQ(layout.mo_Supports_2D.size(), 1u);
    EXPECT_TRUE(layout.mo_TMP_Spans.empty());
    layout.drawing_boundary_Taiwan();
    EXPECT_TRUE(d.get_primitives().empty());
}

TEST(OutlinePhase0, EachDrawingKeepsItsOwnSpanTable) {
    auto a = plain_drawing({{600, 60}, {500, 60}});
    auto b = plain_drawing({{300, 50}});
    CKT_DrawBeams_Layout la(*a), lb(*b);
    la.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    lb.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    ASSERT_EQ(la.mo_TMP_Spans.size(), 2u);
    EXPECT_EQ(la.mo_TMP_Spans[1].mp_Span, a->get_DrawSpan(1));
    ASSERT_EQ(lb.mo_TMP_Spans.size(), 1u);
    EXPECT_EQ(lb.mo_TMP_Spans[0].mp_Span, b->get_DrawSpan(0));
    EXPECT_EQ(la.get_TMP_Span(0)->mp_Span, a->get_DrawSpan(0));
    EXPECT_EQ(la.get_TMP_Span(2), nullptr);
}

TEST(RebarPolyline, TheContainerDrawsTheBarWithItsArc) {
    // The hook as the view, the extents and the DXF see it: one line from the
    // start along the first leg, round the bend, up the second leg.
    const long size = REBAR_ID("#8");
    const double r = 0.5 * rebar_bend_diameter(size);
    CKT_DrawBeams d;
    CKT_DrawBeams_Layout(d).push_ply_rebar_3p(1.0, size, 0, 0, 100, 0, 100, 20, 1);
    std::vector<std::vector<MKT_Vector2d>> lines;
    d.outline(d.get_primitives()[0], lines);
    ASSERT_EQ(lines.size(), 1u);
    const std::vector<MKT_Vector2d>& l = lines[0];
    ASSERT_GE(l.size(), 6u);
    EXPECT_NEAR(l.front().x, 0, 1e-4);
    EXPECT_NEAR(l.back().x, 100, 1e-4);
    EXPECT_NEAR(l.back().y, 20, 1e-4);
    for (const MKT_Vector2d& q : l) {
        // Every point on a leg or on the bend of radius r.
        const bool on_leg = std::fabs(q.y) < 1e-3 || std::fabs(q.x - 100) < 1e-3;
        const bool on_bend = std::fabs(std::hypot(q.x - (100 - r), q.y - r) - r) < 1e-3;
        EXPECT_TRUE(on_leg || on_bend) << q.x << " " << q.y;
    }
    MKT_RangeUV range;
    ASSERT_EQ(d.Mark_inq_bounding_box(0, nullptr, range), 1);
}

// ---- the outline --------------------------------------------------------------------------------

namespace {

struct Line_Of {
    long attribute;
    CKT_Draw::Kind kind;
    std::vector<MKT_Vector2d> points;
};

// The plain lines of the drawing (segments, chains and polylines) in order.
std::vector<Line_Of> lines_of(const CKT_Draw& d, long attribute = -1) {
    std::vector<Line_Of> out;
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        if ((p.kind == CKT_Draw::KIND_SEG || p.kind == CKT_Draw::KIND_PLY) && (attribute < 0 || p.attribute == attribute))
            out.push_back({p.attribute, p.kind, p.points});
    return out;
}

void expect_line(const Line_Of& l, CKT_Draw::Kind kind, const std::vector<double>& xy, const std::string& what) {
    EXPECT_EQ(l.kind, kind) << what;
    ASSERT_EQ(l.points.size() * 2, xy.size()) << what;
    for (size_t k = 0; k < l.points.size(); ++k) {
        EXPECT_NEAR(l.points[k].x, xy[2 * k], 1e-4) << what << " point " << k;
        EXPECT_NEAR(l.points[k].y, xy[2 * k + 1], 1e-4) << what << " point " << k;
    }
}

bool all_finite(const CKT_Draw& d) {
    for (const CKT_Draw::Primitive& p : d.get_primitives())
        for (const MKT_Vector2d& q : p.points)
            if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
    for (float f : d.get_Array_Boundary_Ply_Point())
        if (!std::isfinite(f)) return false;
    return true;
}

void draw_outline(CKT_DrawBeams_Layout& layout) {
    layout.get_drawing().empty();
    layout.drawing_boundary_Taiwan_phase0_setup_2D_supports();
    layout.drawing_boundary_Taiwan();
}

void draw_outline(CKT_DrawBeams& d) {
    CKT_DrawBeams_Layout layout(d);
    draw_outline(layout);
}

}  // namespace

TEST(Outline, OneSpanOnTwoColumnsWithoutContinuation) {
    auto d = plain_drawing({{600, 60}});
    const CKT_DrawBeams_Parameters& P = d->get_parameters_in_force();
    const double ce = P.md_Column_Extension;
    draw_outline(*d);
    const std::vector<Line_Of> lines = lines_of(*d, 1);
    ASSERT_EQ(lines.size(), 6u);
    // The left column's outer face up to the top, the top across it; its inner face.
    expect_line(lines[0], CKT_Draw::KIND_SEG, {-25, -60 - ce, -25, -60, -25, 0, 25, 0}, "left column");
    expect_line(lines[1], CKT_Draw::KIND_SEG, {25, -60 - ce, 25, -60}, "left inner face");
    // The right column: its inner face, then top, outer face and below.
    expect_line(lines[2], CKT_Draw::KIND_SEG, {575, -60 - ce, 575, -60}, "right inner face");
    expect_line(lines[3], CKT_Draw::KIND_SEG, {575, 0, 625, 0, 625, -60, 625, -60 - ce}, "right column");
    // The span's top and bottom between the faces.
    expect_line(lines[4], CKT_Draw::KIND_SEG, {25, 0, 575, 0}, "top");
    expect_line(lines[5], CKT_Draw::KIND_SEG, {25, -60, 575, -60}, "bottom");
    // Break marks under both columns; the span's name; every primitive marked with the span.
    const std::vector<Line_Of> marks = lines_of(*d, 2);
    ASSERT_EQ(marks.size(), 2u);
    EXPECT_NEAR(marks[0].points[0].y, -60 - ce, 1e-6);
    EXPECT_NEAR(marks[0].points.front().x, -25 - P.md_Cutting_Extension, 1e-6);
    EXPECT_NEAR(marks[1].points.back().x, 625 + P.md_Cutting_Extension, 1e-6);
    long texts = 0;
    for (const CKT_Draw::Primitive& p : d->get_primitives()) {
        EXPECT_EQ(p.mark, d->get_DrawSpan(0));
        if (p.kind == CKT_Draw::KIND_TEXT) {
            ++texts;
            EXPECT_EQ(p.attribute, 16);
            EXPECT_NEAR(p.points[0].x, 300, 1e-6);
            // At least its distance under the bottom, and under the rows of
            // the bottom bar texts and cut-off dimension that it must clear.
            EXPECT_LE(p.points[0].y, -60 - P.md_DrawName_Under_Bottom + 1e-6);
        }
    }
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(d->get_mark_record(), nullptr);
    EXPECT_TRUE(all_finite(*d));
}

TEST(Outline, LevelsAtAnInteriorColumnStepOnlyBeyondTheTolerance) {
    const double tol = CKT_DrawBeams_Parameters().md_Tol_Level / 10.0;
    struct Case {
        const char* what;
        double rise;
        CKT_Draw::Kind kind;
        std::vector<double> xy;
    };
    const std::vector<Case> cases = {
        {"just within", tol * 0.9, CKT_Draw::KIND_SEG, {575, 0, 625, 0}},
        {"rising", 20, CKT_Draw::KIND_PLY, {575, 0, 575, 20, 625, 20}},
        {"falling", -20, CKT_Draw::KIND_PLY, {575, 0, 625, 0, 625, -20}},
        {"just at the tolerance, falling", -tol, CKT_Draw::KIND_PLY, {575, 0, 625, 0, 625, -tol}},
    };
    for (const Case& c : cases) {
        auto d = plain_drawing({{600, 60}, {500, 60}});
        d->get_DrawSpan(1)->set_relative_height(c.rise);
        draw_outline(*d);
        // After the first support (two lines): the interior column's top.
        const std::vector<Line_Of> lines = lines_of(*d, 1);
        ASSERT_GE(lines.size(), 3u) << c.what;
        expect_line(lines[2], c.kind, c.xy, c.what);
    }
}

TEST(Outline, AGirderSupportIsDrawnInCut) {
    for (int cross : {1, 0}) {
        auto building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        building->get_DrawCtl_Beam()->get_Parameters().mb_Rect_Section_With_Cross = cross;
        auto* sheet = new CKT_DrawSheet_Beam;
        building->get_DrawCtl_Beam()->add_record(sheet);
        auto owned = plain_drawing({{600, 60}, {500, 60}});
        CKT_DrawBeams* d = owned.release();
        d->get_DrawSpan(1)->get_support_LD().init("G", "40", "80");
        ASSERT_EQ(sheet->add_record(d), 1);
        draw_outline(*d);
        std::vector<const CKT_Draw::Primitive*> rects;
        long diagonals = 0;
        for (const CKT_Draw::Primitive& p : d->get_primitives()) {
            if (p.kind == CKT_Draw::KIND_RECTX && p.attribute == 31) rects.push_back(&p);
            if (p.attribute == 32) ++diagonals;
        }
        ASSERT_EQ(rects.size(), 1u) << cross;
        EXPECT_EQ(rects[0]->flag, 0);
        // From the beam top down by the girder's depth, as wide as the girder.
        EXPECT_NEAR(std::min(rects[0]->points[0].x, rects[0]->points[1].x), 580, 1e-4);
        EXPECT_NEAR(std::max(rects[0]->points[0].x, rects[0]->points[1].x), 620, 1e-4);
        EXPECT_NEAR(std::min(rects[0]->points[0].y, rects[0]->points[1].y), -80, 1e-4);
        EXPECT_NEAR(std::max(rects[0]->points[0].y, rects[0]->points[1].y), 0, 1e-4);
        EXPECT_EQ(diagonals, cross ? 2 : 0);
    }
}

TEST(Outline, AContinuingEndRunsTheBeamExtensionPastTheFaceAndEndsInABreak) {
    auto d = plain_drawing({{600, 60}});
    CKT_DrawBeams_Editor(*d).set_span_LR(0, 300, 70);
    CKT_DrawBeams_Editor(*d).set_span_LR(1, 300, 50);
    const CKT_DrawBeams_Parameters& P = d->get_parameters_in_force();
    draw_outline(*d);
    const std::vector<Line_Of> marks = lines_of(*d, 2);
    // Two column marks and two beam marks.
    ASSERT_EQ(marks.size(), 4u);
    double left_mark = 1e9, right_mark = -1e9;
    for (const Line_Of& m : marks) {
        if (std::fabs(m.points[0].x - m.points[5].x) < 1e-9) {  // vertical: a beam break
            left_mark = std::min(left_mark, m.points[0].x);
            right_mark = std::max(right_mark, m.points[0].x);
        }
    }
    EXPECT_NEAR(left_mark, -25 - P.md_Beam_Extension, 1e-6);
    EXPECT_NEAR(right_mark, 625 + P.md_Beam_Extension, 1e-6);
    // The outer spans' lines reach the breaks.
    double min_x = 1e9, max_x = -1e9;
    for (const Line_Of& l : lines_of(*d, 1))
        for (const MKT_Vector2d& q : l.points) min_x = std::min(min_x, q.x), max_x = std::max(max_x, q.x);
    EXPECT_NEAR(min_x, left_mark, 1e-6);
    EXPECT_NEAR(max_x, right_mark, 1e-6);
}

namespace {

// Stories 2F and 1F; on 2F RC beams B1 (600) and B2 (500) in a row over
// columns; a drawing of both from 2F on a sheet of the building's beam
// drawing controller; a layout on the drawing.
struct outline_model {
    std::unique_ptr<CKT_Building> building;
    CKT_DrawBeams* drawing = nullptr;
    std::unique_ptr<CKT_DrawBeams_Layout> layout;

    outline_model() {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X60", 40, 60);
        CKT_Floor& story = *building->get_floor("2F");
        CKT_Joint* j0 = vorn_test::add_joint_at(*building, "J0", MKT_Vector3d(0, 0, 720));
        CKT_Joint* j1 = vorn_test::add_joint_at(*building, "J1", MKT_Vector3d(600, 0, 720));
        CKT_Joint* j2 = vorn_test::add_joint_at(*building, "J2", MKT_Vector3d(1100, 0, 720));
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", j0, j1, section);
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", j1, j2, section);
        auto* sheet = new CKT_DrawSheet_Beam;
        building->get_DrawCtl_Beam()->add_record(sheet);
        drawing = plain_drawing({{600, 60}, {500, 60}}).release();
        drawing->set_floor_start(&story, 1);
        drawing->get_DrawSpan(0)->set_model_name("B1");
        drawing->get_DrawSpan(1)->set_model_name("B2");
        EXPECT_EQ(sheet->add_record(drawing), 1);
        layout = std::make_unique<CKT_DrawBeams_Layout>(*drawing);
    }
};

}  // namespace

TEST(Outline, SlabsThickerThanFiveAndSpanNames) {
    outline_model m;
    CKT_Floor& story = *m.building->get_floor("2F");
    for (double t : {5.0, 15.0}) {
        story.get_mpParameter_RC_Slab()->set_Thickness(t);
        story.get_mpParameter_RC_Slab()->set_Thickness_Lower(t);
        draw_outline(*m.layout);
        const std::vector<Line_Of> slabs = lines_of(*m.drawing, 29);
        if (t <= 5.0) {
            EXPECT_TRUE(slabs.empty());
            continue;
        }
        ASSERT_EQ(slabs.size(), 4u);
        // Under the top of span 0 from the left column's face to the next one's.
        expect_line(slabs[0], CKT_Draw::KIND_SEG, {-25, -15, 575, -15}, "top slab");
        expect_line(slabs[1], CKT_Draw::KIND_SEG, {-25, -45, 575, -45}, "bottom slab");
        // The last span runs to the right face of the last support.
        expect_line(slabs[2], CKT_Draw::KIND_SEG, {575, -15, 1125, -15}, "last top slab");
    }
    // The spans take the names their texts show; "NULL" becomes "nil".
    EXPECT_FALSE(m.drawing->get_DrawSpan(0)->get_name().IsEmpty());
    EXPECT_NE(m.drawing->get_DrawSpan(0)->get_name().Find("B1"), -1);
    m.drawing->get_DrawSpan(1)->set_model_name("NULL");
    draw_outline(*m.layout);
    EXPECT_EQ(m.drawing->get_DrawSpan(1)->get_model_name(), "nil");
}

TEST(Outline, SpansUnfitForBarsAreReportedAndDrawnWithoutNaN) {
    struct Case {
        const char* what;
        void (*spoil)(outline_model&);
        long span;  // the span marked, -1 all
        const char* why;
    };
    const std::vector<Case> cases = {
        {"zero clear length", [](outline_model& m) { m.drawing->get_DrawSpan(1)->set_Length_C2C(50); }, 1,
         "clear length"},
        {"negative clear length", [](outline_model& m) { m.drawing->get_DrawSpan(1)->set_Length_C2C(30); }, 1,
         "clear length"},
        {"no supports", [](outline_model& m) {
             m.drawing->get_DrawSpan(1)->get_support_LD().init("X", "0", "0");
             m.drawing->get_support_RD().init("X", "0", "0");
         }, 1, "no support"},
        {"step deeper than the beam", [](outline_model& m) { m.drawing->get_DrawSpan(1)->set_relative_height(-75); }, 1,
         "level step"},
        {"size not a number", [](outline_model& m) { m.drawing->get_DrawSpan(1)->set_Length_C2C(std::nan("")); }, 1,
         "not a number"},
        {"zero depth", [](outline_model& m) { m.drawing->get_DrawSpan(0)->set_dimension(40, 0); }, 0, "depth"},
        {"story removed", [](outline_model& m) {
             static CKT_Floor gone;
             m.drawing->set_floor_start(&gone, 1);
         }, -1, "story"},
    };
    for (const Case& c : cases) {
        outline_model m;
        draw_outline(*m.layout);
        ASSERT_EQ(m.layout->mo_TMP_Spans.size(), 2u);
        EXPECT_EQ(m.layout->mo_TMP_Spans[0].mb_No_Rebar + m.layout->mo_TMP_Spans[1].mb_No_Rebar, 0) << c.what;
        c.spoil(m);
        CVORN_Diagnostics::Capture capture;
        draw_outline(*m.layout);
        for (long i = 0; i < 2; ++i) {
            const CTMP_Span& t = m.layout->mo_TMP_Spans[static_cast<size_t>(i)];
            const bool want = c.span < 0 || c.span == i;
            EXPECT_EQ(t.mb_No_Rebar, want ? 1 : 0) << c.what << " span " << i;
            if (want) { EXPECT_NE(t.mo_No_Rebar_Why.Find(c.why), -1) << c.what << ": " << t.mo_No_Rebar_Why.GetString(); }
        }
        const auto reports = capture.reports();
        ASSERT_EQ(reports.size(), c.span < 0 ? 2u : 1u) << c.what;
        EXPECT_EQ(reports[0].kind, CVORN_Diagnostics::kWarning);
        EXPECT_NE(reports[0].text.find("drawn without bars"), std::string::npos) << reports[0].text;
        EXPECT_TRUE(all_finite(*m.drawing)) << c.what;
        EXPECT_FALSE(m.drawing->get_primitives().empty()) << c.what;
    }
}

// A span typed in (model name "nil", or one no story of the drawing has)
// keeps its bars in the drawing; the one whose name matches nothing is
// named in a warning.
TEST(Outline, TypedSpansAreDrawnWithTheirOwnBars) {
    const struct {
        const char* name;
        size_t reports;
    } cases[] = {{"nil", 0}, {"B9", 1}};
    for (const auto& c : cases) {
        outline_model m;
        m.drawing->get_DrawSpan(1)->set_model_name(c.name);
        CVORN_Diagnostics::Capture capture;
        draw_outline(*m.layout);
        ASSERT_EQ(m.layout->mo_TMP_Spans.size(), 2u);
        EXPECT_EQ(m.layout->mo_TMP_Spans[1].mb_No_Rebar, 0) << c.name;
        const auto reports = capture.reports();
        ASSERT_EQ(reports.size(), c.reports) << c.name;
        if (c.reports) { EXPECT_NE(reports[0].text.find("drawn with the span's own bars"), std::string::npos) << reports[0].text; }
    }
}

// Writes an elevation with most of the outline's cases to the DXF file
// VORN_OUTLINE_DXF names, for looking at (skipped without it).
TEST(Outline, DxfForLooking) {
    const char* path = std::getenv("VORN_OUTLINE_DXF");
    if (!path || !*path) GTEST_SKIP() << "VORN_OUTLINE_DXF names no file";
    outline_model m;
    CKT_DrawCtl_Beam& control = *m.building->get_DrawCtl_Beam();
    CKT_DrawBeams_Parameters& P = control.get_Parameters();
    // Sizes one sees at the scale of the beam.
    P.md_Column_Extension = 40;
    P.md_Beam_Extension = 60;
    P.md_Cutting_Wave_W = 20;
    P.md_Cutting_Wave_H = 8;
    P.md_Cutting_Extension = 10;
    P.md_DrawName_Under_Bottom = 25;
    CKT_DrawBeams& d = *m.drawing;
    d.set_entity_attributes(&control.get_array_entity_attribute());
    CKT_DrawBeams_Editor(d).set_span_LR(0, 300, 70);
    d.get_DrawSpan(0)->set_UpColumn_Width_L(50);
    d.get_DrawSpan(0)->get_walls_btm() = {150.f, 350.f};
    d.get_DrawSpan(1)->set_UpColumn_Width_L(40);
    d.get_DrawSpan(1)->set_relative_height(-20);
    d.get_DrawSpan(1)->set_dimension(40, 50);
    d.get_DrawSpan(1)->get_walls_top() = {100.f, 300.f};
    d.get_support_RD().init("G", "40", "80");
    d.set_UpColumn_Width_R(0);
    CKT_DrawBeams_Editor(d).set_span_LR(1, 300, 60);
    m.building->get_floor("2F")->get_mpParameter_RC_Slab()->set_Thickness(15);
    draw_outline(d);
    // A bar with two hooks along span 0 to see the bends.
    d.push_attribute(4);
    std::vector<MKT_Vector2d> bar = {{40, -30}, {40, -4}, {560, -4}, {560, -30}};
    CKT_DrawBeams_Layout(d).push_ply_rebar(1.0, REBAR_ID("#8"), bar, 1);
    CDxfOut out;
    out.open_file_new();
    EXPECT_GT(d.create_ACAD_entities(out, nullptr, 0, nullptr), 0);
    ASSERT_EQ(out.save_file(path, "ACAD 2004", "dxf"), 1);
}

TEST(OutlinePhase1, ASteelReinforcedColumnGetsItsCouplerZoneAndBarLevels) {
    outline_model m;
    auto* section = vorn_test::add_frame_section_rect(*m.building, "SRC50X50", 50, 50);
    CKT_Joint* low = vorn_test::add_joint_at(*m.building, "J1-low", MKT_Vector3d(600, 0, 400));
    CKT_Joint* j1 = vorn_test::add_joint_at(*m.building, "J1-top", MKT_Vector3d(600, 0, 720));
    auto* column = vorn_test::add_line_member<CKT_Column_RC>(*m.building->get_floor("2F"), "C1", low, j1, section);
    ASSERT_NE(column, nullptr);
    CKT_DrawSpan* left = m.drawing->get_DrawSpan(0);
    CKT_DrawSpan* right = m.drawing->get_DrawSpan(1);
    right->get_support_LD().set_member(column);
    left->get_rebar().mo_Core[2].mo_Group[0].ml_Num[0] = 4;
    left->get_rebar().mo_Core[2].mo_Group[0].ml_Num[1] = 2;
    left->get_rebar().mo_Core[2].mo_Group[1].ml_Num[0] = 3;
    right->get_rebar().mo_Core[0].mo_Group[0].ml_Num[0] = 5;
    m.layout->drawing_boundary_Taiwan_phase0_setup_2D_supports();
    const CKT_DrawBeams_Parameters& P = m.drawing->get_parameters_in_force();
    const auto& coupler = P.get_Coupler2Column();
    const CTMP_Support& s = m.layout->mo_Supports_2D[1];
    ASSERT_EQ(s.mb_SRC, 1);
    EXPECT_EQ(m.layout->mo_Supports_2D[0].mb_SRC, 0);  // a column of no SRC section
    EXPECT_EQ(m.layout->mo_Supports_2D[2].mb_SRC, 0);
    EXPECT_NEAR(s.md_Face_L, 575, 1e-6);
    EXPECT_NEAR(s.md_Face_R, 625, 1e-6);
    const double want_x[4] = {575 + coupler.md_Cover, 625 - coupler.md_Cover, 575 + coupler.md_Cover + coupler.md_T_Wall,
                              625 - coupler.md_Cover - coupler.md_T_Wall};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(s.md_Coupler_X[k], want_x[k], 1e-6) << k;
    EXPECT_NEAR(s.md_SRC_Top, 0, 1e-6);  // no column above: no extension
    EXPECT_NEAR(s.md_SRC_Bottom, -60 - P.md_Column_Extension, 1e-6);
    const double c = P.md_Cover_SC, l = P.md_Rebar_CC;
    const std::vector<double> want_l = {-c, -c - l, -60 + c};
    const std::vector<double> want_r = {-c};
    ASSERT_EQ(s.mo_Levels_L.size(), want_l.size());
    for (size_t k = 0; k < want_l.size(); ++k) EXPECT_NEAR(s.mo_Levels_L[k], want_l[k], 1e-6);
    ASSERT_EQ(s.mo_Levels_R.size(), want_r.size());
    EXPECT_NEAR(s.mo_Levels_R[0], want_r[0], 1e-6);

    // Couplers switched off: no zone.
    m.building->get_DrawCtl_Beam()->get_Parameters().get_Coupler2Column().mb_Enable = 0;
    m.layout->drawing_boundary_Taiwan_phase0_setup_2D_supports();
    EXPECT_EQ(m.layout->mo_Supports_2D[1].mb_SRC, 0);
}

namespace {

// The outline's lines (kind 1) as a set of segments with their ends in
// order, zero-length pieces left out, coordinates to 0.001; x mirrored
// about x = mirror / 2 when mirror is non-zero.
std::set<std::array<long, 4>> segments_of(const CKT_Draw& d, double mirror) {
    std::set<std::array<long, 4>> out;
    auto r = [](double v) { return std::lround(v * 1000.0); };
    for (const Line_Of& l : lines_of(d, 1))
        for (size_t k = 0; k + 1 < l.points.size(); ++k) {
            MKT_Vector2d a = l.points[k], b = l.points[k + 1];
            if (mirror != 0.0) a.x = mirror - a.x, b.x = mirror - b.x;
            std::array<long, 4> s = {r(a.x), r(a.y), r(b.x), r(b.y)};
            if (s[0] == s[2] && s[1] == s[3]) continue;
            if (std::make_pair(s[0], s[1]) > std::make_pair(s[2], s[3])) s = {s[2], s[3], s[0], s[1]};
            out.insert(s);
        }
    return out;
}

}  // namespace

TEST(Outline, ASpanWithTheSameEndsIsDrawnSymmetric) {
    // Both ends alike: the right end's rules mirror the first support's.
    for (const char* type : {"C", "W", "X", "B", "G"})
        for (double up : {0.0, 40.0})
            for (bool continuing : {false, true}) {
                // No outer span is drawn beyond an open right end without a column (X), and
                // a beam support without a column closes the first end up to the top but the
                // last one up to the support's bottom: left out.
                const std::string t = type;
                if (t == "X" && up == 0.0 && continuing) continue;
                if ((t == "B" || t == "G") && up == 0.0) continue;
                auto d = plain_drawing({{600, 60}});
                d->get_DrawSpan(0)->get_support_LD().init(type, "50", "50");
                d->get_support_RD().init(type, "50", "50");
                d->get_DrawSpan(0)->set_UpColumn_Width_L(up);
                d->set_UpColumn_Width_R(up);
                if (continuing) {
                    CKT_DrawBeams_Editor(*d).set_span_LR(0, 300, 60);
                    CKT_DrawBeams_Editor(*d).set_span_LR(1, 300, 60);
                }
                draw_outline(*d);
                const std::string what = std::string(type) + " up " + std::to_string(up) + (continuing ? " on" : " end");
                const auto plain = segments_of(*d, 0.0);
                EXPECT_FALSE(plain.empty()) << what;
                EXPECT_EQ(plain, segments_of(*d, 600.0)) << what;
                EXPECT_TRUE(all_finite(*d)) << what;
            }
}
