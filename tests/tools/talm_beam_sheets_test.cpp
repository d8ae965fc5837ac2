// "RC.DrawSheet_Beam.Create" run by talm on the designed demo: the drawings
// of every floor group by floor and by frame line in the continuous
// elevation, the section formats and the table, written by block to DXF
// (ezdxf: one block per drawing, each inside its sheet's frame, none over
// another, only the beam drawing layers); two processes write the same text
// model file; a design after the creation updates the drawings and writes
// the report of the groups to its log; bad settings fail and say why; bars
// set by hand survive sheets made again (added or replaced), a typed range
// left out is 1, a new scale lays the older sheets out again, and every
// format prints clean at every scale and paper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"
#include "text_codec.h"

namespace {

vorn_test::ProcessRun talm(const std::vector<std::string>& args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// talm's first argument: the test's copy of the demo with its RC beams
// designed (once for the whole program).
std::vector<std::string> designed_demo(const vorn_test::TempDir& dir) {
    return {vorn_test::copy_shared_designed_demo(TALM_EXE, TALM_DEMO_DIR, dir,
                                                 {.columns = false, .column_sheets = false, .beam_sheets = false})};
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The layers of the beam drawing controller's entity kinds.
const char* const kLayers =
    "圖框 梁邊界線 梁柱截斷記號 副梁線 截斷符號 主筋線 主筋文字引線 主筋文字 主筋尺寸標註-字串 "
    "主筋尺寸標註-線性 剪力筋線 剪力筋文字引線 剪力筋文字 扭力筋線 '扭力筋文字引線 no use' 扭力筋文字 "
    "梁跨名稱 摘要資訊 醒目標記線 牆線 3斷面-梁跨名 3斷面-一般文字 3斷面-梁斷面線 3斷面-網格線 "
    "3斷面-箍筋線-主筋點 3斷面表-網格線 3斷面表-梁跨文字 搭接標線 搭接標字 版邊界線 梁跨名稱底線 "
    "邊界線-梁支撐外線 邊界線-梁支撐內線 coupler 鋼柱.外線 鋼柱.內線 鋼柱加勁版 Defpoints";

struct Case {
    const char* name;
    const char* create;
    // The least clear distance between two drawings (cm): the rows and the
    // drawings of a row keep the gap of the settings, drawn at the sheets'
    // scale (1 cm on paper, 50 cm at 1:50); the section cells and the table
    // share their edges.
    const char* gap;
    bool dimensions;  // the format draws bar cut-off dimensions
};

}  // namespace

TEST(TalmBeamSheets, EveryFormatByFloorAndByFrameLandsInsideItsSheets) {
    const Case cases[] = {
        {"elevation by floor", "format=0;nesting=1;", "40", true},
        {"elevation by frame", "format=0;nesting=0;", "40", true},
        {"three sections by floor", "format=1;nesting=1;", "0", false},
        {"one section by floor", "format=3;nesting=1;", "0", false},
        {"three sections by frame", "format=1;nesting=0;", "0", false},
        {"table", "format=2;nesting=0;", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vorn_test::TempDir dir;
        std::vector<std::string> args = designed_demo(dir);
        args.insert(args.end(), {"--run", std::string("RC.DrawSheet_Beam.Create groups=all;frames=all;") + c.create,
                                 "--run", "RC.DrawBeams.export.DWG file=sheets.dxf;mode=0;by_block=1;",
                                 "--run", "Export_VORN_TALM path=" + dir.file("t.txt") + "; binary=no;"});
        const vorn_test::ProcessRun run = talm(args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = vorn::cp950_to_utf8(read(dir.file("t.txt")));
        const size_t drawings = count(text, "$VORN_TALM BEAMS");
        ASSERT_GT(drawings, 0u);
        EXPECT_GT(count(text, "$VORN_TALM BEAM-PAGE"), 0u);
        const std::string check = std::string("/usr/bin/python3 ") + BEAM_SHEETS_CHECK + " --gap " + c.gap + " " +
                                  dir.file("sheets.dxf") + " " + std::to_string(drawings) + " " + kLayers + " > " +
                                  dir.file("check.txt");
        EXPECT_EQ(std::system(check.c_str()), 0) << read(dir.file("check.txt"));
        // "OK <blocks> <dimensions>": the elevations' cut-off dimensions
        // are DIMENSION entities.
        const std::string checked = read(dir.file("check.txt"));
        if (c.dimensions) { EXPECT_EQ(checked.find(" 0\n"), std::string::npos) << checked; }
    }
}

TEST(TalmBeamSheets, SheetsTakeTheScaleAndPaperGiven) {
    // A3 at 1:100: frames of 420 x 297 mm times 100, in cm.
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;scale=100;paper=A3;",
                             "--run", "RC.DrawBeams.export.DWG file=sheets.dxf;mode=0;by_block=1;", "--run",
                             "Export_VORN_TALM path=" + dir.file("t.txt") + "; binary=no;"});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t drawings = count(vorn::cp950_to_utf8(read(dir.file("t.txt"))), "$VORN_TALM BEAMS");
    const std::string check = std::string("/usr/bin/python3 ") + BEAM_SHEETS_CHECK + " --gap 80 --frame 4200x2970 " +
                              dir.file("sheets.dxf") + " " + std::to_string(drawings) + " " + kLayers + " > " +
                              dir.file("check.txt");
    EXPECT_EQ(std::system(check.c_str()), 0) << read(dir.file("check.txt"));
}

// Every format on one set of sheets per building, scale and paper, written
// one DXF a sheet and measured as printed (sheet_print_check.py beside the
// sheet checker): no text below 2 mm, none touching another, none crossed
// by a line, none past its sheet's frame, nothing in the sheet's 10 mm
// margin, every sheet with its list of spans, and nothing for ezdxf's
// audit to fix. The demo at 1:20 to 1:100 on A1 and A3, and a building of
// uneven bays (tests/fixtures/uneven_building: short and long spans,
// secondary beams chained over girders, a 3.5 m span) in the elevation at
// 1:30 to 1:100 and in the table, which comes out alike at every scale, and
// one whose girders change depth along their lines in the elevation, and
// a set-back one of seven stories with girders of many depths.
TEST(TalmBeamSheets, EveryScaleFormatAndPaperPrintsClean) {
    const std::string uneven = std::string(TALM_FIXTURES_DIR) + "/uneven_building";
    const struct {
        const char* building;  // the model's files: <building>.e2k, .s3d
        const char* scale;
        const char* paper;
        const char* paper_mm;
        std::vector<const char*> formats;
        bool margin;  // nothing in the 10 mm margin
        bool by_frame = false;  // the elevation by frame line, else by floor
    } cases[] = {
        {"demo", "20", "A1", "841x594", {"0", "1", "2", "3"}, true},
        {"demo", "30", "A1", "841x594", {"0", "1", "2", "3"}, true},
        {"demo", "100", "A1", "841x594", {"0", "1", "2", "3"}, true},
        {"demo", "30", "A3", "420x297", {"0", "1", "2", "3"}, true},
        {"demo", "50", "A3", "420x297", {"0", "1", "2", "3"}, true},
        {"demo", "100", "A3", "420x297", {"0", "1", "2", "3"}, true},
        {"uneven", "30", "A1", "841x594", {"0", "2"}, true},
        {"uneven", "50", "A3", "420x297", {"0"}, true},
        // Bar texts beside the columns' break marks at short spans.
        {"uneven", "75", "A1", "841x594", {"0"}, true},
        // Span names wider than their spans, under one another; names of
        // a floor group longer than a story's alone (by floor and by frame).
        {"uneven", "100", "A3", "420x297", {"0", "2"}, true},
        {"uneven", "100", "A3", "420x297", {"0"}, true, true},
        // Girders of different depths meeting at the supports, a cantilever
        // on a deeper girder, a transfer girder (tests/fixtures/mixed_depths).
        {"mixed", "30", "A1", "841x594", {"0"}, true},
        {"mixed", "50", "A3", "420x297", {"0"}, true},
        // Its 1.2 m bay: three bar texts a face, each longer than the bay
        // is clear, led out over the supports.
        {"mixed", "100", "A3", "420x297", {"0"}, true},
        // Seven stories set back, a 2 m bay by a 7.5 m one, girders 50 to
        // 160 deep, circular columns (tests/fixtures/setback_building): a
        // short span's side-bar text beside the next span's, and rows under
        // the beams hanging from bottoms 45 cm apart.
        {"setback", "50", "A1", "841x594", {"0"}, true},
        // Its 2 m bay's middle bar text led out of it, span names in rows,
        // a side-bar leader through the bottom texts of a 9 m span.
        {"setback", "100", "A1", "841x594", {"0"}, true},
        // A 3.5 m span's bottom-left text beside a girder 45 cm deeper: the
        // level step's dimension and the break mark of the column under
        // the girder take its rows, and it goes a row further out.
        {"setback", "75", "A1", "841x594", {"0"}, true},
    };
    const std::string checker =
        (std::filesystem::path(BEAM_SHEETS_CHECK).parent_path() / "sheet_print_check.py").string();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.building) + " 1:" + c.scale + " " + c.paper + (c.by_frame ? " by frame" : ""));
        vorn_test::TempDir dir;
        const bool demo = std::string(c.building) == "demo";
        const std::string building = c.building;
        const std::string folder = demo                  ? std::string(TALM_DEMO_DIR)
                                   : building == "mixed"   ? std::string(TALM_FIXTURES_DIR) + "/mixed_depths"
                                   : building == "setback" ? std::string(TALM_FIXTURES_DIR) + "/setback_building"
                                                           : uneven;
        std::vector<std::string> args{vorn_test::copy_shared_designed_demo(
            TALM_EXE, folder, dir,
            {.columns = false, .column_sheets = false, .beam_sheets = false, .model = c.building})};
        const std::string sheet = std::string("scale=") + c.scale + ";paper=" + c.paper + ";";
        bool first = true;
        for (const char* format : c.formats) {
            const std::string nesting = std::string(format) == "2" || c.by_frame ? "nesting=0;" : "nesting=1;";
            args.insert(args.end(), {"--run", std::string("RC.DrawSheet_Beam.Create groups=all;format=") + format +
                                                  ";" + nesting + (first ? "" : "existing=add;") + sheet});
            first = false;
        }
        args.insert(args.end(), {"--run", "RC.DrawBeams.export.DWG file=p.dxf;mode=1;"});
        const vorn_test::ProcessRun run = talm(args, dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        std::string files;
        size_t sheets = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (name.size() > 5 && name[0] == 'p' && name.substr(name.size() - 4) == ".dxf") {
                files += " " + entry.path().string();
                ++sheets;
            }
        }
        ASSERT_GE(sheets, c.formats.size());
        const std::string check = std::string("/usr/bin/python3 ") + checker +
                                  " --require-zero --require-inside --require-audit --require-layer 摘要資訊 --list" +
                                  (c.margin ? " --margin 10 --require-margin" : "") + " --paper " + c.paper_mm +
                                  files + " > " + dir.file("print.txt") + " 2>&1";
        EXPECT_EQ(std::system(check.c_str()), 0) << read(dir.file("print.txt"));
    }
}

TEST(TalmBeamSheets, TwoProcessesWriteTheSameTextModelFile) {
    std::string first;
    for (int i = 0; i < 2; ++i) {
        vorn_test::TempDir dir;
        std::vector<std::string> args = designed_demo(dir);
        args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;frames=all;format=0;nesting=0;",
                                 "--run", "RC.DrawSheet_Beam.Create groups=all;format=3;nesting=1;existing=add;",
                                 "--run", "Export_VORN_TALM path=" + dir.file("t.txt") + "; binary=no;"});
        const vorn_test::ProcessRun run = talm(args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        std::string text = read(dir.file("t.txt"));
        // The file names its own folder: the same in both runs but for it.
        const std::string folder = dir.path().string();
        for (size_t at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
            text.replace(at, folder.size(), "DIR");
        if (i == 0)
            first = text;
        else
            EXPECT_TRUE(text == first);
    }
}

TEST(TalmBeamSheets, DesignAfterCreationUpdatesTheDrawingsAndReports) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--run",
                             "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;"});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string log = read(dir.file("log.txt"));
    EXPECT_TRUE(contains(log, "相關梁群組已經更新,細項如下:\n")) << log;
    EXPECT_TRUE(contains(log, "      樓層      梁群組    相關構架梁跨:\n"));
    EXPECT_TRUE(contains(log, "*** 梁配筋圖已經更新:\n"));
}

TEST(TalmBeamSheets, BadSettingsFailAndSayWhy) {
    const struct {
        const char* args;
        const char* said;
    } cases[] = {
        // Range 3 copies from the drawings: without any, no span is drawn again.
        {"range=3;", "新增梁配筋圖跨數= 0"},
        {"girder=0;beam=0;", "未勾選大梁或小梁"},
        {"groups=NOSUCH;", "no floor group NOSUCH"},
        {"frames=NOSUCH;nesting=0;", "no frame NOSUCH"},
        {"format=7;", "format 0, 1, 2 or 3"},
        // The sheets' scale and paper name the setting refused; they are
        // read before anything is made or changed.
        {"scale=0;", "比例尺 1:0 不合理"},
        {"scale=-50;", "比例尺 1:-50 不合理"},
        {"scale=1500;", "比例尺 1:1500 不合理"},
        {"scale=fifty;", "scale=fifty"},
        {"paper=90x60;", "圖紙尺寸 90 x 60 mm 不合理"},
        {"paper=B5;", "paper=B5"},
        {"existing=keep;", "existing=keep: replace or add"},
        // A paper smaller than one drawing: what does not fit is not placed.
        {"range=1;scale=50;paper=150x100;format=0;nesting=1;", "chosen spans not placed"},
        {"range=1;scale=50;paper=150x100;format=1;nesting=1;", "not placed"},
        // A scale at which the elevation's texts find no room: the
        // drawings are named and not placed, never drawn over.
        {"range=1;scale=500;format=0;nesting=1;", "find no room at 1:500"},
        // A table that cannot narrow to the paper's width: nothing drawn over.
        {"range=1;scale=50;paper=250x400;format=2;", "not placed: the beam table"},
    };
    vorn_test::TempDir dir;
    const std::vector<std::string> demo = designed_demo(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::vector<std::string> args = demo;
        args.insert(args.end(), {"--run", std::string("RC.DrawSheet_Beam.Create ") + c.args, "--run",
                                 "Export_VORN_TALM path=" + dir.file("bad.txt") + "; binary=no;"});
        const vorn_test::ProcessRun run = talm(args, dir);
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(contains(run.err, c.said)) << run.err;
    }
}

namespace {

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}

size_t count_lines(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<size_t>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace

// 2F B1's bottom bars set by hand in the span editor, in the demo drawn and
// then numbered (the edit goes to every span of its beam group); then the sheets made
// again by each range, adding and replacing: the edit is where it was, and a
// span drawn anew of the same beam carries it. The rows the edit changed in
// the TYPE_K dump are the lines of the edited dump that the unedited one
// lacks. The bottom set by hand meets the group's need, or the editor
// refuses it: its middle asks 21.19 cm2 (3F B4's, on XX-2: flexure 16.77 of
// COMB2 and a quarter of Al,min 17.68, 4.42), which 5-#8 (25.34) meets and
// 4-#8 (20.27) does not.
TEST(TalmBeamSheets, HandSetBarsSurviveSheetsMadeAgain) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    // talm runs a script after the --run commands: the dumps are in the
    // scripts, after what they show.
    {
        std::ofstream number(dir.file("number.talm"));
        number << "run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n"
               << "run Drawing_Dump record=/;form=TYPE_K;file=" << dir.file("k0.txt") << ";\n";
        std::ofstream edit(dir.file("edit.talm"));
        edit << "select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nset 2.4 Btm外=#8, 5\n"
                "press 計算\nend\n"
             << "run Drawing_Dump record=/;form=TYPE_K;file=" << dir.file("k1.txt") << ";\n";
    }
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--save",
                             dir.file("drawn.TALM")});
    const vorn_test::ProcessRun made = talm(args, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    const vorn_test::ProcessRun numbered =
        talm({dir.file("drawn.TALM"), "--script", dir.file("number.talm"), "--save", dir.file("numbered.TALM")}, dir);
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    const vorn_test::ProcessRun edited_run =
        talm({dir.file("numbered.TALM"), "--script", dir.file("edit.talm"), "--save", dir.file("edited.TALM")}, dir);
    ASSERT_EQ(edited_run.status, 0) << edited_run.err;
    const std::vector<std::string> drawn = lines_of(read(dir.file("k0.txt")));
    const std::vector<std::string> edited = lines_of(read(dir.file("k1.txt")));
    std::vector<std::string> edit;
    // The bar rows only (TOP1, BOT1, ...): a redraw also renames spans.
    for (const std::string& line : edited)
        if ((line.rfind("TOP", 0) == 0 || line.rfind("BOT", 0) == 0) && line.find(".req") == std::string::npos &&
            count_lines(drawn, line) == 0 && std::find(edit.begin(), edit.end(), line) == edit.end())
            edit.push_back(line);
    ASSERT_FALSE(edit.empty()) << "the edit changed no row of the dump\n" << edited_run.out << edited_run.err;
    const size_t blocks = count(read(dir.file("k1.txt")), "F.NO=");

    const struct {
        const char* name;
        const char* create;
        // How many times each edited row is there after, per time before:
        // the old drawings kept and a new span of the same beam carrying it;
        // 0 at least once per time before (range 3 draws one beam of each
        // group number again, not necessarily the one edited); -1 at least
        // once (range 3 replacing leaves one span a group number).
        int times;
        bool replaced;
        bool same_blocks;
    } cases[] = {
        {"range 3 added", "range=3;existing=add;", 0, false, false},
        {"range 1 added", "range=1;existing=add;", 2, false, false},
        {"range 1 replacing", "existing=replace;", 1, true, true},
        {"range 3 replacing", "range=3;existing=replace;", -1, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dump = dir.file("k2.txt");
        std::filesystem::remove(dump);
        const vorn_test::ProcessRun run =
            talm({dir.file("edited.TALM"), "--run",
                  std::string("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;") + c.create, "--run",
                  "Drawing_Dump record=/;form=TYPE_K;file=" + dump + ";"},
                 dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const std::string text = read(dump);
        const std::vector<std::string> after = lines_of(text);
        for (const std::string& line : edit) {
            const size_t before = count_lines(edited, line), now = count_lines(after, line);
            if (c.times < 0) {
                // The row up to its first span's bars: a drawing of one span
                // of the group has that much of it.
                const size_t second = line.find('#', line.find('#') + 1);
                std::string first_span = line.substr(0, second == std::string::npos ? line.size() : second);
                while (!first_span.empty() && first_span.back() == ' ') first_span.pop_back();
                bool found = false;
                for (const std::string& row : after) found = found || row.rfind(first_span, 0) == 0;
                EXPECT_TRUE(found) << first_span;
            } else if (c.times == 0) {
                EXPECT_GE(now, before) << line;
            } else {
                EXPECT_EQ(now, static_cast<size_t>(c.times) * before) << line;
            }
        }
        if (c.same_blocks) { EXPECT_EQ(count(text, "F.NO="), blocks); }
        EXPECT_EQ(contains(run.out + run.err, "取代梁配筋圖 "), c.replaced) << run.out << run.err;
    }

    // Left unsaid, what becomes of the drawings there is not guessed.
    const vorn_test::ProcessRun unsaid =
        talm({dir.file("edited.TALM"), "--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"}, dir);
    EXPECT_NE(unsaid.status, 0);
    EXPECT_TRUE(contains(unsaid.err, "existing=replace")) << unsaid.err;
}

// A typed run's range left out is range 1, whatever a run before chose: on
// a model without drawings range 3 has nothing to copy, range 1 draws.
TEST(TalmBeamSheets, RangeLeftOutIsOneAfterARangeThreeRun) {
    vorn_test::TempDir dir;
    const std::vector<std::string> demo = designed_demo(dir);
    std::vector<std::string> three = demo;
    three.insert(three.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;range=3;"});
    const vorn_test::ProcessRun first = talm(three, dir);
    EXPECT_NE(first.status, 0);
    EXPECT_TRUE(contains(first.err, "新增梁配筋圖跨數= 0")) << first.err;
    std::vector<std::string> plain = demo;
    plain.insert(plain.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"});
    const vorn_test::ProcessRun second = talm(plain, dir);
    EXPECT_EQ(second.status, 0) << second.err;
}

// Sheets made at 1:50, then more at 1:100 beside them: the older sheets are
// laid out again at 1:100, so every drawing lies inside a 1:100 frame with
// the 1:100 gap and none over another.
TEST(TalmBeamSheets, AScaleChangeLaysTheOlderSheetsOutAgain) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--run",
                             "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;scale=100;existing=add;",
                             "--run", "RC.DrawBeams.export.DWG file=sheets.dxf;mode=0;by_block=1;", "--run",
                             "Export_VORN_TALM path=" + dir.file("t.txt") + "; binary=no;"});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t drawings = count(vorn::cp950_to_utf8(read(dir.file("t.txt"))), "$VORN_TALM BEAMS");
    ASSERT_GT(drawings, 0u);
    const std::string check = std::string("/usr/bin/python3 ") + BEAM_SHEETS_CHECK + " --gap 80 --frame 8410x5940 " +
                              dir.file("sheets.dxf") + " " + std::to_string(drawings) + " " + kLayers + " > " +
                              dir.file("check.txt");
    EXPECT_EQ(std::system(check.c_str()), 0) << read(dir.file("check.txt"));
}

namespace {

// A TYPE_K dump by block ("F.NO=<frame> <story>", one block each in the
// demo) and span: each row's fields of the span (the 30 characters after
// the 14 of the label).
using TypeK_Span = std::map<std::string, std::string>;
using TypeK = std::map<std::string, std::vector<std::vector<TypeK_Span>>>;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TypeK read_type_k(const std::string& text) {
    TypeK out;
    std::vector<TypeK_Span>* block = nullptr;
    for (const std::string& line : lines_of(text)) {
        if (line.rfind("F.NO=", 0) == 0) {
            std::istringstream in(line);
            std::string frame, story;
            in >> frame >> story;
            size_t spans = 0;
            for (size_t at = line.find("\"("); at != std::string::npos; at = line.find("\"(", at + 2)) ++spans;
            out[frame + " " + story].emplace_back(spans);
            block = &out[frame + " " + story].back();
            continue;
        }
        const std::string label = trimmed(line.substr(0, std::min<size_t>(14, line.size())));
        if (!block || label.empty()) continue;
        for (size_t i = 0; i < block->size(); ++i)
            if (14 + 30 * i < line.size()) (*block)[i][label] = line.substr(14 + 30 * i, 30);
    }
    return out;
}

// The bars' area of a face's layer rows at place p (0 left, 1 middle, 2
// right) and the largest bar area among them, cm2.
double face_area(const TypeK_Span& span, const char* face, int p, double& largest) {
    static const std::map<std::string, double> kAreas{{"#3", 0.7133}, {"#4", 1.267}, {"#5", 1.986},
                                                      {"#6", 2.865},  {"#7", 3.871}, {"#8", 5.067},
                                                      {"#9", 6.469},  {"#10", 8.143}, {"#11", 10.07}};
    double area = 0.0;
    largest = 0.0;
    for (const auto& [label, fields] : span) {
        if (label.rfind(face, 0) != 0 || label.find(".req") != std::string::npos) continue;
        std::istringstream in(fields);
        std::string bar;
        long counts[3] = {};
        in >> bar >> counts[0] >> counts[1] >> counts[2];
        const auto it = kAreas.find(bar);
        if (it == kAreas.end() || counts[p] <= 0) continue;
        area += counts[p] * it->second;
        largest = std::max(largest, it->second);
    }
    return area;
}

double required(const TypeK_Span& span, const char* row, int p) {
    const auto it = span.find(row);
    if (it == span.end()) return 0.0;
    std::istringstream in(it->second);
    double v[3] = {};
    in >> v[0] >> v[1] >> v[2];
    return v[p];
}

// A layer row's bar and count at place p: "#7 3".
std::string layer_at(const TypeK_Span& span, const std::string& row, int p) {
    const auto it = span.find(row);
    if (it == span.end()) return {};
    std::istringstream in(it->second);
    std::string bar, counts[3];
    in >> bar >> counts[0] >> counts[1] >> counts[2];
    return bar + " " + counts[p];
}

// The bar layers of hand that base lacks, place by place: block, span, row
// (TOP1, BOT1, ...), place and what it holds there.
struct Hand_Field {
    std::string block;
    size_t span;
    std::string row;
    int place;
    std::string bars;
};
std::vector<Hand_Field> hand_fields(const TypeK& base, const TypeK& hand) {
    std::vector<Hand_Field> out;
    for (const auto& [key, blocks] : hand) {
        const auto was = base.find(key);
        for (size_t i = 0; i < blocks.front().size(); ++i)
            for (const auto& [row, fields] : blocks.front()[i]) {
                if ((row.rfind("TOP", 0) != 0 && row.rfind("BOT", 0) != 0) || row.find(".req") != std::string::npos)
                    continue;
                for (int p = 0; p < 3; ++p) {
                    const std::string bars = layer_at(blocks.front()[i], row, p);
                    const bool same = was != base.end() && i < was->second.front().size() &&
                                      layer_at(was->second.front()[i], row, p) == bars;
                    if (!same) out.push_back({key, i, row, p, bars});
                }
            }
    }
    return out;
}

size_t count_fields(const TypeK& dump, const Hand_Field& f) {
    size_t n = 0;
    const auto it = dump.find(f.block);
    if (it == dump.end()) return 0;
    for (const auto& block : it->second)
        if (f.span < block.size() && layer_at(block[f.span], f.row, f.place) == f.bars) ++n;
    return n;
}

}  // namespace

// Hand work of each kind on the drawn demo: 2F B1's bottom bars set in the
// span editor, a bar count of XX-2 3F read back from a TYPE_K file ("8.2
// Read") and a tie set on 2F B1; then each command that draws the sheets
// again, the TYPE_K import adding drawings of the same beams and the
// hand-worked file merged into the drawn one. The hand-set fields of the TYPE_K dump and the tie sets' SETA lines
// are there after (replacing: once; adding at a new scale, which lays the
// older sheets out again: the older ones and a new span of the same beam
// carrying them). After automatic numbering, every span drawn again keeps
// its own required areas (the ".req" fields it had before the numbering,
// not those of another member of its group) and carries at least them, and
// the run says what it carried.
TEST(TalmBeamSheets, HandWorkAndEachSpansNeedSurviveSheetsMadeAgain) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--run",
                             "Drawing_Dump record=/;form=TYPE_K;file=" + dir.file("k0.txt") + ";", "--save",
                             dir.file("drawn.TALM")});
    const vorn_test::ProcessRun drawn = talm(args, dir);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    // XX-2 3F's block with its second span's middle bottom count one more.
    {
        const std::string k0 = read(dir.file("k0.txt"));
        const size_t start = k0.find("F.NO=XX-2 3F");
        ASSERT_NE(start, std::string::npos);
        const size_t end = k0.find("\nF.NO=", start);
        std::vector<std::string> block = lines_of(k0.substr(start, end == std::string::npos ? end : end - start));
        bool edited = false;
        for (std::string& line : block) {
            if (line.rfind("BOT1", 0) != 0) continue;
            // Field 7: the second span's middle count.
            size_t at = 0;
            for (int field = 0; field <= 7; ++field) {
                at = line.find_first_not_of(' ', at);
                if (field < 7) at = line.find(' ', at);
            }
            const size_t after = line.find(' ', at);
            const long count = std::stol(line.substr(at, after - at));
            line.replace(at, after - at, std::to_string(count + 1));
            edited = true;
        }
        ASSERT_TRUE(edited);
        std::ofstream out(dir.file("edited.txt"));
        for (const std::string& line : block) out << line << "\n";
    }
    {
        std::ofstream hand(dir.file("hand.talm"));
        hand << "select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nset 8.2.1 Read Option=取代\n"
             << "input " << dir.file("edited.txt") << "\nanswer yes\npress 8.2 Read\npress 計算\nend\n"
             << "select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nset 2.4 Btm外=#8, 4\n"
                "press 計算\nend\n"
             // The drawing of 2F B1 named by story and member, as the manual does.
             << "select drawing 2F B1 span B1\nrun MemberRebar_BeamRC.RebarUseSet.input\nset 2.物件=3.水平繫筋箍\n"
                "set 5.中區=yes\n"
                "set 6.右區=yes\nset 7.上下位置=10\nset 8.開口方向=朝下\npress 新增\nend\n"
             << "run Drawing_Dump record=/;form=TYPE_K;file=" << dir.file("k1.txt") << ";\n"
             << "run Export_VORN_TALM path=" << dir.file("t1.txt") << "; binary=no;\n";
        std::ofstream number(dir.file("number.talm"));
        number << "run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n";
    }
    const vorn_test::ProcessRun handed =
        talm({dir.file("drawn.TALM"), "--script", dir.file("hand.talm"), "--save", dir.file("hand.TALM")}, dir);
    ASSERT_EQ(handed.status, 0) << handed.out << handed.err;
    const TypeK before = read_type_k(read(dir.file("k1.txt")));
    const std::vector<Hand_Field> hand = hand_fields(read_type_k(read(dir.file("k0.txt"))), before);
    // 2F B1's bottom (BOT1 of its span) and XX-2 3F's read count.
    ASSERT_GE(hand.size(), 2u) << handed.out;
    bool read_back = false;
    for (const Hand_Field& f : hand) read_back = read_back || (f.block == "F.NO=XX-2 3F" && f.row == "BOT1");
    ASSERT_TRUE(read_back) << handed.out;
    const size_t sets = count(read(dir.file("t1.txt")), "\nSETA ");
    ASSERT_GT(sets, 0u);
    const vorn_test::ProcessRun numbered =
        talm({dir.file("hand.TALM"), "--script", dir.file("number.talm"), "--save", dir.file("numbered.TALM")}, dir);
    ASSERT_EQ(numbered.status, 0) << numbered.err;

    const std::string sheets = "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;";
    const struct {
        const char* name;
        const char* model;
        std::string command;
        size_t times;  // each hand-set field and set line, per time before
        bool numbered;
        std::string then = "";  // a second command, after the first
    } cases[] = {
        {"range 1 replacing", "hand.TALM", sheets + "existing=replace;", 1, false},
        {"range 2 replacing", "hand.TALM", sheets + "range=2;existing=replace;", 1, false},
        {"added at 1:100 (the older sheets laid out again)", "hand.TALM", sheets + "existing=add;scale=100;", 2,
         false},
        {"numbered, range 1 replacing", "numbered.TALM", sheets + "existing=replace;", 1, true},
        {"numbered, range 2 replacing", "numbered.TALM", sheets + "range=2;existing=replace;", 1, true},
        // Drawn again beside them after the numbering (the new spans laid
        // from the groups' envelopes, the hand work carried), then
        // replacing: the envelope is no hand work, so nothing is refused
        // and the hand work is drawn once.
        {"numbered, added at 1:100, then replacing", "numbered.TALM", sheets + "existing=add;scale=100;", 1, true,
         sheets + "existing=replace;"},
        // The drawings as they were before the hand work read back beside them.
        {"the TYPE_K file of the drawings imported beside them", "hand.TALM",
         "RC.DrawBeams.Import file=k0.txt;format=simple;existing=add;", 1, false},
        // Their own TYPE_K file read back over them: what the file does not
        // carry (the tie set, the needs it prints rounded or not at all, the
        // walls) comes from the spans replaced.
        {"the TYPE_K file of the drawings imported over them", "hand.TALM",
         "RC.DrawBeams.Import file=" + dir.file("k1.txt") + ";format=simple;existing=replace;", 1, false},
        // The hand-worked file merged into the drawn one: its drawings in
        // place of those of the same beams.
        {"the hand-worked file merged, replacing", "drawn.TALM",
         "TALM.access file=" + dir.file("hand.TALM") + ";existing=replace;", 1, false},
        // Each beam drawn twice (a file added beside the other), then the
        // sheets drawn again replacing: the hand-set span gives the bars and
        // the tie set, whichever file came first.
        {"the drawn file added beside the hand-worked one, then replacing", "hand.TALM",
         "TALM.access file=" + dir.file("drawn.TALM") + ";existing=add;", 1, false, sheets + "existing=replace;"},
        {"the hand-worked file added beside the drawn one, then replacing", "drawn.TALM",
         "TALM.access file=" + dir.file("hand.TALM") + ";existing=add;", 1, false, sheets + "existing=replace;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dump = dir.file("k2.txt"), text = dir.file("t2.txt");
        std::filesystem::remove(dump);
        std::filesystem::remove(text);
        std::vector<std::string> args = {dir.file(c.model), "--run", c.command};
        if (!c.then.empty()) args.insert(args.end(), {"--run", c.then});
        args.insert(args.end(), {"--run", "Drawing_Dump record=/;form=TYPE_K;file=" + dump + ";", "--run",
                                 "Export_VORN_TALM path=" + text + "; binary=no;"});
        const vorn_test::ProcessRun run = talm(args, dir);
        ASSERT_EQ(run.status, 0) << run.err;
        const TypeK after = read_type_k(read(dump));
        for (const Hand_Field& f : hand)
            EXPECT_EQ(count_fields(after, f), c.times * count_fields(before, f))
                << f.block << " span " << f.span + 1 << " " << f.row << " at " << f.place << " [" << f.bars << "]";
        EXPECT_EQ(count(read(text), "\nSETA "), c.times * sets);
        if (c.command.find("existing=replace") != std::string::npos && c.command.find("Import") != std::string::npos) {
            // The spans' needs (rows A, R, W) and walls as they were.
            auto kept_rows = [](const std::string& t) {
                std::string out;
                for (const std::string& l : lines_of(t))
                    if (l.rfind("A  ", 0) == 0 || l.rfind("R  ", 0) == 0 || l.rfind("W  ", 0) == 0 ||
                        (!l.empty() && std::isdigit(static_cast<unsigned char>(l[0])) && l.find(", ") != std::string::npos))
                        out += l + "\n";
                return out;
            };
            EXPECT_EQ(kept_rows(read(text)), kept_rows(read(dir.file("t1.txt"))));
            EXPECT_TRUE(contains(run.out + run.err, "沿用原跨之繫筋組 ")) << run.out << run.err;
        }
        if (c.command.find("Import") != std::string::npos) continue;
        if (c.command.find("TALM.access") != std::string::npos && c.then.empty()) {
            // One drawing a continuous beam, as many as the hand-worked file has.
            EXPECT_EQ(count(read(text), "$VORN_TALM BEAMS"), count(read(dir.file("t1.txt")), "$VORN_TALM BEAMS"));
            continue;
        }
        EXPECT_TRUE(contains(run.out + run.err, "新跨沿用原跨配筋 ")) << run.out << run.err;
        if (!c.numbered) continue;
        EXPECT_TRUE(contains(run.out + run.err, "依編號群組包絡配筋")) << run.out << run.err;
        for (const auto& [key, blocks] : after) {
            const auto was = before.find(key);
            ASSERT_NE(was, before.end()) << key;
            for (size_t i = 0; i < blocks.front().size(); ++i)
                for (int p = 0; p < 3; ++p)
                    for (const char* face : {"TOP", "BOT"}) {
                        const std::string req = std::string(face) + ".req";
                        const double own = required(was->second.front()[i], req.c_str(), p);
                        EXPECT_NEAR(required(blocks.front()[i], req.c_str(), p), own, 0.005)
                            << key << " span " << i + 1 << " " << req << " at " << p;
                        // The design's rounding: a rest of up to 5 % of a bar.
                        double largest = 0.0;
                        const double area = face_area(blocks.front()[i], face, p, largest);
                        EXPECT_GE(area, own - 0.05 * largest - 0.005)
                            << key << " span " << i + 1 << " " << face << " at " << p;
                    }
        }
    }
    // Two spans of 2F B1 set by hand differently (the second file's bottom
    // #8 x 5): replacing refuses, naming both spans, and saves nothing.
    {
        std::ofstream other(dir.file("other.talm"));
        other << "select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\nset 2.4 Btm外=#8, 5\n"
                 "press 計算\nend\n";
    }
    const vorn_test::ProcessRun other =
        talm({dir.file("drawn.TALM"), "--script", dir.file("other.talm"), "--save", dir.file("other.TALM")}, dir);
    ASSERT_EQ(other.status, 0) << other.out << other.err;
    std::filesystem::remove(dir.file("none.TALM"));
    const vorn_test::ProcessRun refused =
        talm({dir.file("hand.TALM"), "--run", "TALM.access file=" + dir.file("other.TALM") + ";existing=add;", "--run",
              sheets + "existing=replace;", "--save", dir.file("none.TALM")},
             dir);
    EXPECT_NE(refused.status, 0);
    EXPECT_TRUE(contains(refused.err, "同一梁有兩跨配筋圖, 手動配筋不同: ")) << refused.out << refused.err;
    EXPECT_TRUE(contains(refused.err, "(第 ")) << refused.err;
    EXPECT_TRUE(contains(refused.err, "nothing was replaced")) << refused.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.TALM")));
}

// The scale and paper of a run that drew are kept in the profile (section
// "DrawCtl_Beam"), as the column sheets' are: the next run, in another
// session without scale= or paper=, draws A3 frames at 1:75. A run that
// fails keeps none of its own.
TEST(TalmBeamSheets, TheSheetsScaleAndPaperAreKeptInTheProfile) {
    vorn_test::TempDir dir;
    const std::vector<std::string> demo = designed_demo(dir);
    std::vector<std::string> first = demo;
    first.insert(first.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;scale=75;paper=A3;"});
    const vorn_test::ProcessRun drawn = talm(first, dir);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const std::string profile = read(dir.file("talm.ini"));
    const size_t section = profile.find("[DrawCtl_Beam]");
    ASSERT_NE(section, std::string::npos) << profile;
    const std::string kept = profile.substr(section, profile.find("\n[", section + 1) - section);
    EXPECT_TRUE(contains(kept, "\nscale=75")) << kept;
    EXPECT_TRUE(contains(kept, "\npaper=420, 297")) << kept;
    // Refused (the paper holds no drawing): the profile is as it was.
    std::vector<std::string> refused = demo;
    refused.insert(refused.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;scale=50;"
                                            "paper=150x100;"});
    EXPECT_NE(talm(refused, dir).status, 0);
    EXPECT_EQ(read(dir.file("talm.ini")), profile);

    std::vector<std::string> again = demo;
    again.insert(again.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--run",
                               "RC.DrawBeams.export.DWG file=sheets.dxf;mode=0;by_block=1;", "--run",
                               "Export_VORN_TALM path=" + dir.file("t.txt") + "; binary=no;"});
    const vorn_test::ProcessRun run = talm(again, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const size_t drawings = count(vorn::cp950_to_utf8(read(dir.file("t.txt"))), "$VORN_TALM BEAMS");
    ASSERT_GT(drawings, 0u);
    const std::string check = std::string("/usr/bin/python3 ") + BEAM_SHEETS_CHECK + " --gap 60 --frame 3150x2227.5 " +
                              dir.file("sheets.dxf") + " " + std::to_string(drawings) + " " + kLayers + " > " +
                              dir.file("check.txt");
    EXPECT_EQ(std::system(check.c_str()), 0) << read(dir.file("check.txt"));
}

// The span editor giving 2F B1's span (the drawing of stories 2~3, which
// draws 2F B1 and 3F B1) a number of its own ("2.要新增編號"), in two
// sessions: both edits stay, the second makes no further number, both
// beams the span draws are in the new group (one on each story), and the
// other spans of the drawing keep their bars.
TEST(TalmSpanEditor, ANewNumberTakesEveryBeamOfTheSpanAndKeepsBothEdits) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--save",
                             dir.file("drawn.TALM")});
    ASSERT_EQ(talm(args, dir).status, 0);
    {
        std::ofstream number(dir.file("number.talm"));
        number << "run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n"
               << "run Drawing_Dump record=/;form=TYPE_K;file=" << dir.file("k0.txt") << ";\n";
        std::ofstream edit(dir.file("edit.talm"));
        for (const char* row : {"set 2.1 Top外=#3, 1", "set 2.4 Btm外=#7, 4"})
            edit << "select 2F B1\nrun CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;\n"
                    "set 7.3 異動配筋與編號=2.要新增編號\nanswer yes\n"
                 << row << "\npress 計算\nend\n";
        edit << "run Drawing_Dump record=/;form=TYPE_K;file=" << dir.file("k1.txt") << ";\n"
             << "run Export_VORN_TALM path=" << dir.file("t.txt") << "; binary=no;\n";
    }
    const vorn_test::ProcessRun numbered =
        talm({dir.file("drawn.TALM"), "--script", dir.file("number.talm"), "--save", dir.file("numbered.TALM")}, dir);
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    const vorn_test::ProcessRun edited = talm({dir.file("numbered.TALM"), "--script", dir.file("edit.talm")}, dir);
    ASSERT_EQ(edited.status, 0) << edited.out << edited.err;
    const TypeK before = read_type_k(read(dir.file("k0.txt"))), after = read_type_k(read(dir.file("k1.txt")));
    ASSERT_EQ(after.count("F.NO=XX-1 3F"), 1u);
    const std::vector<TypeK_Span>& spans = after.at("F.NO=XX-1 3F").front();
    const std::vector<TypeK_Span>& was = before.at("F.NO=XX-1 3F").front();
    ASSERT_EQ(spans.size(), was.size());
    for (int p = 0; p < 3; ++p) {
        EXPECT_EQ(layer_at(spans[0], "TOP1", p), "#3 1");
        EXPECT_EQ(layer_at(spans[0], "BOT1", p), "#7 4");
    }
    for (size_t i = 1; i < spans.size(); ++i) EXPECT_EQ(spans[i], was[i]) << "span " << i + 1;
    const std::string text = vorn::cp950_to_utf8(read(dir.file("t.txt")));
    EXPECT_TRUE(contains(text, "\"(2~3)GX01-1\"")) << text.substr(0, 200);
    EXPECT_FALSE(contains(text, "GX01-1-1"));
    // The groups a story: GX01-1 with B1 on 3F and on 2F, GX01 without B1 there.
    EXPECT_EQ(count(text, "\tGX01-1 B1\n"), 2u);
    EXPECT_EQ(count(text, "\tGX01 B1\t"), 2u);
}

// A building whose girders change depth along their lines
// (tests/fixtures/mixed_depths: 60, 70 and 80 cm girders meeting at 60 cm
// columns, a 60 cm cantilever on an 80 cm girder, a transfer girder) in
// the continuous elevation: the dimensions of the level steps at the
// supports find their place at 1:20, 1:50 and 1:100, and every drawing is
// placed. At 1:30 on A3 the 11 m spans fit no sheet: the run places every
// other drawing, lists those spans and fails. At 1:150 texts find no room.
// Each message names the scale at which they do.
TEST(TalmBeamSheets, GirdersOfDifferentDepthsAndARunThatLeavesSomeOut) {
    const std::string mixed = std::string(TALM_FIXTURES_DIR) + "/mixed_depths";
    const struct {
        const char* scale;
        const char* paper;
        std::vector<const char*> said;  // what a run that leaves some out says; none: it places all
    } cases[] = {
        {"20", "A1", {}},
        {"50", "A1", {}},
        {"100", "A1", {}},
        // 1:40 on A3 is 1680 cm wide: the 11 m spans fit it.
        {"30", "A3",
         {"4 chosen spans not placed (first B3)",
          "fit no sheet of 420 x 297 mm at 1:30 (at 1:40 they do) (the other drawings were placed)"}},
        // The hint names the first usual scale of a smaller N that places
        // them (1:125 or 1:100, by how the bars' texts fall).
        {"150", "A1", {"find no room at 1:150 (at 1:1", " they do)", "(the other drawings were placed)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("1:") + c.scale + " " + c.paper);
        vorn_test::TempDir dir;
        std::vector<std::string> args{vorn_test::copy_shared_designed_demo(
            TALM_EXE, mixed, dir,
            {.columns = false, .column_sheets = false, .beam_sheets = false, .model = "mixed"})};
        args.insert(args.end(), {"--run", std::string("RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;scale=") +
                                              c.scale + ";paper=" + c.paper + ";"});
        const vorn_test::ProcessRun run = talm(args, dir);
        const std::string said = run.out + run.err;
        EXPECT_FALSE(contains(said, "a dimension at a support finds no place")) << said;
        if (c.said.empty()) {
            EXPECT_EQ(run.status, 0) << said;
            EXPECT_FALSE(contains(said, "not placed")) << said;
            continue;
        }
        EXPECT_NE(run.status, 0);
        for (const char* words : c.said) EXPECT_TRUE(contains(said, words)) << words << "\n" << said;
        // What fit was placed: the sheets and drawings made are counted.
        EXPECT_TRUE(contains(said, "新增梁配筋圖: 圖紙 ")) << said;
        EXPECT_FALSE(contains(said, "nothing was drawn")) << said;
    }
}

// Started with no arguments on a selected beam, the span editor opens that
// beam's span (as the menu does), not the first drawing's first span.
TEST(TalmSpanEditor, StartedBareItEditsTheSelectedBeam) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--save",
                             dir.file("drawn.TALM")});
    ASSERT_EQ(talm(args, dir).status, 0);
    for (const char* start : {"run CKT_DrawBeams.edit.rebar", "run CKT_DrawBeams.edit.rebar life=long;ViewMethod=0;"}) {
        SCOPED_TRACE(start);
        std::ofstream(dir.file("bare.talm")) << "select 3F B2\n" << start << "\nshow\nend\n";
        const vorn_test::ProcessRun run = talm({dir.file("drawn.TALM"), "--script", dir.file("bare.talm")}, dir);
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_TRUE(contains(run.out, "1.1 樓群 = 2F~3F\n")) << run.out;
        EXPECT_TRUE(contains(run.out, "1.3 配筋 = (2~3)<B2>")) << run.out;
    }
}

// After automatic numbering a design run, a second one and the sheets drawn
// again give the same drawings: each span's required areas are those of the
// beams it draws itself (as before the numbering), its bars the group's.
// By hand (the design report's section extremes, top As, cm2): XX-1 RF's
// first span draws B1 of RF (9.46 / 8.48 / 11.15) and 4F (16.26 / 8.48 /
// 16.67): 16.26 / 8.48 / 16.67, to each of which the design adds a quarter
// of the girder's Al,min 17.68 (4.42): 20.68 / 12.90 / 21.09. Group GX01
// holds every X girder of 4F and RF, whose largest flexural need is 4F
// B4's right end and B6's left end, 27.20:
// 7#7 = 27.10 cm2 (a rest of 0.10 under the design's rounding of 5 % of a
// bar) at every end of the group, so XX-1 carries 7#7 for its own 16.26.
TEST(TalmBeamSheets, NumberedSpansShowTheSameNeedsHoweverOftenDesigned) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo(dir);
    args.insert(args.end(), {"--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;", "--run",
                             "Drawing_Dump record=/;form=TYPE_K;file=" + dir.file("k0.txt") + ";", "--save",
                             dir.file("drawn.TALM")});
    const vorn_test::ProcessRun drawn = talm(args, dir);
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    {
        std::ofstream number(dir.file("number.talm"));
        number << "run CCmd3Structure_Assign_Beam_Group_Auto\nset 串梁方法,1=4.NO,不串梁\npress 5.1計算編號\nend\n";
    }
    const vorn_test::ProcessRun numbered =
        talm({dir.file("drawn.TALM"), "--script", dir.file("number.talm"), "--save", dir.file("numbered.TALM")}, dir);
    ASSERT_EQ(numbered.status, 0) << numbered.err;
    const std::string design = "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;";
    auto dump = [&dir](const char* name) { return "Drawing_Dump record=/;form=TYPE_K;file=" + dir.file(name) + ";"; };
    const vorn_test::ProcessRun runs =
        talm({dir.file("numbered.TALM"), "--run", design, "--run", dump("k1.txt"), "--run", design, "--run",
              dump("k2.txt"), "--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;existing=replace;",
              "--run", dump("k3.txt"), "--run", design, "--run", dump("k4.txt")},
             dir);
    ASSERT_EQ(runs.status, 0) << runs.out << runs.err;

    // The sheets drawn again may number the drawings of a frame line
    // otherwise: compared as sorted lines there.
    auto sorted = [](const std::string& text) {
        std::vector<std::string> lines = lines_of(text);
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    const std::string k1 = read(dir.file("k1.txt"));
    ASSERT_FALSE(k1.empty());
    EXPECT_EQ(read(dir.file("k2.txt")), k1);
    EXPECT_EQ(sorted(read(dir.file("k3.txt"))), sorted(k1));
    EXPECT_EQ(read(dir.file("k4.txt")), read(dir.file("k3.txt")));

    // Every span's needs as before the numbering.
    const TypeK before = read_type_k(read(dir.file("k0.txt")));
    const TypeK after = read_type_k(k1);
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [key, blocks] : after) {
        const auto was = before.find(key);
        ASSERT_NE(was, before.end()) << key;
        ASSERT_EQ(blocks.front().size(), was->second.front().size()) << key;
        for (size_t i = 0; i < blocks.front().size(); ++i)
            for (const char* req : {"TOP.req", "BOT.req", "STIR.req", "WEB.req"})
                for (int p = 0; p < 3; ++p)
                    EXPECT_NEAR(required(blocks.front()[i], req, p), required(was->second.front()[i], req, p), 0.005)
                        << key << " span " << i + 1 << " " << req << " at " << p;
    }
    const auto xx1 = after.find("F.NO=XX-1 RF");
    ASSERT_NE(xx1, after.end());
    const TypeK_Span& b1 = xx1->second.front().front();
    // Flexure 16.26 / 8.48 / 16.67 (RF and 4F B1's extremes) plus a quarter
    // of the girder's Al,min 17.68 on the top face, 4.42.
    const double by_hand[3] = {16.26 + 4.42, 8.48 + 4.42, 16.67 + 4.42};
    double largest = 0.0;
    for (int p = 0; p < 3; ++p) EXPECT_NEAR(required(b1, "TOP.req", p), by_hand[p], 0.005) << p;
    EXPECT_NEAR(face_area(b1, "TOP", 0, largest), 7 * 3.871, 0.005);
    EXPECT_NEAR(face_area(b1, "TOP", 2, largest), 7 * 3.871, 0.005);
}
