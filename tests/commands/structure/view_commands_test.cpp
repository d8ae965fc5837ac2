// The view commands of the structure plug-in: "SetView" on the active view,
// "SetViewElevation_Up" and "_Down" stepping between the building's frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Frame.h"
#include "CVORN_DisplayOption.h"
#include "KTUI_view.h"
#include "KTUI_views.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "test_plugins.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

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
    // Mutable because get_display_option is const and still has to hand out a pointer through
    // which the options can be changed.
    mutable CVORN_DisplayOption mo_Options;
};

class ViewCommands : public ::testing::Test {
protected:
    // GoogleTest calls this once for each suite. FindObj and PlanDxf inherit it, so a full run
    // asks for the same plug-in three times, and the load has to bear being repeated.
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    void SetUp() override {
        m_building = vorn_test::model_builder().story("2F", 320).dummy_base().build();
        for (const char* name : {"A", "B", "C", "D"}) {
            auto* frame = new CKT_Frame;
            frame->set_name(name);
            // The test never deletes the frames. They are handed to the building here, and
            // m_frames keeps bare pointers in the order A, B, C, D, which is the order the step
            // tests count on.
            m_building->add_record(frame);
            m_frames.push_back(frame);
        }
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        // The manager and the message service are singletons that outlive a test. Command texts,
        // records and beeps left by an earlier test would otherwise be taken for this one's.
        ui->clear_records();
        vorn::MessageService::get().reset();
        // The second argument is the active view, so "SetView" acts on m_iso until a test calls
        // KTUI_set_active_view.
        KTUI_install_views({&m_iso, &m_plan}, &m_iso);
    }
    // Running commands end first, while the views and the building are still in place. Then the
    // manager gives up its pointers to both, because the fixture's members are destroyed after
    // TearDown and the manager lives on.
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        KTUI_install_views({}, nullptr);
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
    }
    // The frames shown, by name.
    std::string shown() const {
        std::string out;
        // Names are joined without a separator in the order of m_frames: A and C visible give
        // "AC", none visible gives an empty text.
        for (CKT_Frame* f : m_frames)
            if (f->get_mmVisible()) out += f->get_name().str();
        return out;
    }
    // Sets every frame, hiding those not named. The name is looked up as a part of the text, which
    // is exact only because frame names are single letters. An empty text hides them all.
    void show_only(const std::string& names) {
        for (CKT_Frame* f : m_frames) f->set_visible(names.find(f->get_name().str()) != std::string::npos, 1);
    }
    // Compares whole texts, so "SetViewElevation" is not found merely because
    // "SetViewElevation_Up" was called.
    bool sent(const char* text) const {
        for (const CString& t : CKTUI_Manager::get()->command_texts())
            if (t == text) return true;
        return false;
    }

    std::unique_ptr<CKT_Building> m_building;
    std::vector<CKT_Frame*> m_frames;
    test_view m_iso{"view.ISO"}, m_plan{"view.XOY"};
};

}  // namespace

TEST_F(ViewCommands, UpAndDownStepFromTheFirstVisibleFrameThatHasOneOnThatSide) {
    // Up goes towards A and Down towards D. With A and C visible, Up passes over A, which has
    // nothing above it, and steps from C to B; Down already succeeds from A and also gives B. At
    // the end of the row, as with A alone and Up, the frame stays and a beep sounds. With none
    // visible, Up starts at D and Down at A.
    const struct {
        const char* visible;
        const char* command;
        const char* after;
        bool beeps;
    } cases[] = {
        {"C", "SetViewElevation_Up", "B", false},
        {"C", "SetViewElevation_Down", "D", false},
        {"AC", "SetViewElevation_Up", "B", false},
        {"AC", "SetViewElevation_Down", "B", false},
        {"A", "SetViewElevation_Up", "A", true},
        {"A", "SetViewElevation_Down", "B", false},
        {"D", "SetViewElevation_Down", "D", true},
        {"D", "SetViewElevation_Up", "C", false},
        {"", "SetViewElevation_Up", "D", false},
        {"", "SetViewElevation_Down", "A", false},
    };
    for (const auto& c : cases) {
        show_only(c.visible);
        // Each row starts with empty lists, or a text or beep from the row before would satisfy or
        // spoil the checks below.
        CKTUI_Manager::get()->clear_records();
        vorn::MessageService::get().reset();
        EXPECT_NE(CKTUI_Manager::get()->call_UIM_CMD(c.command), KTUI_CMD_FAILED);
        // The whole list of visible frames is compared, so this also proves that the frames left
        // behind are hidden: from "AC" only B may remain.
        EXPECT_EQ(shown(), c.after) << c.command << " from " << c.visible;
        EXPECT_EQ(!vorn::MessageService::get().beeps().empty(), c.beeps) << c.command << " from " << c.visible;
        EXPECT_EQ(sent("SetViewElevation"), !c.beeps) << "the view is asked for the elevation after a step";
    }
}

TEST_F(ViewCommands, ABuildingWithoutFramesSaysSoAndChangesNothing) {
    auto bare = vorn_test::model_builder().story("2F", 320).dummy_base().build();
    CKTUI_Manager::get()->set_database(bare.get());
    CKTUI_Manager::get()->call_UIM_CMD("SetViewElevation_Down");
    const auto records = vorn::MessageService::get().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().text, "無立構圖");
    EXPECT_FALSE(sent("SetViewElevation"));
    // The local building dies when this test ends, before TearDown ends the commands, so the
    // manager is pointed back at the fixture's building.
    CKTUI_Manager::get()->set_database(m_building.get());
}

TEST_F(ViewCommands, SetViewGivesTheActiveViewTheStyleOfItsOneWord) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // The word is given in small letters and the style still comes out as "view.XOY", so case does
    // not matter.
    EXPECT_NE(ui->call_UIM_CMD("SetView xoy"), KTUI_CMD_FAILED) << ui->last_error().str();
    EXPECT_EQ(m_iso.get_view_style(), "view.XOY");
    EXPECT_EQ(m_plan.get_view_style(), "view.XOY");
    EXPECT_TRUE(sent("redraw 1 active"));
    bool told = false;
    for (const KTUI_Notification& n : ui->notifications()) told = told || n.wparam == 0xB0000;
    EXPECT_TRUE(told) << "the views are told the style changed";

    // The second view starts as "view.XOY", so turning it to "view.ISO" shows both that XYZ names
    // that style and that the command follows the active view.
    KTUI_set_active_view(&m_plan);
    EXPECT_NE(ui->call_UIM_CMD("SetView XYZ"), KTUI_CMD_FAILED);
    EXPECT_EQ(m_plan.get_view_style(), "view.ISO");
}

TEST_F(ViewCommands, SetViewRefusesNoWordSeveralWordsOrAStyleNoViewHas) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // One text has a word too many, the other a word that names no style. Both must fail before
    // the active view's style is touched.
    for (const char* text : {"SetView XOY XOZ", "SetView plan"}) {
        vorn::MessageService::get().reset();
        EXPECT_EQ(ui->call_UIM_CMD(text), KTUI_CMD_FAILED) << text;
        EXPECT_EQ(m_iso.get_view_style(), "view.ISO") << text;
    }
    // The loop ended with "SetView plan". Its messages are dropped so that the first record below
    // belongs to the call with two words.
    vorn::MessageService::get().reset();
    EXPECT_EQ(ui->call_UIM_CMD("SetView XOY XOZ"), KTUI_CMD_FAILED);
    const auto records = vorn::MessageService::get().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.front().text, "samples:\n  SetView XOY\n  SetView XOZ\n  SetView YOZ\n  SetView XYZ\n");
}

// ---- FindObj ----------------------------------------------------------------

#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CCmd.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"

namespace {

// Replaces the four-frame building with one of two stories holding beams. Tests here do not use
// shown() or show_only(), because m_frames still holds the frames added to the first building.
class FindObj : public ViewCommands {
protected:
    void SetUp() override {
        ViewCommands::SetUp();
        m_building = vorn_test::model_builder().story("3F", 320).story("2F", 320).dummy_base().build();
        CKT_Frame_Section* section = vorn_test::add_frame_section_rect(*m_building, "B40X60", 40, 60);
        CKT_Floor* top = m_building->get_floor("3F");
        CKT_Floor* low = m_building->get_floor("2F");
        double x = 0;
        // The names are added in an order that is neither by bytes (B10, B2, B5) nor by number
        // (B2, B5, B10), so a list in either order must have been sorted. Beams are 500 long and
        // start 1000 apart, so no two share a joint. Their height of 640 is two stories of 320.
        for (const char* name : {"B5", "B10", "B2"}) {
            const std::string n = name;
            vorn_test::add_line_member<CKT_Beam_RC>(
                *top, name, vorn_test::add_joint_at(*m_building, (n + "i").c_str(), {x, 0, 640}),
                vorn_test::add_joint_at(*m_building, (n + "j").c_str(), {x + 500, 0, 640}), section);
            x += 1000;
        }
        vorn_test::add_line_member<CKT_Beam_RC>(*low, "B1", vorn_test::add_joint_at(*m_building, "Li", {0, 0, 320}),
                                                vorn_test::add_joint_at(*m_building, "Lj", {500, 0, 320}), section);
        for (const char* name : {"A", "B"}) {
            auto* frame = new CKT_Frame;
            frame->set_name(name);
            m_building->add_record(frame);
        }
        // The base SetUp gave the manager the first building, which the assignment to m_building
        // destroyed. The new one must be set before a command runs.
        CKTUI_Manager::get()->set_database(m_building.get());
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    // Null when no command is active or no row has this caption; choices() and value() both test
    // for it.
    const CVORN_DlgRow* row(const char* caption) const {
        CCmd* cmd = CKTUI_Manager::get()->active_command();
        if (!cmd) return nullptr;
        for (const CVORN_DlgRow& r : cmd->dlg_rows())
            if (r.caption == caption) return &r;
        return nullptr;
    }
    // A missing row gives an empty list, just as a row without choices does.
    std::vector<std::string> choices(const char* caption) const {
        std::vector<std::string> out;
        if (const CVORN_DlgRow* r = row(caption))
            for (const CString& c : r->choices) out.push_back(c.str());
        return out;
    }
    // A missing row gives "(no row)", so a failed comparison tells it apart from a row whose value
    // is empty.
    std::string value(const char* caption) const {
        CCmd* cmd = CKTUI_Manager::get()->active_command();
        const CVORN_DlgRow* r = row(caption);
        return cmd && r ? cmd->dlg_row_value_text(r->id).str() : std::string("(no row)");
    }
    vorn::DialogDriver m_driver;
};

}  // namespace

TEST_F(FindObj, MembersAreListedByTheirEntriesBytesB10BeforeB2) {
    ASSERT_EQ(run("run FindObj\nset 樓層=3F\nset 類別=BEAM\n"), "");
    EXPECT_EQ(choices("物件"), (std::vector<std::string>{"B10", "B2", "B5"}));
    // The panel stays open between scripts, so only the story changes here and the kind is still
    // BEAM.
    ASSERT_EQ(run("set 樓層=2F\n"), "");
    EXPECT_EQ(choices("物件"), (std::vector<std::string>{"B1"}));
    ASSERT_EQ(run("set 類別=COLUMN\n"), "");
    EXPECT_TRUE(choices("物件").empty());
    EXPECT_EQ(choices("樓層"), (std::vector<std::string>{"3F", "2F"})) << "the stories without the base";
}

TEST_F(FindObj, TheStoredSelectionsComeBackAsThePanelStarts) {
    // The stored values are positions. With the stories 3F and 2F, "0" is 3F, while "-1" and "9"
    // lie outside the list and both give 2F. For the view, "0" and "1" both come back as
    // Cen-Window and "2" as No.
    const struct {
        const char *floor, *type, *show;
        const char *story, *kind, *view;
    } cases[] = {
        {"-1", "-1", "0", "2F", "BEAM", "Cen-Window"},
        {"9", "0", "2", "2F", "COLUMN", "No"},
        {"0", "2", "1", "3F", "BRACE", "Cen-Window"},
    };
    for (const auto& c : cases) {
        // The panel left by the row before is closed first, so that the next run starts a new one
        // after the values are written.
        CKTUI_Manager::get()->end_all_commands();
        ini_write("Dlg_Find_Obj", "FloorLoc", nullptr, "%s", c.floor);
        ini_write("Dlg_Find_Obj", "TypeLoc", nullptr, "%s", c.type);
        ini_write("Dlg_Find_Obj", "ShowLoc", nullptr, "%s", c.show);
        ASSERT_EQ(run("run FindObj\n"), "");
        EXPECT_EQ(value("樓層"), c.story) << c.floor;
        EXPECT_EQ(value("類別"), c.kind) << c.type;
        EXPECT_EQ(value("顯示"), c.view) << c.show;
    }
}

TEST_F(FindObj, FindingShowsOnlyTheStoryAndGoesToTheMember) {
    // Both stories are shown beforehand, so 2F can only be hidden below by the command itself.
    for (CKT_Floor* s : m_building->get_Floors().get_list()) s->set_visible(1, 1);
    const std::string error = run("run FindObj\nset 樓層=3F\nset 類別=BEAM\nset 物件=B5\nset 顯示=No\npress 尋找\n");
    EXPECT_EQ(error, "");
    EXPECT_TRUE(m_building->get_floor("3F")->get_mmVisible());
    EXPECT_FALSE(m_building->get_floor("2F")->get_mmVisible());
    EXPECT_TRUE(sent("title 3F"));
    EXPECT_TRUE(sent("redraw 1 all"));
    // The streamed text is evaluated only when the check fails, and then there is at least one
    // record for front() to return.
    EXPECT_TRUE(vorn::MessageService::get().records().empty()) << vorn::MessageService::get().records().front().text;
}

TEST_F(FindObj, ANameHoldingACommaIsNoneAndNothingChanges) {
    CKT_Floor* top = m_building->get_floor("3F");
    CKT_Frame_Section* section = m_building->get_Frame_Sections().get_list().front();
    vorn_test::add_line_member<CKT_Beam_RC>(*top, "B,7", vorn_test::add_joint_at(*m_building, "Ci", {0, 900, 640}),
                                            vorn_test::add_joint_at(*m_building, "Cj", {500, 900, 640}), section);
    for (CKT_Floor* s : m_building->get_Floors().get_list()) s->set_visible(1, 1);
    ASSERT_EQ(run("run FindObj\nset 樓層=3F\nset 類別=BEAM\n"), "");
    // The comma's byte comes before the digits, so "B,7" sorts ahead of "B10". The check makes
    // sure that "#0" in the next script picks this beam.
    ASSERT_EQ(choices("物件").front(), "B,7");
    // The script itself succeeds with an empty error. That nothing was found is told only through
    // the message service.
    EXPECT_EQ(run("set 物件=#0\npress 尋找\n"), "");
    const auto records = vorn::MessageService::get().records();
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().text, "none");
    EXPECT_TRUE(m_building->get_floor("2F")->get_mmVisible()) << "the stories shown stay";
    EXPECT_FALSE(sent("title 3F"));
}

// ---- the plan as DXF ----------------------------------------------------------

#include <filesystem>

#include "CKT_Beam.h"
#include "CKT_Curve.h"
#include "CKT_Structure_DisplayOption.h"
#include "temp_dir.h"

namespace {

// A view whose options are the structure's, with the beam outlines and
// names switched on.
class structure_view : public KTUI_View {
public:
    structure_view() {
        mo_Options.set_beam_2D(1);
        mo_Options.set_beam_name(1);
    }
    CString get_view_style() const override { return "view.ISO"; }
    bool set_view_style(const char*) override { return false; }
    CVORN_DisplayOption* get_display_option() const override { return &mo_Options; }

private:
    mutable CKT_Structure_DisplayOption mo_Options;
};

// The base SetUp installs two plain views; this one puts a single view with structure options in
// their place and makes it active. The inherited TearDown uninstalls it before m_view is
// destroyed.
class PlanDxf : public FindObj {
protected:
    void SetUp() override {
        FindObj::SetUp();
        KTUI_install_views({&m_view}, &m_view);
    }
    structure_view m_view;
    vorn_test::TempDir m_dir;
};

}  // namespace

TEST_F(PlanDxf, ThePlanIsWrittenWithoutTouchingTheModelsLayersOrItsChangedMark) {
    std::vector<std::pair<CRecord*, long>> layers;
    for (CKT_Floor* s : m_building->get_Floors().get_list())
        for (CKT_Beam* b : s->get_Beams().get_list()) {
            // A beam may lack the outline of a side, so only curves that exist are noted, each
            // with its layer before the export.
            for (long side : {0L, 1L})
                if (CKT_Curve* c = b->get_Curve_2D(side)) layers.emplace_back(c, c->get_mmLayer());
            layers.emplace_back(b->get_Display_Name(), b->get_Display_Name()->get_mmLayer());
        }
    // Without this, an empty list would let the layer comparison after the export pass with
    // nothing compared.
    ASSERT_FALSE(layers.empty());
    CKTUI_Manager* ui = CKTUI_Manager::get();
    // Taken after the model is built and just before the command, so that only changes made by the
    // export could raise it.
    const unsigned long changes = ui->model_change_count();
    const std::string path = m_dir.file("plan.dxf");
    EXPECT_NE(ui->call_UIM_CMD(("DXFO_2D_Plane_XOY " + path).c_str()), KTUI_CMD_FAILED) << ui->last_error().str();
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(ui->model_change_count(), changes) << "an export does not change the model";
    for (const auto& [record, layer] : layers) EXPECT_EQ(record->get_mmLayer(), layer);

    // A folder that is not there: refused, nothing made.
    const std::string missing = m_dir.file("none/plan.dxf");
    EXPECT_EQ(ui->call_UIM_CMD(("DXFO_2D_Plane_XOY " + missing).c_str()), KTUI_CMD_FAILED);
    EXPECT_NE(ui->last_error().str().find("NG: DXFO_2D_Plane_XOY"), std::string::npos) << ui->last_error().str();
    // Looks for the folder rather than the file, so it also fails if the command created the
    // folder and then gave up.
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("none")));
}
