// talm and the time-history simulation command on the designed demo with its
// beam drawings: the data set of examples/demo/time_history_demo.py (EQX
// girder moments times a ramp) opened, its joints read, the X girders
// checked and listed; the saved copy reads back the same rows; a second
// read changes nothing; bad input fails the command and changes nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_process.h"
#include "temp_dir.h"

namespace {

using Result = vorn_test::ProcessRun;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo copied in, its data set written beside it by the demo script.
void prepare(const vorn_test::TempDir& dir) {
    const std::string demo = std::string(TALM_DEMO_DIR);
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(demo + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(demo + "/demo.s3d"));
    Result py = vorn_test::run_process({"/usr/bin/python3", demo + "/time_history_demo.py", dir.path().string()}, dir);
    ASSERT_EQ(py.status, 0) << py.err << py.out;
}

Result designed_demo(const vorn_test::TempDir& dir, const std::vector<std::string>& commands) {
    std::vector<std::string> argv{TALM_EXE,
                                  "--profile",
                                  dir.file("talm.ini"),
                                  "--run",
                                  "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";",
                                  "--run",
                                  "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";",
                                  "--run",
                                  "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
                                  "--run",
                                  "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;",
                                  "--run",
                                  "RC.DrawSheet_Column.Create groups=all;frames=all;",
                                  "--run",
                                  "RC.DrawSheet_Beam.Create groups=all;format=0;nesting=1;"};
    for (const std::string& command : commands) {
        argv.push_back("--run");
        argv.push_back(command);
    }
    return vorn_test::run_process(std::move(argv), dir);
}

// The report's beam rows ("%4ld %12s %12s %8ld %8ld").
std::vector<std::string> beam_rows(const std::string& report) {
    std::vector<std::string> rows;
    const size_t rule = report.find(std::string(48, '-') + "\n");
    if (rule == std::string::npos) return rows;
    size_t at = rule + 49;
    while (at < report.size()) {
        const size_t end = report.find('\n', at);
        rows.push_back(report.substr(at, end - at));
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return rows;
}

const char* const kReport = "tmp_CCmd3_Simulate_Setup.txt";

}  // namespace

TEST(TalmTimeHistory, DemoRampYieldsTheXGirdersAndASavedCopyReadsBackTheSameRows) {
    vorn_test::TempDir dir;
    prepare(dir);
    const std::string setup = "CCmd3_Simulate_Setup ";
    Result r = designed_demo(dir, {setup + "open=time_history_demo.this; joints=1; check=1; report=1; save=copy.this; clear=1;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string report = vorn_test::read_bytes(dir.file(kReport));
    EXPECT_TRUE(contains(report, "The Status of yield or failure RC beams:\nTimeHistory file: time_history_demo.this\n"))
        << report;
    const std::vector<std::string> rows = beam_rows(report);
    ASSERT_FALSE(rows.empty()) << report;
    EXPECT_TRUE(contains(report, "number of of yield or failure RC beams: " + std::to_string(rows.size()) + "\n"));
    // Only girders along X: B1 to B3 and B7 to B9 of each story run along X.
    for (const std::string& row : rows) EXPECT_TRUE(contains(row, " B")) << row;
    // The girder docs/engineering.md follows: 2F B1 yields at step 63 and
    // fails at 94.
    EXPECT_TRUE(contains(report, "          2F           B1       63       94\n")) << report;

    // The saved copy holds the rows; opened again, checked no more, it
    // reports the same beams and points. A second open after a clear is the
    // same again.
    vorn_test::write_bytes(dir.file("first.txt"), report);
    Result again = designed_demo(dir, {setup + "open=copy.this; report=1; clear=1;",
                                       setup + "open=copy.this; report=1;"});
    ASSERT_EQ(again.status, 0) << again.err << again.out;
    const std::string second = vorn_test::read_bytes(dir.file(kReport));
    EXPECT_EQ(beam_rows(second), rows) << second;
}

TEST(TalmTimeHistory, BadInputFailsTheCommandAndChangesNothing) {
    vorn_test::TempDir dir;
    prepare(dir);
    const std::string setup = "CCmd3_Simulate_Setup ";
    // A file of another folder is refused and not read: the check after it
    // has no data set.
    Result outside = designed_demo(dir, {setup + "open=/tmp/elsewhere/time_history_demo.this; check=1;"});
    EXPECT_NE(outside.status, 0) << outside.out;
    EXPECT_TRUE(contains(outside.out + outside.err, "檔案路徑必須為")) << outside.out << outside.err;

    // Text in M3: the run fails naming the file and beam, no report.
    std::string table = vorn_test::read_bytes(dir.file("th-2F.txt"));
    const size_t at = table.find("2F\tB1\tTH3\t0.0000\t");
    ASSERT_NE(at, std::string::npos);
    const size_t end = table.find('\n', at);
    table.replace(at, end - at, "2F\tB1\tTH3\t0.0000\tabc");
    vorn_test::write_bytes(dir.file("th-2F.txt"), table);
    Result text = designed_demo(dir, {setup + "open=time_history_demo.this; check=1; report=1;"});
    EXPECT_NE(text.status, 0) << text.out;
    EXPECT_TRUE(contains(text.out + text.err, "th-2F.txt")) << text.out << text.err;
    EXPECT_TRUE(contains(text.out + text.err, "abc")) << text.out << text.err;
    EXPECT_TRUE(vorn_test::read_bytes(dir.file(kReport)).empty());
}
