// "EditStory" and its parameter editors, driven by script statements as
// talm drives them, on a building of six stories.
#include <gtest/gtest.h>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_FloorGroup.h"
#include "DialogDriver.h"
#include "KTUI_popup_menu.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "QDlgReportCtr.h"
#include "floor_groups.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "test_plugins.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

// Listed top down, the order in which SetUp gives the stories to the builder, so a position here
// is also a row of the table: 0 is RF, 2 is 5F, 5 is 2F. The expected vectors in the tests line up
// with it by index.
const std::vector<std::string> kStories = {"RF", "6F", "5F", "4F", "3F", "2F"};

// Each test gets a new building, folder and driver, while the interface manager, the message
// service and the popup menus are shared by the process and have to be reset around it. A test
// runs a script, then reads the stories through story(), the printed tables through m_output and
// the message boxes through boxes().
class StoryEdit : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    void SetUp() override {
        // Added up from the lowest story, the heights give the elevations 400, 720, 1020, 1320,
        // 1620 and 1920. The group ids put RF to 4F in one floor group and leave 3F and 2F in
        // groups of their own, for beams and columns alike.
        m_building = vorn_test::model_builder()
                         .story("RF", 300)
                         .story("6F", 300)
                         .story("5F", 300)
                         .story("4F", 300)
                         .story("3F", 320)
                         .story("2F", 400)
                         .dummy_base()
                         .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1, 1, 1, 1, 2, 3})
                         .floor_group_ids(RUNTIME_CLASS(CKT_Column), {1, 1, 1, 1, 2, 3})
                         .build();
        m_building->get_database_channel()->set_filepath(m_dir.path().string().c_str());
        for (const std::string& name : kStories) {
            CKT_Floor* f = story(name);
            // A prefix that carries its story's name, such as C5F, shows which story a changed
            // prefix came from. Girders and beams start alike because a story's beams take the
            // prefix of its girders.
            f->get_mpParameter_RC_Column()->set_prevfix(("C" + name).c_str());
            f->get_mpParameter_RC_Girder()->set_prevfix(("G" + name).c_str());
            f->get_mpParameter_RC_Beam()->set_prevfix(("G" + name).c_str());
        }
        // The group lists are built here from the ids given above. Changing an id later leaves
        // them as they are until the next rebuild, which the prefix tool test relies on.
        floorgroup_update(*m_building, RUNTIME_CLASS(CKT_Beam));
        floorgroup_update(*m_building, RUNTIME_CLASS(CKT_Column));
        CKTUI_Manager* ui = CKTUI_Manager::get();
        // The manager gets a plain pointer and the fixture keeps the ownership, so TearDown has to
        // detach the building before it is destroyed.
        ui->set_database(m_building.get());
        // The sink refers to this fixture and appends, so the output of several runs adds up in
        // m_output until a test clears it.
        ui->set_output_sink([this](const std::string& s) { m_output += s; });
        // Boxes recorded by an earlier test would otherwise be counted by boxes().
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        // Open commands end first, while the building they work on is still attached and alive;
        // then the database and the sink, which points into this fixture, are taken away.
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
    }
    // Returns an empty string when the whole script succeeded. Otherwise it is the error of the
    // statement that failed, led by its line in the script counted from 1, and the statements
    // after it have no effect.
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    // Null when no story has the name, which the tests use to prove a rename. It sees the names
    // stored in the building, not the cells of a table still open.
    CKT_Floor* story(const std::string& name) { return m_building->get_floor(name.c_str()); }
    // Looks up the original names and dereferences each result, so it can be called only while no
    // story has been renamed.
    std::vector<std::string> column_prefixes() {
        std::vector<std::string> out;
        for (const std::string& n : kStories) out.push_back(story(n)->get_mpParameter_RC_Column()->get_prevfix().str());
        return out;
    }
    // The class chooses the beam groups or the column groups. A group's name joins its stories
    // from the lowest up, as in 3F~4F~5F~6F~RF.
    std::vector<std::string> floor_group_names(const CRuntimeClass* cls) {
        std::vector<std::string> out;
        for (const CVORN_FloorGroup& g : *floorgroup_get(*m_building, cls)) out.push_back(g.get_name().str());
        return out;
    }
    // Keeps the order of appearance and drops records of other kinds.
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
    // The elevation column of the table as show printed it.
    std::vector<std::string> shown_elevations() const {
        std::vector<std::string> out;
        size_t line_start = m_output.find('\n') + 1;  // past the captions
        // Counts on each row ending with a newline and on m_output holding one table only: the
        // captions of a second table also contain separators and would be taken for a row.
        while (line_start < m_output.size()) {
            const size_t end = m_output.find('\n', line_start);
            const std::string line = m_output.substr(line_start, end - line_start);
            line_start = end + 1;
            // The elevation lies between the second and the third separator. In "RF | 300.0 |
            // 1920.0 | 2.50" they stand at 2, 10 and 19, so the text starts at 13 and has 19 - 10
            // - 3 = 6 characters: 1920.0.
            size_t a = line.find(" | ");
            size_t b = line.find(" | ", a + 3);
            size_t c = line.find(" | ", b + 3);
            // A line with no separators is not a row of the table and ends the walk.
            if (a == std::string::npos || c == std::string::npos) break;
            out.push_back(line.substr(b + 3, c - b - 3));
        }
        return out;
    }

    // Declared first and so destroyed last: the folder object outlives the building whose file
    // path points into it.
    vorn_test::TempDir m_dir;
    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
    // Filled by the sink; the refused-name test also uses it to carry a cell's text out of its
    // probe.
    std::string m_output;
};

}  // namespace

TEST_F(StoryEdit, TheTableShowsEveryStoryAndWritesTheDefaultLayoutsOnce) {
    // Only the story table is opened here, yet the profile checks below find the layouts of the
    // parameter editors too: the first run writes them all.
    ASSERT_EQ(run("run EditStory\nshow\npress Cancel"), "");
    // Each elevation is the row's own height plus the elevation of the row below, e.g. 3F: 400 +
    // 320 = 720. The last four cells are buttons with fixed captions, which other tests press as
    // "5F|大梁參數".
    EXPECT_EQ(m_output,
              "樓名 | 樓高 | 累高 | 骨材粒徑 | 梁頂淨保護 | 梁底淨保護 | 梁左淨保護 | 梁右淨保護 | 柱淨保護 | 柱參數 | "
              "大梁參數 | 小梁參數 | 樓版參數\n"
              "RF | 300.0 | 1920.0 | 2.50 | 4.00 | 4.00 | 4.00 | 4.00 | 4.00 | 柱 | 大梁 | 小梁 | 版\n"
              "6F | 300.0 | 1620.0 | 2.50 | 4.00 | 4.00 | 4.00 | 4.00 | 4.00 | 柱 | 大梁 | 小梁 | 版\n"
              "5F | 300.0 | 1320.0 | 2.50 | 4.00 | 4.00 | 4.00 | 4.00 | 4.00 | 柱 | 大梁 | 小梁 | 版\n"
              "4F | 300.0 | 1020.0 | 2.50 | 4.00 | 4.00 | 4.00 | 4.00 | 4.00 | 柱 | 大梁 | 小梁 | 版\n"
              "3F | 320.0 | 720.0 | 2.50 | 4.00 | 4.00 | 4.00 | 4.00 | 4.00 | 柱 | 大梁 | 小梁 | 版\n"
              "2F | 400.0 | 400.0 | 2.50 | 4.00 | 4.00 | 4.00 | 4.00 | 4.00 | 柱 | 大梁 | 小梁 | 版\n");
    EXPECT_EQ(ini_read("SFunctor_ParamColumn", "Title", "", nullptr).str(), "設定 柱參數");
    EXPECT_EQ(ini_read("QDlgEditParameterRC", "WindowRect", "", nullptr).str(), "123,355,0");
    EXPECT_EQ(ini_read("SFunctor_ParamBeam", "Columns3_ComboBox_AllowEdit", "", nullptr).str(), "1");
    // A layout the user changed stays.
    ini_write("CCmd3Structure_Story_Edit", "Columns0_Name", nullptr, "%s", "名稱");
    m_output.clear();
    // The cell is addressed by the caption from the profile. The statement would fail if the run
    // had written the default caption over the changed one.
    ASSERT_EQ(run("run EditStory\nset RF|名稱=R1\npress OK"), "");
    // The lookup is tested for null first, so a rename that did not happen shows as a failed
    // comparison and not as a crash.
    EXPECT_EQ(story("R1") ? story("R1")->get_name().str() : "", "R1");
    // The fixture does not reset the profile, so the caption is put back for the tests that
    // address the cell as 樓名.
    ini_write("CCmd3Structure_Story_Edit", "Columns0_Name", nullptr, "%s", "樓名");
}

// Each row stands on the row below it; the lowest row keeps its
// elevation, and its name and height cannot be edited.
TEST_F(StoryEdit, ElevationsAfterAHeightEdit) {
    struct edit {
        const char* statements;
        std::vector<std::string> elevations;
    };
    // In the first case 3F becomes 400 + 350 = 750 and every story above rises by 30. In the
    // second only RF moves, to 1620 + 100. In the third 4F is 720 + 400 = 1120 and 5F, with height
    // 0, has the same elevation; zero is an accepted height.
    const std::vector<edit> cases = {
        {"set 3F|樓高=350", {"1950.0", "1650.0", "1350.0", "1050.0", "750.0", "400.0"}},
        {"set RF|樓高=100", {"1720.0", "1620.0", "1320.0", "1020.0", "720.0", "400.0"}},
        {"set 5F|樓高=0\nset 4F|樓高=400", {"1720.0", "1420.0", "1120.0", "1120.0", "720.0", "400.0"}},
    };
    for (const edit& c : cases) {
        SCOPED_TRACE(c.statements);
        m_output.clear();
        // Leaving with Cancel gives every case the same unedited building to start from.
        ASSERT_EQ(run(std::string("run EditStory\n") + c.statements + "\nshow\npress Cancel"), "");
        EXPECT_EQ(shown_elevations(), c.elevations);
    }
    EXPECT_EQ(run("run EditStory\nset 2F|樓高=300\npress OK"), "line 2: \"2F|樓高\" cannot be edited");
    EXPECT_EQ(run("run EditStory\nset 2F|樓名=1F\npress OK"), "line 2: \"2F|樓名\" cannot be edited");
    EXPECT_EQ(run("run EditStory\nset 2F|累高=300\npress OK"), "line 2: \"2F|累高\" cannot be edited");
}

TEST_F(StoryEdit, OkWritesTheStoriesAndCancelNothing) {
    // The same edits as in the OK run below, to show that none of them reaches the stories before
    // OK.
    ASSERT_EQ(run("run EditStory\nset 3F|樓高=350\nset 4F|樓名=  4FL \nset 5F|骨材粒徑=2\nset 5F|柱淨保護=5\n"
                  "set 6F|梁頂淨保護=3.5\npress Cancel"),
              "");
    EXPECT_EQ(story("3F")->get_Height(), 320.0);
    EXPECT_NE(story("4F"), nullptr);
    EXPECT_EQ(story("5F")->get_Material_Properties().get(CVORN_Material_Properties::AGGREGATE), 2.5);

    ASSERT_EQ(run("run EditStory\nset 3F|樓高=350\nset 4F|樓名=  4FL \nset 5F|骨材粒徑=2\nset 5F|柱淨保護=5\n"
                  "set 6F|梁頂淨保護=3.5\nset 6F|梁右淨保護=3\npress OK"),
              "");
    EXPECT_EQ(story("3F")->get_Height(), 350.0);
    // The elevations follow the heights as the table showed them.
    EXPECT_EQ(story("3F")->get_mdElevation(), 750.0);
    // 4F was not given a new height, but it stands on 3F: 750 + 300 = 1050.
    EXPECT_EQ(story("4FL")->get_mdElevation(), 1050.0);
    EXPECT_EQ(story("2F")->get_mdElevation(), 400.0) << "the lowest story stays";
    // A newly opened table must agree with the stored elevations, so the output of earlier runs is
    // cleared before it is read.
    m_output.clear();
    ASSERT_EQ(run("run EditStory\nshow\npress Cancel"), "");
    EXPECT_EQ(shown_elevations(), (std::vector<std::string>{"1950.0", "1650.0", "1350.0", "1050.0", "750.0", "400.0"}));
    ASSERT_NE(story("4FL"), nullptr) << "the name is taken without the blanks around it";
    EXPECT_EQ(story("4F"), nullptr);
    const CVORN_Material_Properties& m5 = story("5F")->get_Material_Properties();
    EXPECT_EQ(m5.get(CVORN_Material_Properties::AGGREGATE), 2.0);
    EXPECT_EQ(m5.get(CVORN_Material_Properties::COVER_COLUMN), 5.0);
    EXPECT_EQ(story("6F")->get_Material_Properties().get(CVORN_Material_Properties::COVER_TOP), 3.5);
    EXPECT_EQ(story("6F")->get_Material_Properties().get(CVORN_Material_Properties::COVER_RIGHT), 3.0);
    // The concrete strength has no column in this table, so OK has to leave it alone while it
    // writes the covers of the same record.
    EXPECT_EQ(story("6F")->get_Material_Properties().get(CVORN_Material_Properties::FC), 280.0);
}

TEST_F(StoryEdit, StoriesMaySwapNames) {
    // A name shown in another row is refused, so 6F first steps aside to X. Rows are addressed by
    // the name the story had when the table opened: the last statement still means the former 6F,
    // although the row of 5F shows "6F" by then.
    ASSERT_EQ(run("run EditStory\nset 6F|樓名=X\nset 5F|樓名=6F\nset 6F|樓名=5F\npress OK"), "");
    EXPECT_EQ(story("6F")->get_Height(), 300.0);
    std::vector<CKT_Floor*> floors;
    // This list runs from the top without the base story, so index 1 is the former 6F and index 2
    // the former 5F.
    m_building->get_FloorVector_No_Dummy_Base(floors);
    EXPECT_EQ(floors[1]->get_name().str(), "5F");
    EXPECT_EQ(floors[2]->get_name().str(), "6F");
    // The lookup by name has to follow the swap too, and return the same story objects as the
    // list.
    EXPECT_EQ(story("5F"), floors[1]);
    EXPECT_EQ(story("6F"), floors[2]);
}

// A refused value is named, fails the statement (the table then closes
// with Cancel) and changes nothing; the cell shows what it had.
TEST_F(StoryEdit, BadNamesAndHeightsAreRefused) {
    struct refusal {
        const char* statement;
        const char* why;
    };
    // Blanks around a name are removed before it is checked, so " 5F" counts as a repetition and
    // four blanks as no name. Numbers are parsed first and compared with the bounds afterwards:
    // 1e101 is a number outside the range, while nan is not accepted as a number at all.
    const std::vector<refusal> cases = {
        {"set 4F|樓名=", "\"4F|樓名\": 未輸入名稱"},
        {"set 4F|樓名=    ", "\"4F|樓名\": 未輸入名稱"},
        {"set 4F|樓名=5F", "\"4F|樓名\": 重複命名"},
        {"set 4F|樓名= 5F", "\"4F|樓名\": 重複命名"},
        {"set 4F|樓名=4\tF", "\"4F|樓名\": 名稱不可含控制字元"},
        {"set 4F|樓名=4F\xF0\x9F\x98\x80", "\"4F|樓名\": 名稱含 Big5 (code page 950) 沒有的字"},
        {"set 4F|樓高=-1", "\"4F|樓高\": -1 is outside [0, 100000]"},
        {"set 4F|樓高=nan", "\"4F|樓高\": \"nan\" is not a number"},
        {"set 4F|樓高=1e101", "\"4F|樓高\": 1e101 is outside [0, 100000]"},
        // The bounds the text model file's reader keeps too.
        {"set 4F|樓高=100001", "\"4F|樓高\": 100001 is outside [0, 100000]"},
        {"set 4F|梁頂淨保護=100.5", "\"4F|梁頂淨保護\": 100.5 is outside [0, 100]"},
        {"set 4F|柱淨保護=-2", "\"4F|柱淨保護\": -2 is outside [0, 100]"},
    };
    for (const refusal& c : cases) {
        SCOPED_TRACE(c.statement);
        m_output.clear();
        EXPECT_EQ(run(std::string("run EditStory\n") + c.statement + "\npress OK"), "line 2: " + std::string(c.why));
        EXPECT_EQ(story("4F")->get_Height(), 300.0);
        EXPECT_EQ(story("4F")->get_Material_Properties().get(CVORN_Material_Properties::COVER_COLUMN), 4.0);
        // The failed script must not leave its table open, or the next case would not start from a
        // closed one.
        EXPECT_EQ(QDlgReportCtr::open_table(), nullptr);
    }
}

TEST_F(StoryEdit, ARefusedNameGoesBackToTheNameTheCellLastTook) {
    // As the desktop meets it: the cell is put back and the table stays
    // open (a script's refused statement would close it).
    QDlgReportCtr* seen = nullptr;
    std::string refused;
    // The probe runs as a script statement while the table is open. It refers to local variables
    // of this test, so it may be used only while they exist.
    vorn::DialogDriver::add_statement("probe", [&](const std::string&) {
        seen = QDlgReportCtr::open_table();
        // Row 3 is the row of 4F and column 0 its name. Called directly, set_cell hands the
        // refusal back as text, so the script does not fail.
        refused = seen->set_cell(3, 0, "4F");
        m_output = seen->value_text(3, 0).str();
        // An empty string reports success, so the script goes on to Cancel.
        return std::string();
    });
    // Renaming 4F to 4X frees the name for the row of 5F. When the probe then asks for 4F again in
    // row 3, it is taken, and the cell returns to 4X.
    ASSERT_EQ(run("run EditStory\nset 4F|樓名=4X\nset 5F|樓名=4F\nprobe\npress Cancel"), "");
    EXPECT_EQ(refused, "\"4F|樓名\": 重複命名");
    EXPECT_EQ(m_output, "4X") << "the name the cell last took, not the story's";
    EXPECT_NE(story("4F"), nullptr);
    EXPECT_EQ(story("4X"), nullptr);
}

// Prefix tools: rule n of the menu (counted from 0 here, menu n + 1 in the
// script); the prefixes go into the stories at once, OK rebuilds that
// kind's floor groups, Cancel puts back what the stories had.
TEST_F(StoryEdit, PrefixToolsTakeTheirRuleAndCancelPutsThePrefixesBack) {
    const std::vector<std::string> before = column_prefixes();
    const std::vector<std::string> groups_before = floor_group_names(RUNTIME_CLASS(CKT_Column));
    const std::vector<std::string> beam_groups_before = floor_group_names(RUNTIME_CLASS(CKT_Beam));
    struct rule {
        const char* menu;
        std::vector<std::string> prefixes;
    };
    // For columns, rules 1 and 2 take the name of the story below, shortened (6F gives 6) or
    // whole, and rule 3 takes the story's own name.
    const std::vector<rule> cases = {
        // The story below the lowest is the base story.
        {"menu 1", {"6", "5", "4", "3", "2", "Dummy-Base"}},
        {"menu 2", {"6F", "5F", "4F", "3F", "2F", "Dummy-Base"}},
        {"menu 3", {"RF", "6F", "5F", "4F", "3F", "2F"}},
    };
    CKT_DrawCtl_Column* draw = m_building->get_DrawCtl_Column();
    ASSERT_NE(draw, nullptr);
    for (const rule& c : cases) {
        SCOPED_TRACE(c.menu);
        std::vector<std::string> during;
        // Registered again in each round, because "during" is a new variable each time and the
        // probe has to write to the living one.
        vorn::DialogDriver::add_statement("probe", [&](const std::string&) {
            during = column_prefixes();
            return std::string();
        });
        // The menu statement comes before the press: it sets the answer to the popup menu which
        // the button then opens.
        ASSERT_EQ(run(std::string("run EditStory\n") + c.menu + "\npress 1.柱前置碼重整\nprobe\npress Cancel"), "");
        EXPECT_EQ(during, c.prefixes) << "stored at once";
        EXPECT_EQ(column_prefixes(), before) << "Cancel puts them back";
        EXPECT_EQ(draw->get_Parameters().get_FloorGroup_Style(), 0);
        EXPECT_EQ(floor_group_names(RUNTIME_CLASS(CKT_Column)), groups_before);
    }
    // A refused statement closes the table with Cancel: the same.
    ASSERT_EQ(run("run EditStory\nmenu 2\npress 1.柱前置碼重整\nset 3F|樓高=-1\npress OK"),
              "line 4: \"3F|樓高\": -1 is outside [0, 100000]");
    EXPECT_EQ(column_prefixes(), before);
    // 3F joins the floor group above it once the groups are rebuilt.
    story("3F")->floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 1, 1);
    // The ids of both kinds change, though only columns are rebuilt first: the beam list staying
    // as it was then proves that OK touches one kind only.
    story("3F")->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), 1, 1);
    const std::vector<std::string> rebuilt = {"3F~4F~5F~6F~RF", "2F"};

    // A closed menu does nothing; OK without a prefix change rebuilds none.
    ASSERT_EQ(run("run EditStory\nmenu 0\npress 1.柱前置碼重整\npress OK"), "");
    EXPECT_EQ(column_prefixes(), before);
    // The id of 3F already differs from the list here, so a needless rebuild would show up as a
    // changed name.
    EXPECT_EQ(floor_group_names(RUNTIME_CLASS(CKT_Column)), groups_before);

    ASSERT_EQ(run("run EditStory\nmenu 3\npress 1.柱前置碼重整\npress OK"), "");
    EXPECT_EQ(column_prefixes(), cases[2].prefixes);
    EXPECT_EQ(draw->get_Parameters().get_FloorGroup_Style(), 2);
    EXPECT_EQ(floor_group_names(RUNTIME_CLASS(CKT_Column)), rebuilt) << "OK rebuilds the column floor groups";
    EXPECT_EQ(floor_group_names(RUNTIME_CLASS(CKT_Beam)), beam_groups_before) << "and only those";

    // The menu entry is chosen by its text this time. For beams the shortened name is the story's
    // own: 3F gives 3, where the column rule gave 2.
    ASSERT_EQ(run("run EditStory\nmenu 1.精簡樓層名稱\npress 2.梁前置碼重整\npress OK"), "");
    EXPECT_EQ(story("3F")->get_mpParameter_RC_Girder()->get_prevfix().str(), "3");
    EXPECT_EQ(story("3F")->get_mpParameter_RC_Beam()->get_prevfix().str(), "3");
    EXPECT_EQ(story("RF")->get_mpParameter_RC_Beam()->get_prevfix().str(), "R");
    EXPECT_EQ(floor_group_names(RUNTIME_CLASS(CKT_Beam)), rebuilt);
}

TEST_F(StoryEdit, TheCheckShowsThePrefixesAndTheRepeatedOnes) {
    // Makes 5F repeat the prefix of 4F, the one duplicate among the columns.
    story("5F")->get_mpParameter_RC_Column()->set_prevfix("C4F");
    ASSERT_EQ(run("run EditStory\npress 3.檢查前置碼\npress Cancel"), "");
    ASSERT_EQ(boxes().size(), 1u);
    // The fields are the story, then its column, girder and beam prefixes, parted by tabs.
    EXPECT_NE(boxes()[0].find("5F\tC4F\tG5F\tG5F"), std::string::npos) << boxes()[0];
    EXPECT_NE(boxes()[0].find("(柱) 之前置碼重複"), std::string::npos) << boxes()[0];
}

// Scope on the third of six stories (5F): the edited top main bar goes to
// that story only, to it and the stories below, or to all; every story but
// the third keeps its prefix.
TEST_F(StoryEdit, TheGirderEditorsScope) {
    struct scope_case {
        const char* scope;
        std::vector<bool> changed;
    };
    const std::vector<scope_case> cases = {
        {"只限本樓", {false, false, true, false, false, false}},
        {"以下皆同", {false, false, true, true, true, true}},
        {"全棟相同", {true, true, true, true, true, true}},
    };
    for (const scope_case& c : cases) {
        SCOPED_TRACE(c.scope);
        // OK stores the bars in every round, so all stories are set back to one known id before
        // the next scope is tried.
        for (const std::string& n : kStories) story(n)->get_mpParameter_RC_Girder()->set_Rebar(0, 4);
        // The first OK closes the girder editor and the second the story table; both are needed
        // for the values to stay in the stories.
        ASSERT_EQ(run(std::string("run EditStory\npress 5F|大梁參數\nset 範圍=") + c.scope +
                      "\nset 1|上主筋=#10\nset 1|前置碼=G5X\npress OK\npress OK"),
                  "");
        for (size_t i = 0; i < kStories.size(); ++i) {
            SCOPED_TRACE(kStories[i]);
            const CKT_Parameter_RC_Beam* g = story(kStories[i])->get_mpParameter_RC_Girder();
            EXPECT_EQ(g->get_Rebar(0), c.changed[i] ? REBAR_ID("#10") : 4);
            // The typed prefix belongs to the third story whatever the scope, since stories
            // sharing a prefix would repeat each other's names.
            const std::string prefix = i == 2 ? "G5X" : "G" + kStories[i];
            EXPECT_EQ(g->get_prevfix().str(), prefix);
            EXPECT_EQ(story(kStories[i])->get_mpParameter_RC_Beam()->get_prevfix().str(), prefix)
                << "a story's beams take its girders' prefix";
        }
        // The confirmed prefix G5X is still stored, so both kinds are put back for the next round.
        for (const std::string& n : kStories) story(n)->get_mpParameter_RC_Girder()->set_prevfix(("G" + n).c_str());
        for (const std::string& n : kStories) story(n)->get_mpParameter_RC_Beam()->set_prevfix(("G" + n).c_str());
    }
    // The button remembers the scope last confirmed through it.
    m_output.clear();
    // A choice can also be set by its number, counted from 1. Both editors are shown in one run,
    // so the 5F and the 4F output stand together in m_output.
    ASSERT_EQ(run("run EditStory\npress 5F|大梁參數\nset 範圍=1\npress OK\npress 5F|大梁參數\nshow\npress Cancel\n"
                  "press 4F|大梁參數\nshow\npress Cancel\npress Cancel"),
              "");
    EXPECT_NE(m_output.find("範圍 = 只限本樓\n"), std::string::npos) << m_output;
    EXPECT_NE(m_output.find("範圍 = 以下皆同\n"), std::string::npos) << "another button opens with 以下皆同";
    EXPECT_EQ(run("run EditStory\npress 5F|大梁參數\nset 範圍=別棟\npress OK\npress OK"),
              "line 3: set: \"範圍\": \"別棟\" is not one of the choices (只限本樓, 以下皆同, 全棟相同)");
}

TEST_F(StoryEdit, TheEditorsEditTheirOwnRecords) {
    m_output.clear();
    // Three editors are confirmed within one story table, and the last OK keeps them together. The
    // beam editor is shown before its edits, the column editor after them but before its own OK.
    ASSERT_EQ(run("run EditStory\n"
                  "press 3F|小梁參數\nshow\nset 1|肋筋=#5\nset 1|箍距上限-M=12\nset 範圍=只限本樓\npress OK\n"
                  "press 3F|樓版參數\nset 1|上版厚=15\nset 1|下版厚=12\nset 範圍=全棟相同\npress OK\n"
                  "press 3F|柱參數\nset 1|中段箍=#5\nset 1|主筋一=#10\nset 範圍=只限本樓\nshow\npress OK\n"
                  "press OK"),
              "");
    EXPECT_NE(m_output.find("前置碼 | 上主筋 | 下主筋 | 肋筋 | 腰筋 | 箍距上限-LR | 箍距上限-M\n"
                            "G3F | #7 | #7 | #4 | #4 | 20.0 | 15.0\n"),
              std::string::npos)
        << m_output;
    // Choosing the middle-zone tie sets the joint and confined ties alike.
    EXPECT_NE(m_output.find("C3F | #10 | #5 | 10.0 | #5 | 10.0 | #5 | 15.0\n"), std::string::npos) << m_output;
    const CKT_Floor* f = story("3F");
    EXPECT_EQ(const_cast<CKT_Floor*>(f)->get_mpParameter_RC_Beam()->get_Stirrup(), REBAR_ID("#5"));
    EXPECT_EQ(const_cast<CKT_Floor*>(f)->get_mpParameter_RC_Beam()->get_Stirrup_Max_M(), 12.0);
    // The scope was this story only, so the neighbour keeps its stirrup, unlike the slab
    // thickness, which goes to every story.
    EXPECT_EQ(story("4F")->get_mpParameter_RC_Beam()->get_Stirrup(), REBAR_ID("#4"));
    for (const std::string& n : kStories) {
        EXPECT_EQ(story(n)->get_mpParameter_RC_Slab()->get_Thickness(), 15.0) << n;
        EXPECT_EQ(story(n)->get_mpParameter_RC_Slab()->get_Thickness_Lower(), 12.0) << n;
    }
    const CKT_Parameter_RC_Column* c = story("3F")->get_mpParameter_RC_Column();
    EXPECT_EQ(c->get_Rebar(0), REBAR_ID("#10"));
    // Only the middle zone was typed in the script; the other zones followed it in the cells and
    // were stored with it.
    for (int z = 0; z < CKT_Parameter_RC_Column::ZONE_COUNT; ++z) EXPECT_EQ(c->get_Stirrup(z), REBAR_ID("#5"));
    EXPECT_EQ(story("4F")->get_mpParameter_RC_Column()->get_Stirrup(0), REBAR_ID("#4"));

    // Edits confirmed in an editor are lost with the story editor's Cancel.
    ASSERT_EQ(run("run EditStory\npress 4F|柱參數\nset 1|主筋一=#11\npress OK\npress Cancel"), "");
    EXPECT_EQ(story("4F")->get_mpParameter_RC_Column()->get_Rebar(0), CKT_Parameter_RC::BAR_8);
}

// A prefix is ASCII letters, digits, "-", "_" and "?"; a refused one is
// named and the cell keeps the prefix it had; the beam editor's prefix is
// the girders'.
TEST_F(StoryEdit, PrefixesAreCheckedWhereTyped) {
    struct prefix_case {
        const char* typed;
        bool taken;
    };
    // The refused ones cover a percent sign, a blank, a letter outside ASCII, a slash and a dot.
    const std::vector<prefix_case> cases = {
        {"C3-a_?", true}, {"", true}, {"C%3", false}, {"C 3", false}, {"柱3", false}, {"C/3", false}, {"C.3", false},
    };
    for (const char* button : {"柱參數", "大梁參數"}) {
        for (const prefix_case& c : cases) {
            SCOPED_TRACE(std::string(button) + " " + c.typed);
            const std::string error = run(std::string("run EditStory\npress 3F|") + button + "\nset 1|前置碼=" +
                                          c.typed + "\nset 範圍=只限本樓\npress OK\npress OK");
            const bool column = std::string(button) == "柱參數";
            const CString now = column ? story("3F")->get_mpParameter_RC_Column()->get_prevfix()
                                       : story("3F")->get_mpParameter_RC_Girder()->get_prevfix();
            if (c.taken) {
                EXPECT_EQ(error, "");
                EXPECT_EQ(now.str(), c.typed);
            } else {
                EXPECT_EQ(error, "line 3: \"" + std::string(column ? "C3F" : "G3F") +
                                     "|前置碼\": 字串非法: 必需為azAZ-_?");
                EXPECT_EQ(now.str(), column ? "C3F" : "G3F");
            }
            // Accepted prefixes were stored by OK. The beams are put back too, since they took the
            // prefix typed for the girders.
            story("3F")->get_mpParameter_RC_Column()->set_prevfix("C3F");
            story("3F")->get_mpParameter_RC_Girder()->set_prevfix("G3F");
            story("3F")->get_mpParameter_RC_Beam()->set_prevfix("G3F");
        }
    }
    // The cell keeps the prefix it had, not what was refused.
    std::string shown;
    vorn::DialogDriver::add_statement("probe", [&](const std::string&) {
        // The innermost open table is returned, here the column editor. Row 0 is the row which the
        // script calls 1.
        QDlgReportCtr* t = QDlgReportCtr::open_table();
        const std::string refused = t->set_cell(0, 0, "A%B");
        shown = refused + " / " + t->value_text(0, 0).str();
        return std::string();
    });
    // The refusal inside the probe does not fail the script, so both OKs are carried out and C7,
    // the last accepted prefix, is stored.
    ASSERT_EQ(run("run EditStory\npress 3F|柱參數\nset 1|前置碼=C7\nprobe\npress OK\npress OK"), "");
    EXPECT_EQ(shown, "\"C3F|前置碼\": 字串非法: 必需為azAZ-_? / C7");
    EXPECT_EQ(story("3F")->get_mpParameter_RC_Column()->get_prevfix().str(), "C7");
    EXPECT_EQ(run("run EditStory\npress 3F|小梁參數\nset 1|前置碼=B3\npress OK\npress OK"),
              "line 3: \"G3F|前置碼\" cannot be edited");
}

TEST_F(StoryEdit, ABuildingWithoutStoriesHasNoTable) {
    std::unique_ptr<CKT_Building> empty = vorn_test::model_builder().build();
    CKTUI_Manager::get()->set_database(empty.get());
    // The command reports the empty building in a box and ends without an error, so the script
    // counts as successful.
    EXPECT_EQ(run("run EditStory"), "");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"No data!"}));
    EXPECT_EQ(QDlgReportCtr::open_table(), nullptr);
    // The local building is destroyed when this test returns, before TearDown ends the commands,
    // so the manager must not keep pointing at it.
    CKTUI_Manager::get()->set_database(m_building.get());
}
