#include "DialogDriver.h"

#include <charconv>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CVORN_DLGx.h"
#include "KTUI_popup_menu.h"
#include "MessageService.h"
#include "QDlgReportCtr.h"
#include "ascii_text.h"

namespace vorn {

std::map<std::string, DialogDriver::Statement>& DialogDriver::extra_statements() {
    static std::map<std::string, Statement> statements;
    return statements;
}

void DialogDriver::add_statement(const std::string& verb, Statement run) { extra_statements()[verb] = std::move(run); }

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

bool whole_number(std::string_view s, long& out) {
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Splits "set" arguments into the row and the value: at the first "=", or
// after a quoted caption.
bool split_assignment(const std::string& text, std::string& row, std::string& value) {
    if (!text.empty() && text.front() == '"') {
        size_t close = text.find('"', 1);
        if (close == std::string::npos) return false;
        row = text.substr(1, close - 1);
        std::string rest = std::string(trim_text(std::string_view(text).substr(close + 1), kBlanks));
        if (rest.empty() || rest.front() != '=') return false;
        value = std::string(trim_text(std::string_view(rest).substr(1), kBlanks));
        return true;
    }
    size_t eq = text.find('=');
    if (eq == std::string::npos) return false;
    row = std::string(trim_text(std::string_view(text).substr(0, eq), kBlanks));
    value = std::string(trim_text(std::string_view(text).substr(eq + 1), kBlanks));
    return !row.empty();
}

}  // namespace

// A script's run: its statements, which a table opened by one of them
// takes its own statements from, the first refusal among them, and the
// refusal a command gave the statement running.
struct script_feed {
    explicit script_feed(DialogDriver* d) : driver(d) {}
    DialogDriver* driver;
    std::vector<std::string> lines;
    size_t next = 0;
    size_t error_line = 0;  // 1 for the first line
    std::string error;
    // The refusal of the innermost statement running; empty when none.
    std::string refusal;
    // The first error reported while it ran (said after a refusal).
    std::string error_reported;
    int statements = 0;  // running, one inside another
};

namespace {

// The innermost script run on this thread: where a command's dialogs,
// tables and refusals reach it through the framework's calls.
thread_local script_feed* t_feed = nullptr;

// Puts a feed in place for as long as it lives.
struct feed_scope {
    script_feed* previous;
    explicit feed_scope(script_feed& feed) : previous(t_feed) { t_feed = &feed; }
    ~feed_scope() { t_feed = previous; }
    feed_scope(const feed_scope&) = delete;
    feed_scope& operator=(const feed_scope&) = delete;
};

std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// The index a name stands for among names (exactly, then without regard to
// case), or a number 1 to names.size(); -1 and why otherwise.
long find_named(const std::vector<std::string>& names, const std::string& text, const char* what,
                std::string& error) {
    std::vector<long> found;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == text) found.push_back(static_cast<long>(i));
    if (found.empty())
        for (size_t i = 0; i < names.size(); ++i)
            if (lower_ascii(names[i]) == lower_ascii(text)) found.push_back(static_cast<long>(i));
    if (found.size() == 1) return found.front();
    long n;
    if (whole_number(text, n) && n >= 1 && n <= static_cast<long>(names.size())) return n - 1;
    if (found.size() > 1) {
        error = std::string("the ") + what + " name \"" + text + "\" is not unique: write its number";
        return -1;
    }
    error = std::string("no ") + what + " \"" + text + "\"";
    return -1;
}

// Splits "<row>|<column>" at the first "|".
bool split_cell(const std::string& text, std::string& row, std::string& column) {
    const size_t bar = text.find('|');
    if (bar == std::string::npos) return false;
    row = std::string(trim_text(std::string_view(text).substr(0, bar), kBlanks));
    column = std::string(trim_text(std::string_view(text).substr(bar + 1), kBlanks));
    return !row.empty() && !column.empty();
}

// The visible columns of a table, in order.
std::vector<long> visible_columns(const QDlgReportCtr& t) {
    std::vector<long> out;
    for (long c = 0; c < t.column_count(); ++c)
        if (t.layout().columns[static_cast<size_t>(c)].visible) out.push_back(c);
    return out;
}

// The row and column a "<row>|<column>" text names; "" or why not.
std::string find_cell(const QDlgReportCtr& t, const std::string& text, long& row, long& column) {
    std::string row_text, column_text;
    if (!split_cell(text, row_text, column_text)) return "write <row>|<column>";
    std::vector<std::string> names;
    for (long r = 0; r < t.row_count(); ++r) names.push_back(t.row_name(r).str());
    std::string error;
    row = find_named(names, row_text, "row", error);
    if (row < 0) return error;
    const std::vector<long> shown = visible_columns(t);
    names.clear();
    for (long c : shown) names.push_back(t.layout().columns[static_cast<size_t>(c)].name.str());
    const long at = find_named(names, column_text, "column", error);
    if (at < 0) return error;
    column = shown[static_cast<size_t>(at)];
    return {};
}

std::string show_table(const QDlgReportCtr& t) {
    const std::vector<long> shown = visible_columns(t);
    std::string out;
    for (size_t i = 0; i < shown.size(); ++i)
        out += (i ? " | " : "") + one_line(t.layout().columns[static_cast<size_t>(shown[i])].name.str());
    out += '\n';
    for (long r = 0; r < t.row_count(); ++r) {
        for (size_t i = 0; i < shown.size(); ++i) out += (i ? " | " : "") + one_line(t.cell_text(r, shown[i]).str());
        out += '\n';
    }
    // A radio group: its caption and the choice that is on.
    for (const grid_radio_group& g : t.radio_groups())
        out += g.caption.str() + " = " + g.choices[static_cast<size_t>(g.current)].str() + '\n';
    return out;
}

}  // namespace

void DialogDriver::serve_table(QDlgReportCtr& table) {
    script_feed* feed = t_feed;
    while (table.is_open()) {
        if (!feed || !feed->error.empty()) break;
        if (feed->next >= feed->lines.size()) {
            feed->error = "the table \"" + table.name().str() +
                          "\" is still open at the end of the script: closed with Cancel";
            feed->error_line = feed->lines.size();
            break;
        }
        const size_t n = feed->next++;
        std::string error = feed->driver->run_statement(*feed, feed->lines[n]);
        if (!error.empty() && feed->error.empty()) {
            feed->error = error;
            feed->error_line = n + 1;
        }
    }
    table.end(IDCANCEL);
}

std::string DialogDriver::run_table_statement(QDlgReportCtr& table, const std::string& verb, const std::string& rest) {
    const std::string open = "the table \"" + table.name().str() + "\" is open";
    if (verb == "show") {
        CKTUI_Manager::get()->KTUI_output_strings(show_table(table).c_str());
        return {};
    }
    if (verb == "set") {
        // A radio group is named by its caption alone: set <caption>=<choice>.
        if (const size_t eq = rest.find('='); eq != std::string::npos && rest.substr(0, eq).find('|') == std::string::npos)
            for (const grid_radio_group& g : table.radio_groups()) {
                const std::string caption(trim_text(std::string_view(rest).substr(0, eq), kBlanks));
                if (g.caption.view() != caption && g.caption.CompareNoCase(caption.c_str()) != 0) continue;
                std::string error =
                    table.set_radio(caption, std::string(trim_text(std::string_view(rest).substr(eq + 1), kBlanks)));
                return error.empty() ? error : "set: " + error;
            }
        const size_t eq = rest.find('=', rest.find('|'));
        long row = 0, column = 0;
        if (rest.find('|') == std::string::npos || eq == std::string::npos)
            return "set: " + open + ": write set <row>|<column>=<value>";
        std::string error = find_cell(table, rest.substr(0, eq), row, column);
        if (!error.empty()) return "set: " + error;
        return table.set_cell(row, column, std::string(trim_text(std::string_view(rest).substr(eq + 1), kBlanks)));
    }
    if (verb == "press") {
        if (rest.empty()) return "press: no button";
        for (bool exact : {true, false})
            for (const grid_push_button& b : table.buttons())
                if (exact ? b.caption.view() == rest : b.caption.CompareNoCase(rest.c_str()) == 0)
                    return table.press_button(b.id);
        if (rest.find('|') == std::string::npos) return "press: no button \"" + rest + "\" in the table \"" + table.name().str() + "\"";
        long row = 0, column = 0;
        std::string error = find_cell(table, rest, row, column);
        if (!error.empty()) return "press: " + error;
        return table.press_cell(row, column);
    }
    return verb + ": " + open + ": press OK or Cancel first";
}

CVORN_DLGx* DialogDriver::dialog() const {
    if (m_dialog) return m_dialog;
    return CKTUI_Manager::get()->active_command();
}

long DialogDriver::find_row(const std::string& row, std::string* error) const {
    CVORN_DLGx* dlg = dialog();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return -1L;
    };
    if (!dlg) return fail("no active command");
    std::string text = std::string(trim_text(row, kBlanks));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    long id;
    if (text.size() > 1 && text.front() == '#' && whole_number(std::string_view(text).substr(1), id)) {
        if (!dlg->dlg_find_row(id)) return fail("no row #" + text.substr(1));
        return id;
    }
    const auto& rows = dlg->dlg_rows();
    for (const CVORN_DlgRow& r : rows)
        if (r.kind != DlgRowKind::buttons && r.caption.view() == text) return r.id;
    for (const CVORN_DlgRow& r : rows)
        if (r.kind != DlgRowKind::buttons && r.caption.CompareNoCase(text.c_str()) == 0) return r.id;
    // A caption of several lines is named by its first line.
    auto first_line = [](const CVORN_DlgRow& r) {
        const int nl = r.caption.Find('\n');
        return nl < 0 ? CString() : r.caption.Left(nl);
    };
    for (const CVORN_DlgRow& r : rows)
        if (r.kind != DlgRowKind::buttons && !text.empty() && first_line(r).view() == text) return r.id;
    for (const CVORN_DlgRow& r : rows)
        if (r.kind != DlgRowKind::buttons && !text.empty() && !first_line(r).IsEmpty() &&
            first_line(r).CompareNoCase(text.c_str()) == 0)
            return r.id;
    // A caption indented with blanks ("   5.6.1 ...") is named without
    // them: a statement's row text loses its blanks at either end.
    auto trimmed = [](const CString& caption) { return std::string(trim_text(caption.view(), kBlanks)); };
    for (const CVORN_DlgRow& r : rows)
        if (r.kind != DlgRowKind::buttons && !text.empty() &&
            (trimmed(r.caption) == text || trimmed(first_line(r)) == text))
            return r.id;
    // A bare number names a dialog button by its id.
    if (whole_number(text, id)) {
        const CVORN_DlgRow* r = dlg->dlg_find_row(id);
        if (r && r->kind == DlgRowKind::defbutton) return id;
    }
    // "<caption>#<n>": the n-th row of that caption (or first line), in the
    // dialog's order, for a caption that several rows share.
    const size_t hash = text.rfind('#');
    long nth = 0;
    if (hash != std::string::npos && hash > 0 && whole_number(std::string_view(text).substr(hash + 1), nth) &&
        nth >= 1) {
        const std::string name(trim_text(std::string_view(text).substr(0, hash), kBlanks));
        long seen = 0;
        for (const CVORN_DlgRow& r : rows) {
            if (r.kind == DlgRowKind::buttons || name.empty()) continue;
            const CString first = first_line(r);
            if (r.caption.CompareNoCase(name.c_str()) == 0 || trim_text(r.caption.view(), kBlanks) == name ||
                (!first.IsEmpty() && first.CompareNoCase(name.c_str()) == 0))
                if (++seen == nth) return r.id;
        }
        if (seen > 0) return fail("no row \"" + text + "\": " + std::to_string(seen) + " rows \"" + name + "\"");
    }
    return fail("no row \"" + text + "\"");
}

std::string DialogDriver::set(const std::string& row, const std::string& value) {
    std::string err;
    long id = find_row(row, &err);
    if (id < 0) return err;
    return dialog()->dlg_set_row_value(id, value);
}

std::string DialogDriver::press(const std::string& row) {
    std::string err;
    long id = find_row(row, &err);
    if (id < 0) return err;
    return dialog()->dlg_press_row(id);
}

std::string DialogDriver::request(const std::string& row) {
    std::string err;
    long id = find_row(row, &err);
    if (id < 0) return err;
    return dialog()->dlg_request_row(id);
}

std::string DialogDriver::focus(const std::string& row) {
    std::string err;
    long id = find_row(row, &err);
    if (id < 0) return err;
    return dialog()->dlg_focus_row(id);
}

std::string DialogDriver::show() const {
    CVORN_DLGx* dlg = dialog();
    if (!dlg) return {};
    std::string out;
    const auto& rows = dlg->dlg_rows();
    for (const CVORN_DlgRow& r : rows) {
        if (r.kind == DlgRowKind::buttons_item) continue;
        std::string caption = r.caption.str();
        if (r.kind == DlgRowKind::buttons) {
            // A buttons row shows its buttons' labels.
            caption.clear();
            for (const CVORN_DlgRow& b : rows)
                if (b.kind == DlgRowKind::buttons_item && b.parent == r.id)
                    caption += (caption.empty() ? "" : " | ") + b.caption.str();
        }
        for (char& c : caption)
            if (c == '\n' || c == '\r') c = ' ';
        out += caption;
        switch (r.kind) {
        case DlgRowKind::defbutton:
        case DlgRowKind::group:
        case DlgRowKind::line:
        case DlgRowKind::button:
        case DlgRowKind::buttons:
            break;
        default:
            out += " = ";
            out += dlg->dlg_row_value_text(r.id).str();
        }
        out += '\n';
    }
    return out;
}

std::string DialogDriver::run_line(const std::string& line) {
    if (t_feed) return run_statement(*t_feed, line);
    // A table the statement opens has no further statements to take.
    script_feed feed(this);
    feed_scope scope(feed);
    std::string error = run_statement(feed, line);
    return feed.error.empty() ? error : feed.error;
}

void DialogDriver::refuse_statement(const std::string& why) {
    if (t_feed && t_feed->statements > 0 && t_feed->refusal.empty()) t_feed->refusal = why;
}

void DialogDriver::statement_error(const std::string& why) {
    // Only a refusal ("NG: ..." / "NG ...") fails the statement. "NGS"
    // texts are the program's own consistency notes (a lookup that found
    // nothing), and other errors of the model (a member's missing forces,
    // listed as such by the command that goes on) are reported: the
    // statement stands or falls by its command.
    if (why.rfind("NG", 0) != 0 || why.rfind("NGS", 0) == 0) return;
    if (t_feed && t_feed->statements > 0 && t_feed->error_reported.empty()) t_feed->error_reported = one_line(why);
}

std::string DialogDriver::statement_failure(const std::string& text, unsigned type) {
    // A box that offers a choice asks; the answer is the user's to give.
    if ((type & MB_TYPEMASK) != MB_OK) return {};
    if ((type & MB_ICONMASK) == MB_ICONERROR) return one_line(text);
    for (const char* gave_up : {"aborted", "not ready", "讀檔失敗", "開檔失敗"})
        if (text.find(gave_up) != std::string::npos) return one_line(text);
    return {};
}

std::string DialogDriver::run_statement(script_feed& run, const std::string& raw) {
    // The one rule of every statement: it fails when the command refused
    // it (refuse_statement, an error reported to the UI manager or to the
    // diagnostics sink) or said, as it ended, that it gave up. A statement
    // run inside it (a table's) answers for its own.
    std::string outer, outer_error;
    outer.swap(run.refusal);
    outer_error.swap(run.error_reported);
    const size_t boxes_before = MessageService::get().records().size();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    const size_t ui_errors_before = ui->errors().size();
    ++run.statements;
    std::string error = run_verb(raw);
    --run.statements;
    std::string refusal, reported;
    refusal.swap(run.refusal);
    run.refusal.swap(outer);
    reported.swap(run.error_reported);
    run.error_reported.swap(outer_error);
    // A scripted menu choice refused while the statement ran fails it.
    std::string refused = KTUI_take_menu_refusal();
    if (!error.empty()) return error;
    if (!refusal.empty()) return refusal;
    if (!refused.empty()) return refused;
    if (!reported.empty()) return reported;
    // A command that refused through the UI manager (refuse_command) while
    // a button was pressed or a row set fails the statement as a run does.
    if (ui->errors().size() > ui_errors_before) return ui->last_error().str();
    const std::vector<MessageRecord> boxes = MessageService::get().records();
    for (size_t k = boxes_before <= boxes.size() ? boxes_before : 0; k < boxes.size(); ++k)
        if (boxes[k].kind == MessageRecord::box)
            if (std::string why = statement_failure(boxes[k].text, boxes[k].type); !why.empty()) return why;
    return {};
}

std::string DialogDriver::run_verb(const std::string& raw) {
    std::string line = std::string(trim_text(raw, kBlanks));
    if (line.empty() || line.front() == '#') return {};
    size_t blank = line.find_first_of(" \t");
    std::string verb = line.substr(0, blank);
    std::string rest = blank == std::string::npos
                           ? std::string()
                           : std::string(trim_text(std::string_view(line).substr(blank), kBlanks));

    if (verb == "menu") {
        long n;
        if (rest.empty() || (whole_number(rest, n) && n < 0)) return "menu: write menu <n> or menu <item text>";
        if (whole_number(rest, n))
            KTUI_push_menu_choice(static_cast<int>(n));
        else
            KTUI_push_menu_choice(rest);
        return {};
    }
    if (QDlgReportCtr* table = QDlgReportCtr::open_table();
        table && (verb == "show" || verb == "set" || verb == "press" || verb == "run" || verb == "end" ||
                  verb == "abort" || verb == "request" || verb == "focus"))
        return run_table_statement(*table, verb, rest);
    if (verb == "run") {
        if (rest.empty()) return "run: no command";
        CKTUI_Manager* m = CKTUI_Manager::get();
        size_t errors_before = m->errors().size();
        long status = m->call_UIM_CMD(rest.c_str());
        if (status == KTUI_CMD_FAILED || m->errors().size() > errors_before) return m->last_error().str();
        return {};
    }
    if (verb == "set") {
        std::string row, value;
        if (!split_assignment(rest, row, value)) return "set: write set <row>=<value>";
        // A caption holding "=" ("2.6 不透明度[0,1],1=不透明"): the first
        // split whose row text names a row, where the first "=" names none.
        if (rest.front() != '"' && find_row(row) < 0)
            for (size_t eq = rest.find('=', rest.find('=') + 1); eq != std::string::npos; eq = rest.find('=', eq + 1)) {
                const std::string longer(trim_text(std::string_view(rest).substr(0, eq), kBlanks));
                if (find_row(longer) < 0) continue;
                row = longer;
                value = std::string(trim_text(std::string_view(rest).substr(eq + 1), kBlanks));
                break;
            }
        return set(row, value);
    }
    if (verb == "press") return rest.empty() ? "press: no row" : press(rest);
    if (verb == "request") return rest.empty() ? "request: no row" : request(rest);
    if (verb == "focus") return rest.empty() ? "focus: no row" : focus(rest);
    if (verb == "answer") {
        int a = MessageService::parse_answer(rest);
        if (!a) return "answer: \"" + rest + "\" is not yes, no, ok, cancel, abort, retry or ignore";
        MessageService::get().push_answer(a);
        return {};
    }
    if (verb == "input") {
        MessageService::get().push_input(rest);
        return {};
    }
    if (verb == "input-cancel") {
        MessageService::get().push_input(std::nullopt);
        return {};
    }
    if (auto found = extra_statements().find(verb); found != extra_statements().end()) return found->second(rest);
    if (verb == "show") {
        if (!dialog()) return "show: no active command";
        CKTUI_Manager::get()->KTUI_output_strings(show().c_str());
        return {};
    }
    if (verb == "end") {
        if (m_dialog) return "end: the driver is not driving a command";
        CCmd* cmd = CKTUI_Manager::get()->active_command();
        if (!cmd) return "end: no active command";
        CKTUI_Manager::get()->end_command(cmd);
        return {};
    }
    if (verb == "abort") {
        if (m_dialog) return "abort: the driver is not driving a command";
        if (!rest.empty()) return "abort: takes nothing after it";
        CKTUI_Manager* ui = CKTUI_Manager::get();
        CCmd* cmd = ui->active_command();
        if (!cmd) return "abort: no active command";
        const size_t errors_before = ui->errors().size();
        ui->abort_command(cmd);
        if (ui->errors().size() > errors_before) return ui->last_error().str();
        return {};
    }
    return "unknown statement \"" + verb + "\"";
}

std::string DialogDriver::run_script(const std::string& script) {
    script_feed feed(this);
    size_t pos = 0;
    while (pos <= script.size()) {
        size_t nl = script.find('\n', pos);
        if (nl == std::string::npos) nl = script.size();
        feed.lines.push_back(script.substr(pos, nl - pos));
        pos = nl + 1;
    }
    feed_scope scope(feed);
    while (feed.next < feed.lines.size()) {
        const size_t n = feed.next++;
        std::string error = run_statement(feed, feed.lines[n]);
        // A statement of a table it opened may have been refused first.
        if (!feed.error.empty()) return "line " + std::to_string(feed.error_line) + ": " + feed.error;
        if (!error.empty()) return "line " + std::to_string(n + 1) + ": " + error;
    }
    return {};
}

}  // namespace vorn
