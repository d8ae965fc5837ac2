#pragma once
// Answers commands and their dialogs without a window: from talm's --run and
// --script and from the tests. A script is a text of statements, one a line:
//
//   # a comment (blank lines are ignored too)
//   run <command> [arguments]   starts a command, as call_UIM_CMD does
//   set <row>=<value>           gives a row a value, as typing it would
//   press <row>                 presses a button, button row or button of a
//                               buttons row (200, 201, 202, 203 or a caption);
//                               on a group row, opens the group (code 7)
//   request <row>               the request of a row (right button, code 9)
//   focus <row>                 the choice of a row (it takes the focus,
//                               code 2)
//   answer <word>               queues the answer of the next message box
//                               that offers a choice: yes, no, ok, cancel,
//                               abort, retry, ignore
//   input <text>                queues the text typed into the next prompt
//   input-cancel                the next prompt is cancelled
//   end                         ends the active command
//   abort                       takes back what the active command holds
//                               (its ABORT) and ends it, as Escape does in
//                               the program
//   show                        prints every row of the active dialog, one
//                               a line: its caption (a line break in it
//                               printed as a blank), " = " and its value;
//                               rows without a value (groups, texts,
//                               buttons) print their caption alone, a
//                               buttons row its labels: "Sample | Read"
//   menu <n>                    the choice of the next pop-up menu: its item
//   menu <item text>            n (1 for the first, 0 closes) or the item of
//                               that text; a greyed item is refused when the
//                               menu shows, and the statement that showed it
//                               fails
//   <verb> ...                  a statement the program adds (add_statement;
//                               talm's "select" and its mouse: "click",
//                               "drag", "window", "middle")
//
// A report grid (QDlgReportCtr) that a statement opens stays open while the
// next statements drive it, until one presses OK or Cancel; the statement
// that opened it then ends and the script goes on. While it is open:
//
//   show                        prints the column captions, then one line a
//                               row, the cells joined by " | ", then a line
//                               a radio group: "<caption> = <choice>"
//   set <row>|<column>=<value>  types a value into a cell
//   set <caption>=<choice>      turns on a choice of the table's radio
//                               group of that caption (its text or number)
//   press <row>|<column>        presses the button of a cell; the statements
//                               after it drive the table it opens, if any
//   press OK, press Cancel, press <caption>
//                               presses a push button of the table
//
// <row> is the text the row's first cell showed when the table opened, or
// the row's number, 1 for the first; <column> is a column's caption, or its
// number. A name shared by several rows or columns is refused. run, end,
// abort, request and focus are refused while a table is open. A refused statement, or the end
// of the script, closes every open table with Cancel.
//
// <row> is an item id written "#1003" or a bare button id such as 200, or a
// caption: the first row whose caption is the text, compared exactly, then
// without regard to case; then the first row whose caption's first line
// (the caption up to a line break) is the text, in the same two ways. A
// caption that several rows share names the first of them; "<caption>#<n>"
// names the n-th in the order the dialog made its rows (the commands make
// their buttons 200 to 203 first): "press 計算#2" reaches the in-grid button
// of a dialog whose button 200 is captioned the same. A file dialog takes
// the path queued with input. A caption that holds "=" is written in double
// quotes in a set statement: set "a=b"=1. Values are checked as the grid
// checks them: a number outside the row's limits, a word that is not one of
// a choice row's choices (or "#<index>"), a disabled row are refused with a
// clear error and the value stays as it was. Each accepted value or press
// sends the notification the grid would send.
//
// set, press, request and end act on the active command of the UI manager,
// or on the dialog the driver was made for.
#include <map>
#include <string>
#include <vector>

#include "std_function.h"

class CVORN_DLGx;
class QDlgReportCtr;

namespace vorn {

struct script_feed;  // a script's run (DialogDriver.cpp)

class DialogDriver {
public:
    explicit DialogDriver(CVORN_DLGx* dialog = nullptr) : m_dialog(dialog) {}

    // Each answers "" when done, else the reason it was refused.
    std::string set(const std::string& row, const std::string& value);
    std::string press(const std::string& row);
    std::string request(const std::string& row);
    std::string focus(const std::string& row);
    // The rows of the dialog as show prints them.
    std::string show() const;
    // One statement of the script syntax.
    std::string run_line(const std::string& line);
    // Runs the statements in order and stops at the first refused one;
    // answers "" or "line <n>: <reason>".
    std::string run_script(const std::string& script);

    // A statement of the program's own (talm's "select"): the verb and what
    // runs the rest of its line, answering "" or the reason it was refused.
    using Statement = std::function<std::string(const std::string& rest)>;
    static void add_statement(const std::string& verb, Statement run);

    // A command's refusal of what the running statement asked of it (a file
    // it will not take): once the command returns, the statement fails with
    // why. Said and shown by the command as well; outside a statement it
    // is dropped.
    static void refuse_statement(const std::string& why);
    // An error that model code reported while the statement ran: a refusal
    // ("NG..." but not the "NGS" notes of the program's own checks) fails
    // the statement when the command gave no refusal of its own.
    static void statement_error(const std::string& why);
    // Whether a message box that a command showed says the command gave up:
    // a box with only OK and the error icon, or whose text says "aborted",
    // "not ready", "讀檔失敗" or "開檔失敗". Answers the text on one line,
    // else "". A statement that showed one fails with it; the desktop
    // shows the same line in its output.
    static std::string statement_failure(const std::string& text, unsigned type);

    // Drives an open table with the statements that follow the one running
    // in the innermost script; without a script it closes the table with
    // Cancel. QDlgReportCtr::DoModal's headless presenter.
    static void serve_table(QDlgReportCtr& table);

    // The id of the row that the text names in the current dialog, or -1
    // (and the reason in error).
    long find_row(const std::string& row, std::string* error = nullptr) const;

private:
    std::string run_statement(script_feed& run, const std::string& line);
    std::string run_verb(const std::string& line);
    std::string run_table_statement(QDlgReportCtr& table, const std::string& verb, const std::string& rest);
    static std::map<std::string, Statement>& extra_statements();
    CVORN_DLGx* dialog() const;

    CVORN_DLGx* m_dialog;
};

}  // namespace vorn
