// "new.attr", the general drawing parameters and the plane drawing
// parameters of the structure plug-in, driven by script statements as talm
// drives them, on the line of three RC beams over four RC columns.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column.h"
#include "CKT_Column_RC.h"
#include "CKT_Curve.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Drawing.h"
#include "CKT_Floor.h"
#include "CVORN_TimeHistory.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "beam_completion.h"
#include "model_builder.h"
#include "private_profile.h"
#include "small_buildings.h"
#include "temp_dir.h"
#include "test_plugins.h"

VORN_TEST_PRIVATE_PROFILE();

namespace drawing_parameters_test {

using D = CKT_DrawCtl_Drawing;
// Serves both as the command name after "run" and, in SetUp, as the profile section that holds
// ItemActive.
constexpr const char* kDrawing = "CCmd3_Edit_Parameters_Drawing";
constexpr const char* kPlane = "CCmd3_Edit_Parameters_PlaneDrawing";

struct Colour {
    float r, g, b;
};
Colour colour_of(const CRecord* r) {
    Colour c{};
    r->get_color(c.r, c.g, c.b);
    return c;
}
// Compares exactly, without a tolerance. The colours used here, such as 0.125, 0.25 and 0.5, have
// exact binary values, so they come back unchanged; a value such as 0.1 would invite rounding
// differences.
bool is(const Colour& c, float r, float g, float b) { return c.r == r && c.g == g && c.b == b; }

// Gives each test its own three-beam building, while the drawing settings behind D::get() are
// shared by the whole process. SetUp therefore copies them first and TearDown writes the copy
// back, or one test's edits would leak into the next.
class DrawingParameters : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    void SetUp() override {
        m_saved = *D::get();
        m_big_font = CTALM_Entity_Attribute::m_BigFileName;
        m_line = std::make_unique<vorn_test::beam_line>();
        // The beams with their lines and outlines, as an import leaves them.
        for (CKT_Floor* story : {m_line->upper, m_line->lower}) {
            // The spine curve is created after the joints are set from the beam's own two ends;
            // complete_beams then runs once all members have their curves.
            for (CKT_Beam* b : story->get_Beams().get_list()) {
                b->setup_joints(b->get_endi(), b->get_endj());
                b->create_member_spine_curve();
            }
            for (CKT_Column* c : story->get_Columns().get_list()) c->create_member_spine_curve();
        }
        std::vector<CString> problems;
        complete_beams(*m_line->building, problems);
        // The tests read colours through get_curve1() without a null check, so a beam left without
        // that curve has to stop here. A failed ASSERT in SetUp keeps the test body from running.
        for (CKT_Floor* story : {m_line->upper, m_line->lower})
            for (CKT_Beam* b : story->get_Beams().get_list()) ASSERT_NE(b->get_curve1(), nullptr);
        // The import and export test looks for its file in this temporary folder, so the
        // building's path must point there before a command runs.
        m_line->building->get_database_channel()->set_filepath(m_dir.path().string().c_str());
        use(m_line->building.get());
        // The drawing command opens again on the item shown last. Writing 0 here keeps the item
        // chosen in one test from deciding the rows another test starts with.
        ini_write(kDrawing, "ItemActive", nullptr, "%ld", 0L);
    }
    // Commands end while their building is still attached, and the building is detached before
    // m_line is destroyed. The settings are written back after that, so whatever an ending command
    // puts back is overwritten by the saved copy.
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        *D::get() = m_saved;
        CTALM_Entity_Attribute::m_BigFileName = m_big_font;
    }
    // Makes a building the current one. Open commands are ended first because they belong to the
    // building being replaced. The empty sink swallows command output.
    void use(CKT_Building* building) {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(building);
        ui->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
    }
    // Returns the error text of the script; an empty string means that every statement was
    // accepted.
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd* active() { return CKTUI_Manager::get()->active_command(); }
    // Gives nullptr when the caption is not among the rows, which find_row reports as a negative
    // id. Tests use this to check that a row is absent.
    const CVORN_DlgRow* row(const char* caption) {
        const long id = m_driver.find_row(caption);
        return id < 0 ? nullptr : active()->dlg_find_row(id);
    }
    // Every attribute of the settings in one colour, given to no member.
    void mark_every_attribute(float r, float g, float b) {
        // A member that shows this colour later can only have received it from a command, since
        // changing the settings alone repaints nothing.
        for (CTALM_Entity_Attribute& a : D::get()->get_array_entity_attribute()) a.mf_Red = r, a.mf_Green = g, a.mf_Blue = b;
    }

    // Members are destroyed in reverse order, so the building goes before the folder its path
    // points to.
    vorn_test::TempDir m_dir;
    std::unique_ptr<vorn_test::beam_line> m_line;
    vorn::DialogDriver m_driver;
    D m_saved;
    // Kept apart from m_saved because the big font name is a static member, which copying the
    // settings object does not carry along.
    CString m_big_font;
};

TEST_F(DrawingParameters, NewAttrGivesEveryMemberOfTheKindTheSettingsHiddenOnesToo) {
    CKT_Beam_RC* hidden = m_line->beams[1][2];
    // The checks below walk every beam, this one included, so a command that skipped hidden
    // members would fail the "beam" cases.
    hidden->set_visible(0, 1);
    // Upper and lower case are both accepted. "beam column" is refused as a whole: it must not
    // colour the beams and then stop at the second word.
    const struct {
        const char* args;
        bool beams, columns;
        bool refused;
    } cases[] = {
        {"beam", true, false, false},   {"BEAM", true, false, false},   {"Column", false, true, false},
        {"COLUMN", false, true, false}, {"brace", false, false, true}, {"", false, false, true},
        {"beam column", false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        *D::get() = m_saved;
        // Removes the colour left by the previous case, before the settings are marked. "BEAM" has
        // just coloured the beams, for instance, and the following "Column" case expects none of
        // them in that colour.
        for (CKT_Floor* story : {m_line->upper, m_line->lower}) {
            for (CKT_Beam* b : story->get_Beams().get_list()) b->set_member_attribute(static_cast<D*>(nullptr));
            for (CKT_Column* col : story->get_Columns().get_list()) col->set_member_attribute(static_cast<D*>(nullptr));
        }
        mark_every_attribute(0.125f, 0.25f, 0.5f);
        const std::string error = run(std::string("run new.attr ") + c.args);
        EXPECT_EQ(!error.empty(), c.refused) << error;
        // A refusal has to show up twice: as the error returned to the script and as the text of
        // the last message box.
        if (c.refused) {
            EXPECT_NE(error.find("error argument"), std::string::npos) << error;
            EXPECT_EQ(vorn::MessageService::get().last_box(), "error argument");
        }
        for (CKT_Floor* story : {m_line->upper, m_line->lower}) {
            // Comparing two truth values checks both directions: the named kind must have the
            // colour and the other kind must not.
            for (CKT_Beam* b : story->get_Beams().get_list())
                EXPECT_EQ(is(colour_of(b->get_curve1()), 0.125f, 0.25f, 0.5f), c.beams) << b->get_name().str();
            for (CKT_Column* col : story->get_Columns().get_list())
                EXPECT_EQ(is(colour_of(col->get_curve_2D()), 0.125f, 0.25f, 0.5f), c.columns) << col->get_name().str();
        }
        // The command ends by itself, after a refusal too, so the loop needs no abort.
        EXPECT_EQ(active(), nullptr);
    }
}

TEST_F(DrawingParameters, NewAttrOnABuildingWithoutBeamsEndsQuietly) {
    auto empty = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
    use(empty.get());
    // Ending quietly means no error text and also no message box, hence the count taken before and
    // after.
    const unsigned long long boxes = vorn::MessageService::get().boxes_shown();
    EXPECT_EQ(run("run new.attr beam"), "");
    EXPECT_EQ(vorn::MessageService::get().boxes_shown(), boxes);
}

// An accepted change of item k goes to the members of its range only.
TEST_F(DrawingParameters, AChangeOfAnItemReachesTheMembersOfItsRangeOnly) {
    m_line->beams[0][1]->set_visible(0, 1);
    CVORN_TimeHistory* th = m_line->building->get_TimeHistory();
    ASSERT_NE(th, nullptr);
    // Most items sit at the edges of the ranges: 1 and 8 reach the columns but 0 and 9 do not, 13
    // and 24 reach the beams but 12 and 25 do not, and 33 alone reaches the ground curve. Item 25
    // recolours no curve checked here, though it does set the rebar text of RC columns.
    const struct {
        long item;
        bool columns, beams, ground;
    } cases[] = {
        {0, false, false, false},  {1, true, false, false},   {8, true, false, false},  {9, false, false, false},
        {12, false, false, false}, {13, false, true, false},  {20, false, true, false}, {24, false, true, false},
        {25, false, false, false}, {31, false, false, false}, {32, false, false, false}, {33, false, false, true},
        {34, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        *D::get() = m_saved;
        for (CKT_Floor* story : {m_line->upper, m_line->lower}) {
            for (CKT_Beam* b : story->get_Beams().get_list()) b->set_member_attribute(static_cast<D*>(nullptr));
            for (CKT_Column* col : story->get_Columns().get_list()) col->set_member_attribute(static_cast<D*>(nullptr));
        }
        // The ground curve is not among the members reset above, so it gets a colour of its own
        // that differs from the marker.
        th->mo_Ground.set_color(1, 1, 1);
        // All attributes carry the marker, not just the chosen one. If a change were passed on to
        // the wrong kind of member, that member would take the marker as well and fail its check.
        mark_every_attribute(0.125f, 0.25f, 0.5f);
        ASSERT_EQ(run(std::string("run ") + kDrawing + "\nset 2.1 項目=#" + std::to_string(c.item) +
                      "\nset 2.3 顏色=0.125,0.25,0.5"),
                  "");
        // Checked before 確定 is pressed: members are repainted as soon as the row is set.
        for (CKT_Floor* story : {m_line->upper, m_line->lower}) {
            for (CKT_Beam* b : story->get_Beams().get_list())
                EXPECT_EQ(is(colour_of(b->get_curve1()), 0.125f, 0.25f, 0.5f), c.beams) << b->get_name().str();
            for (CKT_Column* col : story->get_Columns().get_list())
                EXPECT_EQ(is(colour_of(col->get_curve_2D()), 0.125f, 0.25f, 0.5f), c.columns) << col->get_name().str();
        }
        EXPECT_EQ(is(colour_of(&th->mo_Ground), 0.125f, 0.25f, 0.5f), c.ground);
        ASSERT_EQ(run("press 確定\npress 離開"), "");
    }
}

// Leaving by "abort" and by 離開 must have the same effect when 確定 was not pressed.
TEST_F(DrawingParameters, CancelPutsTheSettingsBackButNotTheMembersLooks) {
    for (const char* leave : {"abort", "press 離開"}) {
        SCOPED_TRACE(leave);
        *D::get() = m_saved;
        D before = *D::get();
        ASSERT_EQ(run(std::string("run ") + kDrawing + "\nset 2.1 項目=#13\nset 2.3 顏色=0,0.5,1\nset 2.4 線寬=3"),
                  "");
        // The edit is already in the shared settings while the command is open, so cancelling has
        // to undo it actively.
        EXPECT_EQ(D::get()->get_entity_attribute(13).mu_LineWidth, 3);
        ASSERT_EQ(run(leave), "");
        EXPECT_EQ(active(), nullptr);
        const CTALM_Entity_Attribute& a = D::get()->get_entity_attribute(13);
        EXPECT_FLOAT_EQ(a.mf_Blue, before.get_array_entity_attribute()[13].mf_Blue);
        EXPECT_EQ(a.mu_LineWidth, 1);
        // A beam (not a girder) took the colour and keeps it.
        bool recoloured = false;
        for (CKT_Beam* b : m_line->upper->get_Beams().get_list())
            recoloured = recoloured || is(colour_of(b->get_curve1()), 0, 0.5f, 1);
        bool any_beam = false;
        for (CKT_Beam* b : m_line->upper->get_Beams().get_list()) any_beam = any_beam || !b->is_girder();
        // Item 13 applies to beams that are not girders. The expected result is taken from the
        // model, so if the upper story held girders only, no recolouring would be expected.
        EXPECT_EQ(recoloured, any_beam);
    }
    // 確定 keeps the change; an abort after it has nothing to put back.
    ASSERT_EQ(run(std::string("run ") + kDrawing + "\nset 2.1 項目=#0\nset 2.4 線寬=7\npress 確定\nabort"), "");
    EXPECT_EQ(D::get()->get_entity_attribute(0).mu_LineWidth, 7);
}

TEST_F(DrawingParameters, TheRebarTextFollowsItems17And25WhenTheBuildingHasRCMembers) {
    ASSERT_EQ(run(std::string("run ") + kDrawing + "\nset 2.1 項目=#17\nset 2.5 字高=30"), "");
    EXPECT_DOUBLE_EQ(CKT_Beam_RC::mo_String_Rebar.get_text_height(), 30.0);
    ASSERT_EQ(run("set 2.1 項目=#25\nset 2.5 字高=22"), "");
    EXPECT_DOUBLE_EQ(CKT_Column_RC::mo_String_Rebar.get_text_height(), 22.0);
    // The middle button puts the settings and the texts back.
    active()->MBD(0, nullptr);
    // The two heights were edited in separate scripts without 確定, and one middle click takes back
    // both, in the settings and in the drawn rebar texts.
    EXPECT_FLOAT_EQ(D::get()->get_entity_attribute(17).mf_TextSize2, m_saved.get_entity_attribute(17).mf_TextSize2);
    EXPECT_DOUBLE_EQ(CKT_Beam_RC::mo_String_Rebar.get_text_height(), m_saved.get_entity_attribute(17).mf_TextSize2);
    EXPECT_DOUBLE_EQ(CKT_Column_RC::mo_String_Rebar.get_text_height(),
                     m_saved.get_entity_attribute(25).mf_TextSize2);
    ASSERT_EQ(run("abort"), "");

    // Without RC beams the text is left alone.
    auto empty = vorn_test::model_builder().story("2F", 320).dummy_base().build();
    use(empty.get());
    // The text object is static and outlives the first building, so its height is read afresh here
    // and must still be the same after the edit.
    const double beam_height = CKT_Beam_RC::mo_String_Rebar.get_text_height();
    ASSERT_EQ(run(std::string("run ") + kDrawing + "\nset 2.1 項目=#17\nset 2.5 字高=40"), "");
    EXPECT_DOUBLE_EQ(CKT_Beam_RC::mo_String_Rebar.get_text_height(), beam_height);
    // A text without a height is refused and keeps its size.
    EXPECT_NE(run("set 2.5 字高=0"), "");
    // Shows two things: the 40 reached the settings although no RC beam took it, and the refused 0
    // did not replace it.
    EXPECT_FLOAT_EQ(D::get()->get_entity_attribute(17).mf_TextSize2, 40.0f);
}

TEST_F(DrawingParameters, AnotherItemRebuildsTheRowsOfItsKind) {
    ASSERT_EQ(run(std::string("run ") + kDrawing + "\nset 2.1 項目=#1"), "");
    // Row number 2.5 is shared: a line item shows the line type there, a text item the text
    // height. Captions must therefore be looked up with their words, not by number alone.
    EXPECT_NE(row("2.5 線性"), nullptr);
    EXPECT_EQ(row("2.5 字高"), nullptr);
    // A line item of line type 0 ends its label with the first line type.
    const CString label = active()->dlg_row_value_text(row("2.1 項目")->id);
    EXPECT_EQ(label, "單柱線 , 2, 1, ────");
    ASSERT_EQ(run("set 2.1 項目=#5"), "");
    EXPECT_EQ(row("2.5 線性"), nullptr);
    ASSERT_NE(row("2.5 字高"), nullptr);
    EXPECT_EQ(active()->dlg_row_value_text(row("2.6 基點")->id), "左中");
    // The base point is the placement less one; the choice gives it back.
    ASSERT_EQ(run("set 2.6 基點=右上"), "");
    // 右上 is choice 8 counted from 0, stored as 8 + 1 = 9.
    EXPECT_EQ(D::get()->get_entity_attribute(5).ml_Placement, 9);
    // The name anchor of the chosen member kind.
    ASSERT_EQ(run("set 3.1 桿件類別=beam\nset 3.2 字串基點在桿件之=左下\nset 3.4 dY=12"), "");
    EXPECT_EQ(D::get()->mo_Name_Anchors[D::NAME_BEAM].ml_ID, 0);
    EXPECT_DOUBLE_EQ(D::get()->mo_Name_Anchors[D::NAME_BEAM].md_dY, 12.0);
    ASSERT_EQ(run("abort"), "");
    // The name anchors belong to the settings that abort puts back, just like the attributes.
    EXPECT_EQ(D::get()->mo_Name_Anchors[D::NAME_BEAM].ml_ID, m_saved.mo_Name_Anchors[D::NAME_BEAM].ml_ID);
    // The item and the member kind shown last are shown again.
    ASSERT_EQ(run(std::string("run ") + kDrawing), "");
    // Abort undid the values but not the selection: member kind beam is shown again, and the text
    // height row proves that a text item is still chosen.
    EXPECT_EQ(active()->dlg_row_value_text(row("3.1 桿件類別")->id), "beam");
    EXPECT_NE(row("2.5 字高"), nullptr);
}

TEST_F(DrawingParameters, AttributesExportedAndImportedThroughTheModelsFolder) {
    const std::string path = m_dir.file("一般繪圖參數.txt");
    ASSERT_EQ(run(std::string("run ") + kDrawing + "\nset 2.1 項目=#16\nset 2.8 字型名稱=romant\npress 匯出\npress 確定"),
              "");
    const std::string written = vorn_test::read_bytes(path);
    // Searching backwards from position 0 can match only at the very start, so this tests that the
    // file begins with the head.
    EXPECT_EQ(written.rfind(CTALM_Entity_Attribute::kFileHead, 0), 0u);
    EXPECT_NE(written.find("mo_Key=Beam_Text;"), std::string::npos);
    EXPECT_NE(written.find("mo_FontName=romant;"), std::string::npos);

    // Changed meanwhile; the import takes the file and reaches the members.
    D::get()->get_entity_attribute(16).mo_FontName = "txt";
    // Written straight into the settings, behind the command's back, so only the import can bring
    // the red back from 0.5 to the 1 held in the file.
    D::get()->get_entity_attribute(13).mf_Red = 0.5f;
    // No new "run" is needed, because 確定 leaves the command open.
    ASSERT_EQ(run("press 匯入"), "");
    EXPECT_EQ(D::get()->get_entity_attribute(16).mo_FontName, "romant");
    EXPECT_FLOAT_EQ(D::get()->get_entity_attribute(13).mf_Red, 1.0f);
    // Abort puts back the settings of the last 確定 (romant, red 1).
    D::get()->get_entity_attribute(16).mo_FontName = "changed";
    ASSERT_EQ(run("press 匯入\nabort"), "");
    EXPECT_EQ(D::get()->get_entity_attribute(16).mo_FontName, "romant");

    // A faulty file is refused naming its line, and nothing changes.
    std::string bad = written;
    // Both texts are 9 characters long, so only the digit changes and the rest of the file stays
    // as exported. The value 2 lies above the upper limit of 1.
    bad.replace(bad.find("mf_Red=1;"), 9, "mf_Red=2;");
    vorn_test::write_bytes(path, bad);
    // 0.75 differs from what the file holds, so finding it unchanged after the refusal shows that
    // no part of the file was applied.
    D::get()->get_entity_attribute(13).mf_Red = 0.75f;
    ASSERT_EQ(run(std::string("run ") + kDrawing), "");
    const std::string error = run("press 匯入");
    EXPECT_NE(error.find("line "), std::string::npos) << error;
    EXPECT_NE(error.find("mf_Red: 2 is outside 0 to 1"), std::string::npos) << error;
    EXPECT_FLOAT_EQ(D::get()->get_entity_attribute(13).mf_Red, 0.75f);
    // A file that is not there is refused the same way.
    std::filesystem::remove(path);
    EXPECT_NE(run("press 匯入"), "");
    EXPECT_FLOAT_EQ(D::get()->get_entity_attribute(13).mf_Red, 0.75f);
}

TEST_F(DrawingParameters, PlaneDrawingSheetEditedConfirmedAndPutBack) {
    // Changed, confirmed, then aborted: the new value stays, in the profile
    // too.
    ASSERT_EQ(run(std::string("run ") + kPlane + "\nset 圖紙寬=4205\npress 確定\nabort"), "");
    EXPECT_DOUBLE_EQ(D::get()->md_Sheet_Width, 4205.0);
    // A separate object filled by profile_io(0) can get 4205 only from the profile, not from the
    // shared settings, which shows what a later session would read.
    D next_session;
    next_session.profile_io(0);
    EXPECT_DOUBLE_EQ(next_session.md_Sheet_Width, 4205.0);
    // Changed and aborted: every setting as at the start, one changed
    // meanwhile by other means too.
    ASSERT_EQ(run(std::string("run ") + kPlane + "\nset 圖紙高=1000\nset 高差 樓名至圖框底=-50"), "");
    // This attribute is not on the plane drawing sheet. It returns to 1 on abort because the whole
    // settings object is put back, not just the edited rows.
    D::get()->get_entity_attribute(0).mu_LineWidth = 9;
    ASSERT_EQ(run("abort"), "");
    EXPECT_DOUBLE_EQ(D::get()->md_Sheet_Height, 2400.0);
    EXPECT_DOUBLE_EQ(D::get()->md_dH_FloorName_FrameBottom, 0.0);
    EXPECT_EQ(D::get()->get_entity_attribute(0).mu_LineWidth, 1);
    // The copy put back was taken when this second run began, after 4205 had been confirmed, so
    // the width does not fall back further.
    EXPECT_DOUBLE_EQ(D::get()->md_Sheet_Width, 4205.0);
    // Aborted without a change: a setting changed meanwhile stays.
    ASSERT_EQ(run(std::string("run ") + kPlane), "");
    // With nothing edited in the command, abort writes nothing back and the 9 survives, unlike in
    // the run before.
    D::get()->get_entity_attribute(0).mu_LineWidth = 9;
    ASSERT_EQ(run("abort"), "");
    EXPECT_EQ(D::get()->get_entity_attribute(0).mu_LineWidth, 9);
    // Sizes of 0 or less and a height difference out of bounds are refused.
    ASSERT_EQ(run(std::string("run ") + kPlane), "");
    // The two sheet sizes must be above 0, whereas the height difference may be negative: -50 was
    // accepted earlier, and only its size is limited.
    for (const char* bad : {"set 圖紙寬=0", "set 圖紙高=-1", "set 高差 樓名至圖框底=100001"}) {
        SCOPED_TRACE(bad);
        EXPECT_NE(run(bad), "");
    }
    EXPECT_DOUBLE_EQ(D::get()->md_Sheet_Width, 4205.0);
    EXPECT_DOUBLE_EQ(D::get()->md_Sheet_Height, 2400.0);
    EXPECT_DOUBLE_EQ(D::get()->md_dH_FloorName_FrameBottom, 0.0);
    EXPECT_EQ(active()->DBM_Counter(), 0);
}

}  // namespace drawing_parameters_test
