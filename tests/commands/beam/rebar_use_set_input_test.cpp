// Inner stirrup and tie sets put on a drawn span by
// "MemberRebar_BeamRC.RebarUseSet.input": two clicks near bars of the span's
// left section, snapped to them, give a hoop that wraps them (clicks beyond
// the reach taken as they are), typed values are added with
// "新增"; the zones (left only on first use), the sets handed on to the
// drawn spans of the beam group after every add and every undo (also an
// undo of a set on a span that is no longer current), the section drawing,
// and bad input refused with the model as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CCmd3_MemberRebar_BeamRC_RebarUseSet_input.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUseSetA.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "KTUI_view_events.h"
#include "MKT_RangeUVW.h"
#include "MessageService.h"
#include "display_pick.h"
#include "model_builder.h"
#include "private_profile.h"

namespace rebar_use_set_input_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

using Cmd = CCmd3_MemberRebar_BeamRC_RebarUseSet_input;

// One story 3F: B1 (0, 0)-(600, 0) and B4 (0, 900)-(600, 900), 40 x 70,
// both of beam group G1, B5 of no group; on one sheet the three-section
// drawings of B1 (at 100, 2000) and B4 (at 100, 1000). Every span carries
// #8 bars (4 top, 3 bottom) and #4 hoops.
struct fixture {
    std::unique_ptr<CKT_Building> building;
    vorn::DialogDriver driver;
    CKT_DrawBeams* d1 = nullptr;
    CKT_DrawBeams* d4 = nullptr;

    fixture() {
        building = vorn_test::model_builder().story("3F", 320).dummy_base().build();
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
        // Each test is the command's first use.
        for (const char* key : {"nth", "mb_Pos_LMR", "mo_Direction_UD"})
            WritePrivateProfileStringKT("CCmd3_MemberRebar_BeamRC_RebarUseSet_input", key, nullptr, nullptr);
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        CKT_Floor* f = building->get_floor("3F");
        const double z = f->get_mdElevation();
        auto* j0 = vorn_test::add_joint_at(*building, "J0", MKT_Vector3d(0, 0, z));
        auto* j1 = vorn_test::add_joint_at(*building, "J1", MKT_Vector3d(600, 0, z));
        auto* j4 = vorn_test::add_joint_at(*building, "J4", MKT_Vector3d(0, 900, z));
        auto* j5 = vorn_test::add_joint_at(*building, "J5", MKT_Vector3d(600, 900, z));
        auto* b1 = vorn_test::add_line_member<CKT_Beam_RC>(*f, "B1", j0, j1, section);
        auto* b4 = vorn_test::add_line_member<CKT_Beam_RC>(*f, "B4", j4, j5, section);
        vorn_test::add_line_member<CKT_Beam_RC>(*f, "B5", j0, j4, section);
        auto* g = new CKT_Group_Beam;
        g->set_name("G1");
        f->add_record(g);
        b1->set_group(g, 0);
        b4->set_group(g, 0);

        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        control()->add_record(sheet);
        control()->cal_sheet_location(sheet);
        auto add = [&](const char* name, double x, double y) {
            auto* d = new CKT_DrawBeams;
            sheet->add_record(d);
            d->init_data(x, y, f, 1, std::vector<CString>{name});
            d->set_format_drawing(CKT_DrawBeams::FORMAT_SECTION3);
            CKT_DrawSpan* span = d->get_DrawSpan(0);
            span->set_rebars(0, 0, REBAR_ID("#8"), 4, 4, 4);
            span->set_rebars(1, 0, REBAR_ID("#8"), 3, 3, 3);
            for (auto& core : span->get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, REBAR_ID("#4"), 15);
            d->update();
            return d;
        };
        d1 = add("B1", 100, 2000);
        d4 = add("B4", 100, 1000);
    }
    ~fixture() {
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    CKT_DrawCtl_Beam* control() { return building->get_DrawCtl_Beam(); }
    CKT_DrawSpan* s1() { return d1->get_DrawSpan(0); }
    CKT_DrawSpan* s4() { return d4->get_DrawSpan(0); }
    Cmd* cmd() { return dynamic_cast<Cmd*>(CKTUI_Manager::get()->active_command()); }
    // Starts the command on a record as its menu does.
    Cmd* start(CRecord* record) {
        CKTUI_Manager::get()->run_command("CCmd3_MemberRebar_BeamRC_RebarUseSet_input", {record});
        return cmd();
    }
    std::string run(const std::string& script) { return driver.run_script(script); }
};

std::vector<CVORN_RebarUseSetA*> sets_of(CKT_DrawSpan* span) {
    std::vector<CVORN_RebarUseSetA*> out;
    for (CRecord* r : span->get_rebar().get_children())
        if (auto* s = dynamic_cast<CVORN_RebarUseSetA*>(r)) out.push_back(s);
    return out;
}

// The drawing's hoops in the rebar-line kind: the span's own hoops and its
// closed inner hoops.
size_t hoops(const CKT_DrawBeams* d) {
    size_t n = 0;
    for (const CKT_Draw::Primitive& p : d->get_primitives()) n += p.kind == CKT_Draw::KIND_HOOP ? 1 : 0;
    return n;
}

// A pick tester that sees the plane from above, `scale` pixels a cm (one
// unless told).
struct plan_view {
    display_pick_tester tester;
    pick_tester_scope scope;
    plan_view(double x, double y, double scale)
        : tester(
              [scale](const MKT_Vector3d& w, double& px, double& py, double& depth) {
                  px = scale * w.x;
                  py = -scale * w.y;
                  depth = w.z;
                  return true;
              },
              scale * x, -scale * y, 5),
          scope(&tester) {}
};

long click(const MKT_Vector3d& at, KTUI_Mouse what = KTUI_Mouse::LBD, double scale = 1.0) {
    plan_view view(at.x, at.y, scale);
    const double p[3] = {at.x, at.y, at.z};
    return KTUI_mouse_event(what, 0, p);
}

// Two points alike in x and y.
void expect_near(const MKT_Vector3d& a, const MKT_Vector3d& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
}

}  // namespace

// The left section of the 40 x 70 spans, cover 4 to the bar centres: top
// bars at y 31 and x -16, -5.33, 5.33, 16; bottom bars at y -31 and x -16,
// 0, 16.
TEST(RebarUseSetInput, TwoClicksNearBarsSnapToThemAndAddAHoopWrappingThem) {
    fixture f;
    Cmd* c = f.start(&f.s1()->get_rebar());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->current_span(), f.s1());
    EXPECT_NE(c->dlg_get_title().Find(f.s1()->get_name()), -1) << c->dlg_get_title().GetString();
    // First use: the left zone alone, the closed hoop.
    EXPECT_EQ(c->ml_Zone[0], 1);
    EXPECT_EQ(c->ml_Zone[1], 0);
    EXPECT_EQ(c->ml_Zone[2], 0);
    EXPECT_EQ(c->ml_Current, 0);
    const size_t before = hoops(f.d1);
    // The bars of the left section alone: 4 top, 3 bottom.
    const std::vector<MKT_Vector3d> bars = c->section_bars();
    ASSERT_EQ(bars.size(), 7u);
    std::vector<MKT_Vector3d> at;
    for (const MKT_Vector3d& b : bars) at.push_back(c->to_section(b));
    expect_near(at.front(), MKT_Vector3d(-16, 31, 0));
    expect_near(at[3], MKT_Vector3d(16, 31, 0));
    expect_near(at[5], MKT_Vector3d(0, -31, 0));

    // Near the outer top bars, 2.1 and 1.4 pixels off: taken at them, the
    // rubber band too. 32 + 2.54 + 1.27.
    click(c->to_world(MKT_Vector3d(-14.5, 29.5, 0)));
    ASSERT_EQ(c->points().size(), 1u);
    expect_near(c->to_section(c->points()[0]), MKT_Vector3d(-16, 31, 0));
    click(c->to_world(MKT_Vector3d(17, 32, 0)), KTUI_Mouse::MSM);
    ASSERT_EQ(c->points().size(), 2u);
    expect_near(c->to_section(c->points()[1]), MKT_Vector3d(16, 31, 0));
    click(c->to_world(MKT_Vector3d(17, 32, 0)));
    EXPECT_TRUE(c->points().empty());
    const std::vector<CVORN_RebarUseSetA*> sets = sets_of(f.s1());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_NEAR(sets[0]->md_Width, 35.81, 1e-9);
    EXPECT_NEAR(sets[0]->mo_Plane.get_origin().x, 0.0, 1e-9);
    EXPECT_EQ(sets[0]->ml_Zones, CVORN_RebarUseSetA::ZONE_LEFT);
    EXPECT_EQ(sets[0]->ml_Kind, CVORN_RebarUseSetA::KIND_HOOP);
    EXPECT_EQ(sets[0]->get_name(), "1.閉合箍");
    EXPECT_EQ(c->ml_Added, 1);
    // The left section draws the inner hoop; the middle and right do not.
    EXPECT_EQ(hoops(f.d1), before + 1);
    // B4 is of B1's group: its span takes the bars and the set.
    const std::vector<CVORN_RebarUseSetA*> handed = sets_of(f.s4());
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_TRUE(handed[0]->same_as(*sets[0]));
    EXPECT_EQ(hoops(f.d4), before + 1);

    // Zoomed in ten pixels a cm, clicks 4.5 cm off the bars are beyond
    // reach and taken as they are: 40 apart, 40 + 2.54 + 1.27.
    click(c->to_world(MKT_Vector3d(-20, 29, 0)), KTUI_Mouse::LBD, 10.0);
    click(c->to_world(MKT_Vector3d(20, 29, 0)), KTUI_Mouse::LBD, 10.0);
    ASSERT_EQ(sets_of(f.s1()).size(), 2u);
    EXPECT_NEAR(sets_of(f.s1())[1]->md_Width, 43.81, 1e-9);
    EXPECT_NEAR(sets_of(f.s1())[1]->mo_Plane.get_origin().x, 0.0, 1e-9);

    // A vertical tie from a click near the middle bottom bar: at the bar,
    // half a main and half a tie bar toward its opening (left).
    ASSERT_EQ(f.run("set 2.物件=4.垂直繫筋"), "");
    click(c->to_world(MKT_Vector3d(1.5, -29, 0)));
    click(c->to_world(MKT_Vector3d(1.5, 25, 0)));
    ASSERT_EQ(sets_of(f.s1()).size(), 3u);
    EXPECT_NEAR(sets_of(f.s1())[2]->mo_Plane.get_origin().x, (2.54 + 1.27) / 2.0, 1e-9);
}

TEST(RebarUseSetInput, TypedValuesAreAddedInTheZonesTicked) {
    fixture f;
    Cmd* c = f.start(f.s1());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(f.run("set 2.物件=3.水平繫筋箍\nset 5.中區=yes\nset 6.右區=yes\nset 7.上下位置=10\n"
                    "set 8.開口方向=朝下\npress 新增"),
              "");
    const std::vector<CVORN_RebarUseSetA*> sets = sets_of(f.s1());
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0]->ml_Kind, CVORN_RebarUseSetA::KIND_TIE);
    EXPECT_EQ(sets[0]->ml_Zones, 7);
    EXPECT_DOUBLE_EQ(sets[0]->mo_Plane.get_origin().y, 10.0);
    EXPECT_EQ(sets[0]->ml_Direction, 1);
    EXPECT_EQ(sets[0]->ml_Size, REBAR_ID("#4"));
    // 新增 hands the set on to the group as the clicks do.
    EXPECT_EQ(sets_of(f.s4()).size(), 1u);
    // A value outside the row's limits (half the depth) is refused.
    EXPECT_NE(f.run("set 7.上下位置=36"), "");
}

TEST(RebarUseSetInput, WithEveryZoneOffNeitherMethodAddsASet) {
    fixture f;
    Cmd* c = f.start(f.s1());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(f.run("set 4.左區=no"), "");
    const std::string error = f.run("press 新增");
    EXPECT_NE(error.find("NG:未勾選分左區,中區,右區"), std::string::npos) << error;
    click(c->to_world(MKT_Vector3d(-20, 29, 0)));
    click(c->to_world(MKT_Vector3d(20, 29, 0)));
    EXPECT_TRUE(sets_of(f.s1()).empty());
    EXPECT_TRUE(sets_of(f.s4()).empty());
    EXPECT_EQ(c->ml_Added, 0);
    EXPECT_DOUBLE_EQ(c->current_template().md_Width, 25.0);
}

// The undo of a set on a span that is no longer current hands on that
// span's bars, not the current span's (the current span's set reached the
// first span's group partner before).
TEST(RebarUseSetInput, UndoRemovesTheNewestSetFromItsOwnSpanAndHandsThatSpanOn) {
    fixture f;
    Cmd* c = f.start(f.s1());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(f.run("press 新增"), "");
    ASSERT_EQ(sets_of(f.s4()).size(), 1u);
    // B5 has no group; its drawing is made for the test.
    auto* sheet = dynamic_cast<CKT_DrawSheet_Beam*>(f.d1->get_father());
    auto* d5 = new CKT_DrawBeams;
    sheet->add_record(d5);
    d5->init_data(100, 3000, f.building->get_floor("3F"), 1, std::vector<CString>{"B5"});
    d5->set_format_drawing(CKT_DrawBeams::FORMAT_SECTION3);
    d5->update();
    ASSERT_EQ(c->make_current(d5->get_DrawSpan(0)), 1);
    ASSERT_EQ(f.run("press 新增"), "");
    EXPECT_EQ(sets_of(d5->get_DrawSpan(0)).size(), 1u);
    EXPECT_EQ(c->ml_Added, 2);

    // Newest first: B5's set, then B1's, which B4 loses too.
    ASSERT_EQ(f.run("press Undo,F2"), "");
    EXPECT_TRUE(sets_of(d5->get_DrawSpan(0)).empty());
    EXPECT_EQ(sets_of(f.s1()).size(), 1u);
    const double middle[3] = {0, 0, 0};
    EXPECT_EQ(KTUI_mouse_event(KTUI_Mouse::MBD, 0, middle), 1);
    EXPECT_TRUE(sets_of(f.s1()).empty());
    EXPECT_TRUE(sets_of(f.s4()).empty());
    EXPECT_EQ(c->ml_Added, 0);
    // Nothing is left to undo: the button is off and the middle button
    // does nothing.
    EXPECT_NE(f.run("press Undo,F2"), "");
    EXPECT_EQ(KTUI_mouse_event(KTUI_Mouse::MBD, 0, middle), 0);
}

TEST(RebarUseSetInput, SavedSetsStayAndTheSameSpanIsRefused) {
    fixture f;
    Cmd* c = f.start(f.s1());
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(f.run("press 新增"), "");
    EXPECT_EQ(c->CBS(), 1);
    EXPECT_EQ(c->UNDO(), 0);
    EXPECT_EQ(sets_of(f.s1()).size(), 1u);
    // The span already current is not taken again; a beam gives its first
    // drawn span (B4 of B1's group: B1's span draws it too).
    EXPECT_EQ(c->make_current(f.s1()), 0);
    EXPECT_NE(vorn::MessageService::get().last_box().find("NG:因為點到同跨"), std::string::npos);
    auto* b4 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("3F")->get_beam("B4"));
    ASSERT_NE(b4, nullptr);
    EXPECT_EQ(b4->get_DrawSpan_front(), f.s1());
    EXPECT_EQ(c->make_current(b4), 0);
    // A drawing gives its span nearest the point.
    MKT_RangeUVW box;
    ASSERT_EQ(f.s4()->inq_bounding_box(box), 1);
    MKT_Vector3d at;
    ASSERT_EQ(box.inq_center(at), 1);
    EXPECT_EQ(c->make_current(f.d4, &at), 1);
    EXPECT_EQ(c->current_span(), f.s4());
    EXPECT_TRUE(f.d4->is_highlighted());
    EXPECT_FALSE(f.d1->is_highlighted());
}

TEST(RebarUseSetInput, AStoredTemplateOutOfRangeStartsWithTheClosedHoopAndSettingsAreKept) {
    fixture f;
    ini_write("CCmd3_MemberRebar_BeamRC_RebarUseSet_input", "nth", nullptr, "%ld", 7L);
    ini_write("CCmd3_MemberRebar_BeamRC_RebarUseSet_input", "mb_Pos_LMR", nullptr, "%s", "0,1,1");
    Cmd* c = f.start(f.s1());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ml_Current, 0);
    EXPECT_EQ(c->ml_Zone[0], 0);
    EXPECT_EQ(c->ml_Zone[1], 1);
    EXPECT_EQ(c->ml_Zone[2], 1);
    ASSERT_EQ(f.run("set 2.物件=4.垂直繫筋\nset 8.開口方向=朝右"), "");
    CKTUI_Manager::get()->end_all_commands();
    long nth = -1;
    ini_read("CCmd3_MemberRebar_BeamRC_RebarUseSet_input", "nth", "0", nullptr, "%ld", &nth);
    EXPECT_EQ(nth, 3);
    EXPECT_EQ(ini_read("CCmd3_MemberRebar_BeamRC_RebarUseSet_input", "mb_Pos_LMR"), "0,1,1");
    // Ending the command gives the drawing its own look back.
    EXPECT_FALSE(f.d1->is_highlighted());
}

TEST(RebarUseSetInput, WithoutASpanEveryClickIsAnInternalError) {
    fixture f;
    // B5 has no drawn span.
    Cmd* c = f.start(f.building->get_floor("3F")->get_beam("B5"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->current_span(), nullptr);
    EXPECT_NE(c->dlg_get_title().Find(" ?"), -1);
    CVORN_Error::Capture errors;
    click(MKT_Vector3d(100, 2000, 0));
    ASSERT_EQ(errors.count(), 1u);
    EXPECT_EQ(errors.reports()[0].text, "NGS: no span");
    EXPECT_EQ(errors.reports()[0].function, "CCmd3_MemberRebar_BeamRC_RebarUseSet_input::LBD");
    EXPECT_EQ(c->current_span(), nullptr);
}

}  // namespace rebar_use_set_input_test
