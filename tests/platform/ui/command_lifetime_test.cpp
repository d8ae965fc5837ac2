// How long commands live against the model: a model replaced from a text
// command the user started (the file dialog) ends the running commands at
// once; command code that is running is never ended under itself; a command
// that changes the model says so at once; a refusal changes nothing.
#include <gtest/gtest.h>

#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "ui_test_support.h"

namespace command_lifetime_test {

using ui_test::UiTest;

int g_panels_alive = 0;
long g_pending = 0;
bool g_end_inside = false;  // the panel asks all commands to end from its own code

// A panel that stays; its main action may ask every command to end.
class CCmd3_Life_Panel : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Life_Panel)
public:
    CCmd3_Life_Panel() {
        ++g_panels_alive;
        set_model_changed(0);
    }
    ~CCmd3_Life_Panel() override { --g_panels_alive; }
    long DoCmd() override { return KTUI_CMD_STAY; }
    long CBS() override {
        if (g_end_inside) {
            CKTUI_Manager::get()->end_all_commands();
            // Still here: its own code runs.
            return g_panels_alive == 1 ? 1 : 0;
        }
        set_model_changed(1);
        return 1;
    }
    long DBM_Counter() override { return g_pending; }
};
IMPLEMENT_DYNCREATE(CCmd3_Life_Panel, CCmd3)

// Answers as its argument says: "refuse" (KTUI_CMD_FAILED, nothing
// changed), "throw" (fails midway), "done" (finished, saying nothing).
class CCmd3_Life_Once : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Life_Once)
public:
    long DoCmd_by_args(char* args) override {
        const std::string a = args;
        if (a == "refuse") return KTUI_CMD_FAILED;
        if (a == "throw") throw CString("midway");
        return KTUI_CMD_FINISHED;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_Life_Once, CCmd3)

class CommandLifetimeTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        g_panels_alive = 0;
        g_pending = 0;
        g_end_inside = false;
    }
    void TearDown() override {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_text_command("life.open", nullptr);
        UiTest::TearDown();
    }
};

TEST_F(CommandLifetimeTest, ATextCommandStartedByTheUserEndsTheRunningCommandsAtOnce) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3_Life_Panel"), KTUI_CMD_STAY);
    ASSERT_EQ(g_panels_alive, 1);
    // The file dialog's command replaces the model inside its handler: the
    // panel must be gone before the handler goes on.
    int alive_inside = -1;
    bool code_running = true;
    ui->set_text_command("life.open", [&](const CString&, CKTUI_Messenger&) {
        code_running = ui->command_code_running();
        ui->end_all_commands();
        alive_inside = g_panels_alive;
        return 1L;
    });
    EXPECT_EQ(ui->call_UIM_CMD("life.open"), 1);
    EXPECT_FALSE(code_running);
    EXPECT_EQ(alive_inside, 0);
    EXPECT_EQ(ui->active_command(), nullptr);
}

TEST_F(CommandLifetimeTest, CommandCodeThatIsRunningIsNeverEndedUnderItself) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3_Life_Panel"), KTUI_CMD_STAY);
    CCmd* panel = ui->active_command();
    ASSERT_NE(panel, nullptr);
    g_end_inside = true;
    // The panel's main action ends every command: it ends after returning.
    const long answer = ui->run_guarded("CBS", [panel] { return panel->CBS(); });
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(g_panels_alive, 0);
    // A text command that a command's code runs does not end it either.
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3_Life_Panel"), KTUI_CMD_STAY);
    panel = ui->active_command();
    int alive_inside = -1;
    ui->set_text_command("life.open", [&](const CString&, CKTUI_Messenger&) {
        EXPECT_TRUE(ui->command_code_running());
        ui->end_all_commands();
        alive_inside = g_panels_alive;
        return 1L;
    });
    ui->run_guarded("CBS", [&] { return ui->call_UIM_CMD("life.open"); });
    EXPECT_EQ(alive_inside, 1);
    EXPECT_EQ(g_panels_alive, 0);
}

TEST_F(CommandLifetimeTest, TheModelChangeCountFollowsWhatEachCommandDid) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    struct Case {
        const char* what;
        const char* text;
        unsigned long counted;  // changes counted once the command has ended
    } cases[] = {
        {"refused by its own answer", "CCmd3_Life_Once refuse", 0},
        {"failed midway (may have changed part)", "CCmd3_Life_Once throw", 1},
        {"finished, saying nothing", "CCmd3_Life_Once done", 1},
        {"a panel left without a run", "CCmd3_Life_Panel", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const unsigned long before = ui->model_change_count();
        ui->call_UIM_CMD(c.text);
        ui->end_all_commands();
        EXPECT_EQ(ui->model_change_count() - before, c.counted);
    }
    // A run from a panel counts at once, while the panel stays.
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3_Life_Panel"), KTUI_CMD_STAY);
    CCmd* panel = ui->active_command();
    const unsigned long before = ui->model_change_count();
    ui->run_guarded("CBS", [panel] { return panel->CBS(); });
    EXPECT_GT(ui->model_change_count(), before);
    EXPECT_EQ(ui->active_command(), panel);
}

TEST_F(CommandLifetimeTest, ACommandWithChangesNotConfirmedIsNamed) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ASSERT_EQ(ui->call_UIM_CMD("CCmd3_Life_Panel"), KTUI_CMD_STAY);
    EXPECT_TRUE(ui->commands_with_unsaved_input().empty());
    g_pending = 2;
    const auto held = ui->commands_with_unsaved_input();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held.front().first, ui->active_command());
    EXPECT_EQ(held.front().second, "2 項變更尚未確定");
}

}  // namespace command_lifetime_test
