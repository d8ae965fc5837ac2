// The drawing container: each primitive as its dump line, the lines it
// shows, extents, attributes, highlight, copy and the moving operations.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CKT_Draw.h"
#include "display_sink_scope.h"
#include "draw_dump.h"
#include "draw_text_table.h"
#include "element_test_util.h"

namespace {

// The text comes without the indent and newline that dump_drawing puts round each primitive, so a
// test can compare it whole with one literal.
std::string dump_line(const CKT_Draw& d, size_t i) {
    std::string s;
    vorn::draw::dump_primitive(d, i, s);
    return s;
}

// The index into this table is the attribute number given to push_attribute. Entries left without
// a key, 0 among them, dump as "#" and the number, while keyed ones dump as their key: attribute 4
// gives Stirrup_Line, attribute 0 gives #0.
std::vector<CTALM_Entity_Attribute> layer_table() {
    std::vector<CTALM_Entity_Attribute> t(16);
    t[3].mo_Key = "Column_Section";
    t[4].mo_Key = "Stirrup_Line";
    t[9].mo_Key = "Text_Rebar";
    // Only attribute 9 gets text sizes and a placement here, so the tests that measure or lay out
    // text push attribute 9 first.
    t[9].mf_TextSize1 = 0.2f;
    t[9].mf_TextSize2 = 0.3f;
    t[9].ml_Placement = 1;
    t[14].mo_Key = "Rebar_Point";
    return t;
}

// One row of the dump test: push must add exactly one primitive, and line is the full expected
// text, compared character for character.
struct DumpCase {
    const char* what;
    std::function<void(CKT_Draw&)> push;
    const char* line;
};

TEST(DrawDump, EachPrimitiveHasItsLine) {
    // Declared outside the cases because a primitive keeps a pointer to its mark, and the dump
    // reads the name from it later.
    CRecord span;
    span.set_name("2F-B1");
    // Each line reads: kind, attribute key or number, mark ("-" for none), then codes and
    // coordinates with two decimals. Exact halves round away from zero, so 0.125 gives 0.13 and
    // -0.375 gives -0.38, and -0.004 prints as 0.00 without a sign.
    const std::vector<DumpCase> cases = {
        {"segment", [](CKT_Draw& d) { d.push_seg(0, 0, 100.004, -2.5); }, "seg #0 - 0.00 0.00 100.00 -2.50"},
        {"segment chain", [](CKT_Draw& d) { d.push_seg(3, {0, 0, 1, 1, 2, 0.005}); },
         "seg #0 - 0.00 0.00 1.00 1.00 2.00 0.01"},
        {"polyline", [](CKT_Draw& d) { d.push_ply(2, {-0.004, 1, 3, 4}); }, "ply #0 - 0.00 1.00 3.00 4.00"},
        {"rectangle", [](CKT_Draw& d) { d.push_rect(0, 0, 0, 50, 60); },
         "rect #0 - 0 0.00 0.00 50.00 0.00 50.00 60.00 0.00 60.00"},
        {"rectangle by three points", [](CKT_Draw& d) { d.push_rect(1, {10, 0}, {20, 0}, {10, 5}, 4, 2); },
         "rect #0 - 1 10.00 0.00 14.00 0.00 14.00 2.00 10.00 2.00"},
        {"member in cut", [](CKT_Draw& d) { d.push_rectx(1, 0, 0, 4, 2); }, "rectx #0 - 1 0.00 0.00 4.00 2.00"},
        {"circle", [](CKT_Draw& d) { d.push_circle(0, 5, 6, 1.25); }, "circle #0 - 0 5.00 6.00 1.25"},
        {"text on a known layer",
         [](CKT_Draw& d) {
             // The attribute applies to what is pushed after it, so it has to be set before the
             // text.
             d.push_attribute(9);
             d.push_text(1, 2, "4-#8 主筋");
         },
         "text Text_Rebar - 1.00 2.00 \"4-#8 主筋\""},
        {"text with quote and newline", [](CKT_Draw& d) { d.push_text(0, 0, "a\"b\\c\nd\x01"); },
         "text #0 - 0.00 0.00 \"a\\\"b\\\\c\\nd\\x01\""},
        {"control text", [](CKT_Draw& d) { d.push_ctl_text(3, 7, 8, "C1"); }, "ctl_text #0 - 3 7.00 8.00 \"C1\""},
        {"bar polyline takes what was appended before",
         [](CKT_Draw& d) {
             // With code 15 the numbers must already be in the shared array when push_ctl runs.
             // Its last count, 6, says how many of them belong to this primitive.
             for (float f : {1.f, 0.f, 0.f, 1.f, 10.f, 0.f}) d.get_Array_Boundary_Ply_Point().push_back(f);
             d.push_ctl(15, 2, 6, nullptr);
         },
         "ctl #0 - 15 2 6 numbers 1.00 0.00 0.00 1.00 10.00 0.00"},
        {"dimension takes what is appended after",
         [](CKT_Draw& d) {
             // Code 16 works the other way round: the primitive is pushed first and claims the six
             // numbers appended after it. They are looked up when the line is dumped, which is why
             // the next case, where none arrive, still dumps, with an empty list.
             d.push_ctl(16, 0, 6, nullptr);
             for (float f : {0.f, 0.f, 30.f, 0.f, 15.f, -5.f}) d.get_Array_Boundary_Ply_Point().push_back(f);
         },
         "ctl #0 - 16 0 6 numbers 0.00 0.00 30.00 0.00 15.00 -5.00"},
        {"dimension whose numbers never came", [](CKT_Draw& d) { d.push_ctl(17, 0, 6, nullptr); },
         "ctl #0 - 17 0 6 numbers"},
        {"leader", [](CKT_Draw& d) { d.push_guide_ply(2, {{0, 0}, {5, 5}, {10, 5}}, 1); },
         "guide #0 - 2 1 0.00 0.00 5.00 5.00 10.00 5.00"},
        {"arrow", [](CKT_Draw& d) { d.push_arrow1(0, {0, 0}, {10, 0}, 0.3, 0.1, 1); },
         "arrow #0 - 0 0.00 0.00 10.00 0.00 0.30 0.10 1.00"},
        {"hoop",
         [](CKT_Draw& d) {
             d.push_attribute(4);
             d.push_hoop_ply(1, 4, 4, 46, 56, 5.08, 7.62);
         },
         "hoop Stirrup_Line - 1 4.00 4.00 46.00 56.00 5.08 7.62"},
        {"U stirrup", [](CKT_Draw& d) { d.push_hoopU(1, 4, 4, 36, 56, 5.08, 7.62); },
         "hoopU #0 - 1 4.00 4.00 36.00 56.00 5.08 7.62"},
        {"tie", [](CKT_Draw& d) { d.push_tie(0, 4, 30, 46, 30, 6, 6, 3.8); },
         "tie #0 - 0 4.00 30.00 46.00 30.00 6.00 6.00 3.80"},
        {"bar in cut, marked",
         [&span](CKT_Draw& d) {
             // Attribute and mark are both current state of the drawing, and draw_section stamps
             // them on the new primitive. Their order between themselves does not matter, but both
             // must come before it.
             d.push_attribute(14);
             d.push_mark_record(&span);
             d.draw_section(0, "", 6.27, 6.27, 1.27);
         },
         "section Rebar_Point 2F-B1 0 6.27 6.27 1.27"},
        {"bar in cut with text", [](CKT_Draw& d) { d.draw_section(2, "a", 0, 0, 1); },
         "section #0 - 2 0.00 0.00 1.00 \"a\""},
        {"grid", [](CKT_Draw& d) { d.push_grid(0, 3, 2, {0, 40, 80, 120}, {0, 25}); },
         "grid #0 - 0 x 0.00 40.00 80.00 y 0.00 25.00"},
        {"nameless mark", [](CKT_Draw& d) {
             // Static, because the dump reads the record after this lambda has returned and a
             // local one would be gone by then. A mark without a name dumps as "?", which keeps it
             // apart from "-", no mark at all.
             static CRecord nameless;
             d.push_mark_record(&nameless);
             d.push_seg(0, 0, 1, 0);
         },
         "seg #0 ? 0.00 0.00 1.00 0.00"},
        {"rounding of halves and of negative zero", [](CKT_Draw& d) { d.push_seg(0.125, -0.004, -0.375, 1e7); },
         "seg #0 - 0.13 0.00 -0.38 10000000.00"},
    };
    // The drawings hold the address of this table, so it is built once and outlives them all.
    std::vector<CTALM_Entity_Attribute> table = layer_table();
    for (const DumpCase& c : cases) {
        // A new drawing for each case, so that the attribute, mark and number array left by one
        // case cannot reach the next.
        CKT_Draw d;
        d.set_entity_attributes(&table);
        c.push(d);
        // An assertion that stops the test, since dump_line below reads primitive 0.
        ASSERT_EQ(d.get_primitives().size(), 1u) << c.what;
        EXPECT_EQ(dump_line(d, 0), c.line) << c.what;
    }
}

// A chain, polyline or leader needs two points and a grid needs lines to draw. Input short of that
// is dropped whole, so no half-filled primitive is left for the dump or the extents to meet.
TEST(DrawDump, TooFewPointsPushNothing) {
    CKT_Draw d;
    d.push_seg(1, {0, 0});
    // The count promises two points, four numbers, but three are given; the call must not read
    // past the end.
    d.push_ply(2, {0, 0, 1});  // one number short
    d.push_ply(std::vector<MKT_Vector2d>{{0, 0}});
    d.push_guide_ply(0, {{1, 1}}, 0);
    // The counts decide, not the vectors: with 0 and 0 the grid is empty although each vector
    // holds a value.
    d.push_grid(0, 0, 0, {1}, {2});
    EXPECT_TRUE(d.get_primitives().empty());
}

TEST(DrawDump, DrawingHeaderAndChildrenIndented) {
    CKT_Draw table;
    table.set_name("柱表");
    table.set_starting_point(10, 20);
    table.push_seg(0, 0, 1, 1);
    auto* section = new CKT_Draw;
    section->set_name("C1 斷面");
    section->push_circle(0, 0, 0, 1);
    table.add_record(section);
    std::string out;
    vorn::draw::dump_drawing(table, out);
    // The count in a header covers the drawing's own primitives, so the parent says 1 and not 2.
    // Children follow the parent's primitives, two blanks deeper, and a name holding a blank is
    // put in quotes.
    EXPECT_EQ(out,
              "drawing 柱表 CKT_Draw start 10.00 20.00 primitives 1\n"
              "  seg #0 - 0.00 0.00 1.00 1.00\n"
              "  drawing \"C1 斷面\" CKT_Draw start 0.00 0.00 primitives 1\n"
              "    circle #0 - 0 0.00 0.00 1.00\n");
}

TEST(DrawGeometry, ExtentOfAMarkedRecordAndOfEverything) {
    // Neither record has a name, nor has the one called none below, so the extents can only tell
    // marks apart by address.
    CRecord a, b;
    CKT_Draw d;
    // Pushed before any mark is set, so it belongs to no record: it must stay out of the extent of
    // a and appear only in the extent of everything.
    d.push_seg(-5, 0, 0, 0);
    d.push_mark_record(&a);
    d.push_rect(0, 0, 0, 50, 60);
    d.push_circle(0, 100, 100, 2);
    d.push_mark_record(&b);
    d.push_hoop_ply(1, 4, 4, 46, 56, 0, 0);
    d.push_mark_record(nullptr);
    MKT_RangeUV r;
    // With 1 and a record, only that record's primitives count. The rectangle gives the low corner
    // (0, 0), and the circle, centre 100 and radius 2, gives the high corner 102.
    ASSERT_EQ(d.Mark_inq_bounding_box(1, &a, r), 1);
    EXPECT_NEAR(r.get_low().x, 0, 1e-9);
    EXPECT_NEAR(r.get_low().y, 0, 1e-9);
    EXPECT_NEAR(r.get_high().x, 102, 1e-9);
    EXPECT_NEAR(r.get_high().y, 102, 1e-9);
    ASSERT_EQ(d.Mark_inq_bounding_box(1, &b, r), 1);
    EXPECT_NEAR(r.get_low().x, 4, 1e-9);
    EXPECT_NEAR(r.get_high().y, 56, 1e-9);
    // With 0 and no record everything counts, and the unmarked segment pulls the low x to -5.
    ASSERT_EQ(d.Mark_inq_bounding_box(0, nullptr, r), 1);
    EXPECT_NEAR(r.get_low().x, -5, 1e-9);
    CRecord none;
    // A record that marks nothing returns 0 and leaves the range empty, so the result of the call
    // before does not linger in r.
    EXPECT_EQ(d.Mark_inq_bounding_box(1, &none, r), 0);
    EXPECT_TRUE(r.is_empty());
}

TEST(DrawGeometry, TextExtentFollowsItsAttribute) {
    std::vector<CTALM_Entity_Attribute> table = layer_table();
    CKT_Draw d;
    d.set_entity_attributes(&table);
    d.push_attribute(9);  // width 0.2, height 0.3, placement 1 (lower left)
    d.push_text(10, 20, "C1A");
    MKT_RangeUV r;
    ASSERT_EQ(d.Mark_inq_bounding_box(0, nullptr, r), 1);
    // Three characters of width 0.2 give 10 + 0.6 = 10.6, and one line of height 0.3 gives 20.3.
    // The tolerance is 1e-6 because the sizes are floats: 0.2f is off by about 3e-9, which three
    // characters triple.
    EXPECT_NEAR(r.get_low().x, 10, 1e-6);
    EXPECT_NEAR(r.get_low().y, 20, 1e-6);
    EXPECT_NEAR(r.get_high().x, 10.6, 1e-6);
    EXPECT_NEAR(r.get_high().y, 20.3, 1e-6);
}

// A table laid out by blanks becomes one text per cell, each where its line
// puts it inside the block the lines make, at its column's left edge, centre
// or right edge by the attribute's code (a column: the cells that start at
// one display column, as wide as its widest): no text holds or starts with
// blanks; a Chinese character takes two columns.
TEST(DrawGeometry, TextTableDrawsOneTextPerCellAtItsColumn) {
    struct Cell {
        std::string text;
        double x, y;
    };
    // Placement 9 traced: the block is 15 wide with its right edge at 100, so it starts at 85.
    // "4F:" ends at column 3, giving 88. The second column starts at 4 and is as wide as "<B10>,",
    // 6, so both its cells end at 85 + 10 = 95. For placement 5 the block starts at 92.5, and the
    // same column's centre is 92.5 + 4 + 3 = 99.5.
    struct Case {
        long placement;
        std::vector<Cell> cells;
    };
    // Character width 1, height 2: "4F: <B1>,  <B2>" 15 columns, a line of
    // a blank, "    <B10>, 梁3" 14; the lines 3 apart, the block 8 high.
    const std::vector<Case> cases = {
        {3, {{"4F:", 100, 50}, {"<B1>,", 104, 50}, {"<B2>", 111, 50}, {"<B10>,", 104, 44}, {"梁3", 111, 44}}},
        {9, {{"4F:", 88, 50}, {"<B1>,", 95, 50}, {"<B2>", 100, 50}, {"<B10>,", 95, 44}, {"梁3", 100, 44}}},
        {1, {{"4F:", 100, 56}, {"<B1>,", 104, 56}, {"<B2>", 111, 56}, {"<B10>,", 104, 50}, {"梁3", 111, 50}}},
        {5, {{"4F:", 94, 53}, {"<B1>,", 99.5, 53}, {"<B2>", 105.5, 53}, {"<B10>,", 99.5, 47}, {"梁3", 105.5, 47}}},
    };
    for (const Case& c : cases) {
        std::vector<CTALM_Entity_Attribute> table = layer_table();
        // Sizes 1 and 2 are exact as floats, so the positions can be held to 1e-9.
        table[9].mf_TextSize1 = 1.0f;
        table[9].mf_TextSize2 = 2.0f;
        table[9].ml_Placement = c.placement;
        CKT_Draw d;
        d.set_entity_attributes(&table);
        d.push_attribute(9);
        push_text_table(d, 100, 50, "4F: <B1>,  <B2>\n \n    <B10>, 梁3");
        ASSERT_EQ(d.get_primitives().size(), c.cells.size()) << "placement " << c.placement;
        for (size_t i = 0; i < c.cells.size(); ++i) {
            const CKT_Draw::Primitive& p = d.get_primitives()[i];
            EXPECT_EQ(p.kind, CKT_Draw::KIND_TEXT);
            EXPECT_EQ(p.attribute, 9);
            EXPECT_EQ(std::string(d.inq_text(p)), c.cells[i].text) << "placement " << c.placement;
            EXPECT_NEAR(p.points[0].x, c.cells[i].x, 1e-9) << c.cells[i].text << " placement " << c.placement;
            EXPECT_NEAR(p.points[0].y, c.cells[i].y, 1e-9) << c.cells[i].text << " placement " << c.placement;
        }
    }
}

TEST(DrawAttributes, HighlightGivesTheRecordsPrimitivesAnAttributeAndRecoverRestoresThem) {
    CRecord bar, other;
    CKT_Draw d;
    d.push_attribute(4);
    d.push_mark_record(&bar);
    d.push_seg(0, 0, 1, 0);
    d.push_attribute(9);
    d.push_text(0, 0, "#8");
    d.push_mark_record(&other);
    d.push_seg(0, 1, 1, 1);
    // The return value is the number of primitives the record marks. The two had different
    // attributes, 4 and 9, so recovery needs each one's own value and not one value for the
    // record.
    EXPECT_EQ(d.Mark_Record_highlight_set_new2(&bar, 1, 15, -1), 2);
    EXPECT_EQ(d.get_primitives()[0].attribute, 15);
    EXPECT_EQ(d.get_primitives()[1].attribute, 15);
    EXPECT_EQ(d.get_primitives()[2].attribute, 9);
    // A second highlight recovers the first before it marks its own.
    EXPECT_EQ(d.Mark_Record_highlight_set_new2(&other, 1, 15, -1), 1);
    EXPECT_EQ(d.get_primitives()[0].attribute, 4);
    EXPECT_EQ(d.get_primitives()[1].attribute, 9);
    EXPECT_EQ(d.get_primitives()[2].attribute, 15);
    d.Mark_Record_highlight_recover();
    EXPECT_EQ(d.get_primitives()[2].attribute, 9);
    EXPECT_FALSE(d.is_highlighted());
    d.Mark_Record_highlight_recover();  // twice is harmless
    EXPECT_EQ(d.get_primitives()[0].attribute, 4);
    // No record means nothing to highlight, and the count is 0; unmarked primitives are not taken
    // as a match for null.
    EXPECT_EQ(d.Mark_Record_highlight_set_new2(nullptr, 1, 15, -1), 0);
}

TEST(DrawAttributes, ChangeAttributeThereAndBackAlsoUnderAHighlight) {
    CRecord bar;
    CKT_Draw d;
    d.push_attribute(1);
    d.push_mark_record(&bar);
    d.push_seg(0, 0, 1, 0);
    d.push_mark_record(nullptr);
    d.push_seg(0, 0, 1, 0);
    d.push_attribute(2);
    d.push_seg(0, 0, 1, 0);
    d.Mark_Record_highlight_set_new2(&bar, 1, 15, -1);
    // Primitive 0 shows 15 at this moment, but its own attribute is 1, so the change has to reach
    // the value kept for recovery. Otherwise recovering would bring back 1 where the rest of the
    // layer is already 18.
    d.change_attribute(1, 18);
    EXPECT_EQ(d.get_primitives()[1].attribute, 18);
    EXPECT_EQ(d.get_primitives()[2].attribute, 2);
    d.Mark_Record_highlight_recover();
    EXPECT_EQ(d.get_primitives()[0].attribute, 18);
    // Now without a highlight, the same call acts on the attributes shown, and both primitives
    // return to 1.
    d.change_attribute(18, 1);
    EXPECT_EQ(d.get_primitives()[0].attribute, 1);
    EXPECT_EQ(d.get_primitives()[1].attribute, 1);
}

TEST(DrawRecord, CopyTakesPrimitivesArraysAndStartButNotTheHighlight) {
    CRecord bar;
    std::vector<CTALM_Entity_Attribute> table = layer_table();
    CKT_Draw d;
    d.set_name("B1");
    d.set_entity_attributes(&table);
    d.set_starting_point(3, 4);
    d.push_attribute(4);
    d.push_mark_record(&bar);
    d.push_text(0, 0, "x");
    d.Mark_Record_highlight_set_new2(&bar, 1, 15, -1);
    CKT_Draw c;
    // The highlight is a passing state of the source: the copy gets the attribute underneath, 4,
    // while the source goes on showing 15.
    c.copy(&d);
    EXPECT_EQ(c.get_name(), "B1");
    EXPECT_EQ(c.get_starting_point().x, 3);
    ASSERT_EQ(c.get_primitives().size(), 1u);
    EXPECT_EQ(c.get_primitives()[0].attribute, 4);
    // Marks and the attribute table are shared by address and not duplicated, so the record and
    // the table must live as long as the copy uses them.
    EXPECT_EQ(c.get_primitives()[0].mark, &bar);
    EXPECT_STREQ(c.inq_text(c.get_primitives()[0]), "x");
    EXPECT_EQ(c.get_entity_attributes(), &table);
    EXPECT_FALSE(c.is_highlighted());
    EXPECT_EQ(d.get_primitives()[0].attribute, 15);  // the source keeps its own
    // Emptying also drops the stored texts and the current mark, so a primitive pushed afterwards
    // would not inherit the old record.
    c.empty();
    EXPECT_EQ(c.is_empty(), 1);
    EXPECT_TRUE(c.get_Array_String().empty());
    EXPECT_EQ(c.get_mark_record(), nullptr);
}

TEST(DrawGeometry, PiecewiseScaleMovesPointsAndNumbers) {
    CKT_Draw d;
    d.push_seg(0, 0, 100, 10);
    d.push_seg(300, 0, 400, 0);
    d.push_ctl(16, 0, 6, nullptr);
    for (float f : {0.f, 0.f, 300.f, 0.f, 150.f, -5.f}) d.get_Array_Boundary_Ply_Point().push_back(f);
    // x: 0 stays, 100 -> 50 (halved), 300 -> 150 (halved); past 300 shifted.
    std::vector<double> xs{0, 0, 100, 50, 300, 150};
    std::vector<double> ys;
    // The vectors hold pairs of old and new positions, with straight-line interpolation between
    // them. The dimension's x of 150 lies a quarter of the way from 100 to 300 and lands at 50 +
    // 25 = 75. Beyond the last pair the shift of -150 is kept, so 400 becomes 250. An empty ys
    // leaves y as it is.
    d.scale2D_compute(xs, ys);
    EXPECT_EQ(dump_line(d, 0), "seg #0 - 0.00 0.00 50.00 10.00");
    EXPECT_EQ(dump_line(d, 1), "seg #0 - 150.00 0.00 250.00 0.00");
    EXPECT_EQ(dump_line(d, 2), "ctl #0 - 16 0 6 numbers 0.00 0.00 150.00 0.00 75.00 -5.00");
}

TEST(DrawGeometry, OverlappingTextsMoveApart) {
    std::vector<CTALM_Entity_Attribute> table = layer_table();
    CKT_Draw d;
    d.set_entity_attributes(&table);
    d.push_attribute(9);  // 0.3 high
    d.push_text(0, 0, "A");
    d.push_text(0, 0.1, "B");
    d.push_text(5, 0, "C");  // far away: stays
    // A reaches from 0 to 0.3, so B at 0.1 overlaps it and ends 0.4 higher, at 0.5. C shares A's
    // height range but lies clear of it in x, which is enough to leave it alone.
    d.process_overlapping(0, 0.4);
    EXPECT_EQ(dump_line(d, 1), "text Text_Rebar - 0.00 0.50 \"B\"");
    EXPECT_EQ(dump_line(d, 2), "text Text_Rebar - 5.00 0.00 \"C\"");
}

TEST(DrawDisplay, StartingPointOffsetsWhatIsShown) {
    element_test::recording_sink sink;
    // The scope must be in place before disp_ele, so that what is shown goes to the recording
    // sink.
    display_sink_scope scope(&sink);
    CKT_Draw d;
    d.set_starting_point(100, 200);
    d.push_seg(0, 0, 1, 0);
    d.push_text(1, 1, "T");
    d.push_ctl(17, 0, 6, nullptr);
    // The order is start, end, then a point the dimension line passes through. They must be
    // appended before disp_ele, which reads them.
    for (float f : {0.f, 0.f, 3.f, 4.f, -2.5f, 5.f}) d.get_Array_Boundary_Ply_Point().push_back(f);
    d.disp_ele();
    // One call for the segment, one for the text, then three lines and a value for the dimension;
    // calls[4] is therefore its last line and calls[5] its value.
    ASSERT_EQ(sink.calls.size(), 1u + 1u + 3u + 1u);
    EXPECT_EQ(sink.calls[0].coordinates, (std::vector<MKT_Vector3d>{{100, 200, 0}, {101, 200, 0}}));
    EXPECT_EQ(sink.calls[1].kind, element_test::drawn::Kind::text);
    // The aligned dimension's line runs parallel to (3, 4), 5 cm off it:
    // the point (-2.5, 5), over the middle, projects 2 + 3 = 5 on the
    // normal (-0.8, 0.6).
    const auto& dim = sink.calls[4].coordinates;
    ASSERT_EQ(dim.size(), 2u);
    // The offset is 5 times (-0.8, 0.6), which is (-4, 3). It moves the ends (0, 0) and (3, 4) to
    // (-4, 3) and (-1, 7), and the starting point then takes them to (96, 203) and (99, 207).
    element_test::expect_vec_near(dim[0], {100 - 4, 200 + 3, 0});
    element_test::expect_vec_near(dim[1], {100 + 3 - 4, 200 + 4 + 3, 0});
    // Its measured value, 5, along the line.
    EXPECT_EQ(sink.calls[5].kind, element_test::drawn::Kind::text);
    EXPECT_EQ(sink.calls[5].text, CString("5"));
}

TEST(DrawGeometry, HoopHooksTurnInwardAtTheGivenCorner) {
    CKT_Draw d;
    d.push_hoop_ply(1, 0, 0, 40, 50, 4, 10);
    std::vector<std::vector<MKT_Vector2d>> lines;
    d.outline(d.get_primitives()[0], lines);
    // The outline comes as three lines: the closed rectangle, its first corner repeated as the
    // fifth point, and one line for each hook.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].size(), 5u);
    // From (38, 50) and (40, 48) at 45 degrees towards (0, 0), 10 long.
    const double s = 10 / std::sqrt(2.0);
    // The hooks start 2 to either side of the corner (40, 50), half of the 4 passed in. At 45
    // degrees a length of 10 is about 7.07 along each axis, so the first ends near (30.93, 42.93).
    EXPECT_NEAR(lines[1][1].x, 38 - s, 1e-9);
    EXPECT_NEAR(lines[1][1].y, 50 - s, 1e-9);
    EXPECT_NEAR(lines[2][0].y, 48, 1e-9);
    EXPECT_NEAR(lines[2][1].x, 40 - s, 1e-9);
}

}  // namespace
