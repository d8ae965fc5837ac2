// The close of a whole-building beam design on the designed demo with its
// beam drawings: the log names the spans whose bars changed ("**") and ends
// with the span check; the beam design report shows each designed beam's
// drawn bars; the drawn spans keep the stirrup steel the design asked for.
#include <gtest/gtest.h>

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
    // its design asked for: 2F B1 (40 x 70) holds 6-#7 (23.23 cm²) over 3-#7
    // (11.61) at its left end for the 20.87 top and 8.65 bottom its design
    // asked for (printed with the report's 0.1), #4 stirrups, and the Av/s +
    // 2At/s its design asked for.
    const std::string report = read(dir.file("梁設計報表-Building.txt"));
    const size_t b1 = report.find("B1      LEFT");
    ASSERT_NE(b1, std::string::npos) << report;
    const std::string line = report.substr(b1, report.find('\n', b1) - b1);
    EXPECT_TRUE(contains(line, "  21.0    8.8  0.1")) << line;
    EXPECT_TRUE(contains(line, "6-#7      3-#7  #4@")) << line;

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
