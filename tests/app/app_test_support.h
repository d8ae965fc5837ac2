#pragma once
// Commands and a module for the program's tests, compiled into the test.
//
// CCmd3_AppTest_Grid: a dialog of one row of each common kind; its main
// button prints "floors=<n>". CCmd3_AppTest_File stands in for the file
// commands: it records what it was handed and reports the outcome the test
// chose. CCmd3_AppTest_Menu records the records a context menu passed.
// CCmd3_AppTest_Idle stays active and records its idle calls.
#include <QString>
#include <QStringList>
#include <atomic>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "CCmd3.h"
#include "CKTUI_Member.h"

class CFrameWndKT_VORN;

class QImage;
class QWidget;

namespace app_test {

// Screenshots for looking at: saved as $VORN_SCREENSHOTS/<name> when that
// folder is set, else nothing. A picture of a window has the pictures of its
// OpenGL views (which a plain grab leaves black) painted in.
void save_picture(const QImage& image, const char* name);
QImage window_picture(QWidget& window);
void screenshot(QWidget& window, const char* name);

// The process runs the tests with a private profile, removed at exit.
void use_private_profile();

// A message box answer for tests that run commands through: "yes" to every
// question, "OK" to every notice.
int yes_to_every_question(const std::string& text, unsigned type);

// Runs the GUI thread's event loop until done() holds.
void serve_until(const std::function<bool()>& done);

// The display options as a user sets them in the program, view by view:
// each view made the active one, "DispOpt" (F4) started, each row given its
// value (a check box 1 or 0, a choice by its text), the command ended, which
// keeps the views' options in the profile. Empty when all went through,
// else what went wrong first.
std::string set_display_options(const std::vector<std::pair<std::string, std::string>>& rows);

// Every command of the modules' menus is built: a stand-in of the test's
// own (a class that only says it is not available in this build) placed in
// a module's menu under caption, the frame's menus made again. Answers the
// command it runs (the class name).
const char* add_stand_in_item(CFrameWndKT_VORN& frame, const char* menu, const char* caption);

// A test's own profile for as long as it lives; then the private one again.
class profile_scope {
public:
    explicit profile_scope(const std::string& path);
    ~profile_scope();
    profile_scope(const profile_scope&) = delete;
    profile_scope& operator=(const profile_scope&) = delete;
};

class CCmd3_AppTest_Grid : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_AppTest_Grid)
public:
    long DoCmd() override;
    long DLG() override;
    long CBS() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    long ml_Floors = 5;
    int mb_Show = 0;
    long ml_Kind = 0;
    long ml_FloorsRow = 0, ml_ShowRow = 0, ml_KindRow = 0, ml_ButtonRow = 0;
    static std::vector<std::pair<unsigned long long, long>> notifications;
    static CCmd3_AppTest_Grid* running;
};

struct file_call {
    std::string command;
    std::string args;
    std::string path;  // empty when no file argument came
};

class CCmd3_AppTest_File : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_AppTest_File)
public:
    long DoCmd_by_args(char* args) override;
    long DoCmd() override;

    long ON_APP_IDLE(unsigned count) override;

    enum outcome { succeed, fail, say_nothing };
    static outcome next;
    static int delay_ms;  // how long the command takes
    static std::vector<file_call> calls;
    static std::atomic<int> idles_heard;  // idle calls while it ran
};

class CCmd3_AppTest_Menu : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_AppTest_Menu)
public:
    long DoCmd_by_args(char* args) override;
    static std::vector<std::string> seen;  // "<args>|<name>,<name>"
};

class CCmd3_AppTest_Idle : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_AppTest_Idle)
public:
    long DoCmd() override { return KTUI_CMD_STAY; }
    long ON_APP_IDLE(unsigned count) override;
    static std::vector<unsigned> counts;
};

// The test module: menu "測試", two commands and a toolbar with a
// separator between them. Registered once, on first use.
class CKTUI_Member_AppTest : public CKTUI_Member {
public:
    static CKTUI_Member_AppTest& get();
    long setup_cmds_and_enviroment() override;
    // Registers the file commands "Import_VORN_TALM", "Export_VORN_TALM"
    // and "Import_ETABS_Text" (once), in a module of their own without a menu.
    static void register_file_commands();

private:
    CKTUI_Member_AppTest();
};

}  // namespace app_test

// Readable failures for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) *os << (i ? ", \"" : "\"") << list[i].toStdString() << '"';
    *os << '}';
}
