// The design of picked columns driven as the views drive it: left clicks on
// columns (through the framework's view events, with a pick tester in place
// of the view) make the same pick steps as "members=", the picked columns
// are highlighted until taken back or the command ends, and the main button
// designs exactly them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CCmd.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Curve.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_HighlightCtl.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "model_builder.h"
#include "s3d_forces.h"
#include "small_buildings.h"
#include "temp_dir.h"

namespace {

// Story 2F (400) with RC columns C1, C2, C3 (50 x 50, fc' 280, fy 4200)
// and their forces; the UI manager works on it.
struct three_columns {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("2F", 400).dummy_base().build();
    three_columns() {
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        CKT_Building& b = *building;
        CKT_Material* material = vorn_test::add_material(b, "C280", 280, 4200);
        auto* section = vorn_test::add_frame_section_rect(b, "C50X50", 50, 50);
        section->set_pMaterial(material);
        const double at[3][2] = {{0, 0}, {800, 0}, {1600, 0}};
        vorn_test::add_three_columns(b, section, at);
        vorn_test::use_model_folder(b, dir);
        vorn_test::attach_s3d_text(b, dir, "forces.s3d",
                                   vorn_test::s3d_head() + "\n[COLUMN FORCES.2F]\n" +
                                       vorn_test::column_rows("C1", vorn_test::column_rows_of::c1_2F) +
                                       vorn_test::column_rows("C2", vorn_test::column_rows_of::c2_2F) +
                                       vorn_test::column_rows("C3", vorn_test::column_rows_of::c2_2F));
        // Each test starts from the highlight's own look.
        WritePrivateProfileStringKT("CCmd3Structure_Design_Column_RC_Rectangle", "highlight.color", nullptr, nullptr);
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(building.get());
        ui->set_report_folder(dir.path().string());
        ui->clear_records();
        vorn::MessageService::get().reset();
    }
    ~three_columns() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        CVORN_Capacity_Control::get_control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
    CKT_Column_RC* column(const char* name) {
        return dynamic_cast<CKT_Column_RC*>(building->get_floor("2F")->get_column(name));
    }
};

// What the view under the mouse would hit.
class listed_hits : public record_pick_tester {
public:
    explicit listed_hits(std::vector<CRecord*> hits) : m_hits(std::move(hits)) {}
    bool test(CRecord& record, CHit& hit) override {
        for (size_t k = 0; k < m_hits.size(); ++k)
            if (m_hits[k] == &record) {
                hit.md_Distance = static_cast<double>(k);
                return true;
            }
        return false;
    }

private:
    std::vector<CRecord*> m_hits;
};

long click(KTUI_Mouse button, std::vector<CRecord*> under) {
    listed_hits tester(std::move(under));
    pick_tester_scope scope(&tester);
    const double at[3] = {0, 0, 0};
    return KTUI_mouse_event(button, 0, at);
}

std::vector<float> axis_colour(CKT_Column_RC* c) {
    float rgb[3];
    c->get_curve1()->get_color(rgb[0], rgb[1], rgb[2]);
    return {rgb[0], rgb[1], rgb[2]};
}

std::vector<float> highlight_colour() {
    const CTALM_Entity_Attribute& a = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    return {a.mf_Red, a.mf_Green, a.mf_Blue};
}

}  // namespace

TEST(PickedColumnsInTheView, ClicksMakePickStepsThatAreLitAndDesigned) {
    three_columns f;
    CKT_Column_RC *c1 = f.column("C1"), *c2 = f.column("C2"), *c3 = f.column("C3");
    const std::vector<float> own = axis_colour(c1);
    ASSERT_NE(own, highlight_colour());
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3Structure_Design_Column_RC_Rectangle"), KTUI_CMD_STAY);
    CCmd* cmd = ui->active_command();
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    // The group "7. Highlight" with the highlight attribute's rows.
    EXPECT_NE(driver.show().find("7. Highlight"), std::string::npos) << driver.show();
    // A click on nothing beeps; a click on a column's drawing picks the
    // column, not what is drawn below it.
    EXPECT_EQ(click(KTUI_Mouse::LBD, {}), 0);
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);
    EXPECT_EQ(click(KTUI_Mouse::LBD, {c1->get_curve1(), c1}), KTUI_CMD_STAY);
    EXPECT_EQ(click(KTUI_Mouse::LBD, {c3}), KTUI_CMD_STAY);
    EXPECT_EQ(cmd->dlg_get_title(), "單柱設計, num=2");
    EXPECT_EQ(axis_colour(c1), highlight_colour());
    EXPECT_EQ(axis_colour(c3), highlight_colour());
    EXPECT_EQ(axis_colour(c2), own);
    // The middle button takes C3 back and gives it its own colour again.
    EXPECT_EQ(click(KTUI_Mouse::MBD, {}), 1);
    EXPECT_EQ(axis_colour(c3), own);
    EXPECT_EQ(click(KTUI_Mouse::LBD, {c2}), KTUI_CMD_STAY);
    EXPECT_TRUE(driver.show().find("2.1 柱名 = 2F  (C1,C2)\n") != std::string::npos) << driver.show();
    // A new highlight colour reaches the held columns at once.
    EXPECT_EQ(driver.set("顏色", "0,1,1"), "");
    EXPECT_EQ(axis_colour(c2), (std::vector<float>{0, 1, 1}));
    EXPECT_EQ(driver.set("1.4 組合載重", "1"), "");
    EXPECT_EQ(driver.press("計算"), "");
    EXPECT_TRUE(c1->is_designed());
    EXPECT_TRUE(c2->is_designed());
    EXPECT_FALSE(c3->is_designed());
    // Still held after the design; the end of the command lets go.
    EXPECT_EQ(axis_colour(c1), (std::vector<float>{0, 1, 1}));
    ui->end_all_commands();
    EXPECT_EQ(axis_colour(c1), own);
    EXPECT_EQ(axis_colour(c2), own);
}

TEST(PickedColumnsInTheView, HandedMembersAreHeldAsPicksAre) {
    three_columns f;
    CKT_Column_RC* c2 = f.column("C2");
    const std::vector<float> own = axis_colour(c2);
    ASSERT_EQ(CKTUI_Manager::get()->run_command("CCmd3Structure_Design_Column_RC_Rectangle", {c2, c2}), KTUI_CMD_STAY);
    // Picked twice: two steps, taken back one at a time.
    EXPECT_EQ(axis_colour(c2), highlight_colour());
    EXPECT_EQ(click(KTUI_Mouse::MBD, {}), 1);
    EXPECT_EQ(axis_colour(c2), highlight_colour());
    EXPECT_EQ(click(KTUI_Mouse::MBD, {}), 1);
    EXPECT_EQ(axis_colour(c2), own);
    EXPECT_EQ(click(KTUI_Mouse::MBD, {}), 0);
}
