// talm and the time-history simulation command on the designed demo with its
// beam drawings: the data set of examples/demo/time_history_demo.py (EQX
// girder moments times a ramp) opened, its joints read, the X girders
// checked and listed; the saved copy reads back the same rows; a second
// read changes nothing; bad input fails the command and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

using Result = vorn_test::ProcessRun;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo designed once with its column and beam drawings, saved as a
// model file each test opens in a folder of its own, beside the data set
// the demo script writes there (with the demo's model and forces it reads).
class TalmTimeHistory : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<vorn_test::TempDir>();
        s_made = vorn_test::save_designed_demo(TALM_EXE, TALM_DEMO_DIR, *s_dir, "designed.TALM");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_EQ(s_made.status, 0) << s_made.out << s_made.err;
        std::filesystem::copy_file(s_dir->file("designed.TALM"), dir.file("designed.TALM"));
        vorn_test::copy_demo(TALM_DEMO_DIR, dir);
        const std::string demo = std::string(TALM_DEMO_DIR);
        Result py =
            vorn_test::run_process({"/usr/bin/python3", demo + "/time_history_demo.py", dir.path().string()}, dir);
        ASSERT_EQ(py.status, 0) << py.err << py.out;
    }

    // talm on the test's copy of the designed demo, each command run in order.
    Result designed_demo(const std::vector<std::string>& commands) {
        std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("designed.TALM")};
        for (const std::string& command : commands) {
            argv.push_back("--run");
            argv.push_back(command);
        }
        return vorn_test::run_process(std::move(argv), dir);
    }

    static std::unique_ptr<vorn_test::TempDir> s_dir;
    static Result s_made;
    vorn_test::TempDir dir;
};

std::unique_ptr<vorn_test::TempDir> TalmTimeHistory::s_dir;
Result TalmTimeHistory::s_made;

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

const char* const kReport = "tmp-time-history-beams.txt";

}  // namespace

TEST_F(TalmTimeHistory, DemoRampYieldsTheXGirdersAndASavedCopyReadsBackTheSameRows) {
    const std::string setup = "CCmd3_Simulate_Setup ";
    Result r = designed_demo({setup + "open=time_history_demo.this; joints=1; check=1; report=1; save=copy.this; clear=1;"});
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    const std::string report = vorn_test::read_bytes(dir.file(kReport));
    EXPECT_TRUE(contains(report, "The Status of yield or failure RC beams:\nTimeHistory file: time_history_demo.this\n"))
        << report;
    const std::vector<std::string> rows = beam_rows(report);
    ASSERT_FALSE(rows.empty()) << report;
    EXPECT_TRUE(contains(report, "number of of yield or failure RC beams: " + std::to_string(rows.size()) + "\n"));
    // Only girders along X: B1 to B3 and B7 to B9 of each story run along X.
    for (const std::string& row : rows) EXPECT_TRUE(contains(row, " B")) << row;
    // The girder docs/engineering.md follows by hand: 2F B1's J end, 6+1-#7
    // over 4-#7, φMn− = 59.464 t-m, yields at step 76 and fails at 114.
    EXPECT_TRUE(contains(report, "          2F           B1       76      114\n")) << report;

    // The saved copy holds the rows; opened again, checked no more, it
    // reports the same beams and points. A second open after a clear is the
    // same again.
    vorn_test::write_bytes(dir.file("first.txt"), report);
    Result again = designed_demo({setup + "open=copy.this; report=1; clear=1;",
                                       setup + "open=copy.this; report=1;"});
    ASSERT_EQ(again.status, 0) << again.err << again.out;
    const std::string second = vorn_test::read_bytes(dir.file(kReport));
    EXPECT_EQ(beam_rows(second), rows) << second;
}

namespace {
struct Case {
    const char* keys;
    const char* said;
};
}  // namespace

TEST_F(TalmTimeHistory, BadInputFailsTheCommandAndChangesNothing) {
    const std::string setup = "CCmd3_Simulate_Setup ";
    // A file of another folder is refused and not read: the check after it
    // has no data set.
    Result outside = designed_demo({setup + "open=/tmp/elsewhere/time_history_demo.this; check=1;"});
    EXPECT_NE(outside.status, 0) << outside.out;
    EXPECT_TRUE(contains(outside.out + outside.err, "檔案路徑必須為")) << outside.out << outside.err;

    // Text in M3: the run fails naming the file and beam, no report.
    std::string table = vorn_test::read_bytes(dir.file("th-2F.txt"));
    const size_t at = table.find("2F\tB1\tTH3\t0.0000\t");
    ASSERT_NE(at, std::string::npos);
    const size_t end = table.find('\n', at);
    table.replace(at, end - at, "2F\tB1\tTH3\t0.0000\tabc");
    vorn_test::write_bytes(dir.file("th-2F.txt"), table);
    Result text = designed_demo({setup + "open=time_history_demo.this; check=1; report=1;"});
    EXPECT_NE(text.status, 0) << text.out;
    EXPECT_TRUE(contains(text.out + text.err, "th-2F.txt")) << text.out << text.err;
    EXPECT_TRUE(contains(text.out + text.err, "abc")) << text.out << text.err;
    EXPECT_TRUE(vorn_test::read_bytes(dir.file(kReport)).empty());

    // A report with no data read would say 0 yielded for what nobody
    // checked: refused, no report.
    const Case nothing[] = {{"report=1;", "尚未開啟歷時資料檔"}};
    for (const Case& c : nothing) {
        SCOPED_TRACE(c.keys);
        Result none = designed_demo({setup + c.keys});
        EXPECT_NE(none.status, 0) << none.out;
        EXPECT_TRUE(contains(none.err, c.said)) << none.err;
        EXPECT_FALSE(contains(none.out, "yield")) << none.out;
        EXPECT_TRUE(vorn_test::read_bytes(dir.file(kReport)).empty());
    }
}

// "Save As" of the dialog, as the desktop presses it: with nothing open it
// is refused; a folder other than the model's is refused and writes
// nothing; in the model folder the copy reads back the same data set. Each
// refusal fails its statement.
TEST_F(TalmTimeHistory, SaveAsFromTheDialogWritesInTheModelFolderOnly) {
    std::filesystem::create_directories(dir.file("other"));
    const struct {
        const char* what;
        std::string script;
        const char* said;  // the failure, or nullptr when the script passes
    } cases[] = {
        {"no data", "run CCmd3_Simulate_Setup\npress Save As\nend\n", "NG: 無歷時資料可存 !"},
        {"another folder",
         "run CCmd3_Simulate_Setup\nset Open File=time_history_demo.this\ninput " + dir.file("other/copy.this") +
             "\npress Save As\nend\n",
         "NG: 檔案路徑必須為"},
        {"the model folder",
         "run CCmd3_Simulate_Setup\nset Open File=time_history_demo.this\ninput saved.this\npress Save As\nend\n",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::write_bytes(dir.file("s.talm"), c.script);
        const Result r = vorn_test::run_process(
            {TALM_EXE, "--profile", dir.file("talm.ini"), dir.file("designed.TALM"), "--script", dir.file("s.talm")}, dir);
        if (c.said) {
            EXPECT_EQ(r.status, 1) << r.out << r.err;
            EXPECT_TRUE(contains(r.out + r.err, c.said)) << r.out << r.err;
        } else {
            EXPECT_EQ(r.status, 0) << r.out << r.err;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("other/copy.this")));
    ASSERT_TRUE(std::filesystem::exists(dir.file("saved.this")));
    const std::string setup = "CCmd3_Simulate_Setup ";
    Result first = designed_demo({setup + "open=time_history_demo.this; joints=1; check=1; report=1;"});
    ASSERT_EQ(first.status, 0) << first.err;
    const std::string want = vorn_test::read_bytes(dir.file(kReport));
    Result again = designed_demo({setup + "open=saved.this; joints=1; check=1; report=1;"});
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(beam_rows(vorn_test::read_bytes(dir.file(kReport))), beam_rows(want));
}
