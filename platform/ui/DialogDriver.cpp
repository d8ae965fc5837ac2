#include "DialogDriver.h"

#include <charconv>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CVORN_DLGx.h"
#include "MessageService.h"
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
    // A bare number names a dialog button by its id.
    if (whole_number(text, id)) {
        const CVORN_DlgRow* r = dlg->dlg_find_row(id);
        if (r && r->kind == DlgRowKind::defbutton) return id;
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

std::string DialogDriver::run_line(const std::string& raw) {
    std::string line = std::string(trim_text(raw, kBlanks));
    if (line.empty() || line.front() == '#') return {};
    size_t blank = line.find_first_of(" \t");
    std::string verb = line.substr(0, blank);
    std::string rest = blank == std::string::npos
                           ? std::string()
                           : std::string(trim_text(std::string_view(line).substr(blank), kBlanks));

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
        return set(row, value);
    }
    if (verb == "press") return rest.empty() ? "press: no row" : press(rest);
    if (verb == "request") return rest.empty() ? "request: no row" : request(rest);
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
    return "unknown statement \"" + verb + "\"";
}

std::string DialogDriver::run_script(const std::string& script) {
    size_t pos = 0;
    int n = 0;
    while (pos <= script.size()) {
        size_t nl = script.find('\n', pos);
        if (nl == std::string::npos) nl = script.size();
        ++n;
        std::string err = run_line(script.substr(pos, nl - pos));
        if (!err.empty()) return "line " + std::to_string(n) + ": " + err;
        pos = nl + 1;
    }
    return {};
}

}  // namespace vorn
