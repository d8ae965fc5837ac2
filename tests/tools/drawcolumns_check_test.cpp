// "CCmd3_DrawColumns_Check" run by talm on the designed demo with its column
// sheets: the report "tmp-Check-Column-Shear.txt" in the model folder holds
// the head with the counts, the failure table, the notes, and per sheet the
// summary and the details of every drawing; the run prints its path. An
// unknown sheet, nothing chosen, a write that fails and a model without
// column sheets fail the run and keep what was there.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace drawcolumns_check_test {
namespace {

vorn_test::ProcessRun talm(const std::vector<std::string>& args, const vorn_test::TempDir& dir,
                           rlim_t file_size_limit = 0) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir, file_size_limit);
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

constexpr const char* kReport = "tmp-Check-Column-Shear.txt";

// The demo designed once, with two column sheets (frame XX-1: 16 drawings;
// XX-2 and XX-3: 32), saved as a model file that each test opens from a
// folder of its own.
class DrawColumnsCheck : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<vorn_test::TempDir>();
        vorn_test::copy_demo(TALM_DEMO_DIR, *s_dir);
        std::vector<std::string> args =
            vorn_test::designed_demo_runs(*s_dir, {.beams = false, .column_sheets = false, .beam_sheets = false});
        args.insert(args.end(), {"--run", "RC.DrawSheet_Column.Create groups=all;frames=XX-1;", "--run",
                                 "RC.DrawSheet_Column.Create groups=all;frames=XX-2,XX-3;", "--save",
                                 s_dir->file("designed.TALM")});
        s_made = talm(args, *s_dir);
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_EQ(s_made.status, 0) << s_made.out << s_made.err;
        std::filesystem::copy_file(s_dir->file("designed.TALM"), dir.file("designed.TALM"));
    }
    vorn_test::ProcessRun check(const std::string& args, rlim_t file_size_limit = 0) {
        return talm({dir.file("designed.TALM"), "--run", "CCmd3_DrawColumns_Check " + args}, dir, file_size_limit);
    }

    static std::unique_ptr<vorn_test::TempDir> s_dir;
    static vorn_test::ProcessRun s_made;
    vorn_test::TempDir dir;
};

std::unique_ptr<vorn_test::TempDir> DrawColumnsCheck::s_dir;
vorn_test::ProcessRun DrawColumnsCheck::s_made;

}  // namespace

namespace {

// The rows of the failure table: each row's number and sheet.
std::vector<std::pair<long, long>> failure_rows(const std::string& text) {
    std::vector<std::pair<long, long>> rows;
    const size_t table_end = text.find("\n\n\nnote: \n");
    for (size_t at = text.find("\nNG"); at != std::string::npos && at < table_end; at = text.find("\nNG", at + 1)) {
        long n = 0, sheet = 0;
        if (std::sscanf(text.c_str() + at + 1, "NG%ld %ld", &n, &sheet) == 2) rows.emplace_back(n, sheet);
    }
    return rows;
}

}  // namespace

TEST_F(DrawColumnsCheck, TheReportOfAllSheets) {
    auto r = check("sheets=all;");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find(std::string("Column shear check: ") + dir.file(kReport)), std::string::npos) << r.out;
    const std::string text = read(dir.file(kReport));
    ASSERT_EQ(text.rfind("checking results: OK = ", 0), 0u) << text.substr(0, 300);
    long ok = -1, ng = -1;
    ASSERT_EQ(std::sscanf(text.c_str(), "checking results: OK = %ld\n                  NG = %ld", &ok, &ng), 2);
    // Every drawing of both sheets is checked once, under its sheet's
    // number, and the counts say how each came out.
    EXPECT_EQ(count(text, "[矩柱剪力筋核算細節]: 圖號 1, "), 16u);
    EXPECT_EQ(count(text, "[矩柱剪力筋核算細節]: 圖號 2, "), 32u);
    EXPECT_EQ(ok + ng, 48);
    // Right after the design every drawn column passes: the hoops the design
    // chose meet Ash and the shear in the confined zone, and the middle
    // zone's shear within its spacing limit (no Ash outside lo, 21.6.4.5).
    EXPECT_EQ(ng, 0) << text.substr(0, 2000);
    EXPECT_EQ(count(text, "...NG"), 0u);
    EXPECT_EQ(count(text, "  //Y  "), 48u);
    EXPECT_EQ(count(text, "  //X  "), 48u);
    // The failure table numbers the failed drawings of both sheets together
    // from 1; the second column is each drawing's own sheet.
    const auto rows = failure_rows(text);
    ASSERT_EQ(rows.size(), static_cast<size_t>(ng));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].first, static_cast<long>(i) + 1);
        EXPECT_TRUE(rows[i].second == 1 || rows[i].second == 2) << rows[i].second;
        if (i > 0) { EXPECT_LE(rows[i - 1].second, rows[i].second); }
    }
    if (ng > 0) {
        EXPECT_NE(text.find(" ***\n\n  NO 圖號     樓層柱位     形狀斷面\n" + std::string(36, '-') + "\nNG 1    "),
                  std::string::npos)
            << text.substr(0, 400);
    } else {
        EXPECT_NE(text.find("NG = 0 \n\n\n\nnote: \n"), std::string::npos) << text.substr(0, 400);
    }
    const std::string sheet_head = "                繫筋      規範      規範      程式\n"
                                   "    樓層柱位         柱斷面 方向    (15-3)    (15-4)      分析       MAX     實配 status\n" +
                                   std::string(87, '-') + "\n\n";
    EXPECT_NE(text.find("\n\nnote: \n 1.只核算矩形柱\n 2.每一矩形柱核算項目為:\n     a. //Y 圍束區剪力筋\n"
                        "     b. //Y 中央段剪力筋\n     c. //X 圍束區剪力筋\n     d. //X 中央段剪力筋\n"
                        " 3.Ash/s單位= cm2/cm\n 4.計算書分為兩部份,即摘要資料與計算細節\n\n\n摘要資料:\n"
                        "    圖紙   1" + sheet_head),
              std::string::npos);
    EXPECT_EQ(count(text, "    圖紙   2" + sheet_head), 1u);

    // The second sheet alone, into a file of another name: its 32 drawings,
    // numbered from 1 again, each on sheet 2.
    r = check("sheets=2;file=two.txt;");
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string two = read(dir.file("two.txt"));
    ASSERT_EQ(std::sscanf(two.c_str(), "checking results: OK = %ld\n                  NG = %ld", &ok, &ng), 2);
    EXPECT_EQ(ok + ng, 32);
    EXPECT_EQ(count(two, "[矩柱剪力筋核算細節]: 圖號 1, "), 0u);
    EXPECT_EQ(count(two, "    圖紙   1"), 0u);
    const auto rows2 = failure_rows(two);
    ASSERT_EQ(rows2.size(), static_cast<size_t>(ng));
    for (size_t i = 0; i < rows2.size(); ++i) {
        EXPECT_EQ(rows2[i].first, static_cast<long>(i) + 1);
        EXPECT_EQ(rows2[i].second, 2);
    }
    // The report of all sheets was left as it was.
    EXPECT_EQ(read(dir.file(kReport)), text);
}

TEST_F(DrawColumnsCheck, AnUnknownSheetFailsAndWritesNothing) {
    auto r = check("sheets=1,3;");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no column sheet 3"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file(kReport)));
}

TEST_F(DrawColumnsCheck, NothingChosenLeavesAnEmptyReport) {
    vorn_test::write_bytes(dir.file(kReport), "older report\n");
    auto r = check("sheets=;");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no sheet chosen"), std::string::npos) << r.err;
    ASSERT_TRUE(std::filesystem::exists(dir.file(kReport)));
    EXPECT_EQ(read(dir.file(kReport)), "");
}

TEST_F(DrawColumnsCheck, AFailedWriteKeepsTheOlderReport) {
    vorn_test::write_bytes(dir.file(kReport), "older report\n");
    // Any write beyond 16 kB fails, as on a full disk; the report is longer.
    auto r = check("sheets=all;", 16 * 1024);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NG:fail to open file, " + dir.file(kReport)), std::string::npos) << r.err;
    EXPECT_EQ(read(dir.file(kReport)), "older report\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

TEST(DrawColumnsCheckWithoutSheets, SaysSoAndFails) {
    vorn_test::TempDir dir;
    std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.e2k", dir.file("demo.e2k"));
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini"), "--run",
                                  "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
                                  "CCmd3_DrawColumns_Check sheets=all;"};
    auto r = vorn_test::run_process(std::move(argv), dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("NG: 無柱圖"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file(kReport)));
}

}  // namespace drawcolumns_check_test
