// The texts of the drawn-column rebar editor's rows: what each reader takes
// and what it refuses.
#include <gtest/gtest.h>

#include "CKT_DrawColumns_RECT_bars.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "drawn_column_rebar_rows.h"

namespace {

// The two counts may be parted by x, X, a comma or a blank, with blanks around them ignored. A
// lone number, a third number, a fraction, a sign or a count below 2 refuses the whole text.
TEST(DrawnColumnRows, EndsAndSidesTakeTwoWholeNumbersOfAtLeastTwo) {
    struct Case {
        const char* text;
        int taken;
        long ends, sides;
    } cases[] = {
        {"4x5", 1, 4, 5},  {"4 X 5", 1, 4, 5}, {"4,5", 1, 4, 5}, {" 3 4 ", 1, 3, 4}, {"2x2", 1, 2, 2},
        {"3", 0, 0, 0},    {"4", 0, 0, 0},     {"1x4", 0, 0, 0}, {"4x1", 0, 0, 0},   {"4x5x6", 0, 0, 0},
        {"4.5x5", 0, 0, 0}, {"-4x5", 0, 0, 0}, {"", 0, 0, 0},    {"axb", 0, 0, 0},
    };
    for (const Case& c : cases) {
        // No accepted text can give -1, so finding it in ends after a refusal shows that nothing
        // was written there.
        long ends = -1, sides = -1;
        EXPECT_EQ(column_rows::read_end_side(c.text, ends, sides), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(ends, c.ends) << c.text;
            EXPECT_EQ(sides, c.sides) << c.text;
        } else {
            EXPECT_EQ(ends, -1) << c.text;
        }
    }
}

TEST(DrawnColumnRows, BundlesHoldOneToThreeKnownBars) {
    struct Case {
        const char* text;
        int taken;
        size_t bars;
    } cases[] = {
        {"#8", 1, 1},  {"#8+#8", 1, 2}, {" #10 + #8 ", 1, 2}, {"#8+#8+#8", 1, 3}, {"#8+#8+#8+#8", 0, 0},
        {"#99", 0, 0}, {"8", 0, 0},     {"#", 0, 0},          {"", 0, 0},         {"#8+", 0, 0},
        {"+#8", 0, 0}, {"#8++#8", 0, 0},
    };
    for (const Case& c : cases) {
        CBundle_Rebar b;
        // The bundle starts with a #4, which no text in the table names: an accepted text must
        // replace it, not add to it ("#8" leaves 1 bar, not 2), and a refused one must leave it.
        b.add_one(REBAR_ID("#4"));
        EXPECT_EQ(column_rows::read_bundle(c.text, b), c.taken) << c.text;
        if (c.taken) {
            EXPECT_EQ(b.mo_Bars.size(), c.bars) << c.text;
            // What bundle_text writes must be readable again, since a row's shown text can come
            // back as its input.
            EXPECT_EQ(column_rows::read_bundle(column_rows::bundle_text(b), b), 1) << c.text;
        } else {
            // A refused text leaves the bundle as it was.
            ASSERT_EQ(b.mo_Bars.size(), 1u) << c.text;
            EXPECT_EQ(b.mo_Bars.front(), REBAR_ID("#4")) << c.text;
        }
    }
    CBundle_Rebar b;
    // The larger bar comes first here and must stay first: the text keeps the order of the bars,
    // without blanks.
    ASSERT_EQ(column_rows::read_bundle("#10+#8", b), 1);
    EXPECT_EQ(column_rows::bundle_text(b), "#10+#8");
}

TEST(DrawnColumnRows, CountsHoopsAndSections) {
    long n = -1;
    EXPECT_EQ(column_rows::read_count(" 12 ", n), 1);
    EXPECT_EQ(n, 12);
    for (const char* bad : {"", "1 2", "x", "-3", "3.5"}) EXPECT_EQ(column_rows::read_count(bad, n), 0) << bad;

    CVORN_Stirrup hoop;
    // The count before the size is optional, but the size must be known and the spacing above
    // zero.
    EXPECT_EQ(column_rows::read_hoop("#4@10", hoop), 1);
    EXPECT_EQ(column_rows::read_hoop("2-#4@10", hoop), 1);
    for (const char* bad : {"#4", "#4@", "@10", "#99@10", "#4@0", ""})
        EXPECT_EQ(column_rows::read_hoop(bad, hoop), 0) << bad;

    struct Case {
        const char* text;
        bool circular;
        int taken;
    } sections[] = {
        {"60 x 80", false, 1}, {"60X80", false, 1}, {"60,80", false, 1}, {"0 x 60", false, 0},
        {"60", false, 0},      {"60 x -1", false, 0}, {"a x 60", false, 0}, {"∮ 60", true, 1},
        {"60", true, 1},       {"∮ 0", true, 0},    {"60 60", true, 0},
    };
    // The shape decides how a text is read: "60" is a whole circular section but only half of a
    // rectangular one.
    for (const Case& c : sections) EXPECT_EQ(column_rows::dimension_ok(c.text, c.circular), c.taken) << c.text;
}

}  // namespace
