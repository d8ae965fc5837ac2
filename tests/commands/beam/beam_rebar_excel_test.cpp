// The cells of the beam rebar workbooks on the shared line of beams (2F and
// 1F, B1 to B3 of 40 x 70 over C1 to C4): a drawing of 2F's three beams
// with typed bars on B1's span. The RCB row of B1's group compared cell by
// cell; the groups and the story report; the Vandex cell map as a table
// (blocks at rows 3, 7, 11 of "小梁配筋": the line's beams stand on no
// joined column, so none is a girder; the column rows from row 3).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_Stirrup.h"
#include "beam_rebar_excel.h"
#include "beam_rebar_output.h"
#include "small_buildings.h"

namespace {

using vorn::beam_excel::BeamLists;

struct Line : vorn_test::beam_line {
    CKT_DrawBeams drawing;
    Line() {
        // B1 in G1, B2 in B2; B3 without a group.
        auto* g1 = new CKT_Group_Beam;
        g1->set_name("G1");
        upper->add_record(g1);
        beams[0][0]->set_group(g1, 0);
        auto* g2 = new CKT_Group_Beam;
        g2->set_name("B2");
        upper->add_record(g2);
        beams[0][1]->set_group(g2, 0);
        upper->get_mpParameter_RC_Slab()->set_Thickness(15);
        std::vector<CKT_Beam_RC*> run = {beams[0][0], beams[0][1], beams[0][2]};
        drawing.init_data(0, 0, upper, 1, run);
        // B1's span: top 5 / 3 / 5 #7, a second top layer 2 #7 at the
        // ends; bottom 3 #7 throughout; #4 hoops at 20, 10, 20 (two at the
        // ends); side bars 7 #4 a face.
        CKT_DrawSpan& s = *drawing.get_DrawSpan(0);
        const long b7 = REBAR_ID("#7"), b4 = REBAR_ID("#4");
        s.set_rebars(0, 0, b7, 5, 3, 5);
        s.set_rebars(0, 1, b7, 2, 0, 2);
        s.set_rebars(1, 0, b7, 3, 3, 3);
        s.get_rebar().mo_Core[0].mo_Stirrup = CVORN_Stirrup(2, b4, 20);
        s.get_rebar().mo_Core[1].mo_Stirrup = CVORN_Stirrup(1, b4, 10);
        s.get_rebar().mo_Core[2].mo_Stirrup = CVORN_Stirrup(2, b4, 20);
        s.get_rebar().ml_Torsion_Size = b4;
        s.get_rebar().ml_Torsion_Num = 7;
    }
    BeamLists lists() {
        BeamLists l;
        vorn::beam_excel::collect_story(upper, l);
        vorn::beam_excel::collect_story(lower, l);
        return l;
    }
};

std::vector<std::string> row_of(const CVORN_EXCEL_Sheet& sheet, size_t row) {
    std::vector<std::string> out;
    for (size_t c = 0; c < static_cast<size_t>(sheet.ml_Columns); ++c)
        out.push_back(sheet.mo_Cells[row * static_cast<size_t>(sheet.ml_Columns) + c].str());
    return out;
}

std::string at(const CVORN_EXCEL_Sheet& sheet, long row, long column) {
    const CVORN_EXCEL_Sheet::Cell* c = sheet.placed(row, column);
    return c ? c->text : std::string("(none)");
}

}  // namespace

TEST(BeamRebarExcel, RcbRowOfATypedSpanCellByCell) {
    Line m;
    const vorn::beam_excel::RcbResult r = vorn::beam_excel::make_rcb(m.lists());
    ASSERT_EQ(r.sheet.mo_Header.size(), 32u);
    EXPECT_EQ(r.sheet.mo_Header[0].mo_Text, "#");
    EXPECT_EQ(r.sheet.mo_Header[4].ml_Integer, 6);
    // Two groups on 2F; B2's span has no bars (no bar size): it is listed
    // and gives no row; B3 (no group) is left out.
    ASSERT_EQ(r.sheet.mo_Cells.size(), 32u);
    CKT_DrawSpan& span = *m.drawing.get_DrawSpan(0);
    double left = 0, right = 0;
    m.beams[0][0]->get_support_width(1, left, right);
    const std::string support = std::to_string(static_cast<long>(std::max(left, right) + 0.5));
    const std::vector<std::string> want = {
        (span.get_name_FloorGroup() + span.get_draw_name(0)).str(), "40", "70",
        // top L, M, R (both layers), then bottom: counts and "D22" (#7)
        "7", "D22", "3", "D22", "7", "D22", "3", "D22", "3", "D22", "3", "D22",
        // stirrups: count, "D13" (#4), spacing, zone by zone
        "2", "D13", "20", "1", "D13", "10", "2", "D13", "20",
        // web bars, the group's beams, c2c, slab, support, cover, free ends
        // (the line's beams are not joined: neither end has a neighbour)
        "7", "D13", "1", "600", "15", support, "4", "2"};
    EXPECT_EQ(row_of(r.sheet, 0), want);
    EXPECT_NE(want[0].find("G1"), std::string::npos);
    ASSERT_EQ(r.mixed.size(), 1u);
    EXPECT_EQ(r.mixed[0], m.drawing.get_DrawSpan(1)->get_name());
    // The story report: 2F with its two grouped beams, both drawn; the
    // beams left out for having no group (B3 and the lower story's) are
    // counted and the report says how to group them.
    EXPECT_NE(r.report.Find("        2F           2           2           0"), -1) << r.report.GetString();
    EXPECT_EQ(r.ungrouped, 4);
    EXPECT_NE(r.report.Find("未編號 (無梁群組) 之梁 4 支未列入"), -1) << r.report.GetString();
    // How to number them, in the menus' words.
    EXPECT_NE(r.report.Find("請先編號: RC梁 › 自動梁群組 (5.1計算編號)"), -1) << r.report.GetString();
    EXPECT_EQ(r.report.Find("CCmd3"), -1) << r.report.GetString();
}

TEST(BeamRebarExcel, VandexCellMap) {
    Line m;
    std::vector<CVORN_EXCEL_Sheet> sheets;
    for (const char* name : {"大梁配筋", "小梁配筋", "地梁配筋", "柱"}) sheets.emplace_back(name, 0);
    const CString report =
        vorn::beam_excel::fill_vandex(sheets, m.lists(), true, true, {m.upper, m.lower}, nullptr);
    const CVORN_EXCEL_Sheet& g = sheets[1];
    EXPECT_TRUE(sheets[0].mo_Placed.empty());
    // The three beams of 2F at rows 3, 7 and 11 (from 0: 2, 6, 10).
    struct Cell {
        long row, column;
        const char* text;
    } const cells[] = {
        {2, 0, "2F"},          {2, 1, "G1"},          {2, 2, "40"},          {2, 3, "70"},
        // The rows as the section stands, each label naming its own layer
        // ("下層 第一排" held the second layer).
        {2, 4, "上層 第一排"}, {3, 4, "上層 第二排"}, {4, 4, "下層 第二排"}, {5, 4, "下層 第一排"},
        {2, 5, "5#7"},         {2, 6, "3#7"},         {2, 7, "5#7"},         {3, 5, "2#7"},
        {3, 6, "0"},           {4, 5, "0"},           {5, 5, "3#7"},         {5, 6, "3#7"},
        {2, 8, "7#4EF"},       {2, 9, "2-#4@20"},     {2, 10, "#4@10"},      {2, 12, "600"},
        {6, 1, "B2"},          {6, 8, "-"},           {10, 1, "<B3>"},       {10, 0, "2F"},
        {14, 0, "(none)"},
    };
    for (const Cell& c : cells) EXPECT_EQ(at(g, c.row, c.column), c.text) << c.row + 1 << "," << c.column + 1;
    // 1F (the bottom story) has no drawn span: nothing on "地梁配筋".
    EXPECT_TRUE(sheets[2].mo_Placed.empty());
    // The columns: rows 3 to 10, story and "<name>" only (no drawings).
    const CVORN_EXCEL_Sheet& c = sheets[3];
    EXPECT_EQ(at(c, 2, 0), "2F");
    EXPECT_EQ(at(c, 2, 1), "<C1>");
    EXPECT_EQ(at(c, 2, 2), "(none)");
    EXPECT_EQ(at(c, 9, 0), "1F");
    EXPECT_EQ(at(c, 10, 0), "(none)");
    EXPECT_NE(report.Find("  小梁配筋           3           3           0"), -1) << report.GetString();
    EXPECT_NE(report.Find("  地梁配筋           3           0           3"), -1) << report.GetString();
    EXPECT_NE(report.Find("        1F           4           0           0"), -1) << report.GetString();
}

TEST(BeamRebarExcel, EachZoneNamesItsOwnBarSizeAndTwoSizesInAZoneHaveNoRow) {
    // (bottom layer 1 bars of B1's span besides its #7 at the top, the
    // names each bottom zone shows or a refusal)
    struct Case {
        const char* what;
        long outer_size;
        long inner_size;  // -1: no inner bottom layer
        std::vector<std::string> bottom_names;
        bool refused;
    };
    const Case cases[] = {
        {"one size", REBAR_ID("#7"), -1, {"D22", "D22", "D22"}, false},
        {"#8 bottom, #7 top", REBAR_ID("#8"), -1, {"D25", "D25", "D25"}, false},
        {"#8 outer with #7 inner at the bottom", REBAR_ID("#8"), REBAR_ID("#7"), {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Line m;
        CKT_DrawSpan& span = *m.drawing.get_DrawSpan(0);
        span.set_rebars(1, 0, c.outer_size, 4, 4, 4);
        if (c.inner_size >= 0) span.set_rebars(1, 1, c.inner_size, 2, 0, 2);
        const vorn::beam_excel::RcbResult r = vorn::beam_excel::make_rcb(m.lists());
        // B2's span has no bars: listed, no row, either way.
        ASSERT_EQ(r.mixed.size(), 1u);
        EXPECT_EQ(r.mixed[0], m.drawing.get_DrawSpan(1)->get_name());
        if (c.refused) {
            EXPECT_TRUE(r.sheet.mo_Cells.empty());
            ASSERT_EQ(r.two_sizes.size(), 1u);
            EXPECT_EQ(r.two_sizes[0], span.get_name());
            continue;
        }
        EXPECT_TRUE(r.two_sizes.empty());
        ASSERT_EQ(r.sheet.mo_Cells.size(), 32u);
        const std::vector<std::string> row = row_of(r.sheet, 0);
        // top zones keep #7; bottom counts and their own size
        EXPECT_EQ(row[4], "D22");
        EXPECT_EQ(row[8], "D22");
        for (int z = 0; z < 3; ++z) {
            EXPECT_EQ(row[static_cast<size_t>(9 + 2 * z)], "4");
            EXPECT_EQ(row[static_cast<size_t>(10 + 2 * z)], c.bottom_names[static_cast<size_t>(z)]);
        }
    }
}

TEST(BeamRebarExcel, AGroupOfTwoStoriesHasOneRowCountingBothStories) {
    Line m;
    // 1F's B1 joins 2F's group G1: one row, the group's two beams counted.
    auto* g1 = dynamic_cast<CKT_Group_Beam*>(m.beams[0][0]->get_mpGroup());
    ASSERT_NE(g1, nullptr);
    m.beams[1][0]->set_group(g1, 0);
    const vorn::beam_excel::RcbResult r = vorn::beam_excel::make_rcb(m.lists());
    // (the group lives on 2F: 1F's beam leaves it before the stories go)
    m.beams[1][0]->set_group(nullptr, 0);
    ASSERT_EQ(r.sheet.mo_Cells.size(), 32u);
    EXPECT_EQ(row_of(r.sheet, 0)[26], "2");
}

// A beam whose design failed is NG in every beam rebar output that stands
// for it: the RCB table counts it NG and gives its group no row (its span's
// bars read as designed otherwise), the Vandex sheet writes no block for it,
// and the rebar list's block of each source ends its first line with the NG
// and the design's reason.
TEST(BeamRebarExcel, AFailedBeamIsNgInEveryOutput) {
    Line m;
    CKT_Beam_RC& b1 = *m.beams[0][0];
    b1.init_rebars();
    b1.begin_design(1);
    b1.set_status_text("failure in torsion design: 剪扭應力 41.81 > 33.26, 斷面不足");

    const vorn::beam_excel::RcbResult r = vorn::beam_excel::make_rcb(m.lists());
    EXPECT_TRUE(r.sheet.mo_Cells.empty());
    // B1 (G1) NG, B2 drawn without bars (listed, as before).
    EXPECT_NE(r.report.Find("        2F           2           1           1"), -1) << r.report.GetString();
    EXPECT_EQ(r.ng, 1);
    ASSERT_EQ(r.failed.size(), 1u);
    EXPECT_NE(r.failed[0].Find("2F B1 設計失敗"), -1) << r.failed[0].GetString();
    EXPECT_NE(r.report.Find("斷面不足"), -1) << r.report.GetString();

    std::vector<CVORN_EXCEL_Sheet> sheets;
    for (const char* name : {"大梁配筋", "小梁配筋", "地梁配筋", "柱"}) sheets.emplace_back(name, 0);
    long ng = -1;
    const CString report =
        vorn::beam_excel::fill_vandex(sheets, m.lists(), true, true, {m.upper, m.lower}, nullptr, &ng);
    EXPECT_NE(report.Find("  小梁配筋           3           2           1"), -1) << report.GetString();
    EXPECT_NE(report.Find("2F B1 設計失敗"), -1) << report.GetString();
    // The first block is B2's: B1's bars are nowhere.
    EXPECT_EQ(at(sheets[1], 2, 1), "B2");
    // 1F's three beams have no drawn span; B1 NG.
    EXPECT_EQ(ng, 4);

    for (int source = 0; source < 3; ++source) {
        SCOPED_TRACE(source);
        CString text;
        long bay1 = 1, bay2 = 2;
        double scale = 1, XO = 0, YO = 0, cut_off = 0.25, ratio = 0.25;
        int dimension_lines = 1;
        EXPECT_EQ(vorn::beam_drawings::output_to_rebar(b1, text, m.upper, nullptr, nullptr, nullptr, bay1, bay2, source,
                                                       scale, XO, YO, cut_off, dimension_lines, ratio, 0, 0, 0, 0),
                  2);
        const std::string head = text.str().substr(0, text.str().find('\n', 2));
        EXPECT_NE(head.find("NG 2F B1 設計失敗: failure in torsion design"), std::string::npos) << text.GetString();
    }
}

// A group's row stands for every beam of the group: where one of them
// stands on an NG span, the row is not written from another member's span
// that passes (the sheet would then say one set of bars and a drawing
// another). B2 joins B1's group G1 and needs side bars, Al 10 cm2: B1's span
// holds them (2 x 7 #4 = 17.74), B2's own span has none (0 < 10). G1 has
// no row and is named; B1 counts OK, B2 NG; the two spans of G1's name are
// listed once.
TEST(BeamRebarExcel, AGroupWithAMemberOnAnNgSpanHasNoRow) {
    Line m;
    auto* g1 = dynamic_cast<CKT_Group_Beam*>(m.beams[0][0]->get_mpGroup());
    ASSERT_NE(g1, nullptr);
    CKT_Group* b2_group = m.beams[0][1]->get_mpGroup();
    m.beams[0][1]->set_group(g1, 0);
    for (int k = 0; k < 2; ++k) m.beams[0][k]->init_rebars();
    ASSERT_NE(m.beams[0][1]->get_rebar(), nullptr);
    m.beams[0][1]->get_rebar()->md_Al = 10.0;
    const vorn::beam_excel::RcbResult r = vorn::beam_excel::make_rcb(m.lists());
    m.beams[0][1]->set_group(b2_group, 0);
    EXPECT_TRUE(r.sheet.mo_Cells.empty());
    ASSERT_EQ(r.ng_rows.size(), 1u) << r.report.GetString();
    EXPECT_EQ(r.ng_rows[0].str(), "2F G1");
    EXPECT_NE(r.report.Find("該群組未列入 1 列: 2F G1"), -1) << r.report.GetString();
    EXPECT_NE(r.report.Find("        2F           2           1           1"), -1) << r.report.GetString();
    ASSERT_EQ(r.failed.size(), 1u) << r.report.GetString();
    EXPECT_NE(r.failed[0].Find("NG 2F B2 腰筋 0.00 < 10.00cm2"), -1) << r.failed[0].GetString();
}

// A group whose beams stand on two spans that both pass has one row, written
// from the span with the most bars (the row stands for every beam of the
// group), whichever beam comes first. B2 joins B1's group G1; B2's span gets
// #8 bars: 6 / 4 / 6 top and 4 a zone at the bottom (16 + 12 = 28 #8,
// 141.9 cm2 against B1's 17 + 9 = 26 #7, 100.6 cm2), #4 hoops 2 @ 10, 1 @ 15,
// 2 @ 10; or 2 #8 a zone top and bottom (12 #8, 60.8 cm2), B1's governing.
TEST(BeamRebarExcel, AGroupOnTwoPassingSpansIsWrittenFromTheSpanWithTheMostBars) {
    const long b8 = REBAR_ID("#8"), b4 = REBAR_ID("#4");
    const struct {
        long top_ends, top_middle, bottom;
        int governing;  // the span the row comes from
        std::vector<std::string> bars;  // top L, M, R, bottom L, M, R counts
    } cases[] = {
        {6, 4, 4, 1, {"6", "4", "6", "4", "4", "4"}},
        {2, 2, 2, 0, {"7", "3", "7", "3", "3", "3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.governing);
        Line m;
        auto* g1 = dynamic_cast<CKT_Group_Beam*>(m.beams[0][0]->get_mpGroup());
        ASSERT_NE(g1, nullptr);
        CKT_Group* b2_group = m.beams[0][1]->get_mpGroup();
        m.beams[0][1]->set_group(g1, 0);
        CKT_DrawSpan& s2 = *m.drawing.get_DrawSpan(1);
        s2.set_rebars(0, 0, b8, c.top_ends, c.top_middle, c.top_ends);
        s2.set_rebars(1, 0, b8, c.bottom, c.bottom, c.bottom);
        s2.get_rebar().mo_Core[0].mo_Stirrup = CVORN_Stirrup(2, b4, 10);
        s2.get_rebar().mo_Core[1].mo_Stirrup = CVORN_Stirrup(1, b4, 15);
        s2.get_rebar().mo_Core[2].mo_Stirrup = CVORN_Stirrup(2, b4, 10);
        const vorn::beam_excel::RcbResult r = vorn::beam_excel::make_rcb(m.lists());
        const std::vector<std::string> row = r.sheet.mo_Cells.size() == 32u ? row_of(r.sheet, 0) : std::vector<std::string>(32);
        CKT_DrawSpan& governing = *m.drawing.get_DrawSpan(c.governing);
        // The group's name either way (B2 stands in G1 here).
        EXPECT_EQ(row[0], (governing.get_name_FloorGroup() + governing.get_draw_name(0)).str());
        EXPECT_NE(row[0].find("G1"), std::string::npos) << row[0];
        m.beams[0][1]->set_group(b2_group, 0);
        ASSERT_EQ(r.sheet.mo_Cells.size(), 32u) << r.report.GetString();
        EXPECT_TRUE(r.ng_rows.empty()) << r.report.GetString();
        EXPECT_NE(r.report.Find("        2F           2           2           0"), -1) << r.report.GetString();
        EXPECT_EQ((std::vector<std::string>{row[3], row[5], row[7], row[9], row[11], row[13]}), c.bars);
        EXPECT_EQ(row[4], c.governing ? "D25" : "D22");
        EXPECT_EQ((std::vector<std::string>{row[15], row[17], row[18], row[20]}),
                  c.governing ? (std::vector<std::string>{"2", "10", "1", "15"})
                              : (std::vector<std::string>{"2", "20", "1", "10"}));
        // Both beams of the group counted on the row.
        EXPECT_EQ(row[26], "2");
    }
}
