// The mother file commands in process on the take-off fixture: generated,
// read, saved, cleared; what each leaves when the user declines or a file
// fails (the mother file in memory, its name and mbReady as they were).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "CCmd3Generate_MotherFile.h"
#include "CCmd3MotherFile_Clear.h"
#include "CCmd3MotherFile_Edit.h"
#include "CCmd3MotherFile_Read.h"
#include "CCmd3MotherFile_Save.h"
#include "CKTUI_Manager.h"
#include "CKT_Globals_Material.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "material_cmd_globals.h"
#include "take_off_fixture.h"
#include "temp_dir.h"

namespace mother_file_commands_test {

using vorn::MessageService;

// The commands work on process-wide singletons and globals, so the constructor resets these and
// the destructor detaches them again. A test makes one Fixture at a time: a second would take over
// the manager's database and output sink.
struct Fixture {
    take_off_fixture::Building model;
    vorn_test::TempDir dir;
    std::vector<std::string> output;

    // Running commands are ended before the database is swapped. The globals are emptied too,
    // since a mother file left loaded would make Generate and Read ask before replacing it.
    Fixture() {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->clear_records();
        ui->set_database(model.building.get());
        // The sink captures this, so the Fixture must stay at one address, and the destructor must
        // take the sink off before output is destroyed.
        ui->set_output_sink([this](const std::string& s) { output.push_back(s); });
        MessageService::get().reset();
        take_off_fixture::use_example_tables();
        global_Steel_DataBase.empty();
        global_Material_Center_List.clear();
        global_CKT_Globals_Material = CKT_Globals_Material();
    }
    ~Fixture() {
        // The manager was given a raw pointer to a building that model owns. Members are destroyed
        // after this body runs, so the pointer is withdrawn while the building still exists.
        CKTUI_Manager::get()->set_database(nullptr);
        CKTUI_Manager::get()->set_output_sink(nullptr);
        global_Material_Center_List.clear();
        global_CKT_Globals_Material = CKT_Globals_Material();
    }
    // The input is queued before the command starts, because DoCmd asks for its file path while it
    // runs. With the default empty string nothing is queued, as for Save, Clear and Edit. Yes or
    // No answers are pushed by the test itself.
    template <class Cmd>
    long run(const std::string& input = std::string()) {
        if (!input.empty()) MessageService::get().push_input(input);
        Cmd cmd;
        return cmd.DoCmd();
    }
    size_t errors() const { return CKTUI_Manager::get()->errors().size(); }
    std::string last_box() const { return MessageService::get().last_box(); }
};

std::string floors() {
    std::string s;
    for (const auto& l : global_Material_Center_List) s += std::string(l->get_moFloor()) + " ";
    return s;
}

TEST(MotherFileCommands, GeneratedReadSavedAndReadAgain) {
    Fixture f;
    const std::string path = f.dir.file("take-off.txt");
    ASSERT_EQ(f.run<CCmd3Generate_MotherFile>(path), KTUI_CMD_NOTHING) << CKTUI_Manager::get()->last_error().str();
    EXPECT_EQ(f.errors(), 0u);
    EXPECT_EQ(global_CKT_Globals_Material.mbReady, 1);
    EXPECT_EQ(global_CKT_Globals_Material.moFileName_Base, "take-off.txt");
    EXPECT_EQ(global_CKT_Globals_Material.moFilePath_Base, (f.dir.path().string() + "/").c_str());
    // Eleven members give eight lines: the RC beam and the plain beam are left out, which leaves
    // nine, and the beams of 600.00 and 600.02 cm share one line.
    EXPECT_EQ(floors(), "3F 2F 2F 2F 2F 2F 2F 2F ");
    EXPECT_EQ(CKTUI_Manager::get()->edited_files(), std::vector<std::string>{path});
    ASSERT_FALSE(f.output.empty());
    EXPECT_EQ(f.output.front(), " floor  :   beam   column  brace \r\n");
    const std::string generated = vorn_test::read_bytes(path);

    // Save writes the lines in Save's form; read back, the same lines.
    MessageService::get().push_answer(IDYES);
    ASSERT_EQ(f.run<CCmd3MotherFile_Save>(), KTUI_CMD_NOTHING);
    const std::string saved = vorn_test::read_bytes(path);
    // The two forms differ at least in the width of the story cell, so unequal bytes show that
    // Save really rewrote the file.
    EXPECT_NE(saved, generated);
    MessageService::get().push_answer(IDYES);  // replace the one loaded
    ASSERT_EQ(f.run<CCmd3MotherFile_Read>(path), KTUI_CMD_NOTHING) << CKTUI_Manager::get()->last_error().str();
    EXPECT_EQ(global_Material_Center_List.size(), 8u);
    // Index 6 is the first of the two tube lines and index 4 the pair of RH300 beams, so the order
    // of the lines is checked as well as their number.
    EXPECT_STREQ(global_Material_Center_List[6]->get_moArchitecture(), "TUBE150X150X6");
    EXPECT_EQ(global_Material_Center_List[4]->get_mnQuanity(), 2);
    MessageService::get().push_answer(IDYES);
    ASSERT_EQ(f.run<CCmd3MotherFile_Save>(), KTUI_CMD_NOTHING);
    EXPECT_EQ(vorn_test::read_bytes(path), saved);
    EXPECT_EQ(f.run<CCmd3MotherFile_Edit>(), KTUI_CMD_NOTHING);
}

TEST(MotherFileCommands, AFileThatCannotBeWrittenChangesNothing) {
    Fixture f;
    const std::string good = f.dir.file("good.txt");
    ASSERT_EQ(f.run<CCmd3Generate_MotherFile>(good), KTUI_CMD_NOTHING);
    const std::string before = vorn_test::read_bytes(good);
    const auto errors = f.errors();

    // A folder that is not there: the generation fails.
    const std::string nowhere = f.dir.file("no/such/folder/x.txt");
    // Yes to replacing the loaded mother file, so that the command goes on to the write and fails
    // there rather than stopping as declined.
    MessageService::get().push_answer(IDYES);
    EXPECT_EQ(f.run<CCmd3Generate_MotherFile>(nowhere), KTUI_CMD_FAILED);
    // rfind with position 0 finds the text only at the very start, so this tests a prefix and lets
    // the box go on with a reason.
    EXPECT_EQ(f.last_box().rfind("存檔失敗:" + nowhere, 0), 0u) << f.last_box();
    EXPECT_GT(f.errors(), errors);
    EXPECT_EQ(global_CKT_Globals_Material.mbReady, 1);
    EXPECT_EQ(global_CKT_Globals_Material.moFileName_Base, "good.txt");
    EXPECT_EQ(global_Material_Center_List.size(), 8u);

    // Save to a file that cannot be replaced fails, the file as it was.
    std::filesystem::permissions(good, std::filesystem::perms::owner_read);
    MessageService::get().push_answer(IDYES);
    EXPECT_EQ(f.run<CCmd3MotherFile_Save>(), KTUI_CMD_FAILED);
    EXPECT_EQ(f.last_box().rfind("存檔失敗:" + good, 0), 0u) << f.last_box();
    std::filesystem::permissions(good, std::filesystem::perms::owner_all);
    // good.txt is still in the generator's form, so even a Save of unchanged lines would show as
    // different bytes.
    EXPECT_EQ(vorn_test::read_bytes(good), before);
}

TEST(MotherFileCommands, ABadFileReadLeavesTheLoadedOne) {
    Fixture f;
    const std::string good = f.dir.file("good.txt");
    ASSERT_EQ(f.run<CCmd3Generate_MotherFile>(good), KTUI_CMD_NOTHING);
    const std::string three = f.dir.file("three.txt");
    vorn_test::write_bytes(three, "a\nb\nc\n");
    for (const std::string& path : {three, f.dir.file("none.txt")}) {
        SCOPED_TRACE(path);
        MessageService::get().push_answer(IDYES);
        const auto errors = f.errors();
        const long status = f.run<CCmd3MotherFile_Read>(path);
        EXPECT_EQ(global_Material_Center_List.size(), 8u);
        EXPECT_EQ(global_CKT_Globals_Material.mbReady, 1);
        EXPECT_EQ(global_CKT_Globals_Material.moFileName_Base, "good.txt");
        if (path == three) {
            EXPECT_EQ(status, KTUI_CMD_FAILED);
            EXPECT_GT(f.errors(), errors);
            EXPECT_EQ(f.last_box().rfind("讀取母檔資料錯誤!\n" + three, 0), 0u) << f.last_box();
        } else {
            // The dialog refuses a file that is not there: cancelled.
            EXPECT_EQ(status, KTUI_CMD_FINISHED);
        }
    }
}

// In a script, a path the read's dialog refuses fails the statement (talm
// exits 1) and leaves the loaded mother file.
TEST(MotherFileCommands, AScriptsPathTheDialogRefusesFailsTheStatement) {
    Fixture f;
    ASSERT_EQ(f.run<CCmd3Generate_MotherFile>(f.dir.file("good.txt")), KTUI_CMD_NOTHING);
    const std::string folder = f.dir.file("folder.txt"), fifo = f.dir.file("fifo.txt");
    std::filesystem::create_directories(folder);
    // A named pipe exists but is no regular file. Opening it for reading would normally block
    // until a writer came, so the test could hang if the dialog let it through.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {f.dir.file("none.txt"), folder, fifo}) {
        SCOPED_TRACE(path);
        vorn::DialogDriver driver;
        const std::string error = driver.run_script("answer yes\ninput " + path + "\nrun CCmd3MotherFile_Read\n");
        EXPECT_EQ(error.rfind("line 3: NG: ", 0), 0u) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(global_Material_Center_List.size(), 8u);
        EXPECT_EQ(global_CKT_Globals_Material.moFileName_Base, "good.txt");
        CKTUI_Manager::get()->end_all_commands();
    }
}

TEST(MotherFileCommands, DecliningOrNothingLoadedChangesNothing) {
    Fixture f;
    // No mother file: Save, Clear and Edit refuse.
    for (int i = 0; i < 3; ++i) {
        const auto errors = f.errors();
        // The command is a template argument, so the loop variable picks among three
        // instantiations. A refusal returns KTUI_CMD_FINISHED, as a decline does; the error count,
        // which must grow, is checked besides.
        const long status = i == 0 ? f.run<CCmd3MotherFile_Save>()
                            : i == 1 ? f.run<CCmd3MotherFile_Clear>()
                                     : f.run<CCmd3MotherFile_Edit>();
        EXPECT_EQ(status, KTUI_CMD_FINISHED);
        EXPECT_EQ(f.last_box(), "尚無母檔資料,不執行!");
        EXPECT_GT(f.errors(), errors);
    }
    const std::string path = f.dir.file("a.txt");
    ASSERT_EQ(f.run<CCmd3Generate_MotherFile>(path), KTUI_CMD_NOTHING);
    // No to replacing it, to saving, to clearing.
    MessageService::get().push_answer(IDNO);
    EXPECT_EQ(f.run<CCmd3Generate_MotherFile>(f.dir.file("b.txt")), KTUI_CMD_FINISHED);
    // The question comes before the write: after No there is not even an empty file.
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("b.txt")));
    MessageService::get().push_answer(IDNO);
    EXPECT_EQ(f.run<CCmd3MotherFile_Read>(path), KTUI_CMD_FINISHED);
    MessageService::get().push_answer(IDNO);
    EXPECT_EQ(f.run<CCmd3MotherFile_Clear>(), KTUI_CMD_FINISHED);
    EXPECT_EQ(global_Material_Center_List.size(), 8u);
    EXPECT_EQ(global_CKT_Globals_Material.mbReady, 1);
    // Cleared: no lines, not ready, the name kept; Save then refuses.
    MessageService::get().push_answer(IDYES);
    EXPECT_EQ(f.run<CCmd3MotherFile_Clear>(), KTUI_CMD_NOTHING);
    EXPECT_TRUE(global_Material_Center_List.empty());
    EXPECT_EQ(global_CKT_Globals_Material.mbReady, 0);
    // Since the name outlives the clearing, mbReady and not the name tells whether a mother file
    // is loaded.
    EXPECT_EQ(global_CKT_Globals_Material.moFileName_Base, "a.txt");
    EXPECT_EQ(f.run<CCmd3MotherFile_Save>(), KTUI_CMD_FINISHED);
    EXPECT_EQ(f.last_box(), "尚無母檔資料,不執行!");
    EXPECT_TRUE(std::filesystem::exists(path));
}

TEST(MotherFileCommands, ABuildingWithoutStoriesOrTablesMakesNone) {
    Fixture f;
    // empty is declared after f and so dies before it; the manager must be pointed back to the
    // fixture's building before the scope ends.
    auto empty = std::make_unique<CKT_Building>();
    CKTUI_Manager::get()->set_database(empty.get());
    EXPECT_EQ(f.run<CCmd3Generate_MotherFile>(f.dir.file("a.txt")), KTUI_CMD_FINISHED);
    EXPECT_EQ(f.last_box(), "尚無Model資料,不執行!");
    CKTUI_Manager::get()->set_database(f.model.building.get());
    MessageService::get().reset();
    // A listed table that is not there.
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "RH NONE");
    EXPECT_EQ(f.run<CCmd3Generate_MotherFile>(f.dir.file("a.txt")), KTUI_CMD_FAILED);
    EXPECT_NE(CKTUI_Manager::get()->last_error().Find("NONE.tbl"), -1) << CKTUI_Manager::get()->last_error().str();
    EXPECT_FALSE(std::filesystem::exists(f.dir.file("a.txt")));
    EXPECT_EQ(global_CKT_Globals_Material.mbReady, 0);
}

}  // namespace mother_file_commands_test
