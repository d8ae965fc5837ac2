// The model views with the UI manager: the active view's display options in
// force while command code runs (and only then), a view that is drawing
// keeping its own, the active view changed during a command, the styles'
// names.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CVORN_DisplayOption.h"
#include "KTUI_view.h"
#include "KTUI_views.h"

namespace views_test {

class test_view : public KTUI_View {
public:
    explicit test_view(const char* style) : mo_Style(style) {}
    CString get_view_style() const override { return mo_Style; }
    bool set_view_style(const char* style) override {
        const CString name = KTUI_view_style_of(style);
        if (name.IsEmpty()) return false;
        mo_Style = name;
        return true;
    }
    CVORN_DisplayOption* get_display_option() const override { return &mo_Options; }

private:
    CString mo_Style;
    mutable CVORN_DisplayOption mo_Options;
};

// What the command saw: the options in force as it ran, and after it made
// the second view active.
CVORN_DisplayOption* g_seen = nullptr;
CVORN_DisplayOption* g_after_switch = nullptr;
KTUI_View* g_switch_to = nullptr;

class CCmd3_Test_Views : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Views)
public:
    long DoCmd() override {
        g_seen = CVORN_DisplayOption::mp_Active;
        if (g_switch_to) KTUI_set_active_view(g_switch_to);
        g_after_switch = CVORN_DisplayOption::mp_Active;
        return 1;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_Test_Views, CCmd3)

struct views_fixture : ::testing::Test {
    test_view iso{"view.ISO"}, plan{"view.XOY"};
    void SetUp() override {
        g_seen = g_after_switch = nullptr;
        g_switch_to = nullptr;
        CVORN_DisplayOption::mp_Active = nullptr;
        KTUI_install_views({&iso, &plan}, nullptr);
    }
    void TearDown() override {
        KTUI_install_views({}, nullptr);
        CVORN_DisplayOption::mp_Active = nullptr;
    }
};

}  // namespace views_test

using namespace views_test;

TEST_F(views_fixture, TheActiveViewsOptionsAreInForceWhileACommandRunsAndOnlyThen) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ASSERT_EQ(KTUI_get_views().size(), 2u);
    EXPECT_EQ(KTUI_get_active_view(), &iso) << "without a choice the first view is active";
    EXPECT_EQ(KTUI_active_view_options(), iso.get_display_option());

    EXPECT_EQ(ui->call_UIM_CMD("CCmd3_Test_Views"), 1);
    EXPECT_EQ(g_seen, iso.get_display_option());
    EXPECT_EQ(CVORN_DisplayOption::mp_Active, nullptr) << "taken back as the command returns";

    KTUI_set_active_view(&plan);
    EXPECT_EQ(ui->call_UIM_CMD("CCmd3_Test_Views"), 1);
    EXPECT_EQ(g_seen, plan.get_display_option());

    // A view not installed is never made active.
    test_view stranger("view.YOZ");
    KTUI_set_active_view(&stranger);
    EXPECT_EQ(KTUI_get_active_view(), &plan);
}

TEST_F(views_fixture, AViewThatIsDrawingKeepsItsOwnOptions) {
    // A view draws (its set active) and a record's drawing runs command code.
    CVORN_DisplayOption* drawing = plan.get_display_option();
    CVORN_DisplayOption::mp_Active = drawing;
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("CCmd3_Test_Views"), 1);
    EXPECT_EQ(g_seen, drawing);
    EXPECT_EQ(CVORN_DisplayOption::mp_Active, drawing) << "the drawing view's set stays after the call";
}

TEST_F(views_fixture, AViewMadeActiveDuringACommandPutsItsOptionsInForceAtOnce) {
    g_switch_to = &plan;
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("CCmd3_Test_Views"), 1);
    EXPECT_EQ(g_seen, iso.get_display_option());
    EXPECT_EQ(g_after_switch, plan.get_display_option());
    EXPECT_EQ(CVORN_DisplayOption::mp_Active, nullptr);
    EXPECT_EQ(KTUI_get_active_view(), &plan);
}

TEST_F(views_fixture, WithoutViewsNoOptionsArePutInForce) {
    KTUI_install_views({}, nullptr);
    EXPECT_TRUE(KTUI_get_views().empty());
    EXPECT_EQ(KTUI_get_active_view(), nullptr);
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("CCmd3_Test_Views"), 1);
    EXPECT_EQ(g_seen, nullptr);
}

TEST(ViewStyles, ATextNamesAStyleByItsNameOrItsLastWordInAnyCase) {
    const struct {
        const char* text;
        const char* style;
    } cases[] = {
        {"XOY", "view.XOY"}, {"xoz", "view.XOZ"},  {"view.yoz", "view.YOZ"}, {"XYZ", "view.ISO"},
        {"iso", "view.ISO"}, {" XOY ", "view.XOY"}, {"XOY XOZ", ""},         {"", ""},
        {"view.", ""},       {"plan", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(KTUI_view_style_of(c.text), CString(c.style)) << "\"" << c.text << "\"";
}
