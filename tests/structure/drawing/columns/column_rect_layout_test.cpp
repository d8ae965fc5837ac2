// Rectangular column drawings without a building: the bundles and cross
// ties of a face against the hand-worked 60 x 80 sections of
// docs/engineering.md ("Column bars on drawings"), the section picture's
// geometry, and the bar texts and hoop detail pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKT_Draw.h"
#include "CKT_DrawColumns_RECT_bars.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawColumns_RECT_drawing.h"
#include "CKT_DrawColumns_RECT_texts.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "archive_bytes.h"
#include "draw_dump.h"

namespace column_rect_layout_test {
namespace {

// Bar sizes are held as table ids and turned into diameters by REBAR_DIAMETER. The hand-worked
// numbers below rest on 1.27 cm for #4, 2.54 for #8 and 3.22 for #10.
const long kBar8 = REBAR_ID("#8");
const long kBar10 = REBAR_ID("#10");
const long kBar6 = REBAR_ID("#6");
const long kHoop4 = REBAR_ID("#4");

// Centre distance of the corner bars of a face: size - 2 (cover 4 + #4
// hoop + half the bar).
double face(double size, long bar) { return size - 2.0 * (4.0 + REBAR_DIAMETER(kHoop4) + REBAR_DIAMETER(bar) / 2.0); }

// Bars in each bundle, in list order. The first and last entries are the corner bundles, so the
// expected lists below show both the total and the corners.
std::vector<long> bars_per_bundle(const CEdge_Rebar& edge) {
    std::vector<long> out;
    for (const CBundle_Rebar& b : edge.mo_Bundles) out.push_back(b.inq_count());
    return out;
}

// The tie mark of each bundle, in list order: 0 for none, 1 for a cross tie, 2 for a bundle where
// an inner hoop starts or ends.
std::vector<long> tie_marks(const CEdge_Rebar& edge) {
    std::vector<long> out;
    for (const CBundle_Rebar& b : edge.mo_Bundles) out.push_back(b.ml_Tie);
    return out;
}

}  // namespace

TEST(ColumnFaceLayout, FaceLengthsOfTheWorkedSection) {
    // 60 - 2 x (4 + 1.27 + 1.27) = 46.92. The #10 lines differ only by the larger half bar, 1.61
    // instead of 1.27 on both sides.
    EXPECT_NEAR(face(60, kBar8), 46.92, 1e-9);
    EXPECT_NEAR(face(80, kBar8), 66.92, 1e-9);
    EXPECT_NEAR(face(60, kBar10), 46.24, 1e-9);
    EXPECT_NEAR(face(80, kBar10), 66.24, 1e-9);
    // One and a half bar diameters, but never under 4 cm: 1.5 x 2.54 = 3.81 is raised to 4, while
    // 1.5 x 3.22 = 4.83 stands.
    EXPECT_DOUBLE_EQ(column_face_layout::clear_min(2.54), 4.0);
    EXPECT_NEAR(column_face_layout::clear_min(3.22), 4.83, 1e-9);
    // A pair counts as one bar of the same area, 3.22 x sqrt(2) = 4.554 across, so pairs need 6.83
    // cm clear.
    EXPECT_NEAR(column_face_layout::clear_min(3.22 * std::sqrt(2.0)), 6.8306, 1e-4);
}

// Bundles a face needs: single bars while the clear distance holds, else
// the most bundles that keep it, none beyond three bars a bundle.
TEST(ColumnFaceLayout, BundlesForTheClearDistance) {
    // A result of 0 means that no arrangement fits. Distances run between bar centres, so n
    // bundles leave n - 1 gaps. Seven #10 on 46.24: six bundles would be 9.25 apart, 4.69 clear of
    // a pair's 4.554, too little against 6.83; five are 11.56 apart and pass.
    struct Case {
        long bars;
        double length;
        long bar;
        long bundles;
    } cases[] = {
        {4, face(60, kBar8), kBar8, 4},      // 15.64 apart, 13.10 clear
        {6, face(80, kBar8), kBar8, 6},      // 13.38 apart
        {9, face(80, kBar10), kBar10, 9},    // 8.28 apart, 5.06 clear >= 4.83
        {7, face(60, kBar10), kBar10, 5},    // 7.71 apart, 4.49 clear: pairs 11.56 apart, 7.01 >= 6.83
        {8, face(60, kBar10), kBar10, 5},    // 1 + 2 + 2 + 2 + 1
        {12, face(80, kBar10), kBar10, 0},   // would need four bars a bundle
        {2, face(60, kBar8), kBar8, 2},
        {2, 2.0, kBar8, 0},                  // not even the corners fit
        {1, face(60, kBar8), kBar8, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(column_face_layout::bundles_for(c.bars, c.length, REBAR_DIAMETER(c.bar)), c.bundles)
            << c.bars << " bars on " << c.length;
}

// The corners keep one bar and the surplus goes to the inner bundles. Seven bars in five bundles
// leave two extra, which land on bundles 1 and 3 and not side by side; the third extra of the next
// two cases goes to bundle 2.
TEST(ColumnFaceLayout, AdjustBundlesKeepsTheBarsAndTheCorners) {
    CEdge_Rebar edge;
    edge.init_rebar(kBar10, 7);
    ASSERT_TRUE(edge.adjust_bundles(5));
    EXPECT_EQ(bars_per_bundle(edge), (std::vector<long>{1, 2, 1, 2, 1}));
    edge.init_rebar(kBar10, 8);
    ASSERT_TRUE(edge.adjust_bundles(5));
    EXPECT_EQ(bars_per_bundle(edge), (std::vector<long>{1, 2, 2, 2, 1}));
    edge.init_rebar(kBar10, 9);
    ASSERT_TRUE(edge.adjust_bundles(6));
    EXPECT_EQ(bars_per_bundle(edge), (std::vector<long>{1, 2, 2, 2, 1, 1}));
    // Refused: four bars in a bundle, fewer bars than bundles, one bundle.
    edge.init_rebar(kBar10, 12);
    // With single corners, ten bars are left for three inner bundles, so one of them would need
    // four.
    EXPECT_FALSE(edge.adjust_bundles(5));
    // A refusal leaves the list untouched: still twelve single bars, not a half-made grouping.
    EXPECT_EQ(edge.inq_bundles(), 12);
    edge.init_rebar(kBar10, 4);
    EXPECT_FALSE(edge.adjust_bundles(5));
    // A face has two corners, so one bundle can never describe it.
    EXPECT_FALSE(edge.adjust_bundles(1));
}

// Every corner and every other bar held, held bars at most 35 cm apart.
TEST(ColumnFaceLayout, CrossTiesOfTheWorkedSections) {
    // least is the number of ties the design asks for, marks the expected mark of each bundle, and
    // hx the largest distance between neighbouring held bars, with the corners counted as held.
    // Four bundles on 46.92 are 15.64 apart; with bundle 2 tied the widest stretch is corner to
    // bundle 2, 31.28. On 66.92 the same pattern would leave 44.61, over 35, so bundle 1 is tied
    // too.
    struct Case {
        const char* what;
        long bundles;
        double length;
        long least;
        std::vector<long> marks;
        double hx;
    } cases[] = {
        {"16 #8, 4 along 60", 4, face(60, kBar8), 0, {0, 0, 1, 0}, 31.28},
        {"16 #8, 6 along 80", 6, face(80, kBar8), 0, {0, 0, 1, 0, 1, 0}, 26.768},
        {"10 #8, 3 along 60: 46.92 > 35", 3, face(60, kBar8), 0, {0, 1, 0}, 23.46},
        {"10 #8, 4 along 80: 44.61 > 35", 4, face(80, kBar8), 0, {0, 1, 1, 0}, 22.3067},
        {"28 #10, 9 along 80", 9, face(80, kBar10), 0, {0, 0, 1, 0, 1, 0, 1, 0, 0}, 16.56},
        {"the design asks for a tie at every bar", 4, face(60, kBar8), 2, {0, 1, 1, 0}, 15.64},
        {"two bundles: no ties", 2, face(60, kBar8), 3, {0, 0}, 46.92},
    };
    for (const Case& c : cases) {
        CEdge_Rebar edge;
        // The bars are #8 in every row; the #10 row differs only through the face length it passes
        // in.
        edge.init_rebar(kBar8, c.bundles);
        const long ties = column_face_layout::lay_ties(edge, c.length, 35.0, c.least);
        EXPECT_EQ(tie_marks(edge), c.marks) << c.what;
        EXPECT_EQ(ties, edge.inq_ties()) << c.what;
        EXPECT_EQ(ties, edge.inq_tie_used()) << c.what;
        EXPECT_NEAR(column_face_layout::inq_hx(edge, c.length), c.hx, 1e-3) << c.what;
        // Ties stand only at bars: two corners alone stay as far apart as
        // they are (the design adds bars before it comes to that).
        if (c.bundles > 2) {
            EXPECT_LE(column_face_layout::inq_hx(edge, c.length), 35.0 + 1e-9) << c.what;
        }
    }
}

// Covers the list operations used when faces are merged, compared and edited. The steps build on
// each other: small already equals large in its bars when the comparisons run.
TEST(ColumnEdgeRebar, MergeCompareEditAndCount) {
    CEdge_Rebar small, large;
    small.init_rebar(kBar8, 3);
    large.init_rebar(kBar8, 4);
    large.set_ties(1);
    // Returns 1 when the larger arrangement was taken over and 0 when nothing changed, so merging
    // the same list a second time gives 0.
    EXPECT_EQ(small.update_rebar(&large), 1);
    EXPECT_EQ(small.inq_bundles(), 4);
    EXPECT_EQ(small.inq_ties(), 0);  // the caller takes the larger tie count
    EXPECT_EQ(small.update_rebar(&large), 0);
    // The second argument decides whether ties count. The bars are equal by now, but small has no
    // ties and large has one, so the answer differs between 0 and 1.
    EXPECT_TRUE(small.is_equal(large, 0));
    EXPECT_FALSE(small.is_equal(large, 1));

    CEdge_Rebar a;
    a.init_rebar(kBar8, 4);
    CEdge_Rebar b;
    b.init_rebar(kBar6, 4);
    // The option filters the direction of the edit: #6 is not larger than #8, so the first call
    // changes nothing, and the second one takes #6 over.
    EXPECT_EQ(a.edit_items(b, 0, _EditOption::EDIT_LARGER, 0.0), 0);
    EXPECT_EQ(a.edit_items(b, 0, _EditOption::EDIT_SMALLER, 0.0), 1);
    EXPECT_EQ(a.inq_rebar_max(nullptr), kBar6);

    CEdge_Rebar mixed;
    mixed.init_rebar(kBar8, 4);
    mixed.mo_Bundles[1].add_one(kBar6);
    std::map<long, long> counts;
    // The last argument multiplies, here for the two opposite faces: four #8 become 8 and the one
    // added #6 becomes 2.
    mixed.inq_rebars(counts, 0, 0, 2);
    EXPECT_EQ(counts[kBar8], 8);
    EXPECT_EQ(counts[kBar6], 2);
    // Cleared first, so that a #8 entry left from the call above cannot raise the size checked
    // below.
    counts.clear();
    mixed.inq_rebars(counts, 1, 1, 2, 1);
    // The size must be checked before counts[kBar6] is read, because operator[] of a map inserts a
    // missing key. What is left is the second bar of bundle 1, times two.
    EXPECT_EQ(counts.size(), 1u);
    EXPECT_EQ(counts[kBar6], 2);
    long smallest = 0;
    EXPECT_EQ(mixed.inq_rebar_max(&smallest), kBar8);
    EXPECT_EQ(smallest, kBar6);
    EXPECT_EQ(mixed.inq_bundle_max_num(), 2);
    CEdge_Rebar empty;
    // An empty list gives -1 both as the result and through the pointer. smallest still held #6
    // from the mixed list, so this also shows that it is overwritten.
    EXPECT_EQ(empty.inq_rebar_max(&smallest), -1);
    EXPECT_EQ(smallest, -1);
}

TEST(ColumnEdgeRebar, ArchiveRoundTripAndDamage) {
    CEdge_Rebar edge;
    edge.init_rebar(kBar10, 7);
    // Uneven bundles, 1 2 1 2 1, and a laid tie make the comparison after the round trip cover
    // more than the plain list of init_rebar.
    edge.adjust_bundles(5);
    column_face_layout::lay_ties(edge, face(60, kBar10), 35.0, 0);
    const std::string bytes = vorn_test::store(edge);
    CEdge_Rebar back;
    vorn_test::load(back, bytes);
    EXPECT_EQ(back, edge);
    // Cut inside the bars: the read throws and the list stays as it was.
    const std::string cut = bytes.substr(0, bytes.size() - 3);
    CEdge_Rebar kept;
    // Two #8 bundles differ from the five stored, so a partly loaded list would show in the bundle
    // count.
    kept.init_rebar(kBar8, 2);
    EXPECT_ANY_THROW(vorn_test::load(kept, cut));
    EXPECT_EQ(kept.inq_bundles(), 2);
}

namespace {

// The 60 x 80 section of 16 #8 (4 along the width, 6 along the depth) with
// #4@10 hoops in every zone, its ties laid, in a cell of the profile
// defaults' row heights.
struct worked_section {
    CEdge_Rebar end, side;
    CVORN_Stirrup hoops[3];
    // Holds pointers to end, side and hoops of this same object. Changes a test makes to them
    // after construction reach the picture, but a copied worked_section would still draw from the
    // original, so build it in place.
    Rect_Section_Picture in;

    worked_section() {
        end.init_rebar(kBar8, 4);
        side.init_rebar(kBar8, 6);
        // Must follow init_rebar, since the marks belong to the bundles. This gives 0 0 1 0 on the
        // end bars and 0 0 1 0 1 0 on the side bars: three ties in the picture.
        column_face_layout::lay_ties(end, face(60, kBar8), 35.0, 0);
        column_face_layout::lay_ties(side, face(80, kBar8), 35.0, 0);
        for (CVORN_Stirrup& h : hoops) h = CVORN_Stirrup(1, kHoop4, 10.0);
        in.B = 60.0;
        in.H = 80.0;
        in.end = &end;
        in.side = &side;
        in.hoops = hoops;
        in.Lo = 80.0;
        for (CString& f : in.formats) f = "%s";
        // Takes Lo as its number and the length unit after it. The closing comma does not show in
        // the section picture, which prints 圍束長80cm.
        in.title_conf_len = "圍束長%.0lf%unit.len%,";
        Column_Table_Sizes sizes;
        sizes.section_min = 3.0;
        // The five text rows under the picture, from the top down, 2.2 high together. The section
        // is drawn above them.
        const double rows[5] = {0.4, 0.4, 0.4, 0.4, 0.6};
        std::copy(rows, rows + 5, sizes.rows);
        sizes.column_w = 2.3;
        sizes.x_indent = sizes.y_indent = 10.0;
        in.cell = column_cell_alone(60.0, 80.0, sizes);
    }
};

// Keeps the drawing order, on which the tests rely when they index the result. The pointers lead
// into the primitives of draw, so draw must outlive them and must not be drawn into while they are
// used.
std::vector<const CKT_Draw::Primitive*> of_kind(const CKT_Draw& draw, CKT_Draw::Kind kind) {
    std::vector<const CKT_Draw::Primitive*> out;
    for (const CKT_Draw::Primitive& p : draw.get_primitives())
        if (p.kind == kind) out.push_back(&p);
    return out;
}

// The size check has to come first, as the loop indexes both lists. A failed ASSERT leaves only
// this helper; the calling test goes on.
void expect_points(const CKT_Draw::Primitive& p, std::vector<std::pair<double, double>> xy, const char* what) {
    ASSERT_EQ(p.points.size(), xy.size()) << what;
    for (size_t i = 0; i < xy.size(); ++i) {
        EXPECT_NEAR(p.points[i].x, xy[i].first, 1e-6) << what << " point " << i;
        EXPECT_NEAR(p.points[i].y, xy[i].second, 1e-6) << what << " point " << i;
    }
}

}  // namespace

TEST(ColumnSectionPicture, CellOfTheProfileDefaults) {
    worked_section s;
    const Column_Cell& c = s.in.cell;
    EXPECT_DOUBLE_EQ(c.x1, 80.0);  // 60 + 2 x 10
    // From the bottom: 2.2 of text rows, 10 of indent, 80 of section and 10 of indent again.
    EXPECT_NEAR(c.y[1], 102.2, 1e-9);
    const double lower[6] = {2.2, 1.8, 1.4, 1.0, 0.6, 0.0};
    // The row edges run downwards, each one row height under the last: 2.2 - 0.4 = 1.8, and so on
    // to 0 at the foot of the cell.
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(c.y[2 + k], lower[k], 1e-9) << k;
}

// Outline, bars, hoop and ties against the hand-worked positions: centre
// (40, 52.2), bars 23.46 and 33.46 from it, hoop half sizes 25.365 and
// 35.365, ties 0.9525 past the hoop and one bend (1.905) off their bars.
TEST(ColumnSectionPicture, GeometryOfTheWorkedSection) {
    worked_section s;
    CKT_Draw draw;
    EXPECT_EQ(draw_rect_section(draw, s.in), 1);

    const auto rects = of_kind(draw, CKT_Draw::KIND_RECT);
    ASSERT_EQ(rects.size(), 1u);
    // The indent of 10 puts the left edge at x = 10, and the lower edge stands 10 above the text
    // rows at 2.2.
    expect_points(*rects[0], {{10, 12.2}, {70, 12.2}, {70, 92.2}, {10, 92.2}}, "outline");
    EXPECT_EQ(rects[0]->attribute, 3);

    // One symbol per drawn bar: 2 x 4 end bars and 2 x 4 inner side bars.
    const auto bars = of_kind(draw, CKT_Draw::KIND_SECTION);
    // The two lists hold 4 and 6 bundles, but the side lists share their corner bundles with the
    // end bars. Drawing these twice would give 20 symbols.
    ASSERT_EQ(bars.size(), 16u);
    // 40 - 23.46 = 16.54, then steps of 46.92 / 3 = 15.64. The side bars step by 66.92 / 5 =
    // 13.384 from the bottom bar at 18.74.
    const double xs[4] = {16.54, 32.18, 47.82, 63.46};
    // The order matters for the indices: top and bottom bar in turn from left to right, then left
    // and right bar in turn from the bottom up.
    for (int i = 0; i < 4; ++i) {
        expect_points(*bars[2 * i], {{xs[i], 85.66}}, "top bar");
        expect_points(*bars[2 * i + 1], {{xs[i], 18.74}}, "bottom bar");
    }
    for (int j = 1; j <= 4; ++j) {
        const double y = 18.74 + 13.384 * j;
        expect_points(*bars[8 + 2 * (j - 1)], {{16.54, y}}, "left bar");
        expect_points(*bars[8 + 2 * (j - 1) + 1], {{63.46, y}}, "right bar");
    }
    for (const auto* b : bars) {
        EXPECT_NEAR(b->values[0], 1.27, 1e-9);
        EXPECT_EQ(b->code, REBAR_SECTION_SHAPE_ID(kBar8));
        EXPECT_EQ(b->attribute, 14);
    }

    const auto hoops = of_kind(draw, CKT_Draw::KIND_HOOP);
    ASSERT_EQ(hoops.size(), 1u);
    // The hoop line runs half a bar plus half a hoop outside the bar centres, 1.27 + 0.635 =
    // 1.905: 16.54 - 1.905 = 14.635. The same 1.905 is the bend radius.
    expect_points(*hoops[0], {{14.635, 16.835}, {65.365, 87.565}}, "outer hoop");
    EXPECT_NEAR(hoops[0]->values[0], 1.905, 1e-9);
    EXPECT_NEAR(hoops[0]->values[1], 7.62, 1e-9);

    // The ties of the side bars come first, then those of the end bars. Successive side ties swap
    // both their direction and the side of the bar they pass: the first runs left to right under
    // its bar, 45.508 - 1.905, the second right to left above its bar, 72.276 + 1.905.
    const auto ties = of_kind(draw, CKT_Draw::KIND_TIE);
    ASSERT_EQ(ties.size(), 3u);
    expect_points(*ties[0], {{13.6825, 43.603}, {66.3175, 43.603}}, "tie at side bundle 2");
    EXPECT_NEAR(ties[0]->values[0], 1.905, 1e-9);
    expect_points(*ties[1], {{66.3175, 74.181}, {13.6825, 74.181}}, "tie at side bundle 4");
    EXPECT_NEAR(ties[1]->values[0], 1.905, 1e-9);
    expect_points(*ties[2], {{49.725, 88.5175}, {49.725, 15.8825}}, "tie at end bundle 2");
    // The sign tells on which side the held bar lies. Seen along the tie's direction, the bar is
    // on the left of both side ties and on the right of this one, which runs downwards at 47.82 +
    // 1.905.
    EXPECT_NEAR(ties[2]->values[0], -1.905, 1e-9);
    for (const auto* t : ties) {
        EXPECT_NEAR(t->values[1], 7.62, 1e-9);
        EXPECT_NEAR(t->values[2], 7.62, 1e-9);
    }

    const auto texts = of_kind(draw, CKT_Draw::KIND_TEXT);
    ASSERT_EQ(texts.size(), 4u);
    // The three zone texts, then the size. Only the second zone carries the confinement length,
    // joined by a blank to its hoop text.
    const char* expected[4] = {"#4@10", "#4@10 圍束長80cm", "#4@10", "60x80"};
    // Each text sits at the middle height of its row, such as (1.8 + 1.4) / 2 = 1.6. The size text
    // is centred on the section at x = 40.
    const double where[4][2] = {{0.6, 1.6}, {0.6, 1.2}, {0.6, 0.8}, {40.0, 0.3}};
    const long attributes[4] = {10, 11, 12, 13};
    for (int k = 0; k < 4; ++k) {
        EXPECT_STREQ(draw.inq_text(*texts[k]), expected[k]) << k;
        expect_points(*texts[k], {{where[k][0], where[k][1]}}, expected[k]);
        EXPECT_EQ(texts[k]->attribute, attributes[k]);
    }
}

TEST(ColumnSectionPicture, EdgeCases) {
    {  // No hoops: no outer hoop, the ties still drawn.
        worked_section s;
        for (CVORN_Stirrup& h : s.hoops) h.reset();
        CKT_Draw draw;
        draw_rect_section(draw, s.in);
        EXPECT_TRUE(of_kind(draw, CKT_Draw::KIND_HOOP).empty());
        EXPECT_EQ(of_kind(draw, CKT_Draw::KIND_TIE).size(), 3u);
        // The confinement length alone starts with no blank.
        const auto texts = of_kind(draw, CKT_Draw::KIND_TEXT);
        ASSERT_GE(texts.size(), 2u);
        EXPECT_STREQ(draw.inq_text(*texts[1]), "圍束長80cm");
    }
    {  // Another hoop style: the ties end on the hoop lines.
        worked_section s;
        // Without the extra 0.9525 at both ends the ties stop at 14.635 and 16.835, the lines of
        // the outer hoop.
        s.in.type_stirrup = 1;
        CKT_Draw draw;
        draw_rect_section(draw, s.in);
        const auto ties = of_kind(draw, CKT_Draw::KIND_TIE);
        ASSERT_EQ(ties.size(), 3u);
        EXPECT_NEAR(ties[0]->points[0].x, 14.635, 1e-9);
        EXPECT_NEAR(ties[2]->points[1].y, 16.835, 1e-9);
    }
    {  // Sizes of a half centimetre keep their decimal.
        worked_section s;
        s.in.H = 60.5;
        CKT_Draw draw;
        draw_rect_section(draw, s.in);
        // The size text is drawn last, so back() finds it. The pointer stays good after the
        // temporary vector is gone, because it leads into draw.
        EXPECT_STREQ(draw.inq_text(*of_kind(draw, CKT_Draw::KIND_TEXT).back()), "60x60.5");
        s.in.H = 60.4;
        // A fresh drawing, so that back() cannot return the text of the first one. 60.4 is no half
        // centimetre and is printed as 60.
        CKT_Draw again;
        draw_rect_section(again, s.in);
        EXPECT_STREQ(again.inq_text(*of_kind(again, CKT_Draw::KIND_TEXT).back()), "60x60");
    }
    {  // Two bundles a face: no ties; a mark-2 bundle with only unmarked
       // ones after it draws nothing; two mark-2 bundles an inner hoop.
        worked_section s;
        s.end.init_rebar(kBar8, 2);
        // Builds the list again to drop the marks laid by worked_section; only the marks set by
        // hand below may count.
        s.side.init_rebar(kBar8, 6);
        s.side.mo_Bundles[2].ml_Tie = 2;
        CKT_Draw draw;
        draw_rect_section(draw, s.in);
        EXPECT_TRUE(of_kind(draw, CKT_Draw::KIND_TIE).empty());
        EXPECT_EQ(of_kind(draw, CKT_Draw::KIND_HOOP).size(), 1u);
        s.side.mo_Bundles[4].ml_Tie = 2;
        CKT_Draw inner;
        draw_rect_section(inner, s.in);
        const auto hoops = of_kind(inner, CKT_Draw::KIND_HOOP);
        ASSERT_EQ(hoops.size(), 2u);
        // The first marked bundle opens the hoop and the next one closes it: one bend below bundle
        // 2 at 45.508 and one bend above bundle 4 at 72.276. Across, it reaches as far as the ties
        // do.
        expect_points(*hoops[1], {{13.6825, 45.508 - 1.905}, {66.3175, 72.276 + 1.905}}, "inner hoop");
    }
    {  // The clear distance moves the bars in; hoops and ties stay.
        worked_section s;
        s.in.hoop_clear = 1.0;
        CKT_Draw draw;
        draw_rect_section(draw, s.in);
        // 85.66 less the clear distance of 1. Only the bars take it in.
        EXPECT_NEAR(of_kind(draw, CKT_Draw::KIND_SECTION)[0]->points[0].y, 84.66, 1e-9);
        expect_points(*of_kind(draw, CKT_Draw::KIND_HOOP)[0], {{14.635, 16.835}, {65.365, 87.565}}, "hoop");
        EXPECT_NEAR(of_kind(draw, CKT_Draw::KIND_TIE)[0]->points[0].y, 43.603, 1e-9);
    }
    {  // Without bars the geometry takes size id 4 as the largest bar.
        worked_section s;
        s.end.reset_data();
        s.side.reset_data();
        CKT_Draw draw;
        draw_rect_section(draw, s.in);
        EXPECT_TRUE(of_kind(draw, CKT_Draw::KIND_SECTION).empty());
        // Here 4 is a size id given directly to the table, not the id that REBAR_ID looks up for
        // #4.
        const double d4 = REBAR_DIAMETER(4);
        // The hoop line depends only on the cover and the hoop, 10 + 4 + 0.635 = 14.635, so it
        // stays put without bars. The bar diameter enters only the bend radius.
        expect_points(*of_kind(draw, CKT_Draw::KIND_HOOP)[0],
                      {{14.635, 16.835}, {65.365, 87.565}}, "hoop without bars");
        EXPECT_NEAR(of_kind(draw, CKT_Draw::KIND_HOOP)[0]->values[0], (1.27 + d4) / 2.0, 1e-9);
    }
}

// Formats from the user's settings that would read values that are not
// there fall back to the defaults; formats without a value are kept.
TEST(ColumnSectionPicture, UserFormatsCheckedAgainstTheirValues) {
    // This format may read one floating point number, so %s and a second number are refused. The
    // zone formats may read one string, so %d and a second %s are refused. An empty zone format
    // also becomes %s, while a plain "-" stays and hides the hoop text.
    EXPECT_EQ(column_conf_len_format("圍束長%.0lf%unit.len%,"), CString("圍束長%.0lf%unit.len%,"));
    EXPECT_EQ(column_conf_len_format(" ,圍束長"), CString(" ,圍束長"));
    EXPECT_EQ(column_conf_len_format("Lo=%s"), CString("圍束長%.0lf%unit.len%,"));
    EXPECT_EQ(column_conf_len_format("%.0lf %.0lf"), CString("圍束長%.0lf%unit.len%,"));
    EXPECT_EQ(column_zone_format("%s\\n%s"), CString("%s"));
    EXPECT_EQ(column_zone_format("%d"), CString("%s"));
    EXPECT_EQ(column_zone_format("(%s)"), CString("(%s)"));
    EXPECT_EQ(column_zone_format(""), CString("%s"));
    EXPECT_EQ(column_zone_format("-"), CString("-"));
    worked_section s;
    // %n would write through an argument that is not passed, so the whole format is dropped for
    // the default.
    s.in.formats[0] = "%s %n";
    // The text holds a backslash and an n, not a line break, and the picture splits it there. That
    // makes five texts instead of four, the second part 1.05 text heights below the first.
    s.in.formats[2] = "中:%s\\n(2)";
    CKT_Draw draw;
    draw_rect_section(draw, s.in);
    const auto texts = of_kind(draw, CKT_Draw::KIND_TEXT);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_STREQ(draw.inq_text(*texts[0]), "#4@10");
    EXPECT_STREQ(draw.inq_text(*texts[2]), "中:#4@10");
    EXPECT_STREQ(draw.inq_text(*texts[3]), "(2)");
    EXPECT_NEAR(texts[3]->points[0].y, 0.8 - 1.05 * 0.4, 1e-9);
}

TEST(ColumnBarTexts, PlainTextsAndCounts) {
    const std::map<long, long> counts{{kBar8, 12}, {kBar6, 4}};
    // The second argument sets the order: 0 puts the largest bar first, 1 the smallest. Each entry
    // ends with a blank, the last one too.
    EXPECT_EQ(column_rebars_text(counts, 0), CString("12-#8 4-#6 "));
    EXPECT_EQ(column_rebars_text(counts, 1), CString("4-#6 12-#8 "));
    EXPECT_EQ(column_rebars_text({}, 1), CString(""));

    std::vector<Column_Bar_Text> texts;
    column_rebars_2_texts({{kBar6, 4}, {kBar8, 12}, {kBar10, 8}}, 1, texts);
    ASSERT_EQ(texts.size(), 3u);
    // Counts are padded to two places so that the rows line up. Each text comes with the section
    // shape id of its bar.
    EXPECT_EQ(texts[0].second, CString(" 4-#6"));
    EXPECT_EQ(texts[1].second, CString("12-#8"));
    EXPECT_EQ(texts[2].second, CString(" 8-#10"));
    EXPECT_EQ(texts[2].first, REBAR_SECTION_SHAPE_ID(kBar10));

    texts.clear();
    // Empty layers are skipped, and a layer followed by another one ends with a plus sign. The
    // counts are not padded here.
    column_rebars_layer_texts({{{kBar8, 12}}, {}, {{kBar6, 4}}}, 1, texts);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].second, CString("12-#8 +"));
    EXPECT_EQ(texts[1].second, CString("4-#6"));

    CString out;
    // Each area is printed after its ratio to the section area: 81.072 / 4800 = 0.01689 and 50 /
    // 4800 = 0.01042. The bar text keeps its closing blank, hence two blanks before the separator.
    column_info_line("60x80", "16-#8 ", 81.072, 50.0, 4800.0, " | ", "T", out);
    EXPECT_EQ(out, CString("60x80 | 16-#8  | 0.01689  81.07  | 0.01042  50.00 T  | "));
}

TEST(ColumnBarTexts, RowsAndOneLine) {
    const std::vector<Column_Bar_Text> texts{{0, " 4-#6"}, {0, "12-#8"}};
    CKT_Draw line;
    // In one line the whole text is centred on x = 40, so it starts half its width to the left, at
    // 40 - 1.8 = 38.2.
    const double x = column_draw_bar_texts(line, texts, 40.0, 2.0, 0.3, 0.4, 2, 0, 1.0);
    // " 4-#6 12-#8" with a blank before each: 12 characters.
    const double x0 = 40.0 - 12 * 0.3 * 0.5;
    EXPECT_NEAR(x, x0 + 0.5 * 0.15, 1e-9);
    const auto symbols = of_kind(line, CKT_Draw::KIND_SECTION);
    ASSERT_EQ(symbols.size(), 2u);
    EXPECT_NEAR(symbols[0]->points[0].x, x0, 1e-9);
    EXPECT_NEAR(symbols[1]->points[0].x, x0 + 7 * 0.3, 1e-9);
    EXPECT_NEAR(of_kind(line, CKT_Draw::KIND_TEXT)[1]->points[0].x, x0 + 7 * 0.3 + 0.3, 1e-9);

    CKT_Draw rows;
    column_draw_bar_texts(rows, texts, 40.0, 2.0, 0.3, 0.4, 2, 1, 1.0);
    const auto row_symbols = of_kind(rows, CKT_Draw::KIND_SECTION);
    ASSERT_EQ(row_symbols.size(), 2u);
    // In rows each text is centred by itself: five characters of 0.3, so the symbol stands 0.75
    // left of 40.
    EXPECT_NEAR(row_symbols[0]->points[0].x, 40.0 - 5 * 0.15, 1e-9);
    EXPECT_NEAR(row_symbols[1]->points[0].y, 2.0 - 2.4, 1e-9);
    CKT_Draw none;
    // An empty list returns 0 and leaves the drawing untouched.
    EXPECT_EQ(column_draw_bar_texts(none, {}, 40.0, 2.0, 0.3, 0.4, 2, 0, 1.0), 0.0);
    EXPECT_TRUE(none.get_primitives().empty());
}

TEST(ColumnBarTexts, HoopDetailPictures) {
    CKT_Draw draw;
    const CString suffix = "圍束長80cm,";
    // One hoop and ties of 2 and 1 give three pictures, with the tie counts written as +2 and +1.
    // The text "#4@10" is taken as 5 x 0.3 = 1.5 wide, and the pictures start after it.
    column_draw_stirrup_details(draw, 0.6, 1.6, "#4@10", 0.3, 0.4, 2, 1, 2, 1, MKT_Vector3d(1, 3, 5), &suffix);
    const auto plys = of_kind(draw, CKT_Draw::KIND_PLY);
    ASSERT_EQ(plys.size(), 3u);
    // The text's bottom right is (2.1, 1.4); the hoop one text width on.
    expect_points(*plys[0], {{2.4, 1.4}, {2.7, 1.4}, {2.7, 1.8}, {2.4, 1.8}, {2.4, 1.4}}, "hoop picture");
    EXPECT_EQ(plys[0]->attribute, 5);
    const auto texts = of_kind(draw, CKT_Draw::KIND_TEXT);
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_STREQ(draw.inq_text(*texts[0]), "(");
    EXPECT_STREQ(draw.inq_text(*texts[1]), "+2");
    EXPECT_STREQ(draw.inq_text(*texts[2]), "+1");
    // The suffix follows the closing bracket in the same text and keeps its comma.
    EXPECT_STREQ(draw.inq_text(*texts[3]), ")圍束長80cm,");
    expect_points(*texts[0], {{2.1, 1.6}}, "(");
    expect_points(*texts[3], {{0.6 + 1.5 + 5 * 0.3 + 0.3 + 0.06, 1.6}}, ")");
    CKT_Draw nothing;
    // With all counts zero not even the brackets are drawn.
    column_draw_stirrup_details(nothing, 0.6, 1.6, "#4@10", 0.3, 0.4, 2, 0, 0, 0, MKT_Vector3d(1, 3, 5), nullptr);
    EXPECT_TRUE(nothing.get_primitives().empty());
}

TEST(ColumnBundlePick, NearestToThePickLine) {
    // The line runs along z through (9, 1), so height does not matter: points 1 and 3 are both
    // sqrt(2) away, and the earlier one wins. Point 2 is sqrt(32) away.
    const std::vector<MKT_Vector3d> points{{0, 0, 0}, {10, 0, 0}, {5, 5, 0}, {10, 0, 3}};
    double d = 0.0;
    EXPECT_EQ(column_nearest_to_line(points, MKT_Vector3d(9, 1, 10), MKT_Vector3d(0, 0, 1), &d), 1);
    EXPECT_NEAR(d, std::sqrt(2.0), 1e-12);
    // With no points there is no index to give, so the result is -1. The distance pointer may be
    // left out.
    EXPECT_EQ(column_nearest_to_line({}, MKT_Vector3d(0, 0, 0), MKT_Vector3d(0, 0, 1)), -1);
}

}  // namespace column_rect_layout_test
