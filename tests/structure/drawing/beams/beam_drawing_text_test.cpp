// The beam drawing block of the text model file (DRAWING_FLOORS_BEAMS >
// BEAM-PAGE > BEAMS > spans): a block typed by hand reads into sheets,
// drawings and spans and writes back the same, also after the binary model
// file; the file versions that lack the format and wall lines; every line
// that does not read gives the reader's text naming the line; the writer's
// comments; and the merge of another model's beam drawings.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "building_merge.h"
#include "text_model_file.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarUseSetA.h"
#include "CTALM_Building2.h"
#include "beam_drawing_talm.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "text_codec.h"
#include "text_model.h"

using namespace binary_file_test;

namespace {

std::string fixture() {
    return vorn_test::read_bytes((vorn_test::fixture_dir() / "beam_drawings" / "hand-drawings.txt").string());
}

// The beam drawing block of a text model file (UTF-8): from its section
// line to the end of its last sheet.
std::string block_of(const std::string& text) {
    const std::string head = "$VORN_TALM DRAWING_FLOORS_BEAMS";
    size_t at = text.find(head);
    if (at == std::string::npos) return "";
    size_t end = at;
    for (;;) {
        const size_t next = text.find("\n$VORN_TALM ", end + 1);
        if (next == std::string::npos) return text.substr(at);
        const std::string name = text.substr(next + 12, 9);
        if (name != "BEAM-PAGE") return text.substr(at, next + 1 - at);
        end = next;
    }
}

// Replaces the first line that equals from (line for line) by to; to may
// hold several lines or none.
std::string replace_line(const std::string& text, const std::string& from, const std::string& to, long* line_no) {
    const size_t at = text.find("\n" + from + "\n");
    EXPECT_NE(at, std::string::npos) << from;
    if (at == std::string::npos) return text;
    if (line_no) {
        *line_no = 2;
        for (size_t i = 0; i < at; ++i) *line_no += text[i] == '\n' ? 1 : 0;
    }
    return text.substr(0, at + 1) + to + text.substr(at + 1 + from.size());
}

class BeamDrawingText : public ::testing::Test {
protected:
    // Reads text as a text model file into a new building; the thrown
    // report, empty when it read.
    std::string read(const std::string& text, std::unique_ptr<CKT_Building>& out) {
        out = std::make_unique<CKT_Building>();
        const std::string path = m_dir.file("in.txt");
        vorn_test::write_bytes(path, text);
        return vorn_test::read_text_model_over(*out, path);
    }
    // The text model file the building writes, in UTF-8.
    std::string written(CKT_Building& building) {
        const std::string path = m_dir.file("out.txt");
        write_talm_file(building, path.c_str());
        return vorn::cp950_to_utf8(vorn_test::read_bytes(path));
    }
    static std::vector<CKT_DrawSheet_Beam*> sheets(CKT_Building& b) {
        std::vector<CKT_DrawSheet*> all;
        b.get_DrawCtl_Beam()->get_DrawSheets(all);
        std::vector<CKT_DrawSheet_Beam*> out;
        for (CKT_DrawSheet* s : all) out.push_back(dynamic_cast<CKT_DrawSheet_Beam*>(s));
        return out;
    }
    static std::vector<CKT_DrawBeams*> drawings(CKT_Building& b) {
        std::vector<CKT_DrawBeams*> out;
        b.get_DrawCtl_Beam()->get_DrawBeams(out);
        return out;
    }
    vorn_test::TempDir m_dir;
};

TEST_F(BeamDrawingText, HandTypedBlockReadsAndWritesBackTheSame) {
    const std::string text = fixture();
    std::unique_ptr<CKT_Building> b;
    ASSERT_EQ(read(text, b), "");
    EXPECT_NE(inq_talm_report(*b).str().find("$VORN_TALM DRAWING_FLOORS_BEAMS :  completed !"), std::string::npos)
        << inq_talm_report(*b).str();

    CKT_DrawCtl_Beam& control = *b->get_DrawCtl_Beam();
    EXPECT_EQ(control.get_Sheets_Per_Row(), 3);
    EXPECT_EQ(control.get_dimension().x, 840.0);
    EXPECT_EQ(control.get_dimension().y, 594.0);
    const std::vector<CKT_DrawSheet_Beam*> s = sheets(*b);
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(s[0]->get_name(), "梁-1");
    EXPECT_EQ(s[1]->get_name(), "梁-2");
    // The second sheet stands right of the first on the sheet grid.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    control.cal_sheet_location(s[0], x0, y0);
    control.cal_sheet_location(s[1], x1, y1);
    EXPECT_DOUBLE_EQ(x1 - x0, 840.0 + control.mo_Clear_Distance.x);
    EXPECT_DOUBLE_EQ(y1, y0);

    const std::vector<CKT_DrawBeams*> d = drawings(*b);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0]->get_floor_start(), b->get_floor("3F"));
    EXPECT_EQ(d[0]->get_floor_count(), 2);
    EXPECT_EQ(d[0]->get_format_drawing(), 0);
    EXPECT_EQ(d[0]->get_starting_point().x, 10.0);
    EXPECT_EQ(d[0]->get_starting_point().y, 500.0);
    ASSERT_EQ(d[0]->get_DrawSpans_Count(), 2);
    CKT_DrawSpan* first = d[0]->get_DrawSpan(0);
    CKT_DrawSpan* second = d[0]->get_DrawSpan(1);
    EXPECT_EQ(first->get_name(), "3F G1");  // the quoted name with a blank
    EXPECT_EQ(first->get_model_name(), "G1");
    EXPECT_EQ(second->get_model_name(), "nil");
    EXPECT_EQ(first->get_width(), 40.0);
    EXPECT_EQ(first->get_depth(), 70.0);
    EXPECT_EQ(first->get_Length_C2C(), 800.0);
    EXPECT_EQ(second->get_Length_C2C(), 750.5);
    EXPECT_EQ(second->get_relative_height(), -10.0);
    EXPECT_EQ(first->get_support_LD().get_type(), CVORN_Support::TYPE_C);
    EXPECT_EQ(first->get_support_LD().get_width(), 60.0f);
    EXPECT_EQ(second->get_support_LD().get_type(), CVORN_Support::TYPE_X);
    EXPECT_EQ(second->get_UpColumn_Width_L(), 99.9f);
    EXPECT_EQ(first->get_walls_top(), (std::vector<float>{100, 300}));
    EXPECT_TRUE(first->get_walls_btm().empty());
    EXPECT_EQ(second->get_walls_btm(), (std::vector<float>{0, 120, 500, 750}));
    const CVORN_MemberRebar_BeamRC& bars = first->get_rebar();
    EXPECT_EQ(bars.mo_Core[0].mo_Group[0].ml_Num[0], 4);
    EXPECT_EQ(bars.mo_Core[0].mo_Group[0].ml_Num[1], 2);
    EXPECT_EQ(bars.mo_Core[2].mo_Stirrup.ml_Num, 2);
    EXPECT_EQ(bars.ml_Torsion_Num, 2);
    EXPECT_EQ(d[0]->get_support_RD().get_type(), CVORN_Support::TYPE_C);
    EXPECT_EQ(d[0]->get_UpColumn_Width_R(), 60.0);

    EXPECT_EQ(d[1]->get_format_drawing(), 3);
    EXPECT_EQ(d[1]->get_LSpan_Depth(), 70.0);
    EXPECT_EQ(d[1]->get_LSpan_Length(), 600.0);
    EXPECT_EQ(d[1]->get_RSpan_Depth(), 70.0);
    EXPECT_EQ(d[1]->get_RSpan_Length(), 650.0);
    EXPECT_EQ(d[1]->get_RSpan_Relative_Height(), 10.0);
    EXPECT_EQ(d[1]->get_DrawSpan(0)->get_support_LD().get_type(), CVORN_Support::TYPE_B);
    EXPECT_EQ(d[1]->get_support_RD().get_type(), CVORN_Support::TYPE_G);
    // A drawing without spans.
    EXPECT_EQ(d[2]->get_DrawSpans_Count(), 0);
    EXPECT_EQ(d[2]->get_floor_start(), b->get_floor("RF"));
    EXPECT_EQ(d[2]->get_support_RD().get_type(), CVORN_Support::TYPE_W);
    EXPECT_EQ(d[2]->get_support_RD().get_depth(), 300.0f);

    const std::string block = block_of(text);
    ASSERT_FALSE(block.empty());
    EXPECT_EQ(block_of(written(*b)), block);

    // Through the binary model file, opened with the controller's settings
    // from the profile, where the block's sheet layout was kept.
    const std::string binary = file_bytes(*b);
    CKT_Building reopened;
    reopened.get_DrawCtl_Beam()->CKT_DrawCtl::profile_io(0);
    EXPECT_EQ(reopened.get_DrawCtl_Beam()->get_Sheets_Per_Row(), 3);
    load_bytes(binary, reopened);
    EXPECT_EQ(block_of(written(reopened)), block);
}

// A span whose inner layers hold bars of their own sizes (2-#7 + 3-#6 in
// the bottom middle) comes back whole through the text and the binary model
// file; the other spans' lines stay as the file written before had them.
TEST_F(BeamDrawingText, InnerLayersOfTheirOwnSizeReadAndWriteBackTheSame) {
    const std::string text = fixture();
    std::unique_ptr<CKT_Building> b;
    ASSERT_EQ(read(text, b), "");
    CKT_DrawSpan* span = drawings(*b)[0]->get_DrawSpan(0);
    CVORN_DesignCtl_BeamRC* control = CVORN_DesignCtl_BeamRC::get();
    const int check = control->mb_Rebar_Edit_Check;
    control->mb_Rebar_Edit_Check = 0;
    const int outer = span->init_rebar3(1, 0, 4, "#8, 2, 2, 2");
    const int inner = span->init_rebar3(1, 1, 4, "#7,0,2,0, #6,0,3,0");
    control->mb_Rebar_Edit_Check = check;
    ASSERT_EQ(outer, 1);
    ASSERT_EQ(inner, 1);
    const CKT_Beam_Rebar_Group bottom = span->get_rebar().mo_Core[1].mo_Group[1];
    EXPECT_NEAR(bottom.inq_area(), 2 * 5.067 + 2 * 3.871 + 3 * 2.865, 1e-9);
    const std::string block = block_of(written(*b));
    EXPECT_NE(block.find("\nB  #8 2 0 0 0 0  #8 2 2:#7 3:#6 0 0  #8 2 0 0 0 0\n"), std::string::npos) << block;
    // Only that line differs from the file read.
    const std::string before = block_of(text);
    size_t differ = 0;
    for (size_t a = 0, c = 0; a < before.size() && c < block.size();) {
        const size_t ea = before.find('\n', a), ec = block.find('\n', c);
        if (before.substr(a, ea - a) != block.substr(c, ec - c)) ++differ;
        if (ea == std::string::npos || ec == std::string::npos) break;
        a = ea + 1;
        c = ec + 1;
    }
    EXPECT_EQ(differ, 1u);

    std::unique_ptr<CKT_Building> again;
    ASSERT_EQ(read(written(*b), again), "");
    EXPECT_TRUE(drawings(*again)[0]->get_DrawSpan(0)->get_rebar().mo_Core[1].mo_Group[1] == bottom);
    EXPECT_EQ(block_of(written(*again)), block);

    CKT_Building reopened;
    reopened.get_DrawCtl_Beam()->CKT_DrawCtl::profile_io(0);
    load_bytes(file_bytes(*b), reopened);
    EXPECT_TRUE(drawings(reopened)[0]->get_DrawSpan(0)->get_rebar().mo_Core[1].mo_Group[1] == bottom);
    EXPECT_EQ(block_of(written(reopened)), block);
}

TEST_F(BeamDrawingText, OlderFilesHaveNeitherFormatNorWallLines) {
    const std::string text = fixture();
    auto set_version = [](std::string t, const char* version) {
        return replace_line(t, "FILE VERSION= 2026.12.12.6", std::string("FILE VERSION= ") + version, nullptr);
    };
    auto drop_lines = [](std::string t, std::vector<std::string> lines) {
        for (const std::string& l : lines) t = replace_line(t, l, "", nullptr);
        return t;
    };
    // "1.4.0.0": walls but no format line (every drawing is format 0).
    std::string v140 = drop_lines(set_version(text, "1.4.0.0"),
                                  {"0 // 格式, 0:連續跨-Taiwan, 1=斷面式, 2=文字表格", "3", "1"});
    std::unique_ptr<CKT_Building> b;
    ASSERT_EQ(read(v140, b), "");
    std::vector<CKT_DrawBeams*> d = drawings(*b);
    ASSERT_EQ(d.size(), 3u);
    for (CKT_DrawBeams* x : d) EXPECT_EQ(x->get_format_drawing(), 0);
    EXPECT_EQ(d[0]->get_DrawSpan(0)->get_walls_top(), (std::vector<float>{100, 300}));

    // Older still: no wall lines either.
    std::string v130 = drop_lines(v140, {"2, 100.000, 300.000", "0", "0", "4, 0.000, 120.000, 500.000, 750.000", "0",
                                         "0"});
    v130 = replace_line(v130, "FILE VERSION= 1.4.0.0", "FILE VERSION= 1.3.9.0", nullptr);
    ASSERT_EQ(read(v130, b), "");
    d = drawings(*b);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_TRUE(d[0]->get_DrawSpan(0)->get_walls_top().empty());
    EXPECT_EQ(d[0]->get_DrawSpan(1)->get_Length_C2C(), 750.5);
    EXPECT_EQ(d[1]->get_support_RD().get_type(), CVORN_Support::TYPE_G);

    // A version text of the "2018, 1, 1, 0" form reads both.
    ASSERT_EQ(read(set_version(text, "2018, 1, 1, 0"), b), "");
    d = drawings(*b);
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[1]->get_format_drawing(), 3);
    EXPECT_EQ(d[0]->get_DrawSpan(1)->get_walls_btm().size(), 4u);
}

// A span's inner stirrup and tie sets stand after its wall lines, one line
// each; they read back the same through the text and the binary model
// file, and a set line that does not read is refused naming its line.
TEST_F(BeamDrawingText, InnerStirrupAndTieSetsOfASpanReadAndWriteBackTheSame) {
    const std::string walls = "2, 100.000, 300.000\n0";
    const std::string hoop = "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0 \"1.閉合箍\"";
    const std::string tie = "SETA 2 3 1 #4 -4.595 0 0 0 1 0 -1 0 0 30 0 \"4.垂直繫筋\"";
    const std::string text = replace_line(fixture(), walls, walls + "\n" + hoop + "\n" + tie, nullptr);
    std::unique_ptr<CKT_Building> b;
    ASSERT_EQ(read(text, b), "");
    const std::vector<CKT_DrawBeams*> d = drawings(*b);
    ASSERT_EQ(d.size(), 3u);
    const std::vector<CRecord*>& sets = d[0]->get_DrawSpan(0)->get_rebar().get_children();
    ASSERT_EQ(sets.size(), 2u);
    auto* first = dynamic_cast<CVORN_RebarUseSetA*>(sets[0]);
    auto* second = dynamic_cast<CVORN_RebarUseSetA*>(sets[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(first->md_Width, 43.81);
    EXPECT_EQ(first->ml_Zones, 4);
    EXPECT_EQ(first->get_name(), "1.閉合箍");
    EXPECT_TRUE(second->is_vertical_tie());
    EXPECT_DOUBLE_EQ(second->mo_Plane.get_origin().x, -4.595);
    EXPECT_TRUE(d[0]->get_DrawSpan(1)->get_rebar().get_children().empty());
    EXPECT_EQ(block_of(written(*b)), block_of(text));

    // Through the binary model file (the sheet layout from the profile).
    CKT_Building reopened;
    reopened.get_DrawCtl_Beam()->CKT_DrawCtl::profile_io(0);
    load_bytes(file_bytes(*b), reopened);
    EXPECT_EQ(block_of(written(reopened)), block_of(text));

    // A copy of the span carries the sets.
    CKT_DrawSpan copy;
    copy.copy(d[0]->get_DrawSpan(0));
    ASSERT_EQ(copy.get_rebar().get_children().size(), 2u);
    EXPECT_TRUE(dynamic_cast<CVORN_RebarUseSetA*>(copy.get_rebar().get_children()[1])->same_as(*second));

    struct Case {
        const char* what;
        std::string by;
        const char* why;
    };
    const Case cases[] = {
        {"unknown kind", "SETA 5 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0 \"x\"", "kind must be"},
        {"bar not in the table", "SETA 0 4 1 #99 0 0 0 1 0 0 0 1 0 43.81 0 \"x\"", "bar size"},
        {"field short", "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 43.81 0 \"x\"", "17 fields"},
        {"no name", "SETA 0 4 1 #4 0 0 0 1 0 0 0 1 0 43.81 0", "name in quotes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long line = 0;
        const std::string bad = replace_line(text, hoop, c.by, &line);
        std::unique_ptr<CKT_Building> refused;
        const std::string report = read(bad, refused);
        EXPECT_NE(report.find("CKT_DrawSpan::read_talm 內箍筋,內繫筋資料錯誤"), std::string::npos) << report;
        EXPECT_NE(report.find(c.why), std::string::npos) << report;
        EXPECT_NE(report.find("line " + std::to_string(line) + ")"), std::string::npos) << report;
    }
}

TEST_F(BeamDrawingText, EveryMalformedLineGivesTheReadersTextNamingTheLine) {
    const std::string text = fixture();
    const std::string span1 =
        "\"3F G1\"       G1    40.00   70.00  800.00    0.00        C   60.00   60.00   60.00";
    const std::string header1 = "      3F    2   2             0.00    0.00                 10.00  500.00";
    const std::string right1 = std::string(53, ' ') + "     C   60.00   60.00   60.00";
    const std::string outer1 = std::string(26, ' ') + "    0.00    0.00    0.00";
    struct Case {
        const char* what;
        std::string line;
        std::string by;
        const char* text;
        bool names_line;
    };
    const Case cases[] = {
        {"sheet size short", " 50.0 840.0 594.0                   // 比例尺 圖紙寬\t圖紙高", "50.0 840.0",
         "DRAWING_FLOORS_BEAMS :  data error !", true},
        {"sheet size zero", " 50.0 840.0 594.0                   // 比例尺 圖紙寬\t圖紙高", "50.0 0 594",
         "DRAWING_FLOORS_BEAMS :  data error !", true},
        {"sheet size no number", " 50.0 840.0 594.0                   // 比例尺 圖紙寬\t圖紙高", "50.0 84O 594",
         "NG: not a number: 84O", true},
        {"more drawings than given", "2                                   // 連續梁數量", "3",
         "reading error: page=梁-1 連續梁序號= 3/3", false},
        {"no drawing count", "2                                   // 連續梁數量", "", " data error", false},
        {"format line without fields", "0 // 格式, 0:連續跨-Taiwan, 1=斷面式, 2=文字表格",
         "  $VORN_TALM BEAMS\n// nothing", "CKT_DrawBeams::read_talm  無連續梁欄位不足", false},
        {"unknown format", "0 // 格式, 0:連續跨-Taiwan, 1=斷面式, 2=文字表格", "7",
         "CKT_DrawBeams::read_talm 繪圖格式須為 0 到 3: 7", true},
        {"header short", header1, "3F 2 2 0 0 10", "CKT_DrawBeams::read_talm  無連續梁欄位不足", true},
        {"unknown floor", header1, "9F 2 2 0 0 10 500", "CKT_DrawBeams::read_talm 樓層不存在: 9F", true},
        {"no floors", header1, "3F 0 2 0 0 10 500", "樓層數須在 1 到 32767 之間: 0", true},
        {"negative outer span", header1, "3F 2 2 0 -600 10 500", "左外跨梁深與心長不可為負", true},
        {"more spans than given", header1, "3F 2 3 0 0 10 500",
         "CKT_DrawSpan::read_talm單跨之斷面或柱寬之欄位數不足", false},
        {"fewer spans than given", header1, "3F 2 1 0 0 10 500", "CKT_DrawBeams::read_talm  無連續梁欄位不足",
         false},
        {"span short", span1, "\"3F G1\" G1 40 70 800 0 C 60 60", "CKT_DrawSpan::read_talm單跨之斷面或柱寬之欄位數不足",
         true},
        {"zero width", span1, "\"3F G1\" G1 0 70 800 0 C 60 60 60", "梁寬、梁深與心長須大於 0", true},
        {"negative length", span1, "\"3F G1\" G1 40 70 -800 0 C 60 60 60", "梁寬、梁深與心長須大於 0", true},
        {"unknown support", span1, "\"3F G1\" G1 40 70 800 0 Z 60 60 60", "支承類型不明: Z", true},
        {"lower-case support", span1, "\"3F G1\" G1 40 70 800 0 c 60 60 60", "支承類型不明: c", true},
        {"negative support", span1, "\"3F G1\" G1 40 70 800 0 C -60 60 60", "支承寬度與深度不可為負", true},
        {"bar size not in the table", "T  #8 4 2 0 0 0  #8 2 0 0 0 0  #8 4 0 0 0 0",
         "T  #99 4 2 0 0 0  #8 2 0 0 0 0  #8 4 0 0 0 0", "CKT_DrawSpan::read_talm 配筋資料錯誤", false},
        {"bar count above 255", "T  #8 4 2 0 0 0  #8 2 0 0 0 0  #8 4 0 0 0 0",
         "T  #8 256 2 0 0 0  #8 2 0 0 0 0  #8 4 0 0 0 0", "根數超過 255", true},
        {"rebar line short", "W  #5 2 0", "W  #5 2", "CKT_DrawSpan::read_talm 配筋資料錯誤", false},
        {"odd wall list", "2, 100.000, 300.000", "1, 100.000", "牆位須成對", true},
        {"right end short", right1, "C 60 60", "CKT_DrawBeams::read_talm  無連續梁欄位不足", true},
        {"right end long", right1, "C 60 60 60 9", "CKT_DrawBeams::read_talm  無連續梁欄位不足", true},
        {"right end unknown support", right1, "Q 60 60 60", "支承類型不明: Q", true},
        {"right outer span short", outer1, "0 0", "CKT_DrawBeams::read_talm  無連續梁欄位不足", true},
        {"right outer span negative", outer1, "-70 0 0", "右外跨梁深與心長不可為負", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        long line = 0;
        const std::string bad = replace_line(text, c.line, c.by, &line);
        std::unique_ptr<CKT_Building> b;
        const std::string report = read(bad, b);
        EXPECT_NE(report.find(c.text), std::string::npos) << report;
        if (c.names_line) {
            EXPECT_NE(report.find("line " + std::to_string(line) + ")"), std::string::npos) << report;
        }
    }

    // The rebar lines are named together when one of them does not read.
    long line = 0;
    const std::string bad = replace_line(text, "T  #8 4 2 0 0 0  #8 2 0 0 0 0  #8 4 0 0 0 0",
                                         "T  #99 4 2 0 0 0  #8 2 0 0 0 0  #8 4 0 0 0 0", &line);
    std::unique_ptr<CKT_Building> b;
    const std::string report = read(bad, b);
    EXPECT_NE(report.find("lines " + std::to_string(line) + "-" + std::to_string(line + 5) + ")"), std::string::npos)
        << report;
}

TEST_F(BeamDrawingText, ABlockWithoutSheetsPerRowTakesOneAndSaysSo) {
    long line = 0;
    const std::string bad =
        replace_line(fixture(), "3                                   // 圖紙排列時之每列張數", "0", &line);
    std::unique_ptr<CKT_Building> b;
    ASSERT_EQ(read(bad, b), "");
    EXPECT_EQ(b->get_DrawCtl_Beam()->get_Sheets_Per_Row(), 1);
    const std::string report = inq_talm_report(*b).str();
    EXPECT_NE(report.find("圖紙排列時之每列張數 0 不合理, 改為 1 (line " + std::to_string(line) + ")"),
              std::string::npos)
        << report;
    EXPECT_EQ(drawings(*b).size(), 3u);
}

TEST_F(BeamDrawingText, HeaderWithMoreFieldsReadsAndAFileWithoutTheBlockReadsNone) {
    const std::string header1 = "      3F    2   2             0.00    0.00                 10.00  500.00";
    std::unique_ptr<CKT_Building> b;
    ASSERT_EQ(read(replace_line(fixture(), header1, header1 + " 99", nullptr), b), "");
    EXPECT_EQ(drawings(*b).size(), 3u);

    const std::string text = fixture();
    const std::string without = text.substr(0, text.find("\n$VORN_TALM DRAWING_FLOORS_BEAMS") + 1);
    ASSERT_EQ(read(without, b), "");
    EXPECT_TRUE(drawings(*b).empty());
    EXPECT_EQ(inq_talm_report(*b).str().find("DRAWING_FLOORS_BEAMS"), std::string::npos);
    // Written again, the building carries an empty block.
    b->get_DrawCtl_Beam()->set_Sheets_Per_Row(5);
    b->get_DrawCtl_Beam()->set_sheet_data(3200, 2400);
    const std::string out = written(*b);
    EXPECT_EQ(block_of(out),
              "$VORN_TALM DRAWING_FLOORS_BEAMS     // 各樓層要繪圖之梁資料\n"
              "5                                   // 圖紙排列時之每列張數\n" +
                  std::string(" 50.0 3200.0 2400.0                   // 比例尺 圖紙寬\t圖紙高\n"));
}

TEST_F(BeamDrawingText, CommentsStandOnceAndNamesStayOneField) {
    std::unique_ptr<CKT_Building> b;
    ASSERT_EQ(read(fixture(), b), "");
    // A third sheet, a model name with a blank, an empty model name and a
    // drawing on no story.
    auto* sheet = new CKT_DrawSheet_Beam;
    sheet->set_name("梁 3");
    auto* drawing = new CKT_DrawBeams;
    drawing->set_floor_start(b->get_floor("2F"), 1);
    auto* a = new CKT_DrawSpan;
    a->set_name("A 1");
    a->set_model_name("B 7");
    a->set_dimension(30, 50);
    a->set_Length_C2C(500);
    auto* c = new CKT_DrawSpan;
    c->set_name("A2");
    c->set_model_name("");
    c->set_dimension(30, 50);
    c->set_Length_C2C(500);
    ASSERT_EQ(drawing->add_record(a), 1);
    ASSERT_EQ(drawing->add_record(c), 1);
    ASSERT_EQ(sheet->add_record(drawing), 1);
    auto* lost = new CKT_DrawBeams;
    ASSERT_EQ(sheet->add_record(lost), 1);
    b->get_DrawCtl_Beam()->add_record(sheet);

    const std::string out = written(*b);
    size_t count = 0;
    for (size_t at = out.find("//VORN之梁配筋圖"); at != std::string::npos; at = out.find("//VORN之梁配筋圖", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(out.find("// 圖紙名稱"), out.rfind("// 圖紙名稱"));
    // The drawing on no story is left out of the sheet's count.
    EXPECT_NE(out.find("\"梁 3\"\n1 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("\"A 1\"    \"B 7\""), std::string::npos) << out;
    EXPECT_NE(out.find("\"A2\"      nil"), std::string::npos) << out;

    // Read again, the names come back whole and the empty model name is "nil".
    std::unique_ptr<CKT_Building> again;
    const std::string path = m_dir.file("again.txt");
    vorn_test::write_bytes(path, vorn::utf8_to_cp950(out));
    again = std::make_unique<CKT_Building>();
    ASSERT_EQ(vorn_test::read_text_model_over(*again, path), "");
    const std::vector<CKT_DrawBeams*> d = drawings(*again);
    ASSERT_EQ(d.size(), 4u);
    EXPECT_EQ(sheets(*again)[2]->get_name(), "梁 3");
    EXPECT_EQ(d[3]->get_DrawSpan(0)->get_name(), "A 1");
    EXPECT_EQ(d[3]->get_DrawSpan(0)->get_model_name(), "B 7");
    EXPECT_EQ(d[3]->get_DrawSpan(1)->get_model_name(), "nil");
}

// ---- merge -----------------------------------------------------------------------------------

// Stories 2F and 1F with RC beams B1 and B2 side by side on each.
std::unique_ptr<CKT_Building> two_story_model(std::map<std::string, CKT_Beam_RC*>& beams, bool with_1F = true) {
    vorn_test::model_builder builder;
    builder.story("2F", 320);
    if (with_1F) builder.story("1F", 400);
    auto b = builder.dummy_base().build();
    auto* section = vorn_test::add_frame_section_rect(*b, "G40X70", 40, 70);
    const double levels[] = {720, 400};
    for (int s = 0; s < (with_1F ? 2 : 1); ++s) {
        const char* story = s == 0 ? "2F" : "1F";
        CKT_Joint* j[3];
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string(story) + "-" + std::to_string(i);
            j[i] = vorn_test::add_joint_at(*b, name.c_str(), MKT_Vector3d(600.0 * i, 0, levels[s]));
        }
        for (int i = 0; i < 2; ++i) {
            const std::string name = "B" + std::to_string(i + 1);
            beams[std::string(story) + name] =
                vorn_test::add_line_member<CKT_Beam_RC>(*b->get_floor(story), name.c_str(), j[i], j[i + 1], section);
        }
    }
    return b;
}

TEST(BeamDrawingMerge, SheetsMoveOverWithTheirSpansOnTheMatchedBeams) {
    std::map<std::string, CKT_Beam_RC*> src_beams, des_beams;
    auto source = two_story_model(src_beams);
    auto destination = two_story_model(des_beams, false);  // no 1F
    // Source: one sheet, a drawing on 2F (spans on B1 and "nil"), a drawing on 1F.
    auto* sheet = new CKT_DrawSheet_Beam;
    sheet->set_name("p-1");
    auto* on2F = new CKT_DrawBeams;
    on2F->set_floor_start(source->get_floor("2F"), 1);
    auto* s1 = new CKT_DrawSpan;
    s1->set_name("G1");
    s1->set_model_name("OLD");
    s1->get_support_LD().set(CVORN_Support::TYPE_B, src_beams["2FB2"], 40, 70);
    auto* s2 = new CKT_DrawSpan;
    s2->set_name("x");
    s2->set_model_name("nil");
    s2->get_support_LD().set(CVORN_Support::TYPE_C, nullptr, 60, 60);
    ASSERT_EQ(on2F->add_record(s1), 1);
    ASSERT_EQ(on2F->add_record(s2), 1);
    s1->set_Beam_RCs({src_beams["2FB1"]});
    auto* on1F = new CKT_DrawBeams;
    on1F->set_floor_start(source->get_floor("1F"), 1);
    ASSERT_EQ(sheet->add_record(on2F), 1);
    ASSERT_EQ(sheet->add_record(on1F), 1);
    source->get_DrawCtl_Beam()->add_record(sheet);

    CTALM_Building2 pair(destination.get(), source.get(), "source.TALM");
    pair.mo_Beams[src_beams["2FB1"]] = des_beams["2FB1"];
    CString report;
    merge_DRAWING_BEAM(*destination, pair, report);

    std::vector<CKT_DrawSheet*> left;
    source->get_DrawCtl_Beam()->get_DrawSheets(left);
    EXPECT_TRUE(left.empty());
    std::vector<CKT_DrawBeams*> d;
    destination->get_DrawCtl_Beam()->get_DrawBeams(d);
    ASSERT_EQ(d.size(), 1u);  // the 1F drawing had no story to go to
    EXPECT_EQ(d[0]->get_floor_start(), destination->get_floor("2F"));
    EXPECT_EQ(s1->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{des_beams["2FB1"]}));
    EXPECT_EQ(s1->get_model_name(), "B1");  // no match carried its old name
    std::vector<CKT_DrawSpan*> linked;
    des_beams["2FB1"]->get_DrawSpans_Exclusive(linked);
    EXPECT_EQ(linked, (std::vector<CKT_DrawSpan*>{s1}));
    // A support member without a match: none; a support without a member stays.
    EXPECT_EQ(s1->get_support_LD().get_type(), CVORN_Support::TYPE_X);
    EXPECT_EQ(s1->get_support_LD().get_member(), nullptr);
    EXPECT_EQ(s2->get_support_LD().get_type(), CVORN_Support::TYPE_C);
    EXPECT_EQ(d[0]->get_entity_attributes(), &destination->get_DrawCtl_Beam()->get_array_entity_attribute());
    EXPECT_NE(report.Find("梁配筋圖: 併入圖紙 1 張, 連續梁 1 組, 梁跨 2 跨"), -1) << report.GetString();
    EXPECT_NE(report.Find("本模型無此樓層, 未併入 1 組"), -1) << report.GetString();
    // The source building goes first, as the merge command's does.
    source.reset();
    EXPECT_EQ(s1->inq_beam_RCs().size(), 1u);
}

// A merged sheet whose name the model has already takes the next free
// number of its story, by the rule new sheets are numbered by; a name the
// model has not stays. No two sheets share a name after the merge.
TEST(BeamDrawingMerge, AMergedSheetWhoseNameIsTakenTakesTheNextFreeOne) {
    std::map<std::string, CKT_Beam_RC*> src_beams, des_beams;
    auto source = two_story_model(src_beams);
    auto destination = two_story_model(des_beams);
    auto add_sheet = [](CKT_Building& b, const char* name) {
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name(name);
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(b.get_floor("2F"), 1);
        EXPECT_EQ(sheet->add_record(d), 1);
        b.get_DrawCtl_Beam()->add_record(sheet);
    };
    for (const char* name : {"2F-1", "2F-2"}) add_sheet(*destination, name);
    // "2F-3" is free when it comes, but the renamed "2F-2" took it first.
    for (const char* name : {"2F-2", "梁 A", "2F-3"}) add_sheet(*source, name);

    CTALM_Building2 pair(destination.get(), source.get(), "source.TALM");
    CString report;
    merge_DRAWING_BEAM(*destination, pair, report);

    std::vector<CKT_DrawSheet*> all;
    destination->get_DrawCtl_Beam()->get_DrawSheets(all);
    std::vector<std::string> names;
    for (CKT_DrawSheet* sheet : all) names.push_back(sheet->get_name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"2F-1", "2F-2", "2F-3", "梁 A", "2F-5"}));
    EXPECT_NE(report.Find("梁配筋圖: 併入圖紙 3 張, 連續梁 3 組, 梁跨 0 跨, 圖紙同名改名: 2F-2 → 2F-3, 2F-3 → 2F-5\n"),
              -1)
        << report.GetString();
    // Without a clash the report says nothing of names.
    auto again = two_story_model(src_beams);
    add_sheet(*again, "2F-9");
    CTALM_Building2 other(destination.get(), again.get(), "again.TALM");
    CString quiet;
    merge_DRAWING_BEAM(*destination, other, quiet);
    EXPECT_EQ(quiet.Find("圖紙同名改名"), -1) << quiet.GetString();
    destination->get_DrawCtl_Beam()->get_DrawSheets(all);
    EXPECT_EQ(all.back()->get_name(), "2F-9");
}

}  // namespace

// The walk for the beam drawings below a record takes a collection's first
// item too (a collection's field 0 is its first item, not itself), and a
// sheet's drawings in their order; the merge and the writer walk the same way.
TEST(BeamDrawingWalk, EveryDrawingBelowARecordCollectionsFirstItemIncluded) {
    CRecords<CKT_DrawBeams*> list;
    auto* first = new CKT_DrawBeams;
    auto* second = new CKT_DrawBeams;
    ASSERT_TRUE(list.add_record(first));
    ASSERT_TRUE(list.add_record(second));
    std::vector<CKT_DrawBeams*> found;
    beam_drawing_talm::drawings_below(&list, found);
    EXPECT_EQ(found, (std::vector<CKT_DrawBeams*>{first, second}));

    CKT_DrawSheet_Beam sheet;
    auto* a = new CKT_DrawBeams;
    auto* b = new CKT_DrawBeams;
    ASSERT_TRUE(sheet.add_record(a));
    ASSERT_TRUE(sheet.add_record(b));
    found.clear();
    beam_drawing_talm::drawings_below(&sheet, found);
    EXPECT_EQ(found, (std::vector<CKT_DrawBeams*>{a, b}));
}

// The scale field beside the sheet size: the sheets' scale, read back with
// the file; 1.0 (what files wrote before they kept the scale) or a field
// that is no scale keeps the scale in force, 1:50 of a new building.
TEST_F(BeamDrawingText, TheSheetsScaleComesBackWithTheFile) {
    const std::string line = " 50.0 840.0 594.0                   // 比例尺 圖紙寬\t圖紙高";
    const struct {
        const char* field;
        double scale;
    } cases[] = {{"100.0", 100.0}, {"62.5", 62.5}, {"1.0", 50.0}, {"-", 50.0}, {"2000", 50.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        std::unique_ptr<CKT_Building> b;
        ASSERT_EQ(read(replace_line(fixture(), line, std::string(c.field) + " 840.0 594.0", nullptr), b), "");
        EXPECT_EQ(b->get_DrawCtl_Beam()->get_scale(), c.scale);
        EXPECT_EQ(b->get_DrawCtl_Beam()->get_dimension().x, 840.0);
        CString written;
        written.Format("%.1f", c.scale);
        EXPECT_EQ(b->get_DrawCtl_Beam()->scale_text(), written);
    }
}
