// "Design_BeamRC" run by talm on the designed demo with its beam drawings:
// two beams chosen with the select statement are designed with the bars
// the dialog gives, the calculation file lands in the model folder under
// the front beam's story and name and holds both beams, the drawings take
// the new bars and the changed-span text marks them; a typed file name stays
// in the model folder; select refuses what the model lacks.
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

void write(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::vector<std::string> designed_demo_with_drawings(const vorn_test::TempDir& dir) {
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    return vorn_test::designed_demo_runs(dir, {.columns = false, .column_sheets = false});
}

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The lines of the beam drawing block of a text model file.
std::string drawing_block(const std::string& text) {
    const size_t at = text.find("$VORN_TALM BEAMS");
    return at == std::string::npos ? std::string() : text.substr(at);
}

}  // namespace

TEST(TalmDesignBeamRC, TwoSelectedBeamsDesignedIntoTheirDrawingsAndOneCalculationFile) {
    vorn_test::TempDir dir;
    write(dir.file("design.talm"),
          "run Export_VORN_TALM path=" + dir.file("before.txt") + "; binary=no;\n"
          "select 2F B1, 2F B2\n"
          "run Design_BeamRC\n"
          "show\n"
          // The drawings keep their bars where the design asks for less and
          // mark the spans that changed.
          "set 1.6.1 配筋先歸零, y=0\n"
          "set 3.1 梁頂主筋=#10\n"
          "set 3.2 梁底主筋=#10\n"
          "set 5.2.2 開計算檔=0\n"
          "press 200\n"
          "end\n"
          "run Export_VORN_TALM path=" + dir.file("after.txt") + "; binary=no;\n");
    std::vector<std::string> args = designed_demo_with_drawings(dir);
    args.insert(args.end(), {"--script", dir.file("design.talm")});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err << run.out;
    // The dialog lists both beams, the front beam's file name.
    EXPECT_TRUE(contains(run.out, "2F_B1.TXT")) << run.out;
    // The calculation file is written in UTF-8, as the building run writes its own.
    const std::string calc = read(dir.file("2F_B1.TXT"));
    ASSERT_FALSE(calc.empty()) << run.out << run.err;
    EXPECT_TRUE(contains(calc, "2F B1")) << calc;
    EXPECT_TRUE(contains(calc, "2F B2")) << calc;
    EXPECT_EQ(count(calc, std::string(30, '*') + "\n*** "), 2u) << calc;
    EXPECT_TRUE(contains(calc, "** 表示該繪圖跨之配筋量已經改變")) << calc;
    // Both beams' spans are marked changed in the drawing's line.
    EXPECT_TRUE(contains(calc, "<B1>**,<B2>**")) << calc;
    // The drawings hold the new #10 bars.
    const std::string before = drawing_block(vorn::cp950_to_utf8(read(dir.file("before.txt"))));
    const std::string after = drawing_block(vorn::cp950_to_utf8(read(dir.file("after.txt"))));
    ASSERT_FALSE(before.empty());
    EXPECT_NE(before, after);
}

TEST(TalmDesignBeamRC, ATypedFileNameStaysInTheModelFolder) {
    vorn_test::TempDir dir;
    write(dir.file("design.talm"),
          "select 2F B1\n"
          "run Design_BeamRC\n"
          "set 5.2.1 計算檔=../../up/x.TXT\n"
          "set 5.2.2 開計算檔=0\n"
          "press 200\n"
          "end\n");
    std::vector<std::string> args = designed_demo_with_drawings(dir);
    args.insert(args.end(), {"--script", dir.file("design.talm")});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path().parent_path() / "up"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("____up_x.TXT"))) << run.out;
}

TEST(TalmDesignBeamRC, SelectRefusesWhatTheModelLacks) {
    const struct {
        const char* statement;
        const char* error;
    } cases[] = {
        {"select 9F B1", "no story 9F"},
        {"select 2F B999", "no member B999 on story 2F"},
        {"select 2F", "is not <story> <member>"},
        {"select drawing nothing", "no beam drawing nothing"},
        {"select", "write select"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        vorn_test::TempDir dir;
        write(dir.file("s.talm"), std::string(c.statement) + "\n");
        std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.e2k", dir.file("demo.e2k"));
        const vorn_test::ProcessRun run =
            talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--script", dir.file("s.talm")}, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, c.error)) << run.err;
    }
}

TEST(TalmDesignBeamRC, WithNothingSelectedNothingIsDesigned) {
    vorn_test::TempDir dir;
    // Nothing highlighted: the design button stays disabled.
    write(dir.file("s.talm"), "select none\nrun Design_BeamRC\npress 200\nend\n");
    std::vector<std::string> args = designed_demo_with_drawings(dir);
    args.insert(args.end(), {"--script", dir.file("s.talm")});
    const vorn_test::ProcessRun run = talm(args, dir);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(contains(run.err, "line 3: \"計算\" is disabled")) << run.err;
}

TEST(TalmDesignBeamRC, ABeamOfAnotherMaterialIsDesignedWithTheFrontBeamsAndSaysSo) {
    vorn_test::TempDir dir;
    // 2F B2 of a stronger concrete than the front beam 2F B1 (the file
    // ends its lines with CR LF).
    std::string e2k = read(std::string(TALM_DEMO_DIR) + "/demo.e2k");
    const std::string conc = "  MATERIAL  \"CONC\"  DESIGNTYPE \"CONCRETE\"  FY 42000  FC 2800  FYS 28000  FCS 2800\r\n";
    ASSERT_TRUE(contains(e2k, conc));
    e2k.replace(e2k.find(conc), conc.size(),
                conc + "  MATERIAL  \"C350\"  M 0.2447319  W 2.4  TYPE \"ISOTROPIC\"  E 2800000  U 0.2  A 0.0000099\r\n"
                       "  MATERIAL  \"C350\"  DESIGNTYPE \"CONCRETE\"  FY 42000  FC 3500  FYS 28000  FCS 3500\r\n");
    const std::string section = "  FRAMESECTION  \"G40X70\"  MATERIAL \"CONC\"  SHAPE \"Rectangular\"  D 0.7  B 0.4\r\n";
    ASSERT_TRUE(contains(e2k, section));
    e2k.replace(e2k.find(section), section.size(),
                section + "  FRAMESECTION  \"G40X70H\"  MATERIAL \"C350\"  SHAPE \"Rectangular\"  D 0.7  B 0.4\r\n");
    const std::string assign = "LINEASSIGN  \"B2\"  \"2F\"  SECTION \"G40X70\"";
    ASSERT_TRUE(contains(e2k, assign));
    e2k.replace(e2k.find(assign), assign.size(), "LINEASSIGN  \"B2\"  \"2F\"  SECTION \"G40X70H\"");
    write(dir.file("demo.e2k"), e2k);
    std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.s3d", dir.file("demo.s3d"));
    write(dir.file("design.talm"), "select 2F B1, 2F B2\nrun Design_BeamRC\nset 5.2.2 開計算檔=0\npress 200\nend\n");
    const vorn_test::ProcessRun run =
        talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
              "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--script", dir.file("design.talm")},
             dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string calc = read(dir.file("2F_B1.TXT"));
    ASSERT_FALSE(calc.empty()) << run.out;
    EXPECT_EQ(count(calc, "*** 警告:"), 1u) << calc;
    EXPECT_TRUE(contains(calc, "*** 警告: 2F B2 之材料 (fc'=350")) << calc;
    EXPECT_TRUE(contains(calc, "與首梁 B1 不同, 本次以首梁之材料設計 (fc'=280")) << calc;
}

// The rows of the set in force below the choice of set: what the design
// sizes (1.3 main bars, 1.4 stirrups, 1.5 torsion bars), all on by default.
// A design with the stirrups off keeps the main bars and sizes no stirrups.
TEST(TalmDesignBeamRC, TheRowsOfTheSetInForceChooseWhatIsDesigned) {
    const auto design = [](const std::string& settings, std::string& shown) {
        vorn_test::TempDir dir;
        std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.e2k", dir.file("demo.e2k"));
        std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.s3d", dir.file("demo.s3d"));
        write(dir.file("design.talm"),
              "select 2F B1\nrun Design_BeamRC\nshow\n" + settings + "set 5.2.2 開計算檔=0\npress 200\nend\n");
        const vorn_test::ProcessRun run =
            talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
                  "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--script", dir.file("design.talm")},
                 dir);
        EXPECT_EQ(run.status, 0) << run.err;
        shown = run.out;
        return read(dir.file("2F_B1.TXT"));
    };
    std::string shown, ignored;
    const std::string both = design("", shown);
    size_t at = 0;
    for (const char* row : {"1.2 設計參數 = ", "1.3 設計主筋,y = 1", "1.4 設計箍筋,y = 1", "1.5 設計扭力筋,y = 1",
                            "1.6 梁配筋圖更新選項"}) {
        const size_t next = shown.find(row, at);
        ASSERT_NE(next, std::string::npos) << row << " in\n" << shown;
        at = next;
    }
    const std::string main_only = design("set 1.4 設計箍筋,y=0\n", ignored);
    ASSERT_FALSE(both.empty());
    ASSERT_FALSE(main_only.empty());
    EXPECT_NE(both, main_only);
}
