// The whole-building design runs with their stories side by side: the demo
// building with its S3D forces, every RC column designed from the forces and
// every RC beam (girders ductile), on one thread and on four. The
// calculation, log and NG files are the same byte for byte, and so is what
// every member ends with (its report). Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CCmd.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CVORN_Capacity_Control.h"
#include "MessageService.h"
#include "design_run_command.h"
#include "etabs_import.h"
#include "member_forces_read.h"
#include "private_profile.h"
#include "s3d_forces.h"
#include "temp_dir.h"
#include "test_path.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

struct design_threads_scope {
    explicit design_threads_scope(const char* threads) { setenv("VORN_DESIGN_THREADS", threads, 1); }
    ~design_threads_scope() { unsetenv("VORN_DESIGN_THREADS"); }
};

// What a run leaves: the files of the column and beam runs, and every RC
// member's report, story by story.
struct run_output {
    std::vector<std::string> files;
    std::vector<std::string> reports;
};

run_output design_demo(const vorn_test::TempDir& dir, const char* threads) {
    const design_threads_scope scope(threads);
    CKT_Building building;
    vorn::etabs::import_text_model_file(dir.file("demo.e2k").c_str(), building);
    auto* forces = new CKT_ForceFile_QUBEX;
    CString path(dir.file("demo.s3d").c_str());
    forces->read_Load_Combinations(path);
    building.get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
    building.get_database_channel()->set_filename_force("demo.s3d");
    CString report;
    EXPECT_TRUE(member_read_forces_swap(building, {forces}, report, [] {})) << report.str();
    const std::string tag = std::string("-") + threads;
    const std::string columns = "calc=c" + tag + ".txt;log=cl" + tag + ".txt;ng=cn" + tag + ".txt;";
    const std::string beams = "method=2;calc=b" + tag + ".txt;log=bl" + tag + ".txt;ng=bn" + tag + ".txt;";
    EXPECT_EQ(run_design_command(&building, Design_Run_Kind::columns, columns.c_str()).status, KTUI_CMD_FINISHED);
    EXPECT_EQ(run_design_command(&building, Design_Run_Kind::beams, beams.c_str()).status, KTUI_CMD_FINISHED);
    run_output out;
    for (const char* name : {"c", "cl", "cn", "b", "bl", "bn"})
        out.files.push_back(vorn_test::read_bytes(dir.file(std::string(name) + tag + ".txt")));
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        for (CKT_Column* column : story->get_Columns().get_list())
            if (auto* rc = dynamic_cast<CKT_Column_RC*>(column)) {
                CString text;
                rc->output_report(text);
                out.reports.push_back(text.str());
            }
        for (CKT_Beam* beam : story->get_Beams().get_list())
            if (auto* rc = dynamic_cast<CKT_Beam_RC*>(beam)) {
                CString text;
                rc->output_report(text);
                out.reports.push_back(text.str());
            }
    }
    return out;
}

}  // namespace

TEST(DesignThreads, StoriesSideBySideGiveTheFilesAndBarsOfOneThread) {
    vorn_test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    vorn::MessageService::get().reset();
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.s3d"));
    const run_output one = design_demo(dir, "1");
    const run_output four = design_demo(dir, "4");
    ASSERT_EQ(four.files.size(), one.files.size());
    for (size_t k = 0; k < one.files.size(); ++k) {
        EXPECT_FALSE(one.files[k].empty()) << k;
        EXPECT_EQ(four.files[k], one.files[k]) << k;
    }
    ASSERT_EQ(four.reports.size(), one.reports.size());
    for (size_t k = 0; k < one.reports.size(); ++k) EXPECT_EQ(four.reports[k], one.reports[k]) << k;
    // The beams' log tells each story designed, in the building's order.
    EXPECT_NE(one.files[4].find("        RF "), std::string::npos) << one.files[4];
    CVORN_Capacity_Control::get_control().empty_tables();
    unsetenv("XDG_DATA_HOME");
}
