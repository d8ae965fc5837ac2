// The display options ("DispOpt") on four views without windows: the
// working copy and where it goes, the click into another view, undo of
// every view, the profile per style, the two-word arguments and the
// display-name format steps; the beam drawings' one switch (1.2 梁圖 and the
// drawings' node) and an old profile's node.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CCmd3Structure_DisplayOption.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Brace.h"
#include "CKT_Building.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_view.h"
#include "KTUI_views.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace display_option_test {

// A view without a window: its style and its own options.
class fake_view : public KTUI_View {
public:
    explicit fake_view(const char* style) : m_style(style) { m_options.profile_io(style, 0); }
    CString get_view_style() const override { return m_style; }
    bool set_view_style(const char*) override { return false; }
    CVORN_DisplayOption* get_display_option() const override { return &m_options; }
    CKT_Structure_DisplayOption& options() { return m_options; }

private:
    CString m_style;
    mutable CKT_Structure_DisplayOption m_options;
};

class DisplayOption : public ::testing::Test {
protected:
    void SetUp() override {
        m_building = vorn_test::model_builder().story("2F", 300).story("1F", 400).dummy_base().build();
        for (const char* name : {"B1", "B2"}) {
            auto* b = new CKT_Beam_RC;
            b->set_name(name);
            m_building->get_floor("2F")->get_Beams().add_record(b);
        }
        for (const char* style : {"view.ISO", "view.XOY", "view.XOZ", "view.YOZ"})
            m_views.push_back(std::make_unique<fake_view>(style));
        // Told apart: the plan view shows beam names, the others do not.
        for (auto& v : m_views) v->options().mbBeam_Name = 0;
        view(1).options().mbBeam_Name = 1;
        std::vector<KTUI_View*> list;
        for (auto& v : m_views) list.push_back(v.get());
        KTUI_install_views(list, &view(1));
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
        // The structure module fills the formats as it is set up; this test
        // has no module.
        if (CKT_Beam::mo_DisplayName_Formats.empty()) {
            CKT_Beam::mo_DisplayName_Formats = {"%name%", "%name%(%section%)"};
            CKT_Beam::mo_DisplayName_Titles = {"1梁名", "2梁名(斷面)"};
        }
        m_beam_format = CKT_Beam::ml_DisplayName_Format_ID;
        m_wall_format = CKT_Wall::ml_DisplayName_FormatID;
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        KTUI_install_views({}, nullptr);
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        CKT_Beam::set_DisplayName_Format_ID(m_beam_format);
        CKT_Wall::ml_DisplayName_FormatID = m_wall_format;
    }
    fake_view& view(size_t k) { return *m_views[k]; }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd3Structure_DisplayOption* cmd() {
        return dynamic_cast<CCmd3Structure_DisplayOption*>(CKTUI_Manager::get()->active_command());
    }
    // Per view "line/3D name" of the columns and beams: "1/0 1" ...
    std::string members() {
        std::string s;
        for (auto& v : m_views) {
            const CKT_Structure_DisplayOption& o = v->options();
            s += std::to_string(o.mbColumn_Line) + std::to_string(o.mbBeam_Line) + std::to_string(o.mbBrace_Line) +
                 std::to_string(o.mbIsolator_Line) + "/" + std::to_string(o.mbColumn_3D) +
                 std::to_string(o.mbBeam_3D) + std::to_string(o.mbBrace_3D) + std::to_string(o.mbIsolator_3D) +
                 " " + std::to_string(o.mbBeam_Name) + ";";
        }
        return s;
    }

    std::unique_ptr<CKT_Building> m_building;
    std::vector<std::unique_ptr<fake_view>> m_views;
    vorn::DialogDriver m_driver;
    long m_beam_format = 0, m_wall_format = 0;
};

TEST_F(DisplayOption, TwoWordArgumentsSetLinesOrSolids) {
    // The views start apart: the plan's names on, its members drawn by
    // their preset.
    for (auto& v : m_views) {
        CKT_Structure_DisplayOption& o = v->options();
        o.mbColumn_Line = o.mbBeam_Line = o.mbBrace_Line = o.mbIsolator_Line = 0;
        o.mbColumn_3D = o.mbBeam_3D = o.mbBrace_3D = o.mbIsolator_3D = 0;
    }
    const std::string start = members();
    struct Case {
        const char* args;
        bool refused;
        const char* after;
    } cases[] = {
        // Every view takes the active (plan) view's options, lines set.
        {"line all", false, "1111/0000 1;1111/0000 1;1111/0000 1;1111/0000 1;"},
        {"3D ALL", false, "0000/1111 1;0000/1111 1;0000/1111 1;0000/1111 1;"},
        {"3d,all", false, "0000/1111 1;0000/1111 1;0000/1111 1;0000/1111 1;"},
        // Without "all": the active view alone.
        {"line one", false, "0000/0000 0;1111/0000 1;0000/0000 0;0000/0000 0;"},
        {"line", true, nullptr},
        {"line all more", true, nullptr},
        {"solid all", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        std::vector<std::unique_ptr<CKT_Structure_DisplayOption>> saved;
        for (auto& v : m_views) {
            saved.push_back(std::make_unique<CKT_Structure_DisplayOption>());
            saved.back()->copy(&v->options());
        }
        const std::string error = run(std::string("run CCmd3Structure_DisplayOption ") + c.args);
        EXPECT_EQ(cmd(), nullptr);
        if (c.refused) {
            EXPECT_NE(error.find("NG: args, CCmd3Structure_DisplayOption::DoCmd_by_args"), std::string::npos) << error;
            EXPECT_EQ(members(), start);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(members(), c.after);
        }
        for (size_t k = 0; k < m_views.size(); ++k) view(k).options().copy(saved[k].get());
    }
    // The arguments count as no change: nothing written to the profile.
    EXPECT_EQ(ini_read("view.XOY", "mbBeam_Line", "none", nullptr), "none");
    EXPECT_EQ(ini_read("view.ISO", "mbColumn_3D", "none", nullptr), "none");
}

TEST_F(DisplayOption, AChangeReachesTheEditedViewOrEveryViewAndAClickMovesTheEditing) {
    ASSERT_EQ(run("run CCmd3Structure_DisplayOption"), "");
    ASSERT_NE(cmd(), nullptr);
    EXPECT_EQ(cmd()->edited(), 1);
    EXPECT_EQ(cmd()->working().mbBeam_Name, 1);
    ASSERT_EQ(run("set 4.6 3D=1"), "");
    EXPECT_EQ(view(1).options().mbBeam_3D, 1);
    EXPECT_EQ(view(0).options().mbBeam_3D, 0);
    // A click into the iso view: the dialog shows its options.
    KTUI_set_active_view(&view(0));
    EXPECT_EQ(cmd()->LBD(0, nullptr), 2);
    EXPECT_EQ(cmd()->edited(), 0);
    EXPECT_EQ(cmd()->working().mbBeam_Name, 0);
    EXPECT_EQ(cmd()->working().mbBeam_3D, 0);
    ASSERT_EQ(run("set 4.1 Name=1"), "");
    EXPECT_EQ(view(0).options().mbBeam_Name, 1);
    EXPECT_EQ(view(2).options().mbBeam_Name, 0);
    // A click into the edited view changes nothing.
    EXPECT_EQ(cmd()->LBD(0, nullptr), 0);
    // All views: the iso view's options everywhere; the plan view still
    // draws a plan.
    view(1).options().mb_Plan = 1;
    ASSERT_EQ(run("set 1.1 All Views=1"), "");
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(view(k).options().mbBeam_Name, 1) << k;
        EXPECT_EQ(view(k).options().mbBeam_3D, 0) << k;
        EXPECT_EQ(view(k).options().mb_Plan, k == 1 ? 1 : 0) << k;
    }
}

TEST_F(DisplayOption, UndoGivesEveryViewItsOptionsAtTheStart) {
    ASSERT_EQ(run("run CCmd3Structure_DisplayOption\nset 4.6 3D=1"), "");
    KTUI_set_active_view(&view(2));
    cmd()->LBD(0, nullptr);
    ASSERT_EQ(run("set 3.7 3D=1"), "");
    EXPECT_EQ(view(1).options().mbBeam_3D, 1);
    EXPECT_EQ(view(2).options().mbColumn_3D, 1);
    EXPECT_EQ(cmd()->MBD(0, nullptr), 0);
    EXPECT_EQ(view(1).options().mbBeam_3D, 0);
    EXPECT_EQ(view(2).options().mbColumn_3D, 0);
    EXPECT_EQ(view(1).options().mbBeam_Name, 1);
    // The button does the same.
    ASSERT_EQ(run("set 3.7 3D=1\npress 放棄"), "");
    EXPECT_EQ(view(2).options().mbColumn_3D, 0);
}

TEST_F(DisplayOption, EndingAfterAChangeWritesEveryViewUnderItsStyle) {
    for (const char* style : {"view.ISO", "view.XOY", "view.YOZ"})
        for (const char* key : {"mbBeam_Name", "mbBeam_3D"}) ini_write(style, key, nullptr, "%s", "7");
    ASSERT_EQ(run("run CCmd3Structure_DisplayOption\nend"), "");
    EXPECT_EQ(ini_read("view.XOY", "mbBeam_Name", "none", nullptr), "7");
    ASSERT_EQ(run("run CCmd3Structure_DisplayOption\nset 4.6 3D=1\nabort"), "");
    EXPECT_EQ(ini_read("view.XOY", "mbBeam_3D", "none", nullptr), "1");
    EXPECT_EQ(ini_read("view.XOY", "mbBeam_Name", "none", nullptr), "1");
    EXPECT_EQ(ini_read("view.ISO", "mbBeam_3D", "none", nullptr), "0");
    EXPECT_EQ(ini_read("view.YOZ", "mbBeam_Name", "none", nullptr), "0");
    // Loaded again, the plan view has what it was given.
    fake_view again("view.XOY");
    EXPECT_EQ(again.options().mbBeam_3D, 1);
}

TEST_F(DisplayOption, TheBeamFormatRenamesHiddenBeamsAndStoresTheWallsChoice) {
    std::vector<CKT_Beam*> beams;
    for (CKT_Beam* b : m_building->get_floor("2F")->get_Beams().get_list()) beams.push_back(b);
    beams[1]->set_mmVisible(0);
    ASSERT_EQ(run("run CCmd3Structure_DisplayOption\nset 6.2 格式=#2"), "");
    // The wall format alone: the beams keep their names.
    EXPECT_EQ(CKT_Wall::ml_DisplayName_FormatID, 2);
    CKT_Wall::ml_DisplayName_FormatID = 0;
    ASSERT_EQ(run("set 4.3 Name.格式=#1"), "");
    EXPECT_EQ(CKT_Beam::ml_DisplayName_Format_ID, 1);
    EXPECT_EQ(CKT_Wall::ml_DisplayName_FormatID, 2);
    for (CKT_Beam* b : beams) {
        const std::string name = b->get_Display_Name()->get_string().str();
        EXPECT_NE(name.find(b->get_name().str() + "("), std::string::npos) << name;
    }
}

// The brace and wall formats rename every brace and wall, hidden ones too:
// a brace by its name, group and section as a column is; a wall, which has
// no group, by its name and its shell section.
TEST_F(DisplayOption, TheBraceAndWallFormatsRenameEveryBraceAndWall) {
    const long brace_format = CKT_Brace::ml_DisplayName_Format_ID;
    CKT_Floor& story = *m_building->get_floor("2F");
    auto* brace = new CKT_Brace;
    brace->set_name("BR1");
    brace->set_pFrame_Section(vorn_test::add_frame_section_rect(*m_building, "B30X40", 30, 40));
    story.get_Braces().add_record(brace);
    brace->set_mmVisible(0);
    auto* wall = new CKT_Wall;
    wall->set_name("W1");
    story.get_Walls().add_record(wall);
    struct row {
        const char* statement;
        const char* brace;
        const char* wall;
    };
    // Format ids: the brace's "2名稱(斷面)" and "6群組,名稱" (no group: the
    // name alone); the wall's "分析(斷面)" (no shell section) and "群組".
    for (const row& r : {row{"set 5.2 格式=#1\nset 6.2 格式=#1", "BR1(30X40)", "W1()"},
                         row{"set 5.2 格式=#5\nset 6.2 格式=#2", "BR1", "W1"},
                         row{"set 5.2 格式=#4\nset 6.2 格式=#0", "30X40", "W1"}}) {
        SCOPED_TRACE(r.statement);
        ASSERT_EQ(run(std::string("run CCmd3Structure_DisplayOption\n") + r.statement + "\nend"), "");
        EXPECT_EQ(brace->get_Display_Name()->get_string(), r.brace);
        EXPECT_EQ(wall->get_Display_Name()->get_string(), r.wall);
    }
    CKT_Brace::set_DisplayName_Format_ID(brace_format);
}

// ---- the beam drawings' switch -----------------------------------------------------------------

// Whether the view, drawn with its options, shows the beam drawings.
int drawn_in(fake_view& v, CKT_DrawCtl_Beam& control) {
    CVORN_DisplayOption* before = CVORN_DisplayOption::mp_Active;
    CVORN_DisplayOption::mp_Active = v.get_display_option();
    const int shown = control.is_visible();
    CVORN_DisplayOption::mp_Active = before;
    return shown;
}

constexpr int kBeamDrawings = CKT_Structure_DisplayOption::DrawCtl_Beam;

TEST_F(DisplayOption, OneSwitchShowsTheBeamDrawings12AndTheirNodeAgree) {
    CKT_DrawCtl_Beam& control = *m_building->get_DrawCtl_Beam();
    view(0).options().mo_DrawCtl[kBeamDrawings] = 0;
    // 1.2 梁圖 of the plan view (the active one) off and on: the view hides
    // and shows them, the drawings' node agrees, the profile keeps it; the
    // iso view keeps its own.
    for (int on : {0, 1, 0, 1}) {
        SCOPED_TRACE(on);
        ASSERT_EQ(run("run CCmd3Structure_DisplayOption\nset 1.2 梁圖=" + std::to_string(on) + "\nend"), "");
        EXPECT_EQ(view(1).options().mo_DrawCtl[kBeamDrawings], on);
        EXPECT_EQ(control.get_mmVisible(), on);
        EXPECT_EQ(drawn_in(view(1), control), on);
        EXPECT_EQ(drawn_in(view(0), control), 0);
        EXPECT_EQ(ini_read("view.XOY", "ID_DrawCtl_Beam", "", nullptr), std::to_string(on).c_str());
    }
    // Undone, the node takes the switch back with the view.
    ASSERT_EQ(run("run CCmd3Structure_DisplayOption\nset 1.2 梁圖=0"), "");
    EXPECT_EQ(control.get_mmVisible(), 0);
    ASSERT_EQ(run("press 放棄\nend"), "");
    EXPECT_EQ(view(1).options().mo_DrawCtl[kBeamDrawings], 1);
    EXPECT_EQ(control.get_mmVisible(), 1);
    // The node switched (the tree): the drawings off and on in every view,
    // kept in the profile.
    for (int on : {0, 1, 0}) {
        SCOPED_TRACE(on);
        control.set_visible(on, 0);
        for (size_t k = 0; k < 4; ++k) {
            EXPECT_EQ(view(k).options().mo_DrawCtl[kBeamDrawings], on) << k;
            EXPECT_EQ(drawn_in(view(k), control), on) << k;
        }
        EXPECT_EQ(control.get_mmVisible(), on);
        EXPECT_EQ(ini_read("view.XOZ", "ID_DrawCtl_Beam", "", nullptr), std::to_string(on).c_str());
    }
    // Drawings made: shown in the active view, the others keep theirs.
    control.show_drawings();
    EXPECT_EQ(drawn_in(view(1), control), 1);
    EXPECT_EQ(drawn_in(view(0), control), 0);
    EXPECT_EQ(control.get_mmVisible(), 1);
    // Another view made active: the node is its switch.
    KTUI_set_active_view(&view(0));
    EXPECT_EQ(drawn_in(view(0), control), 0);
    EXPECT_EQ(control.get_mmVisible(), 0);
    control.show_drawings();
    EXPECT_EQ(view(0).options().mo_DrawCtl[kBeamDrawings], 1);
    EXPECT_EQ(drawn_in(view(0), control), 1);
    EXPECT_EQ(ini_read("view.ISO", "ID_DrawCtl_Beam", "", nullptr), "1");
    EXPECT_EQ(view(2).options().mo_DrawCtl[kBeamDrawings], 0);
    // The settings written keep no flag of their own.
    ASSERT_EQ(control.profile_io(1), 1);
    EXPECT_EQ(ini_read("DrawCtl_Beam", "node", "none", nullptr), "none");
}

TEST_F(DisplayOption, AnOldProfilesNodeBecomesTheActiveViewsSwitchOnce) {
    for (int node : {0, 1}) {
        SCOPED_TRACE(node);
        ini_write("DrawCtl_Beam", "node", nullptr, "%d", node);
        ini_write("view.XOY", "ID_DrawCtl_Beam", nullptr, "%d", 1 - node);
        view(1).options().mo_DrawCtl[kBeamDrawings] = 1 - node;
        CKT_Building building;
        building.load_settings();
        CKT_DrawCtl_Beam& control = *building.get_DrawCtl_Beam();
        EXPECT_EQ(view(1).options().mo_DrawCtl[kBeamDrawings], node);
        EXPECT_EQ(control.get_mmVisible(), node);
        EXPECT_EQ(drawn_in(view(1), control), node);
        EXPECT_EQ(ini_read("view.XOY", "ID_DrawCtl_Beam", "", nullptr), std::to_string(node).c_str());
        EXPECT_EQ(ini_read("DrawCtl_Beam", "node", "none", nullptr), "none");
        // Taken once: a building read afterwards takes the switch as it is.
        view(1).options().mo_DrawCtl[kBeamDrawings] = 1 - node;
        CKT_Building next;
        next.load_settings();
        next.save_settings();
        EXPECT_EQ(view(1).options().mo_DrawCtl[kBeamDrawings], 1 - node);
        EXPECT_EQ(next.get_DrawCtl_Beam()->get_mmVisible(), 1 - node);
        EXPECT_EQ(ini_read("DrawCtl_Beam", "node", "none", nullptr), "none");
    }
    // Read before there are views (talm reads its settings first): the
    // value waits for the first view in force; a switch the user sets first
    // drops it.
    for (bool chosen : {false, true}) {
        SCOPED_TRACE(chosen);
        ini_write("DrawCtl_Beam", "node", nullptr, "%d", 1);
        view(1).options().mo_DrawCtl[kBeamDrawings] = 0;
        std::vector<KTUI_View*> list;
        for (auto& v : m_views) list.push_back(v.get());
        KTUI_install_views({}, nullptr);
        CVORN_DisplayOption* before = CVORN_DisplayOption::mp_Active;
        CVORN_DisplayOption::mp_Active = nullptr;
        CKT_Building early;
        early.load_settings();
        early.save_settings();
        CVORN_DisplayOption::mp_Active = before;
        EXPECT_EQ(ini_read("DrawCtl_Beam", "node", "none", nullptr), "1");
        KTUI_install_views(list, &view(1));
        CKT_DrawCtl_Beam& control = *early.get_DrawCtl_Beam();
        if (chosen) {
            CKTUI_Manager::get()->set_database(&early);
            ASSERT_EQ(run("run CCmd3Structure_DisplayOption\nset 1.3 柱圖=1\nend"), "");
            CKTUI_Manager::get()->set_database(m_building.get());
        }
        EXPECT_EQ(drawn_in(view(1), control), chosen ? 0 : 1);
        EXPECT_EQ(view(1).options().mo_DrawCtl[kBeamDrawings], chosen ? 0 : 1);
        EXPECT_EQ(ini_read("DrawCtl_Beam", "node", "none", nullptr), "none");
    }
}

}  // namespace display_option_test
