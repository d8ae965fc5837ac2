// The save and open commands with the text model file, on the demo model:
// imported from its ETABS file, given design values, saved as text, opened
// (the analysis model it names, then the file over it) and saved again.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CCmd.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "binary_file_support.h"
#include "temp_dir.h"
#include "test_plugins.h"

using namespace binary_file_test;

namespace {

class TextFileCommands : public BinaryFileTest {
protected:
    static void SetUpTestSuite() {
        vorn_test::load_command_plugins({"KTDLL_Import_Cmd.dll", "KTDLL_Export_Cmd.dll"});
    }
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        std::filesystem::copy_file(std::filesystem::path(VORN_TEST_SOURCE_DIR) / "examples/demo/demo.e2k",
                                   m_dir.path() / "demo.e2k");
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        BinaryFileTest::TearDown();
    }
    long run(CKT_Building& b, const char* command, const std::string& path) {
        CKTUI_Manager::get()->set_database(&b);
        CKTUI_FilePath file(path.c_str());
        const long r = CKTUI_Manager::get()->run_command(command, {&file});
        if (r != KTUI_CMD_FINISHED) ADD_FAILURE() << command << ": " << file.reason().str();
        return r;
    }

    vorn_test::TempDir m_dir;
};

}  // namespace

TEST_F(TextFileCommands, TheDemoSavedAsTextAndOpenedAgainIsTheSameModel) {
    CKT_Building designed;
    CKTUI_Manager::get()->set_database(&designed);
    const std::string demo = m_dir.file("demo.e2k");
    ASSERT_EQ(CKTUI_Manager::get()->call_UIM_CMD(("Import_ETABS_Text " + demo).c_str()), KTUI_CMD_FINISHED);
    ASSERT_GT(designed.get_floor_num_No_Dummy_Base(), 1);
    // Design values the analysis model does not carry.
    long k = 0;
    for (CKT_Floor* f : designed.get_Floors().get_list()) {
        if (f->is_dummy_base()) continue;  // the file holds the stories above it
        f->get_Material_Properties().set(CVORN_Material_Properties::FC, 280.0 + 70.0 * (k % 2));
        f->get_mpParameter_RC_Girder()->set_prevfix(k < 2 ? "R" : "");
        f->get_mpParameter_RC_Slab()->set_Thickness(15.0);
        for (CKT_Beam* b : f->get_Beams().get_list()) b->set_Mark_Drawing(static_cast<int>(k % 2));
        ++k;
    }
    // Floor groups as the editing commands leave them (a read rebuilds them).
    designed.floorgroup_update(RUNTIME_CLASS(CKT_Beam));
    designed.floorgroup_update(RUNTIME_CLASS(CKT_Column));

    const std::string text1 = m_dir.file("demo.txt"), binary1 = m_dir.file("demo1.TALM");
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=no;", text1), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(designed, "Export_VORN_TALM binary=yes;", binary1), KTUI_CMD_FINISHED);

    CKT_Building opened;
    ASSERT_EQ(run(opened, "Import_VORN_TALM", text1), KTUI_CMD_FINISHED);
    const std::string text2 = m_dir.file("again.txt"), binary2 = m_dir.file("demo2.TALM");
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=no;", text2), KTUI_CMD_FINISHED);
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=yes;", binary2), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(text2) == vorn_test::read_bytes(text1));
    EXPECT_TRUE(vorn_test::read_bytes(binary2) == vorn_test::read_bytes(binary1));

    // A file that fails to read leaves the open model as it was.
    std::string cut = vorn_test::read_bytes(text1);
    cut.resize(cut.size() / 2);
    const std::string bad = m_dir.file("cut.txt");
    vorn_test::write_bytes(bad, cut);
    CKTUI_Manager::get()->set_database(&opened);
    CKTUI_FilePath file(bad.c_str());
    EXPECT_EQ(CKTUI_Manager::get()->run_command("Import_VORN_TALM", {&file}), KTUI_CMD_FAILED);
    EXPECT_NE(file.reason().str().find("NG: 讀取文字模型檔失敗"), std::string::npos) << file.reason().str();
    ASSERT_EQ(run(opened, "Export_VORN_TALM binary=yes;", binary2), KTUI_CMD_FINISHED);
    EXPECT_TRUE(vorn_test::read_bytes(binary2) == vorn_test::read_bytes(binary1));
}
