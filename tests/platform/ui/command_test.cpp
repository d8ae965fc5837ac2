/*
 * Runs small test commands through the command manager and checks how they are found, started,
 * nested, ended and counted as changes to the model. A module object registers itself when it is
 * constructed; its setup then registers command names, which call_UIM_CMD turns into command
 * objects that run with or without arguments. The commands report through shared globals, a log of
 * events and counters of living objects, so the tests can check the order of events and that
 * nothing is left alive. Later tests cover failures, text handlers, notifications and the file
 * types that a module declares. The manager is one shared object, so the fixture asks it to set up
 * its modules before a test body runs.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "CCmd0.h"
#include "CCmd3.h"
#include "CKTUI_Manager.h"
#include "CKTUI_Member.h"
#include "KTUI_profile.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "ui_test_support.h"

namespace command_test {

using ui_test::UiTest;

// What the commands did, in order, destruction included. The fixture empties it before a test;
// some tests empty it again between steps.
std::vector<std::string> g_log;
// Constructors add and destructors subtract in the echo, stay and throw commands. The fixture does
// not reset it, so a command left alive by one test would also upset the counts in later ones.
int g_commands_alive = 0;

// Logs which entry ran: DoCmd when the text holds nothing but the name, DoCmd_by_args when
// arguments follow. The two return different statuses, so a caller can tell them apart as well,
// and both statuses end the command.
class CCmd3_Test_Echo : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Echo)
public:
    CCmd3_Test_Echo() { ++g_commands_alive; }
    ~CCmd3_Test_Echo() override {
        --g_commands_alive;
        // Logged from the destructor, so the tests can tell whether a command went before or after
        // the next one ran.
        g_log.push_back("destroyed");
    }
    long DoCmd() override {
        // The name comes from the command info, so the log shows the registered name or the class
        // name, whatever letter case was typed.
        g_log.push_back("DoCmd " + inq_CmdInfo()->mo_Name.str());
        return KTUI_CMD_NOTHING;
    }
    long DoCmd_by_args(char* args) override {
        g_log.push_back("args " + inq_CmdInfo()->mo_Name.str() + " [" + args + "]");
        return KTUI_CMD_FINISHED;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_Test_Echo, CCmd3)

// Stays active; its main action starts another command; "end" makes it end
// itself by posting the end notification.
class CCmd0_Test_Stay : public CCmd0 {
    DECLARE_DYNCREATE(CCmd0_Test_Stay)
public:
    CCmd0_Test_Stay() { ++g_commands_alive; }
    ~CCmd0_Test_Stay() override {
        --g_commands_alive;
        g_log.push_back("stay destroyed");
    }
    // Writes for io 1 and ignores other values. The test that replaces this command reads "saved"
    // back to prove that ending it stores its settings.
    void profile_io(long io) override {
        if (io == 1) ini_write("CCmd0_Test_Stay", "saved", nullptr, "%d", 1);
    }
    long DLG() override {
        dlg_init(2, 0, 1);
        // Row 200 runs the main action, CBS; row 202 leaves the command. The tests press both rows
        // by these numbers.
        dlg_item_Defbutton(200, "確定", 1);
        dlg_item_Defbutton(202, "離開", 1);
        dlg_display();
        return 1;
    }
    long DoCmd() override {
        DLG();
        return KTUI_CMD_STAY;
    }
    long DoCmd_by_args(char* args) override {
        // Posted, not sent: the command is still inside its own code here and must return before
        // it can be destroyed.
        if (std::string(args) == "end") KTUI_post_notify(KTUI_NOTIFY_END_COMMAND, 0);
        // 0 is not one of the statuses that end a command, so what ends this one is the posted
        // notification.
        return 0;
    }
    long CBS() override {
        // Runs a second command while this one's code is still on the stack. The nested call must
        // return its status and leave this object alive, because the log line is written
        // afterwards.
        g_log.push_back("nested " + std::to_string(call_UIM_CMD("test.echo from stay")));
        return 1;
    }
};
IMPLEMENT_DYNCREATE(CCmd0_Test_Stay, CCmd0)

// A dialog with a value and a run that never says whether it changed the
// model.
long g_value_row = 0;
// Makes no call to set_model_changed, so the manager has to judge by what was given to the dialog
// whether to count a change.
class CCmd0_Test_Quiet : public CCmd0 {
    DECLARE_DYNCREATE(CCmd0_Test_Quiet)
public:
    long DLG() override {
        dlg_init(2, 0, 1);
        // The row number is kept in a global because the tests set the value and move the focus by
        // row from outside the class.
        g_value_row = dlg_item_double("1.1 值", md_Value, 0, 100, 1);
        dlg_item_Defbutton(200, "計算", 1);
        dlg_item_Defbutton(202, "離開", 1);
        dlg_display();
        return 1;
    }
    long DoCmd() override {
        DLG();
        return KTUI_CMD_STAY;
    }
    long CBS() override {
        // Changes the dialog's own value and nothing in a model, yet the run counts as a change
        // because the command does not say otherwise.
        md_Value += 1;
        return 1;
    }

private:
    double md_Value = 1;
};
IMPLEMENT_DYNCREATE(CCmd0_Test_Quiet, CCmd0)

class CCmd3_Test_Throw : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Throw)
public:
    CCmd3_Test_Throw() { ++g_commands_alive; }
    ~CCmd3_Test_Throw() override { --g_commands_alive; }
    // Throws from inside the command's code; the manager must turn this into a failed status and
    // an error text, and still destroy the object.
    long DoCmd() override { throw CString("boom"); }
};
IMPLEMENT_DYNCREATE(CCmd3_Test_Throw, CCmd3)

// Only looks: says it changed nothing. Records the seconds since its start.
double g_look_seconds = -1;
class CCmd3_Test_Look : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Look)
public:
    long DoCmd() override {
        // Saying 0 overrides the default, under which a finished command counts as a change.
        set_model_changed(0);
        // The reading is left in a global because the command is destroyed before the test can
        // look at it.
        g_look_seconds = KTUI_time_difference(0);
        return KTUI_CMD_FINISHED;
    }
};
IMPLEMENT_DYNCREATE(CCmd3_Test_Look, CCmd3)

// Counts the commands alive from any thread; finishes at once.
std::atomic<int> g_counted_alive{0};
class CCmd3_Test_Count : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Test_Count)
public:
    // The counter is atomic because these objects are made and destroyed while two threads are at
    // work on the manager.
    CCmd3_Test_Count() { ++g_counted_alive; }
    ~CCmd3_Test_Count() override { --g_counted_alive; }
    long DoCmd() override { return KTUI_CMD_FINISHED; }
    long DoCmd_by_args(char*) override { return KTUI_CMD_FINISHED; }
};
IMPLEMENT_DYNCREATE(CCmd3_Test_Count, CCmd3)

int g_setups = 0;

// The module behind the test commands. Registering the module and registering its commands are
// separate steps: the constructor does the first, and the manager asks for the second through
// setup.
class CKTUI_Member_CommandTest : public CKTUI_Member {
public:
    CKTUI_Member_CommandTest() { KTUI_register_member("CKTUI_Member_CommandTest"); }
    long setup_cmds_and_enviroment() override {
        // Counts the calls, to show that repeated requests to the manager set the module up once.
        ++g_setups;
        m_ids[0] = KTUI_register_cmd("test.echo", 0, "CCmd3_Test_Echo", "", "Echo.htm");
        m_ids[1] = KTUI_register_cmd("test.stay", 1, "CCmd0_Test_Stay", "", "");
        // Registering does not need the class to be loaded. The lack of it shows up when the
        // command is run, as an error of its own.
        m_ids[2] = KTUI_register_cmd("test.orphan", 2, "CCmd3_Not_Loaded", "", "");
        // The same name as the first in other letters. It must be refused with id 0 and must leave
        // the first registration as it was.
        m_ids[3] = KTUI_register_cmd("TEST.ECHO", 3, "CCmd3_Test_Echo", "", "");
        m_ids[4] = KTUI_register_cmd("test.count", 4, "CCmd3_Test_Count", "", "");
        set_menu_name("CommandTest");
        return 1;
    }
    long m_ids[5] = {};
};
// A global object, so the module is registered during static initialisation, before the tests run.
CKTUI_Member_CommandTest g_module;

class CommandTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Asked for before every test of this fixture, although the module's setup must run a
        // single time.
        CKTUI_Manager::get()->setup_members();
        g_log.clear();
    }
};

TEST_F(CommandTest, ModulesRegisterTheirCommands) {
    EXPECT_EQ(g_setups, 1) << "set up once however often the manager is asked";
    EXPECT_GT(g_module.m_ids[0], 0);
    EXPECT_NE(g_module.m_ids[0], g_module.m_ids[1]);
    EXPECT_EQ(g_module.m_ids[3], 0) << "a name registered twice (in any case) is refused";
    EXPECT_EQ(g_module.get_menu_name(), "CommandTest");
    const CKTUI_CmdInfo* info = CKTUI_Manager::get()->find_command("Test.Echo");
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->mo_Class, "CCmd3_Test_Echo");
    EXPECT_EQ(info->mo_Help, "Echo.htm");
    EXPECT_EQ(info->mo_Module, "CKTUI_Member_CommandTest");
    // The info found still carries the first id, help page and class, so the refused TEST.ECHO did
    // not replace them.
    EXPECT_EQ(info->ml_ID, g_module.m_ids[0]);

    // Registration order is construction order; a taken name is refused;
    // a module that goes away leaves the manager.
    {
        struct Local : CKTUI_Member {
            // The result is stored because a refused registration is reported by 0 and not by an
            // exception.
            explicit Local(const char* name) { registered = KTUI_register_member(name); }
            long registered;
        } first("CKTUI_Member_Local1"), second("CKTUI_Member_Local2"), again("CKTUI_Member_Local1");
        EXPECT_EQ(first.registered, 1);
        EXPECT_EQ(again.registered, 0);
        auto members = CKTUI_Manager::get()->members();
        // For a module that is not in the list this gives the list's size, which is how the
        // refused one is recognised.
        auto pos = [&](CKTUI_Member* m) { return std::find(members.begin(), members.end(), m) - members.begin(); };
        EXPECT_LT(pos(&g_module), pos(&first));
        EXPECT_LT(pos(&first), pos(&second));
        EXPECT_EQ(pos(&again), static_cast<long>(members.size()));
    }
    // The three local modules were destroyed at the end of the block, and their destructors must
    // have taken the name out of the manager.
    EXPECT_EQ(CKTUI_Manager::get()->find_member("CKTUI_Member_Local1"), nullptr);
}

// The first word picks the command and the rest is its argument text. Blanks around that text are
// dropped but those inside stay: "two  words" keeps both. A name followed by blanks alone, such as
// the one with a tab, counts as having no arguments and runs DoCmd.
TEST_F(CommandTest, DispatchesByRegisteredOrClassNameWithoutRegardToCase) {
    struct Case {
        const char* text;
        long status;
        const char* logged;
    } cases[] = {
        {"test.echo a=1;b=2", KTUI_CMD_FINISHED, "args test.echo [a=1;b=2]"},
        {"  TEST.ECHO   two  words  ", KTUI_CMD_FINISHED, "args test.echo [two  words]"},
        {"Test.Echo", KTUI_CMD_NOTHING, "DoCmd test.echo"},
        {"ccmd3_test_echo path=C:/a b.txt", KTUI_CMD_FINISHED, "args CCmd3_Test_Echo [path=C:/a b.txt]"},
        {"CCmd3_Test_Echo\t", KTUI_CMD_NOTHING, "DoCmd CCmd3_Test_Echo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Emptied for each case, so the log must hold exactly one run and one destruction.
        g_log.clear();
        EXPECT_EQ(call_UIM_CMD(c.text), c.status);
        EXPECT_EQ(g_log, (std::vector<std::string>{c.logged, "destroyed"})) << "4 and 6 end the command at once";
        EXPECT_EQ(g_commands_alive, 0);
    }
    EXPECT_TRUE(CKTUI_Manager::get()->errors().empty());
}

TEST_F(CommandTest, ArgumentObjectsRunWithArguments) {
    CCmd3_Test_Echo record;  // any CObject stands for a record here
    // Needed after the record is made, so that the log starts with what the run itself writes.
    g_log.clear();
    // Objects count as arguments: although there is no text, DoCmd_by_args runs with an empty
    // string, not DoCmd.
    EXPECT_EQ(CKTUI_Manager::get()->run_command("test.echo", {&record}), KTUI_CMD_FINISHED);
    EXPECT_EQ(g_log.front(), "args test.echo []");
}

// A file command runs on the progress dialog's worker while the program's
// thread goes on with its events, whose handlers end the commands that are
// done. Both take commands off the running list; each command ends once.
TEST_F(CommandTest, CommandsEndOnceWhenAWorkerRunsThemWhileTheProgramEndsOthers) {
    // Counted as alive for the whole test, so the expected count at the end is 1 and not 0.
    CCmd3_Test_Count record;
    std::atomic<bool> done{false};
    std::atomic<int> finished{0};
    std::thread worker([&] {
        for (int i = 0; i < 2000; ++i)
            if (CKTUI_Manager::get()->run_command("test.count", {&record}) == KTUI_CMD_FINISHED) ++finished;
        // Set after the last run, so the loop below competes with the worker through all 2000 of
        // them.
        done = true;
    });
    while (!done) {
        // The event does nothing itself. Passing through run_guarded is what makes the manager end
        // commands that are done, at the same time as the worker does.
        CKTUI_Manager::get()->run_guarded("event", [] { return 0L; });
        (void)CKTUI_Manager::get()->active_command();
    }
    // The counts are final once the worker has been joined; reading them earlier could catch a
    // command half way.
    worker.join();
    EXPECT_EQ(finished.load(), 2000);
    EXPECT_EQ(g_counted_alive.load(), 1) << "every command made was destroyed once; the record is left";
    EXPECT_TRUE(CKTUI_Manager::get()->active_commands().empty());
}

TEST_F(CommandTest, AnOfferedMessengerRunsItsTextAsArgumentsOrBeeps) {
    // A running command that answers an offered messenger the usual way.
    struct Taker : CCmd3_Test_Echo {
        long try_KTUI_Messenger() override { return run_KTUI_Messenger_as_args(); }
    } command;
    // Clears earlier beeps, so that the one expected below comes from the empty offer.
    vorn::MessageService::get().reset();
    g_log.clear();
    EXPECT_EQ(command.try_KTUI_Messenger(), 0) << "neither text nor objects: left";
    EXPECT_TRUE(g_log.empty());
    EXPECT_EQ(vorn::MessageService::get().beeps(), (std::vector<unsigned>{MB_ICONWARNING}));

    CKTUI_Messenger text;
    text.mo_Text = "cover=4 4 4 4";
    command.set_KTUI_Messenger(text);
    EXPECT_EQ(command.try_KTUI_Messenger(), 1);
    CKTUI_Messenger objects;
    // The command itself stands in as the object offered; what counts is that the list is not
    // empty.
    objects.mo_Objects.push_back(&command);
    command.set_KTUI_Messenger(objects);
    EXPECT_EQ(command.try_KTUI_Messenger(), 1) << "objects alone run with empty arguments";
    // This command was made directly and not by the manager, so its name is empty and two blanks
    // stand after "args".
    EXPECT_EQ(g_log, (std::vector<std::string>{"args  [cover=4 4 4 4]", "args  []"}));
    // Still the one beep from the empty offer: an offer that is taken makes no sound.
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);
}

TEST_F(CommandTest, UnknownCommandsGiveAClearError) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"no.such.command 1 2", "NG: unknown command \"no.such.command\""},
        {"CObject", "NG: unknown command \"CObject\""},  // a class, but not a command
        {"test.orphan", "NG: command \"test.orphan\": no command class \"CCmd3_Not_Loaded\" is loaded"},
        {"   ", "NG: empty command"},
        {nullptr, "NG: empty command"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text ? c.text : "(null)");
        // A name nobody knows, a class that is no command, a class that is not loaded, blank text
        // and null all give the same status. The message tells them apart.
        EXPECT_EQ(call_UIM_CMD(c.text), KTUI_CMD_FAILED);
        EXPECT_EQ(CKTUI_Manager::get()->last_error(), c.error);
        EXPECT_NE(output().find(c.error), std::string::npos) << "shown in the output pane";
    }
    EXPECT_EQ(g_commands_alive, 0);
}

TEST_F(CommandTest, AFailureThrownByACommandIsReportedAndEndsIt) {
    EXPECT_EQ(call_UIM_CMD("ccmd3_test_throw"), KTUI_CMD_FAILED);
    // The message names the class in its own spelling, although the command was typed in small
    // letters.
    EXPECT_EQ(CKTUI_Manager::get()->last_error(), "NG: CCmd3_Test_Throw: boom");
    EXPECT_EQ(CKTUI_Manager::get()->active_command(), nullptr);
    EXPECT_EQ(g_commands_alive, 0);
}

TEST_F(CommandTest, FrameworkTextCommandsGoToTheirHandlers) {
    EXPECT_EQ(call_UIM_CMD("redraw 1 all"), 1) << "answered without a view";
    CString seen;
    void* first = nullptr;
    // The handler gets the text after the name, and the extra pointer given to call_UIM_CMD
    // arrives as the first parameter of the messenger.
    CKTUI_Manager::get()->set_text_command("view.adjust", [&](const CString& args, CKTUI_Messenger& msg) {
        seen = args;
        first = msg.mp_Params[0];
        return 7L;
    });
    int box = 0;
    // The handler's own answer, 7, comes back unchanged, and the name is matched without regard to
    // case.
    EXPECT_EQ(call_UIM_CMD("VIEW.ADJUST 3 0.7", &box), 7);
    EXPECT_EQ(seen, "3 0.7");
    EXPECT_EQ(first, &box);
    // The first handler refers to locals of this test. Setting one that captures nothing under the
    // same name leaves the manager without references to them.
    CKTUI_Manager::get()->set_text_command("view.adjust", [](const CString&, CKTUI_Messenger&) { return 1L; });
    // The texts are kept in the order they were run and as they were typed, capitals included.
    EXPECT_EQ(CKTUI_Manager::get()->command_texts(), (std::vector<CString>{"redraw 1 all", "VIEW.ADJUST 3 0.7"}));
}

TEST_F(CommandTest, AnActiveCommandStaysUntilReplacedAndRunsNestedCommands) {
    CKTUI_Manager* m = CKTUI_Manager::get();
    EXPECT_EQ(call_UIM_CMD("test.stay"), KTUI_CMD_STAY);
    CCmd* stay = m->active_command();
    ASSERT_NE(stay, nullptr);
    EXPECT_EQ(g_commands_alive, 1);

    // Its main action starts another command, which runs to its end on top
    // of it; the active one stays.
    EXPECT_EQ(stay->dlg_press_row(200), "");
    // The nested command is destroyed before its status gets back to the outer one, so "destroyed"
    // stands ahead of "nested 4".
    EXPECT_EQ(g_log, (std::vector<std::string>{"args test.echo [from stay]", "destroyed", "nested 4"}));
    EXPECT_EQ(m->active_command(), stay);

    // A command started from the top level replaces it; ending saves settings.
    g_log.clear();
    EXPECT_EQ(call_UIM_CMD("test.echo"), KTUI_CMD_NOTHING);
    // The active command is destroyed before the new one's DoCmd runs, so the two do not work on
    // the model together.
    EXPECT_EQ(g_log, (std::vector<std::string>{"stay destroyed", "DoCmd test.echo", "destroyed"}));
    EXPECT_EQ(ini_read("CCmd0_Test_Stay", "saved"), "1");
    EXPECT_EQ(m->active_command(), nullptr);
}

TEST_F(CommandTest, EndNotificationAndButton202EndTheCommand) {
    CKTUI_Manager* m = CKTUI_Manager::get();
    std::vector<unsigned> codes;
    m->set_notification_sink([&](const KTUI_Notification& n) { codes.push_back(n.code()); });

    // The status is what DoCmd_by_args returned. By the time the call comes back, the posted
    // notification has been handled and the command is gone.
    EXPECT_EQ(call_UIM_CMD("test.stay end"), 0);
    EXPECT_EQ(m->active_command(), nullptr) << "ended by its posted notification";
    EXPECT_EQ(codes, std::vector<unsigned>{0xB});
    ASSERT_EQ(m->notifications().size(), 1u);
    EXPECT_TRUE(m->notifications()[0].posted);

    KTUI_send_notify(KTUI_NOTIFY_APPLIED, 5);
    // Both kinds reach the sink: 0xB is the end notification posted by the command, 0xA the
    // applied one sent here. The posted flag in the record tells them apart.
    EXPECT_EQ(codes, (std::vector<unsigned>{0xB, 0xA}));
    EXPECT_EQ(m->notifications()[1].lparam, 5);
    EXPECT_FALSE(m->notifications()[1].posted);

    EXPECT_EQ(call_UIM_CMD("test.stay"), KTUI_CMD_STAY);
    // The command is asked for afresh and its pointer is not kept, since pressing this row
    // destroys it. An empty answer means that the press was accepted.
    EXPECT_EQ(m->active_command()->dlg_press_row(202), "");
    EXPECT_EQ(m->active_command(), nullptr);
    EXPECT_EQ(g_commands_alive, 0);
}

TEST_F(CommandTest, EndedCommandsSayWhetherTheyChangedTheModelAndTimeFromTheirStart) {
    CKTUI_Manager* m = CKTUI_Manager::get();
    const unsigned long before = m->model_change_count();
    // One that says nothing counts as a change: no work is lost unasked.
    EXPECT_EQ(call_UIM_CMD("test.echo"), KTUI_CMD_NOTHING);
    EXPECT_EQ(m->model_change_count(), before + 1);
    // A command still running has not said yet; opened and left with
    // nothing given to it, it has changed nothing.
    EXPECT_EQ(call_UIM_CMD("test.stay"), KTUI_CMD_STAY);
    EXPECT_EQ(m->model_change_count(), before + 1);
    m->end_all_commands();
    // Nothing was given to the dialog, so ending it adds nothing to the one change counted for the
    // echo command.
    EXPECT_EQ(m->model_change_count(), before + 1);
    // Its run started another command, which counted; it counts too.
    EXPECT_EQ(call_UIM_CMD("test.stay"), KTUI_CMD_STAY);
    EXPECT_EQ(m->active_command()->dlg_press_row(200), "");
    m->end_all_commands();
    // One for the first echo, one for the echo started by button 200 and one for the stay command
    // itself: 1 + 1 + 1 = 3.
    EXPECT_EQ(m->model_change_count(), before + 3);

    // One that only looks changes nothing; its time counts from its start,
    // not from whatever was timed before.
    KTUI_time_difference(0);
    // Longer than the 0.15 s allowed below, so a clock still running from the earlier call would
    // read at least 0.2 and fail.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(call_UIM_CMD("CCmd3_Test_Look"), KTUI_CMD_FINISHED);
    EXPECT_EQ(m->model_change_count(), before + 3);
    // The global starts at -1, so this also fails if the command did not run.
    EXPECT_GE(g_look_seconds, 0.0);
    EXPECT_LT(g_look_seconds, 0.15);
}

// A dialog that says nothing of the model: opened and left as it was (離開,
// Escape, another command, the mouse only passing over the views, the focus
// moved) it changed nothing; anything given to it (a value, its run, a pick
// or a key in the views, arguments) keeps the default, a change.
TEST_F(CommandTest, ADialogOpenedAndLeftAsItWasChangesNothing) {
    CKTUI_Manager* m = CKTUI_Manager::get();
    const double at[3] = {1, 2, 0};
    struct Case {
        const char* what;
        const char* start;
        // What the user does between opening the dialog and the end. It may destroy the command,
        // so the pointer must not be used after it returns.
        std::function<void(CCmd*)> act;
        unsigned long counted;
    } cases[] = {
        {"left by 離開", "CCmd0_Test_Quiet", [](CCmd* c) { EXPECT_EQ(c->dlg_press_row(202), ""); }, 0},
        {"Escape", "CCmd0_Test_Quiet", [m](CCmd* c) { m->abort_command(c); }, 0},
        {"another command", "CCmd0_Test_Quiet", [](CCmd*) { call_UIM_CMD("CCmd3_Test_Look"); }, 0},
        {"the mouse over the views, the focus moved", "CCmd0_Test_Quiet",
         [&at](CCmd* c) {
             KTUI_mouse_event(KTUI_Mouse::MSM, 0, at);
             EXPECT_EQ(c->dlg_focus_row(g_value_row), "");
         },
         0},
        {"a value typed", "CCmd0_Test_Quiet", [](CCmd* c) { EXPECT_EQ(c->dlg_set_row_value(g_value_row, "5"), ""); },
         1},
        {"its run", "CCmd0_Test_Quiet", [](CCmd* c) { EXPECT_EQ(c->dlg_press_row(200), ""); }, 1},
        {"a pick in the views", "CCmd0_Test_Quiet", [&at](CCmd*) { KTUI_mouse_event(KTUI_Mouse::LBD, 0, at); }, 1},
        {"a key in the views", "CCmd0_Test_Quiet", [](CCmd*) { KTUI_key_event('A', 1, 0); }, 1},
        {"started with arguments", "CCmd0_Test_Quiet x=1;", [](CCmd*) {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read again for each case, because the count runs on through the whole table and the
        // difference is what is compared.
        const unsigned long before = m->model_change_count();
        // CCmd0_Test_Quiet has no DoCmd_by_args of its own, so for the text with arguments the
        // inherited one answers, and the command must stay active then too.
        ASSERT_EQ(call_UIM_CMD(c.start), KTUI_CMD_STAY);
        CCmd* cmd = m->active_command();
        ASSERT_NE(cmd, nullptr);
        c.act(cmd);
        // Ends what the action left open, so that a pending change is counted. In the first three
        // cases the dialog has gone already.
        m->end_all_commands();
        EXPECT_EQ(m->active_command(), nullptr);
        EXPECT_EQ(m->model_change_count() - before, c.counted);
    }
}

// A module declaring what it opens and saves and a menu entry, twice over
// as a module set up a second time would.
class CKTUI_Member_Test_Files : public CKTUI_Member {
public:
    CKTUI_Member_Test_Files() { KTUI_register_member("CKTUI_Member_Test_Files"); }
    long setup_cmds_and_enviroment() override {
        CKTUI_FileType model;
        model.mo_Description = "VORN_TALM";
        model.mo_Extensions = {"TALM"};
        model.mo_OpenCommand = "Test_Open_Model";
        model.mo_SaveCommand = "Test_Save_Model";
        model.mo_SaveOptions = "binary=yes;";
        // Marks the type that opens a path whose extension no import type declares.
        model.mb_Model = true;
        CKTUI_FileType etabs;
        etabs.mo_Description = "ETABS 文字模型";
        etabs.mo_Short = "ETABS";
        etabs.mo_Extensions = {"e2k", "$et"};
        etabs.mo_OpenCommand = "Test_Import";
        CKTUI_FileType forces;
        forces.mo_Description = "S3D 內力檔";
        forces.mo_Extensions = {"S3D"};
        forces.mo_OpenCommand = "Test_Attach";
        // Marks a file that is read into an open model, which keeps the type out of both imports
        // and model opening.
        forces.mb_Attach = true;
        // With the two setup calls in the test, each declaration is made four times; three types
        // and one menu entry must remain.
        for (int i = 0; i < 2; ++i) {
            KTUI_register_file_type(model);
            KTUI_register_file_type(etabs);
            KTUI_register_file_type(forces);
            KTUI_register_menu_entry("單柱設計", "CCmd3_Test_Echo", "Test_Alias");
        }
        return 1;
    }
};

TEST_F(CommandTest, DeclaredFileTypesChooseTheOpenCommandAndMakeTheDialogFilters) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CKTUI_FileType found;
    // Before any module declares one there is no type to open by.
    EXPECT_FALSE(ui->open_type_for("model.TALM", found));
    // Made on the heap and not deleted, so the module stays registered after the test; a local one
    // would leave the manager at the end of the body. It did not exist when the fixture set up the
    // modules, so its setup is called by hand.
    static CKTUI_Member_Test_Files* module = new CKTUI_Member_Test_Files;
    module->setup_cmds_and_enviroment();
    module->setup_cmds_and_enviroment();

    const std::vector<CKTUI_FileType> types = ui->file_types();
    // The order of declaration is kept: 0 is the model, 1 the import, 2 the attached forces. The
    // checks below rely on these indices.
    ASSERT_EQ(types.size(), 3u);
    EXPECT_TRUE(types[1].is_import());
    EXPECT_FALSE(types[2].is_import());
    EXPECT_TRUE(types[2].attaches());
    EXPECT_FALSE(types[0].attaches() || types[1].attaches());
    EXPECT_EQ(types[0].mo_Module, "CKTUI_Member_Test_Files");
    const std::vector<CKTUI_MenuEntry> entries = ui->menu_entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mo_Module, "CKTUI_Member_Test_Files");
    EXPECT_EQ(entries[0].mo_Alias, "Test_Alias");

    struct Case {
        const char* path;
        const char* command;
    };
    // What follows the last dot decides, in any letter case. "tower.e2k.bak" ends in bak, and
    // "e2k" has no dot at all, so both fall back to the model's open command.
    for (const Case& c : {Case{"/m/tower.e2k", "Test_Import"}, Case{"TOWER.E2K", "Test_Import"},
                          Case{"a b/tower.$ET", "Test_Import"}, Case{"tower.TALM", "Test_Open_Model"},
                          Case{"tower.talm", "Test_Open_Model"}, Case{"tower.e2k.bak", "Test_Open_Model"},
                          Case{"e2k", "Test_Open_Model"}, Case{"tower", "Test_Open_Model"},
                          // Forces are read into a model, never opened as one.
                          Case{"tower.s3d", "Test_Open_Model"}}) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(ui->open_type_for(c.path, found));
        EXPECT_EQ(found.mo_OpenCommand, c.command);
    }
    for (const Case& c : {Case{"/m/tower.s3d", "Test_Attach"}, Case{"TOWER.S3D", "Test_Attach"},
                          Case{"tower.e2k", nullptr}, Case{"tower.TALM", nullptr}, Case{"tower.s3d.bak", nullptr}}) {
        SCOPED_TRACE(c.path);
        // Unlike opening, attaching has no fallback: a path without a declared attach extension
        // gives false.
        EXPECT_EQ(ui->attach_type_for(c.path, found), c.command != nullptr);
        if (c.command) {
            EXPECT_EQ(found.mo_OpenCommand, c.command);
        }
    }
    ASSERT_TRUE(ui->model_file_type(found, true));
    // The save command and its options joined by a blank form one command text, with the options
    // as its arguments.
    EXPECT_EQ(found.mo_SaveCommand + " " + found.mo_SaveOptions, "Test_Save_Model binary=yes;");

    // What the program's open dialog and import menu show.
    EXPECT_EQ(types[1].filter(), "ETABS 文字模型 (*.e2k *.E2K *.$et *.$ET)");
    // A text passed in replaces the description in front of the same patterns.
    EXPECT_EQ(types[1].filter("ETABS"), "ETABS (*.e2k *.E2K *.$et *.$ET)");
    // The caption lists the extensions once, as declared, without the second letter case that the
    // filter adds.
    EXPECT_EQ(types[1].import_caption(), "ETABS 文字模型 (.e2k, .$et)...");
    EXPECT_EQ(types[0].filter(), "VORN_TALM (*.TALM *.talm)");
    EXPECT_TRUE(types[1].is_import());
    EXPECT_FALSE(types[0].is_import());
}

}  // namespace command_test
