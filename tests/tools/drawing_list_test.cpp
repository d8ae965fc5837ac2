// "Drawing_Dump ... form=list;" run by talm: each drawn span's list text, on
// a hand-typed drawing of the two-span girder of docs/engineering.md ("Cut-off
// lengths of beam bars on drawings"): the cut lengths are the worked
// example's. An unknown form fails the run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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

// The value of key in the n-th span's text (n from 0).
std::string value_of(const std::string& text, const std::string& key, int n) {
    size_t at = 0;
    for (int i = 0; i <= n; ++i) {
        at = text.find("\n" + key + "=", at + 1);
        if (at == std::string::npos) return "";
    }
    at += key.size() + 2;
    return text.substr(at, text.find(";", at) - at);
}

}  // namespace

TEST(DrawingList, CutLengthsOfTheWorkedExample) {
    vorn_test::TempDir dir;
    // The rounding step of the example (a new profile has none). The typed
    // spans are drawn with their bars, and span B's top cut-offs would meet
    // within the default 80 cm of design parameter 3.3.6 (225 + 160 + 80 >=
    // 440: its bars run through, see DrawingList.TheListShowsTheBarsTheDrawingRunsThrough);
    // at 0 they stay the worked example's.
    {
        std::ofstream ini(dir.file("talm.ini"));
        ini << "[DrawBeams Parameters]\nmd_Rebar_Round_Off_Cutting_Length=5\n"
               "[CVORN_DesignCtl_BeamRC]\nmd_End_Gap_Straight=0\n";
    }
    const std::string out = dir.file("list.txt");
    auto r = talm({TALM_CUT_LENGTHS_FIXTURE, "--run", "Drawing_Dump record=梁-1;file=" + out + ";form=list;"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read(out);
    EXPECT_EQ(text.find("class=CVORN_MemberBlock_Beam;\n"), 0u) << text;
    // Span A (Ln 740): 0.3 x 740 = 222 -> 225 at both ends; bottom 92.5 -> 90.
    EXPECT_EQ(value_of(text, "lcut_neg", 0), "225,225") << text;
    EXPECT_EQ(value_of(text, "rcut_neg", 0), "225,225");
    EXPECT_EQ(value_of(text, "lcut_pos", 0), "90,90");
    EXPECT_EQ(value_of(text, "rcut_pos", 0), "90,90");
    // Span B (Ln 440): left 0.3 x max(440, 740) -> 225; right 132 < f x Ld
    // 157.47 -> 160; bottom 55.
    EXPECT_EQ(value_of(text, "lcut_neg", 1), "225,225");
    EXPECT_EQ(value_of(text, "rcut_neg", 1), "160,160");
    EXPECT_EQ(value_of(text, "lcut_pos", 1), "55,55");
    EXPECT_EQ(value_of(text, "rcut_pos", 1), "55,55");
    EXPECT_EQ(value_of(text, "top", 0), "4#8 3#8 4#8");
    EXPECT_EQ(value_of(text, "floors", 0), "3F");
    EXPECT_EQ(value_of(text, "dx", 1), "40.000000");
}

// With the default 80 cm of 3.3.6 span B's top cut-offs meet (225 + 160 +
// 80 >= 440): the drawing runs its end bars through (middle 3 -> 4) and the
// list says so, no top cut-off; span A keeps its cut bars.
TEST(DrawingList, TheListShowsTheBarsTheDrawingRunsThrough) {
    vorn_test::TempDir dir;
    {
        std::ofstream ini(dir.file("talm.ini"));
        ini << "[DrawBeams Parameters]\nmd_Rebar_Round_Off_Cutting_Length=5\n";
    }
    const std::string out = dir.file("list.txt");
    auto r = talm({TALM_CUT_LENGTHS_FIXTURE, "--run", "Drawing_Dump record=梁-1;file=" + out + ";form=list;"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read(out);
    EXPECT_EQ(value_of(text, "top", 0), "4#8 3#8 4#8") << text;
    EXPECT_EQ(value_of(text, "lcut_neg", 0), "225,225") << text;
    EXPECT_EQ(value_of(text, "top", 1), "4#8 4#8 4#8") << text;
    EXPECT_EQ(value_of(text, "lcut_neg", 1), "0,0") << text;
    EXPECT_EQ(value_of(text, "rcut_neg", 1), "0,0") << text;
    EXPECT_EQ(value_of(text, "lcut_pos", 1), "55,55") << text;
}

TEST(DrawingList, AnUnknownFormFailsTheRun) {
    vorn_test::TempDir dir;
    const std::string out = dir.file("list.txt");
    auto r = talm({TALM_CUT_LENGTHS_FIXTURE, "--run", "Drawing_Dump record=梁-1;file=" + out + ";form=table;"}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE((r.out + r.err).find("form=table"), std::string::npos) << r.out << r.err;
}

// The dump goes through every item of every list: both spans of the
// drawing, the first one included, and the sheet of the controller.
TEST(DrawingList, TheDumpShowsEveryItem) {
    vorn_test::TempDir dir;
    const std::string out = dir.file("dump.txt");
    auto r = talm({TALM_CUT_LENGTHS_FIXTURE, "--run", "Drawing_Dump record=/梁配筋圖;file=" + out + ";"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read(out);
    for (const char* line : {"\n  record 梁-1 CKT_DrawSheet_Beam\n", "\n    drawing \" 3F GA 3F GB\" CKT_DrawBeams ",
                             "\n        record \"3F GA\" CKT_DrawSpan\n", "\n        record \"3F GB\" CKT_DrawSpan\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}
