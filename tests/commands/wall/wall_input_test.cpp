// The wall input command of the wall plug-in: walls placed from typed and
// clicked ends, their names, corners and sections, and what is refused.
#include <gtest/gtest.h>

#include <cmath>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "display_pick.h"
#include "model_builder.h"
#include "private_profile.h"
#include "test_plugins.h"

VORN_TEST_PRIVATE_PROFILE();

namespace wall_input_test {

class WallInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // In the start-up list's order: the wall plug-in before the structure one.
        vorn_test::load_command_plugins({"KTDLL_Wall_RC_Cmd.DLL", "KTDLL_Structure_Cmd.DLL"});
    }
    void SetUp() override {
        m_building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
        select("2F");
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        KTUI_set_selection({});
    }
    void select(const char* story) {
        CKT_Floor* f = m_building->get_floor(story);
        KTUI_set_selection({{f, f->get_serial()}});
    }
    CKT_Floor* story() { return m_building->get_floor("2F"); }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd* active() { return CKTUI_Manager::get()->active_command(); }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
    // Starts the command on 2F with the name text and serial given and the
    // size 25 x 320.
    void start(const char* name = "NB", long serial = 1) {
        ASSERT_EQ(run("run floor.wall.input"), "");
        ASSERT_NE(active(), nullptr);
        ASSERT_EQ(run(std::string("set 名稱=") + name + "\nset 序號=" + std::to_string(serial) +
                      "\nset 尺寸(寬高)=25,320"),
                  "");
    }
    std::string place(const std::string& from, const std::string& to) {
        return run("set ..中線起點=" + from + "\nset ..中線終點=" + to + "\npress 存檔");
    }
    std::vector<std::string> wall_names() {
        std::vector<std::string> out;
        for (CKT_Wall* w : story()->get_Walls().get_list()) out.push_back(w->get_name().str());
        return out;
    }
    long serial_shown() {
        const long id = m_driver.find_row("序號");
        return std::stol(active()->dlg_row_value_text(id).str());
    }

    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
};

TEST_F(WallInput, ModuleRegistersTheCommandAndTheStoryCommandFindsTheClass) {
    CKTUI_Member* module = CKTUI_Manager::get()->find_member("CKTUI_Member_Wall_RC_Cmd");
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->get_menu_name(), "Wall_RC");
    bool registered = false;
    for (const CKTUI_CmdInfo& c : CKTUI_Manager::get()->registered_commands())
        if (c.mo_Module == "CKTUI_Member_Wall_RC_Cmd" && c.mo_Name == "CCmd3_Wall_Cmd_Input" &&
            c.mo_Class == "CCmd3_Wall_Cmd_Input")
            registered = true;
    EXPECT_TRUE(registered);
    // Through the structure plug-in's name, the class itself answers.
    ASSERT_EQ(run("run floor.wall.input"), "");
    ASSERT_NE(active(), nullptr);
    EXPECT_STREQ(active()->GetRuntimeClass()->m_lpszClassName, "CCmd3_Wall_Cmd_Input");
    EXPECT_EQ(active()->dlg_row_value_text(m_driver.find_row("樓層")), "2F");
}

TEST_F(WallInput, TypedEndsPlaceAWallWithItsCornersSectionAndJoints) {
    start();
    const size_t joints_before = m_building->get_JPoints().get_list().size();
    ASSERT_EQ(place("0,350,0", "800,350,0"), "");
    ASSERT_EQ(wall_names(), std::vector<std::string>{"NB1"});
    CKT_Wall* wall = story()->get_wall("NB1");
    ASSERT_NE(wall->get_Shell_Section(), nullptr);
    EXPECT_DOUBLE_EQ(wall->get_Shell_Section()->get_Thickness(), 25.0);
    EXPECT_DOUBLE_EQ(wall->get_thickness(), 25.0);
    ASSERT_EQ(wall->get_joints().size(), 4u);
    const MKT_Vector3d corners[4] = {{0, 350, 0}, {800, 350, 0}, {800, 350, 320}, {0, 350, 320}};
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_LT(wall->get_joints()[k]->get_point().distance(corners[k]), 1e-9);
    }
    EXPECT_EQ(m_building->get_JPoints().get_list().size(), joints_before + 4);
    EXPECT_EQ(active()->inq_model_changed(), 1);
    // The dialog stays; the next wall on its own line takes the next name
    // and shares the two joints it meets.
    ASSERT_EQ(place("800,350,0", "800,0,0"), "");
    EXPECT_EQ(wall_names(), (std::vector<std::string>{"NB1", "NB2"}));
    EXPECT_EQ(story()->get_wall("NB2")->get_joints()[0], wall->get_joints()[1]);
    EXPECT_EQ(m_building->get_JPoints().get_list().size(), joints_before + 6);
    // One section serves walls of one thickness.
    EXPECT_EQ(story()->get_wall("NB2")->get_Shell_Section(), wall->get_Shell_Section());
}

TEST_F(WallInput, NamesTakeTheFirstFreeSerial) {
    struct Case {
        const char* name;
        const char* text;
        long serial;
        std::vector<long> taken;  // NB<n>
        const char* placed;
        long serial_after;
    };
    const Case cases[] = {
        {"two taken from 1", "NB", 1, {1, 2}, "NB3", 4},
        {"free at 5", "NB", 5, {1, 2}, "NB5", 5},
        {"free at 1", "NB", 1, {2}, "NB1", 1},
        {"another text", "W", 1, {1}, "W1", 1},
        {"free at the limit", "NB", 2147483647, {}, "NB2147483647", 2147483647},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        double x = 0;
        for (long n : c.taken) {
            start("NB", n);
            ASSERT_EQ(place(std::to_string(x) + ",0,0", std::to_string(x) + ",500,0"), "");
            x += 100;
        }
        start(c.text, c.serial);
        ASSERT_EQ(place("0,900,0", "500,900,0"), "");
        EXPECT_NE(story()->get_wall(c.placed), nullptr);
        EXPECT_EQ(serial_shown(), c.serial_after);
        TearDown();
    }
}

TEST_F(WallInput, BadInputIsRefusedWithItsReasonAndTheModelUnchanged) {
    struct Case {
        const char* name;
        std::string script;  // after the start and a first wall NB1 (0,0,0)-(500,0,0)
        const char* why;
    };
    const Case cases[] = {
        {"ends 0.05 apart", "set ..中線起點=0,200,0\nset ..中線終點=0.05,200,0\npress 存檔", "NG: 桿件太短"},
        {"the same wall", "set ..中線起點=0,0,0\nset ..中線終點=500,0,0\npress 存檔", "NG: 牆位重複"},
        {"the same wall reversed", "set ..中線起點=500,0.05,0\nset ..中線終點=0,0,0\npress 存檔", "NG: 牆位重複"},
        {"thickness 0", "set 尺寸(寬高)=0,320\nset ..中線終點=0,300,0\npress 存檔", "NG: 尺寸"},
        {"height 0", "set 尺寸(寬高)=25,0\nset ..中線終點=0,300,0\npress 存檔", "NG: 尺寸"},
        {"negative height", "set 尺寸(寬高)=25,-320\nset ..中線終點=0,300,0\npress 存檔", "NG: 尺寸"},
        {"absurd coordinate", "set ..中線終點=2e7,0,0\npress 存檔", "NG: 座標無效或超出範圍"},
        {"empty name", "set 名稱=\nset ..中線終點=0,300,0\npress 存檔", "NG: 名稱未輸入"},
        {"name with a blank", "set 名稱=N B\nset ..中線終點=0,300,0\npress 存檔", "NG: 名稱不可含分隔字元"},
        {"name with a comma", "set 名稱=N,B\nset ..中線終點=0,300,0\npress 存檔", "NG: 名稱不可含分隔字元"},
        {"name without a Big5 form", "set 名稱=N😀\nset ..中線終點=0,300,0\npress 存檔",
         "NG: 名稱含 Big5 (code page 950) 沒有的字"},
        {"serial at the limit, taken", "set 序號=2147483647\nset ..中線終點=0,300,0\npress 存檔\n"
                                       "set ..中線終點=0,-300,0\npress 存檔",
         "NG: 序號已達上限"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        start();
        ASSERT_EQ(place("0,0,0", "500,0,0"), "");
        const size_t walls = story()->get_Walls().get_list().size();
        const size_t joints = m_building->get_JPoints().get_list().size();
        const size_t sections = m_building->get_Shell_Sections().get_list().size();
        vorn::MessageService::get().reset();
        const std::string result = run(c.script);
        EXPECT_NE(result.find(c.why), std::string::npos) << result;
        const std::vector<std::string> shown = boxes();
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back(), c.why);
        const size_t placed_before = std::string(c.name).find("limit") != std::string::npos ? 1 : 0;
        EXPECT_EQ(story()->get_Walls().get_list().size(), walls + placed_before);
        if (!placed_before) {
            EXPECT_EQ(m_building->get_JPoints().get_list().size(), joints);
            EXPECT_EQ(m_building->get_Shell_Sections().get_list().size(), sections);
        }
        TearDown();
    }
}

TEST_F(WallInput, ARefusedFirstWallLeavesTheModelUnmarked) {
    start();
    EXPECT_NE(place("0,0,0", "0.05,0,0"), "");
    EXPECT_TRUE(story()->get_Walls().get_list().empty());
    EXPECT_EQ(active()->inq_model_changed(), 0);
}

TEST_F(WallInput, AStartWithoutAStoryIsRefused) {
    KTUI_set_selection({});
    EXPECT_NE(run("run floor.wall.input").find("NG: 沒有選到任何樓層"), std::string::npos);
    EXPECT_EQ(active(), nullptr);
    // An argument object that is no story.
    vorn::MessageService::get().reset();
    std::vector<CObject*> objects = {m_building.get()};
    EXPECT_EQ(CKTUI_Manager::get()->run_command("floor.wall.input", objects), KTUI_CMD_NOTHING);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"NG: pointer_2_object", "NG: 沒有選到任何樓層"}));
    // The story as argument object.
    KTUI_set_selection({});
    objects = {story()};
    EXPECT_EQ(CKTUI_Manager::get()->run_command("floor.wall.input", objects), KTUI_CMD_STAY);
}

TEST_F(WallInput, ClicksTakeTwoEndsAndAThirdStartsANewLine) {
    start();
    CCmd* cmd = active();
    double p1[3] = {0, 0, 0}, p2[3] = {400, 0, 0}, p3[3] = {0, 300, 0}, p4[3] = {400, 300, 0};
    cmd->LBD(0, p1);
    cmd->LBD(0, p2);
    ASSERT_EQ(run("press 存檔"), "");
    EXPECT_EQ(wall_names(), std::vector<std::string>{"NB1"});
    cmd->LBD(0, p3);
    // The end stays until the fourth click.
    EXPECT_EQ(cmd->dlg_row_value_text(m_driver.find_row("..中線終點")), "400.000,0.000,0.000");
    EXPECT_EQ(cmd->dlg_row_value_text(m_driver.find_row("..中線起點")), "0.000,300.000,0.000");
    cmd->LBD(0, p4);
    ASSERT_EQ(run("press 存檔"), "");
    EXPECT_EQ(wall_names(), (std::vector<std::string>{"NB1", "NB2"}));
    EXPECT_LT(story()->get_wall("NB2")->get_joints()[1]->get_point().distance({400, 300, 0}), 1e-9);
}

TEST_F(WallInput, AClickTakesAJointWithinEightPixels) {
    vorn_test::add_joint_at(*m_building, "J", MKT_Vector3d(300, 0, 0));
    start();
    CCmd* cmd = active();
    // Half a pixel a cm: the cursor 14 cm (7 pixels) from the joint takes
    // it, 18 cm (9 pixels) does not.
    const struct {
        double x;
        const char* row;
        const char* shown;
    } clicks[] = {{314, "..中線起點", "300.000,0.000,0.000"}, {318, "..中線終點", "318.000,0.000,0.000"}};
    for (const auto& c : clicks) {
        display_pick_tester at_cursor(
            [](const MKT_Vector3d& w, double& x, double& y, double& depth) {
                x = 0.5 * w.x;
                y = -0.5 * w.y;
                depth = w.z;
                return true;
            },
            0.5 * c.x, 0, 5);
        pick_tester_scope cursor(&at_cursor);
        double p[3] = {c.x, 0, 0};
        cmd->LBD(0, p);
        EXPECT_EQ(cmd->dlg_row_value_text(m_driver.find_row(c.row)), c.shown) << c.x;
    }
}

// Points are taken on the active working plane: a click gives its point on
// the plane, a typed point on the plane its global point, and moving the
// plane keeps the points on it and moves the wall with it.
TEST_F(WallInput, PointsAreTakenOnTheActiveWorkingPlane) {
    start();
    CCmd* cmd = active();
    // Origin (100, 200, 0), x along global Y: global = origin + x (0,1,0) + y (-1,0,0).
    ASSERT_EQ(run("set 原點=100,200,0\nset 旋轉角(度)=90"), "");
    double click[3] = {100, 500, 0};
    cmd->LBD(0, click);
    EXPECT_EQ(cmd->dlg_row_value_text(m_driver.find_row("..中線起點")), "300.000,0.000,0.000");
    ASSERT_EQ(run("set ..中線終點=0,400,0\npress 存檔"), "");
    CKT_Wall* wall = story()->get_wall("NB1");
    ASSERT_NE(wall, nullptr);
    EXPECT_LT(wall->get_joints()[0]->get_point().distance({100, 500, 0}), 1e-9);
    EXPECT_LT(wall->get_joints()[1]->get_point().distance({-300, 200, 0}), 1e-9);
    // The plane moved back to the global origin: the points on it stay.
    ASSERT_EQ(run("set 原點=0,0,0\npress 存檔"), "");
    EXPECT_EQ(cmd->dlg_row_value_text(m_driver.find_row("..中線起點")), "300.000,0.000,0.000");
    CKT_Wall* moved = story()->get_wall("NB2");
    ASSERT_NE(moved, nullptr);
    EXPECT_LT(moved->get_joints()[0]->get_point().distance({0, 300, 0}), 1e-9);
    EXPECT_LT(moved->get_joints()[1]->get_point().distance({-400, 0, 0}), 1e-9);
    // A plane that is not a number is not taken; the plane stays.
    run("set 原點=nan,0,0");
    EXPECT_EQ(cmd->dlg_row_value_text(m_driver.find_row("原點")), "0.000,0.000,0.000");
}

}  // namespace wall_input_test
