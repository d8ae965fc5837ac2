// Beam drawings arranged by hand: drawings of named beams with the chain
// check and the highlight given back however the command ends; drawings
// caught by a window, dragged, copied and handed over to the sheet they
// land on; drawings joined by a drop near another's end and cut at a
// support; every step undone, and bad input refused with the model as it
// was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CAttribute.h"
#include "CCmd3_DrawBeams_Create.h"
#include "CCmd3_DrawBeams_Merge.h"
#include "CCmd3_DrawBeams_Nesting.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Structure_DisplayOption.h"
#include "DialogDriver.h"
#include "KTUI_preview.h"
#include "KTUI_selection.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "beam_drawing_arrange.h"
#include "display_pick.h"
#include "model_builder.h"
#include "private_profile.h"
#include "record_rules_guard.h"

namespace beam_drawings_by_hand_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

constexpr double kPi = 3.14159265358979323846;

// One story group of two stories ("3F", "2F"), on each the beams B1 from
// (0, 0) to (600, 0), B2 on to (1200, 0), B3 on from there at the given turn
// (degrees, counter-clockwise), B4 away from the others, all numbered (each
// its own beam group) but B5, which is not.
struct fixture {
    std::unique_ptr<CKT_Building> building;
    vorn::DialogDriver driver;
    // The view's display options, drawings shown.
    CKT_Structure_DisplayOption options;
    CVORN_DisplayOption* active = CVORN_DisplayOption::mp_Active;

    explicit fixture(double turn = 0) {
        building = vorn_test::model_builder()
                       .story("3F", 320)
                       .story("2F", 320)
                       .dummy_base()
                       .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1, 1})
                       .build();
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
        options.mo_DrawCtl.resize(4, 0);
        options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Beam] = 1;
        CVORN_DisplayOption::mp_Active = &options;
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        const double c = std::cos(turn * kPi / 180), s = std::sin(turn * kPi / 180);
        for (const char* story : {"3F", "2F"}) {
            CKT_Floor* f = building->get_floor(story);
            const double z = f->get_mdElevation();
            const std::string p = story;
            auto* j0 = vorn_test::add_joint_at(*building, (p + "0").c_str(), MKT_Vector3d(0, 0, z));
            auto* j1 = vorn_test::add_joint_at(*building, (p + "1").c_str(), MKT_Vector3d(600, 0, z));
            auto* j2 = vorn_test::add_joint_at(*building, (p + "2").c_str(), MKT_Vector3d(1200, 0, z));
            auto* j3 =
                vorn_test::add_joint_at(*building, (p + "3").c_str(), MKT_Vector3d(1200 + 500 * c, 500 * s, z));
            auto* j4 = vorn_test::add_joint_at(*building, (p + "4").c_str(), MKT_Vector3d(0, 900, z));
            auto* j5 = vorn_test::add_joint_at(*building, (p + "5").c_str(), MKT_Vector3d(600, 900, z));
            CKT_Beam_RC* beams[] = {
                vorn_test::add_line_member<CKT_Beam_RC>(*f, "B1", j0, j1, section),
                vorn_test::add_line_member<CKT_Beam_RC>(*f, "B2", j1, j2, section),
                vorn_test::add_line_member<CKT_Beam_RC>(*f, "B3", j2, j3, section),
                vorn_test::add_line_member<CKT_Beam_RC>(*f, "B4", j4, j5, section),
            };
            vorn_test::add_line_member<CKT_Beam_RC>(*f, "B5", j0, j4, section);
            int n = 0;
            for (CKT_Beam_RC* b : beams) {
                auto* g = new CKT_Group_Beam;
                g->set_name(("G" + std::to_string(++n)).c_str());
                f->add_record(g);
                b->set_group(g, 0);
            }
        }
    }
    ~fixture() {
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
        CVORN_DisplayOption::mp_Active = active;
    }
    std::string run(const std::string& script) { return driver.run_script(script); }
    CKT_DrawCtl_Beam* control() { return building->get_DrawCtl_Beam(); }
    std::vector<CKT_DrawSheet_Beam*> sheets() {
        std::vector<CKT_DrawSheet_Beam*> out;
        control()->get_DrawSheets_Beam(out);
        return out;
    }
    std::vector<CKT_DrawBeams*> drawings(CKT_DrawSheet_Beam* sheet) {
        std::vector<CKT_DrawBeams*> out;
        for (CRecord* r : sheet->get_children())
            if (auto* d = dynamic_cast<CKT_DrawBeams*>(r)) out.push_back(d);
        return out;
    }
    CKT_Beam* beam(const char* name, const char* story = "3F") { return building->get_floor(story)->get_beam(name); }
    template <class T>
    T* cmd() {
        return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
    }
    // Two sheets; on the first the drawings of B1 B2 (at 100, 2000) and of
    // B4 (at 100, 1000), the second empty. The controller shown.
    void two_sheets() {
        for (const char* name : {"p-1", "p-2"}) {
            auto* sheet = new CKT_DrawSheet_Beam;
            sheet->set_name(name);
            control()->add_record(sheet);
        }
        control()->cal_sheet_location(sheets()[0]);
        control()->cal_sheet_location(sheets()[1]);
        CKT_Floor* top = building->get_floor("3F");
        auto add = [&](std::vector<CString> names, double x, double y) {
            auto* d = new CKT_DrawBeams;
            sheets()[0]->add_record(d);
            d->init_data(x, y, top, 2, names);
        };
        add({"B1", "B2"}, 100, 2000);
        add({"B4"}, 100, 1000);
        control()->set_visible(1, 0);
    }
};

// A pick tester that sees the plane from above, one pixel a cm.
struct plan_view {
    display_pick_tester tester;
    pick_tester_scope scope;
    plan_view(double x, double y)
        : tester(
              [](const MKT_Vector3d& w, double& px, double& py, double& depth) {
                  px = w.x;
                  py = -w.y;
                  depth = w.z;
                  return true;
              },
              x, -y, 5),
          scope(&tester) {}
};

void click(double x, double y, KTUI_Mouse what = KTUI_Mouse::LBD) {
    plan_view view(x, y);
    const double at[3] = {x, y, 0};
    KTUI_mouse_event(what, 0, at);
}

// A window from (x1, y1) to (x2, y2).
void window(double x1, double y1, double x2, double y2) {
    KTUI_window_tracker_scope tracker([x2, y2](const double*, double* end) {
        end[0] = x2;
        end[1] = y2;
        end[2] = 0;
        return true;
    });
    click(x1, y1);
}

// A drag from a point on a drawing by (dx, dy).
void drag(double x, double y, double dx, double dy) {
    click(x, y);
    for (int i = 1; i <= 10; ++i) click(x + dx * i / 10, y + dy * i / 10, KTUI_Mouse::MSM);
    click(x + dx, y + dy, KTUI_Mouse::LBU);
}

// A point on the drawing's line (its first support), on the plane.
MKT_Vector3d on(CKT_DrawBeams* d, size_t support = 0) {
    std::vector<MKT_Vector3d> p;
    beam_drawing_support_points(*d, p);
    return support < p.size() ? p[support] : MKT_Vector3d(0, 0, 0);
}

MKT_Vector3d between(CKT_DrawBeams* d, size_t a, size_t b) {
    MKT_Vector3d p = on(d, a), q = on(d, b);
    return MKT_Vector3d((p.x + q.x) / 2, (p.y + q.y) / 2, 0);
}

}  // namespace

// ---- RC.DrawBeams.Create ---------------------------------------------------------------------

TEST(DrawBeamsCreate, NamesAreWordsAtCommasAndBlanksEachOnce) {
    const auto names = CCmd3_DrawBeams_Create::parse_names(" B1,B2  B3,,B1 B4 ");
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "B1");
    EXPECT_EQ(names[3], "B4");
    EXPECT_TRUE(CCmd3_DrawBeams_Create::parse_names(" , ").empty());
}

TEST(DrawBeamsCreate, AChainTurningMoreThan45DegreesAsksFirst) {
    struct Case {
        double turn;
        const char* answer;  // "" when no question is asked
        size_t drawings;
    } cases[] = {
        {130, "no", 0}, {130, "yes", 1}, {-130, "no", 0}, {140, "", 1}, {135.5, "", 1}, {180, "", 1},
    };
    for (const Case& c : cases) {
        fixture f(180 - c.turn);
        auto& messages = vorn::MessageService::get();
        const float blue = f.beam("B1")->get_attribute()->get_mfBlue();
        const float red = f.beam("B1")->get_attribute()->get_mfRed();
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Create"), "") << c.turn;
        // No sheet yet: the command made "Sheet-1".
        ASSERT_EQ(f.sheets().size(), 1u);
        EXPECT_EQ(f.sheets()[0]->get_name(), "Sheet-1");
        ASSERT_EQ(f.run("set 名稱=B1 B2 B3"), "");
        if (*c.answer) messages.push_answer(vorn::MessageService::parse_answer(c.answer));
        f.run("press 儲存");
        bool asked = false;
        for (const vorn::MessageRecord& r : messages.records())
            asked = asked || r.text.find("135") != std::string::npos;
        EXPECT_EQ(asked, *c.answer != 0) << c.turn;
        EXPECT_EQ(f.drawings(f.sheets()[0]).size(), c.drawings) << c.turn;
        if (c.drawings) {
            EXPECT_EQ(f.drawings(f.sheets()[0])[0]->get_DrawSpans_Count(), 3);
        }
        // Made or not, the beams have their own look back when the command
        // ends.
        CKTUI_Manager::get()->end_all_commands();
        for (const char* name : {"B1", "B2", "B3"}) {
            EXPECT_TRUE(f.beam(name)->get_mmHitable()) << c.turn << name;
            EXPECT_EQ(f.beam(name)->get_attribute()->get_mfBlue(), blue) << c.turn << name;
            EXPECT_EQ(f.beam(name)->get_attribute()->get_mfRed(), red) << c.turn << name;
        }
    }
}

TEST(DrawBeamsCreate, BeamsWithoutACommonJointAreNoChainAndBadNamesAreListed) {
    fixture f;
    auto& messages = vorn::MessageService::get();
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Create"), "");
    ASSERT_EQ(f.run("set 名稱=B1 B4"), "");
    f.run("press 儲存");
    EXPECT_EQ(messages.last_box(), "NG: 梁跨不連續");
    EXPECT_TRUE(f.drawings(f.sheets()[0]).empty());
    // Not found and not numbered: one box, the others still named.
    f.run("set 名稱=B1 X9 B5 B2");
    EXPECT_NE(messages.last_box().find("查無此梁 < X9  >"), std::string::npos) << messages.last_box();
    EXPECT_NE(messages.last_box().find("尚未編號 < B5  >"), std::string::npos);
    EXPECT_NE(messages.last_box().find("[ 3F ]"), std::string::npos);
    f.run("press 儲存");
    ASSERT_EQ(f.drawings(f.sheets()[0]).size(), 1u);
    EXPECT_EQ(f.drawings(f.sheets()[0])[0]->get_DrawSpans_Count(), 2);
}

// Choosing a floor group with 單樓作業 set empties the names; a "儲存" with
// no name draws nothing and fails its statement, saying why.
TEST(DrawBeamsCreate, SavingWithNoNameIsRefused) {
    fixture f;
    auto& messages = vorn::MessageService::get();
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Create"), "");
    ASSERT_EQ(f.run("set 名稱=B1 B2"), "");
    auto* cmd = f.cmd<CCmd3_DrawBeams_Create>();
    ASSERT_NE(cmd, nullptr);
    ASSERT_FALSE(cmd->mo_FloorGroups.empty());
    ASSERT_EQ(f.run("set " + std::string(cmd->mo_FloorGroups[0].get_name().GetString()) + "=1"), "");
    EXPECT_TRUE(cmd->mo_Names.IsEmpty());
    EXPECT_NE(f.run("press 儲存"), "");
    EXPECT_NE(messages.last_box().find("未指定梁名"), std::string::npos) << messages.last_box();
    EXPECT_TRUE(f.drawings(f.sheets()[0]).empty());
    // Named again, it draws.
    ASSERT_EQ(f.run("set 名稱=B1 B2"), "");
    EXPECT_EQ(f.run("press 儲存"), "");
    EXPECT_EQ(f.drawings(f.sheets()[0]).size(), 1u);
    CKTUI_Manager::get()->end_all_commands();
}

// The named beams are blue and cannot be picked; every way out of the
// command gives them their own look back (before, a save after leaving
// kept them so).
TEST(DrawBeamsCreate, EveryWayOutGivesTheNamedBeamsTheirLookBack) {
    for (const char* out : {"end", "abort", "press 離開", "middle"}) {
        fixture f;
        CKT_Beam* b1 = f.beam("B1");
        const float blue = b1->get_attribute()->get_mfBlue(), red = b1->get_attribute()->get_mfRed();
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Create"), "");
        ASSERT_EQ(f.run("set 名稱=B1 B2"), "");
        ASSERT_EQ(b1->get_mmHitable(), 0);
        EXPECT_EQ(b1->get_attribute()->get_mfBlue(), 1.0f);
        if (std::string(out) == "middle") {
            click(0, 0, KTUI_Mouse::MBD);
            EXPECT_NE(f.cmd<CCmd3_DrawBeams_Create>(), nullptr);
            EXPECT_TRUE(f.cmd<CCmd3_DrawBeams_Create>()->mo_Names.IsEmpty());
        } else if (std::string(out) == "abort") {
            CKTUI_Manager::get()->abort_command(CKTUI_Manager::get()->active_command());
            CKTUI_Manager::get()->end_all_commands();
        } else if (std::string(out) == "end") {
            CKTUI_Manager::get()->end_all_commands();
        } else {
            f.run(out);
        }
        EXPECT_EQ(b1->get_mmHitable(), 1) << out;
        EXPECT_EQ(b1->get_attribute()->get_mfBlue(), blue) << out;
        EXPECT_EQ(b1->get_attribute()->get_mfRed(), red) << out;
    }
}

// A drawing made is shown in the view (1.2 梁圖 and the drawings' node
// switched on) and takes a click at once.
TEST(DrawBeamsCreate, ADrawingMadeIsShownAndTakesAClick) {
    fixture f;
    f.options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Beam] = 0;
    f.control()->follow_view_switch();
    ASSERT_EQ(f.control()->get_mmVisible(), 0);
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Create\nset 名稱=B1 B2 B3\npress 儲存\nend"), "");
    ASSERT_EQ(f.drawings(f.sheets()[0]).size(), 1u);
    CKT_DrawBeams* made = f.drawings(f.sheets()[0])[0];
    EXPECT_EQ(f.options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Beam], 1);
    EXPECT_EQ(f.control()->get_mmVisible(), 1);
    EXPECT_EQ(f.control()->is_visible(), 1);
    // A click right of the first span's centre cuts it there.
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Split"), "");
    const MKT_Vector3d a = on(made, 0), b = on(made, 1);
    click(a.x + (b.x - a.x) * 0.8, a.y);
    EXPECT_TRUE(vorn::MessageService::get().beeps().empty());
    ASSERT_EQ(f.drawings(f.sheets()[0]).size(), 3u);
    EXPECT_EQ(f.drawings(f.sheets()[0])[1]->get_DrawSpans_Count(), 1);
}

TEST(DrawBeamsCreate, AnEmptyBuildingOrOneWithoutGroupsEndsTheCommand) {
    auto empty = vorn_test::model_builder().build();
    CKTUI_Manager::get()->set_database(empty.get());
    vorn::MessageService::get().reset();
    vorn::DialogDriver driver;
    driver.run_script("run CCmd3_DrawBeams_Create");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_EQ(vorn::MessageService::get().last_box(), "無樓層資料");
    CKTUI_Manager::get()->set_database(nullptr);
}

// ---- CKT_DrawBeams.nesting and CCmd3_DrawBeams_Duplicate -----------------------------------

TEST(DrawBeamsNesting, AWindowCatchesDrawingsWhichADragMovesAndUndoMovesBack) {
    fixture f;
    f.two_sheets();
    CKT_DrawBeams* b12 = f.drawings(f.sheets()[0])[0];
    CKT_DrawBeams* b4 = f.drawings(f.sheets()[0])[1];
    const MKT_Vector2d start = b12->get_starting_point();
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Nesting"), "");
    auto* cmd = f.cmd<CCmd3_DrawBeams_Nesting>();
    ASSERT_NE(cmd, nullptr);
    auto& messages = vorn::MessageService::get();
    // A window over empty plane catches nothing and beeps.
    window(-5000, -5000, -4000, -4000);
    EXPECT_EQ(messages.beeps().size(), 1u);
    EXPECT_EQ(cmd->mb_Selection, 0);
    // A window over B1 B2's line catches it alone.
    const MKT_Vector3d p = between(b12, 0, 1);
    window(p.x - 50, p.y - 50, p.x + 50, p.y + 50);
    ASSERT_EQ(cmd->mb_Selection, 1);
    ASSERT_EQ(cmd->mo_Sets.size(), 1u);
    ASSERT_EQ(cmd->mo_Sets[0].drawings.size(), 1u);
    EXPECT_EQ(cmd->mo_Sets[0].drawings[0], b12);
    // A drag of 3.9 with a tolerance of 4 beeps; 4 moves.
    drag(p.x, p.y, 3.9, 0);
    EXPECT_EQ(messages.beeps().size(), 2u);
    EXPECT_EQ(b12->get_starting_point().x, start.x);
    drag(p.x, p.y, 0, 4);
    EXPECT_EQ(b12->get_starting_point().y, start.y + 4);
    drag(p.x, p.y + 4, 300, 0);
    EXPECT_EQ(b12->get_starting_point().x, start.x + 300);
    EXPECT_EQ(cmd->DBM_Counter(), 2);
    // Each undo takes back one thing done, newest first: the moves (the
    // selection stays shown), then the window that chose the drawing.
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(b12->get_starting_point().x, start.x);
    EXPECT_EQ(b12->get_starting_point().y, start.y + 4);
    EXPECT_EQ(cmd->mb_Selection, 1);
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(b12->get_starting_point().y, start.y);
    EXPECT_EQ(cmd->mb_Selection, 1);
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(cmd->mb_Selection, 0);
    EXPECT_EQ(cmd->UNDO(), 0);
    EXPECT_EQ(b4->get_starting_point().x, 100);
}

TEST(DrawBeamsNesting, AWindowThatReplacesAnUnmovedSelectionLeavesNoEmptySet) {
    fixture f;
    f.two_sheets();
    CKT_DrawBeams* b12 = f.drawings(f.sheets()[0])[0];
    CKT_DrawBeams* b4 = f.drawings(f.sheets()[0])[1];
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Nesting"), "");
    auto* cmd = f.cmd<CCmd3_DrawBeams_Nesting>();
    MKT_Vector3d p = between(b12, 0, 1), q = between(b4, 0, 1);
    window(p.x - 50, p.y - 50, p.x + 50, p.y + 50);
    // A press off the selection starts a new window.
    window(q.x - 50, q.y - 50, q.x + 50, q.y + 50);
    ASSERT_EQ(cmd->mo_Sets.size(), 1u);
    EXPECT_EQ(cmd->mo_Sets[0].drawings[0], b4);
}

// A drawing dragged onto the next sheet is handed to it at 新增, keeping
// its place on the plane; one dragged onto empty plane stays and is listed.
TEST(DrawBeamsNesting, NewHandsMovedDrawingsToTheSheetTheyLandOn) {
    fixture f;
    f.two_sheets();
    CKT_DrawSheet_Beam* p1 = f.sheets()[0];
    CKT_DrawSheet_Beam* p2 = f.sheets()[1];
    CKT_DrawBeams* b12 = f.drawings(p1)[0];
    CKT_DrawBeams* b4 = f.drawings(p1)[1];
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    f.control()->cal_sheet_location(p1, x1, y1);
    f.control()->cal_sheet_location(p2, x2, y2);
    ASSERT_NE(x1, x2);
    const MKT_Vector3d before = on(b12);
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Nesting"), "");
    MKT_Vector3d p = between(b12, 0, 1);
    window(p.x - 50, p.y - 50, p.x + 50, p.y + 50);
    drag(p.x, p.y, x2 - x1, y2 - y1);
    MKT_Vector3d q = between(b4, 0, 1);
    window(q.x - 50, q.y - 50, q.x + 50, q.y + 50);
    drag(q.x, q.y, 0, -1.0e6);
    ASSERT_EQ(f.run("press 新增"), "");
    EXPECT_EQ(beam_drawing_sheet(*b12), p2);
    EXPECT_EQ(beam_drawing_sheet(*b4), p1);
    const MKT_Vector3d after = on(b12);
    EXPECT_NEAR(after.x, before.x + x2 - x1, 1e-6);
    EXPECT_NEAR(after.y, before.y + y2 - y1, 1e-6);
    const std::string warning = vorn::MessageService::get().last_box();
    EXPECT_EQ(warning.find("Warning: 有1連續梁在圖紙外"), 0u) << warning;
    EXPECT_NE(warning.find("\t 1 "), std::string::npos);
    EXPECT_EQ(f.cmd<CCmd3_DrawBeams_Nesting>()->DBM_Counter(), 0);
}

TEST(DrawBeamsDuplicate, ADragPutsIndependentCopiesThatUndoTakesAway) {
    for (int continuous : {0, 1}) {
        fixture f;
        f.two_sheets();
        CKT_DrawSheet_Beam* p1 = f.sheets()[0];
        CKT_DrawBeams* b12 = f.drawings(p1)[0];
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Duplicate"), "");
        auto* cmd = f.cmd<CCmd3_DrawBeams_Duplicate>();
        ASSERT_NE(cmd, nullptr);
        cmd->mb_Be_Continuous_Beam = continuous;
        MKT_Vector3d p = between(b12, 0, 1);
        window(p.x - 50, p.y - 50, p.x + 50, p.y + 50);
        drag(p.x, p.y, 0, 3.9);
        EXPECT_EQ(f.drawings(p1).size(), 2u);
        EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);
        window(p.x - 50, p.y - 50, p.x + 50, p.y + 50);
        drag(p.x, p.y, 0, -400);
        ASSERT_EQ(f.drawings(p1).size(), 3u);
        CKT_DrawBeams* copy = f.drawings(p1)[2];
        EXPECT_EQ(copy->get_starting_point().y, b12->get_starting_point().y - 400);
        EXPECT_NE(copy->get_DrawSpan(0)->get_model_name(), "B1");
        EXPECT_EQ(b12->get_DrawSpan(0)->get_model_name(), "B1");
        // The copy is named as its drawing is: the whole floor-group label.
        EXPECT_EQ(copy->get_name(), b12->get_name());
        EXPECT_EQ(cmd->DBM_Counter(), 1);
        EXPECT_EQ(cmd->UNDO(), 1);
        EXPECT_EQ(f.drawings(p1).size(), 2u);
        EXPECT_EQ(cmd->UNDO(), 0);
    }
}

// ---- CKT_DrawBeams.merge and CKT_DrawBeams.split --------------------------------------------

// B4's drawing dropped with its left end near the right end of B1 B2's:
// one drawing of three spans; undo shows both again; 新增 deletes them.
TEST(DrawBeamsMerge, ADropNearAnEndJoinsAndUndoAndNewFinishIt) {
    fixture f;
    f.two_sheets();
    CKT_DrawSheet_Beam* p1 = f.sheets()[0];
    CKT_DrawBeams* b12 = f.drawings(p1)[0];
    CKT_DrawBeams* b4 = f.drawings(p1)[1];
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Merge"), "");
    auto* cmd = f.cmd<CCmd3_DrawBeams_Merge>();
    ASSERT_NE(cmd, nullptr);
    const MKT_Vector3d end = on(b12, 2), from = on(b4, 0), grip = between(b4, 0, 1);
    drag(grip.x, grip.y, end.x - from.x + 50, end.y - from.y + 30);
    ASSERT_EQ(f.drawings(p1).size(), 3u);
    CKT_DrawBeams* merged = f.drawings(p1)[2];
    EXPECT_EQ(merged->get_DrawSpans_Count(), 3);
    EXPECT_EQ(merged->get_DrawSpan(2)->get_model_name(), "B4");
    EXPECT_EQ(b12->get_mmVisible(), 0);
    EXPECT_EQ(b4->get_mmVisible(), 0);
    // The merged drawing starts where the left partner does.
    EXPECT_NEAR(on(merged, 0).x, on(b12, 0).x, 1e-6);
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(f.drawings(p1).size(), 2u);
    EXPECT_EQ(b12->get_mmVisible(), 1);
    EXPECT_EQ(b4->get_mmVisible(), 1);
    drag(grip.x, grip.y, end.x - from.x, end.y - from.y);
    ASSERT_EQ(f.run("press 新增"), "");
    ASSERT_EQ(f.drawings(p1).size(), 1u);
    EXPECT_EQ(f.drawings(p1)[0]->get_DrawSpans_Count(), 3);
    EXPECT_EQ(cmd->UNDO(), 0);
}

TEST(DrawBeamsMerge, AGapOfExactlyTheToleranceDoesNotJoin) {
    struct Case {
        double gap;
        size_t drawings;
    } cases[] = {{199.5, 3}, {200, 2}, {260, 2}};
    for (const Case& c : cases) {
        fixture f;
        f.two_sheets();
        CKT_DrawSheet_Beam* p1 = f.sheets()[0];
        CKT_DrawBeams* b12 = f.drawings(p1)[0];
        CKT_DrawBeams* b4 = f.drawings(p1)[1];
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Merge"), "");
        const MKT_Vector3d end = on(b12, 2), from = on(b4, 0), grip = between(b4, 0, 1);
        drag(grip.x, grip.y, end.x - from.x + c.gap, end.y - from.y);
        EXPECT_EQ(f.drawings(p1).size(), c.drawings) << c.gap;
        EXPECT_EQ(vorn::MessageService::get().beeps().size(), c.drawings == 3 ? 0u : 1u) << c.gap;
    }
}

// A drawing hidden by a join is no partner: joining it again would have
// it deleted twice at 新增.
TEST(DrawBeamsMerge, ADrawingHiddenByAJoinIsNoPartner) {
    fixture f;
    f.two_sheets();
    CKT_DrawSheet_Beam* p1 = f.sheets()[0];
    CKT_DrawBeams* b12 = f.drawings(p1)[0];
    CKT_DrawBeams* b4 = f.drawings(p1)[1];
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Merge"), "");
    auto* cmd = f.cmd<CCmd3_DrawBeams_Merge>();
    ASSERT_EQ(cmd->join(b12, b4, MKT_Vector3d(0, 0, 0)), 1);
    CKT_DrawBeams* merged = f.drawings(p1)[2];
    // A third drawing dropped at B1 B2's old right end: the merged drawing
    // lies elsewhere, B1 B2 is hidden; nothing joins.
    auto* b1 = new CKT_DrawBeams;
    p1->add_record(b1);
    b1->init_data(100, 400, f.building->get_floor("3F"), 2, std::vector<CString>{"B1"});
    const MKT_Vector3d end = on(b12, 2), from = on(b1, 0), grip = between(b1, 0, 1);
    merged->set_starting_point(merged->get_starting_point().x + 5000, merged->get_starting_point().y);
    drag(grip.x, grip.y, end.x - from.x, end.y - from.y);
    EXPECT_EQ(cmd->DBM_Counter(), 1);
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);
    ASSERT_EQ(f.run("press 新增"), "");
    EXPECT_EQ(f.drawings(p1).size(), 2u);
}

TEST(DrawBeamsSplit, ACutAtAnInnerSupportMakesTwoPartsAndUndoGivesTheDrawingBack) {
    struct Case {
        double position;
        bool cuts;
        long left;
    } cases[] = {
        {0.1, false, 0}, {0.9, true, 1}, {1.1, true, 1}, {1.9, true, 2}, {2.1, true, 2}, {2.9, false, 0},
    };
    for (const Case& c : cases) {
        fixture f;
        f.two_sheets();
        CKT_DrawSheet_Beam* p1 = f.sheets()[0];
        auto* b123 = new CKT_DrawBeams;
        p1->add_record(b123);
        b123->init_data(100, 400, f.building->get_floor("3F"), 2, std::vector<CString>{"B1", "B2", "B4"});
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Split"), "");
        auto* cmd = f.cmd<CCmd3_DrawBeams_Split>();
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->cut(b123, c.position), c.cuts ? 1 : 0) << c.position;
        if (!c.cuts) {
            EXPECT_EQ(f.drawings(p1).size(), 3u);
            EXPECT_EQ(b123->get_mmVisible(), 1);
            continue;
        }
        ASSERT_EQ(f.drawings(p1).size(), 5u);
        CKT_DrawBeams* left = f.drawings(p1)[3];
        CKT_DrawBeams* right = f.drawings(p1)[4];
        EXPECT_EQ(left->get_DrawSpans_Count(), c.left) << c.position;
        EXPECT_EQ(right->get_DrawSpans_Count(), 3 - c.left) << c.position;
        EXPECT_EQ(b123->get_mmVisible(), 0);
        EXPECT_EQ(cmd->UNDO(), 1);
        EXPECT_EQ(f.drawings(p1).size(), 3u);
        EXPECT_EQ(b123->get_mmVisible(), 1);
        EXPECT_EQ(cmd->UNDO(), 0);
    }
}

// The right part moves by the offset, its first support's width and, with
// the extensions kept, two extensions more; 新增 deletes the cut drawing.
TEST(DrawBeamsSplit, TheRightPartMovesAwayAndNewDeletesTheCutDrawing) {
    for (int keep : {0, 1}) {
        fixture f;
        f.two_sheets();
        CKT_DrawSheet_Beam* p1 = f.sheets()[0];
        CKT_DrawBeams* b12 = f.drawings(p1)[0];
        ASSERT_EQ(f.run("run CCmd3_DrawBeams_Split"), "");
        auto* cmd = f.cmd<CCmd3_DrawBeams_Split>();
        cmd->mb_Keep_Beam_Extension = keep;
        // A click right of the middle support's span centre... on span 0's
        // right half: the cut falls at support 1.
        const MKT_Vector3d p = on(b12, 1);
        ASSERT_EQ(cmd->cut(b12, 0.9), 1);
        CKT_DrawBeams* right = f.drawings(p1)[3];
        double w1 = 0, w2 = 0;
        right->inq_support_width(right->get_DrawSpan(0), w1, w2);
        const double ext = keep ? 2 * f.control()->get_Parameters().md_Beam_Extension : 0;
        EXPECT_NEAR(on(right, 0).x, p.x + 100 + w1 + ext, 1e-6) << keep;
        ASSERT_EQ(f.run("press 新增"), "");
        EXPECT_EQ(f.drawings(p1).size(), 3u);
        EXPECT_EQ(cmd->UNDO(), 0);
    }
}

TEST(DrawBeamsSplit, AClickOnADrawingCutsAtTheSupportNextToTheCursor) {
    fixture f;
    f.two_sheets();
    CKT_DrawSheet_Beam* p1 = f.sheets()[0];
    CKT_DrawBeams* b12 = f.drawings(p1)[0];
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Split"), "");
    // On empty plane: a beep and the reason, nothing cut.
    click(-9000, -9000);
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), "NG: 手動排版-分割: 點選處沒有梁配筋圖, 沒有分割");
    EXPECT_EQ(f.drawings(p1).size(), 2u);
    // Left of the first span's centre: the cut would fall at the first
    // support; refused.
    const MKT_Vector3d a = on(b12, 0), b = on(b12, 1);
    click(a.x + (b.x - a.x) * 0.2, a.y);
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 2u);
    // Right of it: cut after the first span.
    click(a.x + (b.x - a.x) * 0.8, a.y);
    ASSERT_EQ(f.drawings(p1).size(), 4u);
    EXPECT_EQ(f.drawings(p1)[2]->get_DrawSpans_Count(), 1);
}

// ---- previews -----------------------------------------------------------------------------

TEST(DrawBeamsPreview, ADragShowsWhereItCarriesTheDrawingsAndTheSplitShowsItsMarker) {
    fixture f;
    f.two_sheets();
    CKT_DrawSheet_Beam* p1 = f.sheets()[0];
    CKT_DrawBeams* b12 = f.drawings(p1)[0];
    CKT_DrawBeams* b4 = f.drawings(p1)[1];
    const auto drawn = [](CCmd& cmd) {
        std::vector<KTUI_preview_line> lines;
        KTUI_preview_scope collect(lines);
        cmd.draw();
        return lines;
    };
    const auto rect_moved = [](const CNesting_RECT& r, double dx, double dy) {
        double x1, y1, x2, y2;
        r.get_data(x1, y1, x2, y2);
        return std::vector<MKT_Vector3d>{MKT_Vector3d(x1 + dx, y1 + dy, 0), MKT_Vector3d(x2 + dx, y1 + dy, 0),
                                         MKT_Vector3d(x2 + dx, y2 + dy, 0), MKT_Vector3d(x1 + dx, y2 + dy, 0),
                                         MKT_Vector3d(x1 + dx, y1 + dy, 0)};
    };
    const auto same = [](const std::vector<MKT_Vector3d>& a, const std::vector<MKT_Vector3d>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if ((a[i] - b[i]).length() > 1e-9) return false;
        return true;
    };

    // Moving: the caught drawing's rectangle where the mouse is, 1 px; none
    // once released.
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Nesting"), "");
    auto* nesting = f.cmd<CCmd3_DrawBeams_Nesting>();
    ASSERT_NE(nesting, nullptr);
    const MKT_Vector3d p = between(b12, 0, 1);
    window(p.x - 50, p.y - 50, p.x + 50, p.y + 50);
    EXPECT_TRUE(drawn(*nesting).empty());
    click(p.x, p.y);
    click(p.x + 300, p.y + 40, KTUI_Mouse::MSM);
    std::vector<KTUI_preview_line> lines = drawn(*nesting);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(same(lines[0].points, rect_moved(nesting->mo_Tables.drawing(b12), 300, 40)));
    EXPECT_EQ(lines[0].width, 1);
    EXPECT_EQ(lines[0].color[2], 0.0f);
    click(p.x + 300, p.y + 40, KTUI_Mouse::LBU);
    EXPECT_TRUE(drawn(*nesting).empty());
    ASSERT_EQ(f.run("end"), "");

    // Joining: the dragged drawing's outline, 2 px.
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Merge"), "");
    auto* merge = f.cmd<CCmd3_DrawBeams_Merge>();
    ASSERT_NE(merge, nullptr);
    const MKT_Vector3d grip = between(b4, 0, 1);
    click(grip.x, grip.y);
    click(grip.x - 100, grip.y + 20, KTUI_Mouse::MSM);
    lines = drawn(*merge);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(same(lines[0].points, rect_moved(merge->mo_Dragged_Outline, -100, 20)));
    EXPECT_EQ(lines[0].width, 2);
    ASSERT_EQ(f.run("abort"), "");

    // Cutting: a slanted stroke through the cursor, 5 px.
    ASSERT_EQ(f.run("run CCmd3_DrawBeams_Split"), "");
    auto* split = f.cmd<CCmd3_DrawBeams_Split>();
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(drawn(*split).empty());
    click(1000, 500, KTUI_Mouse::MSM);
    lines = drawn(*split);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(same(lines[0].points, {MKT_Vector3d(1030, 580, 0), MKT_Vector3d(970, 420, 0)}));
    EXPECT_EQ(lines[0].width, 5);
}

}  // namespace beam_drawings_by_hand_test
