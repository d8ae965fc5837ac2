// What the rebar drawings ask of the rebar tables and of the stirrup sets,
// against figures worked by hand from the CNS 560 table (#4: 1.267 cm²,
// #5: 1.986 cm², #6: 2.865 cm², #8: 5.067 cm²).
#include <map>
#include <vector>

#include <gtest/gtest.h>

#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"

namespace {

// Checks bar areas, size ordering and section shapes from the active rebar table, then how stirrup
// sets are read from text, printed and merged. The table tests go through table(), which needs an
// active table to exist, and name sizes by the ids REBAR_ID returns, with 99 as an id the table
// does not hold. The stirrup tests work on local sets, several of them changing one set step by
// step, so the order of their checks matters.
const CVORN_RebarTable& table() { return *CVORN_RebarTableCtl::get()->get_active_table(); }

TEST(RebarTable, AreaOfCountedBars) {
    const long n4 = REBAR_ID("#4"), n8 = REBAR_ID("#8");
    // 4 × 5.067 + 2 × 1.267 = 22.802 cm²
    EXPECT_NEAR(table().inq_rebars_area({{n8, 4}, {n4, 2}}), 22.802, 1e-9);
    // Sizes the table does not hold and negative counts add nothing.
    EXPECT_NEAR(table().inq_rebars_area({{n8, 4}, {n4, 2}, {99, 3}, {REBAR_ID("#6"), -2}}), 22.802, 1e-9);
    EXPECT_EQ(table().inq_rebars_area({}), 0.0);
}

TEST(RebarTable, SortRebarsByMode) {
    // Sizes are compared by id, so each order below is checked against the table's own numbering.
    const long n4 = REBAR_ID("#4"), n5 = REBAR_ID("#5"), n6 = REBAR_ID("#6"), n8 = REBAR_ID("#8");
    const std::map<long, long> counts{{n4, 2}, {n8, 4}, {n6, 4}, {99, 1}, {n5, 0}};
    std::vector<long> sizes;
    // Five sizes go in and four come out: #5 has a count of 0 and is dropped, while 99 is kept and
    // placed last.
    EXPECT_EQ(table().sort_rebars(0, counts, sizes), 4);
    EXPECT_EQ(sizes, (std::vector<long>{n8, n6, n4, 99}));
    // The same vector is passed again, so each call has to replace its contents; appending would
    // give eight entries here.
    table().sort_rebars(1, counts, sizes);
    EXPECT_EQ(sizes, (std::vector<long>{n4, n6, n8, 99}));
    table().sort_rebars(2, counts, sizes);  // most bars first, ties larger first
    EXPECT_EQ(sizes, (std::vector<long>{n8, n6, n4, 99}));
    // The count outranks the size in this mode: six #4 bars come before four #8 bars.
    table().sort_rebars(2, {{n4, 6}, {n8, 4}}, sizes);
    EXPECT_EQ(sizes, (std::vector<long>{n4, n8}));
}

TEST(RebarTable, SectionShapesAndTheSubstitute) {
    EXPECT_EQ(REBAR_SECTION_SHAPE_ID(REBAR_ID("#4")), 1);
    EXPECT_EQ(REBAR_SECTION_SHAPE_ID(REBAR_ID("#8")), 0);
    EXPECT_EQ(REBAR_SECTION_SHAPE_ID(REBAR_ID("#11")), 2);
    EXPECT_EQ(REBAR_SECTION_SHAPE_ID(99), -1);
    EXPECT_EQ(REBAR_SECTION_SHAPE_ID(-1), -1);
    EXPECT_EQ(CVORN_RebarTableCtl::get()->get_substitute_shape_name(), "空心圓");
    // Stops the test on a null result, since the next line dereferences it.
    ASSERT_NE(table().get_rebar(REBAR_ID("#8")), nullptr);
    EXPECT_EQ(table().get_rebar(REBAR_ID("#8"))->diameter, 2.54);
}

TEST(Stirrup, InitFromTexts) {
    // The defaults let a refused text be listed with only its text and 0.
    struct Case {
        const char* text;
        int ok;
        long hoops = 0;
        const char* size = "";
        double spacing = 0;
    };
    const std::vector<Case> cases = {
        {"#4@15", 1, 1, "#4", 15},     {"2-#4@15", 1, 2, "#4", 15}, {"2#5@12.5", 1, 2, "#5", 12.5},
        {" #4 @ 10 ", 1, 1, "#4", 10}, {"#4", 0},                   {"@10", 0},
        {"#12@10", 0},                 {"0-#4@10", 0},              {"#4@-5", 0},
        {"#4@1x", 0},                  {"#4@", 0},                  {"x-#4@10", 0},
        {"", 0},                       {"@#4", 0},
        // A spacing is read whole as a decimal.
        {"#4@0x10", 0},                {"#4@inf", 0},               {"#4@1,5", 0},
    };
    for (const Case& c : cases) {
        // Starts from a filled set, 3-#3@7, so that a refused text which changed even one of the
        // three values would show below.
        CVORN_Stirrup s(3, REBAR_ID("#3"), 7);
        EXPECT_EQ(s.init(c.text), c.ok) << c.text;
        if (!c.ok) {
            EXPECT_TRUE(s.is_equal(CVORN_Stirrup(3, REBAR_ID("#3"), 7))) << c.text;
            continue;
        }
        EXPECT_EQ(s.ml_Num, c.hoops) << c.text;
        EXPECT_EQ(s.ml_Size, REBAR_ID(c.size)) << c.text;
        EXPECT_EQ(s.md_Spacing, c.spacing) << c.text;
    }
    EXPECT_EQ(CVORN_Stirrup().init(nullptr), 0);
}

TEST(Stirrup, TextsSteelAndReset) {
    CVORN_Stirrup s;
    ASSERT_EQ(s.init("2-#4@15"), 1);
    // 2 hoops × 2 legs × 1.267 / 15 = 0.337867 cm²/cm
    EXPECT_NEAR(s.inq_Av_s(), 0.337867, 1e-6);
    // The scale multiplies only the spacing, 15 × 10 = 150, and the prefix goes in front
    // unchanged.
    EXPECT_EQ(s.inq_text_scale("端部 ", 10), "端部 2-#4@150");
    EXPECT_EQ(s.inq_text_scale(nullptr, 1), "2-#4@15");
    // The spacings differ by 1e-7, inside the 1e-6 tolerance; the 0.1 of the next check is outside
    // it.
    EXPECT_TRUE(s.is_equal(CVORN_Stirrup(2, REBAR_ID("#4"), 15.0000001), 1e-6));
    EXPECT_FALSE(s.is_equal(CVORN_Stirrup(2, REBAR_ID("#4"), 15.1), 1e-6));
    // Only the size changes; the 2 hoops and the spacing of 15 stay.
    s.set_rebar_size(REBAR_ID("#5"));
    EXPECT_EQ(s.inq_text(), "2-#5@15");
    s.reset();
    EXPECT_TRUE(s.is_empty());
    // An empty set gives an empty text, without even the prefix.
    EXPECT_EQ(s.inq_text_scale("x", 10), "");
}

// The result is 1 when the set was changed and 0 when it stays as it was. The second argument
// picks the rule, and the third is a relative margin on the steel per length.
TEST(Stirrup, UpdateCritical3) {
    const long n3 = REBAR_ID("#3"), n4 = REBAR_ID("#4"), n5 = REBAR_ID("#5");
    // Mode 0: #4@15 gives 2 × 1.267 / 15 = 0.16893, #5@20 gives 2 × 1.986 / 20 = 0.1986.
    CVORN_Stirrup s(1, n4, 15);
    EXPECT_EQ(s.update_critical3(CVORN_Stirrup(1, n5, 20), 0, 0.2), 0);  // 0.1986 < 1.2 × 0.16893
    EXPECT_EQ(s.update_critical3(CVORN_Stirrup(1, n5, 20), 0, 0.1), 1);  // 0.1986 > 1.1 × 0.16893
    // The winner is taken whole: the spacing grows from 15 to 20 along with the larger bar.
    EXPECT_TRUE(s.is_equal(CVORN_Stirrup(1, n5, 20)));
    // Mode 1: the envelope of 1-#4@10 and 2-#3@15 is 2-#4@10.
    CVORN_Stirrup e(1, n4, 10);
    // Each part is settled by itself: the larger hoop count (2), the larger bar (#4) and the
    // closer spacing (10), so the result can be heavier than either set.
    EXPECT_EQ(e.update_critical3(CVORN_Stirrup(2, n3, 15), 1, 0), 1);
    EXPECT_TRUE(e.is_equal(CVORN_Stirrup(2, n4, 10)));
    // 2-#4@10 already covers 1-#3@20 in all three parts, so nothing changes.
    EXPECT_EQ(e.update_critical3(CVORN_Stirrup(1, n3, 20), 1, 0), 0);
    // Mode 2: the lighter: #4@15 (0.16893) under #4@10 (0.2534).
    CVORN_Stirrup l(1, n4, 10);
    EXPECT_EQ(l.update_critical3(CVORN_Stirrup(1, n4, 15), 2, 0.01), 1);
    EXPECT_TRUE(l.is_equal(CVORN_Stirrup(1, n4, 15)));
    // Mode 3 takes the other as it stands: less steel, and an empty one too.
    CVORN_Stirrup r(1, n5, 10);
    EXPECT_EQ(r.update_critical3(CVORN_Stirrup(1, n3, 20), 3, 0), 1);
    EXPECT_TRUE(r.is_equal(CVORN_Stirrup(1, n3, 20)));
    // The same set a second time gives 0, because the result reports a change.
    EXPECT_EQ(r.update_critical3(CVORN_Stirrup(1, n3, 20), 3, 0), 0);
    EXPECT_EQ(r.update_critical3(CVORN_Stirrup(), 3, 0), 1);
    EXPECT_TRUE(r.is_empty());
    // An empty other never wins; an empty this takes the other.
    EXPECT_EQ(l.update_critical3(CVORN_Stirrup(), 2, 0), 0);
    CVORN_Stirrup none;
    EXPECT_EQ(none.update_critical3(CVORN_Stirrup(1, n4, 10), 2, 0), 1);
    EXPECT_TRUE(none.is_equal(CVORN_Stirrup(1, n4, 10)));
}

}  // namespace
