/*
 * Checks what the elements send to the display sink when they are drawn, and how text of several
 * lines is laid out. The drawing tests install a recording_sink through a display_sink_scope, call
 * disp_ele and then read the recorded calls in the order they arrived. The current sink is state
 * shared by all drawing, so a scope left open would reach into later tests. The layout test needs
 * no sink, because it calls the box and line functions directly.
 */
#include <numbers>

#include <gtest/gtest.h>

#include "CKT_Circle.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "CKT_Draw.h"
#include "display_sink.h"
#include "display_sink_scope.h"
#include "element_test_util.h"

namespace {

using element_test::drawn;
using element_test::expect_vec_near;
using element_test::recording_sink;

TEST(ElementDisplay, NothingIsDrawnWithoutASink) {
    // The test means something only while no sink is installed, so it stops here otherwise. After
    // that it passes if the three drawing calls simply return.
    ASSERT_EQ(get_display_sink(), nullptr);
    CKT_Point3d point;
    CKT_Polyline polyline;
    polyline.init_line({0, 0, 0}, {1, 0, 0});
    CKT_String text;
    text.set_string("A");
    point.disp_ele();
    polyline.disp_ele();
    text.disp_ele();
}

TEST(ElementDisplay, SinkScopeRestoresThePreviousSink) {
    recording_sink outer, inner;
    {
        // Scopes nest like a stack: each puts back the sink that was current when it was made, and
        // the inner braces decide when that happens.
        display_sink_scope a(&outer);
        {
            display_sink_scope b(&inner);
            EXPECT_EQ(get_display_sink(), &inner);
        }
        EXPECT_EQ(get_display_sink(), &outer);
    }
    EXPECT_EQ(get_display_sink(), nullptr);
}

TEST(ElementDisplay, PointDrawsOneMarker) {
    recording_sink sink;
    // The scope is declared after the sink and so is destroyed first; the sink is no longer
    // installed when it goes away.
    display_sink_scope scope(&sink);
    CKT_Point3d point(MKT_Vector3d(1, 2, 3));
    point.set_point_size(6);
    point.set_point_display(1);
    point.disp_ele();
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].kind, drawn::Kind::points);
    // The owner is compared by address, so the call must name the drawn element itself and not a
    // copy.
    EXPECT_EQ(sink.calls[0].owner, &point);
    EXPECT_EQ(sink.calls[0].coordinates, (std::vector<MKT_Vector3d>{{1, 2, 3}}));
    EXPECT_EQ(sink.calls[0].size, 6.0);
    EXPECT_EQ(sink.calls[0].code, 1);
}

TEST(ElementDisplay, PolylineDrawsItsLineAndItsKnotsWhenAsked) {
    recording_sink sink;
    display_sink_scope scope(&sink);
    CKT_Polyline polyline;
    const std::vector<MKT_Vector3d> points{{0, 0, 0}, {5, 0, 0}, {5, 5, 0}};
    polyline.init(3, points);
    polyline.disp_ele();
    // Knots are shown by default, hence two calls: the line first, then the markers on the same
    // points.
    ASSERT_EQ(sink.calls.size(), 2u);
    EXPECT_EQ(sink.calls[0].kind, drawn::Kind::polyline);
    EXPECT_EQ(sink.calls[0].coordinates, points);
    EXPECT_EQ(sink.calls[1].kind, drawn::Kind::points);
    EXPECT_EQ(sink.calls[1].coordinates, points);

    sink.calls.clear();
    polyline.set_mmKnotDisplayable(0);
    polyline.disp_ele();
    ASSERT_EQ(sink.calls.size(), 1u);
    EXPECT_EQ(sink.calls[0].kind, drawn::Kind::polyline);

    sink.calls.clear();
    CKT_Polyline empty;
    // An empty polyline must make no call at all, not one with an empty list, even with its knots
    // switched on.
    empty.disp_ele();
    EXPECT_TRUE(sink.calls.empty());
}

TEST(ElementDisplay, CircleIsDrawnThroughPointsOnIt) {
    recording_sink sink;
    display_sink_scope scope(&sink);
    CKT_Circle circle;
    circle.init(MKT_Vector3d(10, 0, 0), 2.0);
    // Without the knots the curve is the only call, so the counts below speak of the line alone.
    circle.set_mmKnotDisplayable(0);
    circle.disp_ele();
    ASSERT_EQ(sink.calls.size(), 1u);
    const auto& whole = sink.calls[0].coordinates;
    ASSERT_EQ(whole.size(), 73u);  // 72 segments, closed
    // Both ends are compared with a tolerance because the sine and cosine of a full turn are not
    // exact.
    expect_vec_near(whole.front(), {12, 0, 0});
    expect_vec_near(whole.back(), {12, 0, 0});
    for (const MKT_Vector3d& p : whole) EXPECT_NEAR(p.distance({10, 0, 0}), 2.0, 1e-12);

    // Clearing destroys the list that the reference whole points into, so whole must not be read
    // after this.
    sink.calls.clear();
    circle.set_angle(0, std::numbers::pi / 2);
    circle.disp_ele();
    ASSERT_EQ(sink.calls.size(), 1u);
    const auto& quarter = sink.calls[0].coordinates;
    // The step stays at 5 degrees (360 / 72), so 90 degrees take 18 segments and 19 points.
    ASSERT_EQ(quarter.size(), 19u);
    expect_vec_near(quarter.back(), {10, 2, 0});
}

TEST(ElementDisplay, TextIsDrawnWithItsPlaneSizesAndPlacement) {
    recording_sink sink;
    display_sink_scope scope(&sink);
    CKT_String text;
    text.disp_ele();  // empty: nothing
    EXPECT_TRUE(sink.calls.empty());

    text.set_string("C1");
    text.set_text_size(20, 30);
    text.set_placement(5);
    text.set_position({7, 8, 9});
    text.disp_ele();
    ASSERT_EQ(sink.calls.size(), 1u);
    const drawn& d = sink.calls[0];
    EXPECT_EQ(d.kind, drawn::Kind::text);
    EXPECT_EQ(d.owner, &text);
    EXPECT_EQ(d.text, CString("C1"));
    // For text, size carries the character width and height the character height; for points, size
    // is the marker size.
    EXPECT_EQ(d.size, 20.0);
    EXPECT_EQ(d.height, 30.0);
    EXPECT_EQ(d.code, 5);
    EXPECT_EQ(d.plane.get_origin(), MKT_Vector3d(7, 8, 9));
}

// A text of several lines stands as lines, the first on top, each a text
// height high and 1.5 heights below the one before; its box holds the
// longest line, placed by the code; each line keeps to the side the code
// says (centred here). A "\r" before a line end is no character.
TEST(ElementDisplay, TextOfSeveralLinesStandsAsLinesInOneBox) {
    // The lines have 4, 5 and 4 columns. If the "\r" counted, the first would have 5 and its width
    // check below would fail.
    const CString label("6-#7\r\n#4@18\n3-#7");
    double x0, y0, x1, y1;
    display_text_box(label, 10, 20, 5, x0, y0, x1, y1);  // centre, middle
    EXPECT_DOUBLE_EQ(x1 - x0, 50);                       // "#4@18"
    // 20 + 60 = 80, so the centred box runs from -40 to 40.
    EXPECT_DOUBLE_EQ(y1 - y0, 20 + 2 * 1.5 * 20);
    EXPECT_DOUBLE_EQ(x0, -25);
    EXPECT_DOUBLE_EQ(y0, -40);
    const std::vector<display_text_line> lines = display_text_lines(label, 10, 20, 5);
    ASSERT_EQ(lines.size(), 3u);
    const char* texts[3] = {"6-#7", "#4@18", "3-#7"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[i].text, CString(texts[i]));
        // The tops are 40, 10 and -20, and the last line ends at -40, the bottom of the box.
        EXPECT_DOUBLE_EQ(lines[i].y1, 40 - 30.0 * static_cast<double>(i));
        EXPECT_DOUBLE_EQ(lines[i].y1 - lines[i].y0, 20);
        EXPECT_DOUBLE_EQ((lines[i].x0 + lines[i].x1) / 2, 0);  // centred
    }
    // Four columns of 10: a line has its own width, not the 50 of the box.
    EXPECT_DOUBLE_EQ(lines[0].x1 - lines[0].x0, 40);
    // Left and right placements keep the lines to their side.
    EXPECT_DOUBLE_EQ(display_text_lines(label, 10, 20, 1)[0].x0, 0);
    // Code 9 ends the line at x = 0, so this 40-wide line starts at -40 while the longest one
    // starts at -50.
    EXPECT_DOUBLE_EQ(display_text_lines(label, 10, 20, 9)[0].x1, 0);
    // One line: the box of before.
    display_text_box("C1", 10, 20, 1, x0, y0, x1, y1);
    // Two columns of 10 make the width, and code 1 puts the lower left corner at the origin.
    EXPECT_DOUBLE_EQ(x1, 20);
    EXPECT_DOUBLE_EQ(y1, 20);
    CKT_String text;
    text.set_string(label);
    text.set_text_size(10, 20);
    text.set_placement(5);
    ASSERT_TRUE(text.inq_text_box(x0, y0, x1, y1));
    EXPECT_DOUBLE_EQ(y1 - y0, 80);
}

}  // namespace

TEST(ElementDisplay, DrawingShowsItsPrimitivesAsLinesAndStartsEmptyAgain) {
    recording_sink sink;
    display_sink_scope scope(&sink);
    CKT_Draw draw;
    // An attribute applies to the primitives pushed after it, until the next push_attribute: the
    // first rectangle gets 3, the second 1.
    draw.push_attribute(3);
    // The first argument asks for the two diagonals, and the rest are two opposite corners.
    draw.push_rectx(1, 0, 0, 4, 2);
    draw.push_attribute(1);
    draw.push_rectx(0, 10, 0, 12, 1);
    draw.push_seg(0, 5, 3, 5);
    draw.push_ply({{0, 0}});  // one point: nothing
    draw.push_ply({{0, 0}, {1, 1}, {2, 0}});
    // Two rectangles, the segment and the three-point polyline; the one-point polyline was dropped
    // when pushed, not when drawn.
    ASSERT_EQ(draw.get_primitives().size(), 4u);
    EXPECT_EQ(draw.get_primitives()[0].attribute, 3);
    EXPECT_EQ(draw.get_primitives()[1].attribute, 1);
    draw.disp_ele();
    // A cut member with its two diagonals, one without, a line, a polyline.
    ASSERT_EQ(sink.calls.size(), 3u + 1u + 1u + 1u);
    // Calls 0 to 2 belong to the first rectangle: its outline, closed by repeating the first
    // corner, then its diagonals. Flat coordinates are drawn at z = 0.
    EXPECT_EQ(sink.calls[0].coordinates,
              (std::vector<MKT_Vector3d>{{0, 0, 0}, {4, 0, 0}, {4, 2, 0}, {0, 2, 0}, {0, 0, 0}}));
    EXPECT_EQ(sink.calls[1].coordinates, (std::vector<MKT_Vector3d>{{0, 0, 0}, {4, 2, 0}}));
    EXPECT_EQ(sink.calls[2].coordinates, (std::vector<MKT_Vector3d>{{0, 2, 0}, {4, 0, 0}}));
    EXPECT_EQ(sink.calls[5].coordinates.size(), 3u);
    draw.empty();
    EXPECT_TRUE(draw.get_primitives().empty());
    // The attribute was 1 after the last push, so emptying also resets that and not just the list.
    EXPECT_EQ(draw.get_attribute(), 0);
    EXPECT_EQ(draw.is_empty(), 1);
}
