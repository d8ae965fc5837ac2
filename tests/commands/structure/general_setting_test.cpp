// The general design setting and the building data of the structure
// plug-in, driven by script statements as talm drives them.
#include <gtest/gtest.h>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_TALM_Globals.h"
#include "DialogDriver.h"
#include "KTUI_notify.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "test_plugins.h"

// Checks when the two commands let an edit reach the data and how they take it back. The design
// setting writes loads to the force file and bar sizes to the global records at each edit, and
// restores its start values on 放棄 or abort; applying moves that start. The building data holds its
// texts until 確定. Globals, selection, messages and command manager outlive a test, so the fixture
// resets them both before and after.
VORN_TEST_PRIVATE_PROFILE();

namespace {

constexpr const char* kSetting = "CCmd3_General_Design_Setting";

class GeneralSetting : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    void SetUp() override {
        m_building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
        CVORN_TALM_Globals::get()->reset();
        KTUI_set_selection({});
    }
    // Commands end first, while their building is still bound. The globals are reset after that,
    // so bar sizes applied by a test do not become the start values of the next.
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        CVORN_TALM_Globals::get()->reset();
        KTUI_set_selection({});
    }
    // A force file with the basic loads DL, SDL, LL; dead DL, live LL.
    CKT_ForceFile* add_force_file(bool with_loads = true) {
        auto* file = new CKT_ForceFile;
        if (with_loads) {
            // The basic loads go in before they are used as dead or live load, since the file
            // refuses a name that is no basic load. SDL is left out of both, which gives the tests
            // a valid name to change to.
            for (const char* name : {"DL", "SDL", "LL"}) file->add_basic_load(name);
            file->set_loads(0, "DL");
            file->set_loads(1, "LL");
        }
        // The file is handed to the building's channel; the returned pointer is for reading back
        // what a command wrote.
        m_building->get_database_channel()->add_forcefile(file);
        return file;
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd* active() { return CKTUI_Manager::get()->active_command(); }
    // Finds a row by the start of its caption: "1.1 Dead Loads" also matches when a second line
    // with an example follows. Gives null for a missing row and needs an active command otherwise.
    const CVORN_DlgRow* row(const char* caption) {
        const long id = m_driver.find_row(caption);
        return id < 0 ? nullptr : active()->dlg_find_row(id);
    }
    // The first girder record's bar at index 0, the value that row 2.4 大梁 上層主筋 edits.
    long girder_top() { return CVORN_TALM_Globals::get()->get_Parameter_RC_Girder(0).get_Rebar(0); }
    // Counts the notices rather than looking for one, so a notice sent twice for one apply would
    // be seen.
    size_t applied_notices() {
        size_t n = 0;
        for (const KTUI_Notification& note : CKTUI_Manager::get()->notifications())
            n += note.code() == KTUI_notify_code(KTUI_NOTIFY_APPLIED) ? 1 : 0;
        return n;
    }

    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
};

}  // namespace

TEST_F(GeneralSetting, LoadNamesGoToTheForceFileAndARefusedNameShowsTheFilesText) {
    CKT_ForceFile* file = add_force_file();
    ASSERT_EQ(run(std::string("run ") + kSetting), "");
    EXPECT_EQ(row("1.1 Dead Loads")->enabled, true);
    // A comma-separated list is accepted when its names are basic loads, and the file keeps it as
    // typed.
    ASSERT_EQ(run("set 1.1 Dead Loads=DL,SDL"), "");
    EXPECT_EQ(file->load_get_dead(), "DL,SDL");
    // A name that is no basic load: the file keeps its loads, the row shows
    // them, and the edit still counts.
    ASSERT_EQ(run("set 1.2 Live Loads=LX"), "");
    EXPECT_EQ(file->load_get_live(), "LL");
    EXPECT_EQ(active()->dlg_row_value_text(row("1.2 Live Loads")->id), "LL");
    EXPECT_EQ(active()->DBM_Counter(), 2);
}

TEST_F(GeneralSetting, DiscardAndAbortPutBackTheLoadsAndTheGlobalRecords) {
    // The same edits, then 放棄 or abort; both leave the start values.
    for (const char* leave : {"press 放棄", "abort"}) {
        SCOPED_TRACE(leave);
        // The file is added in the first round only and used again in the second, which therefore
        // also depends on the first having put DL back.
        CKT_ForceFile* file = m_building->get_database_channel()->get_forcefile_array().empty()
                                  ? add_force_file()
                                  : m_building->get_database_channel()->get_forcefile(0);
        ASSERT_EQ(run(std::string("run ") + kSetting), "");
        // One edit for each place the command writes to: the force file, the girder record and the
        // column record. The checks before leaving show that all three have really changed, so the
        // later ones prove a restore.
        ASSERT_EQ(run("set 1.1 Dead Loads=SDL\nset 2.4 大梁 上層主筋=#8\nset 2.1 柱 箍筋(中段)=#5"), "");
        EXPECT_EQ(file->load_get_dead(), "SDL");
        EXPECT_EQ(girder_top(), CKT_Parameter_RC::BAR_8);
        EXPECT_EQ(CVORN_TALM_Globals::get()->get_Parameter_RC_Column().get_Stirrup(2), CKT_Parameter_RC::BAR_5);
        ASSERT_EQ(run(leave), "");
        EXPECT_EQ(file->load_get_dead(), "DL");
        // Back from BAR_8 to the BAR_7 that the reset globals start with; the column stirrup goes
        // from BAR_5 back to BAR_4 in the same way.
        EXPECT_EQ(girder_top(), CKT_Parameter_RC::BAR_7);
        EXPECT_EQ(CVORN_TALM_Globals::get()->get_Parameter_RC_Column().get_Stirrup(2), CKT_Parameter_RC::BAR_4);
        // Entered after 放棄 only, because abort has already closed the command and active() is
        // null.
        if (CCmd* cmd = active()) {
            // 放棄 leaves the command open with nothing pending: a second
            // one has nothing to take back.
            EXPECT_EQ(cmd->DBM_Counter(), 0);
            EXPECT_EQ(cmd->UNDO(), 0);
            EXPECT_EQ(cmd->dlg_row_value_text(row("1.1 Dead Loads")->id), "DL");
            // Closes the dialog that 放棄 left open, so the next round starts a command with fresh
            // start values.
            CKTUI_Manager::get()->end_command(cmd);
        }
        EXPECT_EQ(active(), nullptr);
    }
}

TEST_F(GeneralSetting, ButtonsFollowThePendingEditsAndApplyMovesTheStart) {
    add_force_file();
    ASSERT_EQ(run(std::string("run ") + kSetting), "");
    // 計算 right after opening: inactive (and the command itself would beep
    // and answer 0).
    EXPECT_FALSE(row("計算")->enabled);
    // Calls the command directly, past the inactive button, to show that it guards itself when
    // nothing is pending.
    EXPECT_EQ(active()->CBS(), 0);
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);
    ASSERT_EQ(run("set 2.5 小梁 箍筋=#5"), "");
    // A single pending edit switches on all three buttons together.
    for (const char* b : {"套用", "放棄", "計算"}) EXPECT_TRUE(row(b)->enabled) << b;
    ASSERT_EQ(run("press 計算"), "");
    // 計算 applies the pending edits as well: one notice goes out and nothing is pending any more,
    // which is why the three buttons go off again.
    EXPECT_EQ(applied_notices(), 1u);
    for (const char* b : {"套用", "放棄", "計算"}) EXPECT_FALSE(row(b)->enabled) << b;
    // What was applied is the new start: abort keeps it.
    ASSERT_EQ(run("set 2.5 小梁 腰筋=#6\nabort"), "");
    const CKT_Parameter_RC_Beam& beam = CVORN_TALM_Globals::get()->get_Parameter_RC_Beam(0);
    // The stirrup was applied before the abort and stays BAR_5; the side bar was edited after it
    // and falls back from #6 to BAR_3.
    EXPECT_EQ(beam.get_Stirrup(), CKT_Parameter_RC::BAR_5);
    EXPECT_EQ(beam.get_Tor(), CKT_Parameter_RC::BAR_3);
}

TEST_F(GeneralSetting, LoadRowsAreInactiveWithoutLoadsToSet) {
    struct Case {
        const char* what;
        int force_file;  // 0 none, 1 without basic loads, 2 with
        bool stories;
        const char* note;  // in the group's caption; "" none
    } cases[] = {
        {"no stories", 2, false, "尚未開啟檔案,不需設定"},
        {"no force file", 0, true, "NG:無載重資料"},
        {"no basic loads", 1, true, "NG:無載重資料"},
        {"loads to set", 2, true, ""},
    };
    // The first case has a force file with loads, so the missing stories alone make the rows
    // inactive. The two cases after it have a story and lack the loads.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_building = c.stories ? vorn_test::model_builder().story("1F", 400).dummy_base().build()
                               : vorn_test::model_builder().build();
        // The assignment above frees the previous case's building, so the manager needs the new
        // pointer before the next command starts.
        CKTUI_Manager::get()->set_database(m_building.get());
        if (c.force_file) add_force_file(c.force_file == 2);
        ASSERT_EQ(run(std::string("run ") + kSetting), "");
        // Takes the first group of the dialog, the load group, whose caption carries the reason on
        // a second line when there is one.
        const CVORN_DlgRow* group = nullptr;
        for (const CVORN_DlgRow& r : active()->dlg_rows())
            if (r.kind == DlgRowKind::group && !group) group = &r;
        ASSERT_NE(group, nullptr);
        const std::string caption = group->caption.str();
        EXPECT_EQ(caption, *c.note ? std::string("1. 載重\n") + c.note : std::string("1. 載重"));
        EXPECT_EQ(row("1.1 Dead Loads")->enabled, !*c.note);
        if (*c.note) {
            // The error quotes the whole caption, including its second line, although the script
            // named only the first part.
            EXPECT_EQ(run("set 1.1 Dead Loads=DL"), "line 1: \"1.1 Dead Loads\nex: DL 或 DL1,DL2\" is disabled");
            // The bar sizes are still there to set.
            EXPECT_EQ(run("set 2.1 柱 主筋=#7"), "");
        }
        CKTUI_Manager::get()->end_all_commands();
    }
}

// ---- building data -------------------------------------------------------

TEST_F(GeneralSetting, BuildingDataWritesEachTextToItsOwnFieldOnConfirm) {
    m_building->set_name("Old");
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // KTUI_CMD_STAY means that the command has opened and waits for input; the texts are then set
    // in its dialog.
    ASSERT_EQ(ui->run_command("TALM.set.building.data", {m_building.get()}), KTUI_CMD_STAY);
    // Five different texts, so two fields exchanged on the way to the building would be noticed.
    ASSERT_EQ(run("set 建物名稱=Tower A\nset 客戶名稱=Client\nset 施工規劃=Plan\nset 結構設計=Struct\n"
                  "set 建築設計=Arch"),
              "");
    EXPECT_EQ(m_building->get_name(), "Old") << "the texts wait for 確定";
    // The grid shows the structural design before the architectural.
    long structural = m_driver.find_row("結構設計"), architectural = m_driver.find_row("建築設計");
    // Row ids are compared as positions in the grid, so the lower one is the row further up.
    EXPECT_LT(structural, architectural);
    ASSERT_EQ(run("press 確定"), "");
    EXPECT_EQ(m_building->get_name(), "Tower A");
    EXPECT_EQ(m_building->get_Client(), "Client");
    EXPECT_EQ(m_building->get_Construction(), "Plan");
    EXPECT_EQ(m_building->get_Structural(), "Struct");
    EXPECT_EQ(m_building->get_Architecture(), "Arch");
}

TEST_F(GeneralSetting, BuildingDataTakesTheBuildingOnlyAndTheSelectionWhenStartedWithout) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // Nothing handed over and nothing selected: nothing done.
    EXPECT_EQ(ui->call_UIM_CMD("TALM.set.building.data"), KTUI_CMD_NOTHING);
    EXPECT_EQ(active(), nullptr);

    // A valid record of the wrong kind, used for the refusals below.
    CKT_Floor* story = m_building->get_floor("2F");
    // The pair is refused although the building comes first in it. A single story gets the same
    // message, so the text covers a wrong kind as well as a wrong count.
    struct Case {
        const char* what;
        std::vector<CObject*> objects;
    } refused[] = {
        {"two objects", {m_building.get(), story}},
        {"a story", {story}},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        vorn::MessageService::get().reset();
        // KTUI_CMD_FAILED comes with a box that tells why, unlike KTUI_CMD_NOTHING above for a
        // start without any object.
        EXPECT_EQ(ui->run_command("TALM.set.building.data", c.objects), KTUI_CMD_FAILED);
        EXPECT_EQ(active(), nullptr);
        ASSERT_FALSE(vorn::MessageService::get().records().empty());
        EXPECT_EQ(vorn::MessageService::get().records().back().text, "NG: only 1 object allowed");
    }
    // The selection stands in for the object: a story is refused, the
    // building taken.
    KTUI_set_selection({{story, story->get_serial()}});
    EXPECT_EQ(ui->call_UIM_CMD("TALM.set.building.data"), KTUI_CMD_FAILED);
    KTUI_set_selection({{m_building.get(), m_building->get_serial()}});
    // The name is set just before the start, so finding it in the row proves that the dialog was
    // filled from the selected building.
    m_building->set_name("Picked");
    ASSERT_EQ(ui->call_UIM_CMD("TALM.set.building.data"), KTUI_CMD_STAY);
    EXPECT_EQ(active()->dlg_row_value_text(m_driver.find_row("建物名稱")), "Picked");
}

TEST_F(GeneralSetting, BuildingDataTableChoiceHoldsOnLeaveAndGoesBackOnAbort) {
    // Chooses the table that is already active, so what can change is the table name stored in the
    // building; the active table has to be the same after either ending.
    const CString table = CVORN_RebarTableCtl::get()->get_active_table()->get_name();
    for (const char* end : {"press 離開", "abort"}) {
        SCOPED_TRACE(end);
        // Set again in each round because 離開 in the first one leaves the chosen table in the
        // building.
        m_building->set_RebarTable("Old table");
        KTUI_set_selection({{m_building.get(), m_building->get_serial()}});
        ASSERT_EQ(run("run TALM.set.building.data\nset 建物名稱=Not kept\nset 規格表=" + table.str() + "\n" + end), "");
        EXPECT_EQ(active(), nullptr);
        // The typed name is lost with both endings. The table choice differs: it survives 離開 and
        // is taken back by abort alone.
        EXPECT_NE(m_building->get_name(), "Not kept");
        EXPECT_EQ(m_building->get_RebarTable(), std::string(end) == "abort" ? CString("Old table") : table);
        EXPECT_EQ(CVORN_RebarTableCtl::get()->get_active_table()->get_name(), table);
    }
}
