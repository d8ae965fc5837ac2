#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "binary_model_file.h"
#include "CMemFile.h"
#include "COleDateTime.h"
#include "model_builder.h"
#include "run_process.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

using Result = vorn_test::ProcessRun;

// Runs talm with the test plug-in folder and a private profile. A file size
// limit, when given, makes every larger write of talm fail as on a full disk.
Result talm(std::vector<std::string> args, const vorn_test::TempDir& dir, bool test_plugins = true,
            rlim_t file_size_limit = 0) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    if (test_plugins) {
        argv.push_back("--plugin-dir");
        argv.push_back(TALM_TEST_PLUGIN_DIR);
    }
    argv.insert(argv.end(), args.begin(), args.end());
    return vorn_test::run_process(std::move(argv), dir, file_size_limit);
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Talm, ListsTheCommandsOfTheLoadedPlugins) {
    vorn_test::TempDir dir;
    Result r = talm({"--list-commands"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "CKTUI_Member_TalmTest")) << r.out;
    EXPECT_TRUE(contains(r.out, "talm.test.ask  (CCmd3_TalmTest_Ask, CKTUI_Member_TalmTest)\n")) << r.out;
    // No help page is named: none comes with the program.
    EXPECT_FALSE(contains(r.out, ".htm")) << r.out;
    EXPECT_TRUE(contains(r.out, "commands: 3")) << r.out;
    // The other libraries of the start-up list that the program provides are
    // reported once, in list order, on the error output and not as a box;
    // the framework's whose work is built in are not.
    EXPECT_TRUE(contains(r.err, "NG: 14 lost modules\n*** KTDLL_Import_Cmd.dll\n*** KTDLL_Export_Cmd.dll\n"))
        << r.err;
    EXPECT_FALSE(contains(r.err, "[message] NG")) << r.err;
    EXPECT_FALSE(contains(r.err, "KTDLL_Curve.DLL")) << r.err;
    EXPECT_EQ(r.err.find("lost modules"), r.err.rfind("lost modules"));
}

// Each command's arguments come from its table: the list shows them, and a
// text the table refuses fails the run with the command, argument and value.
TEST(Talm, ListsEachCommandsArgumentsAndRefusesWhatItsTableDoesNot) {
    vorn_test::TempDir dir;
    Result r = talm({"--list-commands"}, dir, false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "\n      binary=<choice> (yes|no)  yes the binary model file, no the text one "
                                "[default yes]\n"))
        << r.out;
    EXPECT_TRUE(contains(r.out, "\n      frames=<yes|no>  the summary with the frame lines [default no]\n")) << r.out;
    // A command class that reads its arguments as its base class does lists
    // the base's table.
    const size_t etabs8 = r.out.find("(CCmd3_Open_ETABS8_Model, ");
    ASSERT_NE(etabs8, std::string::npos) << r.out;
    EXPECT_EQ(r.out.compare(r.out.find('\n', etabs8) + 1, 18, "      path=<path> "), 0) << r.out.substr(etabs8, 200);
    // Every table's command is registered and listed with its arguments,
    // those typed by class name too (the main job's design runs and checks).
    EXPECT_FALSE(contains(r.err, "no module registers")) << r.err;
    for (const char* command :
         {"CCmd3Structure_Design_Building_BeamRC_Rectangle", "CCmd3Structure_Design_Building_Column_RC_Rectangle",
          "CCmd3_ColumnCheck_Column_RC", "CCmd3_Check_BC_Shear", "CCmd3_Ductile_Setting", "CCmd3_Ductile_Column_RC_N",
          "CCmd3_Material_Building", "CCmd3_Export_SKETRA", "CCmd3_PlaneDrawing_Export", "CCmd3File_OpenDXF_TEST"}) {
        const std::string head = std::string("\n  ") + command + "  (" + command + ", ";
        const size_t at = r.out.find(head);
        ASSERT_NE(at, std::string::npos) << command;
        EXPECT_EQ(r.out.find(head, at + 1), std::string::npos) << command << " listed twice";
        const size_t next = r.out.find('\n', at + head.size());
        EXPECT_EQ(r.out.compare(next + 1, 6, "      "), 0) << command << ": no arguments listed";
    }
    Result bad = talm({"--run", "Model_Summary colour=red;"}, dir, false);
    EXPECT_EQ(bad.status, 1) << bad.err;
    EXPECT_TRUE(contains(bad.err + bad.out, "NG: Model_Summary: unknown key \"colour\" (forces, beams, check, added, frames, rebar_lists, stories)"))
        << bad.err << bad.out;
    bad = talm({"--run", "Model_Summary frames=maybe;"}, dir, false);
    EXPECT_EQ(bad.status, 1) << bad.err;
    EXPECT_TRUE(contains(bad.err + bad.out, "NG: Model_Summary: frames=maybe: yes or no")) << bad.err << bad.out;
}

TEST(Talm, RunsCommandsInOrderWithTheirArgumentsAndAnswers) {
    vorn_test::TempDir dir;
    Result yes = talm({"--answer", "yes", "--run", "talm.test.ask first", "--run", "TALM.TEST.ASK second"}, dir);
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(yes.out, "yes first\nyes second\n");
    EXPECT_TRUE(contains(yes.err, "[message] continue?\n[answer] yes\n")) << yes.err;

    Result no = talm({"--answer", "no", "--run", "CCmd3_TalmTest_Ask by class"}, dir);
    EXPECT_EQ(no.status, 0) << no.err;
    EXPECT_EQ(no.out, "no by class\n");
}

// --run and --script run in the order written, whichever comes first; a
// script that is no regular file, or a debug log that is none, is refused
// before anything runs.
TEST(Talm, RunsAndScriptsInTheOrderWrittenAndRefusesScriptsThatAreNoFiles) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("a.talm"), "answer no\nrun talm.test.ask script-a\n");
    vorn_test::write_bytes(dir.file("b.talm"), "answer no\nrun talm.test.ask script-b\n");
    Result r = talm({"--answer", "yes", "--script", dir.file("a.talm"), "--run", "talm.test.ask run-1", "--script",
                     dir.file("b.talm"), "--run", "talm.test.ask run-2"},
                    dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "no script-a\nyes run-1\nno script-b\nyes run-2\n");

    for (const char* device : {"/dev/zero", "/dev/null"}) {
        Result refused = talm({"--run", "talm.test.ask never", "--script", device}, dir);
        EXPECT_EQ(refused.status, 2) << device;
        EXPECT_TRUE(contains(refused.err, std::string("the script ") + device + " is not a regular file"))
            << refused.err;
        EXPECT_EQ(refused.out, "") << device;
    }
    for (const char* device : {"/dev/full", "/dev/null"}) {
        setenv("VORN_DEBUG_LOG", device, 1);
        Result refused = talm({"--answer", "yes", "--run", "talm.test.ask never"}, dir);
        unsetenv("VORN_DEBUG_LOG");
        EXPECT_EQ(refused.status, 2) << device;
        EXPECT_TRUE(contains(refused.err, "not a regular file")) << refused.err;
        EXPECT_EQ(refused.out, "") << device;
    }
}

TEST(Talm, FailedOrUnknownCommandStopsWithStatusOne) {
    vorn_test::TempDir dir;
    Result failed = talm({"--answer", "yes", "--run", "talm.test.fail", "--run", "talm.test.ask never"}, dir);
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(contains(failed.err, "NG: the test command fails")) << failed.err;
    EXPECT_FALSE(contains(failed.out, "never"));

    Result unknown = talm({"--run", "no.such.command"}, dir);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(contains(unknown.err, "no.such.command")) << unknown.err;
}

// One rule for every statement: a command that says it gave up (a box
// "aborted !", a box with the error icon, an error to the diagnostics) fails
// its statement and the run stops there; a box that only tells, or a
// question answered, does not.
TEST(Talm, ACommandThatGivesUpFailsItsStatement) {
    vorn_test::TempDir dir;
    struct Case {
        const char* how;
        int status;
        const char* says;
    } cases[] = {
        {"aborted", 1, "讀取 測試資料: NG line 3: Mu = \"nan\", aborted !"},
        {"icon", 1, "the table cannot be read"},
        {"error", 1, "NG: nothing was designed"},
        {"fine", 0, ""},
        {"ask", 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        vorn_test::write_bytes(dir.file("s.talm"),
                               std::string("run CCmd3_TalmTest_GiveUp ") + c.how + "\nrun talm.test.ask after\n");
        Result r = talm({"--answer", "no", "--script", dir.file("s.talm")}, dir);
        EXPECT_EQ(r.status, c.status) << r.err;
        if (c.status == 0) {
            EXPECT_EQ(r.out, std::string("gave ") + c.how + "\nno after\n");
            continue;
        }
        EXPECT_TRUE(contains(r.err, std::string("line 1: ") + c.says)) << r.err;
        EXPECT_FALSE(contains(r.out, "after")) << r.out;
        // The same through --run.
        Result run = talm({"--run", std::string("CCmd3_TalmTest_GiveUp ") + c.how, "--run", "talm.test.ask after"}, dir);
        EXPECT_EQ(run.status, 1) << run.err;
        EXPECT_FALSE(contains(run.out, "after")) << run.out;
    }
}

// What talm prints may quote a damaged file: control and broken UTF-8 bytes
// reach the terminal as "\xNN". A settings file that is a folder is named
// at the start and the run goes on with the defaults.
TEST(Talm, TheTerminalGetsNoRawControlBytesAndAnUnusableProfileIsNamed) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("odd.talm"), std::string("run no\x01such\x1b[2J\xff\n"));
    Result odd = talm({"--script", dir.file("odd.talm")}, dir);
    EXPECT_EQ(odd.status, 1);
    EXPECT_TRUE(contains(odd.err, "no\\x01such\\x1B[2J\\xFF")) << odd.err;
    EXPECT_EQ(odd.err.find('\x01'), std::string::npos);
    EXPECT_EQ(odd.err.find('\x1b'), std::string::npos);

    std::filesystem::create_directory(dir.file("folder.ini"));
    Result folder = vorn_test::run_process({TALM_EXE, "--profile", dir.file("folder.ini"), "--plugin-dir",
                                            TALM_TEST_PLUGIN_DIR, "--print-tree"},
                                           dir);
    EXPECT_EQ(folder.status, 0) << folder.err;
    EXPECT_TRUE(contains(folder.err, "NG: the settings file " + dir.file("folder.ini") + " is a folder")) << folder.err;
}

TEST(Talm, ScriptAnswersADialog) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("s.txt"),
                           "# set the number of stories and apply\n"
                           "run talm.test.grid\n"
                           "set 樓層數=12\n"
                           "press 200\n"
                           "set 樓層數=999\n");
    Result r = talm({"--script", dir.file("s.txt")}, dir);
    EXPECT_EQ(r.out, "floors=12\n");
    // 999 lies outside the row's limits: refused, naming the script line.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "line 5")) << r.err;
}

// A report grid stays open for the statements after the one that opened
// it; a menu choice of a greyed item is refused and the run exits with 1.
TEST(Talm, ScriptDrivesAReportGridAndItsMenus) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("t.txt"),
                           "run CCmd3_TalmTest_Table\n"
                           "show\n"
                           "set 2F|2=350\n"
                           "menu 1.依據樓層名稱\n"
                           "press 重整\n"
                           "press OK\n");
    Result r = talm({"--script", dir.file("t.txt")}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    // A section never laid out takes the default layout's captions.
    EXPECT_EQ(r.out, "樓名 | 樓高\n2F | 320.0\nOK height=350.0 menus: 1\n");

    vorn_test::write_bytes(dir.file("greyed.txt"),
                           "run CCmd3_TalmTest_Table\n"
                           "set 2F|2=350\n"
                           "menu 2\n"
                           "press 重整\n"
                           "press OK\n");
    r = talm({"--script", dir.file("greyed.txt")}, dir);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Cancel height=320.0 menus: 0\n");
    EXPECT_TRUE(contains(r.err, "line 4: the item \"2.停用\" of the menu \"重整\" is greyed and cannot be chosen"))
        << r.err;
}

TEST(Talm, UsageErrorsExitWithTwo) {
    vorn_test::TempDir dir;
    EXPECT_EQ(talm({"--no-such-option"}, dir).status, 2);
    EXPECT_EQ(talm({"--answer", "maybe"}, dir).status, 2);
    EXPECT_EQ(talm({"--script", dir.file("missing.txt")}, dir).status, 2);
    Result empty_save = talm({"--save", ""}, dir);
    EXPECT_EQ(empty_save.status, 2);
    EXPECT_TRUE(contains(empty_save.err, "--save needs a file path")) << empty_save.err;
    Result help = talm({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "--list-commands"));
    // A reading thread count that is no count stops the run before it starts.
    for (const char* bad : {"0", "-2", "2.5", "abc"}) {
        setenv("VORN_READ_THREADS", bad, 1);
        Result r = talm({"--print-tree"}, dir);
        unsetenv("VORN_READ_THREADS");
        EXPECT_EQ(r.status, 2) << bad;
        EXPECT_TRUE(contains(r.err, std::string("VORN_READ_THREADS=") + bad + ": not a positive number of threads"))
            << r.err;
        EXPECT_EQ(r.out, "") << bad;
    }
}

TEST(Talm, PrintsTheTreeOfTheNewBuilding) {
    vorn_test::TempDir dir;
    Result r = talm({"--print-tree"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Building\n"
              "  Materials 0\n"
              "  Floors 0\n"
              "  Frames 0\n"
              "  Joints 0\n"
              "  Frame Sections 0\n"
              "  Shell Sections 0\n"
              "  梁配筋圖 0\n"
              "  柱配筋圖 0\n"
              "  工作平面 0\n"
              "  Else 0\n");
}

TEST(Talm, OpensAndSavesByTheFileTypesThePluginsDeclare) {
    vorn_test::TempDir dir;
    struct Case {
        const char* file;
        const char* opened_by;
    };
    // The declared extension in any case; any other file is the model file.
    for (const Case& c : {Case{"a.tti", "import"}, Case{"B.TTI", "import"}, Case{"c.$tt", "import"},
                          Case{"d.ttm", "model"}, Case{"e.TALM", "model"}, Case{"f.e2k", "model"},
                          Case{"tti", "model"}}) {
        SCOPED_TRACE(c.file);
        vorn_test::write_bytes(dir.file(c.file), "x");
        Result r = talm({c.file}, dir);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, std::string(c.opened_by) + " |" + c.file + "\n");
    }
    // The model file's save command with its own options.
    Result saved = talm({"--save", "out.any"}, dir);
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_EQ(saved.out, "model binary=yes;|out.any\n");
}

namespace {

// Model files made and read back in this process, at a fixed time of
// writing, with a profile of their own.
class InProcessModels {
public:
    explicit InProcessModels(const vorn_test::TempDir& dir) {
        ::setenv("VORN_TALM_PROFILE", dir.file("in_process.ini").c_str(), 1);
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        COleDateTime::set_clock_for_tests([] { return COleDateTime(2026, 12, 12, 8, 0, 0); });
    }
    ~InProcessModels() {
        COleDateTime::set_clock_for_tests({});
        CKTUI_Manager::get()->set_output_sink({});
        ::unsetenv("VORN_TALM_PROFILE");
    }
    InProcessModels(const InProcessModels&) = delete;
    InProcessModels& operator=(const InProcessModels&) = delete;

    static std::string bytes_of(CKT_Building& building) {
        CMemFile memory;
        CRecord::XAR_clear();
        {
            CArchive ar(&memory, CArchive::store);
            Serialize_header_write(building, ar);
            building.Serialize(ar);
            ar.Close();
        }
        CRecord::XAR_clear();
        return memory.Detach();
    }
    // A model of that many stories, written to path.
    static void write_model(const std::string& path, int stories) {
        vorn_test::model_builder builder;
        for (int i = stories; i >= 1; --i) builder.story(std::to_string(i) + "F", 300);
        auto building = builder.build();
        building->set_name("測試大樓");
        vorn_test::write_bytes(path, bytes_of(*building));
    }
    // The file as this process reads and writes it again: what talm wrote
    // compares with it whatever its time of writing and program name.
    static std::string reread(const std::string& path) {
        CKT_Building building;
        CString p(path);
        if (!building.load_file(p)) return "not loaded: " + path;
        return bytes_of(building);
    }
};

}  // namespace

TEST(TalmModelFiles, OpenAndSaveFilesWhoseNamesHoldSemicolonsBlanksAndChinese) {
    vorn_test::TempDir dir;
    InProcessModels models(dir);
    const std::string model = dir.file("模型 a;binary=no;path=b.TALM");
    const std::string saved = dir.file("另存 c=d;e f.TALM");
    InProcessModels::write_model(model, 3);

    Result r = talm({model, "--print-tree", "--save", saved}, dir, false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "\n  Floors 3\n    3F\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "\n    2F\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "\n    1F\n")) << r.out;
    ASSERT_TRUE(std::filesystem::exists(saved)) << r.err;
    EXPECT_EQ(InProcessModels::reread(saved), InProcessModels::reread(model));

    // The saved file opens in its turn.
    Result again = talm({saved, "--print-tree"}, dir, false);
    EXPECT_EQ(again.status, 0) << again.err;
    EXPECT_TRUE(contains(again.out, "測試大樓\n")) << again.out;
}

TEST(TalmModelFiles, AModelThatCannotBeOpenedStopsWithStatusOne) {
    vorn_test::TempDir dir;
    const std::string saved = dir.file("never.TALM");
    Result r = talm({dir.file("missing.TALM"), "--save", saved}, dir, false);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "Control file: 開ASCII檔失敗")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(saved));
}

TEST(TalmModelFiles, AFailedSaveLeavesTheOldFileAsItWas) {
    vorn_test::TempDir dir;
    InProcessModels models(dir);
    const std::string model = dir.file("big model.TALM");
    InProcessModels::write_model(model, 60);
    ASSERT_GT(vorn_test::read_bytes(model).size(), 8192u);
    std::filesystem::create_directory(dir.path() / "out");
    const std::string target = dir.file("out/模型.TALM");
    const std::string old = "the model saved before\n";
    vorn_test::write_bytes(target, old);

    // The disk is full: no write beyond 4096 bytes succeeds (the old file,
    // no model file, written over as the answer says).
    Result full = talm({"--answer", "yes", model, "--save", target}, dir, false, 4096);
    EXPECT_EQ(full.status, 1);
    EXPECT_TRUE(contains(full.err, "存檔失敗")) << full.err;
    EXPECT_EQ(vorn_test::read_bytes(target), old);
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dir.path() / "out")) left.push_back(e.path().filename());
    EXPECT_EQ(left, std::vector<std::string>{"模型.TALM"}) << "no temporary file is left behind";

}

TEST(TalmModelFiles, ASaveIntoAFolderWithoutWriteRightFails) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a folder without write permission all the same";
    vorn_test::TempDir dir;
    InProcessModels models(dir);
    const std::string model = dir.file("model.TALM");
    InProcessModels::write_model(model, 2);
    std::filesystem::create_directory(dir.path() / "out");
    const std::string target = dir.file("out/model.TALM");
    const std::string old = "the model saved before\n";
    vorn_test::write_bytes(target, old);
    std::filesystem::permissions(dir.path() / "out", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    Result denied = talm({model, "--save", target}, dir, false);
    std::filesystem::permissions(dir.path() / "out", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    EXPECT_EQ(denied.status, 1);
    EXPECT_TRUE(contains(denied.err, "存檔失敗")) << denied.err;
    EXPECT_EQ(vorn_test::read_bytes(target), old);
}

// A save to a symbolic link writes the file it points to (in another
// folder), and the link stays; a FIFO is refused without hanging, and stays.
TEST(TalmModelFiles, ASaveThroughALinkWritesTheFileItPointsTo) {
    vorn_test::TempDir dir;
    InProcessModels models(dir);
    const std::string model = dir.file("model.TALM");
    InProcessModels::write_model(model, 3);
    std::filesystem::create_directory(dir.path() / "projects");
    const std::string real = dir.file("projects/model.TALM");
    vorn_test::write_bytes(real, "the model saved before\n");
    const std::string link = dir.file("link.TALM");
    std::filesystem::create_symlink("projects/model.TALM", link);

    Result saved = talm({"--answer", "yes", model, "--save", link}, dir, false);
    EXPECT_EQ(saved.status, 0) << saved.err;
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(InProcessModels::reread(real), InProcessModels::reread(model));

    const std::string fifo = dir.file("fifo.TALM");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    Result refused = talm({model, "--save", fifo}, dir, false);
    EXPECT_EQ(refused.status, 1);
    EXPECT_TRUE(contains(refused.err, fifo + ": it is a FIFO")) << refused.err;
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

TEST(TalmModelFiles, ATypedSaveCommandTakesThePathKey) {
    vorn_test::TempDir dir;
    InProcessModels models(dir);
    const std::string model = dir.file("model.TALM");
    const std::string copy = dir.file("copy of model.TALM");
    InProcessModels::write_model(model, 2);
    Result r = talm({model, "--run", "Export_VORN_TALM path=" + copy + ";binary=yes;"}, dir, false);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(InProcessModels::reread(copy), InProcessModels::reread(model));

    // The text model file.
    Result text = talm({model, "--run", "Export_VORN_TALM path=" + copy + ";binary=no;"}, dir, false);
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(vorn_test::read_bytes(copy).rfind("$VORN_TALM POSTPROCESSOR FILES\n", 0), 0u);
}

TEST(TalmModelFiles, AnEtabsTextModelIsImportedSavedAndReopenedAlike) {
    vorn_test::TempDir dir;
    const std::string e2k = dir.file("demo 示範.e2k");
    vorn_test::write_bytes(e2k, vorn_test::read_bytes(TALM_DEMO_E2K));
    const std::string saved = dir.file("demo 示範.TALM");

    Result imported = talm({e2k, "--print-tree", "--save", saved}, dir, false);
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(contains(imported.out, "Import_ETABS_Text: ")) << imported.out;
    EXPECT_TRUE(contains(imported.out, "4 stories over the base, 48 columns, 92 beams")) << imported.out;
    ASSERT_TRUE(std::filesystem::exists(saved));

    Result reopened = talm({saved, "--print-tree"}, dir, false);
    ASSERT_EQ(reopened.status, 0) << reopened.err;
    // The tree is the same after the round trip through the model file
    // (the open prints nothing before it).
    auto tree_of = [](const std::string& out) {
        if (out.rfind("Building\n", 0) == 0) return out;
        size_t at = out.find("\nBuilding\n");
        return at == std::string::npos ? std::string() : out.substr(at + 1);
    };
    ASSERT_FALSE(tree_of(imported.out).empty()) << imported.out;
    EXPECT_EQ(tree_of(reopened.out), tree_of(imported.out));
}

// A text model file that does not read whole (a NUL in a row, a record
// count too small or too large, a row that does not read) is refused: the
// run fails and nothing is saved.
TEST(TalmModelFiles, ATextModelThatDoesNotReadWholeIsRefusedAndNothingSaved) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(TALM_DEMO_E2K));
    const std::string text = dir.file("demo.txt");
    Result exported = talm({dir.file("demo.e2k"), "--run", "Export_VORN_TALM binary=no;path=" + text + ";"}, dir, false);
    ASSERT_EQ(exported.status, 0) << exported.err;
    const std::string good = vorn_test::read_bytes(text);
    Result whole = talm({text, "--save", dir.file("whole.TALM")}, dir, false);
    ASSERT_EQ(whole.status, 0) << whole.err;
    ASSERT_TRUE(std::filesystem::exists(dir.file("whole.TALM")));

    const size_t rebar = good.find("$VORN_TALM MEMBER REBAR");
    ASSERT_NE(rebar, std::string::npos);
    const size_t count_end = good.find(" // number of members", rebar);
    ASSERT_NE(count_end, std::string::npos);
    const size_t count_start = good.rfind('\n', count_end) + 1;
    const size_t first_row = good.find('\n', count_end) + 1;
    auto with_count = [&](const std::string& count) {
        return good.substr(0, count_start) + count + good.substr(count_end);
    };
    const long members = std::stol(good.substr(count_start, count_end - count_start));
    ASSERT_GT(members, 3);
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"a NUL in a member's row", good.substr(0, first_row + 3) + std::string(1, '\0') + good.substr(first_row + 3),
         "NG: 資料行含 NUL 位元組 (0x00), line "},
        {"a count too small", with_count("    3"), "NG: the model read is incomplete"},
        {"a count too large", with_count(std::to_string(members + 5)), "NG: the model read is incomplete"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::write_bytes(text, c.bytes);
        Result r = talm({text, "--save", dir.file("bad.TALM")}, dir, false);
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("bad.TALM")));
    }
    // MODEL= through a link that leads out of the model's folder.
    std::filesystem::create_directory(dir.path() / "linked");
    vorn_test::write_bytes(dir.file("linked/demo.txt"), good);
    std::filesystem::create_symlink("../demo.e2k", dir.path() / "linked" / "demo.e2k");
    Result linked = talm({dir.file("linked/demo.txt"), "--save", dir.file("bad.TALM")}, dir, false);
    EXPECT_EQ(linked.status, 1) << linked.err;
    EXPECT_TRUE(contains(linked.err, "經連結位於資料夾外")) << linked.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("bad.TALM")));
}

// Every reader of outside files, one damaged file each: truncated, a NUL in
// its data, a count or a field that does not fit. The run fails, names the
// file, saves nothing, and an output of an earlier run stays as it was.
TEST(TalmModelFiles, EveryReaderRefusesAFileNotReadWholeAndTheRunSavesNothing) {
    vorn_test::TempDir dir;
    const std::string e2k = vorn_test::read_bytes(TALM_DEMO_E2K);
    const std::string s3d = vorn_test::read_bytes(TALM_DEMO_S3D);
    vorn_test::write_bytes(dir.file("demo.e2k"), e2k);
    Result made = talm({dir.file("demo.e2k"), "--save", dir.file("demo.TALM")}, dir, false);
    ASSERT_EQ(made.status, 0) << made.err;
    const std::string binary = vorn_test::read_bytes(dir.file("demo.TALM"));
    const std::string typek = vorn_test::read_bytes(TALM_TYPEK_TEXT);
    // The output of a reading that went well, kept by every refused one.
    const std::string read_typek =
        "Drawing_Read form=TYPE_K;path=" + dir.file("k.txt") + ";out=" + dir.file("print.txt") + ";";
    vorn_test::write_bytes(dir.file("k.txt"), typek);
    Result printed = talm({dir.file("demo.TALM"), "--run", read_typek},
                          dir, false);
    ASSERT_EQ(printed.status, 0) << printed.err;
    const std::string print = vorn_test::read_bytes(dir.file("print.txt"));
    ASSERT_FALSE(print.empty());

    auto with = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const size_t req_end = typek.find('\n', typek.find("TOP.req"));
    struct Case {
        const char* what;
        const char* file;
        std::string bytes;
        std::vector<std::string> run;  // the statements: on the demo's model file, an import on none
        const char* says;
    } cases[] = {
        {"a model file cut short", "cut.TALM", binary.substr(0, binary.size() / 2), {}, "讀檔失敗"},
        {"an ETABS text with a NUL", "nul.e2k", with(e2k, "STORY \"3F\"", std::string("STORY \"3\0F\"", 11)),
         {"--run", "Import_ETABS_Text path=" + dir.file("nul.e2k") + ";"}, "a NUL byte"},
        {"an ETABS text cut short", "cut.e2k", e2k.substr(0, e2k.size() / 2), {"--run", "Import_ETABS_Text path=" + dir.file("cut.e2k") + ";"},
         "the file ends here"},
        {"an ETABS text with fc' 0", "fc.e2k", with(e2k, "FC 2800 ", "FC 0 "), {"--run", "Import_ETABS_Text path=" + dir.file("fc.e2k") + ";"},
         "FC of material"},
        {"S3D forces with a NUL in a number", "nul.s3d", with(s3d, "B1.EQX.2 = 2.0000 5.4064", std::string("B1.EQX.2 = 2.0000 5\0.4064", 25)),
         {"--run", "Open_QUBEX_Model path=" + dir.file("nul.s3d") + ";"}, "B1.EQX.2"},
        {"S3D forces of -8.7e300", "big.s3d", with(s3d, "B1.EQX.2 = 2.0000 5.4064", "B1.EQX.2 = 2.0000 -8.7e300"),
         {"--run", "Open_QUBEX_Model path=" + dir.file("big.s3d") + ";"}, "too large"},
        {"S3D forces cut short", "cut.s3d", s3d.substr(0, s3d.size() / 2), {"--run", "Open_QUBEX_Model path=" + dir.file("cut.s3d") + ";"},
         "cut.s3d"},
        {"story forces of -8.7e300 tf", "sf.txt", "EQX RF -8.7e300 0\n",
         {"--run", "UShear_Setting story_forces=" + dir.file("sf.txt") + ";"}, "line 1: load EQX at story RF"},
        {"story forces with a NUL", "sf.txt", std::string("EQX RF 7\0" "6.6 0\n", 16),
         {"--run", "UShear_Setting story_forces=" + dir.file("sf.txt") + ";"}, "Fx and Fy must be numbers"},
        {"a TYPE_K required row a field too many", "k.txt", typek.substr(0, req_end) + " 1.00" + typek.substr(req_end),
         {"--run", read_typek}, "TOP.req: 10 個欄位"},
        {"a TYPE_K bar count with a NUL", "k.txt", with(typek, "TOP1 ", std::string("TOP1 \0", 6)),
         {"--run", read_typek}, "為 NUL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn_test::write_bytes(dir.file(c.file), c.bytes);
        std::vector<std::string> args;
        if (c.run.empty())
            args.push_back(dir.file(c.file));
        else if (!contains(c.run.back(), "Import_ETABS_Text"))
            args.push_back(dir.file("demo.TALM"));
        args.insert(args.end(), c.run.begin(), c.run.end());
        args.insert(args.end(), {"--save", dir.file("bad.TALM")});
        Result r = talm(args, dir, false);
        EXPECT_EQ(r.status, 1) << r.out << r.err;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.file("bad.TALM")));
        EXPECT_EQ(vorn_test::read_bytes(dir.file("print.txt")), print);
    }
}

// One guard for every file written over: the file the model reads is
// never written over; another file that is not a model file of ours only
// when replace=yes or the engineer says yes (no, the default, keeps it); a
// model file of ours is saved over.
TEST(TalmModelFiles, TheFilesTheModelReadsAreNeverWrittenOverAndOthersOnlyWhenSaid) {
    vorn_test::TempDir dir;
    const std::string e2k = dir.file("demo.e2k");
    const std::string source = vorn_test::read_bytes(TALM_DEMO_E2K);
    vorn_test::write_bytes(e2k, source);
    const std::string notes = dir.file("notes.txt");
    vorn_test::write_bytes(notes, "hand notes\n");
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
        std::string file;
        bool kept;
    } cases[] = {
        {{"--run", "Export_VORN_TALM binary=no;path=" + e2k + ";"}, 1, "是模型讀入之檔案", e2k, true},
        {{"--answer", "yes", "--run", "Export_VORN_TALM binary=yes;replace=yes;path=" + e2k + ";"}, 1,
         "是模型讀入之檔案", e2k, true},
        {{"--run", "Export_VORN_TALM binary=no;path=" + notes + ";"}, 1, "檔案已存在, 未覆蓋", notes, true},
        {{"--run", "Export_VORN_TALM binary=no;replace=no;path=" + notes + ";"}, 1, "replace=no", notes, true},
        {{"--run", "Export_VORN_TALM binary=no;replace=yes;path=" + notes + ";"}, 0, "", notes, false},
        // Now a text model file of ours: saved over without a word.
        {{"--run", "Export_VORN_TALM binary=no;path=" + notes + ";"}, 0, "", notes, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        const std::string before = vorn_test::read_bytes(c.file);
        std::vector<std::string> args{e2k};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Result r = talm(args, dir, false);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_TRUE(contains(r.err, c.says)) << r.err;
        if (c.kept) EXPECT_EQ(vorn_test::read_bytes(c.file), before);
        if (!c.kept) EXPECT_TRUE(contains(vorn_test::read_bytes(c.file), "POSTPROCESSOR FILES"));
    }
    EXPECT_EQ(vorn_test::read_bytes(e2k), source);
    // A path holding ";" given to a key, in quotes.
    const std::string odd = dir.file("a;b.txt");
    Result quoted = talm({e2k, "--run", "Export_VORN_TALM binary=no;path=\"" + odd + "\";"}, dir, false);
    EXPECT_EQ(quoted.status, 0) << quoted.err;
    EXPECT_TRUE(contains(vorn_test::read_bytes(odd), "POSTPROCESSOR FILES"));
}

// Stories and parameters: the selection statements and the building data on
// the demo, kept in the saved model; a run ended by abort changes nothing.
TEST(TalmSelect, BuildingDataAfterSelectBuildingNamesTheBuildingAndAbortKeepsIt) {
    vorn_test::TempDir dir;
    const std::string e2k = dir.file("demo.e2k");
    vorn_test::write_bytes(e2k, vorn_test::read_bytes(TALM_DEMO_E2K));
    vorn_test::write_bytes(dir.file("name.txt"),
                           "select building\n"
                           "run TALM.set.building.data\n"
                           "set 建物名稱=示範大樓\n"
                           "set 客戶名稱=業主\n"
                           "press 確定\n"
                           "press 離開\n"
                           "select story 3F\n"
                           "select frame XX-1\n"
                           "select building\n"
                           "run TALM.set.building.data\n"
                           "set 建物名稱=Not kept\n"
                           "set 客戶名稱=Not kept\n"
                           "abort\n");
    const std::string saved = dir.file("demo.TALM");
    Result named = talm({e2k, "--script", dir.file("name.txt"), "--save", saved}, dir, false);
    ASSERT_EQ(named.status, 0) << named.err;

    vorn_test::write_bytes(dir.file("show.txt"), "select building\nrun TALM.set.building.data\nshow\n");
    Result shown = talm({saved, "--script", dir.file("show.txt")}, dir, false);
    ASSERT_EQ(shown.status, 0) << shown.err;
    EXPECT_TRUE(contains(shown.out, "建物名稱 = 示範大樓\n客戶名稱 = 業主\n")) << shown.out;

    // What is not there refuses the statement, and the run fails.
    struct Refused {
        const char* statement;
        const char* error;
    } refused[] = {
        {"select story 9F", "select: no story 9F"},
        {"select frame ZZ-9", "select: no frame ZZ-9"},
        {"select building 2F", "select: write select building (nothing after it)"},
        {"abort", "abort: no active command"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.statement);
        vorn_test::write_bytes(dir.file("bad.txt"), std::string(r.statement) + "\n");
        Result bad = talm({saved, "--script", dir.file("bad.txt")}, dir, false);
        EXPECT_EQ(bad.status, 1);
        EXPECT_TRUE(contains(bad.err, r.error)) << bad.err;
    }
}

// talm keeps the four views without windows, each with its options from the
// profile section of its style; the first (the iso view) is active.
TEST(TalmViews, TheFourViewsTakeTheirSwitchesFromTheProfileAndTheIsoViewIsActive) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("talm.ini"), "[view.ISO]\nmbBeam_2D=1\nmbBeam_Line=0\n[view.XOY]\nmbColumn_Name=1\n");
    const std::string e2k = dir.file("demo.e2k");
    vorn_test::write_bytes(e2k, vorn_test::read_bytes(TALM_DEMO_E2K));

    Result run = talm({e2k, "--run", "Model_Summary views"}, dir, false);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string& out = run.out;
    const size_t at = out.find("Views: 4\n");
    ASSERT_NE(at, std::string::npos) << out;
    // The blocks in the order of the styles, each with its on and off lines.
    std::vector<std::string> blocks;
    for (const char* style : {"  view.ISO (active)\n", "  view.XOY\n", "  view.XOZ\n", "  view.YOZ\n"}) {
        const size_t b = out.find(style, at);
        ASSERT_NE(b, std::string::npos) << style << out;
        const size_t on = out.find("    on:", b), off = out.find("    off:", b);
        blocks.push_back(out.substr(on, out.find('\n', off) - on));
    }
    auto has = [](const std::string& block, const char* which, const char* name) {
        const size_t line = block.find(which);
        const std::string words = block.substr(line, block.find('\n', line) - line) + " ";
        return words.find(std::string(" ") + name + " ") != std::string::npos;
    };
    EXPECT_TRUE(has(blocks[0], "on:", "mbBeam_2D")) << blocks[0];
    EXPECT_TRUE(has(blocks[0], "off:", "mbBeam_Line")) << blocks[0];
    EXPECT_TRUE(has(blocks[1], "off:", "mbBeam_2D")) << blocks[1];
    EXPECT_TRUE(has(blocks[1], "on:", "mbBeam_Line")) << blocks[1];
    EXPECT_TRUE(has(blocks[1], "on:", "mbColumn_Name")) << blocks[1];
    EXPECT_TRUE(has(blocks[1], "on:", "mb_Plan")) << "the plan view looks from above";
    EXPECT_TRUE(has(blocks[0], "off:", "mb_Plan")) << blocks[0];
    EXPECT_TRUE(has(blocks[2], "off:", "mbColumn_Name")) << blocks[2];
    EXPECT_TRUE(contains(out, "  stories shown: RF 4F 3F 2F\n")) << out;
}
