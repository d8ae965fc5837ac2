// talm and the column drawing block: the designed demo with its column and
// beam drawings written as a text model file, opened (its S3D force file
// attached again) and written again byte for byte, the whole file; a text
// model file whose force file is gone does not open; "Drawing_Read
// form=columns" prints hand-typed files of the simple formats in their own
// format, and its print reads back to the same print; the print of a Vandex
// workbook (form=Vandex_columns) reads back with form=columns alike.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"
#include "text_codec.h"

namespace {

using Result = vorn_test::ProcessRun;

Result talm(std::vector<std::string> args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The column drawing block: from its section line to the next section that
// is none of its pages, tables or lines, or the end.
std::string block_of(const std::string& text) {
    const size_t at = text.find("$VORN_TALM DRAWING_FLOORS_COLUMNS");
    if (at == std::string::npos) return "";
    size_t end = at;
    for (;;) {
        const size_t next = text.find("\n$VORN_TALM COLUMN-", end + 1);
        const size_t other = text.find("\n$VORN_TALM ", end + 1);
        if (other == std::string::npos) return text.substr(at);
        if (other != next) return text.substr(at, other + 1 - at);
        end = next;
    }
}

}  // namespace

TEST(TalmColumnDrawings, DesignedDemoTextModelFileWritesAgainByteForByte) {
    vorn_test::TempDir dir;
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    const std::string first = dir.file("first.txt"), second = dir.file("second.txt");
    std::vector<std::string> args = vorn_test::designed_demo_runs(dir);
    args.insert(args.end(), {"--run", "Export_VORN_TALM path=" + first + "; binary=no;"});
    Result made = talm(args, dir);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string a = vorn::cp950_to_utf8(vorn_test::read_bytes(first));
    ASSERT_TRUE(contains(a, "$VORN_TALM COLUMN-PAGE")) << "the demo's column drawings are written";
    ASSERT_TRUE(contains(a, "$VORN_TALM DRAWING_FLOORS_BEAMS")) << "the demo's beam drawings are written";
    ASSERT_TRUE(contains(a, "   RECT "));
    ASSERT_TRUE(contains(a, "   FILE=   demo.s3d\n"));
    Result again = talm({first, "--run", "Model_Summary", "--run", "Export_VORN_TALM path=" + second + "; binary=no;"},
                        dir);
    ASSERT_EQ(again.status, 0) << again.err;
    // The reopened model holds the force file it was designed with.
    EXPECT_TRUE(contains(again.out, "loads of demo.s3d: ")) << again.out;
    EXPECT_FALSE(contains(again.out, "loads of demo.e2k")) << again.out;
    // The whole file, drawings included, is written again byte for byte.
    EXPECT_EQ(block_of(vorn_test::read_bytes(second)), block_of(vorn_test::read_bytes(first)));
    EXPECT_TRUE(vorn_test::read_bytes(second) == vorn_test::read_bytes(first)) << "the second write differs";
}

TEST(TalmColumnDrawings, TextModelFileWhoseForceFileIsMissingDoesNotOpen) {
    vorn_test::TempDir dir;
    const std::string demo = std::string(TALM_DEMO_DIR);
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(demo + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(demo + "/demo.s3d"));
    const std::string text = dir.file("model.txt");
    Result made = talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
                        "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--run",
                        "Export_VORN_TALM path=" + text + "; binary=no;"},
                       dir);
    ASSERT_EQ(made.status, 0) << made.err;
    std::remove(dir.file("demo.s3d").c_str());
    Result opened = talm({text, "--run", "Model_Summary"}, dir);
    EXPECT_NE(opened.status, 0);
    EXPECT_TRUE(contains(opened.err + opened.out, "demo.s3d")) << opened.err;
}

TEST(TalmColumnDrawings, DrawingReadPrintsSimpleFormatsThatReadBackTheSame) {
    struct Case {
        const char* fixture;
        const char* format;
    } cases[] = {{TALM_COLUMN_QOP_FIXTURE, "FORMAT= 1\n"}, {TALM_COLUMN_QOP_ES_FIXTURE, "FORMAT= 2\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        vorn_test::TempDir dir;
        const std::string typed = dir.file("typed.txt"), print = dir.file("print.txt"), again = dir.file("again.txt");
        vorn_test::write_bytes(typed, vorn_test::read_bytes(c.fixture));
        Result r = talm({"--run", "Drawing_Read form=columns;file=" + typed + ";out=" + print + ";"}, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string text = vorn::cp950_to_utf8(vorn_test::read_bytes(print));
        EXPECT_TRUE(contains(text, c.format)) << text;
        EXPECT_TRUE(contains(text, "$VORN_TALM COLUMN-LINE")) << text;
        Result r2 = talm({"--run", "Drawing_Read form=columns;file=" + print + ";out=" + again + ";"}, dir);
        ASSERT_EQ(r2.status, 0) << r2.err;
        EXPECT_EQ(vorn_test::read_bytes(again), vorn_test::read_bytes(print));
    }
}

TEST(TalmColumnDrawings, DrawingReadRefusesABadFileWithTheReadersText) {
    vorn_test::TempDir dir;
    std::string typed = vorn_test::read_bytes(TALM_COLUMN_QOP_FIXTURE);
    typed.replace(typed.find("   4F~5F  C1  RECT"), 18, "   9F~9F  C1  RECT");
    vorn_test::write_bytes(dir.file("bad.txt"), typed);
    Result r = talm({"--run", "Drawing_Read form=columns;file=" + dir.file("bad.txt") + ";"}, dir);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(contains(r.err + r.out, "NG, 柱之樓群不符")) << r.err;
    Result none = talm({"--run", "Drawing_Read form=columns;file=" + dir.file("none.txt") + ";"}, dir);
    EXPECT_NE(none.status, 0);
    EXPECT_TRUE(contains(none.err + none.out, "NG: 開檔失敗")) << none.err;
}

// A workbook row's drawing prints with the confined length of its section
// (the workbook has none), which the standard reader keeps: the print reads
// back to the same print.
TEST(TalmColumnDrawings, VandexPrintReadsBackAsTheSameBlock) {
    vorn_test::TempDir dir;
    const std::string demo = std::string(TALM_DEMO_DIR);
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(demo + "/demo.e2k"));
    const std::string print = dir.file("print.txt"), again = dir.file("again.txt");
    Result r = talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
                     "Drawing_Read form=Vandex_columns;file=" + std::string(TALM_VANDEX_FIXTURE) + ";out=" + print + ";"},
                    dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = vorn::cp950_to_utf8(vorn_test::read_bytes(print));
    EXPECT_TRUE(contains(text, "$VORN_TALM DRAWING_FLOORS_COLUMNS")) << text;
    EXPECT_TRUE(contains(text, "$VORN_TALM COLUMN-LINE")) << text;
    EXPECT_TRUE(contains(text, "3F   RECT")) << text;
    Result r2 = talm({"--run", "Drawing_Read form=columns;file=" + print + ";out=" + again + ";"}, dir);
    ASSERT_EQ(r2.status, 0) << r2.err;
    EXPECT_EQ(vorn_test::read_bytes(again), vorn_test::read_bytes(print));
}
