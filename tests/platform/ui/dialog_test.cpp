/*
 * Drives command dialogs as a user or a script would, through DialogDriver, and checks what the
 * command, its grid rows and the notification path make of it. Two small commands build a grid
 * whose rows are bound to their own members, and log what the framework calls on them into
 * namespace-level vectors. A test starts a command by its class name, sets or presses rows, then
 * compares the members, the logs and the returned error texts, where an empty text means success.
 * The fixture empties the logs before a test runs, so expected lists begin at nothing. A few tests
 * use a dialog or grid object directly, without an active command.
 */
#include <gtest/gtest.h>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "ui_test_support.h"

namespace dialog_test {

using ui_test::UiTest;

// One OnGridNotify call as the command saw it. Equality covers code, id and caption, so whole logs
// can be compared in order with EXPECT_EQ, and operator<< gives gtest a readable form when they
// differ.
struct Note {
    unsigned long long code;
    long id;
    std::string caption;
    bool operator==(const Note& o) const { return code == o.code && id == o.id && caption == o.caption; }
};
std::ostream& operator<<(std::ostream& os, const Note& n) { return os << n.code << ":" << n.id << ":" << n.caption; }

// The logs live outside the command because the framework creates it from its class name, which
// leaves a test no way to hand it a recorder, and because they are still read after the command
// has ended.
std::vector<Note> g_notes;
std::vector<std::string> g_actions;

// A command with one row of each common kind. Its handlers record what they
// are told; a changed choice rebuilds the whole grid, as many commands do.
class CCmd3_Test_Dialog : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Dialog)
public:
    long ml_Count = 3;
    double md_Length = 12.5;
    double md_Fixed = 0.25;
    int mb_Basement = 0;
    long ml_Story = 0;
    CString mo_Name = "B1";
    CString mo_File;
    double mo_Start[2] = {0, 0};
    COLORREF ml_Color = RGB(1, 2, 3);
    // These receive the row ids of the two buttons made by dlg_item_buttons, not values. They are
    // 0 until DLG() has run.
    long ml_All = 0, ml_Invert = 0;
    long id_count = 0, id_length = 0, id_group1 = 0;

    long DLG() override {
        // DLG() is also called to rebuild a grid that is already up. Type 2 is what dlg_init(2,
        // ...) below leaves behind, so the old grid is torn down here before new rows are added.
        if (get_dlg_type() == 2) destroy_XTPDialog();
        dlg_init(2, 0, 1);
        // The last argument is the enabled state: 203 starts disabled and refuses a press until
        // dlg_enableControl_Item(203, 1), while the other three start enabled.
        dlg_item_Defbutton(203, "套用", 0);
        dlg_item_Defbutton(201, "放棄", 1);
        dlg_item_Defbutton(200, "確定", 1);
        dlg_item_Defbutton(202, "離開", 1);
        id_group1 = dlg_item_group("1.尺寸");
        // The row is bound to ml_Count itself, so an accepted edit lands in the member with no
        // copying step. The numbers after it are the inclusive limits 1 to 10 and then the enabled
        // flag; "Fixed" below passes 0 there and refuses a value within its limits.
        id_count = dlg_item_long("數量", ml_Count, 1, 10, 1);
        id_length = dlg_item_length("長度", md_Length, 0.5, 100, 1);
        dlg_item_double("Fixed", md_Fixed, 0, 1, 0);
        dlg_item_group("2.選項");
        dlg_item_checkbox("包含地下室", mb_Basement, 1);
        // ml_Story holds the zero-based position in this list, not the text: choosing RF stores 2.
        dlg_item_combo("樓層", std::vector<CString>{"1F", "2F", "RF"}, ml_Story, 1);
        dlg_item_text("名稱", mo_Name, 0, 1);
        dlg_item_filebox("File", 1, mo_File, "Text (*.txt)|*.txt||", 1);
        dlg_item_point("起點", mo_Start, "%.2lf,%.2lf", 1, 1);
        dlg_item_colorbox("顏色", ml_Color, 1);
        // One string describes both buttons, split at "/t", with a caption and an enabled flag for
        // each: 全選 is enabled, 反相 is not. Their ids are written through the pointers, and nullptr
        // closes the list.
        dlg_item_buttons("全選 1/t反相 0", 0, 5, &ml_All, &ml_Invert, nullptr);
        dlg_item_button("Run", 1);
        dlg_item_expand();
        dlg_display();
        return 1;
    }
    long DoCmd() override {
        DLG();
        // STAY keeps the command active after DoCmd returns. Without it start() would find no
        // active command to hand to the test.
        return KTUI_CMD_STAY;
    }
    // Takes the text after the command name, so "ccmd3_test_dialog 4" arrives with 4 as its
    // argument. The count must be stored before DoCmd() builds the row that shows it.
    long DoCmd_by_args(char* args) override {
        ml_Count = std::atol(args);
        return DoCmd();
    }
    long OnGridNotify(unsigned long long code, long long item) override {
        long id = dlg_getItemID(item);
        // Noted before anything below can rebuild the grid, so the caption is read from the row
        // that sent the notification.
        g_notes.push_back({code, id, dlg_itemget_caption(id).str()});
        if (code == 22) DLG();
        // Both buttons of the row would send code 21, so the caption tells which one was pressed.
        if (code == 21 && dlg_itemget_caption(id) == "全選") {
            mb_Basement = 1;
            // Assigning the member does not redraw its row. The row is found by the address of the
            // member it is bound to, so the same variable that was given to dlg_item_checkbox must
            // be passed.
            dlg_updateControl_Item(&mb_Basement);
        }
        // Code 9 is what the script statement "request" causes. The prompt has the same limits as
        // the row, and a refused or cancelled prompt leaves ml_Count as it was.
        if (code == 9 && id == id_count) dlg_get_long("數量", "輸入數量", 1, 10, ml_Count);
        return 0;
    }
    // Reached by button 200, as UNDO is by 201 and DBM by 203. It logs the bound members in one
    // line, so a test can see which edits had arrived when the main action ran.
    long CBS() override {
        g_actions.push_back(vorn_format("CBS %ld %g %d %ld %s %s %.2f,%.2f", ml_Count, md_Length, mb_Basement,
                                        ml_Story, mo_Name.GetString(), mo_File.GetString(), mo_Start[0], mo_Start[1]));
        return 1;
    }
    long UNDO() override {
        g_actions.push_back("UNDO");
        return 0;
    }
    long DBM() override {
        g_actions.push_back("DBM");
        return 1;
    }
};
// Makes the class creatable at run time from its name, which starting it through call_UIM_CMD
// depends on.
IMPLEMENT_DYNCREATE(CCmd3_Test_Dialog, CCmd3)

class DialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_notes.clear();
        g_actions.clear();
    }
    // Returns null when no command is active or the active one is of another class, so callers
    // assert on the pointer before using it.
    CCmd3_Test_Dialog* start(const char* text = "CCmd3_Test_Dialog") {
        EXPECT_EQ(call_UIM_CMD(text), KTUI_CMD_STAY);
        return dynamic_cast<CCmd3_Test_Dialog*>(CKTUI_Manager::get()->active_command());
    }
    // A driver built without a grid looks at the active command's dialog, so this needs a started
    // command.
    long id_of(const char* caption) {
        return vorn::DialogDriver().find_row(caption);
    }
    vorn::DialogDriver driver;
};

TEST_F(DialogTest, DriverSetsRowsWithinLimitsAndSendsTheGridNotifications) {
    CCmd3_Test_Dialog* cmd = start("ccmd3_test_dialog 4");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->ml_Count, 4) << "the argument text reached DoCmd_by_args";
    EXPECT_EQ(cmd->get_dlg_type(), 2);

    // The cases run in order on one dialog, so a refused value comes up against what an earlier
    // case stored: 數量 takes 5, then refuses 11 and 2.5, and must still be 5 at the end.
    struct Case {
        const char* row;
        const char* value;
        const char* error;  // "" when accepted
    } cases[] = {
        {"數量", "5", ""},
        {"數量", "11", "\"數量\": 11 is outside [1, 10]"},
        {"數量", "2.5", "\"數量\": \"2.5\" is not a whole number"},
        {"長度", "abc", "\"長度\": \"abc\" is not a number"},
        {"長度", "0.4", "\"長度\": 0.4 is outside [0.5, 100]"},
        {"長度", "100", ""},
        {"Fixed", "0.5", "\"Fixed\" is disabled"},
        {"包含地下室", "yes", ""},
        {"包含地下室", "maybe", "\"包含地下室\": \"maybe\" is not 1 or 0"},
        {"樓層", "rf", ""},
        {"樓層", "4F", "\"樓層\": no choice \"4F\""},
        {"名稱", "B2 = 梁;x", ""},
        {"file", "/tmp/a b/報告.txt", ""},
        {"起點", "1.5, -2", ""},
        {"起點", "1", "\"起點\": \"1\" is not 2 numbers"},
        {"顏色", "255,0,128", ""},
        {"顏色", "256,0,0", "\"顏色\": \"256,0,0\" is not a colour r,g,b (each 0 to 255)"},
        {"Run", "1", "\"Run\" takes no value"},
        {"不存在", "1", "no row \"不存在\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.row) + "=" + c.value);
        EXPECT_EQ(driver.set(c.row, c.value), c.error);
    }
    cmd = dynamic_cast<CCmd3_Test_Dialog*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->ml_Count, 5) << "refused values leave the variable alone";
    EXPECT_EQ(cmd->md_Length, 100);
    EXPECT_EQ(cmd->md_Fixed, 0.25);
    EXPECT_EQ(cmd->mb_Basement, 1);
    // "rf" matched RF without regard to case, and RF is at position 2 of 1F, 2F, RF.
    EXPECT_EQ(cmd->ml_Story, 2);
    EXPECT_EQ(cmd->mo_Name, "B2 = 梁;x");
    EXPECT_EQ(cmd->mo_File, "/tmp/a b/報告.txt");
    EXPECT_EQ(cmd->mo_Start[1], -2);
    EXPECT_EQ(cmd->ml_Color, RGB(255, 0, 128));

    // The ids are looked up after the choice in 樓層 rebuilt the grid, while the first notes were
    // taken before it. The comparison therefore also requires a rebuild to give the same rows the
    // same ids.
    long count = id_of("數量");
    // Eight of the nineteen cases are accepted. Typed values send code 3, the checkbox 20 and the
    // combo 22.
    EXPECT_EQ(g_notes, (std::vector<Note>{{3, count, "數量"},
                                          {3, id_of("長度"), "長度"},
                                          {20, id_of("包含地下室"), "包含地下室"},
                                          {22, id_of("樓層"), "樓層"},
                                          {3, id_of("名稱"), "名稱"},
                                          {3, id_of("File"), "File"},
                                          {3, id_of("起點"), "起點"},
                                          {3, id_of("顏色"), "顏色"}}))
        << "one notification per accepted value, none for a refused one";
    EXPECT_EQ(cmd->dlg_itemget_obj(count), &cmd->ml_Count);
    EXPECT_EQ(cmd->dlg_row_value_text(count), "5");
    EXPECT_EQ(cmd->dlg_row_value_text(id_of("起點")), "1.50,-2.00");
}

TEST_F(DialogTest, APressOnAGroupOpensItAndTellsTheOwner) {
    CCmd3_Test_Dialog* cmd = start();
    ASSERT_NE(cmd, nullptr);
    // The owner's own closing sends nothing; the user's opening sends code 7
    // once, and a press on an open group nothing more.
    cmd->dlg_itemset_expand(cmd->id_group1, 0);
    EXPECT_TRUE(g_notes.empty());
    EXPECT_EQ(driver.press("1.尺寸"), "");
    EXPECT_EQ(cmd->dlg_itemget_expand(cmd->id_group1), 1);
    EXPECT_EQ(driver.press("1.尺寸"), "");
    EXPECT_EQ(g_notes, (std::vector<Note>{{7, cmd->id_group1, "1.尺寸"}}));
    // Closed by the user (the program's grid): code 7 as well.
    EXPECT_EQ(cmd->dlg_expand_row(cmd->id_group1, 0), "");
    EXPECT_EQ(cmd->dlg_itemget_expand(cmd->id_group1), 0);
    // Three actions, two notes: the press that opened the group and this closing. The press on the
    // already open group added none.
    EXPECT_EQ(g_notes.size(), 2u);
    EXPECT_EQ(cmd->dlg_expand_row(cmd->id_count, 1), "\"數量\" is not a group");
}

// A press can name its target by caption, by button number such as "203", or by "#" and a row id.
// Buttons in the grid go through OnGridNotify, while 200, 201 and 203 call CBS, UNDO and DBM and
// leave no note.
TEST_F(DialogTest, ButtonsReachTheirHandlers) {
    CCmd3_Test_Dialog* cmd = start();
    ASSERT_NE(cmd, nullptr);
    ASSERT_NE(cmd->ml_All, 0) << "the buttons row hands out an id per button";
    EXPECT_EQ(cmd->dlg_itemget_caption(cmd->ml_All), "全選");
    EXPECT_EQ(cmd->dlg_itemget_caption(cmd->ml_Invert), "反相");

    EXPECT_EQ(driver.press("全選"), "");
    EXPECT_EQ(driver.press("反相"), "\"反相\" is disabled");
    EXPECT_EQ(driver.press("Run"), "");
    EXPECT_EQ(driver.press("數量"), "\"數量\" is not a button");
    EXPECT_EQ(driver.press("203"), "\"套用\" is disabled");
    cmd->dlg_enableControl_Item(203, 1);
    EXPECT_EQ(driver.press("套用"), "");
    EXPECT_EQ(driver.press("201"), "");
    EXPECT_EQ(driver.press("#" + std::to_string(cmd->id_count)), "\"數量\" is not a button");
    EXPECT_EQ(driver.press("確定"), "");
    EXPECT_EQ(g_notes, (std::vector<Note>{{21, cmd->ml_All, "全選"}, {20, id_of("Run"), "Run"}}));
    // The 1 after 12.5 is mb_Basement, set by the 全選 press. The two blanks after B1 surround the
    // empty file name.
    EXPECT_EQ(g_actions, (std::vector<std::string>{"DBM", "UNDO", "CBS 3 12.5 1 0 B1  0.00,0.00"}));
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), cmd) << "the command stays after its main action";

    EXPECT_EQ(driver.press("離開"), "");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_EQ(driver.press("確定"), "no active command");
}

TEST_F(DialogTest, ScriptRunsACommandToItsEnd) {
    // The value starts after the first "=", so 名稱 becomes "A=B", and "#1" chooses a combo entry by
    // zero-based position, here 2F. Nothing in the run asks a question, so the queued "no" is
    // still pending afterwards.
    std::string script =
        "# design one story\n"
        "run CCmd3_Test_Dialog\n"
        "set 數量 = 7\n"
        "set \"名稱\"=A=B\n"
        "set 樓層=#1\n"
        "answer no\n"
        "press 200\n"
        "end\n";
    EXPECT_EQ(driver.run_script(script), "");
    EXPECT_EQ(g_actions, (std::vector<std::string>{"CBS 7 12.5 0 1 A=B  0.00,0.00"}));
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_EQ(vorn::MessageService::get().pending_answers(), 1u);

    EXPECT_EQ(driver.run_script("run CCmd3_Test_Dialog\nset 數量=3\nset 數量=99\npress 200\n"),
              "line 3: \"數量\": 99 is outside [1, 10]");
    EXPECT_EQ(g_actions.size(), 1u) << "a script stops at the refused statement";
    EXPECT_EQ(driver.run_script("run no.such.cmd"), "line 1: NG: unknown command \"no.such.cmd\"");
    EXPECT_EQ(driver.run_script("answer perhaps"),
              "line 1: answer: \"perhaps\" is not yes, no, ok, cancel, abort, retry or ignore");
    EXPECT_EQ(driver.run_script("frobnicate"), "line 1: unknown statement \"frobnicate\"");
}

// "input" queues an answer and "request" sends code 9 to the row, whose handler opens the prompt
// that takes it.
TEST_F(DialogTest, PromptsTakeScriptedInputWithinLimits) {
    CCmd3_Test_Dialog* cmd = start();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(driver.run_script("input 7\nrequest 數量\n"), "");
    EXPECT_EQ(cmd->ml_Count, 7);
    // A value outside the prompt's limits is refused, and the refusal
    // fails the statement that asked for it.
    EXPECT_EQ(driver.run_script("input 70\nrequest 數量\n"), "line 2: NG: \"70\" refused for \"輸入數量\"");
    EXPECT_EQ(cmd->ml_Count, 7) << "a value outside the prompt's limits is refused";
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), "NG: \"70\" refused for \"輸入數量\"");
    EXPECT_EQ(driver.run_script("input-cancel\nrequest 數量\n"), "");
    EXPECT_EQ(cmd->ml_Count, 7);
    EXPECT_EQ(driver.run_script("request 數量"), "") << "no scripted input cancels";
    EXPECT_EQ(cmd->ml_Count, 7);
    auto records = vorn::MessageService::get().records();
    // One record for each of the four requests: 7, the refused 70, the scripted cancel, and the
    // one with no input. Index 2 is thus the scripted cancel.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0].text, "輸入數量");
    EXPECT_EQ(records[0].input, "7");
    EXPECT_EQ(records[2].answer, IDCANCEL);

    double lengths[3] = {1, 2, 3};
    vorn::MessageService::get().push_input("10, 20");
    // With -1 as the count, fewer values than asked are accepted: two are read, 2 is returned and
    // the third length keeps its 3. With the count 4 below, three values are too few and the
    // result is 0.
    EXPECT_EQ(cmd->dlg_get_lengths("起點", "dx dy dz", -1e10, -1e10, lengths, -1), 2) << "equal bounds: no bounds";
    EXPECT_EQ(lengths[1], 20);
    EXPECT_EQ(lengths[2], 3);
    double covers[4] = {4, 4, 4, 4};
    vorn::MessageService::get().push_input("1,2,3");
    EXPECT_EQ(cmd->dlg_get_lengths("保護層", "上下左右", 0, 100, covers, 4), 0) << "four values asked";
    EXPECT_EQ(covers[3], 4);
}

TEST_F(DialogTest, GridRequestAddsARecordChoiceRow) {
    CVORN_DLGx grid;
    grid.dlg_init(2, 0, 1);
    CCmd3_Test_Dialog c30, c40;  // stand-ins for records
    CObject* chosen = nullptr;
    // The namer is shared by the whole class and this lambda refers to locals of the test, so it
    // is taken out again below before c30 goes out of scope.
    CVORN_DLGx::set_record_namer([&](const CObject* o) { return CString(o == &c30 ? "C30" : "C40"); });

    CKTUI_Messenger msg(KTUI_MSG_GRID_RECORDS, 2);
    msg.ml_Grid = grid.ml_Grid;
    msg.mo_Text = "材料";
    msg.mo_Objects = {&c30, &c40};
    msg.mp_Current = &c30;
    msg.mf_Choose = [&](CObject* o) { chosen = o; };
    CKTUI_Manager::get()->process_message(msg);
    // The request answers through the message itself: ml_Code comes back as the id of the new row,
    // or -1 when ml_Grid names no grid, as with -5 below.
    long id = msg.ml_Code;
    ASSERT_NE(grid.dlg_find_row(id), nullptr);
    EXPECT_EQ(grid.dlg_row_value_text(id), "C30");
    vorn::DialogDriver on_grid(&grid);
    EXPECT_EQ(on_grid.set("材料", "C50"), "\"材料\": no choice \"C50\"");
    EXPECT_EQ(on_grid.set("材料", "c40"), "");
    EXPECT_EQ(chosen, &c40);
    EXPECT_EQ(grid.dlg_row_value_text(id), "C40");
    CVORN_DLGx::set_record_namer(nullptr);

    CKTUI_Messenger lost(KTUI_MSG_GRID_RECORDS, 2);
    lost.ml_Grid = -5;
    CKTUI_Manager::get()->process_message(lost);
    EXPECT_EQ(lost.ml_Code, -1);
}

TEST_F(DialogTest, GroupsKeepTheirOpenStateInTheProfile) {
    CCmd3_Test_Dialog first;
    first.dlg_expand_groups_set(1);
    first.DLG();
    first.dlg_itemset_expand(first.id_group1, 0);
    first.dlg_expand_groups_write();
    // One digit per group in the order they were made: 0 for the closed 1.尺寸, 1 for the open 2.選項.
    // The section is the class name, which is how the second object finds the state the first one
    // wrote.
    EXPECT_EQ(ini_read("CCmd3_Test_Dialog", "dlg.expand.groups"), "01");

    CCmd3_Test_Dialog second;
    second.dlg_expand_groups_set(1);
    second.DLG();
    EXPECT_EQ(second.dlg_itemget_expand(second.id_group1), 1);
    second.dlg_expand_groups_read();
    EXPECT_EQ(second.dlg_itemget_expand(second.id_group1), 0);
}

TEST_F(DialogTest, ObserverHearsOfChangedRows) {
    // Declared before dlg, so it is destroyed after it and the observer pointer stays valid for
    // the dialog's whole life.
    struct Recorder : vorn::DialogObserver {
        int layouts = 0;
        std::vector<long> rows;
        void layout_changed() override { ++layouts; }
        void row_changed(long id) override { rows.push_back(id); }
    } recorder;
    CCmd3_Test_Dialog dlg;
    dlg.set_dialog_observer(&recorder);
    dlg.DLG();
    EXPECT_EQ(recorder.layouts, 1);
    dlg.dlg_updateControl_Item(&dlg.ml_Count);
    dlg.dlg_itemset_caption(dlg.id_length, "長度(cm)");
    // Building the grid counted as one layout change and reported no single rows, so the list
    // holds just the two updates made since.
    EXPECT_EQ(recorder.rows, (std::vector<long>{dlg.id_count, dlg.id_length}));
    recorder.rows.clear();
    // Null stands for no particular variable, and as many rows are reported as the grid has.
    dlg.dlg_flushControl_Item(nullptr);
    EXPECT_EQ(recorder.rows.size(), dlg.dlg_rows().size());
}


// A command that counts its edits as pending, as the settings commands do:
// 套用, 放棄 and 計算 made inactive, one own button it enables itself, and a
// log of what the framework calls.
class CCmd3_Test_Pending : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Pending)
public:
    long ml_Value = 0;
    long ml_Pending = 0;
    long DLG() override {
        if (get_dlg_type() == 2) destroy_XTPDialog();
        dlg_init(2, 0, 1);
        dlg_item_Defbutton(203, "套用", 0);
        dlg_item_Defbutton(201, "放棄", 0);
        dlg_item_Defbutton(200, "計算", 0);
        dlg_item_Defbutton(202, "取消", 1);
        dlg_item_long("值", ml_Value, 0, 100, 1);
        dlg_item_expand();
        dlg_display();
        return 1;
    }
    long DoCmd() override {
        DLG();
        return KTUI_CMD_STAY;
    }
    // Code 3 is an accepted typed value, so ml_Pending grows by one per edit of 值.
    long OnGridNotify(unsigned long long code, long long) override {
        if (code == 3) ++ml_Pending;
        return 0;
    }
    long CBS() override {
        g_actions.push_back("CBS");
        ml_Pending = 0;
        return 1;
    }
    // Returns 0 when there was nothing to take back and 1 when pending changes were dropped. The
    // call is logged in either case.
    long UNDO() override {
        g_actions.push_back("UNDO");
        if (!ml_Pending) return 0;
        ml_Pending = 0;
        return 1;
    }
    long ABORT() override {
        // Logged before the count is cleared, so the text shows how many edits were pending when
        // the abort came.
        g_actions.push_back(vorn_format("ABORT %ld", ml_Pending));
        ml_Pending = 0;
        return 1;
    }
    // Buttons made inactive follow this number: above 0 they show active, at 0 inactive.
    // CCmd3_Test_Dialog does not override it, and its buttons stay as it made them.
    long DBM_Counter() override { return ml_Pending; }
};
IMPLEMENT_DYNCREATE(CCmd3_Test_Pending, CCmd3)

TEST_F(DialogTest, InactiveMadeButtonsFollowThePendingChanges) {
    ASSERT_EQ(call_UIM_CMD("CCmd3_Test_Pending"), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3_Test_Pending*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    // Looks the row up on each call rather than keeping a pointer, because DLG() destroys the rows
    // and makes new ones. The id must exist, since the result is used unchecked.
    auto enabled = [&](long id) { return cmd->dlg_find_row(id)->enabled; };
    // Nothing pending: the three stay as made.
    for (long id : {200L, 201L, 203L}) EXPECT_FALSE(enabled(id)) << id;
    EXPECT_EQ(driver.press("計算"), "\"計算\" is disabled");

    ASSERT_EQ(driver.set("值", "5"), "");
    for (long id : {200L, 201L, 203L}) EXPECT_TRUE(enabled(id)) << id;
    // 放棄 takes the change back: inactive again.
    ASSERT_EQ(driver.press("放棄"), "");
    for (long id : {200L, 201L, 203L}) EXPECT_FALSE(enabled(id)) << id;

    // A rebuild while changes are pending shows them active; one the
    // command enables or disables itself is its own from then on.
    ASSERT_EQ(driver.set("值", "6"), "");
    // DLG() creates the three buttons with 0 again, yet one edit is pending, so they come up
    // active.
    cmd->DLG();
    EXPECT_TRUE(enabled(200));
    cmd->dlg_enableControl_Item(200, 0);
    ASSERT_EQ(driver.set("值", "7"), "");
    EXPECT_FALSE(enabled(200));
    EXPECT_TRUE(enabled(203));
    ASSERT_EQ(driver.press("203"), "");
    // CBS is missing because the one press on 計算 was refused, and the press on 203 leaves no entry
    // because this class has no DBM of its own to log it.
    EXPECT_EQ(g_actions, (std::vector<std::string>{"UNDO"}));
}

TEST_F(DialogTest, AbortTakesBackAndEndsTheActiveCommand) {
    // A command that counts nothing keeps its own buttons whatever happens.
    CCmd3_Test_Dialog* plain = start();
    ASSERT_NE(plain, nullptr);
    ASSERT_EQ(driver.set("數量", "4"), "");
    EXPECT_FALSE(plain->dlg_find_row(203)->enabled);
    EXPECT_TRUE(plain->dlg_find_row(201)->enabled);

    EXPECT_EQ(driver.run_script("run CCmd3_Test_Pending\nset 值=9\nabort\n"), "");
    // The single edit gives the 1. Neither UNDO nor CBS was called on the way out, and the dialog
    // command that was active before the script logged nothing either.
    EXPECT_EQ(g_actions, (std::vector<std::string>{"ABORT 1"}));
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_EQ(driver.run_line("abort"), "abort: no active command");
    EXPECT_EQ(CKTUI_Manager::get()->abort_command(nullptr), 0);
}

}  // namespace dialog_test
