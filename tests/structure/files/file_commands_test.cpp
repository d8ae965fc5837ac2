// The open and save commands of the import and export plug-ins, run in the
// test's process as the program runs them: the file as an argument object,
// or typed as the "path=" key.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "CCmd.h"
#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKT_Structure.h"
#include "CVORN_Error.h"
#include "binary_file_support.h"
#include "temp_dir.h"
#include "test_plugins.h"

using namespace binary_file_test;

// A record that cannot be stored: saving a model that holds it fails midway.
class TUnstorableRecord : public CKT_Structure {
    DECLARE_SERIAL(TUnstorableRecord)
public:
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) throw CString("NG: this record cannot be stored");
        CKT_Structure::Serialize(ar);
    }
};
IMPLEMENT_SERIAL(TUnstorableRecord, CKT_Structure, 0)

namespace {

std::vector<std::string> files_in(const std::filesystem::path& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class FileCommands : public BinaryFileTest {
protected:
    static void SetUpTestSuite() {
        vorn_test::load_command_plugins({"KTDLL_Import_Cmd.dll", "KTDLL_Export_Cmd.dll"});
    }
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        m_building = sample_building();
        CKTUI_Manager::get()->set_database(m_building.get());
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        m_building.reset();
        BinaryFileTest::TearDown();
    }

    // Runs the command with the file as its argument object.
    long run(const char* command, CKTUI_FilePath& file) { return CKTUI_Manager::get()->run_command(command, {&file}); }

    std::unique_ptr<CKT_Building> m_building;
    vorn_test::TempDir m_dir;
};

}  // namespace

TEST_F(FileCommands, SaveAndOpenTakeTheFileAsAnArgument) {
    // Every one of these would change the arguments if it were pasted into
    // the command text.
    const std::string path = m_dir.file("模型 a;binary=no;path=x.TALM");
    CKTUI_FilePath save(path.c_str());
    EXPECT_EQ(run("Export_VORN_TALM binary=yes;", save), KTUI_CMD_FINISHED);
    EXPECT_TRUE(save.succeeded()) << save.reason().str();
    EXPECT_EQ(vorn_test::read_bytes(path), packed_file_bytes(*m_building));
    EXPECT_EQ(files_in(m_dir.path()), std::vector<std::string>{"模型 a;binary=no;path=x.TALM"});

    CKT_Building opened;
    CKTUI_Manager::get()->set_database(&opened);
    CKTUI_FilePath open(path.c_str());
    EXPECT_EQ(run("Import_VORN_TALM", open), KTUI_CMD_FINISHED);
    EXPECT_TRUE(open.succeeded()) << open.reason().str();
    EXPECT_EQ(file_bytes(opened), file_bytes(*m_building));
    CKTUI_Manager::get()->set_database(m_building.get());
}

TEST_F(FileCommands, ATypedCommandGivesThePathAsItsKey) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    const std::string path = m_dir.file("typed model.TALM");
    EXPECT_EQ(ui->call_UIM_CMD(("Export_VORN_TALM path=" + path + ";binary=yes;").c_str()), KTUI_CMD_FINISHED);
    EXPECT_EQ(vorn_test::read_bytes(path), packed_file_bytes(*m_building));

    // The document's open command: the path as the key, or as the whole text.
    for (const std::string& text : {"Import_VORN_TALM path=" + path + ";", "Import_VORN_TALM " + path}) {
        SCOPED_TRACE(text);
        CKT_Building opened;
        ui->set_database(&opened);
        EXPECT_EQ(ui->call_UIM_CMD(text.c_str()), KTUI_CMD_FINISHED);
        EXPECT_EQ(opened.get_Floors().get_count(), m_building->get_Floors().get_count());
        ui->set_database(m_building.get());
    }
}

TEST_F(FileCommands, AFailedSaveLeavesTheOldFileAsItWas) {
    const std::string path = m_dir.file("model.TALM");
    const std::string old = "the model saved before";
    vorn_test::write_bytes(path, old);

    // The model fails while it is being written (over a file that is no
    // model file: replace=yes says so).
    m_building->get_Collections().add_record(new TUnstorableRecord);
    CKTUI_FilePath file(path.c_str());
    EXPECT_EQ(run("Export_VORN_TALM binary=yes;replace=yes;", file), KTUI_CMD_FAILED);
    EXPECT_FALSE(file.succeeded());
    EXPECT_NE(file.reason().str().find("NG: this record cannot be stored"), std::string::npos) << file.reason().str();
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), file.reason());
    EXPECT_EQ(vorn_test::read_bytes(path), old);
    EXPECT_EQ(files_in(m_dir.path()), std::vector<std::string>{"model.TALM"});

    // The folder of the target does not exist.
    CKTUI_FilePath nowhere(m_dir.file("no such folder/model.TALM").c_str());
    EXPECT_EQ(run("Export_VORN_TALM binary=yes;", nowhere), KTUI_CMD_FAILED);
    EXPECT_NE(nowhere.reason().str().find("no such folder"), std::string::npos) << nowhere.reason().str();
}

TEST_F(FileCommands, RefusalsSayWhy) {
    struct Case {
        const char* command;
        const char* file;
        const char* reason;
    } cases[] = {
        {"Export_VORN_TALM binary=maybe;", "maybe.TALM", "binary=maybe"},
        {"Import_VORN_TALM", "missing.TALM", "Control file: 開ASCII檔失敗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        CKTUI_FilePath file(m_dir.file(c.file).c_str());
        EXPECT_EQ(run(c.command, file), KTUI_CMD_FAILED);
        EXPECT_EQ(file.outcome(), CKTUI_FilePath::failed);
        EXPECT_NE(file.reason().str().find(c.reason), std::string::npos) << file.reason().str();
    }
    EXPECT_TRUE(files_in(m_dir.path()).empty());

    // A text model file without the analysis model it lays over.
    CVORN_Error::Capture errors;
    vorn_test::write_bytes(m_dir.file("text.TALM"), "$VORN_TALM POSTPROCESSOR FILES\nTYPE= 1\n");
    CKTUI_FilePath text(m_dir.file("text.TALM").c_str());
    EXPECT_EQ(run("Import_VORN_TALM", text), KTUI_CMD_FAILED);
    EXPECT_NE(text.reason().str().find("NG: 文字模型檔未指定分析模型 (MODEL=)"), std::string::npos)
        << text.reason().str();

    // Neither an argument object nor a typed path.
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("Export_VORN_TALM binary=yes;"), KTUI_CMD_FAILED);
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("Import_VORN_TALM"), KTUI_CMD_FAILED);
}
