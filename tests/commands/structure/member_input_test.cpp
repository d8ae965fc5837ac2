// Columns and beams from picked curves: picks shown and given back each with
// its own look, the apply that stops without a column type, the buttons by
// name, undo and save of columns made, and the beam twin that makes nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CCmd3Structure_InputMember.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Polyline.h"
#include "DialogDriver.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"

// Drives the member input by button presses from scripts and by mouse events on a view that is
// told which record lies under the cursor. A column passes through three stages: a picked curve, a
// column made but still held by the command, and a column saved to a story. At each stage the
// tests check the curves' look, the enabled buttons, and what undo or abort takes back. The
// fixture is an object that each test creates first, with its own building and three curves of
// different looks.
VORN_TEST_PRIVATE_PROFILE();

namespace member_input_test {

namespace {

// A view whose cursor lies on one record.
class cursor_on : public record_pick_tester {
public:
    // Null stands for a cursor over empty space: no record has that address, so nothing is hit.
    CRecord* target = nullptr;
    bool test(CRecord& record, CHit& hit) override {
        if (&record != target) return false;
        // Distance 0 is the closest a hit can be, so no other candidate can be nearer.
        hit.md_Distance = 0;
        return true;
    }
};

// Compares colours exactly, which works because the tests use whole values, 0 or 1, that are
// stored and read back unchanged.
struct look {
    float r, g, b;
    int width;
    bool operator==(const look&) const = default;
};

look look_of(CRecord* record) {
    look l{};
    record->get_color(l.r, l.g, l.b);
    l.width = record->get_mmLineWidth();
    return l;
}

// Magenta with width 2. None of the fixture's curves has this look, as their widths are 1, 3 and
// 4, so a picked curve cannot be mistaken for a restored one.
const look kPicked{1, 0, 1, 2};

struct input_fixture {
    // Declared first and therefore destroyed last, after the driver and the view that work on it.
    std::unique_ptr<CKT_Building> building =
        vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
    std::vector<CKT_Polyline*> curves;
    std::vector<look> looks = {{1, 0, 0, 1}, {0, 1, 0, 3}, {0, 0, 1, 4}};
    cursor_on view;
    // Needs the address of the view, so it is declared after it; being destroyed earlier, it does
    // not outlast the view it points to.
    pick_tester_scope scope{&view};
    vorn::DialogDriver driver;

    input_fixture() {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(building.get());
        ui->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
        // A static pointer shared by all tests; a focus left by another test would change the
        // story that columns are saved to.
        CRecord::mpFocus_Input = nullptr;
        double y = 0;
        for (const look& l : looks) {
            auto* curve = new CKT_Polyline;
            curve->init_line({0, y, 0}, {0, y, 400});
            curve->set_color(l.r, l.g, l.b);
            curve->set_mmLineWidth(static_cast<BYTE>(l.width));
            building->get_Collections().add_record(curve);
            curves.push_back(curve);
            y += 500;
        }
    }
    // The commands end before any member is destroyed, because ending one writes the old looks
    // back to curves that the building holds.
    ~input_fixture() {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        CRecord::mpFocus_Input = nullptr;
    }
    std::string run(const std::string& script) { return driver.run_script(script); }
    // Null when no command is active or when it is not the column input.
    CCmd3Structure_InputColumn* column_cmd() {
        return dynamic_cast<CCmd3Structure_InputColumn*>(CKTUI_Manager::get()->active_command());
    }
    // Sends a left button press with the cursor on the given record, and returns the command's
    // answer: 2 for a curve, 0 for empty space.
    long click(CRecord* on) {
        view.target = on;
        return KTUI_mouse_event(KTUI_Mouse::LBD, 0, nullptr);
    }
    long middle() { return KTUI_mouse_event(KTUI_Mouse::MBD, 0, nullptr); }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
    // Sums over all stories, so a column saved to the wrong one would be counted as well.
    size_t columns() {
        size_t n = 0;
        for (CKT_Floor* story : building->get_Floors().get_list()) n += story->get_Columns().get_list().size();
        return n;
    }
    // The buttons as "name on|off", in the dialog's order.
    std::string buttons() {
        std::string out;
        // Each name is followed by + or - and a space, so the expected texts end with a space too.
        for (const char* name : {"APPLY", "SAVE", "ABORT", "CANCEL"})
            out += std::string(name) + (column_cmd()->dialog()->is_enabled(name) ? "+ " : "- ");
        return out;
    }
};

}  // namespace

TEST(MemberInput, ColumnDialogStartsWithOnlyCancelAndAnEmptyTypeList) {
    input_fixture f;
    ASSERT_EQ(f.run("run CCmd3Structure_InputColumn"), "");
    CCmd3Structure_InputColumn* cmd = f.column_cmd();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(f.buttons(), "APPLY- SAVE- ABORT- CANCEL+ ");
    EXPECT_EQ(f.run("show"), "") << "show prints, it does not fail";
    const long list = f.driver.find_row("柱:");
    ASSERT_GE(list, 0);
    // The list has no types to offer, so setting one by name fails and an apply could not succeed.
    EXPECT_TRUE(cmd->dlg_find_row(list)->choices.empty());
    // Nothing to choose: no type is invented.
    EXPECT_NE(f.run("set 柱:=C1"), "");
    // Saving, applying and taking back are not offered yet.
    EXPECT_NE(f.run("press 儲存"), "");
    EXPECT_NE(f.run("press 套用"), "");
    // A save with no column made answers 0 and leaves the buttons.
    EXPECT_EQ(cmd->CBS(), 0);
    EXPECT_EQ(f.buttons(), "APPLY- SAVE- ABORT- CANCEL+ ");
    // A button name the dialog lacks.
    EXPECT_EQ(cmd->dialog()->enable_button("OK", 1), 0);
    // The unknown name is reported in a box and answered with 0, and no other button changes.
    EXPECT_EQ(f.boxes(), std::vector<std::string>{"error csButtonName"});
    EXPECT_EQ(f.buttons(), "APPLY- SAVE- ABORT- CANCEL+ ");
    ASSERT_EQ(f.run("press 取消"), "");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
}

TEST(MemberInput, PicksShowMagentaAndTheMiddleButtonGivesEachItsOwnLookBack) {
    input_fixture f;
    ASSERT_EQ(f.run("run CCmd3Structure_InputColumn"), "");
    // A click on nothing changes nothing.
    EXPECT_EQ(f.click(nullptr), 0);
    EXPECT_EQ(f.column_cmd()->picked_count(), 0u);
    // The answer 2 comes for each curve picked.
    for (CKT_Polyline* c : f.curves) EXPECT_EQ(f.click(c), 2);
    for (CKT_Polyline* c : f.curves) EXPECT_EQ(look_of(c), kPicked);
    EXPECT_EQ(f.buttons(), "APPLY+ SAVE- ABORT- CANCEL+ ");
    // Last picked first, each to its own colour and width.
    for (int i = 2; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(f.middle(), 1);
        EXPECT_EQ(look_of(f.curves[i]), f.looks[i]);
        for (int j = 0; j < i; ++j) EXPECT_EQ(look_of(f.curves[j]), kPicked);
        // 套用 stays on while a pick is left: after i = 2 two remain, after i = 0 none.
        EXPECT_EQ(f.column_cmd()->dialog()->is_enabled("APPLY"), i > 0 ? 1 : 0);
        // The curve can be hit again, so the user may pick it a second time.
        EXPECT_TRUE(f.curves[i]->get_mmHitable());
    }
    // No pick and no column left: nothing to undo.
    EXPECT_EQ(f.middle(), 0);
    EXPECT_EQ(f.column_cmd()->inq_model_changed(), 0);
}

TEST(MemberInput, ApplyWithoutAColumnTypeIsRefusedAndKeepsThePicks) {
    input_fixture f;
    ASSERT_EQ(f.run("run CCmd3Structure_InputColumn"), "");
    f.click(f.curves[0]);
    f.click(f.curves[1]);
    // The refusal reaches the user as a box and the script as a failed statement, both with the
    // same text.
    const std::string refused = f.run("press 套用");
    EXPECT_NE(refused.find("柱型設定有誤"), std::string::npos) << refused;
    EXPECT_EQ(f.boxes(), std::vector<std::string>{"柱型設定有誤"});
    // The picks survive the refusal, so the user can correct the type and apply again without
    // picking anew.
    EXPECT_EQ(f.column_cmd()->picked_count(), 2u);
    EXPECT_EQ(look_of(f.curves[0]), kPicked);
    EXPECT_EQ(look_of(f.curves[1]), kPicked);
    EXPECT_TRUE(f.column_cmd()->created().empty());
    EXPECT_EQ(f.columns(), 0u);
    EXPECT_EQ(f.column_cmd()->inq_model_changed(), 0);
    EXPECT_EQ(f.buttons(), "APPLY+ SAVE- ABORT- CANCEL+ ");
    // Escape (abort) gives the looks back and ends the command.
    ASSERT_EQ(f.run("abort"), "");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_EQ(look_of(f.curves[0]), f.looks[0]);
    EXPECT_EQ(look_of(f.curves[1]), f.looks[1]);
}

TEST(MemberInput, EndingTheCommandGivesTheLooksBackAndPassesOverADeletedCurve) {
    input_fixture f;
    ASSERT_EQ(f.run("run CCmd3Structure_InputColumn"), "");
    f.click(f.curves[0]);
    f.click(f.curves[2]);
    f.click(f.curves[1]);
    // Deletes the curve picked second of three, so restoring has to pass over it with picks on
    // either side, whichever end it starts from.
    CRecord::del_record(f.curves[2]);
    ASSERT_EQ(f.run("press 取消"), "");
    EXPECT_EQ(look_of(f.curves[0]), f.looks[0]);
    EXPECT_EQ(look_of(f.curves[1]), f.looks[1]);
}

// The apply that a column type would allow, with a type put into the list
// by hand (nothing in this build offers one).
TEST(MemberInput, ColumnsMadeAreUndoneOneByOneAndSavedToTheFocusedStory) {
    input_fixture f;
    ASSERT_EQ(f.run("run CCmd3Structure_InputColumn"), "");
    CCmd3Structure_InputColumn* cmd = f.column_cmd();
    // The type has a caption but a null object behind it, which is enough for the list and the
    // apply.
    cmd->mo_Column_Types.push_back({nullptr, "C1"});
    // Builds the dialog again so that the list offers the new type; the dialog built at the start
    // had an empty list.
    cmd->DLG();
    ASSERT_EQ(f.run("set 柱:=C1"), "");
    // The same curve picked twice still gets its own look back.
    for (int i : {0, 1, 1, 2}) f.click(f.curves[static_cast<size_t>(i)]);
    ASSERT_EQ(f.run("press 套用"), "");
    // Four picks on three curves make four columns: picking a curve twice is not merged into one.
    EXPECT_EQ(cmd->created().size(), 4u);
    // Curve 1 was already magenta at its second pick. That look must not be kept as its own, or it
    // would stay magenta here.
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(look_of(f.curves[i]), f.looks[i]) << i;
    EXPECT_EQ(f.buttons(), "APPLY- SAVE+ ABORT+ CANCEL+ ");
    EXPECT_EQ(cmd->DBM_Counter(), 4);
    EXPECT_EQ(f.columns(), 0u) << "nothing reaches a story before the save";
    // Columns held by the command do not count as a change of the model; the save is what sets
    // this to 1.
    EXPECT_EQ(cmd->inq_model_changed(), 0);
    // Undo takes back the last column; the middle button without picks too.
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(f.middle(), 1);
    // Two steps back, one by UNDO and one by the middle button, leave two of the four. SAVE and
    // ABORT stay on as long as a column is held.
    EXPECT_EQ(cmd->created().size(), 2u);
    EXPECT_EQ(f.buttons(), "APPLY- SAVE+ ABORT+ CANCEL+ ");

    // The focus lies below 1F: the columns go there.
    CKT_Floor* story = f.building->get_floor("1F");
    // The focus is the column list inside the story, not the story itself, so the command has to
    // go up to the floor that contains it.
    CRecord::mpFocus_Input = &story->get_Columns();
    EXPECT_EQ(cmd->target_story(), story);
    CRecord::mpFocus_Input = nullptr;
    EXPECT_EQ(cmd->target_story(), f.building->get_floor(0L)) << "no focus: the first story";
    CRecord::mpFocus_Input = story;
    // Copied before the save, which empties the command's list. The story must then hold the same
    // pointers in the same order, so the columns are handed over and not made again.
    const std::vector<CKT_Column*> made = cmd->created();
    ASSERT_EQ(f.run("press 儲存"), "");
    EXPECT_TRUE(cmd->created().empty());
    EXPECT_EQ(story->get_Columns().get_list(), made);
    EXPECT_EQ(cmd->inq_model_changed(), 1);
    EXPECT_EQ(f.buttons(), "APPLY- SAVE- ABORT- CANCEL+ ");
    // Saved columns are the story's: undo has nothing left.
    EXPECT_EQ(cmd->UNDO(), 0);
}

// Sets up both kinds of unsaved work at once: curve 0 has become a column and curve 1 is still a
// pick. 放棄 has to drop the two together.
TEST(MemberInput, AbortTakesBackPicksAndColumnsNotSaved) {
    input_fixture f;
    ASSERT_EQ(f.run("run CCmd3Structure_InputColumn"), "");
    CCmd3Structure_InputColumn* cmd = f.column_cmd();
    cmd->mo_Column_Types.push_back({nullptr, "C1"});
    cmd->DLG();
    ASSERT_EQ(f.run("set 柱:=C1"), "");
    f.click(f.curves[0]);
    ASSERT_EQ(f.run("press 套用"), "");
    f.click(f.curves[1]);
    ASSERT_EQ(f.run("press 放棄"), "");
    EXPECT_TRUE(cmd->created().empty());
    EXPECT_EQ(cmd->picked_count(), 0u);
    EXPECT_EQ(look_of(f.curves[1]), f.looks[1]);
    EXPECT_EQ(f.buttons(), "APPLY- SAVE- ABORT- CANCEL+ ");
    EXPECT_EQ(f.columns(), 0u);
    // Nothing had been saved, so giving up the work leaves the model reported as unchanged.
    EXPECT_EQ(cmd->inq_model_changed(), 0);
    EXPECT_NE(CKTUI_Manager::get()->active_command(), nullptr) << "放棄 leaves the dialog up";
}

TEST(MemberInput, TheBeamTwinPicksNothingAndMakesNothing) {
    input_fixture f;
    ASSERT_EQ(f.run("run CCmd3Structure_InputBeam"), "");
    auto* cmd = dynamic_cast<CCmd3Structure_InputBeam*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    ASSERT_GE(f.driver.find_row("梁型 :"), 0);
    EXPECT_LT(f.driver.find_row("套用"), 0) << "the beam dialog has no apply";
    // Answers 2 like the column input, yet the look check below shows that the curve was not
    // taken: the return value alone is no sign of a pick.
    EXPECT_EQ(f.click(f.curves[0]), 2);
    EXPECT_EQ(look_of(f.curves[0]), f.looks[0]);
    EXPECT_EQ(cmd->dialog()->is_enabled("SAVE"), 0);
    EXPECT_EQ(cmd->dialog()->is_enabled("ABORT"), 0);
    // Without picks and members there is nothing for the middle button to undo.
    EXPECT_EQ(f.middle(), 0);
    EXPECT_EQ(cmd->DBM(), 1);
    EXPECT_EQ(cmd->CBS(), 0);
    // APPLY is a known button in the column dialog but missing here, so it gets the same error box
    // as any unknown name.
    EXPECT_EQ(cmd->dialog()->enable_button("APPLY", 1), 0);
    EXPECT_EQ(f.boxes(), std::vector<std::string>{"error csButtonName"});
    EXPECT_EQ(cmd->inq_model_changed(), 0);
    EXPECT_EQ(f.columns(), 0u);
    ASSERT_EQ(f.run("press 取消"), "");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
}

}  // namespace member_input_test
