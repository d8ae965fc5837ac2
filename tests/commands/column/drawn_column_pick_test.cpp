// The drawn-column rebar editor picks a bundle of a circular drawing where
// the view shows its bar: a circular column's drawing in a table that stands
// away from its sheet's corner, on a sheet placed among the sheets; a left
// click on a bar picks that bundle, and the row "2.6 主筋號數" then changes
// that bundle alone.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_CIRC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Structure_DisplayOption.h"
#include "CMatrix.h"
#include "CMemRebar_Column.h"
#include "CVORN_RebarTableCtl.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "display_pick.h"
#include "model_builder.h"
#include "private_profile.h"

namespace drawn_column_pick_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

class probe_column : public CKT_Column_RC {
public:
    using CKT_Member_Line::set_rebar_column;
};

// A D 60 RC column C1 on 2F and 1F designed with twelve single #8, and its
// circular drawing in a table at (350, -120) on the sheet "p-1", the sheet
// at (6410, -4755) among the sheets; the drawings shown.
struct fixture {
    std::unique_ptr<CKT_Building> building;
    probe_column* column[2] = {};
    CKT_DrawColumns_CIRC* drawing = nullptr;
    CKT_Structure_DisplayOption options;
    CVORN_DisplayOption* active = CVORN_DisplayOption::mp_Active;
    vorn::DialogDriver driver;

    fixture() {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
        options.mo_DrawCtl.assign(4, 0);
        options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Column] = 1;
        CVORN_DisplayOption::mp_Active = &options;
        auto* section = vorn_test::add_frame_section_circle(*building, "C60", 60.0);
        const double levels[] = {720, 400, 0};
        CKT_Joint* joints[3];
        for (int k = 0; k < 3; ++k)
            joints[k] = vorn_test::add_joint_at(*building, ("J" + std::to_string(k)).c_str(),
                                                MKT_Vector3d(0, 0, levels[k]));
        const char* names[2] = {"2F", "1F"};
        for (int s = 0; s < 2; ++s)
            column[s] = vorn_test::add_line_member<probe_column>(*building->get_floor(names[s]), "C1", joints[s + 1],
                                                                 joints[s], section);
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name("p-1");
        sheet->set_transform(CMatrix::translation(MKT_Vector3d(6410, -4755, 0)));
        auto* table = new CKT_DrawGrid_Column;
        sheet->add_record(table);
        table->set_starting_point(350, -120);
        drawing = new CKT_DrawColumns_CIRC;
        EXPECT_EQ(table->add_record(drawing), 1);
        CKT_DrawCtl_Column* control = building->get_DrawCtl_Column();
        control->add_record(sheet);
        control->set_visible(1, 0);
        drawing->init_data(building->get_floor("2F"), 2, "C1");
        for (probe_column* c : column) {
            auto* r = new CMemRebar_Column_CIRC;
            r->ml_Bar = REBAR_ID("#8");
            r->ml_Bars_Edge[0] = 12;
            r->md_As_Required = 50.0;
            for (int z = 0; z < 3; ++z) r->mo_Stirrup_Text[z] = z == 2 ? "#4@15" : "#4@10";
            c->set_rebar_column(r);
        }
        std::vector<CKT_Member_Line*> changed{column[0], column[1]};
        std::vector<CKT_Group_Column*> groups;
        control->set_changed_members(&changed, &groups);
        EXPECT_EQ(drawing->update(), 1);
        control->set_changed_members(nullptr, nullptr);
    }
    ~fixture() {
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
        CVORN_DisplayOption::mp_Active = active;
    }

    // Where the view shows the first bar of bundle k: the bar's place in the
    // drawing, moved by the drawing's starting point, the table's and the
    // sheet's, found among the drawn bars (the bars are the drawn sections
    // of the ring's radius from the section's centre, the outline's centre).
    MKT_Vector3d drawn_bar(size_t k) const {
        const CBundleX_Rebar::Bar& bar = drawing->get_bundles()[k].mo_Bars[0];
        MKT_Vector2d centre(0, 0);
        for (const CKT_Draw::Primitive& p : drawing->get_primitives())
            if (p.kind == CKT_Draw::KIND_CIRCLE) {
                centre = p.points[0];
                break;
            }
        const MKT_Vector2d& start = drawing->get_starting_point();
        return MKT_Vector3d(6410 + 350 + start.x + centre.x + bar.x, -4755 - 120 + start.y + centre.y + bar.y, 0);
    }
    std::vector<long> sizes(long k) const {
        std::vector<long> out;
        drawing->get_bundle(k, out);
        return out;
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

void click(const MKT_Vector3d& p) {
    plan_view view(p.x, p.y);
    const double at[3] = {p.x, p.y, 0};
    KTUI_mouse_event(KTUI_Mouse::LBD, 0, at);
}

}  // namespace

TEST(DrawnColumnPick, AClickOnABarOfACircularDrawingPicksItsBundle) {
    fixture f;
    const long n = f.drawing->inq_bundles();
    ASSERT_EQ(n, 12);
    const std::vector<long> bar8{REBAR_ID("#8")}, bar10{REBAR_ID("#10")};
    // The drawn bars are where the outline says: on the ring inside it.
    for (size_t k = 0; k < static_cast<size_t>(n); ++k) {
        const CBundleX_Rebar::Bar& bar = f.drawing->get_bundles()[k].mo_Bars[0];
        EXPECT_LT(std::hypot(bar.x, bar.y), 30.0) << k;
    }
    f.drawing->get_stirrup(1) = CVORN_Stirrup(1, REBAR_ID("#4"), 10.0);
    f.drawing->get_stirrup(2) = CVORN_Stirrup(1, REBAR_ID("#4"), 15.0);
    f.drawing->set_Av_s(0.2f, 0.3f);
    KTUI_set_selection({{f.drawing, f.drawing->get_serial()}});
    ASSERT_EQ(f.driver.run_script("run CCmd3_DrawColumns_Edit_Rebar"), "");
    // The hoop's two legs carry the shear each way: 2 · 1.267/10 = 0.2534
    // in the confined zone, 0.1689 in the middle zone (it showed 0). The
    // rows ask what the sheet's check asks: each direction's Av/s in the
    // confined zone, and its confinement ρs = 4 · 1.267/(52 · 10) = 0.00975
    // (Dc = 60 − 2 · 4) against max(0.45 (π 30²/π 26² − 1), 0.12) · 280/2800
    // = 0.45 · 0.33136 · 0.1 = 0.01491; in the middle zone the members'
    // design (0 here: the rows said 0.1689 < 0.3000, the confined need,
    // where the check said OK).
    const std::string rows = f.driver.show();
    EXPECT_NE(rows.find("Shear22圍束 = 0.2534  >=  0.2000"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Shear33圍束 = 0.2534  <  0.3000"), std::string::npos) << rows;
    EXPECT_NE(rows.find("ρs圍束 = 0.00975  <  0.01491"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Shear33中段 = 0.1689  >=  0.0000"), std::string::npos) << rows;
    CString summary, detail;
    EXPECT_EQ(f.drawing->check_shear(summary, detail), 0);
    EXPECT_NE(detail.Find("ρs = 4 Ab/(Dc s) = 0.00975 < max(0.45(Ag/Ach-1), 0.12) fc'/fyt = 0.01491 ...NG"), -1)
        << detail.GetString();
    EXPECT_NE(detail.Find("Av/s = 0.25340 < Av/s(合力) = 0.30000 ...NG"), -1) << detail.GetString();
    EXPECT_NE(detail.Find("Av/s = 0.16893 >= Av/s(中段設計值) = 0.00000 ...OK"), -1) << detail.GetString();
    // The editor starts on the first bundle; a click on the bar of bundle
    // 3, then of bundle 8, each takes the new size there alone.
    for (long k : {3L, 8L}) {
        click(f.drawn_bar(static_cast<size_t>(k)));
        ASSERT_EQ(f.driver.run_script("set 2.6 主筋號數=#10"), "") << k;
        for (long i = 0; i < n; ++i)
            EXPECT_EQ(f.sizes(i), i == 3 || (k == 8 && i == 8) ? bar10 : bar8) << "after the click on " << k
                                                                               << ": bundle " << i;
    }
    f.driver.run_script("end");
}

TEST(DrawnColumnPick, TheShearRowsPairEachPlaneWithItsOwnNeed) {
    // A 40 x 60 drawing of no member (the section as drawn: V3 along the
    // drawn width, V2 along the drawn depth), #4 hoops @10 / @15, 3 end and
    // 4 side bundles with both inner side bundles tied: the legs along the
    // width are the hoop's two and the two ties, 4 · 1.267 / 10 = 0.5068
    // (middle 0.3379), along the depth the hoop's two, 0.2534 (0.1689).
    // The drawing asks 0.45 along the width (V3) and 0.30 along the depth
    // (V2): each row sets a plane's steel against that plane's need, as the
    // shear check does (they were crossed: V2's 0.2534 against V3's 0.45);
    // in the confined zone the need is the check's Ash/s, the confinement
    // steel when it is more (0.6900 and 0.4246: the rows said 0.5068 >=
    // 0.4500 where the sheet's check said NG).
    fixture f;
    auto* table = static_cast<CKT_DrawGrid_Column*>(f.drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)));
    ASSERT_NE(table, nullptr);
    auto* rect = new CKT_DrawColumns_RECT;
    ASSERT_EQ(table->add_record(rect), 1);
    rect->init_data(f.building->get_floor("2F"), 2, "C9");
    rect->set_dimension(40.0, 60.0);
    const long bar8 = REBAR_ID("#8"), hoop4 = REBAR_ID("#4");
    rect->get_end_bars().init_rebar(bar8, 3);
    rect->get_side_bars().init_rebar(bar8, 4);
    for (size_t i : {1u, 2u}) rect->get_side_bars().mo_Bundles[i].ml_Tie = 1;
    for (int z = 0; z < 3; ++z) rect->get_stirrup(z) = CVORN_Stirrup(1, hoop4, z == 2 ? 15.0 : 10.0);
    rect->set_Av_s(0.45f, 0.30f);
    const CKT_DrawColumns_RECT::Shear_Steel steel = rect->shear_steel();
    EXPECT_NEAR(steel.have[0][0], 4 * 1.267 / 10.0, 2e-3);
    EXPECT_NEAR(steel.have[0][1], 2 * 1.267 / 10.0, 2e-3);
    KTUI_set_selection({{rect, rect->get_serial()}});
    ASSERT_EQ(f.driver.run_script("run CCmd3_DrawColumns_Edit_Rebar"), "");
    const std::string rows = f.driver.show();
    EXPECT_NE(rows.find("Shear22圍束 = 0.2534  <  0.4246"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Shear33圍束 = 0.5068  <  0.6900"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Shear22中段 = 0.1689  <  0.3000"), std::string::npos) << rows;
    EXPECT_NE(rows.find("Shear33中段 = 0.3379  <  0.4500"), std::string::npos) << rows;
    // The shear check takes the same pairs: along the width 0.45 (with
    // confinement's Ash) against the 0.5068 provided, along the depth 0.30
    // against 0.2534.
    CString summary, detail;
    rect->check_shear(summary, detail);
    EXPECT_NE(detail.Find("0.45000 x 10] = 0.69000 >  0.50680"), -1) << detail.GetString();
    EXPECT_NE(detail.Find("0.30000 x 10] = 0.42462 >  0.25340"), -1) << detail.GetString();

    // A new size for the picked inner side bundle (tied), then for every
    // inner bundle: the bundles take #10 and keep their ties, the rows
    // still count the two ties' legs (a size change dropped the tie: 2.7
    // went 1 -> 0 and the legs along the width 0.5068 -> 0.2534).
    const long bar10 = REBAR_ID("#10");
    for (const char* range : {"x2", "全部,非角隅"}) {
        SCOPED_TRACE(range);
        ASSERT_EQ(f.driver.run_script(std::string("set 2.5 更動範圍=") + range), "");
        ASSERT_EQ(f.driver.run_script("set 2.6 其它主筋=#10"), "");
        const CEdge_Rebar& side = rect->get_side_bars();
        ASSERT_EQ(side.inq_bundles(), 4);
        EXPECT_EQ(side.mo_Bundles[1].mo_Bars, std::vector<long>{bar10});
        for (size_t i : {1u, 2u}) EXPECT_EQ(side.mo_Bundles[i].ml_Tie, 1) << i;
        const std::string after = f.driver.show();
        EXPECT_NE(after.find("2.7 繫筋 = 1"), std::string::npos) << after;
        EXPECT_NE(after.find("Shear33圍束 = 0.5068  <  0.6900"), std::string::npos) << after;
    }
    EXPECT_EQ(rect->get_side_bars().mo_Bundles[2].mo_Bars, std::vector<long>{bar10});
    f.driver.run_script("end");
}

// The hoop legs' spacing hx (no held bar farther than 35 cm from the next
// along a face): the editor's row and the sheet's check say the same. The
// 40 x 60 drawing, cover 4, #4 hoops, #8 bars: along the width 40 −
// 2 (4 + 1.27 + 2.54/2) = 26.92 between the corners (3 bundles, the middle
// untied: hx 26.9); along the depth 60 − 13.08 = 46.92 over 4 bundles, pitch
// 15.64: with both inner bundles tied hx 15.6, with none 46.9 > 35.
TEST(DrawnColumnPick, TheHoopLegSpacingRowSaysWhatTheCheckSays) {
    fixture f;
    auto* table = static_cast<CKT_DrawGrid_Column*>(f.drawing->get_ancestor(RUNTIME_CLASS(CKT_DrawGrid_Column)));
    ASSERT_NE(table, nullptr);
    auto* rect = new CKT_DrawColumns_RECT;
    ASSERT_EQ(table->add_record(rect), 1);
    rect->init_data(f.building->get_floor("2F"), 2, "C9");
    rect->set_dimension(40.0, 60.0);
    const long bar8 = REBAR_ID("#8"), hoop4 = REBAR_ID("#4");
    rect->get_end_bars().init_rebar(bar8, 3);
    rect->get_side_bars().init_rebar(bar8, 4);
    for (int z = 0; z < 3; ++z) rect->get_stirrup(z) = CVORN_Stirrup(1, hoop4, z == 2 ? 15.0 : 10.0);
    rect->set_Av_s(0.10f, 0.10f);
    const struct {
        const char* what;
        int tied;
        const char* row;
        bool ok;
    } cases[] = {
        {"inner side bundles tied", 1, "hx繫筋心距 = 寬向 26.9, 深向 15.6 <= 35 ...OK", true},
        {"no cross tie", 0, "hx繫筋心距 = 寬向 26.9, 深向 46.9 > 35 ...NG", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (size_t i : {1u, 2u}) rect->get_side_bars().mo_Bundles[i].ml_Tie = c.tied;
        KTUI_set_selection({{rect, rect->get_serial()}});
        ASSERT_EQ(f.driver.run_script("run CCmd3_DrawColumns_Edit_Rebar"), "");
        const std::string rows = f.driver.show();
        EXPECT_NE(rows.find(c.row), std::string::npos) << rows;
        f.driver.run_script("end");
        CString summary, detail;
        rect->check_shear(summary, detail);
        const std::string said = std::string("繫筋心距 hx (21.6.4.2): ") + (c.row + std::string("hx繫筋心距 = ").size());
        EXPECT_NE(detail.str().find(said), std::string::npos) << detail.GetString();
        EXPECT_EQ(summary.Find("繫筋心距 hx: ") != -1, !c.ok) << summary.GetString();
    }
}

}  // namespace drawn_column_pick_test
