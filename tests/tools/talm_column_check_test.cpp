// talm and the column check on the designed demo with its column drawings:
// the check over all stories, the check of one column with and without the
// force filters, and the checking-rebar export.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

using Result = vorn_test::ProcessRun;

Result talm(std::vector<std::string> args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

long count_of(const std::string& text, const std::string& part) {
    long n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The demo designed with its column drawings, then the commands.
Result designed_demo(const vorn_test::TempDir& dir, std::vector<std::string> commands) {
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    std::vector<std::string> args = vorn_test::designed_demo_runs(dir, {.beams = false, .beam_sheets = false});
    for (size_t k = 0; k < commands.size(); ++k) {
        // "--save <path>" passes through as talm's own option.
        if (commands[k] == "--save" && k + 1 < commands.size()) {
            args.push_back(commands[k]);
            args.push_back(commands[++k]);
            continue;
        }
        args.push_back("--run");
        args.push_back(commands[k]);
    }
    return talm(args, dir);
}

}  // namespace

TEST(TalmColumnCheck, DesignedDemoChecksEveryColumnAndExportsTheDrawnBars) {
    vorn_test::TempDir dir;
    Result r = designed_demo(dir, {"CCmd3_ColumnCheck_Column_RC stories=all;",
                                   "CCmd3_ColumnCheck_Column_RC_1 column=2F C1;",
                                   "RC.Column.Export.Checking.Rebar stories=all;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;

    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check-Column.txt"));
    EXPECT_TRUE(contains(report, "...柱 總數 = 48\n")) << report.substr(0, 2000);
    EXPECT_FALSE(contains(report, "XXXX大樓"));
    EXPECT_FALSE(contains(report, "skipped")) << "every demo column has its drawing and forces";
    // One heading per column, and as many verdicts as rows.
    EXPECT_EQ(count_of(report, "     Story        Col    Section         As   As\n"), 48);
    const long ok = count_of(report, "  OK\n"), ng = count_of(report, "  NG***\n");
    EXPECT_GT(ok + ng, 48);
    EXPECT_TRUE(contains(r.out, "Column check: ")) << r.out;

    const std::string one = vorn_test::read_bytes(dir.file("tmp-2F-C1.txt"));
    EXPECT_TRUE(contains(one, "checking results: NG = ")) << one;
    EXPECT_TRUE(contains(one, "        2F")) << one;

    std::string exported;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        if (contains(entry.path().filename().string(), "強柱弱梁核算資料-")) exported = vorn_test::read_bytes(entry.path());
    ASSERT_FALSE(exported.empty());
    EXPECT_EQ(count_of(exported, "  LINEASSIGN  \""), 48) << exported;
    EXPECT_TRUE(contains(exported, "FC 2800")) << exported;
    EXPECT_TRUE(contains(exported, "$ FRAME SECTIONS\n  FRAMESECTION  \"CHK-")) << exported;
}

TEST(TalmColumnCheck, ForceFiltersAndRefusals) {
    vorn_test::TempDir dir;
    const std::string saved = dir.file("demo.TALM");
    Result r = designed_demo(dir, {"CCmd3_ColumnCheck_Column_RC_1 column=2F:C1; forcefile=1; load=2; station=all;",
                                   "--save", saved});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string one = vorn_test::read_bytes(dir.file("tmp-2F-C1.txt"));
    // One combination at every station: one header, one label.
    EXPECT_EQ(count_of(one, "Combo-Load"), 1) << one;
    const long rows = count_of(one, "  OK\n") + count_of(one, "  NG***\n");
    EXPECT_GE(rows, 2) << one;

    struct Case {
        const char* command;
        const char* text;
    } cases[] = {
        {"CCmd3_ColumnCheck_Column_RC_1 column=2F C99;", "點選桿件 或輸入名稱"},
        {"CCmd3_ColumnCheck_Column_RC_1 column=2F C1; load=999;", "NG: forcefile="},
        {"CCmd3_ColumnCheck_Column_RC stories=NOSUCH;", "stories=NOSUCH: 無此樓層 NOSUCH"},
        // A story named is one checked: never the others alone.
        {"CCmd3_ColumnCheck_Column_RC stories=2F,9F;", "stories=2F,9F: 無此樓層 9F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Result bad = talm({saved, "--run", c.command}, dir);
        EXPECT_NE(bad.status, 0);
        EXPECT_TRUE(contains(bad.err + bad.out, c.text)) << bad.err << bad.out;
    }
}

TEST(TalmColumnCheck, PlotOfTheCapacitySurfaceAndTheLoadLines) {
    vorn_test::TempDir dir;
    const std::string demo = std::string(TALM_DEMO_DIR);
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(demo + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(demo + "/demo.s3d"));
    Result r = talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
                     "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--run",
                     "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;", "--run",
                     "RC.DrawSheet_Column.Create groups=all;frames=all;", "--run",
                     "CCmd3_ColumnCheck_Column_RC_1 column=2F C1; forcefile=1; load=2; station=all; plot=1; "
                     "plot_scale=1e-4,1e-4,2e-3;",
                     "--run", "CCmd3_ColumnCheck_Column_RC_1 column=2F C1; plot_scale=0,1,1;", "--print-tree"},
                    dir);
    // The second run's scales are refused.
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(contains(r.err + r.out, "NG: plot_scale=0,1,1")) << r.err;
    const std::string one = vorn_test::read_bytes(dir.file("tmp-2F-C1.txt"));
    const long rows = count_of(one, "  OK\n") + count_of(one, "  NG***\n");
    ASSERT_GE(rows, 2) << one;
    // The curves of the planes at 0 and 90 degrees close the report.
    EXPECT_EQ(count_of(one, "柱表: "), 2) << one;
    EXPECT_TRUE(contains(one, "折減 (φ), b x h=")) << one;
    EXPECT_TRUE(contains(one, "互制平面 0.00 deg\n")) << one;
    EXPECT_TRUE(contains(one, "互制平面 90.00 deg\n")) << one;
    // In the model: the erasable list with the surface's curves (a plane
    // every 5 degrees) and, under "loads", one line a load.
    auto line_at = [&](size_t at) { return r.out.substr(at, r.out.find('\n', at) - at); };
    auto indent = [](const std::string& line) { return line.find_first_not_of(' '); };
    const size_t list = r.out.find(" PM-2F-C1 ");
    ASSERT_NE(list, std::string::npos) << r.out.substr(r.out.size() > 3000 ? r.out.size() - 3000 : 0);
    const size_t loads = r.out.find(" loads ", list);
    ASSERT_NE(loads, std::string::npos);
    EXPECT_EQ(count_of(r.out.substr(list, loads - list), "deg, rho=1.0000\n"), 19);
    const size_t loads_line = r.out.rfind('\n', loads) + 1;
    const size_t depth = indent(line_at(loads_line));
    long lines = 0;
    for (size_t at = r.out.find('\n', loads) + 1; at < r.out.size() && indent(line_at(at)) > depth; ++lines)
        at = r.out.find('\n', at) + 1;
    EXPECT_EQ(lines, rows);
}

// Run before the column sheets exist, the check says once, at the top of
// its report and in the output, which drawings it needs and which command
// makes them; its one output line counts what it checked.
TEST(TalmColumnCheck, BeforeTheSheetsItNamesTheDrawingsItNeeds) {
    vorn_test::TempDir dir;
    vorn_test::copy_demo(TALM_DEMO_DIR, dir);
    Result r = talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
                     "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";", "--run",
                     "CCmd3_ColumnCheck_Column_RC stories=all;"},
                    dir);
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string note =
        "NG: 尚無柱配筋圖: 本檢核依柱配筋圖之鋼筋, 請先以 RC柱 › 新增配筋圖 (RC.DrawSheet_Column.Create) 建立\n";
    const std::string report = vorn_test::read_bytes(dir.file("tmp-Check-Column.txt"));
    EXPECT_EQ(report.rfind(note, 0), 0u) << report.substr(0, 600);
    EXPECT_EQ(count_of(report, note), 1);
    EXPECT_EQ(count_of(r.out, note), 1) << r.out;
    EXPECT_EQ(count_of(r.out, "Column check: 4 stories, columns OK= 0, "), 1) << r.out;
}
