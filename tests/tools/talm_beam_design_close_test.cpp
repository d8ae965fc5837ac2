// The close of a whole-building beam design on the designed demo with its
// beam drawings: the log names the spans whose bars changed ("**") and ends
// with the span check; the beam design report shows each designed beam's
// drawn bars; the drawn spans keep the stirrup steel the design asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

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

void write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo's beams designed and laid out on sheets (no column design).
std::vector<std::string> designed_demo_with_drawings(const vorn_test::TempDir& dir) {
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    return vorn_test::designed_demo_runs(dir, {.columns = false, .column_sheets = false});
}

}  // namespace

TEST(TalmBeamDesignClose, TheLogOfADesignAfterTheDrawingsEndsWithTheSpanCheck) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = designed_demo_with_drawings(dir);
    args.insert(args.end(), {"--run", "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;log=again.txt;",
                             "--run", "RC.Beam.Export.Compute.Details stories=2F;",
                             "--run", "Drawing_Dump record=/;form=TYPE_K;file=" + dir.file("k.txt") + ";"});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string log = read(dir.file("again.txt"));
    ASSERT_FALSE(log.empty()) << run.out;
    // The drawings' report, then the span check closes the log.
    const size_t updated = log.find("*** 梁配筋圖已經更新:");
    const size_t sheets = log.find("圖紙數目= ");
    ASSERT_NE(updated, std::string::npos) << log;
    ASSERT_NE(sheets, std::string::npos) << log;
    EXPECT_LT(updated, sheets);
    EXPECT_TRUE(contains(log.substr(sheets), "梁跨數目= ")) << log;
    EXPECT_TRUE(contains(log.substr(sheets), "NG1 數目= 0 OK")) << log;
    EXPECT_TRUE(contains(log.substr(sheets), "\nNG2: 主筋太多,雙層無法容納之梁跨數目= ")) << log;
    // Without drawings the log has no span check.
    EXPECT_FALSE(contains(read(dir.file("log.txt")), "圖紙數目= "));

    // The beam design report shows each designed beam's drawn bars and what
    // its design asked for: 2F B1 (40 x 70) holds 6+1-#7 (27.10 cm²) over
    // 4-#7 (15.48) at its left end for the 20.87 top and 8.65 bottom of its
    // flexure and a quarter of its Al 17.68 on each (25.29 and 13.07, printed
    // with the report's 0.1), #4 stirrups, and the Av/s + 2At/s its design
    // asked for.
    const std::string report = read(dir.file("梁設計報表-Building.txt"));
    const size_t b1 = report.find("B1      LEFT");
    ASSERT_NE(b1, std::string::npos) << report;
    const std::string line = report.substr(b1, report.find('\n', b1) - b1);
    EXPECT_TRUE(contains(line, "  25.4   13.2  0.1")) << line;
    EXPECT_TRUE(contains(line, "6-#7,1-#7      4-#7  #4@")) << line;

    // Every drawn span keeps the Av/s its stirrups were designed for (at
    // least the least shear steel 3.5 b/fys = 3.5 x 40/2800 = 0.05).
    const std::string k = read(dir.file("k.txt"));
    size_t rows = 0;
    for (size_t at = k.find("STIR.req"); at != std::string::npos; at = k.find("STIR.req", at + 1)) {
        ++rows;
        const std::string row = k.substr(at, k.find('\n', at) - at);
        EXPECT_FALSE(contains(row, " 0.0000")) << row;
    }
    // Ten drawings in each of the two beam floor groups (4F~RF on 50 cm
    // columns, 2F~3F on 60 cm ones).
    EXPECT_EQ(rows, 20u) << k;
}

TEST(TalmBeamDesignClose, KeptBarsOfADesignAfterTheDrawingsListTheChangedSpans) {
    vorn_test::TempDir dir;
    // The bars the drawings hold are kept where the design asks for less
    // ("2.1 配筋先歸零" off): the log lists every sheet's drawings, "**"
    // marking the spans whose bars changed.
    write(dir.file("design.talm"),
          "run CCmd3Structure_Design_Building_BeamRC_Rectangle\n"
          "set 2.1 配筋先歸零,y=0\n"
          "set 4.2 Log File=again.txt\n"
          "press 全選\n"
          "press 200\n"
          "answer ok\n"
          "end\n");
    std::vector<std::string> args = designed_demo_with_drawings(dir);
    args.insert(args.end(), {"--script", dir.file("design.talm")});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    const std::string log = read(dir.file("again.txt"));
    ASSERT_FALSE(log.empty()) << run.out;
    const size_t changed = log.find("** 表示該繪圖跨之配筋量已經改變");
    const size_t sheets = log.find("圖紙數目= ");
    ASSERT_NE(changed, std::string::npos) << log;
    ASSERT_NE(sheets, std::string::npos) << log;
    EXPECT_LT(changed, sheets);
    EXPECT_TRUE(contains(log.substr(changed), "sheet: RF-1\n")) << log;
    EXPECT_TRUE(contains(log.substr(changed), "4F~RF: <B1>, <B2>, <B3>\n")) << log;
    EXPECT_TRUE(contains(log.substr(changed), "2F~3F: <B1>, <B2>, <B3>\n")) << log;
}

// Bars set on a drawn span (2F B1 designed alone with #10, its neighbour
// B2 balanced to it) then whole-building runs: with reset=0 (2.1 配筋先歸零
// off) the drawings stay exactly as they were and no span is listed; with
// the default every span whose bars the run replaced is named in the log
// and in the run's summary. A run whose NG file is a folder is refused
// before it designs or draws anything: the last run's log stays.
TEST(TalmBeamDesignClose, HandSetBarsAreKeptWithoutResetAndEveryReplacedSpanIsNamed) {
    vorn_test::TempDir dir;
    std::filesystem::create_directory(dir.file("ng-folder"));
    const auto dump = [&](const char* name) {
        return "run Drawing_Dump record=/;form=TYPE_K;file=" + dir.file(name) + ";\n";
    };
    const std::string design = "run CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;";
    write(dir.file("design.talm"),
          "select 2F B1\n"
          "run Design_BeamRC\n"
          "set 3.1 梁頂主筋=#10\n"
          "set 3.2 梁底主筋=#10\n"
          "set 5.2.2 開計算檔=0\n"
          "press 200\n"
          "end\n" +
              dump("hand.txt") + design + "reset=0;log=keep.txt;\n" + dump("kept.txt") + design +
              "log=reset.txt;\n" + dump("reset.txt.dump") + design + "log=reset.txt;ng=ng-folder;\n");
    std::vector<std::string> args = designed_demo_with_drawings(dir);
    args.insert(args.end(), {"--script", dir.file("design.talm")});
    const vorn_test::ProcessRun run = talm(args, dir);
    EXPECT_EQ(run.status, 1) << run.err << run.out;
    EXPECT_TRUE(contains(run.err, "NG 檔寫入失敗")) << run.err;

    // The design alone changed B1 and B2 of 2F~3F, and said so.
    EXPECT_TRUE(contains(run.out, "*** 配筋已改變之繪圖跨: 2\n    3F-2  (2~3)<B1>\n    3F-2  (2~3)<B2>\n")) << run.out;
    const std::string hand = read(dir.file("hand.txt"));
    ASSERT_TRUE(contains(hand, "#10")) << hand;
    // Without reset nothing the drawings hold is lowered: they stay whole.
    EXPECT_EQ(read(dir.file("kept.txt")), hand);
    EXPECT_TRUE(contains(read(dir.file("keep.txt")), "*** 配筋已改變之繪圖跨: 0\n"));
    // With it the #10 bars give way to the design's, and each span is named.
    EXPECT_FALSE(contains(read(dir.file("reset.txt.dump")), "#10"));
    const std::string log = read(dir.file("reset.txt"));
    EXPECT_TRUE(contains(log, "*** 配筋已改變之繪圖跨: 2\n    3F-2  (2~3)<B1>\n    3F-2  (2~3)<B2>\n")) << log;
    EXPECT_TRUE(contains(run.out, "  drawn spans whose bars changed: 2\n    3F-2  (2~3)<B1>\n    3F-2  (2~3)<B2>\n"))
        << run.out;
}

// The dialog's rows as arguments: a design parameter set the profile lacks
// refuses the run.
TEST(TalmBeamDesignClose, AnUnknownDesignParameterSetIsRefused) {
    vorn_test::TempDir dir;
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    std::vector<std::string> args = vorn_test::designed_demo_runs(
        dir, {.columns = false, .beams = false, .column_sheets = false, .beam_sheets = false});
    args.insert(args.end(), {"--run", "CCmd3Structure_Design_Building_BeamRC_Rectangle set=nothing;log=x.txt;"});
    const vorn_test::ProcessRun run = talm(args, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "set=nothing: 無此設計參數組 (1 組)")) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("x.txt")));
}
