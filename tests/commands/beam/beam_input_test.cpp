// Beam input on a story: the reference lines move the axis by half the
// width, names take the first free serial, typed, relative and clicked
// points, the conflict switch, undo of points and beams, and every bad input
// refused with the model as it was.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "CCmd3_Beam_Cmd_Input.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Floor.h"
#include "CKT_Joint.h"
#include "CKT_Polyline.h"
#include "DialogDriver.h"
#include "KTUI_popup_menu.h"
#include "KTUI_selection.h"
#include "KTUI_view_events.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "building_model_operations.h"
#include "display_pick.h"
#include "model_builder.h"
#include "private_profile.h"

namespace beam_input_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

struct input_fixture {
    std::unique_ptr<CKT_Building> building = binary_file_test::sample_building();
    CKT_Floor* story = nullptr;
    double z = 0;
    vorn::DialogDriver driver;

    explicit input_fixture(bool sections = true) {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
        story = building->get_floor("2F");
        z = story->get_mdElevation();
        if (sections) {
            auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
            vorn_test::add_frame_section_rect(*building, "G30X50", 30, 50);
            auto* a = vorn_test::add_joint_at(*building, "1", MKT_Vector3d(0, 0, z));
            auto* b = vorn_test::add_joint_at(*building, "2", MKT_Vector3d(800, 0, z));
            auto* c = vorn_test::add_joint_at(*building, "3", MKT_Vector3d(800, 600, z));
            vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a, b, section);
            vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", b, c, section);
        }
        KTUI_set_selection({{story, story->get_serial()}});
    }
    ~input_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
    }
    std::string run(const std::string& script) { return driver.run_script(script); }
    CCmd3_Beam_Cmd_Input* cmd() {
        return dynamic_cast<CCmd3_Beam_Cmd_Input*>(CKTUI_Manager::get()->active_command());
    }
    CKT_Beam* beam(const char* name) { return story->get_beam(name); }
    size_t beams() { return story->get_Beams().get_list().size(); }
    // Starts the command with the given settings.
    void start(const std::string& settings = "") {
        ASSERT_EQ(run("run CCmd3_Beam_Cmd_Input\n" + settings), "");
        ASSERT_NE(cmd(), nullptr);
    }
};

MKT_Vector3d end_point(CKT_Beam* beam, int which) {
    CKT_Joint* j = which == 0 ? beam->get_endi() : beam->get_endj();
    return j ? j->get_point() : MKT_Vector3d(NAN, NAN, NAN);
}

}  // namespace

TEST(BeamInput, ReferenceLinesMoveTheAxisByHalfTheWidth) {
    struct Case {
        long line;
        double ax, ay, bx, by;  // the line given
        double ex, ey, fx, fy;  // the beam's axis
    } cases[] = {
        // Along +x: the top line lies at -y, the bottom at +y.
        {0, 0, 0, 500, 0, 0, -20, 500, -20},
        {1, 0, 0, 500, 0, 0, 0, 500, 0},
        {2, 0, 0, 500, 0, 0, 20, 500, 20},
        // Along +y: the top line lies at +x.
        {0, 0, 0, 0, 500, 20, 0, 20, 500},
        {2, 0, 0, 0, 500, -20, 0, -20, 500},
        // Along -x: the sides turn with the direction.
        {0, 500, 0, 0, 0, 500, 20, 0, 20},
        // At 45 degrees: 20 / sqrt(2) on each axis.
        {0, 0, 0, 300, 300, 14.1421356, -14.1421356, 314.1421356, 285.8578644},
    };
    for (const Case& c : cases) {
        MKT_Vector3d a(c.ax, c.ay, 350), b(c.bx, c.by, 350);
        ASSERT_TRUE(CCmd3_Beam_Cmd_Input::axis_by_reference_line(c.line, 40, a, b));
        EXPECT_NEAR(a.x, c.ex, 1e-6) << c.line << " " << c.bx;
        EXPECT_NEAR(a.y, c.ey, 1e-6) << c.line << " " << c.bx;
        EXPECT_NEAR(b.x, c.fx, 1e-6) << c.line << " " << c.bx;
        EXPECT_NEAR(b.y, c.fy, 1e-6) << c.line << " " << c.bx;
        EXPECT_EQ(a.z, 350);
    }
    MKT_Vector3d a(0, 0, 0), b(500, 0, 0);
    for (long line : {-1L, 3L}) EXPECT_FALSE(CCmd3_Beam_Cmd_Input::axis_by_reference_line(line, 40, a, b));
}

TEST(BeamInput, TypedPointsPlaceANamedBeamWithJointsSpineAndGroupAndUndoTakesItBack) {
    input_fixture f;
    const long joints_before = f.building->get_JPoints().get_count();
    const long frames_before = f.building->get_Frames().get_count();
    f.start("set .2名稱=NB\nset .3序號=1\nset .1編號=NB\nset .4斷面=G30X50\nset .5定位線=中線");
    // The end row waits for a start; the create button for two points.
    EXPECT_NE(f.run("set .7定位線終點=800,350"), "");
    ASSERT_EQ(f.run("set .6定位線起點=0,350\nset .7定位線終點=800,350\npress .3新增,F9"), "");
    CKT_Beam* nb1 = f.beam("NB1");
    ASSERT_NE(nb1, nullptr);
    EXPECT_EQ(f.beams(), 3u);
    EXPECT_EQ(nb1->get_pFrame_Section()->get_name(), "G30X50");
    const MKT_Vector3d i = end_point(nb1, 0), j = end_point(nb1, 1);
    EXPECT_NEAR(i.x, 0, 1e-9);
    EXPECT_NEAR(i.y, 350, 1e-9);
    EXPECT_NEAR(i.z, f.z, 1e-9);
    EXPECT_NEAR(j.x, 800, 1e-9);
    EXPECT_NEAR(j.y, 350, 1e-9);
    EXPECT_EQ(nb1->get_endi()->get_name(), "NJ");
    EXPECT_EQ(nb1->get_endj()->get_name(), "NJ-1");
    EXPECT_NE(nb1->get_curve1(), nullptr);
    ASSERT_NE(nb1->get_mpGroup(), nullptr);
    EXPECT_EQ(nb1->get_mpGroup()->get_name(), "NB");
    EXPECT_TRUE(f.cmd()->mo_Points.empty());
    EXPECT_TRUE(f.cmd()->inq_model_changed());

    // Undo takes the beam back with the joints and the frame line made for
    // it; then there is nothing to undo.
    ASSERT_EQ(f.run("press .2Undo,F2"), "");
    EXPECT_EQ(f.beam("NB1"), nullptr);
    EXPECT_EQ(f.beams(), 2u);
    EXPECT_EQ(f.building->get_JPoints().search_name("NJ"), nullptr);
    EXPECT_EQ(f.building->get_JPoints().search_name("NJ-1"), nullptr);
    EXPECT_EQ(f.building->get_JPoints().get_count(), joints_before);
    EXPECT_EQ(f.building->get_Frames().get_count(), frames_before);
    EXPECT_NE(f.run("press .2Undo,F2").find("NG: Nothing to undo "), std::string::npos);
    // Placed again, it is NB1 again on two new joints.
    ASSERT_EQ(f.run("set .6定位線起點=0,350\nset .7定位線終點=800,350\npress 存檔"), "");
    ASSERT_NE(f.beam("NB1"), nullptr);
    EXPECT_EQ(f.beam("NB1")->get_endj()->get_name(), "NJ-1");
    EXPECT_EQ(f.building->get_JPoints().get_count(), joints_before + 2);
}

TEST(BeamInput, UndoKeepsTheJointsAndTheFrameLineALaterBeamHolds) {
    input_fixture f;
    const long joints_before = f.building->get_JPoints().get_count();
    f.start("set .2名稱=NB\nset .3序號=1\nset .4斷面=G30X50\nset .5定位線=中線");
    // NB1 makes the joint at (400,350); NB2 starts there.
    ASSERT_EQ(f.run("set .6定位線起點=0,350\nset .7定位線終點=400,350\npress .3新增,F9"), "");
    ASSERT_EQ(f.run("set .6定位線起點=400,350\nset .7定位線終點=800,350\npress .3新增,F9"), "");
    ASSERT_NE(f.beam("NB2"), nullptr);
    EXPECT_EQ(f.building->get_JPoints().get_count(), joints_before + 3);
    CKT_Joint* shared = f.beam("NB2")->get_endi();
    // Undo of NB2 leaves the joint NB1 holds and takes NB2's own.
    ASSERT_EQ(f.run("press .2Undo,F2"), "");
    EXPECT_EQ(f.building->get_JPoints().get_count(), joints_before + 2);
    EXPECT_EQ(f.beam("NB1")->get_endj(), shared);
    ASSERT_EQ(f.run("press .2Undo,F2"), "");
    EXPECT_EQ(f.building->get_JPoints().get_count(), joints_before);
}

TEST(BeamInput, NamesTakeTheFirstFreeSerial) {
    input_fixture f;
    f.start("set .2名稱=B\nset .3序號=1\nset .5定位線=中線");
    ASSERT_EQ(f.run("set .6定位線起點=0,700\nset .7定位線終點=800,700\npress .3新增,F9"), "");
    EXPECT_NE(f.beam("B3"), nullptr);
    EXPECT_EQ(f.cmd()->mo_Name_Nth, 4);
    ASSERT_EQ(f.run("set .6定位線起點=0,900\nset .7定位線終點=800,900\npress .3新增,F9"), "");
    EXPECT_NE(f.beam("B4"), nullptr);
    // The serial was free: it stays.
    EXPECT_EQ(f.cmd()->mo_Name_Nth, 4);
}

TEST(BeamInput, BadInputIsRefusedWithTheModelAsItWas) {
    struct Case {
        const char* settings;
        const char* start;
        const char* end;
        const char* said;
    } cases[] = {
        // B1 again, its ends in the other order.
        {"", "800,0", "0,0", "NG: 梁位重複"},
        {"", "100,100", "100.05,100", "NG: 桿件太短"},
        {"", "2e7,0", nullptr, "NG: 座標無效"},
        {"", "0,0", "inf,0", "is not 2 numbers"},
        {"set .2名稱=", "0,100", "500,100", "NG: 名稱字首不可空白"},
        {"set .2名稱=N B", "0,100", "500,100", "NG: 名稱字首不可含分隔字元"},
        {"set .2名稱=N;B", "0,100", "500,100", "NG: 名稱字首不可含分隔字元"},
        {"set .2名稱=N\xF0\x9F\x98\x80", "0,100", "500,100", "NG: 名稱字首無 Big5 字形"},
    };
    for (const Case& c : cases) {
        input_fixture f;
        const unsigned long changes = CKTUI_Manager::get()->model_change_count();
        f.start(c.settings);
        std::string said = f.run(std::string("set .6定位線起點=") + c.start);
        if (c.end && said.empty()) said = f.run(std::string("set .7定位線終點=") + c.end + "\npress .3新增,F9");
        EXPECT_NE(said.find(c.said), std::string::npos) << c.start << ": " << said;
        EXPECT_EQ(f.beams(), 2u) << c.start;
        EXPECT_FALSE(f.cmd()->inq_model_changed()) << c.start;
        EXPECT_EQ(CKTUI_Manager::get()->model_change_count(), changes) << c.start;
    }
}

TEST(BeamInput, TheConflictSwitchOffLetsARepeatedBeamIn) {
    input_fixture f;
    f.start("set .2名稱=NB\nset .8排除同位梁=0\nset .5定位線=中線");
    ASSERT_EQ(f.run("set .6定位線起點=800,0\nset .7定位線終點=0,0\npress .3新增,F9"), "");
    EXPECT_EQ(f.beams(), 3u);
}

TEST(BeamInput, ASerialWithNoFreeNameLeftIsRefused) {
    input_fixture f;
    f.start("set .2名稱=X\nset .5定位線=中線");
    auto* section = f.building->get_Frame_Sections().get_list().front();
    CString taken;
    taken.Format("X%ld", LONG_MAX);
    vorn_test::add_line_member<CKT_Beam_RC>(*f.story, taken.GetString(), f.beam("B1")->get_endi(),
                                            f.beam("B2")->get_endj(), section);
    f.cmd()->mo_Name_Nth = LONG_MAX;
    const std::string said = f.run("set .6定位線起點=0,100\nset .7定位線終點=500,100\npress .3新增,F9");
    EXPECT_NE(said.find("NG: 序號已達上限"), std::string::npos) << said;
    EXPECT_EQ(f.beams(), 3u);
}

TEST(BeamInput, AStartWithoutAStoryOrWithoutSectionsIsRefused) {
    {
        input_fixture f;
        KTUI_set_selection({});
        EXPECT_NE(f.run("run CCmd3_Beam_Cmd_Input").find("NG: 沒有選到任何樓層"), std::string::npos);
        EXPECT_EQ(f.cmd(), nullptr);
    }
    {
        input_fixture f(false);
        EXPECT_NE(f.run("run CCmd3_Beam_Cmd_Input").find("NG: 建物尚無斷面"), std::string::npos);
        EXPECT_EQ(f.cmd(), nullptr);
    }
}

TEST(BeamInput, AStoredReferenceLineOutsideTheThreeIsRefused) {
    input_fixture f;
    f.start("set .2名稱=NB");
    f.cmd()->ml_RefLineID = 5;
    const std::string said = f.run("set .6定位線起點=0,100\nset .7定位線終點=500,100\npress .3新增,F9");
    EXPECT_NE(said.find("NG: 定位線 5 有誤"), std::string::npos) << said;
    EXPECT_EQ(f.beams(), 2u);
}

TEST(BeamInput, RelativePointsAndTheEndRowsMenu) {
    input_fixture f;
    f.start();
    EXPECT_NE(f.run("request .6定位線起點").find("NG: 必須先輸入起點作為參考點"), std::string::npos);
    EXPECT_NE(f.run("request .7定位線終點").find("NG: 既無首點,亦無終點可作為參考點"), std::string::npos);
    ASSERT_EQ(f.run("set .6定位線起點=100,100\ninput 50,-20\nrequest .6定位線起點"), "");
    ASSERT_EQ(f.cmd()->mo_Points.size(), 1u);
    EXPECT_NEAR(f.cmd()->mo_Points[0].x, 150, 1e-9);
    EXPECT_NEAR(f.cmd()->mo_Points[0].y, 80, 1e-9);
    // The second item is greyed while there is one point.
    EXPECT_NE(f.run("menu 2\nrequest .7定位線終點"), "");
    EXPECT_EQ(f.cmd()->mo_Points.size(), 1u);
    ASSERT_EQ(f.run("menu 1\ninput 400\nrequest .7定位線終點"), "");
    ASSERT_EQ(f.cmd()->mo_Points.size(), 2u);
    EXPECT_NEAR(f.cmd()->mo_Points[1].x, 550, 1e-9);
    EXPECT_NEAR(f.cmd()->mo_Points[1].y, 80, 1e-9);
    ASSERT_EQ(f.run("menu 2\ninput 0,100\nrequest .7定位線終點"), "");
    EXPECT_NEAR(f.cmd()->mo_Points[1].x, 550, 1e-9);
    EXPECT_NEAR(f.cmd()->mo_Points[1].y, 180, 1e-9);
    // Closed without a choice: nothing moves.
    ASSERT_EQ(f.run("menu 0\nrequest .7定位線終點"), "");
    EXPECT_NEAR(f.cmd()->mo_Points[1].y, 180, 1e-9);
    EXPECT_EQ(f.beams(), 2u);
}

TEST(BeamInput, ClicksCycleThePointsAndTheMiddleButtonTakesOneBack) {
    input_fixture f;
    f.start();
    const double p[3] = {10, 20, 9999}, q[3] = {500, 20, 0};
    KTUI_mouse_event(KTUI_Mouse::LBD, 0, p);
    ASSERT_EQ(f.cmd()->mo_Points.size(), 1u);
    // On the story's plane, whatever depth the view gave.
    EXPECT_EQ(f.cmd()->mo_Points[0].z, f.z);
    KTUI_mouse_event(KTUI_Mouse::LBD, 0, q);
    EXPECT_EQ(f.cmd()->mo_Points.size(), 2u);
    KTUI_mouse_event(KTUI_Mouse::MBD, 0, q);
    EXPECT_EQ(f.cmd()->mo_Points.size(), 1u);
    KTUI_mouse_event(KTUI_Mouse::LBD, 0, q);
    // A third click only clears.
    KTUI_mouse_event(KTUI_Mouse::LBD, 0, p);
    EXPECT_TRUE(f.cmd()->mo_Points.empty());
    EXPECT_EQ(f.beams(), 2u);
}

TEST(BeamInput, AClickTakesAJointOfTheStoryWithinEightPixels) {
    input_fixture f;
    f.start();
    // A joint of the story above beside joint 1 in plan, nearer the cursor.
    vorn_test::add_joint_at(*f.building, "up", MKT_Vector3d(4, 0, f.z + 320));
    struct Case {
        double scale;  // pixels a cm
        double x;      // the cursor, on the line y = 0 through joint 1 at x = 0
        double taken;  // the point's x
    } cases[] = {
        {0.5, 14, 0},    // 7 pixels
        {0.5, 18, 18},   // 9 pixels
        {2.0, 3.5, 0},   // 7 pixels
        {2.0, 4.5, 4.5}, // 9 pixels
    };
    for (const Case& c : cases) {
        display_pick_tester view(
            [scale = c.scale](const MKT_Vector3d& w, double& x, double& y, double& depth) {
                x = scale * w.x;
                y = -scale * w.y;
                depth = w.z;
                return true;
            },
            c.scale * c.x, 0, 5);
        pick_tester_scope scope(&view);
        const double at[3] = {c.x, 0, 0};
        KTUI_mouse_event(KTUI_Mouse::LBD, 0, at);
        ASSERT_EQ(f.cmd()->mo_Points.size(), 1u) << c.x;
        EXPECT_EQ(f.cmd()->mo_Points[0].x, c.taken) << c.scale << " " << c.x;
        EXPECT_EQ(f.cmd()->mo_Points[0].z, f.z) << c.scale << " " << c.x;
        ASSERT_EQ(f.run("press .2Undo,F2"), "");
    }
}

// The joints' girder links a placed beam makes are those the pass over the
// whole building makes: a start on the middle of girder B1, a beam across a
// lone joint and a beam ending on the first's middle. The pass run after the
// beams changes nothing.
TEST(BeamInput, PlacedBeamsLinkTheirJointsAsTheWholePassDoes) {
    input_fixture f;
    f.start("set .2名稱=NB\nset .3序號=1\nset .5定位線=中線");
    CKT_Joint* lone = vorn_test::add_joint_at(*f.building, "lone", MKT_Vector3d(400, 300, f.z));
    // B1 with its spine, as a girder the search finds.
    auto* spine = new CKT_Polyline();
    spine->init_line(end_point(f.beam("B1"), 0), end_point(f.beam("B1"), 1));
    f.beam("B1")->set_curve1(spine);
    ASSERT_EQ(f.run("set .6定位線起點=400,0\nset .7定位線終點=400,600\npress .3新增,F9"), "");
    ASSERT_EQ(f.run("set .6定位線起點=0,450\nset .7定位線終點=400,450\npress .3新增,F9"), "");
    CKT_Beam* nb1 = f.beam("NB1");
    ASSERT_NE(nb1, nullptr);
    ASSERT_NE(f.beam("NB2"), nullptr);
    EXPECT_EQ(nb1->get_endi()->get_girder(), f.beam("B1"));
    EXPECT_EQ(lone->get_girder(), nb1);
    EXPECT_EQ(f.beam("NB2")->get_endj()->get_girder(), nb1);
    EXPECT_EQ(nb1->get_middle_joints(), (std::vector<CKT_Joint*>{lone, f.beam("NB2")->get_endj()}));

    std::vector<std::pair<CKT_Joint*, CKT_Beam*>> girders;
    for (CKT_Joint* j : f.building->get_JPoints().get_list()) girders.emplace_back(j, j->get_girder());
    std::vector<std::vector<CKT_Joint*>> middles;
    for (CKT_Floor* story : f.building->get_Floors().get_list())
        for (CKT_Beam* b : story->get_Beams().get_list()) middles.push_back(b->get_middle_joints());
    complete_details_joints(*f.building);
    size_t k = 0;
    for (CKT_Joint* j : f.building->get_JPoints().get_list()) EXPECT_EQ(j->get_girder(), girders[k++].second);
    k = 0;
    for (CKT_Floor* story : f.building->get_Floors().get_list())
        for (CKT_Beam* b : story->get_Beams().get_list()) EXPECT_EQ(b->get_middle_joints(), middles[k++]) << b->get_name();
}

}  // namespace beam_input_test
