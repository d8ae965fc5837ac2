// talm's beam rebar texts on the demo: every beam drawing of the designed
// demo dumped as TYPE_K text, read back by "Drawing_Read" and printed
// again byte for byte, the model untouched; the two listings; a SKETRA text
// typed by hand and an openpyxl workbook (tests/fixtures/vandex_beams) read
// into the drawings they describe; a story the building lacks and a count
// of 999 refused with texts naming them.
#include <gtest/gtest.h>

#include <algorithm>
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

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A one-span block typed by hand under header: 11 lines.
std::string hand_block(const std::string& header) {
    return header + "\n"
           "TOP1    #8  4 2 4\n"
           "BOT1    #8  3 3 3\n"
           "STIR   #4@10 #4@15 #4@10\n"
           "WEB    0\n"
           "LEVEL  0 0\n"
           "BM.H.LR 0 0\n"
           "C-CLEN 0 800 0\n"
           "UCOL.W 60 60\n"
           "DCOL.W 60 60\n"
           "DCOL.H 60 60\n";
}

std::vector<std::string> demo(const vorn_test::TempDir& dir, bool designed) {
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    if (designed) return vorn_test::designed_demo_runs(dir, {.columns = false, .column_sheets = false});
    return {"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";"};
}

}  // namespace

TEST(TalmBeamTexts, EveryDrawingOfTheDesignedDemoReadsBackToTheSameText) {
    vorn_test::TempDir dir;
    std::vector<std::string> args = demo(dir, true);
    const std::string k1 = dir.file("k1.txt"), k2 = dir.file("k2.txt"), k3 = dir.file("k3.txt");
    args.insert(args.end(), {"--run", "Drawing_Dump record=/;form=TYPE_K;file=" + k1 + ";",  //
                             "--run", "Drawing_Read form=TYPE_K;path=" + k1 + ";out=" + k2 + ";",
                             "--run", "Drawing_Dump record=/;form=TYPE_K;file=" + k3 + ";",
                             "--run", "Drawing_Dump record=/;form=TYPE_K_2;file=" + dir.file("k_2.txt") + ";",
                             "--run", "Drawing_Dump record=/;form=TYPE_K_3;file=" + dir.file("k_3.txt") + ";"});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string first = read(k1);
    const size_t drawings = count(first, "F.NO=");
    EXPECT_GE(drawings, 10u) << first;
    EXPECT_EQ(count(first, "\nDCOL.H "), drawings);
    EXPECT_EQ(read(k2), first);
    // Reading changed nothing in the model.
    EXPECT_EQ(read(k3), first);
    // The listings: one block per drawing; the boxed table with the design
    // forces (no moment row all zero on the designed demo).
    const std::string k_2 = read(dir.file("k_2.txt")), k_3 = read(dir.file("k_3.txt"));
    EXPECT_EQ(count(k_2, "       TOP1 "), drawings) << k_2;
    EXPECT_EQ(count(k_3, "|        Mu T|"), drawings) << k_3;
    EXPECT_FALSE(contains(k_3, "|        Mu T|    0.0    0.0    0.0|")) << k_3;
}

// The ".req" rows print what each section's design asked for, not the
// bars' area, and the joint shear check that reads the drawn bars leaves
// them so. (4~R)<B1>: 4F B1 asks 16.26 and 16.67 cm² top at its ends for
// flexure, RF B1 less; the middle and the bottoms the least steel
// 14/4200 · 40 · 63.62 = 8.48. Each face adds a quarter of the torsion's
// Al, here Al,min = 1.33 √280 · 40 · 70/2800 − 0.025 · 182.92 · 2800/2800 =
// 22.255 − 4.573 = 17.68 (At/s at its least 1.75 · 40/2800, ph = 2 (30.73 +
// 60.73)): 4.42 a face. Ends 20.68 and 21.09 (6-#7, 23.23, drawn), middle
// and bottoms 12.90 (4-#7, 15.48).
TEST(TalmBeamTexts, TheRequiredRowsHoldTheDesignsAreas) {
    vorn_test::TempDir dir;
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    // With the column sheets: the joint check reads both drawings, and a
    // check that checks no joint fails.
    std::vector<std::string> args = vorn_test::designed_demo_runs(dir);
    const std::string k1 = dir.file("k1.txt"), k2 = dir.file("k2.txt");
    args.insert(args.end(), {"--run", "Drawing_Dump record=/;form=TYPE_K;file=" + k1 + ";",  //
                             "--run", "CCmd3_Check_BC_Shear top=RF; bottom=2F; frames=all; direction=+; method=0;",
                             "--run", "Drawing_Dump record=/;form=TYPE_K;file=" + k2 + ";"});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string first = read(k1);
    EXPECT_TRUE(contains(first, "F.NO=XX-1 RF         \"(4~R)<B1>\"( 40* 70)")) << first.substr(0, 400);
    EXPECT_TRUE(contains(first, "\nTOP.req             20.68   12.90   21.09         21.09   12.90   21.09         "
                                "21.09   12.90   20.68\nTOP1          #7        6       4       6"))
        << first.substr(0, 800);
    EXPECT_TRUE(contains(first, "\nBOT.req             12.90   12.90   12.90         12.90   12.90   12.90         "
                                "12.90   12.90   12.90\n"))
        << first.substr(0, 800);
    EXPECT_EQ(read(k2), first);
}

TEST(TalmBeamTexts, SketraAndVandexReadIntoTheDrawingsTheyDescribe) {
    vorn_test::TempDir dir;
    // One beam of two spans typed by hand: G1 on a column 60 wide, G2 on a
    // girder 40 wide; bar numbers 8 and 7, double #4 stirrups at the ends.
    write(dir.file("beams.sketra"),
          "2 0 2\nG1\n40 70 800 0\n60 60 0 0\n8 7\n4 2\n3 0\n4 2\n3 0\n4 0\n3 0\n-4 4 -4\n10 15 10\n4 2\n"
          "G2\n30 60 600 0\n60 -40 50 55\n8 7\n3 0\n3 0\n3 0\n2 0\n2 0\n2 0\n3 3 3\n12 12 12\n0 0\n");
    std::vector<std::string> args = demo(dir, false);
    args.insert(args.end(), {"--run", "Drawing_Read form=SKETRA;path=" + dir.file("beams.sketra") + ";out=" +
                                          dir.file("sketra.txt") + ";",
                             "--run", "Drawing_Read form=Vandex;path=" + std::string(VORN_FIXTURES_DIR) + "/vandex_beams/beams.xlsx;out=" +
                                          dir.file("vandex.txt") + ";"});
    const vorn_test::ProcessRun run = talm(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string s = read(dir.file("sketra.txt"));
    EXPECT_TRUE(contains(s, "F.NO=\"\" \"\"                  \"G1\"( 40* 70)                 \"G2\"( 30* 60)\n")) << s;
    EXPECT_TRUE(contains(s, "\nTOP1          #8        4       3       4   #8        3       3       3\n")) << s;
    EXPECT_TRUE(contains(s, "\nTOP2          #8        2       0       2   #8        0       0       0\n")) << s;
    EXPECT_TRUE(contains(s, "\nSTIR            2-#4@10    #4@15  2-#4@10       #3@12    #3@12    #3@12\n")) << s;
    EXPECT_TRUE(contains(s, "\nWEB                 2x2#4                             0\n")) << s;
    EXPECT_TRUE(contains(s, "\nDCOL.W        60                           -40                             50\n")) << s;
    EXPECT_TRUE(contains(s, "\nDCOL.H       400                           -60                            400\n")) << s;
    const std::string v = read(dir.file("vandex.txt"));
    EXPECT_EQ(count(v, "F.NO="), 3u) << v;
    EXPECT_TRUE(contains(v, "F.NO=\"\" 3F                  \"G1\"( 40* 70)\n")) << v;
    EXPECT_TRUE(contains(v, "\nTOP1          #8        6       3       6\n")) << v;
    EXPECT_TRUE(contains(v, "\nC-CLEN         0      678                     0\n")) << v;
    EXPECT_TRUE(contains(v, "F.NO=\"\" 3F                  \"B1\"( 30* 60)\n")) << v;
    // The groups skipped are named with sheet, row and field.
    EXPECT_TRUE(contains(run.out + run.err, "小梁配筋 第7列 第1欄 \"9F\": 建物中沒有此樓層")) << run.out << run.err;
}

TEST(TalmBeamTexts, AStoryTheBuildingLacksAndABadCountAreRefused) {
    vorn_test::TempDir dir;
    const std::string block = hand_block("F.NO=X1 9F     \"B1\"( 40* 70)");
    write(dir.file("story.txt"), block);
    std::string bad = block;
    bad.replace(bad.find("9F"), 2, "2F");
    bad.replace(bad.find("4 2 4"), 5, "999 2 4");
    write(dir.file("count.txt"), bad);
    for (const auto& [file, part] : std::vector<std::pair<std::string, std::string>>{
             {"story.txt", "第1連續梁 (F.NO=X1) 的樓層 9F 不在建物中"},
             {"count.txt", "NG: TOP1, 跨 B1: 鋼筋根數 999 不在 0 至 255 之間"}}) {
        std::filesystem::remove(dir.file("demo.e2k"));
        std::filesystem::remove(dir.file("demo.s3d"));
        std::vector<std::string> args = demo(dir, false);
        args.insert(args.end(), {"--run", "Drawing_Read form=TYPE_K;path=" + dir.file(file) + ";out=" +
                                              dir.file("out.txt") + ";"});
        const vorn_test::ProcessRun run = talm(args, dir);
        EXPECT_NE(run.status, 0) << file;
        EXPECT_TRUE(contains(run.out + run.err, part)) << file << ": " << run.out << run.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("out.txt"))) << file;
    }
}

// Hand-edited and foreign files given as TYPE_K text: a header that does not
// read ends the reading, which says what it read and what it did not; a
// file that gives no drawing (no text of lines, no header, a bad first
// header) fails the run and writes nothing.
TEST(TalmBeamTexts, TypeKFilesThatDoNotReadWholeAreNamedOrRefused) {
    vorn_test::TempDir dir;
    auto block = hand_block;
    // Ten blocks of 11 lines apart by an empty one; the second header lacks
    // its depth (line 13).
    std::string ten;
    for (int k = 1; k <= 10; ++k) {
        if (k > 1) ten += "\n";
        ten += block("F.NO=X" + std::to_string(k) + " \"\"   \"B1\"( 40" + (k == 2 ? "" : "* 70") + ")");
    }
    write(dir.file("ten.txt"), ten);
    write(dir.file("first.txt"), block("F.NO=X1 \"\" \"B1\"( 40)") + "\n" + block("F.NO=X2 \"\" \"B1\"( 40* 70)"));
    std::string cr = block("F.NO=X1 \"\" \"B1\"( 40* 70)");
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    write(dir.file("cr.txt"), cr);
    std::string utf16 = "\xFF\xFE";
    for (char c : block("F.NO=X1 \"\" \"B1\"( 40* 70)")) utf16 += std::string{c, '\0'};
    write(dir.file("utf16.txt"), utf16);
    write(dir.file("empty.txt"), "");
    const std::string nul_head = "F.NO=X1 \"\" \"B1\"( 40* 70)\n";
    write(dir.file("nul.txt"), nul_head + std::string(3, '\0') + "\n");
    write(dir.file("none.txt"), "hello world\nthis is no beam text\n");
    std::filesystem::create_directory(dir.file("folder.txt"));
    struct Case {
        const char* file;
        bool ok;
        std::string part;
    };
    const std::vector<Case> cases = {
        {"ten.txt", true, "讀入 1 個連續梁, 共 10 個 F.NO= 表頭; 第13行的 F.NO= 表頭格式不符"},
        {"first.txt", false, "沒有讀入任何連續梁: 第1行的 F.NO= 表頭格式不符"},
        {"cr.txt", false, "行尾只有 CR"},
        {"utf16.txt", false, "UTF-16"},
        {"empty.txt", false, "檔案是空的"},
        {"nul.txt", false, "第 " + std::to_string(nul_head.size() + 1) + " 位元組為 NUL"},
        {"none.txt", false, "沒有 F.NO= 表頭"},
        {"folder.txt", false, "file=" + dir.file("folder.txt")},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(dir.file("out.txt"));
        const vorn_test::ProcessRun run = talm(
            {"--run", "Drawing_Read form=TYPE_K;path=" + dir.file(c.file) + ";out=" + dir.file("out.txt") + ";"}, dir);
        EXPECT_EQ(run.status == 0, c.ok) << c.file << ": " << run.out << run.err;
        EXPECT_TRUE(contains(run.out + run.err, c.part)) << c.file << ": " << run.out << run.err;
        EXPECT_EQ(std::filesystem::exists(dir.file("out.txt")), c.ok) << c.file;
        if (c.ok) { EXPECT_EQ(count(read(dir.file("out.txt")), "F.NO="), 1u) << c.file; }
    }
}
