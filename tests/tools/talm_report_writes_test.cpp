// Reports that cannot be written fail the command: talm on the designed demo
// with its drawings, the disk full (any write past a file size limit fails).
// The span check ("CCmd3_DrawBeams_Check"), the story-shear run
// ("UShearCal") and the whole-building beam and column design runs exit 1,
// name the file, and leave the report of the last run whole, with no
// temporary file beside it; so does the span check over a read-only report.
// The imports whose reports cannot be written fail and change nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "designed_demo.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

vorn_test::ProcessRun talm(const std::vector<std::string>& args, const vorn_test::TempDir& dir,
                           rlim_t file_size_limit = 0) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir, file_size_limit);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The demo designed once, with its column and beam sheets, saved as a model
// file that each test opens from a folder of its own.
class TalmReportWrites : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = std::make_unique<vorn_test::TempDir>();
        s_made = vorn_test::save_designed_demo(TALM_EXE, TALM_DEMO_DIR, *s_dir, "designed.TALM");
    }
    static void TearDownTestSuite() { s_dir.reset(); }

    void SetUp() override {
        ASSERT_EQ(s_made.status, 0) << s_made.out << s_made.err;
        std::filesystem::copy_file(s_dir->file("designed.TALM"), dir.file("designed.TALM"));
    }
    // Runs the commands on the model; with a limit every larger write fails.
    vorn_test::ProcessRun run(const std::vector<std::string>& commands, rlim_t file_size_limit = 0) {
        std::vector<std::string> args{dir.file("designed.TALM")};
        for (const std::string& c : commands) args.insert(args.end(), {"--run", c});
        return talm(args, dir, file_size_limit);
    }
    // The reports of an earlier run, each with its own content.
    void write_older(const std::vector<std::string>& names) {
        for (const std::string& name : names) vorn_test::write_bytes(dir.file(name), "older " + name + "\n");
    }
    // Every report still holds what the earlier run wrote, and no temporary
    // file is left in the folder.
    void expect_older(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            EXPECT_EQ(vorn_test::read_bytes(dir.file(name)), "older " + name + "\n") << name;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            EXPECT_FALSE(contains(entry.path().filename().string(), ".tmp-")) << entry.path();
    }

    static std::unique_ptr<vorn_test::TempDir> s_dir;
    static vorn_test::ProcessRun s_made;
    vorn_test::TempDir dir;
};

std::unique_ptr<vorn_test::TempDir> TalmReportWrites::s_dir;
vorn_test::ProcessRun TalmReportWrites::s_made;

// Writes past 2 kB fail: the reports below are longer, the profile shorter.
constexpr rlim_t kFullDisk = 2048;

// Whether the run printed the path alone on a line or at the end of one (as a
// report written).
bool printed(const std::string& out, const std::string& path) {
    return contains("\n" + out, "\n" + path + "\n") || contains(out, ": " + path + "\n") ||
           contains(out, ": " + path + "\r\n");
}

TEST_F(TalmReportWrites, TheSpanCheckFailsWhenItsReportCannotBeWritten) {
    const std::string report = dir.file("tmp_Beam_Plot.txt");
    auto done = run({"CCmd3_DrawBeams_Check"});
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_TRUE(printed(done.out, report)) << done.out;
    // The report is short: writes past 256 bytes fail (talm's output too,
    // cut there, so only the status and the files are looked at).
    const rlim_t full_disk = 256;
    ASSERT_GT(vorn_test::read_bytes(report).size(), full_disk);
    write_older({"tmp_Beam_Plot.txt"});
    auto full = run({"CCmd3_DrawBeams_Check"}, full_disk);
    EXPECT_EQ(full.status, 1);
    expect_older({"tmp_Beam_Plot.txt"});

    // A report its owner made read-only is not replaced: said, and failed.
    ::chmod(report.c_str(), 0444);
    auto kept = run({"CCmd3_DrawBeams_Check"});
    EXPECT_EQ(kept.status, 1);
    EXPECT_TRUE(contains(kept.err, "NG: 梁配筋圖檢查: 無法寫入 " + report)) << kept.err;
    EXPECT_TRUE(contains(kept.err, report + ": the file is read-only")) << kept.err;
    EXPECT_FALSE(printed(kept.out, report)) << kept.out;
    expect_older({"tmp_Beam_Plot.txt"});
}

TEST_F(TalmReportWrites, TheStoryShearRunFailsWhenItsReportCannotBeWritten) {
    const std::vector<std::string> commands{
        "UShear_Setting dead=DL; live=LL; live_factor=0.5; eqx=EQX; eqy=EQY; allow_empty=Y;",
        "UShear_Plastic_Hing highest=RF; lowest=2F;", "UShearCal direction=+X;"};
    const std::string report = dir.file("US_X_0.txt");
    auto done = run(commands);
    ASSERT_EQ(done.status, 0) << done.err;
    EXPECT_TRUE(printed(done.out, report)) << done.out;
    ASSERT_GT(vorn_test::read_bytes(report).size(), kFullDisk);

    write_older({"US_X_0.txt"});
    auto full = run(commands, kFullDisk);
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(contains(full.err, "NG: UShearCal: cannot write " + report + ": File too large")) << full.err;
    EXPECT_FALSE(printed(full.out, report)) << full.out;
    expect_older({"US_X_0.txt"});
}

TEST_F(TalmReportWrites, TheDesignRunsFailWhenTheirFilesCannotBeWritten) {
    struct Case {
        const char* command;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;", {"result.txt", "log.txt", "ng_beam.txt"}},
        {"CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
         {"result_column.txt", "log_column.txt", "ng_column.txt"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        write_older(c.files);
        auto full = run({c.command}, kFullDisk);
        EXPECT_EQ(full.status, 1);
        EXPECT_TRUE(contains(full.err, "寫入失敗: cannot write " + dir.file(c.files[0]) + ": File too large"))
            << full.err;
        expect_older(c.files);
    }
}

// The imports write their reports as part of the reading: a report that
// cannot be written (here a folder of its name) fails the command, names the
// file, and the model and the folder are as they were. A script that is a
// folder is refused, not run as an empty one.
TEST(TalmImportReports, AReportThatCannotBeWrittenFailsTheImport) {
    vorn_test::TempDir dir;
    for (const char* name : {"demo.e2k", "demo.s3d"})
        vorn_test::write_bytes(dir.file(name), vorn_test::read_bytes(std::string(TALM_DEMO_DIR) + "/" + name));
    struct Case {
        const char* report;
        std::vector<std::string> args;
        std::string said;
    };
    const Case cases[] = {
        {"tmp-import-etabs.txt", {dir.file("demo.e2k")}, "the model is unchanged"},
        {"tmp-rebar-info.txt",
         {dir.file("demo.e2k"), "--run", "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";"},
         "the model keeps what it had"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        std::filesystem::create_directory(dir.file(c.report));
        vorn_test::ProcessRun run = talm(c.args, dir);
        EXPECT_EQ(run.status, 1);
        EXPECT_TRUE(contains(run.err, "the report " + dir.file(c.report) + " cannot be written")) << run.err;
        EXPECT_TRUE(contains(run.err, c.said)) << run.err;
        // The folder is not the writer's to remove.
        EXPECT_TRUE(std::filesystem::is_directory(dir.file(c.report)));
        std::filesystem::remove(dir.file(c.report));
    }
    vorn_test::ProcessRun folder = talm({"--script", dir.path().string()}, dir);
    EXPECT_EQ(folder.status, 2);
    EXPECT_TRUE(contains(folder.err, "is a folder, not a file")) << folder.err;
}

}  // namespace
