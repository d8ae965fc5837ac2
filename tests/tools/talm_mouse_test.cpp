// Mouse in scripts: talm's click, drag, window and middle reach the command
// on top through the views' one entry, with picks made by the view's hit
// test in the plan and the window a command takes on its press; points are
// typed or named as select names records (select sheet among them); what
// does not read, is not shown or finds no command is refused with why.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Structure_DisplayOption.h"
#include "DialogDriver.h"
#include "KTUI_pick.h"
#include "KTUI_selection.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "private_profile.h"
#include "talm_mouse.h"
#include "talm_select.h"

namespace talm_mouse_test {

VORN_TEST_PRIVATE_PROFILE();

std::vector<std::string> g_events;
// The record the last press's pick found.
CRecord* g_pressed = nullptr;
// The picks look for beam sheets alone.
bool g_sheets_only = false;
// How the command takes a press: 0 a pick, 1 a window, 2 a failure.
int g_press = 0;

// Logs each event with its flags, its point and what a pick of a beam or a
// beam sheet finds there ("-" nothing); on a press in window mode it takes
// a window and logs its corners instead.
class CCmd3_Mouse_Log : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Mouse_Log)
public:
    long DoCmd() override { return KTUI_CMD_STAY; }
    long LBD(unsigned flags, double* p) override {
        if (g_press == 2) throw CString("refused");
        if (g_press == 1) {
            double corner[3];
            KTUI_track_window(p, corner);
            g_events.push_back(vorn_format("window %g,%g to %g,%g", p[0], p[1], corner[0], corner[1]));
            return KTUI_CMD_STAY;
        }
        return log("LBD", flags, p, &g_pressed);
    }
    long LBU(unsigned flags, double* p) override { return log("LBU", flags, p); }
    long MSM(unsigned flags, double* p) override { return log("MSM", flags, p); }
    long MBD(unsigned flags, double* p) override { return log("MBD", flags, p); }

private:
    long log(const char* what, unsigned flags, double* p, CRecord** found = nullptr) {
        CObject* root = CKTUI_Manager::get()->get_database();
        CRecord* hit = g_sheets_only
                           ? KTUI_pick_first(root, {RUNTIME_CLASS(CKT_DrawSheet_Beam)})
                           : KTUI_pick_first(root, {RUNTIME_CLASS(CKT_Beam), RUNTIME_CLASS(CKT_DrawSheet_Beam)});
        if (found) *found = hit;
        g_events.push_back(vorn_format("%s %u %g,%g,%g %s", what, flags, p[0], p[1], p[2],
                                       hit ? hit->get_name().GetString() : "-"));
        return KTUI_CMD_STAY;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_Mouse_Log, CCmd3)

// A press picks a span of g_drawing without a point, as the beam drawing
// commands do from the view's cursor: talm's event gives its point.
CKT_DrawBeams* g_drawing = nullptr;
std::vector<std::string> g_spans;

class CCmd3_Span_Pick : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Span_Pick)
public:
    long DoCmd() override { return KTUI_CMD_STAY; }
    long LBD(unsigned, double*) override {
        CPos_DrawBeams pos;
        const bool found = g_drawing->hitest_nearest_DrawSpan(nullptr, nullptr, pos) && pos.mp_DrawSpan;
        g_spans.push_back(found ? pos.mp_DrawSpan->get_name().GetString() : "-");
        return KTUI_CMD_STAY;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_Span_Pick, CCmd3)

class TalmMouse : public ::testing::Test {
protected:
    void SetUp() override {
        talm::register_select_statement();
        talm::register_mouse_statements();
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(m_building.get());
        vorn::MessageService::get().reset();
        m_story = m_building->get_floor("2F");
        m_z = m_story->get_mdElevation();
        auto* section = vorn_test::add_frame_section_rect(*m_building, "B40X70", 40, 70);
        auto* a = vorn_test::add_joint_at(*m_building, "1", MKT_Vector3d(0, 0, m_z));
        auto* b = vorn_test::add_joint_at(*m_building, "2", MKT_Vector3d(800, 0, m_z));
        auto* c = vorn_test::add_joint_at(*m_building, "3", MKT_Vector3d(800, 600, m_z));
        // Drawn as their axes in the plan.
        vorn_test::add_line_member<CKT_Beam_RC>(*m_story, "B1", a, b, section)->create_member_spine_curve();
        vorn_test::add_line_member<CKT_Beam_RC>(*m_story, "B2", b, c, section)->create_member_spine_curve();
        // What the views show: the active view's options (the beams as
        // lines, the beam drawings).
        m_options.set_beam_line(1);
        m_options.set_beam_2D(0);
        m_options.set_beam_3D(0);
        m_options.mo_DrawCtl.assign(CKT_Structure_DisplayOption::DrawCtl_Column + 1, 1);
        m_previous = CVORN_DisplayOption::mp_Active;
        CVORN_DisplayOption::mp_Active = &m_options;
        g_events.clear();
        g_press = 0;
    }
    void TearDown() override {
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CVORN_DisplayOption::mp_Active = m_previous;
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    std::string at(double x, double y, double z) { return vorn_format("%g,%g,%g", x, y, z); }

    std::unique_ptr<CKT_Building> m_building = binary_file_test::sample_building();
    CKT_Floor* m_story = nullptr;
    double m_z = 0;
    CKT_Structure_DisplayOption m_options;
    CVORN_DisplayOption* m_previous = nullptr;
    vorn::DialogDriver m_driver;
};

TEST_F(TalmMouse, AClickPressesAndReleasesWhereThePointOrTheNamedRecordIs) {
    ASSERT_EQ(run("run CCmd3_Mouse_Log"), "");
    struct Case {
        const char* statement;
        std::vector<std::string> events;
    } cases[] = {
        // In the plane of the sheets; a beam lies under the point in the plan.
        {"click 400,2", {"LBD 1 400,2,0 B1", "LBU 0 400,2,0 B1"}},
        {"click 400,2 ctrl", {"LBD 9 400,2,0 B1", "LBU 8 400,2,0 B1"}},
        // Five pixels (cm) off the line is on it, six is not.
        {"click 805,300", {"LBD 1 805,300,0 B2", "LBU 0 805,300,0 B2"}},
        // A typed point may be meant for empty plane.
        {"click 806,300", {"LBD 1 806,300,0 -", "LBU 0 806,300,0 -"}},
        {"click 10,3,25", {"LBD 1 10,3,25 B1", "LBU 0 10,3,25 B1"}},
        // A record: the point of its drawing nearest the middle of it.
        {"click 2F B2", {"LBD 1 " + at(800, 300, m_z) + " B2", "LBU 0 " + at(800, 300, m_z) + " B2"}},
        {"click 2F B1 ctrl", {"LBD 9 " + at(400, 0, m_z) + " B1", "LBU 8 " + at(400, 0, m_z) + " B1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        g_events.clear();
        EXPECT_EQ(run(c.statement), "");
        EXPECT_EQ(g_events, c.events);
    }
    // With one story selected a typed point lies in its plane.
    g_events.clear();
    ASSERT_EQ(run("select story 2F\nclick 0,300"), "");
    EXPECT_EQ(g_events, (std::vector<std::string>{"LBD 1 " + at(0, 300, m_z) + " -", "LBU 0 " + at(0, 300, m_z) + " -"}));
    // A named record the command's pick does not find fails the click (the
    // command had the events).
    g_sheets_only = true;
    g_events.clear();
    EXPECT_EQ(run("select none\nclick 2F B1"), "line 2: click: the command's pick found nothing at 2F B1");
    EXPECT_EQ(g_events.size(), 2u);
    g_events.clear();
    EXPECT_EQ(run("drag 2F B1 to 100,-100"),
              "line 1: drag: the command's pick found nothing at the start point " + at(400, 0, m_z));
    EXPECT_EQ(g_events.size(), 12u);
    // From a typed point it may be meant.
    EXPECT_EQ(run("drag 400,0 to 100,-100"), "");
    g_sheets_only = false;
}

TEST_F(TalmMouse, ANamedMemberIsTheOnePickedWithTheStoriesAboveItShown) {
    // B1 on 2F, 3F and RF, one above the other in the plan.
    auto* section = vorn_test::add_frame_section_rect(*m_building, "B30X60", 30, 60);
    std::map<std::string, CRecord*> b1{{"2F", m_story->get_beam("B1")}};
    for (const char* name : {"3F", "RF"}) {
        CKT_Floor* story = m_building->get_floor(name);
        ASSERT_NE(story, nullptr);
        const double z = story->get_mdElevation();
        auto* a = vorn_test::add_joint_at(*m_building, (std::string(name) + "-1").c_str(), MKT_Vector3d(0, 0, z));
        auto* b = vorn_test::add_joint_at(*m_building, (std::string(name) + "-2").c_str(), MKT_Vector3d(800, 0, z));
        auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a, b, section);
        beam->create_member_spine_curve();
        b1[name] = beam;
    }
    ASSERT_EQ(run("run CCmd3_Mouse_Log"), "");
    const double z3 = m_building->get_floor("3F")->get_mdElevation();
    struct Case {
        std::string script;
        const char* story;
    } cases[] = {
        {"click 2F B1", "2F"},
        {"click 3F B1", "3F"},
        {"click RF B1", "RF"},
        {"select story 2F\nclick 2F B1", "2F"},
        {"select story 2F\nclick 400,0", "2F"},
        {"select none\nclick " + at(400, 0, z3), "3F"},
        {"select none\nclick 400,0", "RF"},  // a plain x,y: the highest, as seen from above
        {"drag 2F B1 to 3000,-200", "2F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        g_pressed = nullptr;
        ASSERT_EQ(run(c.script), "");
        EXPECT_EQ(g_pressed, b1[c.story]);
    }
}

TEST_F(TalmMouse, ADragMovesInTenStepsWithTheButtonHeldAndMiddleIsOnePress) {
    ASSERT_EQ(run("run CCmd3_Mouse_Log"), "");
    for (const char* drag : {"drag 0,0 100,-50 ctrl", "drag 0,0 to 100,-50 ctrl"}) {
        SCOPED_TRACE(drag);
        g_events.clear();
        ASSERT_EQ(run(drag), "");
        ASSERT_EQ(g_events.size(), 12u);
        EXPECT_EQ(g_events.front(), "LBD 9 0,0,0 B1");
        EXPECT_EQ(g_events[1], "MSM 9 10,-5,0 B1");
        EXPECT_EQ(g_events[10], "MSM 9 100,-50,0 -");
        EXPECT_EQ(g_events.back(), "LBU 8 100,-50,0 -");
    }
    // From one record to another: the split where both sides read.
    g_events.clear();
    ASSERT_EQ(run("drag 2F B1 2F B2"), "");
    ASSERT_EQ(g_events.size(), 12u);
    EXPECT_EQ(g_events.front(), "LBD 1 " + at(400, 0, m_z) + " B1");
    EXPECT_EQ(g_events.back(), "LBU 0 " + at(800, 300, m_z) + " B2");

    g_events.clear();
    ASSERT_EQ(run("middle"), "");
    EXPECT_EQ(g_events, (std::vector<std::string>{"MBD 16 0,0,0 B1"}));
}

TEST_F(TalmMouse, AWindowIsTakenOnThePressAndTheRestOfTheGestureIsTheWindows) {
    ASSERT_EQ(run("run CCmd3_Mouse_Log"), "");
    g_press = 1;
    struct Case {
        const char* statement;
        const char* window;
    } cases[] = {
        {"window 10,20 300,-40", "window 10,20 to 300,-40"},
        {"drag 10,20 300,-40", "window 10,20 to 300,-40"},
        // A click without movement gives a window of no size.
        {"click 10,20", "window 10,20 to 10,20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        g_events.clear();
        EXPECT_EQ(run(c.statement), "");
        EXPECT_EQ(g_events, std::vector<std::string>{c.window}) << "the moves and the release are the window's";
    }
    // A command that takes the press as a pick took no window.
    g_press = 0;
    g_events.clear();
    EXPECT_EQ(run("window 10,20 300,-40"),
              "line 1: window: the command took no window on the press (write drag for a drag)");
    EXPECT_EQ(g_events.size(), 12u) << "the gesture went to the command all the same";
    // Without a tracker a command's window has no size.
    double press[3] = {1, 2, 3}, corner[3] = {9, 9, 9};
    EXPECT_FALSE(KTUI_track_window(press, corner));
    EXPECT_EQ(std::vector<double>(corner, corner + 3), (std::vector<double>{1, 2, 3}));
}

TEST_F(TalmMouse, WhatDoesNotReadOrFindsNoCommandIsRefused) {
    struct Case {
        const char* statement;
        const char* error;
    } without_command[] = {
        {"click 1,2", "click: no active command"},
        {"drag 1,2 3,4", "drag: no active command"},
        {"window 1,2 3,4", "window: no active command"},
        {"middle", "middle: no active command"},
    };
    for (const Case& c : without_command) EXPECT_EQ(run(c.statement), std::string("line 1: ") + c.error);

    ASSERT_EQ(run("run CCmd3_Mouse_Log"), "");
    const Case refused[] = {
        {"click", "click: no point"},
        {"click 1,2,3,4", "click: \"1,2,3,4\" is not a point x,y or x,y,z"},
        {"click 2F B9", "click: no member B9 on story 2F"},
        {"click 1,nan", "click: \"1,nan\" is not a point x,y or x,y,z"},
        // A coordinate is a whole number: never the hexadecimal strtod took.
        {"click 0x10,5", "click: \"0x10,5\" is not a point x,y or x,y,z"},
        {"click 1e400,2", "click: \"1e400,2\" is not a point x,y or x,y,z"},
        {"click sheet S-9", "click: no sheet S-9"},
        {"drag 1,2", "drag: \"1,2\" is not two points (x,y or a record as select names it)"},
        {"drag 1,2 3,4 5,6", "drag: \"1,2 3,4 5,6\" is not two points (x,y or a record as select names it)"},
        {"window 2F B1", "window: \"2F B1\" is not two points (x,y or a record as select names it)"},
        {"middle 1,2", "middle: takes nothing after it"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.statement);
        g_events.clear();
        EXPECT_EQ(run(c.statement), std::string("line 1: ") + c.error);
        EXPECT_TRUE(g_events.empty()) << "nothing reached the command";
    }
    // The command's failure is the statement's; the command stays.
    g_press = 2;
    EXPECT_EQ(run("click 1,2"), "line 1: click: NG: LBD: refused");
    EXPECT_NE(CKTUI_Manager::get()->active_command(), nullptr);
}

TEST_F(TalmMouse, SelectSheetChoosesABeamSheetByNameAndAClickFindsItsFrame) {
    CKT_DrawCtl_Beam* control = m_building->get_DrawCtl_Beam();
    ASSERT_NE(control, nullptr);
    auto* sheet = new CKT_DrawSheet_Beam;
    sheet->set_name("S-1");
    ASSERT_TRUE(control->add_record(sheet));
    sheet->update();

    ASSERT_EQ(run("select sheet \" S-1 \""), "");
    const std::vector<KTUI_selected> chosen = KTUI_selection();
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen.front().object, sheet);
    EXPECT_EQ(run("select sheet S-9"), "line 1: select: no sheet S-9");
    EXPECT_EQ(run("select sheet"), "line 1: select: sheet without a name");
    EXPECT_EQ(KTUI_selection().front().object, sheet) << "a refused select keeps the selection";

    ASSERT_EQ(run("run CCmd3_Mouse_Log"), "");
    g_events.clear();
    ASSERT_EQ(run("click sheet S-1"), "");
    ASSERT_EQ(g_events.size(), 2u);
    EXPECT_NE(g_events.front().find(" S-1"), std::string::npos) << g_events.front();
    // Where the sheet is drawn.
    const std::string pressed = g_events.front();
    const size_t blank = pressed.find(' ', 6);
    const std::string point = pressed.substr(6, blank - 6);
    // A sheet the view does not show cannot be clicked: what hides it is named.
    m_options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Beam] = 0;
    const std::string refused = run("click sheet S-1");
    EXPECT_EQ(refused.rfind("line 1: click: \"sheet S-1\" is not shown in the view", 0), 0u) << refused;
    EXPECT_NE(refused.find("its 梁配筋圖 is hidden (DispOpt 1.2 梁圖 shows it)"), std::string::npos) << refused;
    EXPECT_EQ(refused.find("CKT_"), std::string::npos) << refused;
    // Nor found at its point: the click says what hides it there.
    g_events.clear();
    EXPECT_EQ(run("click " + point), "line 1: click: " + point +
                                          " lies on beam drawings the view hides (DispOpt 1.2 梁圖 shows them)");
    EXPECT_EQ(g_events.size(), 2u);
}

TEST_F(TalmMouse, DrawingsSharingANameAreToldApartByTheirPlace) {
    CKT_DrawCtl_Beam* control = m_building->get_DrawCtl_Beam();
    ASSERT_NE(control, nullptr);
    auto* sheet = new CKT_DrawSheet_Beam;
    sheet->set_name("S-1");
    ASSERT_TRUE(control->add_record(sheet));
    std::vector<CKT_DrawBeams*> made;
    for (int k = 0; k < 2; ++k) {
        auto* drawing = new CKT_DrawBeams;
        drawing->set_name("2~3 (2~3)GX01");
        ASSERT_TRUE(sheet->add_record(drawing));
        made.push_back(drawing);
    }
    auto* single = new CKT_DrawBeams;
    single->set_name("G9");
    ASSERT_TRUE(sheet->add_record(single));
    struct Case {
        const char* statement;
        CRecord* chosen;
        const char* error;
    } cases[] = {
        {"select drawing \"2~3 (2~3)GX01\" #1", made[0], ""},
        {"select drawing 2~3 (2~3)GX01 #2", made[1], ""},
        {"select drawing G9", single, ""},
        {"select drawing G9 #1", single, ""},
        {"select drawing 2~3 (2~3)GX01", nullptr,
         "line 1: select: 2 beam drawings are named 2~3 (2~3)GX01: name one as drawing \"2~3 (2~3)GX01\" #n (#1 from "
         "no story, #2 from no story)"},
        {"select drawing 2~3 (2~3)GX01 #3", nullptr, "line 1: select: drawing 2~3 (2~3)GX01 #3: 2 beam drawings are named so"},
        {"select drawing G9 #0", nullptr, "line 1: select: drawing G9 #0: the drawings of one name count from #1"},
        {"select drawing G8 #1", nullptr, "line 1: select: no beam drawing G8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.statement);
        KTUI_set_selection({});
        EXPECT_EQ(run(c.statement), c.error);
        const std::vector<KTUI_selected> chosen = KTUI_selection();
        if (c.chosen) {
            ASSERT_EQ(chosen.size(), 1u);
            EXPECT_EQ(chosen.front().object, c.chosen);
        } else {
            EXPECT_TRUE(chosen.empty());
        }
    }
}

// A beam drawing's pick without a point takes the point of the event being
// delivered, seen from above; outside an event there is none.
TEST_F(TalmMouse, ADrawingsPickWithoutAPointTakesTheEventsPoint) {
    CKT_DrawBeams drawing;
    for (int i = 0; i < 2; ++i) {
        auto* span = new CKT_DrawSpan;
        span->set_name(i ? "S1" : "S0");
        span->set_Length_C2C(i ? 600 : 500);
        span->set_dimension(30, 50);
        drawing.add_record(span);
    }
    g_drawing = &drawing;
    g_spans.clear();
    EXPECT_EQ(run("run CCmd3_Span_Pick\nclick 100,-25\nclick 900,-25"), "");
    EXPECT_EQ(g_spans, (std::vector<std::string>{"S0", "S1"}));
    CPos_DrawBeams pos;
    EXPECT_EQ(drawing.hitest_nearest_DrawSpan(nullptr, nullptr, pos), 0);
    CKTUI_Manager::get()->end_all_commands();
    g_drawing = nullptr;
}

}  // namespace talm_mouse_test
