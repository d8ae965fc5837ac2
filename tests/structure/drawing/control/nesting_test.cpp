// Placing beam drawings on sheets: the layout arithmetic with plain numbers
// (packing rows, cutting chains into drawings, stacking rows, the rise of
// one outline under another), then the controller's nesting, merging and
// re-nesting and the sheet's own compaction on a small building.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CDxfOut.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_FloorGroup.h"
#include "floor_groups.h"
#include "CVORN_Rect_Nesting.h"
#include "building_drawings.h"
#include "model_builder.h"
#include "small_buildings.h"
#include "nesting_layout.h"

using nesting_layout::Sheet_Settings;

namespace {

Sheet_Settings settings(double W, double H, double L = 1.0, double T = 1.0, double G = 1.0) {
    Sheet_Settings s;
    s.W = W;
    s.H = H;
    s.L = L;
    s.T = T;
    s.G = G;
    return s;
}

// A one-span drawing of width w and height h: fits a width above w.
nesting_layout::Pack_Item one_span(double w, double h, bool dummy = false) {
    nesting_layout::Pack_Item item;
    item.ranges.push_back(MKT_RangeUV(MKT_Vector2d(0, 0), MKT_Vector2d(w, h)));
    item.dummy = dummy;
    item.hitest = [w, h](long start, double width, MKT_RangeUV& range) -> long {
        range.set_empty();
        if (start != 0 || !(width > w)) return 0;
        range = MKT_RangeUV(MKT_Vector2d(0, 0), MKT_Vector2d(w, h));
        return 1;
    };
    return item;
}

CLocal_Row row_of_height(double h) {
    CLocal_Row row;
    row.left = 1;
    row.right = 1000;
    row.widen_y(0, h);
    row.entries.emplace_back();
    return row;
}

}  // namespace

// ---- packing rows --------------------------------------------------------------------

TEST(NestingLayout, PacksPiecesIntoRowsLeftToRight) {
    struct Case {
        const char* what;
        std::vector<double> widths;
        std::vector<size_t> rows_of;  // row of each piece
        std::vector<double> xs;       // x of each piece
    };
    const Case cases[] = {
        // 3200 - 2002 - 2 = 1196 < 1500: the third opens row 2.
        {"1000, 1000, 1500 on 3200", {1000, 1000, 1500}, {0, 0, 1}, {1, 1002, 1}},
        {"three of 1000 share one row", {1000, 1000, 1000}, {0, 0, 0}, {1, 1002, 2003}},
        // 3198 is the room of an empty row: a span that wide does not fit
        // (the width must exceed it) and is placed alone all the same.
        {"too wide goes alone", {500, 3198, 500}, {0, 1, 2}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<nesting_layout::Pack_Item> items;
        for (double w : c.widths) items.push_back(one_span(w, 100));
        std::vector<CLocal_Row> rows;
        std::vector<nesting_layout::Pack_Piece> pieces;
        nesting_layout::pack(items, settings(3200, 2400), rows, pieces);
        ASSERT_EQ(pieces.size(), c.widths.size()) << c.what;
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].row, c.rows_of[i]) << c.what << " piece " << i;
            EXPECT_DOUBLE_EQ(pieces[i].x, c.xs[i]) << c.what << " piece " << i;
        }
        EXPECT_EQ(rows.size(), c.rows_of.back() + 1) << c.what;
    }
}

// Spans of width w side by side: as many from start as fit the width.
nesting_layout::Pack_Item spans_of(long n, double w) {
    nesting_layout::Pack_Item item;
    for (long i = 0; i < n; ++i)
        item.ranges.push_back(MKT_RangeUV(MKT_Vector2d(i * w, 0), MKT_Vector2d((i + 1) * w, 100)));
    item.hitest = [n, w](long start, double width, MKT_RangeUV& range) -> long {
        range.set_empty();
        long k = 0;
        while (start + k < n && (k + 1) * w < width) ++k;
        if (k > 0) range = MKT_RangeUV(MKT_Vector2d(start * w, 0), MKT_Vector2d((start + k) * w, 100));
        return k;
    };
    return item;
}

// A continuous beam that an empty row holds whole is never cut to fill the
// end of a row: it starts the next row (a beam of three spans after one
// of 2000 on a sheet of 3200); one wider than an empty row is cut.
TEST(NestingLayout, ADrawingAnEmptyRowHoldsIsNotCut) {
    struct Case {
        const char* what;
        long spans;
        std::vector<long> counts;  // spans of each piece of the second item
    } cases[] = {
        {"three of 500 after 2000", 3, {3}},
        {"seven of 500 after 2000", 7, {2, 5}},
    };
    for (const Case& c : cases) {
        std::vector<nesting_layout::Pack_Item> items{one_span(2000, 100), spans_of(c.spans, 500)};
        std::vector<CLocal_Row> rows;
        std::vector<nesting_layout::Pack_Piece> pieces;
        nesting_layout::pack(items, settings(3200, 2400), rows, pieces);
        std::vector<long> counts;
        for (const auto& p : pieces)
            if (p.item == 1) counts.push_back(p.count);
        EXPECT_EQ(counts, c.counts) << c.what;
    }
}

TEST(NestingLayout, DummyForcesTheNextDrawingIntoANewRow) {
    std::vector<nesting_layout::Pack_Item> items{one_span(500, 100), one_span(10, 10, true), one_span(500, 100)};
    std::vector<CLocal_Row> rows;
    std::vector<nesting_layout::Pack_Piece> pieces;
    nesting_layout::pack(items, settings(3200, 2400), rows, pieces);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[1].row, 0u);
    EXPECT_EQ(pieces[2].row, 1u);
    EXPECT_EQ(rows[0].entries.size(), 2u);
}

// ---- stacking rows ------------------------------------------------------------------------

TEST(NestingLayout, StacksRowsDownAndUp) {
    struct Case {
        const char* what;
        bool up;
        std::vector<double> heights;
        std::vector<long> sheets;
        std::vector<double> levels;
    };
    const Case cases[] = {
        // 2399 - 1000 = 1399; 1398 - 1000 = 398 >= 1; 397 - 500 = -103 < 1.
        {"down 1000, 1000, 500 on 2400", false, {1000, 1000, 500}, {0, 0, 1}, {1399, 398, 1899}},
        // 1 + 1000 + 1 = 1002; 1002 + 1000 = 2002 <= 2399; 2003 + 500 > 2399.
        {"up 1000, 1000, 500 on 2400", true, {1000, 1000, 500}, {0, 0, 1}, {1, 1002, 1}},
        {"a row taller than the sheet gets its own", false, {3000, 100}, {0, 1}, {-601, 2299}},
    };
    for (const Case& c : cases) {
        std::vector<CLocal_Row> rows;
        for (double h : c.heights) rows.push_back(row_of_height(h));
        std::vector<nesting_layout::Row_Place> places;
        std::vector<nesting_layout::Sheet_Extent> extents;
        nesting_layout::stack(rows, settings(3200, 2400), c.up, places, extents);
        ASSERT_EQ(places.size(), rows.size()) << c.what;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(places[i].sheet, c.sheets[i]) << c.what << " row " << i;
            EXPECT_DOUBLE_EQ(places[i].level, c.levels[i]) << c.what << " row " << i;
        }
        EXPECT_EQ(static_cast<long>(extents.size()), c.sheets.back() + 1) << c.what;
    }
}

TEST(NestingLayout, EmptyRowsTakeNoSheet) {
    std::vector<CLocal_Row> rows(2);
    rows.push_back(row_of_height(100));
    std::vector<nesting_layout::Row_Place> places;
    std::vector<nesting_layout::Sheet_Extent> extents;
    nesting_layout::stack(rows, settings(3200, 2400), false, places, extents);
    EXPECT_EQ(places[0].sheet, -1);
    EXPECT_EQ(places[2].sheet, 0);
    EXPECT_EQ(extents.size(), 1u);
}

// ---- chains into drawings ---------------------------------------------------------------

namespace {

// A chain of spans of the given centre-to-centre lengths, end to end from
// x0, each box 20 wider than the span on either side and 100 high.
nesting_layout::Chain chain_of(std::vector<double> lengths, double x0 = 0.0, const void* story = nullptr) {
    nesting_layout::Chain chain;
    chain.story = story;
    double x = x0;
    for (double len : lengths) {
        nesting_layout::Span_Box b;
        b.left.set(x, 0, 0);
        b.right.set(x + len, 0, 0);
        b.xmin = x - 20;
        b.xmax = x + len + 20;
        b.ymin = -100;
        b.ymax = 0;
        chain.spans.push_back(b);
        x += len;
    }
    return chain;
}

}  // namespace

TEST(NestingLayout, CutsChainsIntoDrawingsThatFitTheRows) {
    const Sheet_Settings s = settings(2000, 2400, 10, 10, 10);
    struct Case {
        const char* what;
        std::vector<nesting_layout::Chain> chains;
        // per group: chain, first, count, row
        std::vector<std::vector<size_t>> groups;
    };
    int story_a = 0, story_b = 0;
    nesting_layout::Chain split = chain_of({600, 600, 600});
    split.connected = [](size_t i) { return i != 2; };
    const Case cases[] = {
        {"one chain that fits", {chain_of({600, 600})}, {{0, 0, 2, 0}}},
        // 2000 - 640 - 10 = 1350; + 20 - 620 = 750; + 20 - 620 = 150 >= 10;
        // + 20 - 620 < 10: the fourth span starts a new row.
        {"a long chain is cut", {chain_of({600, 600, 600, 600})}, {{0, 0, 3, 0}, {0, 3, 1, 1}}},
        {"spans not joined make two drawings", {split}, {{0, 0, 2, 0}, {0, 2, 1, 0}}},
        {"chains of two stories never share a row",
         {chain_of({300}, 0, &story_a), chain_of({300}, 0, &story_b)},
         {{0, 0, 1, 0}, {1, 0, 1, 1}}},
        {"chains of one story share a row",
         {chain_of({300}, 0, &story_a), chain_of({300}, 5000, &story_a)},
         {{0, 0, 1, 0}, {1, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        std::vector<CLocal_Row> rows;
        std::vector<nesting_layout::Group> groups;
        nesting_layout::Failure failure;
        EXPECT_TRUE(nesting_layout::chains_to_rows(c.chains, s, rows, groups, failure)) << c.what;
        ASSERT_EQ(groups.size(), c.groups.size()) << c.what;
        for (size_t g = 0; g < groups.size(); ++g) {
            EXPECT_EQ(groups[g].chain, c.groups[g][0]) << c.what << " group " << g;
            EXPECT_EQ(groups[g].first, c.groups[g][1]) << c.what << " group " << g;
            EXPECT_EQ(groups[g].count, c.groups[g][2]) << c.what << " group " << g;
            EXPECT_EQ(groups[g].row, c.groups[g][3]) << c.what << " group " << g;
        }
        // Every row stays inside the sheet's margins; its pieces keep the gap.
        for (const CLocal_Row& row : rows) EXPECT_LE(row.right, s.W - s.L + 1e-9) << c.what;
        for (size_t g = 1; g < groups.size(); ++g) {
            if (groups[g].row != groups[g - 1].row) continue;
            const CLocal_Row::Entry& a = rows[groups[g - 1].row].entries[groups[g - 1].entry];
            const CLocal_Row::Entry& b = rows[groups[g].row].entries[groups[g].entry];
            const double a_right = groups[g - 1].x + (a.xmax - a.mo_Reference.x);
            const double b_left = groups[g].x + (b.xmin - b.mo_Reference.x);
            EXPECT_NEAR(b_left - a_right, s.G, 1e-9) << c.what << " group " << g;
        }
    }
}

TEST(NestingLayout, FirstDrawingOfARowStartsAtTheMargin) {
    std::vector<CLocal_Row> rows;
    std::vector<nesting_layout::Group> groups;
    nesting_layout::Failure failure;
    ASSERT_TRUE(nesting_layout::chains_to_rows({chain_of({600})}, settings(2000, 2400, 10, 10, 10), rows, groups,
                                               failure));
    // The box's left edge (20 before the left end) lands on the margin.
    EXPECT_DOUBLE_EQ(groups[0].x, 30);
    EXPECT_DOUBLE_EQ(rows[0].left, 10);
    EXPECT_DOUBLE_EQ(rows[0].right, 30 + 620);
    EXPECT_DOUBLE_EQ(rows[0].bottom, -100);
    EXPECT_DOUBLE_EQ(rows[0].top, 0);
}

TEST(NestingLayout, SpanWiderThanARowFailsAndSaysWhich) {
    std::vector<CLocal_Row> rows;
    std::vector<nesting_layout::Group> groups;
    nesting_layout::Failure failure;
    // The second chain's second span (2500 + 40) cannot fit 2000 - 2 x 10.
    const bool done = nesting_layout::chains_to_rows({chain_of({600}), chain_of({600, 2500, 600})},
                                                     settings(2000, 2400, 10, 10, 10), rows, groups, failure);
    EXPECT_FALSE(done);
    EXPECT_EQ(failure.chain, 1u);
    EXPECT_EQ(failure.span, 1u);
    EXPECT_DOUBLE_EQ(failure.width, 2540);
    // What came before it is kept for the caller to free.
    EXPECT_EQ(groups.size(), 2u);
}

// ---- section formats ---------------------------------------------------------------------

TEST(NestingLayout, SectionGridSplitsDrawingsAtTheRowEnd) {
    struct Part {
        size_t drawing;
        long first, count, sheet, row, column;
        bool overflow;
    };
    struct Case {
        const char* what;
        std::vector<long> spans;
        long n, m;
        std::vector<Part> parts;
    };
    const Case cases[] = {
        // The second drawing starts at column 2: 1, 3 and 3 spans on three
        // rows; the next one starts at column 0 of the following row.
        {"7 spans on 3 columns from column 2",
         {2, 7, 1},
         3,
         10,
         {{0, 0, 2, 0, 0, 0, false},
          {1, 0, 1, 0, 0, 2, false},
          {1, 1, 3, 0, 1, 0, false},
          {1, 4, 3, 0, 2, 0, false},
          {2, 0, 1, 0, 3, 0, false}}},
        {"the rows of a sheet run out",
         {5},
         2,
         2,
         {{0, 0, 2, 0, 0, 0, false}, {0, 2, 2, 0, 1, 0, false}, {0, 4, 1, 1, 0, 0, false}}},
        // Unsplit, a drawing longer than the row still overflows it.
        {"no row fits: a sheet each, unsplit", {5, 2}, 3, 0, {{0, 0, 5, 0, 0, 0, true}, {1, 0, 2, 1, 0, 0, false}}},
        {"no column fits: side by side, each an overflow",
         {2, 3},
         0,
         4,
         {{0, 0, 2, 0, 0, 0, true}, {1, 0, 3, 0, 0, 2, true}}},
    };
    for (const Case& c : cases) {
        std::vector<nesting_layout::Cell_Part> parts;
        nesting_layout::section_grid(c.spans, c.n, c.m, parts);
        ASSERT_EQ(parts.size(), c.parts.size()) << c.what;
        for (size_t i = 0; i < parts.size(); ++i) {
            const Part& e = c.parts[i];
            const nesting_layout::Cell_Part& p = parts[i];
            EXPECT_EQ(p.drawing, e.drawing) << c.what << " part " << i;
            EXPECT_EQ(p.first, e.first) << c.what << " part " << i;
            EXPECT_EQ(p.count, e.count) << c.what << " part " << i;
            EXPECT_EQ(p.sheet, e.sheet) << c.what << " part " << i;
            EXPECT_EQ(p.row, e.row) << c.what << " part " << i;
            EXPECT_EQ(p.column, e.column) << c.what << " part " << i;
            EXPECT_EQ(p.overflow, e.overflow) << c.what << " part " << i;
        }
    }
}

// ---- outlines ---------------------------------------------------------------------------

TEST(NestingLayout, VerticalRiseOfAnOutlineUnderAnother) {
    using V = MKT_Vector3d;
    struct Case {
        const char* what;
        std::vector<V> upper, lower;
        bool found;
        double rise;
    };
    const Case cases[] = {
        {"flat under flat", {V(0, 0, 0), V(100, 0, 0)}, {V(50, 30, 0), V(200, 30, 0)}, true, 30},
        {"a step in the lower edge counts its low side",
         {V(0, 0, 0), V(100, 0, 0)},
         {V(-50, 40, 0), V(20, 40, 0), V(20, 25, 0), V(200, 25, 0)},
         true,
         25},
        {"a peak of the upper edge", {V(0, 0, 0), V(50, 10, 0), V(100, 0, 0)}, {V(0, 30, 0), V(100, 30, 0)}, true, 20},
        {"side by side: no common x", {V(0, 0, 0), V(100, 0, 0)}, {V(110, 30, 0), V(200, 30, 0)}, false, 0},
        {"the other lies below", {V(0, 0, 0), V(100, 0, 0)}, {V(0, -30, 0), V(100, -30, 0)}, true, -30},
        {"no points", {}, {V(0, 30, 0), V(100, 30, 0)}, false, 0},
    };
    for (const Case& c : cases) {
        double rise = -1;
        EXPECT_EQ(nesting_layout::vertical_rise(c.upper, c.lower, 0.01, rise), c.found) << c.what;
        if (c.found) {
            EXPECT_DOUBLE_EQ(rise, c.rise) << c.what;
        }
    }
}

TEST(NestingLayout, RectangleCompareTakesBoxesThatFit) {
    CVORN_Rect_Nesting strip, box;
    strip.mo_LL.set(1000, 0, 0);
    strip.mo_UR.set(3200, 2400, 0);
    box.mo_LL.set(0, 1500, 0);
    box.mo_UR.set(2200, 2400, 0);
    EXPECT_GT(strip.compare(box), 0);
    box.mo_UR.set(2201, 2400, 0);
    EXPECT_EQ(strip.compare(box), 0);
}

// ---- on a building ------------------------------------------------------------------------

namespace {

// The shared line of beams (2F and 1F, B1 to B3 over C1 to C4) on sheets
// of 3200 x 2400.
struct beam_line : vorn_test::beam_line {
    beam_line() {
        control().set_sheet_data(3200, 2400);
    }

    // One drawing per beam of the story (s 0 upper, 1 lower).
    std::vector<CKT_DrawBeams*> single_drawings(int s) {
        std::vector<CKT_DrawBeams*> out;
        for (int b = 0; b < 3; ++b) {
            auto* d = new CKT_DrawBeams;
            d->init_data(0, 0, s == 0 ? upper : lower, 1, beams[s][b]->get_name().GetString());
            out.push_back(d);
        }
        return out;
    }
};

// The box of a drawing on its sheet.
MKT_RangeUV sheet_box(CKT_DrawBeams* d) {
    MKT_RangeUV box, out;
    EXPECT_TRUE(d->Mark_inq_bounding_box(0, nullptr, box));
    const MKT_Vector2d& p = d->get_starting_point();
    out.add(MKT_Vector2d(box.get_low().x + p.x, box.get_low().y + p.y));
    out.add(MKT_Vector2d(box.get_high().x + p.x, box.get_high().y + p.y));
    return out;
}

bool overlap(const MKT_RangeUV& a, const MKT_RangeUV& b) {
    return a.get_low().x < b.get_high().x && b.get_low().x < a.get_high().x && a.get_low().y < b.get_high().y &&
           b.get_low().y < a.get_high().y;
}

// Every drawing of every sheet inside its sheet, none overlapping another.
void expect_laid_out(CKT_DrawCtl_Beam& control) {
    double W = 0, H = 0;
    control.get_dimension(W, H);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        std::vector<CKT_DrawBeams*> drawings;
        sheet->get_DrawBeams(drawings);
        std::vector<MKT_RangeUV> boxes;
        for (CKT_DrawBeams* d : drawings) boxes.push_back(sheet_box(d));
        for (size_t i = 0; i < boxes.size(); ++i) {
            EXPECT_GE(boxes[i].get_low().x, 0) << sheet->get_name().GetString();
            EXPECT_LE(boxes[i].get_high().x, W) << sheet->get_name().GetString();
            EXPECT_GE(boxes[i].get_low().y, 0) << sheet->get_name().GetString();
            EXPECT_LE(boxes[i].get_high().y, H) << sheet->get_name().GetString();
            for (size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlap(boxes[i], boxes[j])) << sheet->get_name().GetString() << " " << i << " " << j;
        }
    }
}

long drawing_count(CKT_DrawCtl_Beam& control) {
    std::vector<CKT_DrawBeams*> all;
    control.get_DrawBeams(all);
    return static_cast<long>(all.size());
}

}  // namespace

TEST(Nesting, FirstMethodPlacesDrawingsOnNewSheets) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    std::vector<CKT_DrawBeams*> drawings = m.single_drawings(0);
    const long made = control.nesting(drawings);
    EXPECT_EQ(made, 1);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    ASSERT_EQ(sheets.size(), 1u);
    // Named as sheet creation names them: by the story drawn.
    EXPECT_STREQ(sheets[0]->get_name().GetString(), "2F-1");
    EXPECT_EQ(drawing_count(control), 3);
    expect_laid_out(control);
}

TEST(Nesting, NarrowSheetsCutDrawingsAndOpenMoreSheets) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    // A three-span drawing on a sheet that takes one span a row and two
    // rows a sheet.
    std::vector<CKT_DrawBeams*> one(1, new CKT_DrawBeams);
    std::vector<CKT_Beam_RC*> beams(m.beams[0], m.beams[0] + 3);
    one[0]->init_data(0, 0, m.upper, 1, beams);
    std::vector<MKT_RangeUV> ranges;
    one[0]->cal_boundingbox(ranges);
    const double w = ranges[0].get_high().x - ranges[0].get_low().x;
    const double h = ranges[0].get_high().y - ranges[0].get_low().y;
    // The margins and the gap between rows are paper lengths drawn at the
    // sheets' scale.
    const nesting_layout::Sheet_Settings s = nesting_layout::sheet_settings(control);
    control.set_sheet_data(w + 2.0 * s.L + 200, 2.5 * h + 2.0 * s.T + s.G);
    EXPECT_EQ(control.nesting(one), 2);
    EXPECT_EQ(drawing_count(control), 3);
    expect_laid_out(control);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    std::vector<std::string> names;
    for (CKT_DrawSheet_Beam* sheet : sheets) names.push_back(sheet->get_name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"2F-1", "2F-2"}));
}

TEST(Nesting, MergingMovesLaterSheetsBesideEarlierOnes) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    // One sheet each, then merged: all three fit on the first.
    for (int b = 0; b < 3; ++b) {
        std::vector<CKT_DrawBeams*> one(1, new CKT_DrawBeams);
        one[0]->init_data(0, 0, m.upper, 1, m.beams[0][b]->get_name().GetString());
        control.nesting(one);
    }
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(control.nesting_x(), 1);
    control.get_DrawSheets_Beam(sheets);
    EXPECT_EQ(sheets.size(), 1u);
    EXPECT_EQ(drawing_count(control), 3);
    expect_laid_out(control);
    // Nothing more to merge; one sheet answers 0.
    EXPECT_EQ(control.nesting_x(), 0);
}

TEST(Nesting, MergingDeletesTheSheetsLeftEmptyAtTheEnd) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    control.create_new_sheet("");
    std::vector<CKT_DrawBeams*> one(1, new CKT_DrawBeams);
    one[0]->init_data(0, 0, m.upper, 1, "B1");
    control.nesting(one);
    control.create_new_sheet("");
    // The empty first sheet takes the second's drawing; the two after it,
    // empty now, go.
    EXPECT_EQ(control.nesting_x(), 1);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_FALSE(sheets[0]->is_empty());
    expect_laid_out(control);
}

TEST(Nesting, ReNestingJoinsSpansOfOneLineIntoOneDrawing) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    std::vector<CKT_DrawBeams*> drawings = m.single_drawings(0);
    std::vector<CKT_DrawBeams*> lower = m.single_drawings(1);
    drawings.insert(drawings.end(), lower.begin(), lower.end());
    control.nesting(drawings);
    std::vector<CKT_DrawSheet_Beam*> old;
    control.get_DrawSheets_Beam(old);
    ASSERT_EQ(old.size(), 1u);
    ASSERT_EQ(drawing_count(control), 6);

    EXPECT_EQ(control.re_nesting(old), 1);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    ASSERT_EQ(sheets.size(), 2u);  // the old one stays
    std::vector<CKT_DrawBeams*> made;
    sheets[1]->get_DrawBeams(made);
    // One drawing of three spans per story; the story names the sheet.
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->get_DrawSpans_Count(), 3);
    EXPECT_EQ(made[1]->get_DrawSpans_Count(), 3);
    EXPECT_NE(made[0]->get_floor_start(), made[1]->get_floor_start());
    const std::string name = sheets[1]->get_name().GetString();
    EXPECT_TRUE(name == "2F-2" || name == "1F-2") << name;
    expect_laid_out(control);
}

TEST(Nesting, LowestFloorFirstPutsHigherFloorIndexesFirst) {
    for (int lowest_first = 0; lowest_first < 2; ++lowest_first) {
        beam_line m;
        CKT_DrawCtl_Beam& control = m.control();
        control.get_Parameters().Nesting_LowestFloor_First = lowest_first;
        std::vector<CKT_DrawBeams*> drawings = m.single_drawings(0);
        std::vector<CKT_DrawBeams*> lower = m.single_drawings(1);
        drawings.insert(drawings.end(), lower.begin(), lower.end());
        control.nesting(drawings);
        std::vector<CKT_DrawSheet_Beam*> old;
        control.get_DrawSheets_Beam(old);
        ASSERT_EQ(control.re_nesting(old), 1);
        std::vector<CKT_DrawSheet_Beam*> sheets;
        control.get_DrawSheets_Beam(sheets);
        std::vector<CKT_DrawBeams*> made;
        sheets.back()->get_DrawBeams(made);
        ASSERT_EQ(made.size(), 2u);
        // 1F comes after 2F in the building's list: first with the setting.
        EXPECT_EQ(made[0]->get_floor_start(), lowest_first ? m.lower : m.upper) << lowest_first;
    }
}

TEST(Nesting, ReNestingWithASpanWiderThanTheSheetMakesNothing) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    std::vector<CKT_DrawBeams*> drawings = m.single_drawings(0);
    control.nesting(drawings);
    std::vector<CKT_DrawSheet_Beam*> old;
    control.get_DrawSheets_Beam(old);
    control.set_sheet_data(300, 2400);
    CVORN_Diagnostics::Capture capture;
    EXPECT_EQ(control.re_nesting(old), 0);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    EXPECT_EQ(sheets.size(), 1u);
    EXPECT_EQ(drawing_count(control), 3);
    std::string text;
    for (const auto& report : capture.reports())
        if (report.kind == CVORN_Diagnostics::kError && report.text.find("frame=") != std::string::npos)
            text = report.text;
    EXPECT_NE(text.find("圖紙寬度無法容納一單跨,中止此構架,繼續排版:"), std::string::npos) << text;
    EXPECT_NE(text.find("FL=2F, span=B1"), std::string::npos) << text;
    EXPECT_NE(text.find("可用紙寬= 300"), std::string::npos) << text;
}

TEST(Nesting, ReNestingCarriesEditedBarsOver) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    std::vector<CKT_DrawBeams*> drawings = m.single_drawings(0);
    control.nesting(drawings);
    std::vector<CKT_DrawSheet_Beam*> old;
    control.get_DrawSheets_Beam(old);
    std::vector<CKT_DrawBeams*> before;
    old[0]->get_DrawBeams(before);
    ASSERT_EQ(before.size(), 3u);
    before[1]->get_DrawSpan(0)->get_rebar().mo_Core[2].mo_Group[0].ml_Num[0] = 7;
    ASSERT_EQ(control.re_nesting(old), 1);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    std::vector<CKT_DrawBeams*> made;
    sheets.back()->get_DrawBeams(made);
    ASSERT_EQ(made.size(), 1u);
    ASSERT_EQ(made[0]->get_DrawSpans_Count(), 3);
    EXPECT_EQ(made[0]->get_DrawSpan(1)->get_rebar().mo_Core[2].mo_Group[0].ml_Num[0], 7);
    EXPECT_EQ(made[0]->get_DrawSpan(0)->get_rebar().mo_Core[2].mo_Group[0].ml_Num[0], 0);
}

// ---- the sheet's own areas and compaction ----------------------------------------------

TEST(Nesting, AreasOfAnEmptySheet) {
    beam_line m;
    CKT_DrawSheet_Beam* sheet = m.control().create_new_sheet("");
    CVORN_Rect_Nesting used, free;
    sheet->get_used_area(used);
    EXPECT_DOUBLE_EQ(used.mo_LL.x, 0);
    EXPECT_DOUBLE_EQ(used.mo_LL.y, 2400);
    EXPECT_DOUBLE_EQ(used.mo_UR.y, 2400);
    // The margins of 1 cm on paper are 50 cm at 1:50.
    const double n = m.control().get_annotation_scale();
    ASSERT_DOUBLE_EQ(n, 50.0);
    MKT_Vector3d start;
    EXPECT_EQ(sheet->get_new_starting_point(start), 1);
    EXPECT_DOUBLE_EQ(start.x, 2.0 * n);
    EXPECT_DOUBLE_EQ(start.y, 2400 - 2.0 * n);
    sheet->cal_free_area(0, used, free);
    EXPECT_DOUBLE_EQ(free.mo_UR.y, 2400 - n);
    EXPECT_DOUBLE_EQ(free.mo_LL.x, n);
    sheet->cal_free_area(1, used, free);
    EXPECT_DOUBLE_EQ(free.mo_LL.x, n);
    EXPECT_DOUBLE_EQ(free.mo_UR.x, 3200);
}

void compaction_case(double below);

TEST(Nesting, CompactionSlidesDrawingsUpToTheOutlinesAbove) {
    // The second drawing far below the first, and so close below it that
    // the first, going down to its place under the ceiling, passes it.
    for (double below : {1000.0, 80.0}) {
        SCOPED_TRACE(below);
        compaction_case(below);
    }
}

void compaction_case(double below) {
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    control.set_sheet_data(6000, 2400);
    std::vector<CKT_DrawBeams*> drawings;
    for (int s = 0; s < 2; ++s) {
        auto* d = new CKT_DrawBeams;
        std::vector<CKT_Beam_RC*> beams(m.beams[s], m.beams[s] + 3);
        d->init_data(0, 0, s == 0 ? m.upper : m.lower, 1, beams);
        drawings.push_back(d);
    }
    control.nesting(drawings);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    ASSERT_EQ(sheets.size(), 1u);
    CKT_DrawSheet_Beam* sheet = sheets[0];
    std::vector<CKT_DrawBeams*> placed;
    sheet->get_DrawBeams(placed);
    ASSERT_EQ(placed.size(), 2u);
    // The second drawing well below the first, x the same.
    const MKT_Vector2d p = placed[0]->get_starting_point();
    placed[1]->set_starting_point(p.x, p.y - below);

    const long passes = sheet->do_nesting2_ZEV(100, 195);
    EXPECT_GE(passes, 1);
    EXPECT_LT(passes, CKT_DrawSheet_Beam::kNesting2_Max_Passes);
    EXPECT_EQ(control.mb_Second_Method_Outline, 1);
    // Upper edges: the first 100 below the top, the second 195 below the
    // first's lower edge.
    auto edge = [](CKT_DrawBeams* d, int which) {
        double y = which == 0 ? -1e30 : 1e30;
        for (long i = 0; i < d->get_DrawSpans_Count(); ++i)
            for (const MKT_Vector3d& q : d->get_DrawSpan(i)->get_Nesting2()->ply[static_cast<size_t>(which)])
                y = which == 0 ? std::max(y, q.y) : std::min(y, q.y);
        return y;
    };
    sheet->update();
    EXPECT_NEAR(edge(placed[0], 0), 2400 - 100, 0.1);
    EXPECT_NEAR(edge(placed[1], 0), edge(placed[0], 1) - 195, 0.1);
    // Already compacted: one pass moves nothing.
    EXPECT_EQ(sheet->do_nesting2_ZEV(100, 195), 1);
}

TEST(Nesting, CompactionWithoutElevationsMovesNothing) {
    beam_line m;
    CKT_DrawSheet_Beam* sheet = m.control().create_new_sheet("");
    EXPECT_EQ(sheet->do_nesting2_ZEV(100, 195), 0);
}

// The list of spans at a sheet's top right corner and the drawings: the
// story's three beams on a sheet just wider than their drawings (the
// elevation's row and the section cells reach the corner), laid out as the
// command does; every list stands clear of its sheet's drawings, what each
// sheet lists is what it holds, and no drawing is lost.
TEST(Nesting, ListOfSpansStandsClearOfTheDrawings) {
    const struct {
        const char* name;
        long format;
    } cases[] = {
        {"elevation", CKT_DrawBeams::FORMAT_ELEVATION},
        {"one section", CKT_DrawBeams::FORMAT_SECTION1},
        {"three sections", CKT_DrawBeams::FORMAT_SECTION3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        beam_line m;
        CKT_DrawCtl_Beam& control = m.control();
        // The beams on one frame line along x, marked to be drawn.
        auto* line = new CKT_Frame;
        line->set_name("F1");
        line->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1800, 0, 0));
        m.building->get_Frames().add_record(line);
        for (int s = 0; s < 2; ++s)
            for (CKT_Beam_RC* beam : m.beams[s]) {
                ASSERT_EQ(line->add_record(beam), 1);
                beam->set_Mark_Drawing(1);
            }
        control.get_Parameters().mo_Format_Drawing.set_value(c.format);
        floorgroup_update(*m.building, RUNTIME_CLASS(CKT_Beam));
        std::vector<CVORN_FloorGroup> groups = *floorgroup_get(*m.building, RUNTIME_CLASS(CKT_Beam));
        ASSERT_FALSE(groups.empty());
        for (CVORN_FloorGroup& g : groups) g.set_drawn(1);
        auto clear_sheets = [&] {
            std::vector<CKT_DrawSheet_Beam*> sheets;
            control.get_DrawSheets_Beam(sheets);
            for (CKT_DrawSheet_Beam* sheet : sheets) CRecord::del_record(sheet);
        };

        // The sheet as wide as the drawings on a large one and the margins,
        // and as high as two of them: the drawings' first row ends under
        // the corner.
        control.set_sheet_data(20000, 20000);
        {
            CVORN_Diagnostics::Capture probe;
            ASSERT_EQ(create_drawing_beam(*m.building, groups), 1)
                << (probe.reports().empty() ? std::string() : probe.reports().back().text);
        }
        MKT_RangeUV all;
        {
            std::vector<CKT_DrawBeams*> drawings;
            control.get_DrawBeams(drawings);
            for (CKT_DrawBeams* d : drawings) all.add(sheet_box(d));
        }
        ASSERT_FALSE(all.is_empty());
        clear_sheets();
        const nesting_layout::Sheet_Settings s = nesting_layout::sheet_settings(control);
        control.set_sheet_data(all.get_high().x - all.get_low().x + 2.0 * s.L + 10.0,
                               2.0 * (all.get_high().y - all.get_low().y) + 2.0 * s.T + 10.0);

        // As the sheets were laid out before: the list over the drawings.
        ASSERT_EQ(create_drawing_beam(*m.building, groups), 1);
        {
            SCOPED_TRACE("before");
            expect_laid_out(control);
        }
        std::vector<CKT_DrawSheet_Beam*> sheets;
        control.get_DrawSheets_Beam(sheets);
        bool met = false;
        long before = 0;
        for (CKT_DrawSheet_Beam* sheet : sheets) {
            met = met || sheet->summary_meets_drawings();
            std::vector<CKT_DrawBeams*> drawings;
            sheet->get_DrawBeams(drawings);
            for (CKT_DrawBeams* d : drawings) before += d->get_DrawSpans_Count();
        }
        EXPECT_TRUE(met) << "the fixture does not reach the corner";
        clear_sheets();

        CVORN_Diagnostics::Capture capture;
        ASSERT_EQ(lay_out_clear_of_summaries(control, [&] { return create_drawing_beam(*m.building, groups); }), 1);
        for (const auto& r : capture.reports()) EXPECT_EQ(r.text.find("list of spans"), std::string::npos) << r.text;
        control.get_DrawSheets_Beam(sheets);
        ASSERT_FALSE(sheets.empty());
        long spans = 0;
        for (CKT_DrawSheet_Beam* sheet : sheets) {
            SCOPED_TRACE(sheet->get_name().GetString());
            const CKT_DrawSheet_Beam::Summary summary = sheet->get_summary();
            ASSERT_FALSE(summary.box.is_empty());
            EXPECT_FALSE(sheet->summary_meets_drawings());
            std::vector<CKT_DrawBeams*> drawings;
            sheet->get_DrawBeams(drawings);
            for (CKT_DrawBeams* d : drawings) {
                EXPECT_FALSE(overlap(sheet_box(d), summary.box));
                spans += d->get_DrawSpans_Count();
                for (long i = 0; i < d->get_DrawSpans_Count(); ++i)
                    EXPECT_NE(summary.text.Find(d->get_DrawSpan(i)->get_draw_name(0).GetString()), -1);
            }
            // The list is drawn where it was measured, one text a cell: the
            // cells in order are the list without its blanks, each inside
            // the list's box.
            const CKT_Draw& frame = sheet->get_rect();
            std::string cells, list;
            for (char ch : summary.text.str())
                if (ch != ' ' && ch != '\n') list += ch;
            for (const CKT_Draw::Primitive& p : frame.get_primitives()) {
                if (p.kind != CKT_Draw::KIND_TEXT) continue;
                const std::string text = frame.inq_text(p);
                EXPECT_EQ(text.find(' '), std::string::npos) << text;
                cells += text;
            }
            EXPECT_EQ(cells, list);
            const double tol = 1e-6;
            for (const CKT_Draw::Primitive& p : frame.get_primitives()) {
                if (p.kind != CKT_Draw::KIND_TEXT) continue;
                CKT_Draw one;
                one.set_entity_attributes(frame.get_entity_attributes());
                one.push_attribute(p.attribute);
                one.push_text(p.points[0].x, p.points[0].y, frame.inq_text(p));
                MKT_RangeUV box;
                ASSERT_TRUE(one.Mark_inq_bounding_box(0, nullptr, box));
                EXPECT_GE(box.get_low().x, summary.box.get_low().x - tol) << frame.inq_text(p);
                EXPECT_LE(box.get_high().x, summary.box.get_high().x + tol) << frame.inq_text(p);
                EXPECT_GE(box.get_low().y, summary.box.get_low().y - tol) << frame.inq_text(p);
                EXPECT_LE(box.get_high().y, summary.box.get_high().y + tol) << frame.inq_text(p);
            }
        }
        EXPECT_EQ(spans, before);
        EXPECT_GE(spans, 3);
        expect_laid_out(control);
    }
}

// VORN_NESTING_DXF names a DXF file to look at (skipped without it): the
// two stories' beams nested one drawing a beam on a narrow sheet, then
// re-nested into one drawing per story, then compacted.
TEST(Nesting, DxfForLooking) {
    const char* path = std::getenv("VORN_NESTING_DXF");
    if (!path || !*path) GTEST_SKIP() << "VORN_NESTING_DXF names no file";
    beam_line m;
    CKT_DrawCtl_Beam& control = m.control();
    control.set_sheet_data(1600, 1200);
    std::vector<CKT_DrawBeams*> drawings = m.single_drawings(0);
    std::vector<CKT_DrawBeams*> lower = m.single_drawings(1);
    drawings.insert(drawings.end(), lower.begin(), lower.end());
    control.nesting(drawings);
    std::vector<CKT_DrawSheet_Beam*> old;
    control.get_DrawSheets_Beam(old);
    control.set_sheet_data(3200, 1200);
    ASSERT_EQ(control.re_nesting(old), 1);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    sheets.back()->do_nesting2_ZEV(100, 195);
    CDxfOut out;
    out.open_file_new();
    for (CKT_DrawSheet_Beam* sheet : sheets) {
        control.cal_sheet_location(sheet);
        sheet->update();
        sheet->export_2_ACAD_contents(out, MKT_Vector3d(0, 0, 0), nullptr, 0);
    }
    ASSERT_EQ(out.save_file(path, "ACAD 2004", "dxf"), 1);
}
