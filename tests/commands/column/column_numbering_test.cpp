// The automatic column numbering command: another floor group made the
// standard through its row's request and "1.set active", the standard
// floor numbered first and its names carried along the column lines, a
// column off every line numbered on its own story with a name free there;
// the standard group not ticked refused.
#include <gtest/gtest.h>

#include <cmath>

#include "CCmd3Structure_Assign_Column_Group_Auto.h"
#include "CKTUI_Manager.h"
#include "CKT_Group.h"
#include "DialogDriver.h"
#include "KTUI_popup_menu.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "floor_groups.h"
#include "private_profile.h"

namespace column_numbering_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

// 3F alone and 2F with 1F as column floor groups; columns at (0, 0) and
// (600, 0) on every story (1F also has the fixture's column far off).
struct stacked_columns {
    beam_test::Model m;
    vorn::DialogDriver driver;
    stacked_columns() {
        for (const char* s : {"3F", "2F", "1F"})
            for (double x : {0.0, 600.0}) m.column(s, x, 0, 50, 50);
        m.story("3F").floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 0, 0);
        m.story("2F").floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 1, 0);
        m.story("1F").floorgroup_set_id(RUNTIME_CLASS(CKT_Column), 1, 0);
        floorgroup_update(*m.building, RUNTIME_CLASS(CKT_Column));
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(m.building.get());
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
    }
    ~stacked_columns() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
        KTUI_reset_menus();
    }
    CCmd3Structure_Assign_Column_Group_Auto* cmd() {
        return dynamic_cast<CCmd3Structure_Assign_Column_Group_Auto*>(CKTUI_Manager::get()->active_command());
    }
    CString group_of(const char* story, double x, double y) {
        for (CKT_Column* c : m.story(story).get_Columns().get_list()) {
            const MKT_Vector3d p = c->get_end_IJ(1);
            if (std::fabs(p.x - x) < 1e-6 && std::fabs(p.y - y) < 1e-6)
                return c->get_mpGroup() ? c->get_mpGroup()->get_name() : CString("-");
        }
        return "<none>";
    }
    std::vector<std::string> captions() {
        std::vector<std::string> out;
        // The floor groups' rows are the last check rows.
        for (const CVORN_DlgRow& r : cmd()->dlg_rows())
            if (r.kind == DlgRowKind::checkbox) out.push_back(r.caption.str());
        if (out.size() > 2) out.erase(out.begin(), out.end() - 2);
        return out;
    }
};

}  // namespace

TEST(ColumnNumbering, AnotherStandardFloorNumbersFirstAndCarries) {
    stacked_columns t;
    const std::vector<CVORN_FloorGroup>& groups = *floorgroup_get(*t.m.building, RUNTIME_CLASS(CKT_Column));
    ASSERT_EQ(groups.size(), 2u);
    const std::string lower = groups[1].get_name().str(), upper = groups[0].get_name().str();
    ASSERT_EQ(t.driver.run_script("run CCmd3Structure_Assign_Column_Group_Auto\nset 串柱方法,1=4.NO,不串梁"), "");
    EXPECT_EQ(t.captions(), (std::vector<std::string>{upper + "   ...active", lower}));
    KTUI_push_menu_choice("1.set active");
    ASSERT_EQ(t.driver.run_script("request " + lower), "");
    EXPECT_EQ(t.captions(), (std::vector<std::string>{upper, lower + "   ...active"}));
    ASSERT_EQ(t.driver.run_script("press 4.1計算編號"), "") << CKTUI_Manager::get()->last_error().str();
    // 2F first: C01, carried up to 3F and down to 1F.
    for (const char* s : {"3F", "2F", "1F"}) {
        EXPECT_EQ(t.group_of(s, 0, 0), "C01") << s;
        EXPECT_EQ(t.group_of(s, 600, 0), "C01") << s;
    }
    // The column far off has a line of its own: numbered on 1F with the
    // first name free there.
    EXPECT_EQ(t.group_of("1F", -5000, -5000), "C02");
    // Run again: every column keeps its group, nothing to number.
    ASSERT_EQ(t.driver.run_script("press 4.1計算編號"), "");
    EXPECT_EQ(vorn::MessageService::get().last_box(), "編號報告\n  待編號柱數= 0\n");
    EXPECT_EQ(t.m.story("1F").get_Group_Columns()->get_count(), 2);
}

TEST(ColumnNumbering, StandardGroupNotTickedIsRefused) {
    stacked_columns t;
    const std::vector<CVORN_FloorGroup>& groups = *floorgroup_get(*t.m.building, RUNTIME_CLASS(CKT_Column));
    ASSERT_EQ(t.driver.run_script("run CCmd3Structure_Assign_Column_Group_Auto"), "");
    ASSERT_EQ(t.driver.set(groups[0].get_name().str() + "   ...active", "0"), "");
    EXPECT_EQ(t.driver.run_script("press 4.1計算編號"), "line 1: NG:雖已設定標準層,但尚未勾選,計算中止");
    EXPECT_EQ(t.group_of("2F", 0, 0), "-");
}

}  // namespace column_numbering_test
