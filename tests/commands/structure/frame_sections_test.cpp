// Model input: the frame section input ("InputSectionFrame") and the frame
// parameters ("CKT_Frame.Edit") of the structure plug-in, driven by script
// statements as talm drives them.
#include <gtest/gtest.h>

#include <cmath>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Parameters_Frame.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "frame_system.h"
#include "model_builder.h"
#include "private_profile.h"
#include "small_buildings.h"
#include "test_plugins.h"

// Runs each command against a small building held in memory and checks both sides of the result:
// what the model holds afterwards, and the boxes, row texts and script errors shown on the way.
// The fixture binds its building to the command manager before a test and unbinds it afterwards. A
// command opened by one run() is still active for the next, so the tests can look at the rows and
// the model between statements. Manager, messages and profile are shared state, which is why the
// looping tests end their command after each case.
VORN_TEST_PRIVATE_PROFILE();

namespace {

// Has to be the section the command itself stores its values under: SetUp clears it, and the
// circle test reads a stored value back from it.
constexpr const char* kProfile = "CCmd3Input_Frame_Section";

class ModelInputTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    // The null key drops the whole section rather than one entry, so sizes kept by an earlier test
    // cannot change the first proposal. The material is added before the building is bound, so it
    // is there when a command opens.
    void SetUp() override {
        // Every run starts from an empty profile of the command.
        WritePrivateProfileStringKT(kProfile, nullptr, nullptr, nullptr);
        m_building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        m_concrete = vorn_test::add_material(*m_building, "C280", 280, 4200);
        use(m_building.get());
    }
    // Runs before the fixture's members are destroyed: commands end while their building still
    // exists, and only then is the building unbound.
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
    }
    // Switches the manager to another building, ending commands on the old one first. A test that
    // binds a building of its own has to bind m_building again before it returns, because its
    // local building dies before TearDown runs.
    void use(CKT_Building* building) {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(building);
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
    }
    // Answers "" when every statement succeeded, otherwise the failure as "line N: ...", with
    // lines counted from 1.
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd* active() { return CKTUI_Manager::get()->active_command(); }
    // A missing row gives the text "<no row>", so a comparison fails readably instead of asking
    // the command for row -1.
    std::string row_text(const char* caption) {
        const long id = m_driver.find_row(caption);
        return id < 0 ? std::string("<no row>") : active()->dlg_row_value_text(id).str();
    }
    // Reads m_building whatever building is bound at the moment; a test that binds another one
    // must ask that one directly.
    CRecords<CKT_Frame_Section*>& sections() { return m_building->get_Frame_Sections(); }
    CKT_Frame_Section* section(const char* name) {
        for (CKT_Frame_Section* s : sections().get_list())
            if (s->get_name() == name) return s;
        return nullptr;
    }
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const vorn::MessageRecord& r : vorn::MessageService::get().records()) out.push_back(r.text);
        return out;
    }

    std::unique_ptr<CKT_Building> m_building;
    // The single material the fixture adds, so a new section is expected to take it without being
    // told.
    CKT_Material* m_concrete = nullptr;
    vorn::DialogDriver m_driver;
};

}  // namespace

// ---- frame sections ----------------------------------------------------------

TEST_F(ModelInputTest, FirstRunProposesFromTheDefaultsAndAddsARectangleWithItsMaterialAndCurve) {
    // With the profile empty the proposal is 50 x 50. The name row follows the size row: 45, 75
    // turns RECT50x50 into RECT45x75 before anything is added.
    ASSERT_EQ(run("run InputSectionFrame"), "");
    EXPECT_EQ(row_text("顯示名稱"), "RECT50x50");
    EXPECT_EQ(m_driver.find_row("直徑"), -1) << "the circle row is shown with the circle only";
    ASSERT_EQ(run("set 尺寸=45, 75"), "");
    EXPECT_EQ(row_text("顯示名稱"), "RECT45x75");
    ASSERT_EQ(run("press 新增"), "");
    CKT_Frame_Section* s = section("RECT45x75");
    ASSERT_NE(s, nullptr);
    ASSERT_NE(dynamic_cast<CKT_Frame_Section_Rectangle*>(s), nullptr);
    EXPECT_EQ(s->get_Width(), 45.0);
    EXPECT_EQ(s->get_Depth(), 75.0);
    EXPECT_EQ(s->get_pMaterial(), m_concrete);
    EXPECT_NE(s->get_section_curve(), nullptr);
    // The father is the building's own section list, which shows that the command handed the
    // section over.
    EXPECT_EQ(s->get_father(), &sections());
    EXPECT_EQ(vorn::MessageService::get().last_box(), "新增一斷面: RECT45x75");
    EXPECT_TRUE(CKTUI_Manager::get()->last_error().IsEmpty());
}

// The row takes a diameter and the model a radius: 60 typed gives radius 30, width 60 and area 30
// * 30 * pi = 900 pi, while the name keeps the 60.
TEST_F(ModelInputTest, TheDiameterRowGivesACircleOfHalfItsValueNamedByTheDiameter) {
    // The shape has to be set before the diameter, because the diameter row does not exist while
    // the rectangle is chosen.
    ASSERT_EQ(run("run InputSectionFrame\nset 形狀=圓形"), "");
    EXPECT_EQ(m_driver.find_row("尺寸"), -1);
    EXPECT_EQ(row_text("顯示名稱"), "CIRC50");
    ASSERT_EQ(run("set 直徑=60\npress 新增"), "");
    auto* c = dynamic_cast<CKT_Frame_Section_Circle*>(section("CIRC60"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->get_radius(), 30.0);
    EXPECT_EQ(c->get_Width(), 60.0);
    EXPECT_NEAR(c->cal_area(), M_PI * 900.0, 1e-9);
    // The profile keeps the value typed.
    CKTUI_Manager::get()->end_all_commands();
    // Despite the key's name the stored number is the diameter, written with five decimals.
    // Halving it on the way out or in would propose CIRC30 at the next start.
    EXPECT_EQ(ini_read(kProfile, "circle.md_Radius"), "60.00000");
    ASSERT_EQ(run("run InputSectionFrame\nset 形狀=圓形"), "");
    EXPECT_EQ(row_text("顯示名稱"), "CIRC60");
}

TEST_F(ModelInputTest, ProposedNamesRoundAndFollowShapeAndSize) {
    struct Case {
        const char* script;
        const char* name;
    } cases[] = {
        {"set 尺寸=40.4, 60.6", "RECT40x61"},
        {"set 尺寸=30, 80", "RECT30x80"},
        {"set 形狀=圓形\nset 直徑=80.5", "CIRC80"},  // "%0.lf" rounds half to even
        {"set 形狀=圓形\nset 直徑=45.6", "CIRC46"},
    };
    // Values typed in one case can come back from the profile in the next, so each case sets the
    // whole size its name is made of. 40.4 x 60.6 gives 40 and 61.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(run(std::string("run InputSectionFrame\n") + c.script), "");
        EXPECT_EQ(row_text("顯示名稱"), c.name);
        CKTUI_Manager::get()->end_all_commands();
    }
}

// The question comes once for each matching section, in list order, and the first no ends both the
// asking and the adding. A match needs the same shape as well as the same size.
TEST_F(ModelInputTest, SameSizeQuestionIsAskedPerSectionOfTheSameShapeAndNoStops) {
    auto add = [&](CKT_Frame_Section* s, const char* name) {
        s->set_name(name);
        m_building->add_record(s);
    };
    // Two rectangles of one size make a single press ask twice. The circle and the square share
    // the measure 40, so a comparison by width alone would show up as an extra question.
    add(new CKT_Frame_Section_Rectangle(40, 60), "B40X60");
    add(new CKT_Frame_Section_Rectangle(40, 60), "G40X60");
    add(new CKT_Frame_Section_Circle(20), "C40");  // diameter 40
    add(new CKT_Frame_Section_Rectangle(40, 40), "SQ40");
    // The answers stand before the press in each script because the boxes come up while the press
    // is running, one answer for one question.
    struct Case {
        const char* what;
        const char* script;
        const char* name;
        std::vector<std::string> questions;
        bool added;
    } cases[] = {
        {"two same rectangles, yes twice", "set 尺寸=40, 60\nanswer yes\nanswer yes\npress 新增", "RECT40x60",
         {"已存在同尺寸斷面: B40X60\n是否要繼續新增?", "已存在同尺寸斷面: G40X60\n是否要繼續新增?"}, true},
        {"no to the first stops", "set 尺寸=40, 60\nset 顯示名稱=X1\nanswer no\npress 新增", "X1",
         {"已存在同尺寸斷面: B40X60\n是否要繼續新增?"}, false},
        // A rectangle 40 x 40 asks about SQ40 only, not the circle of
        // diameter 40.
        {"square against circle", "set 尺寸=40, 40\nanswer yes\npress 新增", "RECT40x40",
         {"已存在同尺寸斷面: SQ40\n是否要繼續新增?"}, true},
        // Diameter 40 is the radius 20 of C40: asked, though the circle
        // row's value equals none of the radii.
        {"circle by radius", "set 形狀=圓形\nset 直徑=40\nanswer no\npress 新增", "CIRC40",
         {"已存在同尺寸斷面: C40\n是否要繼續新增?"}, false},
        {"circle of radius 40 is no match", "set 形狀=圓形\nset 直徑=80\npress 新增", "CIRC80", {}, true},
    };
    // Sections added by one case stay for the next. RECT40x60 from the first case would be a third
    // match in the second, but the no to B40X60 ends the asking before it is reached.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn::MessageService::get().reset();
        const long before = sections().get_count();
        ASSERT_EQ(run(std::string("run InputSectionFrame\n") + c.script), "");
        // A successful add shows a box of its own, so the yes/no boxes are sorted out before
        // comparing.
        std::vector<std::string> asked;
        for (const vorn::MessageRecord& r : vorn::MessageService::get().records())
            if (r.type & MB_YESNO) asked.push_back(r.text);
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(section(c.name) != nullptr, c.added);
        EXPECT_EQ(sections().get_count(), before + (c.added ? 1 : 0));
        CKTUI_Manager::get()->end_all_commands();
    }
}

TEST_F(ModelInputTest, RefusalsLeaveTheSectionsAsTheyWere) {
    // Named like a 45 x 75 section but 30 x 30 in size, so only the name can collide and no
    // same-size question gets in the way.
    auto* taken = new CKT_Frame_Section_Rectangle(30, 30);
    taken->set_name("RECT45x75");
    m_building->add_record(taken);
    struct Case {
        const char* what;
        const char* script;
        const char* box;    // shown by the command; null when it adds or the row refuses
        const char* error;  // the script's failure; "" none
    } cases[] = {
        {"name taken", "set 尺寸=45, 75\npress 新增", "斷面名稱重複，請修改後再新增",
         "line 3: 斷面名稱重複，請修改後再新增: RECT45x75"},
        {"name taken, other case is free", "set 尺寸=45, 75\nset 顯示名稱=rect45x75\npress 新增", nullptr, ""},
        {"zero width", "set 尺寸=0, 75\npress 新增", "NG: 尺寸", "line 3: NG: 尺寸: 0 x 75"},
        {"negative depth", "set 尺寸=40, -5\npress 新增", "NG: 尺寸", "line 3: NG: 尺寸: 40 x -5"},
        {"not a number", "set 尺寸=nan, 40\npress 新增", nullptr, "line 2: \"尺寸\": \"nan, 40\" is not 2 numbers"},
        {"infinite", "set 尺寸=inf, 40\npress 新增", nullptr, "line 2: \"尺寸\": \"inf, 40\" is not 2 numbers"},
        {"diameter 0", "set 形狀=圓形\nset 直徑=0\npress 新增", "NG: 尺寸", "line 4: NG: 尺寸: diameter 0"},
        {"diameter over the row's limit", "set 形狀=圓形\nset 直徑=1200", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vorn::MessageService::get().reset();
        CKTUI_Manager::get()->clear_records();
        const long before = sections().get_count();
        const std::string error = run(std::string("run InputSectionFrame\n") + c.script);
        // Three meanings of the error field: a text is compared exactly, "" means the section must
        // be added, and null means that the script must fail with a text left open.
        const bool added = c.error && !*c.error;
        if (c.error)
            EXPECT_EQ(error, c.error);
        else
            EXPECT_NE(error, "");
        EXPECT_EQ(sections().get_count(), before + (added ? 1 : 0));
        // A box means the press was reached and refused by the command, which then stays open, so
        // active() is valid here and must report an unchanged model.
        if (c.box) {
            EXPECT_EQ(vorn::MessageService::get().last_box(), c.box);
            EXPECT_EQ(active()->inq_model_changed(), 0);
        }
        CKTUI_Manager::get()->end_all_commands();
    }
    // The section that held the name is still first and still 30 wide: the refused add neither
    // replaced nor resized it.
    EXPECT_EQ(sections().get_at(0), taken);
    EXPECT_EQ(taken->get_Width(), 30.0);
}

// The name made from an empty row keeps the decimals: 40.5 x 60 becomes RECT40.5x60, where the
// proposal would round to RECT40x60.
TEST_F(ModelInputTest, AnEmptyNameGivesShapeAndDimensionUnlessASectionHasNoName) {
    ASSERT_EQ(run("run InputSectionFrame\nset 尺寸=40.5, 60\nset 顯示名稱=\npress 新增"), "");
    EXPECT_NE(section("RECT40.5x60"), nullptr);
    CKTUI_Manager::get()->end_all_commands();
    // Gets no name on purpose. The empty name row now equals an existing name and is refused as a
    // duplicate before a name is made from the size; that is also why the error ends after its
    // colon.
    auto* unnamed = new CKT_Frame_Section_Rectangle(10, 10);
    m_building->add_record(unnamed);
    const long before = sections().get_count();
    EXPECT_EQ(run("run InputSectionFrame\nset 尺寸=70, 70\nset 顯示名稱=\npress 新增"),
              "line 4: 斷面名稱重複，請修改後再新增: ");
    EXPECT_EQ(vorn::MessageService::get().last_box(), "斷面名稱重複，請修改後再新增");
    EXPECT_EQ(sections().get_count(), before);
}

// Uses a building without any material: the add still succeeds, so code reading a section must be
// ready for a null material.
TEST_F(ModelInputTest, WithoutMaterialsTheSectionHasNone) {
    auto bare = vorn_test::model_builder().story("1F", 300).dummy_base().build();
    use(bare.get());
    ASSERT_EQ(run("run InputSectionFrame\npress 新增"), "");
    ASSERT_EQ(bare->get_Frame_Sections().get_count(), 1);
    EXPECT_EQ(bare->get_Frame_Sections().get_at(0)->get_pMaterial(), nullptr);
    // Has to come before the end of the test, where the bare building is destroyed while the
    // manager would still point to it.
    use(m_building.get());
}

// ---- frame parameters -----------------------------------------------------------

TEST_F(ModelInputTest, FrameParametersAreEditedInPlaceWithinTheirLimitsAndStayOnCancel) {
    // A reference to parameters shared by all frames, not to a copy in the command. The saved copy
    // is written back at the end so that later tests meet the old values.
    CKT_Parameters_Frame& p = CKT_Frame::get_parameters();
    const CKT_Parameters_Frame saved = p;
    ASSERT_EQ(run("run CKT_Frame.Edit"), "");
    EXPECT_NE(run("set 1.1 精度 角度, deg=25"), "");
    EXPECT_NE(run("set 1.2 精度 距離, cm=0.05"), "");
    EXPECT_NE(run("set 1.2 精度 距離, cm=nan"), "");
    EXPECT_NE(run("set 2.1 字串起點之偏移量=10"), "");
    // The refused values 25 and 0.05 never reached the parameters; a row rejects a value outside
    // its limits before writing it.
    EXPECT_EQ(p.md_Degree_Parallel, saved.md_Degree_Parallel);
    EXPECT_EQ(p.md_Normal_Deviation, saved.md_Normal_Deviation);
    ASSERT_EQ(run("set 1.1 精度 角度, deg=2.5\nset 2.2 字寬=90"), "");
    EXPECT_EQ(p.md_Degree_Parallel, 2.5);
    EXPECT_EQ(p.md_Str_Size_W, 90.0);
    // Counts the two accepted edits; the four refused ones before them leave no trace in the
    // counter.
    EXPECT_EQ(active()->DBM_Counter(), 2);
    ASSERT_EQ(run("abort"), "");
    EXPECT_EQ(active(), nullptr);
    EXPECT_EQ(p.md_Degree_Parallel, 2.5) << "cancel keeps what was edited";
    p = saved;
}

// Uses a building that has beams, since the fixture's own has no members and would give no frame
// lines to clear or count.
TEST_F(ModelInputTest, ClearRebuildAndRenewActOnTheFrameLines) {
    vorn_test::beam_line line;
    use(line.building.get());
    CKT_Building& b = *line.building;
    ASSERT_EQ(run("run CKT_Frame.Edit\npress 重建"), "");
    EXPECT_EQ(vorn::MessageService::get().last_box(), "OK, completed");
    // Kept as the measure for the later rebuilds, which have to arrive at the same number.
    const long built = b.get_Frames().get_count();
    EXPECT_GT(built, 0);
    EXPECT_EQ(b.get_FrameSystem_Done(), 1);
    std::vector<CKT_Member_Line*> outside;
    // Collects the members left outside the frame lines; a complete rebuild leaves the list empty.
    frame_system_members_outside(b, outside);
    EXPECT_TRUE(outside.empty());

    // Removes the box of the rebuild, so that the check for silence after 清空 sees that press
    // alone.
    vorn::MessageService::get().reset();
    ASSERT_EQ(run("press 清空"), "");
    EXPECT_EQ(b.get_Frames().get_count(), 0);
    EXPECT_TRUE(vorn::MessageService::get().records().empty()) << "清空 shows no message";

    // A rebuild of an emptied system gives the same lines again; twice the same.
    ASSERT_EQ(run("press 重建\npress 重建"), "");
    // The second rebuild starts afresh instead of adding to the first; otherwise the count would
    // be twice the number built.
    EXPECT_EQ(b.get_Frames().get_count(), built);
    // 確定 waits for an edit.
    ASSERT_EQ(run("press 更新名稱\nset 2.3 字高=120\npress 確定"), "");
    EXPECT_TRUE(CKTUI_Manager::get()->last_error().IsEmpty());
    use(m_building.get());
}

// The completion box does not prove that frame lines exist: with no members it is still shown and
// the count stays 0.
TEST_F(ModelInputTest, RebuildOfABuildingWithoutMembersStillCompletes) {
    ASSERT_EQ(run("run CKT_Frame.Edit\npress 重建"), "");
    EXPECT_EQ(vorn::MessageService::get().last_box(), "OK, completed");
    EXPECT_EQ(m_building->get_Frames().get_count(), 0);
}
