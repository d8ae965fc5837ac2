// "CCmd3_Material_Building" run by talm on the designed demo with its column
// drawings: the report "tmp-tebar.txt" lands in the model folder with the
// total, a line per story, the weights per bar size and, with details, each
// usage; the run prints the report's path. Bad arguments fail the run and
// write nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace material_building_test {
namespace {

// Both tests run the talm executable as a separate process in a fresh temporary folder and judge
// it by exit status, printed text and the report file. The first takes its steps from demo_job,
// appends the quantity command and passes the list to talm(), which puts the executable and a
// profile from the same folder in front. The second imports the model and asks at once for a story
// that does not exist.
vorn_test::ProcessRun talm(const std::vector<std::string>& args, const vorn_test::TempDir& dir) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir);
}

// Binary mode keeps line ends as written, so searches for "\n" match exactly. A file that cannot
// be opened gives an empty string.
std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> demo_job(const vorn_test::TempDir& dir) {
    // The inputs are copied because the report is expected beside the model, in this test's own
    // folder. copy_file throws if the target exists, so call this once per folder.
    std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.e2k", dir.file("demo.e2k"));
    std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.s3d", dir.file("demo.s3d"));
    // The order matters: the model is loaded, then designed, then its column sheets are drawn from
    // the result.
    return {"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";",
            "--run", "Open_QUBEX_Model path=" + dir.file("demo.s3d") + ";",
            "--run", "CCmd3Structure_Design_Building_Column_RC_Rectangle stories=all;",
            "--run", "CCmd3Structure_Design_Building_BeamRC_Rectangle stories=all;",
            "--run", "RC.DrawSheet_Column.Create groups=all;frames=all;"};
}

}  // namespace

TEST(MaterialBuilding, TheDesignedDemoWithItsColumnDrawings) {
    vorn_test::TempDir dir;
    auto args = demo_job(dir);
    args.insert(args.end(), {"--run", "CCmd3_Material_Building stories=all;details=1;column_splice=1;"});
    auto r = talm(args, dir);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const std::string path = dir.file("tmp-tebar.txt");
    EXPECT_NE(r.out.find("Rebar quantities: "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tmp-tebar.txt"), std::string::npos) << r.out;
    const std::string text = read(path);
    ASSERT_FALSE(text.empty());
    // rfind with position 0 matches only at the very start of the text.
    EXPECT_EQ(text.rfind("total weight= ", 0), 0u) << text.substr(0, 200);
    EXPECT_NE(text.find("\n     Floor       Beam     Column  Coupler\n"), std::string::npos);
    EXPECT_NE(text.find("各號鋼筋重量:梁部份\n"), std::string::npos);
    EXPECT_NE(text.find("各號鋼筋重量:柱部份\n"), std::string::npos);
    EXPECT_NE(text.find("note: \n  單位: kg-cm\n"), std::string::npos);
    // Each story of the demo has a line, and the columns weigh something.
    EXPECT_NE(text.find("\n        2F "), std::string::npos) << text.substr(0, 2000);
    EXPECT_NE(text.find("column count="), std::string::npos);
    EXPECT_NE(text.find("      柱主筋"), std::string::npos);
    EXPECT_NE(text.find("      箍筋"), std::string::npos);
    const size_t sum = text.find("       sum ");
    ASSERT_NE(sum, std::string::npos);
    double beams = -1, columns = -1, all = -1;
    // The leading space in the format skips the row's indent. A result of 3 means both parts and
    // the total were read, so no -1 is left.
    ASSERT_EQ(std::sscanf(text.c_str() + sum, " sum %lf %lf = %lf", &beams, &columns, &all), 3);
    EXPECT_GT(columns, 0.0);
    // The tolerance allows for rounded figures: 10.1 + 20.2 against 30.4 passes, against 30.6
    // fails.
    EXPECT_NEAR(beams + columns, all, 0.2);
}

TEST(MaterialBuilding, AnUnknownStoryFailsAndWritesNothing) {
    vorn_test::TempDir dir;
    std::filesystem::copy_file(std::string(TALM_DEMO_DIR) + "/demo.e2k", dir.file("demo.e2k"));
    auto r = talm({"--run", "Import_ETABS_Text path=" + dir.file("demo.e2k") + ";", "--run",
                   "CCmd3_Material_Building stories=NOSUCH;"},
                  dir);
    EXPECT_EQ(r.status, 1);
    // Status 1 could also come from a failed import; the story's name in the output ties the
    // failure to the argument.
    EXPECT_NE((r.out + r.err).find("NOSUCH"), std::string::npos) << r.out << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("tmp-tebar.txt")));
}

}  // namespace material_building_test
