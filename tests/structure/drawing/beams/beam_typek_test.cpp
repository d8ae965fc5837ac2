// The beam rebar texts: the TYPE_K text written and read back (layers,
// supports, outer spans, the refusals of bad bars and missing rows), the
// two listings, the SKETRA reader and the Vandex workbook import
// (tests/fixtures/vandex_beams, made with openpyxl by make_vandex_beams.py
// there).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_Floor.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "test_path.h"
#include "xlsx_writer.h"

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

long id(const char* name) { return REBAR_ID(name); }

// The line of text that starts with label ("" when none).
std::string line_of(const std::string& text, const std::string& label) {
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.compare(0, label.size(), label) == 0) return line;
        at = end + 1;
    }
    return std::string();
}

// Two spans: G1 (60 x 80, two top layers, column supports) and G2 (40 x
// 70, one top layer, a wall under its left end); outer spans both sides.
std::unique_ptr<CKT_DrawBeams> two_spans() {
    auto d = std::make_unique<CKT_DrawBeams>();
    auto* a = new CKT_DrawSpan();
    a->set_name("G1");
    a->set_dimension(60, 80);
    a->set_Length_C2C(800);
    a->set_relative_height(0);
    a->set_UpColumn_Width_L(70);
    a->get_support_LD().set(CVORN_Support::TYPE_C, nullptr, 70, 90);
    a->reset_rebar();
    a->set_rebars(0, 0, id("#8"), 6, 3, 6);
    a->set_rebars(0, 1, id("#8"), 2, 0, 2);
    a->set_rebars(1, 0, id("#8"), 3, 5, 3);
    for (int p = 0; p < 3; ++p) a->get_rebar().mo_Core[p].mo_Stirrup = CVORN_Stirrup(p == 1 ? 1 : 2, id("#4"), p == 1 ? 15 : 10);
    a->get_rebar().ml_Torsion_Size = id("#4");
    a->get_rebar().ml_Torsion_Num = 3;
    a->get_rebar().mo_Core[0].md_As_Top = 25.5;
    auto* b = new CKT_DrawSpan();
    b->set_name("G2");
    b->set_dimension(40, 70);
    b->set_Length_C2C(650);
    b->set_relative_height(-15);
    b->set_UpColumn_Width_L(0);
    b->get_support_LD().set(CVORN_Support::TYPE_W, nullptr, 25, 300);
    b->reset_rebar();
    b->set_rebars(0, 0, id("#7"), 4, 2, 4);
    b->set_rebars(1, 0, id("#7"), 3, 3, 3);
    b->get_rebar().mo_Core[1].mo_Stirrup = CVORN_Stirrup(1, id("#3"), 12.5);
    d->add_record(a);
    d->add_record(b);
    d->set_LSpan(500, 60);
    d->set_RSpan(450, 55);
    d->set_relative_height_RSpan(10);
    d->set_UpColumn_Width_R(65);
    d->get_support_RD().set(CVORN_Support::TYPE_C, nullptr, 65, 85);
    return d;
}

std::string write(CKT_DrawBeams& d, const char* floor = "3F", const char* frame = "X1") {
    std::string out;
    CKT_DrawBeams_Exchange(d).write_TYPE_K_1(out, floor, frame);
    return out;
}

}  // namespace

TEST(TypeK, BlockRowsAsWritten) {
    auto d = two_spans();
    const std::string t = write(*d);
    // Header: 17 characters of label and names, then 24 per span group
    // with 6 blanks before every group after the first.
    EXPECT_EQ(line_of(t, "F.NO="), "F.NO=X1 3F                  \"G1\"( 60* 80)                 \"G2\"( 40* 70)") << t;
    EXPECT_EQ(line_of(t, "TOP1 "), "TOP1          #8        6       3       6   #7        4       2       4") << t;
    // The one-layer span's second layer names its only bar, no bars.
    EXPECT_EQ(line_of(t, "TOP2 "), "TOP2          #8        2       0       2   #7        0       0       0") << t;
    EXPECT_EQ(line_of(t, "TOP.req"), "TOP.req             25.50    0.00    0.00          0.00    0.00    0.00") << t;
    EXPECT_EQ(line_of(t, "STIR "), "STIR            2-#4@10    #4@15  2-#4@10           0  #3@12.5        0") << t;
    EXPECT_EQ(line_of(t, "WEB "), "WEB                 2x3#4                             0") << t;
    EXPECT_EQ(line_of(t, "LEVEL"), "LEVEL                0.00                        -15.00   10.00") << t;
    EXPECT_EQ(line_of(t, "BM.H.LR"), "BM.H.LR       60                                                           55")
        << t;
    EXPECT_EQ(line_of(t, "C-CLEN"), "C-CLEN       500      800                           650                   450")
        << t;
    EXPECT_EQ(line_of(t, "UCOL.W"), "UCOL.W        70                             0                             65") << t;
    // A column positive, the wall negative, the right end a column.
    EXPECT_EQ(line_of(t, "DCOL.W"), "DCOL.W        70                           -25                             65") << t;
    EXPECT_EQ(line_of(t, "DCOL.H"), "DCOL.H        90                          -300                             85") << t;
    // Top layers down, an empty line, bottom layers up, BOT.req.
    EXPECT_TRUE(has(t, "\n\nBOT1 ")) << t;
    EXPECT_LT(t.find("TOP2 "), t.find("BOT1 "));
}

TEST(TypeK, RoundTripGivesTheSameTextAndAWallComesBackAsAGirder) {
    auto d = two_spans();
    auto e = two_spans();
    std::string first;
    first += write(*d);
    first += "\n\n";
    first += write(*e, "2F", "Y 2");  // a name with a blank is quoted
    EXPECT_TRUE(has(first, "F.NO=\"Y 2\" 2F")) << first;
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    CKT_DrawBeams_Exchange::read_TYPE_K(first, blocks);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].frame, "X1");
    EXPECT_EQ(blocks[0].floor, "3F");
    EXPECT_EQ(blocks[1].frame, "Y 2");
    EXPECT_EQ(blocks[0].drawing->get_name(), "B-0");
    EXPECT_EQ(blocks[1].drawing->get_name(), "B-1");
    std::string again = write(*blocks[0].drawing, "3F", "X1") + "\n\n" + write(*blocks[1].drawing, "2F", "Y 2");
    EXPECT_EQ(again, first);

    CKT_DrawBeams& r = *blocks[0].drawing;
    ASSERT_EQ(r.get_DrawSpans_Count(), 2);
    CKT_DrawSpan* g1 = r.get_DrawSpan(0);
    CKT_DrawSpan* g2 = r.get_DrawSpan(1);
    EXPECT_EQ(g1->get_name(), "G1");
    EXPECT_EQ(g1->get_rebar(0, 1, 0), 2);
    EXPECT_EQ(g1->get_rebar(0, 1, 1), 0);
    // The one-layer span reads back with an empty second layer.
    EXPECT_EQ(g2->get_rebars(0, 0).size(), 1u);
    EXPECT_EQ(g2->get_rebar_id(0, 0), id("#7"));
    EXPECT_EQ(g2->get_support_LD().get_type(), CVORN_Support::TYPE_G);
    EXPECT_FLOAT_EQ(g2->get_support_LD().get_width(), 25);
    EXPECT_FLOAT_EQ(g2->get_support_LD().get_depth(), 300);
    EXPECT_EQ(g1->get_support_LD().get_type(), CVORN_Support::TYPE_C);
    EXPECT_EQ(r.get_support_RD().get_type(), CVORN_Support::TYPE_C);
    EXPECT_FLOAT_EQ(r.get_LSpan_Length(), 500);
    EXPECT_FLOAT_EQ(r.get_RSpan_Depth(), 55);
    EXPECT_FLOAT_EQ(g2->get_relative_height(), -15);
    EXPECT_EQ(g1->get_rebar().mo_Core[0].mo_Stirrup, CVORN_Stirrup(2, id("#4"), 10));
    EXPECT_TRUE(g2->get_rebar().mo_Core[0].mo_Stirrup.is_empty());
    EXPECT_EQ(g1->get_rebar().ml_Torsion_Num, 3);
    EXPECT_EQ(g2->get_rebar().ml_Torsion_Num, 0);
}

// Required quantities too wide for their column (10 000 cm2 and more) keep
// a blank before them: the text written reads back as the same numbers.
TEST(TypeK, WideRequiredQuantitiesReadBackAsWritten) {
    auto d = two_spans();
    CKT_DrawSpan* g1 = d->get_DrawSpan(0);
    g1->get_rebar().mo_Core[0].md_As_Top = 23.23;
    g1->get_rebar().mo_Core[1].md_As_Top = 23223.0;
    g1->get_rebar().mo_Core[1].md_As_Bot = 12345.67;
    g1->get_rebar().mo_Core[1].md_Av_s = 123.4567;
    const std::string t = write(*d);
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    const CKT_DrawBeams_Exchange::TypeK_Reading reading = CKT_DrawBeams_Exchange::read_TYPE_K(t, blocks);
    ASSERT_EQ(blocks.size(), 1u) << t;
    EXPECT_TRUE(reading.unread_rows.empty());
    const CKT_DrawSpan* back = blocks[0].drawing->get_DrawSpan(0);
    EXPECT_DOUBLE_EQ(back->get_rebar().mo_Core[0].md_As_Top, 23.23);
    EXPECT_DOUBLE_EQ(back->get_rebar().mo_Core[1].md_As_Top, 23223.0);
    EXPECT_DOUBLE_EQ(back->get_rebar().mo_Core[1].md_As_Bot, 12345.67);
    EXPECT_DOUBLE_EQ(back->get_rebar().mo_Core[1].md_Av_s, 123.4567);
    EXPECT_EQ(write(*blocks[0].drawing), t);
}

TEST(TypeK, BadBlocksThrowTheirTextAndKeepTheBlocksBefore) {
    auto d = two_spans();
    const std::string good = write(*d);
    // The line of the second block's row of that label (the texts joined by
    // two line ends).
    auto at = [&](const std::string& label) {
        const long before = static_cast<long>(std::count(good.begin(), good.end(), '\n')) + 2;
        const size_t found = good.find(label);
        return std::to_string(before + 1 + std::count(good.begin(), good.begin() + static_cast<long>(found), '\n'));
    };
    auto drop_line = [](std::string text, const std::string& label) {
        const size_t at = text.find("\n" + label);
        const size_t end = text.find('\n', at + 1);
        text.erase(at, end - at);
        return text;
    };
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        text.replace(text.find(from), from.size(), to);
        return text;
    };
    struct Case {
        const char* what;
        std::string second;
        std::vector<std::string> parts;
    };
    const std::vector<Case> cases = {
        {"no UCOL.W row", drop_line(good, "UCOL.W"), {"***** 第2-1連續梁:辨識字串UCOL.W之格式不符, 梁跨名稱為 G1, G2\n"}},
        {"count 999", replace(good, "6       3       6", "999       3       6"),
         {"辨識字串TOP1之格式不符", "NG: TOP1, 跨 G1: 鋼筋根數 999 不在 0 至 255 之間"}},
        {"bar not in the table", replace(good, "  #7        4", "  #99       4"),
         {"辨識字串TOP1之格式不符", "NG: TOP1, 跨 G2: 鋼筋號數 #99 不在使用中的鋼筋表內"}},
        {"a sixth layer with bars",
         replace(good, "\n\nBOT1", "\nTOP3 #8 0 0 0 #7 0 0 0\nTOP4 #8 0 0 0 #7 0 0 0\nTOP5 #8 0 0 0 #7 0 0 0\n"
                                    "TOP6 #8 1 0 0 #7 0 0 0\n\nBOT1"),
         {"辨識字串TOP6之格式不符", "至多 5 層"}},
        {"a stirrup that does not read", replace(good, "2-#4@10    #4@15", "2-#4@10    #4@xx"),
         {"辨識字串STIR之格式不符", "箍筋 #4@xx 無法讀取"}},
        {"LEVEL a field short", replace(good, "  10.00\n", "\n"), {"辨識字串LEVEL之格式不符"}},
        // A header line deleted: the next block's rows would take this one's.
        {"a row twice", good + "\n\n" + good.substr(good.find('\n') + 1),
         {"辨識字串TOP.req之格式不符", "NG: TOP.req 在同一連續梁中出現兩次 (第"}},
        // Measures no building has were stored ("( 40*inf)", "(-40* 70)").
        {"a depth of 1e300", replace(good, "( 40* 70)", "( 40* 1e300)"),
         {"辨識字串F.NO=之格式不符", "NG: 第" + at("F.NO=") + "行 F.NO=, 跨 G2: 梁寬深 1e300 不在 1 至 10000 之間"}},
        {"a width of -40", replace(good, "( 40* 70)", "(-40* 70)"),
         {"NG: 第" + at("F.NO=") + "行 F.NO=, 跨 G2: 梁寬深 -40 不在 1 至 10000 之間"}},
        {"a width of inf", replace(good, "( 60* 80)", "(inf* 80)"), {"跨 G1: 梁寬深 inf 不在"}},
        {"a length of 1e300", replace(good, "     800 ", "   1e300 "),
         {"辨識字串C-CLEN之格式不符", "NG: 第" + at("C-CLEN") + "行 C-CLEN, 跨 G1: 長度 1e300 不在 0 至 100000 之間"}},
        {"a right outer length of nan", replace(good, "                   450", "                   nan"),
         {"NG: 第" + at("C-CLEN") + "行 C-CLEN, 跨 (右端): 長度 nan"}},
        {"a level of 1e300", replace(good, "-15.00", "1e300"),
         {"辨識字串LEVEL之格式不符", "NG: 第" + at("LEVEL") + "行 LEVEL, 跨 G2: 高差 1e300 不在 -100000 至 100000 之間"}},
        {"a support of abc", replace(good, "-300", "abc"), {"NG: 第" + at("DCOL.H") + "行 DCOL.H, 跨 G2: 支承寬深 abc"}},
        // The required quantities are bounded too, and a field that is no
        // number is not read as 0.
        {"a required area of 1e300", replace(good, "25.50", "1e300"),
         {"辨識字串TOP.req之格式不符", "NG: 第" + at("TOP.req") + "行 TOP.req, 跨 G1: 需求鋼筋量 1e300 不在 0 至 100000 之間"}},
        {"a required area of -25.5", replace(good, "25.50", "-25.5"), {"TOP.req, 跨 G1: 需求鋼筋量 -25.5 不在"}},
        {"a required area of abc", replace(good, "25.50", "abc"), {"TOP.req, 跨 G1: 需求鋼筋量 abc 不在"}},
        {"a required area with a NUL", replace(good, "25.50", std::string("25\0.50", 6)), {"TOP.req, 跨 G1: 需求鋼筋量 25"}},
        // A required row of another count of fields is not passed over: its
        // numbers would stand at other zones.
        {"TOP.req a field too many", replace(good, "25.50", "25.50 1.00"),
         {"辨識字串TOP.req之格式不符", "NG: 第" + at("TOP.req") + "行 TOP.req: 7 個欄位, 2 跨應為 6 個"}},
        {"TOP.req a field short", replace(good, "TOP.req             25.50    0.00", "TOP.req             25.50"),
         {"NG: 第" + at("TOP.req") + "行 TOP.req: 5 個欄位, 2 跨應為 6 個"}},
        {"WEB.req a field too many", replace(good, "\nWEB.req ", "\nWEB.req 1.00 "),
         {"辨識字串WEB.req之格式不符", "NG: 第" + at("WEB.req") + "行 WEB.req: 3 個欄位, 2 跨應為 2 個 (每跨 1 個)"}},
        // A name cut at a NUL would be read as another bar or stirrup.
        {"a bar with a NUL", replace(good, "  #7        4", std::string("  #7\0x      4", 14)),
         {"辨識字串TOP1之格式不符", "NG: TOP1, 跨 G2: 鋼筋號數 #7"}},
        {"a stirrup with a NUL", replace(good, "2-#4@10    #4@15", std::string("2-#4@10    #4@15\0x", 18)),
         {"辨識字串STIR之格式不符", "箍筋 #4@15"}},
        {"STIR.req with no field", replace(good, "\nSTIR.req ", "\nSTIR.req\nSTIRX "),
         {"NG: 第" + at("STIR.req") + "行 STIR.req: 0 個欄位, 2 跨應為 6 個"}},
    };
    // A bar count is a whole integer and nothing else: no part of a field,
    // no other notation, read as a count.
    std::vector<Case> counts;
    for (const std::string& bad : {std::string("abc"), std::string("inf"), std::string("NaN"), std::string("3x"),
                                   std::string("1,5"), std::string("1.2.3"), std::string("1\0" "3", 3),
                                   std::string("\0" "3", 2), std::string("0x3"), std::string("3e0"), std::string("1.5"),
                                   std::string("-1")})
        counts.push_back({"a count", replace(good, "6       3       6", bad + "       3       6"),
                          {"辨識字串TOP1之格式不符", "NG: TOP1, 跨 G1: 鋼筋根數 "}});
    std::vector<Case> all = cases;
    all.insert(all.end(), counts.begin(), counts.end());
    for (const Case& c : all) {
        CVORN_Error::Capture errors;
        std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
        try {
            CKT_DrawBeams_Exchange::read_TYPE_K(good + "\n\n" + c.second, blocks);
            ADD_FAILURE() << c.what << ": no throw";
        } catch (const CString& text) {
            for (const std::string& part : c.parts) EXPECT_TRUE(has(text.str(), part)) << c.what << ": " << text.str();
            EXPECT_EQ(text.str().rfind(std::string(10, ' ') + "***** ", 0), 0u) << c.what;
        }
        EXPECT_EQ(blocks.size(), 1u) << c.what;
    }
}

TEST(TypeK, AHeaderWithoutFrameNameEndsTheReadingQuietly) {
    auto d = two_spans();
    const std::string good = write(*d);
    std::string bad = good;
    bad.replace(0, 10, "F.NO=  3F");
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    const std::string text = good + "\n\n" + bad + "\n\n" + good;
    const CKT_DrawBeams_Exchange::TypeK_Reading reading = CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
    EXPECT_EQ(blocks.size(), 1u);
    // The answer says where the reading ended and how many blocks were there.
    EXPECT_EQ(reading.headers, 3);
    const long lines_of_good = static_cast<long>(std::count(good.begin(), good.end(), '\n'));
    EXPECT_EQ(reading.bad_header_line, lines_of_good + 3);
    EXPECT_EQ(reading.bad_header.str().rfind("F.NO=  3F", 0), 0u) << reading.bad_header.str();
    EXPECT_EQ(reading.stray_line, 0);
    // A header whose span name holds a NUL is no header either (the name
    // cut at it would be another span's): the reading ends there, named.
    std::string cut = good;
    cut.insert(cut.find("\"G1\"") + 2, std::string("\0x", 2));  // "G\0x1"
    const CKT_DrawBeams_Exchange::TypeK_Reading nul = CKT_DrawBeams_Exchange::read_TYPE_K(good + "\n\n" + cut, blocks);
    EXPECT_EQ(blocks.size(), 1u);
    EXPECT_EQ(nul.bad_header_line, lines_of_good + 3);
    // Rows before the first header are named.
    EXPECT_EQ(CKT_DrawBeams_Exchange::read_TYPE_K("\nTOP1 #8 1 2 3\n" + good, blocks).stray_line, 2);
    EXPECT_EQ(blocks.size(), 1u);
    // A line of one token is a row without fields: one no step reads is
    // listed with its line, not passed over.
    const CKT_DrawBeams_Exchange::TypeK_Reading lonely =
        CKT_DrawBeams_Exchange::read_TYPE_K(good + "\nlonely\n", blocks);
    EXPECT_EQ(blocks.size(), 1u);
    const std::vector<std::pair<long, CString>> unread = {{lines_of_good + 2, "lonely"}};
    EXPECT_EQ(lonely.unread_rows, unread);
    // An empty text reads nothing.
    CKT_DrawBeams_Exchange::read_TYPE_K("", blocks);
    EXPECT_TRUE(blocks.empty());
}

// Rows that no step of the format reads (a label it does not have, a layer
// after a missing one) are passed over and listed with their lines; the
// rows a writing gives are all read.
TEST(TypeK, RowsNoStepReadsAreListedWithTheirLines) {
    auto d = two_spans();
    const std::string good = write(*d);
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    EXPECT_TRUE(CKT_DrawBeams_Exchange::read_TYPE_K(good, blocks).unread_rows.empty());
    const long lines = static_cast<long>(std::count(good.begin(), good.end(), '\n'));
    const std::string text = good + "\nTOP4req #8 1 2 3 #7 1 2 3\nTOP4 #8 1 2 3 #7 1 2 3\n";
    const CKT_DrawBeams_Exchange::TypeK_Reading reading = CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    const std::vector<std::pair<long, CString>> unread = {{lines + 2, "TOP4req"}, {lines + 3, "TOP4"}};
    EXPECT_EQ(reading.unread_rows, unread);
}

TEST(BeamListings, ShortListingAndBoxedTable) {
    auto d = two_spans();
    std::string k2;
    CKT_DrawBeams_Exchange(*d).write_TYPE_K_2(k2, "X1", 0);
    // The fields as wide as the longest ("2-#4@10"), each after a blank:
    // no two stirrup fields run together.
    EXPECT_EQ(line_of(k2, "X1 "), "X1                     \"G1\"( 60* 80)             \"G2\"( 40* 70)") << k2;
    EXPECT_EQ(line_of(k2, "       TOP1"), "       TOP1      6#8     3#8     6#8       4#7     2#7     4#7") << k2;
    EXPECT_EQ(line_of(k2, "       TOP2"), "       TOP2      2#8             2#8                          ") << k2;
    EXPECT_EQ(line_of(k2, "       STIR"), "       STIR  2-#4@10   #4@15 2-#4@10           #3@12.5        ") << k2;
    EXPECT_EQ(line_of(k2, "        WEB"), "        WEB                    2x3#4                          ") << k2;
    EXPECT_FALSE(has(k2, "TOP3")) << k2;
    EXPECT_EQ(k2.substr(k2.size() - 2), "\n\n");

    std::string k3;
    CKT_DrawBeams_Exchange(*d).write_TYPE_K_3(k3, "a frame named long", 0);
    // No related beams: every force is 0.0; a long title shifts its line.
    EXPECT_EQ(line_of(k3, "|        Mu T"), "|        Mu T|     0.0     0.0     0.0|     0.0     0.0     0.0|") << k3;
    EXPECT_EQ(line_of(k3, "|          Vu"), "|          Vu|     0.0     0.0     0.0|     0.0     0.0     0.0|") << k3;
    EXPECT_EQ(line_of(k3, "|        As T"), "|        As T|    25.5     0.0     0.0|     0.0     0.0     0.0|") << k3;
    EXPECT_EQ(line_of(k3, "|a frame"), "|a frame named long |           \"G1\"( 60* 80)|           \"G2\"( 40* 70)|") << k3;
    EXPECT_EQ(line_of(k3, "+="), "+============+========================+========================+") << k3;
    EXPECT_TRUE(has(k3, "|            |                   L=800|                   L=650|\n")) << k3;
    EXPECT_EQ(line_of(k3, "|        Stir"), "|        Stir| 2-#4@10   #4@15 2-#4@10|         #3@12.5        |") << k3;
}

// ---- SKETRA ------------------------------------------------------------------------------------

namespace {

// Two spans, L = 2, bar numbers 8 and 7 for all top and all bottom layers;
// G1 on a column 60 wide (its support 0.05: none), G2 on a girder 40 wide;
// the right end a column 50 wide.
const char* const kTwoSpans =
    "2 0 2\n"
    "G1\n"
    "40 70 800 0\n"
    "60 0.05 0 0\n"
    "8 7\n"
    "4 2\n"
    "3 0\n"
    "4 2\n"
    "3 0\n"
    "4 0\n"
    "3 0\n"
    "-4 4 -4\n"
    "10 15 10\n"
    "4 2\n"
    "\n"
    "G2\n"
    "30, 60, 600, -10\n"
    "0 -40 50 55\n"
    "8 8 7 7\n"
    "3 0\n3 0\n3 0\n"
    "2 0\n2 0\n2 0\n"
    "3 3 3\n"
    "12 12 12\n"
    "0 0\n";

std::vector<std::unique_ptr<CKT_DrawBeams>> sketra(const std::string& text) {
    std::vector<std::unique_ptr<CKT_DrawBeams>> out;
    CKT_DrawBeams_Exchange::read_SKETRA(text, out);
    return out;
}

}  // namespace

// m is the most layers of any span and zone: a row empty in every span
// (BOT2 here, which no span uses) is read and written again, not dropped.
TEST(TypeK, ALayerRowEmptyInEverySpanComesBack) {
    auto d = two_spans();
    std::string text = write(*d);
    ASSERT_EQ(line_of(text, "BOT2 "), "") << text;
    const std::string empty_row = "BOT2          #8        0       0       0   #7        0       0       0";
    text.replace(text.find("\n\nBOT1 ") + 2, 0, empty_row + "\n");
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    const std::string again = write(*blocks[0].drawing);
    EXPECT_EQ(line_of(again, "BOT2 "), empty_row) << again;
    EXPECT_EQ(again, text);

    // A SKETRA beam of L = 2 keeps its two layers a face, the second
    // bottom layer empty in both spans; L = 3 without bars in layer 3
    // keeps two.
    std::vector<std::unique_ptr<CKT_DrawBeams>> read;
    CKT_DrawBeams_Exchange::read_SKETRA(kTwoSpans, read);
    ASSERT_EQ(read.size(), 1u);
    std::string sketra;
    CKT_DrawBeams_Exchange(*read[0]).write_TYPE_K_1(sketra, "", "");
    EXPECT_EQ(line_of(sketra, "BOT2 "), "BOT2          #7        0       0       0   #7        0       0       0") << sketra;
    EXPECT_EQ(line_of(sketra, "TOP3 "), "") << sketra;
}

TEST(Sketra, ATwoSpanBeamReadsIntoTheDrawingItDescribes) {
    auto out = sketra(kTwoSpans);
    ASSERT_EQ(out.size(), 1u);
    CKT_DrawBeams& d = *out[0];
    EXPECT_EQ(d.get_name(), "B-0");
    ASSERT_EQ(d.get_DrawSpans_Count(), 2);
    CKT_DrawSpan* a = d.get_DrawSpan(0);
    CKT_DrawSpan* b = d.get_DrawSpan(1);
    EXPECT_EQ(a->get_name(), "G1");
    EXPECT_FLOAT_EQ(a->get_width(), 40);
    EXPECT_FLOAT_EQ(a->get_Length_C2C(), 800);
    // Number 8 (size id 5) for both top layers, 7 (id 4) for both bottom.
    EXPECT_EQ(id("#8"), 5);
    EXPECT_EQ(a->get_rebar_id(0, 0), 5);
    EXPECT_EQ(a->get_rebar_id(0, 1), 5);
    EXPECT_EQ(a->get_rebar_id(1, 0), 4);
    EXPECT_EQ(a->get_rebar(0, 0, 0), 4);
    EXPECT_EQ(a->get_rebar(0, 1, 0), 2);
    EXPECT_EQ(a->get_rebar(0, 0, 1), 3);
    EXPECT_EQ(a->get_rebar(1, 1, 2), 0);
    // -4: a double set of size id 1.
    EXPECT_EQ(a->get_rebar().mo_Core[0].mo_Stirrup, CVORN_Stirrup(2, 1, 10));
    EXPECT_EQ(a->get_rebar().mo_Core[1].mo_Stirrup, CVORN_Stirrup(1, 1, 15));
    EXPECT_EQ(a->get_rebar().ml_Torsion_Size, 1);
    EXPECT_EQ(a->get_rebar().ml_Torsion_Num, 2);
    // 0.05 is no support; -40 a girder 40 wide with the span's depth.
    EXPECT_EQ(a->get_support_LD().get_type(), CVORN_Support::TYPE_X);
    EXPECT_FLOAT_EQ(a->get_UpColumn_Width_L(), 60);
    EXPECT_EQ(b->get_support_LD().get_type(), CVORN_Support::TYPE_G);
    EXPECT_FLOAT_EQ(b->get_support_LD().get_width(), 40);
    EXPECT_FLOAT_EQ(b->get_support_LD().get_depth(), 60);
    EXPECT_FLOAT_EQ(b->get_relative_height(), -10);
    EXPECT_EQ(d.get_support_RD().get_type(), CVORN_Support::TYPE_C);
    EXPECT_FLOAT_EQ(d.get_support_RD().get_width(), 50);
    EXPECT_FLOAT_EQ(d.get_support_RD().get_depth(), 400);
    EXPECT_FLOAT_EQ(d.get_UpColumn_Width_R(), 55);
    EXPECT_EQ(b->get_rebar().ml_Torsion_Num, 0);
    // Its TYPE_K text reads back the same.
    std::string text;
    CKT_DrawBeams_Exchange(d).write_TYPE_K_1(text, "", "");
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    std::string again;
    CKT_DrawBeams_Exchange(*blocks[0].drawing).write_TYPE_K_1(again, "", "");
    EXPECT_EQ(again, text);
}

TEST(Sketra, DummyBeamReadsThreeLayersAndAnEmptyFileNothing) {
    EXPECT_TRUE(sketra("").empty());
    EXPECT_TRUE(sketra("\n  \n").empty());
    const std::string dummy =
        "1 0 2\nDUMMY_BEAM\n40 70 800 0\n60 60 60 60\n8 8 8 7 7 7\n"
        "4 2 1\n4 2 1\n4 2 1\n3 0 0\n3 0 0\n3 0 0\n4 4 4\n10 10 10\n0 0\n";
    auto out = sketra(dummy);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->get_DrawSpan(0)->get_rebar(0, 2, 1), 1);
    // Two beams one after the other.
    auto two = sketra(std::string(kTwoSpans) + dummy);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[1]->get_name(), "B-1");
}

TEST(Sketra, BadBeamsThrowTheirTextNamingTheLineAndKeepTheBeamsBefore) {
    const std::string good = kTwoSpans;
    const long lines_before = 28;  // kTwoSpans' lines: the bad beam starts at the next
    auto replace_line = [&](int line, const std::string& to) {
        std::string text = good;
        size_t at = 0;
        for (int i = 0; i < line; ++i) at = text.find('\n', at) + 1;
        text.replace(at, text.find('\n', at) - at, to);
        return text;
    };
    struct Case {
        const char* what;
        std::string beam;
        const char* text;
        long line;  // of the bad beam, from 1; 0: the end of the text
    };
    const std::vector<Case> cases = {
        {"head of two fields", "2 0\n", "NG: CKT_DrawBeams::read_SKETRA,首行欄位!=3, 即跨數 ??? 主筋層數", 1},
        {"no span name", "1 0 2\n", "NG: CKT_DrawBeams::read_SKETRA,第1跨無跨名", 0},
        {"section of three fields", replace_line(2, "40 70 800"), "NG: CKT_DrawBeams::read_SKETRA, 跨= G1, B D Len Dif =?", 3},
        {"support of three fields", replace_line(3, "60 0 0"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1, support=?", 4},
        {"bar number 0", replace_line(4, "0 7"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,主筋號數: 頂層第1層的號數 0", 5},
        {"bar number 300", replace_line(4, "300 7"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,主筋號數: 頂層第1層的號數 300", 5},
        {"three bar numbers", replace_line(4, "8 7 7"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,主筋號數 (", 5},
        {"top count 256", replace_line(5, "256 2"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,頂層主筋根數", 6},
        {"top counts short", replace_line(5, "4"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,頂層主筋根數", 6},
        {"bottom counts short", replace_line(8, "4"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,底層主筋根數", 9},
        {"stirrup number 0", replace_line(11, "0 4 4"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,箍筋號數", 12},
        {"stirrup spacings short", replace_line(12, "10 15"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,箍筋間距", 13},
        {"stirrup spacing 0", replace_line(12, "10 0 10"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,箍筋間距須大於 0", 13},
        {"stirrup spacing negative", replace_line(12, "10 15 -10"),
         "NG: CKT_DrawBeams::read_SKETRA,跨= G1,箍筋間距須大於 0", 13},
        {"side bars of one field", replace_line(13, "4"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,腰筋", 14},
        {"side bar number 300", replace_line(13, "300 2"), "NG: CKT_DrawBeams::read_SKETRA,跨= G1,腰筋", 14},
        {"layer 2 bar number 0", replace_line(4, "8 0 7 7"),
         "NG: CKT_DrawBeams::read_SKETRA,跨= G1,主筋號數: 頂層第2層的號數 0", 5},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<CKT_DrawBeams>> out;
        try {
            CKT_DrawBeams_Exchange::read_SKETRA(good + c.beam, out);
            ADD_FAILURE() << c.what << ": no throw";
        } catch (const CString& text) {
            EXPECT_EQ(text.str().rfind(c.text, 0), 0u) << c.what << ": " << text.str();
            const std::string line =
                c.line ? " (第" + std::to_string(lines_before + c.line) + "行: " : std::string(" (檔尾)");
            EXPECT_TRUE(has(text.str(), line)) << c.what << ": " << text.str();
        }
        EXPECT_EQ(out.size(), 1u) << c.what;
    }
}

// Two top layers of different numbers with bars at one place ("8 7 8 7"):
// each layer keeps its own size, in the TYPE_K text written from it and
// read back, and the bars' area is the sum over the layers.
TEST(Sketra, LayersOfTwoNumbersAtOnePlaceKeepTheirSizes) {
    const std::string beam =
        "1 0 2\nB1\n40 70 800 0\n60 60 60 60\n8 7 8 7\n"
        "4 2\n3 0\n4 2\n"
        "3 2\n3 0\n3 2\n"
        "4 4 4\n10 15 10\n0 0\n";
    auto out = sketra(beam);
    ASSERT_EQ(out.size(), 1u);
    const CKT_DrawSpan& s = *out[0]->get_DrawSpan(0);
    for (int face = 0; face < 2; ++face) {
        EXPECT_EQ(s.get_rebar_id(face, 0), id("#8")) << face;
        EXPECT_EQ(s.get_rebar_id(face, 1), id("#7")) << face;
        EXPECT_EQ(s.get_rebar(face, 1, 0), 2) << face;
    }
    // Left top: 4-#8 + 2-#7.
    EXPECT_DOUBLE_EQ(s.get_rebar().mo_Core[0].mo_Group[0].inq_area(), 4 * REBAR_AREA(id("#8")) + 2 * REBAR_AREA(id("#7")));
    EXPECT_DOUBLE_EQ(s.get_rebar().mo_Core[1].mo_Group[0].inq_area(), 3 * REBAR_AREA(id("#8")));
    CString text;
    s.get_rebar(0, -1, 0, "-", text);
    EXPECT_EQ(text, "2-#7 4-#8");
    // The TYPE_K text names each layer's bar and reads back the same.
    std::string typek;
    CKT_DrawBeams_Exchange(*out[0]).write_TYPE_K_1(typek, "", "");
    EXPECT_EQ(line_of(typek, "TOP1 "), "TOP1          #8        4       3       4") << typek;
    EXPECT_EQ(line_of(typek, "TOP2 "), "TOP2          #7        2       0       2") << typek;
    EXPECT_EQ(line_of(typek, "BOT2 "), "BOT2          #7        2       0       2") << typek;
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    CKT_DrawBeams_Exchange::read_TYPE_K(typek, blocks);
    ASSERT_EQ(blocks.size(), 1u);
    const CKT_DrawSpan& back = *blocks[0].drawing->get_DrawSpan(0);
    EXPECT_EQ(back.get_rebar_id(0, 1), id("#7"));
    EXPECT_EQ(back.get_rebar_id(1, 0), id("#8"));
    EXPECT_TRUE(back.get_rebar().mo_Core[0].mo_Group[0] == s.get_rebar().mo_Core[0].mo_Group[0]);
    std::string again;
    CKT_DrawBeams_Exchange(*blocks[0].drawing).write_TYPE_K_1(again, "", "");
    EXPECT_EQ(again, typek);
}

// 2·L bar numbers read layer by layer: a layer's number is its own where
// the place's other layers with bars share it or have none.
TEST(Sketra, TwoTimesLBarNumbersGiveEachLayerItsNumber) {
    // L = 2, top numbers 8 (layer 1) and 7 (layer 2), bottom 6 and 6: the
    // ends hold #8 in layer 1, the middle #7 in layer 2 alone.
    const std::string beam =
        "1 0 2\nB1\n40 70 800 0\n60 60 60 60\n8 7 6 6\n"
        "4 0\n0 2\n4 0\n"
        "3 2\n3 2\n3 2\n"
        "4 4 4\n10 15 10\n0 0\n";
    auto out = sketra(beam);
    ASSERT_EQ(out.size(), 1u);
    const CKT_DrawSpan& s = *out[0]->get_DrawSpan(0);
    const CVORN_MemberRebar_BeamRC& r = s.get_rebar();
    EXPECT_EQ(r.mo_Core[0].mo_Group[0].ml_Size, id("#8"));
    EXPECT_EQ(r.mo_Core[0].mo_Group[0].ml_Num[0], 4);
    EXPECT_EQ(r.mo_Core[1].mo_Group[0].ml_Size, id("#7"));
    EXPECT_EQ(r.mo_Core[1].mo_Group[0].ml_Num[0], 0);
    EXPECT_EQ(r.mo_Core[1].mo_Group[0].ml_Num[1], 2);
    EXPECT_EQ(r.mo_Core[2].mo_Group[0].ml_Size, id("#8"));
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(r.mo_Core[p].mo_Group[1].ml_Size, id("#6")) << p;
        EXPECT_EQ(r.mo_Core[p].mo_Group[1].ml_Num[0], 3) << p;
        EXPECT_EQ(r.mo_Core[p].mo_Group[1].ml_Num[1], 2) << p;
    }
}

// ---- Vandex --------------------------------------------------------------------------------------

namespace {

std::string fixture(const char* name) {
    return (std::filesystem::path(VORN_FIXTURES_DIR) / "vandex_beams" / name).string();
}

struct VandexBeams : ::testing::Test {
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 400).dummy_base().build();
    std::vector<std::unique_ptr<CKT_DrawBeams>> out;
    CVORN_Diagnostics::Capture capture;
    std::string reports() const {
        std::string all;
        for (const auto& r : capture.reports()) all += r.text + "\n";
        return all;
    }
};

}  // namespace

TEST_F(VandexBeams, AnOpenpyxlWorkbookReadsIntoTheDrawingsItDescribes) {
    CKT_DrawBeams_Exchange::import_Vandex(building.get(), fixture("beams.xlsx").c_str(), out);
    ASSERT_EQ(out.size(), 3u) << reports();
    // A span on a story the building lacks (9F B2) is skipped and named
    // below: no drawing is kept without its story.
    for (const auto& d : out) EXPECT_NE(d->get_floor_start(), nullptr) << d->get_name().str();
    CKT_DrawBeams& g = *out[0];
    EXPECT_EQ(g.get_floor_start(), building->get_floor("3F"));
    EXPECT_EQ(g.get_floor_count(), 1);
    ASSERT_EQ(g.get_DrawSpans_Count(), 1);
    CKT_DrawSpan* s = g.get_DrawSpan(0);
    EXPECT_EQ(s->get_name(), "G1");
    EXPECT_FLOAT_EQ(s->get_width(), 40);
    EXPECT_FLOAT_EQ(s->get_depth(), 70);
    // The invented geometry, kept: 678 long, columns 58 wide and 400 deep.
    EXPECT_FLOAT_EQ(s->get_Length_C2C(), 678);
    EXPECT_FLOAT_EQ(s->get_UpColumn_Width_L(), 58);
    EXPECT_EQ(s->get_support_LD().get_type(), CVORN_Support::TYPE_C);
    EXPECT_FLOAT_EQ(s->get_support_LD().get_width(), 58);
    EXPECT_FLOAT_EQ(s->get_support_LD().get_depth(), 400);
    const long b8 = id("#8");
    EXPECT_EQ(s->get_rebar_id(0, 0), b8);
    EXPECT_EQ(s->get_rebar(0, 0, 0), 6);
    EXPECT_EQ(s->get_rebar(0, 0, 1), 3);
    EXPECT_EQ(s->get_rebar(0, 1, 0), 2);
    EXPECT_EQ(s->get_rebar(0, 1, 1), 0);
    EXPECT_EQ(s->get_rebar(1, 0, 1), 4);
    EXPECT_EQ(s->get_rebar(1, 1, 1), 0);
    EXPECT_EQ(s->get_rebar().ml_Torsion_Size, id("#4"));
    EXPECT_EQ(s->get_rebar().ml_Torsion_Num, 2);
    EXPECT_EQ(s->get_rebar().mo_Core[2].mo_Stirrup, CVORN_Stirrup(2, id("#4"), 10));
    EXPECT_EQ(s->get_rebar().mo_Core[1].mo_Stirrup, CVORN_Stirrup(1, id("#4"), 15));
    // The beam sheet: B1 with a second bottom layer in the middle.
    CKT_DrawSpan* b1 = out[1]->get_DrawSpan(0);
    EXPECT_EQ(b1->get_name(), "B1");
    EXPECT_EQ(b1->get_rebar(1, 1, 1), 2);
    EXPECT_EQ(b1->get_rebar(1, 0, 1), 3);
    // Each zone keeps its own size: top 4#8 | 2#8 | 4#7 (and 2#8 inside
    // at the left), bottom 3#7 | 3#6 | 3#7.
    CKT_DrawSpan* b5 = out[2]->get_DrawSpan(0);
    EXPECT_EQ(b5->get_name(), "B5");
    const CVORN_MemberRebar_BeamRC& r5 = b5->get_rebar();
    const long b7 = id("#7"), b6 = id("#6");
    const long top_sizes[3] = {b8, b8, b7}, top_counts[3] = {4, 2, 4};
    const long bottom_sizes[3] = {b7, b6, b7};
    for (int z = 0; z < 3; ++z) {
        EXPECT_EQ(r5.mo_Core[z].mo_Group[0].ml_Size, top_sizes[z]) << "zone " << z;
        EXPECT_EQ(r5.mo_Core[z].mo_Group[0].ml_Num[0], top_counts[z]) << "zone " << z;
        EXPECT_EQ(r5.mo_Core[z].mo_Group[1].ml_Size, bottom_sizes[z]) << "zone " << z;
        EXPECT_EQ(r5.mo_Core[z].mo_Group[1].ml_Num[0], 3) << "zone " << z;
    }
    EXPECT_EQ(r5.mo_Core[0].mo_Group[0].ml_Num[1], 2);
    EXPECT_EQ(r5.mo_Core[2].mo_Group[0].ml_Num[1], 0);
    // The skipped groups are named with sheet, row and field: the story
    // the building lacks, the text in the width field, the count of 300.
    const std::string r = reports();
    EXPECT_TRUE(has(r, "beams.xlsx: 小梁配筋 第7列 第1欄 \"9F\": 建物中沒有此樓層")) << r;
    EXPECT_TRUE(has(r, "beams.xlsx: 小梁配筋 第11列 第3欄 \"寬\": 寬度不是數字")) << r;
    EXPECT_TRUE(has(r, "beams.xlsx: 小梁配筋 第15列 第6欄 \"300#7\": 鋼筋無法讀取")) << r;
    EXPECT_TRUE(has(r, "NG: no such sheet=地梁配筋")) << r;
    // A size under 1 cm is no span: named too, and every skipped group
    // counted (the second 3F G1, 50x80, says other than the first: named).
    EXPECT_TRUE(has(r, "beams.xlsx: 大梁配筋 第11列 第3欄 \"0.5\": 小於 1 cm")) << r;
    EXPECT_TRUE(has(r, "beams.xlsx: 大梁配筋 第7列 第2欄 \"G1\": 與第3列同樓層同梁名而內容不同")) << r;
    EXPECT_TRUE(has(r, "beams.xlsx: 略過 5 跨, 讀入 3 跨")) << r;
}

// The writer gives each beam of a group a block under the group's name: a
// block that says the same again is the group's (one drawing, nothing said);
// one of that story and name that differs in any cell read (a beam edited in
// the workbook) is named and counted, never dropped unsaid.
TEST_F(VandexBeams, RepeatedGroupsAreTheGroupOrNamed) {
    const struct {
        const char* what;
        int row;     // the row of the repeat (from 0)
        int column;  // and the column changed, -1 none
        const char* value;
        bool both = false;
    } cases[] = {{"the same again", 0, -1, ""},     {"a top bar", 0, 6, "5#8"}, {"a bottom bar", 3, 5, "3#8"},
                 {"the side bars", 0, 8, "2#4"},    {"a stirrup", 0, 10, "#4@12"}, {"the depth", 0, 3, "75"},
                 {"two blocks", 0, 6, "5#8", true}};
    for (const auto& c : cases) {
        CVORN_EXCEL_Sheet sheet("大梁配筋", 12);
        sheet.set_text(0, 0, "Vandex 大梁配筋");
        for (long first : {2L, 6L, 10L}) {
            sheet.set_text(first, 0, "3F");
            sheet.set_text(first, 1, "G1");
            sheet.set_text(first, 2, "40");
            sheet.set_text(first, 3, "70");
            for (long z = 0; z < 3; ++z) {
                sheet.set_text(first, 5 + z, "4#8");
                sheet.set_text(first + 3, 5 + z, "2#8");
            }
            sheet.set_text(first, 9, "#4@10");
            sheet.set_text(first, 10, "#4@15");
            sheet.set_text(first, 11, "#4@10");
        }
        // The third block is the one changed (and the second with it when
        // asked: one line names both).
        if (c.column >= 0) sheet.set_text(10 + c.row, c.column, c.value);
        if (c.both) sheet.set_text(6 + c.row, c.column, c.value);
        vorn_test::TempDir dir;
        const std::string path = dir.file("repeat.xlsx");
        CString why;
        ASSERT_EQ(VORN_EXCEL_out1(nullptr, path.c_str(), {sheet}, &why), 1) << why;
        out.clear();
        CVORN_Diagnostics::Capture seen;
        CKT_DrawBeams_Exchange::import_Vandex(building.get(), path.c_str(), out);
        std::string r;
        for (const auto& report : seen.reports()) r += report.text + "\n";
        ASSERT_EQ(out.size(), 1u) << c.what << r;
        EXPECT_EQ(out[0]->get_DrawSpan(0)->get_rebar(0, 0, 1), 4) << c.what;
        if (c.column < 0) {
            EXPECT_FALSE(has(r, "G1")) << c.what << ": " << r;
        } else if (c.both) {
            EXPECT_TRUE(has(r, "大梁配筋 第7, 11列 第2欄 \"G1\": 與第3列同樓層同梁名而內容不同, 略過 2 跨 (以第3列為準)"))
                << r;
            EXPECT_TRUE(has(r, "repeat.xlsx: 略過 2 跨, 讀入 1 跨")) << r;
        } else {
            EXPECT_TRUE(has(r, "大梁配筋 第11列 第2欄 \"G1\": 與第3列同樓層同梁名而內容不同, 略過此跨")) << c.what << ": " << r;
            EXPECT_TRUE(has(r, "repeat.xlsx: 略過 1 跨, 讀入 1 跨")) << c.what << ": " << r;
        }
    }
}

TEST_F(VandexBeams, WorkbooksThatCannotBeReadThrow) {
    const struct {
        const char* file;
        const char* part;
    } cases[] = {
        {"no-sheets.xlsx", "活頁簿中沒有 大梁配筋, 小梁配筋, 地梁配筋 任一工作表"},
        // A file that is there but no workbook says so, not "no such file".
        {"not-a-book.xlsx", "NG: cannot read the workbook "},
        {"no-such-file.xlsx", "NG: no such file= "},
    };
    for (const auto& c : cases) {
        try {
            CKT_DrawBeams_Exchange::import_Vandex(building.get(), fixture(c.file).c_str(), out);
            ADD_FAILURE() << c.file << ": no throw";
        } catch (const CString& text) {
            EXPECT_TRUE(has(text.str(), c.part)) << c.file << ": " << text.str();
        }
        EXPECT_TRUE(out.empty()) << c.file;
    }
}

// A width or depth is a decimal number not below 0: "-30" is not read as
// 30, nor "0x1p5" as 32; nor past the bound the TYPE_K reader keeps; the
// span is named and skipped.
TEST_F(VandexBeams, SizesAreDecimalNumbersNotBelowZero) {
    CVORN_EXCEL_Sheet sheet("大梁配筋", 12);
    sheet.set_text(0, 0, "Vandex 大梁配筋");
    sheet.set_text(1, 0, "樓層");
    const struct {
        const char* name;
        const char* width;
        const char* depth;
    } groups[] = {{"G1", "-30", "70"}, {"G2", "0x1p5", "70"}, {"G3", "40", "-70"}, {"G4", "40", "70"},
                  {"G5", "40", "1e308"}, {"G6", "1e30", "70"}, {"G7", "40", "10000.5"}, {"G8", "10000", "70"}};
    long row = 2;
    for (const auto& g : groups) {
        sheet.set_text(row, 0, "3F");
        sheet.set_text(row, 1, g.name);
        sheet.set_text(row, 2, g.width);
        sheet.set_text(row, 3, g.depth);
        sheet.set_text(row, 5, "2#8");
        sheet.set_text(row + 3, 5, "2#8");
        row += 4;
    }
    vorn_test::TempDir dir;
    const std::string path = dir.file("sizes.xlsx");
    CString why;
    ASSERT_EQ(VORN_EXCEL_out1(nullptr, path.c_str(), {sheet}, &why), 1) << why;
    CKT_DrawBeams_Exchange::import_Vandex(building.get(), path.c_str(), out);
    ASSERT_EQ(out.size(), 2u) << reports();
    EXPECT_EQ(out[0]->get_DrawSpan(0)->get_name(), "G4");
    EXPECT_EQ(out[1]->get_DrawSpan(0)->get_name(), "G8");
    const std::string r = reports();
    EXPECT_TRUE(has(r, "大梁配筋 第19列 第4欄 \"1e308\": 梁寬深 1e308 不在 1 至 10000 之間")) << r;
    EXPECT_TRUE(has(r, "大梁配筋 第23列 第3欄 \"1e30\": 梁寬深 1e30 不在 1 至 10000 之間")) << r;
    EXPECT_TRUE(has(r, "大梁配筋 第27列 第4欄 \"10000.5\": 梁寬深 10000.5 不在 1 至 10000 之間")) << r;
    EXPECT_TRUE(has(r, "大梁配筋 第3列 第3欄 \"-30\": 尺寸為負")) << r;
    EXPECT_TRUE(has(r, "大梁配筋 第7列 第3欄 \"0x1p5\": 寬度不是數字")) << r;
    EXPECT_TRUE(has(r, "大梁配筋 第11列 第4欄 \"-70\": 尺寸為負")) << r;
    EXPECT_TRUE(has(r, "sizes.xlsx: 略過 6 跨, 讀入 2 跨")) << r;
}
