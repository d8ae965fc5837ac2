// The section text file's columns: reading, its errors, the output lines.
#include <gtest/gtest.h>

#include <algorithm>

#include "CSection_Col.h"
#include "CVORN_RebarTableCtl.h"
#include "string_helpers.h"
#include "temp_dir.h"

namespace {

// Each argument becomes one row, unsplit, so a test decides exactly which separators and blank
// fields the reader sees.
std::vector<CString> lines(std::initializer_list<const char*> rows) {
    std::vector<CString> out;
    for (const char* r : rows) out.emplace_back(r);
    return out;
}

}  // namespace

// The input mixes commas, spaces and a tab as separators, "=" with and without a space before the
// name, and Rect and CIRC in different case. The circle's row gives one size, 70, where the
// rectangle's gives two.
TEST(SectionCol, ReadsRectangleAndCircleAnyCase) {
    std::vector<CSection_Col> cols;
    CString error;
    ASSERT_TRUE(CSection_Col::read(lines({"=2FL C1", "350, 4200, Rect, 40, 60, 4, #8, #4",
                                          "combo, 6300000, 6300000, 60000", "ductile\t6300000 2300000 60000",
                                          "= 2FL C3", "350 4200 CIRC 70 HOOP 4 #8 #4", "combo 8300000 0 60000"}),
                                   cols, error))
        << error.GetString();
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_EQ(cols[0].mo_Name, "2FL C1");
    EXPECT_EQ(cols[0].ml_Shape, CSection_Col::SHAPE_RECT);
    ASSERT_EQ(cols[0].mo_Forces.size(), 2u);
    // The file gives compression as positive and the model as negative, so 60000 is stored as
    // -60000.
    EXPECT_EQ(cols[0].mo_Forces[0].md_P, -60000.0);
    EXPECT_EQ(cols[0].mo_Forces[0].md_M2, 6300000.0);
    // Mux bends about the section's x axis (lever arm along h = D): the
    // model's M3; Muy is M2.
    EXPECT_EQ(cols[0].mo_Forces[1].md_M3, 6300000.0);
    // Only this row has unequal moments (6300000 and 2300000); the equal pair of the first row
    // would pass even if M2 and M3 were swapped.
    EXPECT_EQ(cols[0].mo_Forces[1].md_M2, 2300000.0);
    EXPECT_EQ(cols[0].mo_Loads[1], CSection_Col::LOAD_DUCTILE);
    EXPECT_EQ(cols[1].ml_Shape, CSection_Col::SHAPE_CIRC);
    EXPECT_EQ(cols[1].ml_Hoop, 0);
    EXPECT_EQ(cols[1].ml_Bar, REBAR_ID("#8"));

    // What to_string writes reads back the same.
    CString text;
    // Both columns are appended to the same text, which is why reading it back has to yield two.
    for (const CSection_Col& c : cols) c.to_string(text, "//");
    std::vector<CString> rows;
    string_2_tokens(text, rows, "\n");
    std::vector<CString> data;
    // Rows that begin with the prefix handed to to_string are dropped, so the reader gets data
    // rows alone.
    for (CString& r : rows)
        if (r.Left(2) != "//") data.push_back(r);
    std::vector<CSection_Col> again;
    ASSERT_TRUE(CSection_Col::read(data, again, error)) << error.GetString();
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[1].mo_Forces[0].md_M3, 8300000.0);
    EXPECT_EQ(again[0].mo_Forces[1].md_M3, 6300000.0);
    EXPECT_EQ(again[0].mo_Forces[1].md_M2, 2300000.0);
    EXPECT_EQ(again[0].mo_Loads, cols[0].mo_Loads);
}

// The row ", ,", which holds separators and no field, stops the reading with success. "no column"
// after it is neither a load case nor a heading and would be an error if it were parsed.
TEST(SectionCol, ALineWithoutFieldsEndsTheData) {
    std::vector<CSection_Col> cols;
    CString error;
    EXPECT_TRUE(CSection_Col::read(lines({"=C1", "350 4200 rect 40 60 4 #8 #4", "combo 1 2 3", ", ,", "no column"}), cols,
                                   error))
        << error.GetString();
    ASSERT_EQ(cols.size(), 1u);
    EXPECT_EQ(cols[0].mo_Forces.size(), 1u);
}

TEST(SectionCol, ErrorsNameTheColumnAndField) {
    // Each case breaks one thing: a name without "=", a missing field, a bad number, an unknown
    // bar, shape or load kind. In the cover case, 20 - 2 × (8 + 1.27) leaves 1.46 cm between the
    // ties, less than one #8 of 2.54 cm.
    struct Case {
        std::vector<CString> rows;
        const char* error;
        size_t read;
    } cases[] = {
        {lines({"2FL C1", "350 4200 rect 40 60 4 #8 #4"}), "Design_Column: read name, i=0", 0},
        {lines({"=C1", "350 4200 rect 40 60 4 #8"}), "Design_Column: read name, =0", 0},
        {lines({"=C1", "350 4200 rect 40 60 4 #8 #4", "combo 1 2 3", "combo 1 2"}), "read forces 1", 0},
        {lines({"=C1", "350 4200 rect 40 x 4 #8 #4"}), "C1: h = \"x\", 須為正數", 0},
        {lines({"=C1", "350 4200 rect 0 60 4 #8 #4"}), "C1: b = \"0\", 須為正數", 0},
        {lines({"=C1", "350 4200 rect 40 60 4 #99 #4"}), "C1: 鋼筋 \"#99\" 不在鋼筋表中", 0},
        {lines({"=C1", "350 4200 rect 20 60 8 #8 #4"}), "C1: cover: NG: 保護層", 0},
        {lines({"=C1", "350 4200 oval 40 60 4 #8 #4"}), "C1: 斷面 = \"oval\"", 0},
        {lines({"=C1", "350 4200 rect 40 60 4 #8 #4", "combo a 2 3"}), "C1: 第 1 組載重 Mux 不是數值", 0},
        {lines({"=C1", "350 4200 rect 40 60 4 #8 #4", "=C2", "350 4200 circ 70 spiral 4 #8 #4", "axial 1 2 3"}),
         "C2: 載重種類 \"axial\"", 1},
    };
    for (const Case& c : cases) {
        std::vector<CSection_Col> cols;
        CString error;
        EXPECT_FALSE(CSection_Col::read(c.rows, cols, error));
        // Position 0 means the message has to start with the expected text, not merely contain it.
        EXPECT_EQ(error.Find(c.error), 0) << error.GetString();
        // Columns completed before the bad one stay in the list: the last case fails in C2 and
        // still returns C1.
        EXPECT_EQ(cols.size(), c.read) << c.error;
    }
}

TEST(SectionCol, OutputLinePerLoadCase) {
    vorn_test::TempDir dir;
    // Set before design() runs, so that data kept under this directory goes to the temporary one.
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    std::vector<CSection_Col> cols;
    CString error;
    // The second load, 5000000 kgf, is far beyond a 40 × 60 section, whose concrete gives about
    // 0.85 × 350 × 2400 = 714 000, so one case succeeds and one fails.
    ASSERT_TRUE(CSection_Col::read(lines({"=C1", "350 4200 rect 40 60 4 #8 #4", "combo 6300000 1300000 60000",
                                          "combo 0 0 5000000"}),
                                   cols, error));
    cols[0].design();
    CString out;
    cols[0].to_string_output(out);
    std::vector<CString> rows;
    std::string all = out.str();
    for (size_t at = 0, end; (end = all.find('\n', at)) != std::string::npos; at = end + 1)
        rows.emplace_back(all.substr(at, end - at).c_str());
    // The loop above keeps only text ended by a newline, so four rows also shows that the last
    // line is terminated: heading, two load cases, the column's own bars.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], "C1: fc'=350 fy=4200 rect b=40 h=60 cover=4 bar=#8 hoop=#4");
    const CSection_Col::Result& r = cols[0].mo_Results[0];
    CString expected;
    // The numbers come from the result itself, so this checks the layout and rounding of the line,
    // not the design.
    expected.Format("  combo        6300000      1300000      60000  bars=%ld-#8 nx=%ld ny=%ld As=%.2lf ratio=%.3f",
                    r.design.count, r.design.nx, r.design.ny, r.design.As, r.design.ratio);
    EXPECT_EQ(rows[1], expected);
    EXPECT_NE(rows[2].Find("  combo              0            0    5000000  NG: 超出柱表"), -1) << rows[2].GetString();
    // The column's own bars need every load case designed.
    EXPECT_EQ(rows[3], "  柱配筋: NG: 有載重未能設計");
    // The capacity control is shared by the whole process, so its tables are emptied lest later
    // tests meet them.
    CVORN_Capacity_Control::get_control().empty_tables();
    unsetenv("XDG_DATA_HOME");
}

TEST(SectionCol, TheColumnsOwnBarsCarryEveryLoadCase) {
    // The hand-checked pair (examples/column/hand-col.txt): 380 t of
    // compression and 150 t of tension both take 8 #8 (2 x 4); the column's
    // own bars are those 8, their largest ratio that of the compression.
    vorn_test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    std::vector<CSection_Col> cols;
    CString error;
    // Cover 3.46 puts the bar centres at 3.46 + 1.27 + 1.27 = 6 cm from the face. By hand, 8 #8
    // carry 0.9 × 4200 × 40.536 = 153 226 kgf in tension and 0.80 × 0.65 × 731 804 = 380 538 in
    // compression, just above the two loads.
    ASSERT_TRUE(CSection_Col::read(lines({"=H1", "280 4200 rect 40 60 3.46 #8 #4", "combo 0 0 380000",
                                          "combo 0 0 -150000"}),
                                   cols, error))
        << error.GetString();
    cols[0].design();
    const CSection_Col::Result& layout = cols[0].mo_Layout;
    ASSERT_EQ(layout.status, 1) << layout.message.GetString();
    EXPECT_EQ(layout.design.count, 8);
    EXPECT_EQ(cols[0].ml_Layout_First, 0);
    // Both load cases chose the same bars, so the ratio of the common layout must equal the larger
    // of theirs exactly.
    EXPECT_DOUBLE_EQ(layout.design.ratio, std::max(cols[0].mo_Results[0].design.ratio,
                                                   cols[0].mo_Results[1].design.ratio));
    CString out;
    cols[0].to_string_output(out);
    CString line;
    // As is written out as 40.54, from 8 × 5.067 = 40.536, so the steel area is checked
    // independently of the result.
    line.Format("  柱配筋: bars=8-#8 nx=%ld ny=%ld As=40.54 ratio=%.3f (各載重)\n", layout.design.nx, layout.design.ny,
                layout.design.ratio);
    EXPECT_NE(out.Find(line), -1) << out.GetString();
    CVORN_Capacity_Control::get_control().empty_tables();
    unsetenv("XDG_DATA_HOME");
}
