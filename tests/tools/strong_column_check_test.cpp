// "RC.Ductile.check.sColumn.wBeam" run by talm on the designed demo with its
// beam and column drawings: the report "tmp-Check_sColumn_wBeam.txt" in the
// model folder rates the 72 joints with columns above and below in each
// sense and lists the 24 roof joints, each ratio agreeing with its printed
// sums; both senses off is refused; the joint-shear report's file is left
// alone; frames that cannot be rated are logged NG and the run goes on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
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

size_t count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

constexpr const char* kReport = "tmp-Check_sColumn_wBeam.txt";
constexpr const char* kCheck = "RC.Ductile.check.sColumn.wBeam ";

// The demo designed once with column sheets (and, in the second model,
// beam sheets too), saved as model files each test opens in a folder of
// its own.
class StrongColumnCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<vorn_test::TempDir>();
        vorn_test::copy_demo(TALM_DEMO_DIR, *s_dir);
        std::vector<std::string> args = vorn_test::designed_demo_runs(*s_dir, {.beam_sheets = false});
        args.insert(args.end(), {"--save", s_dir->file("columns.TALM")});
        s_made = talm(args, *s_dir);
        if (s_made.status != 0) return;
        s_made = talm({s_dir->file("columns.TALM"), "--run", "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;",
                       "--save", s_dir->file("designed.TALM")},
                      *s_dir);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_EQ(s_made.status, 0) << s_made.out << s_made.err;
        std::filesystem::copy_file(s_dir->file("designed.TALM"), dir.file("designed.TALM"));
        std::filesystem::copy_file(s_dir->file("columns.TALM"), dir.file("columns.TALM"));
    }
    vorn_test::ProcessRun check(const std::vector<std::string>& runs, const char* model = "designed.TALM") {
        std::vector<std::string> args{dir.file(model)};
        for (const std::string& r : runs) {
            args.push_back("--run");
            args.push_back(r);
        }
        return talm(args, dir);
    }

    static std::unique_ptr<vorn_test::TempDir> s_dir;
    static vorn_test::ProcessRun s_made;
    vorn_test::TempDir dir;
};

std::unique_ptr<vorn_test::TempDir> StrongColumnCheck::s_dir;
vorn_test::ProcessRun StrongColumnCheck::s_made;

struct Verdicts {
    long rated = 0, ok = 0, ng = 0, disagree = 0;
};

// Every rating line: its ratio against its printed sums and its verdict
// against its ratio.
Verdicts verdicts(const std::string& text) {
    Verdicts v;
    const std::string key = "      ΣMnc=";
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + 1)) {
        double c = 0, b = 0, ratio = 0;
        char verdict[8] = {};
        if (std::sscanf(text.c_str() + at, "      ΣMnc=%lf t-m  1.2ΣMnb=%lf t-m  ΣMnc/1.2ΣMnb=%lf  %2s", &c, &b,
                        &ratio, verdict) != 4) {
            ++v.disagree;
            continue;
        }
        ++v.rated;
        const std::string word = verdict;
        if (word == "OK") ++v.ok;
        if (word == "NG") ++v.ng;
        if (b <= 0 || std::fabs(ratio - c / b) > 0.002 + 0.001 / b) ++v.disagree;
        if (std::fabs(ratio - 1.0) > 0.001 && (ratio >= 1.0) != (word == "OK")) ++v.disagree;
    }
    return v;
}

}  // namespace

TEST_F(StrongColumnCheck, RatesEveryJointInBothSensesAndListsTheRoof) {
    vorn_test::write_bytes(dir.file("tmp-Check_BC_Shear.txt"), "joint shear report\n");
    auto r = check({std::string(kCheck) + "top=RF; bottom=2F; frames=all; dirs=1,1;"});
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(dir.file(kReport)), std::string::npos) << r.out;
    const std::string text = read(dir.file(kReport));
    EXPECT_NE(text.find("正向(+): 檢核接頭數 72, NG "), std::string::npos) << text.substr(text.size() - 600);
    EXPECT_NE(text.find("逆向(-): 檢核接頭數 72, NG "), std::string::npos);
    EXPECT_NE(text.find("屋頂接頭(不檢核): 24\n"), std::string::npos);
    EXPECT_EQ(count(text, "屋頂接頭(無上柱), 不檢核"), 24u);
    EXPECT_EQ(count(text, "\n  (+) "), 72u);
    EXPECT_EQ(count(text, "\n  (-) "), 72u);
    const Verdicts v = verdicts(text);
    EXPECT_EQ(v.rated, 144);
    EXPECT_EQ(v.disagree, 0);
    // The NG list holds one entry per NG rating.
    long listed = -1;
    const size_t at = text.find("NG接頭: ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(std::sscanf(text.c_str() + at, "NG接頭: %ld", &listed), 1);
    EXPECT_EQ(listed, v.ng);
    // Every frame ran, the building is named, and the joint-shear report
    // kept its own file.
    EXPECT_EQ(count(text, "normally completed"), 7u);
    EXPECT_NE(text.find("...計算成功\n"), std::string::npos);
    EXPECT_EQ(text.find("XXXX"), std::string::npos);
    EXPECT_NE(text.find("\n建物名稱: "), std::string::npos);
    EXPECT_EQ(read(dir.file("tmp-Check_BC_Shear.txt")), "joint shear report\n");

    // The stories in the other order give the same report.
    r = check({std::string(kCheck) + "top=2F; bottom=RF; frames=all; dirs=1,1;"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read(dir.file(kReport)), text);
}

TEST_F(StrongColumnCheck, OneSenseOnly) {
    auto r = check({std::string(kCheck) + "top=RF; bottom=3F; frames=all; dirs=0,1;"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read(dir.file(kReport));
    EXPECT_EQ(count(text, "\n  (+) "), 0u);
    // 3F to RF: the joints atop 3F and 4F are rated, RF's listed.
    EXPECT_EQ(count(text, "\n  (-) "), 48u);
    EXPECT_EQ(count(text, "屋頂接頭(無上柱), 不檢核"), 24u);
    EXPECT_EQ(verdicts(text).disagree, 0);
}

TEST_F(StrongColumnCheck, BothSensesByDefaultBothOffIsRefused) {
    // A fresh profile checks both senses.
    auto r = check({std::string(kCheck) + "top=RF; bottom=2F; frames=all;"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(read(dir.file(kReport)).find("方向: 正向(+) 檢核, 逆向(-) 檢核\n"), std::string::npos);
    std::filesystem::remove(dir.file(kReport));
    // Both off when typed: refused, nothing written.
    r = check({std::string(kCheck) + "top=RF; bottom=2F; frames=all; dirs=0,0;"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NG: 未選取方向"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file(kReport)));
}

TEST_F(StrongColumnCheck, BadArgumentsAreRefused) {
    for (const std::string args : {"top=9F; dirs=1,1;", "frames=NOPE; dirs=1,1;", "dirs=1;", "beam_fy=3; dirs=1,1;",
                                   "colour=red; dirs=1,1;"}) {
        auto r = check({std::string(kCheck) + args});
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.err.find("NG: RC.Ductile.check.sColumn.wBeam: "), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file(kReport)));
    }
}

TEST_F(StrongColumnCheck, FramesWithoutBeamDrawingsAreNGAndTheRunGoesOn) {
    auto r = check({std::string(kCheck) + "top=RF; bottom=2F; frames=all; dirs=1,1;"}, "columns.TALM");
    // No frame could be rated: the report says why, and the run that checked
    // no joint fails its statement.
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_NE((r.out + r.err).find("NG: 強柱弱梁檢核: 沒有核算任何接頭, 見 "), std::string::npos) << r.out << r.err;
    const std::string text = read(dir.file(kReport));
    EXPECT_EQ(count(text, "  ...NG, "), 7u) << text.substr(0, 800);
    EXPECT_NE(text.find("無繪圖梁"), std::string::npos);
    EXPECT_NE(text.find("...部份構架之計算尚未完成\n"), std::string::npos);
    EXPECT_NE(text.find("正向(+): 檢核接頭數 0, NG 0\n"), std::string::npos);
    EXPECT_NE(text.find("無法檢核之構架: 7\n"), std::string::npos);
    // Each joint is listed with its reason and gets no verdict.
    EXPECT_NE(text.find("無法檢核之接頭: 72\n"), std::string::npos);
    EXPECT_EQ(count(text, ", 不檢核\n"), 96u);
    // The three frames along X hold 4 columns a story, the four along Y 3.
    EXPECT_EQ(count(text, "  ...NG, 12 接頭無法檢核, "), 3u);
    EXPECT_EQ(count(text, "  ...NG, 9 接頭無法檢核, "), 4u);
}

TEST_F(StrongColumnCheck, MarksAreTakenBackByTheirOwnCheck) {
    // Beams made as strong as the factors allow fail joints; their column
    // ends are marked, and the check takes back exactly those marks.
    auto r = check({std::string(kCheck) + "dirs=1,1; beam_fy=2; t_factor=2; beam_fai=2;",
                    std::string(kCheck) + "clear_marks=1;", std::string(kCheck) + "clear_marks=1;"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read(dir.file(kReport));
    const Verdicts v = verdicts(text);
    EXPECT_GT(v.ng, 0);
    EXPECT_EQ(v.disagree, 0);
    long first = -1, second = -1;
    const size_t at = r.out.find("強柱弱梁: 移除警告標記 ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "強柱弱梁: 移除警告標記 %ld\n強柱弱梁: 移除警告標記 %ld", &first, &second), 2)
        << r.out;
    EXPECT_GT(first, 0);
    EXPECT_LE(first, 2 * v.ng);
    EXPECT_EQ(second, 0);
}

// Each column line names the drawn column's size and its bars as the
// column drawings list them ("50x50 16-#8"), not a bar area.
TEST_F(StrongColumnCheck, ColumnLinesNameTheDrawnBars) {
    auto r = check({std::string(kCheck) + "top=RF; bottom=2F; frames=all; dirs=1,0;"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = read(dir.file(kReport));
    const std::regex line("^  (下柱|上柱) \\S+ \\S+ +(\\d+x\\d+) ((\\d+-#\\d+ ?)+) +\\S+ +P=");
    long lines = 0, matched = 0;
    std::istringstream in(text);
    for (std::string row; std::getline(in, row);) {
        if (row.rfind("  下柱 ", 0) != 0 && row.rfind("  上柱 ", 0) != 0) continue;
        ++lines;
        if (std::regex_search(row, line)) ++matched;
        else ADD_FAILURE() << row;
        EXPECT_EQ(row.find("As="), std::string::npos) << row;
    }
    // A line for the column below and one for the column above each rated joint.
    EXPECT_EQ(lines, 144);
    EXPECT_EQ(matched, lines);
}
