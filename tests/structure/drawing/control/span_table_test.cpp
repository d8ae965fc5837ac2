// The span table of a beam sheet laid out from what its drawings say: the
// six methods on one small sheet against a golden file, and the layout rules
// checked by hand (wrapping, shared entries, drawings outside the model,
// rows and frame groups by place).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_DrawSheet_Beam_tables.h"
#include "golden.h"

using span_table::Drawing;

namespace {

Drawing drawing(const char* name, std::vector<CString> spans, bool model, long group, double x0, double y0, double x1,
                double y1, const void* frame) {
    Drawing d;
    d.name = name;
    d.spans = std::move(spans);
    d.from_model = model;
    d.group_index = group;
    d.box = MKT_RangeUV(MKT_Vector2d(x0, y0), MKT_Vector2d(x1, y1));
    d.frame = frame;
    return d;
}

const int kFrameA = 1, kFrameB = 2;

// Two rows: on top the 7-span run of 2F~5F, RF and a second 2F~5F run
// (frames A, B, A); below two drawings outside the model (no frame).
std::vector<Drawing> sheet() {
    return {
        drawing("2F~5F", {"B1", "B2", "B3", "B4", "B5", "B6", "B7"}, true, 1, 0, 100, 700, 160, &kFrameA),
        drawing("RF", {"G1", "G12"}, true, 0, 800, 100, 1000, 150, &kFrameB),
        drawing("2F~5F", {"B8"}, true, 1, 1100, 90, 1300, 140, &kFrameA),
        drawing("B1FL", {"bx1", "bx22"}, false, -1, 0, 0, 300, 50, nullptr),
        drawing("A", {"a1"}, false, -1, 400, 10, 500, 40, nullptr),
    };
}

std::string joined(const std::vector<CString>& lines) {
    std::string out;
    for (const CString& l : lines) out += "|" + l.str() + "|\n";
    return out;
}

}  // namespace

TEST(SpanTable, SixMethodsOnOneSheetMatchTheGolden) {
    std::string text;
    for (long method = 0; method <= 6; ++method) {
        std::vector<CString> lines = {"kept"};
        span_table::create(method, sheet(), 2, method == 1 ? "," : ", ", 5, lines);
        text += "method " + std::to_string(method) + "\n" + joined(lines);
    }
    vorn_test::expect_golden("beam_sheet_span_tables.txt", text);
}

TEST(SpanTable, ByNameWrapsAtFivePerLineAndIndentsTheFollowingLines) {
    // One floor group of 7 spans: width 0 is "2F~5F" + 1 = 6, so the second
    // line starts with 7 blanks and holds the last two spans.
    std::map<long, span_table::Entry> entries;
    entries[0] = {"2F~5F", {"B1", "B2", "B3", "B4", "B5", "B6", "B17"}};
    std::vector<CString> lines;
    span_table::layout_alphabetical(entries, 5, ", ", lines);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].str(), "2F~5F: B1, B2,  B3, B4, B5");
    EXPECT_EQ(lines[1].str(), "       B6, B17");
}

TEST(SpanTable, ByNameGroupsModelDrawingsAndPutsOthersAfterInNameOrder) {
    std::map<long, span_table::Entry> entries;
    span_table::entries_alphabetical(sheet(), 2, entries);
    std::vector<std::string> names;
    for (const auto& [key, e] : entries) names.push_back(std::to_string(key) + " " + e.name.str());
    EXPECT_EQ(names, (std::vector<std::string>{"0 RF", "1 2F~5F", "2 A", "3 B1FL"}));
    EXPECT_EQ(entries[1].spans.size(), 8u);  // both 2F~5F runs share one entry
}

TEST(SpanTable, OneRowWithEqualNamesSharesAnEntryOnlyWithSeveralPerLine) {
    std::vector<Drawing> row = {drawing("2F", {"B1"}, true, 0, 0, 0, 10, 10, nullptr),
                                drawing("2F", {"B2", "B3"}, true, 0, 20, 0, 30, 10, nullptr)};
    std::vector<CString> lines;
    span_table::layout_location(row, 0, ",", lines);
    EXPECT_EQ(joined(lines), "|2F: B1,B2,B3|\n");
    span_table::layout_location(row, 1, ",", lines);
    EXPECT_EQ(joined(lines), "|2F: B1|\n|2F: B2,B3|\n");
}

TEST(SpanTable, RowsGoFromTheTopAndLeftToRightByRightEdge) {
    // Boxes: a low one, a high one, and two that overlap the high one's
    // heights (one touching it), the wider one ending further right.
    const std::vector<MKT_RangeUV> boxes = {
        MKT_RangeUV(MKT_Vector2d(0, 0), MKT_Vector2d(100, 10)),
        MKT_RangeUV(MKT_Vector2d(500, 100), MKT_Vector2d(600, 120)),
        MKT_RangeUV(MKT_Vector2d(0, 90), MKT_Vector2d(700, 100)),
        MKT_RangeUV(MKT_Vector2d(200, 110), MKT_Vector2d(300, 130)),
    };
    std::vector<span_table::Group> rows;
    span_table::rows_by_location(boxes, rows);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].members, (std::vector<size_t>{3, 1, 2}));
    EXPECT_EQ(rows[1].members, (std::vector<size_t>{0}));
    EXPECT_DOUBLE_EQ(rows[0].box.get_high().y, 130);
}

TEST(SpanTable, FrameGroupsOverlappingInHeightGoByLeftEdge) {
    const int f1 = 1, f2 = 2, f3 = 3;
    std::vector<Drawing> drawings = {
        drawing("x", {"s"}, true, 0, 500, 0, 600, 50, &f1),    // frame 1, right
        drawing("y", {"s"}, true, 0, 0, 10, 100, 60, &f2),     // frame 2, left, same heights
        drawing("z", {"s"}, true, 0, 900, 100, 950, 150, &f3), // frame 3, above both
    };
    std::vector<span_table::Group> groups;
    span_table::groups_by_frame(drawings, groups);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0].members, (std::vector<size_t>{2}));
    EXPECT_EQ(groups[1].members, (std::vector<size_t>{1}));
    EXPECT_EQ(groups[2].members, (std::vector<size_t>{0}));
}

TEST(SpanTable, WidthsCountChineseAsTwoColumns) {
    EXPECT_EQ(span_table::display_width("B1"), 2);
    EXPECT_EQ(span_table::display_width("大梁"), 4);
    std::vector<Drawing> row = {drawing("大樓", {"B1"}, true, 0, 0, 0, 10, 10, nullptr),
                                drawing("RF", {"G1"}, true, 0, 0, 20, 10, 30, nullptr)};
    std::vector<CString> lines;
    span_table::layout_location(row, 1, ", ", lines);
    EXPECT_EQ(joined(lines), "|RF:   G1|\n|大樓: B1|\n");
}
