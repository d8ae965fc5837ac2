#include "CKTUI_Manager.h"
#include "model_heap.h"
#include "KTUI_profile.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>

#include "CCmd.h"
#include "CVORN_DLGx.h"
#include "KTUI_command_input.h"
#include "KTUI_view.h"
#include "ascii_text.h"
#include "debug_log.h"

namespace {

bool same_no_case(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

}  // namespace

CKTUI_Manager* CKTUI_Manager::get() {
    // Never destroyed: module objects of plug-ins leave it from static
    // destructors at exit, in an order nobody controls.
    static CKTUI_Manager* m = new CKTUI_Manager;
    return m;
}

CKTUI_Manager::CKTUI_Manager() {
    for (const char* view_cmd : {"redraw", "zall", "view.adjust", "SetViewElevation", "light", "render", "title"})
        m_text_commands[lower_ascii(view_cmd)] = [](const CString&, CKTUI_Messenger&) { return 1L; };
}

// ---- modules -------------------------------------------------------------

bool CKTUI_Manager::add_member(CKTUI_Member* member, const char* name) {
    if (!member || !name || !*name) return false;
    for (const MemberEntry& e : m_members)
        if (e.member == member || e.name == name) return false;
    m_members.push_back({member, name, false});
    return true;
}

void CKTUI_Manager::remove_member(CKTUI_Member* member) {
    m_members.erase(std::remove_if(m_members.begin(), m_members.end(),
                                   [member](const MemberEntry& e) { return e.member == member; }),
                    m_members.end());
}

std::vector<CKTUI_Member*> CKTUI_Manager::members() const {
    std::vector<CKTUI_Member*> out;
    for (const MemberEntry& e : m_members) out.push_back(e.member);
    return out;
}

CKTUI_Member* CKTUI_Manager::find_member(const char* name) const {
    for (const MemberEntry& e : m_members)
        if (name && e.name == name) return e.member;
    return nullptr;
}

long CKTUI_Manager::setup_members() {
    long n = 0;
    // By index: a module's setup may register further modules.
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (m_members[i].set_up) continue;
        m_members[i].set_up = true;
        CKTUI_Member* member = m_members[i].member;
        run_guarded("setup_cmds_and_enviroment", [member] { return member->setup_cmds_and_enviroment(); });
        ++n;
    }
    return n;
}

void CKTUI_Manager::close_members() {
    for (size_t i = 0; i < m_members.size(); ++i) {
        if (!m_members[i].set_up) continue;
        m_members[i].set_up = false;
        CKTUI_Member* member = m_members[i].member;
        run_guarded("on_close", [member] {
            member->on_close();
            return 1L;
        });
    }
}

// ---- commands ------------------------------------------------------------

long CKTUI_Manager::add_command(CKTUI_Member* module, const char* name, long index, const char* class_name,
                                const char* text, const char* help_page) {
    if (!name || !*name || !class_name || !*class_name) return 0;
    if (find_command(name)) return 0;
    CKTUI_CmdInfo info;
    info.ml_ID = static_cast<long>(m_commands.size()) + 1;
    info.ml_Index = index;
    info.mo_Name = name;
    info.mo_Class = class_name;
    info.mo_Text = text ? text : "";
    info.mo_Help = help_page ? help_page : "";
    info.mo_Module = member_name(module);
    m_commands.push_back(info);
    return info.ml_ID;
}

CString CKTUI_Manager::member_name(const CKTUI_Member* module) const {
    if (module)
        for (const MemberEntry& e : m_members)
            if (e.member == module) return e.name;
    return CString();
}

// ---- declared file types and menu entries ---------------------------------

void CKTUI_Manager::add_file_type(CKTUI_Member* module, CKTUI_FileType type) {
    type.mo_Module = member_name(module);
    for (const CKTUI_FileType& t : m_file_types)
        if (t.mo_Module == type.mo_Module && t.mo_Description == type.mo_Description &&
            t.mo_OpenCommand == type.mo_OpenCommand && t.mo_SaveCommand == type.mo_SaveCommand &&
            t.mo_SaveOptions == type.mo_SaveOptions)
            return;
    m_file_types.push_back(std::move(type));
}

std::vector<CKTUI_FileType> CKTUI_Manager::file_types() const { return m_file_types; }

bool CKTUI_Manager::open_type_for(const std::string& path, CKTUI_FileType& type) const {
    for (const CKTUI_FileType& t : m_file_types)
        if (t.is_import() && t.has_extension_of(path)) {
            type = t;
            return true;
        }
    return model_file_type(type);
}

bool CKTUI_Manager::attach_type_for(const std::string& path, CKTUI_FileType& type) const {
    for (const CKTUI_FileType& t : m_file_types)
        if (t.attaches() && t.has_extension_of(path)) {
            type = t;
            return true;
        }
    return false;
}

bool CKTUI_Manager::model_file_type(CKTUI_FileType& type, bool save) const {
    for (const CKTUI_FileType& t : m_file_types)
        if (t.mb_Model && (save ? t.saves() : t.opens())) {
            type = t;
            return true;
        }
    return false;
}

void CKTUI_Manager::add_menu_entry(CKTUI_Member* module, CKTUI_MenuEntry entry) {
    entry.mo_Module = member_name(module);
    for (const CKTUI_MenuEntry& e : m_menu_entries)
        if (e.mo_Module == entry.mo_Module && e.mo_Caption == entry.mo_Caption && e.mo_Command == entry.mo_Command)
            return;
    m_menu_entries.push_back(std::move(entry));
}

std::vector<CKTUI_MenuEntry> CKTUI_Manager::menu_entries() const { return m_menu_entries; }

CString CKTUI_Manager::command_caption(const CKTUI_CmdInfo& info) const {
    for (const CKTUI_MenuEntry& e : m_menu_entries)
        if (!e.mo_Caption.IsEmpty() && !info.mo_Name.IsEmpty() && e.mo_Command.CompareNoCase(info.mo_Name) == 0)
            return e.mo_Caption;
    if (!info.mo_Text.IsEmpty()) return info.mo_Text;
    if (!info.mo_Class.IsEmpty())
        for (const CKTUI_MenuEntry& e : m_menu_entries) {
            if (e.mo_Caption.IsEmpty() || e.mo_Command.IsEmpty()) continue;
            const CKTUI_CmdInfo* other = find_command(e.mo_Command);
            const CString& cls = other ? other->mo_Class : e.mo_Command;
            if (cls.CompareNoCase(info.mo_Class) == 0) return e.mo_Caption;
        }
    return info.mo_Name;
}

std::vector<CKTUI_CmdInfo> CKTUI_Manager::registered_commands() const { return m_commands; }

const CKTUI_CmdInfo* CKTUI_Manager::find_command(const char* name) const {
    if (!name) return nullptr;
    for (const CKTUI_CmdInfo& c : m_commands)
        if (same_no_case(c.mo_Name, name)) return &c;
    return nullptr;
}

const CRuntimeClass* CKTUI_Manager::find_command_class(const CString& name) const {
    const CRuntimeClass* cls = CRuntimeClass::FromName(name);
    if (!cls) {
        for (const CRuntimeClass* c : CRuntimeClass::AllClasses())
            if (name.CompareNoCase(c->m_lpszClassName) == 0) {
                cls = c;
                break;
            }
    }
    return cls && cls->IsDerivedFrom(RUNTIME_CLASS(CCmd)) ? cls : nullptr;
}

long CKTUI_Manager::call_UIM_CMD(const char* text, void* p1, void* p2, void* p3, void* p4, void* p5) {
    CKTUI_Messenger msg;
    void* params[5] = {p1, p2, p3, p4, p5};
    std::copy(params, params + 5, msg.mp_Params);
    return dispatch(text, std::move(msg));
}

long CKTUI_Manager::run_command(const char* text, const std::vector<CObject*>& objects) {
    CKTUI_Messenger msg;
    msg.mo_Objects = objects;
    return dispatch(text, std::move(msg));
}

namespace {
// The commands waiting with their dialog open, and whether the user has
// given each anything since (KTUI_command_input.h).
std::mutex g_input_lock;
std::map<const CCmd*, bool> g_waiting;

void note_waiting(const CCmd* cmd) {
    std::lock_guard<std::mutex> lock(g_input_lock);
    g_waiting.emplace(cmd, false);
}

void forget_input(const CCmd* cmd) {
    std::lock_guard<std::mutex> lock(g_input_lock);
    g_waiting.erase(cmd);
}

// Opened, waited and was left with nothing given to it; forgets the command.
bool left_as_it_was(const CCmd* cmd) {
    std::lock_guard<std::mutex> lock(g_input_lock);
    const auto it = g_waiting.find(cmd);
    if (it == g_waiting.end()) return false;
    const bool untouched = !it->second;
    g_waiting.erase(it);
    return untouched;
}
}  // namespace

void KTUI_command_input(const CCmd* cmd) {
    std::lock_guard<std::mutex> lock(g_input_lock);
    const auto it = g_waiting.find(cmd);
    if (it != g_waiting.end())
        it->second = true;
    else
        // Given something before it waited (arguments): never left as it was.
        g_waiting.emplace(cmd, true);
}

void KTUI_dialog_input(const CVORN_DLGx* dialog) {
    if (const auto* cmd = dynamic_cast<const CCmd*>(dialog)) KTUI_command_input(cmd);
}

long CKTUI_Manager::dispatch(const char* text, CKTUI_Messenger msg) {
    // A command may grow the model by hundreds of megabytes: the heap's
    // huge-page reserve is kept ahead of it (model_heap.h).
    vorn::top_up_model_heap();
    CString line = text ? text : "";
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_command_texts.push_back(line);
    }
    line.Trim();
    int blank = line.FindOneOf(" \t");
    CString name = blank < 0 ? line : line.Left(blank);
    CString args = blank < 0 ? CString() : line.Mid(blank + 1);
    args.Trim();
    if (name.IsEmpty()) {
        report_error("NG: empty command");
        return KTUI_CMD_FAILED;
    }
    msg.mo_Text = args;

    CKTUI_CmdInfo info;
    const CRuntimeClass* cls = nullptr;
    if (const CKTUI_CmdInfo* reg = find_command(name)) {
        info = *reg;
        cls = find_command_class(reg->mo_Class);
        if (!cls) {
            report_error(vorn_format("NG: command \"%s\": no command class \"%s\" is loaded", name.GetString(),
                                     reg->mo_Class.GetString()));
            return KTUI_CMD_FAILED;
        }
    } else if (auto it = m_text_commands.find(lower_ascii(name.str())); it != m_text_commands.end()) {
        TextCommandHandler handler = it->second;
        // A text command the user started (File > Open) runs no command
        // code: the commands may end inside it, as from the top level.
        const bool from_top = m_depth == m_handler_depth;
        if (from_top) ++m_handler_depth;
        const long result = run_guarded(name, [&] { return handler(args, msg); });
        if (from_top) --m_handler_depth;
        return result;
    } else if ((cls = find_command_class(name))) {
        info.mo_Name = cls->m_lpszClassName;
        info.mo_Class = cls->m_lpszClassName;
    } else {
        report_error(vorn_format("NG: unknown command \"%s\"", name.GetString()));
        return KTUI_CMD_FAILED;
    }

    // A command started from the top level replaces the running one; one
    // started by a command runs on top of it. Its times count from its start.
    if (m_depth == 0) {
        end_all_commands();
        KTUI_time_difference(0);
    }

    CObject* obj = nullptr;
    long status = run_guarded(info.mo_Name, [&] {
        obj = cls->CreateObject();
        return 0L;
    });
    CCmd* cmd = obj ? static_cast<CCmd*>(obj) : nullptr;
    if (!cmd) {
        if (status != KTUI_CMD_FAILED)
            report_error(vorn_format("NG: command \"%s\": class \"%s\" cannot be created", info.mo_Name.GetString(),
                                     cls->m_lpszClassName));
        return KTUI_CMD_FAILED;
    }
    cmd->set_CmdInfo(info);
    cmd->set_KTUI_Messenger(msg);
    {
        std::lock_guard<std::recursive_mutex> lock(m_active_lock);
        m_active.push_back(cmd);
    }
    bool with_args = !args.IsEmpty() || !msg.mo_Objects.empty();
    forget_input(cmd);
    // Arguments are the whole input: the command runs on them.
    if (with_args) KTUI_command_input(cmd);
    status = run_guarded(info.mo_Name, [&] {
        long s;
        if (with_args) {
            std::string buffer = args.str();
            s = cmd->DoCmd_by_args(buffer.data());
        } else {
            s = cmd->DoCmd();
        }
        // A command that refused (its own answer, nothing thrown) and never
        // said it changed the model has left the model as it was.
        if (s == KTUI_CMD_FAILED && !cmd->model_changed_told()) cmd->set_model_changed(0);
        if (s != 0 && s != KTUI_CMD_STAY) cmd->set_end_requested();
        else if (!with_args) note_waiting(cmd);
        return s;
    });
    // A command that is done ends now, even when another command's handler
    // started it: its own code has returned. It may have ended already.
    bool ends = false;
    {
        std::lock_guard<std::recursive_mutex> lock(m_active_lock);
        auto it = std::find(m_active.begin(), m_active.end(), cmd);
        if (it != m_active.end() && (status == KTUI_CMD_FAILED || cmd->end_requested())) {
            m_active.erase(it);
            ends = true;
        }
    }
    if (ends) finish(cmd);
    return status;
}

CCmd* CKTUI_Manager::active_command() const {
    std::lock_guard<std::recursive_mutex> lock(m_active_lock);
    return m_active.empty() ? nullptr : m_active.back();
}

void CKTUI_Manager::end_command(CCmd* cmd) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_active_lock);
        if (!cmd || std::find(m_active.begin(), m_active.end(), cmd) == m_active.end()) return;
        cmd->set_end_requested();
    }
    end_requested_commands();
}

long CKTUI_Manager::abort_command(CCmd* cmd) {
    {
        std::lock_guard<std::recursive_mutex> lock(m_active_lock);
        if (!cmd || std::find(m_active.begin(), m_active.end(), cmd) == m_active.end()) return 0;
    }
    // Asked to end inside the guarded call: it ends as the call returns
    // (or when the command code running now returns), never before ABORT.
    const long answer = run_guarded("ABORT", [cmd] {
        const long taken_back = cmd->ABORT();
        cmd->set_end_requested();
        return taken_back;
    });
    if (answer != KTUI_CMD_FAILED) return answer;
    // An ABORT that failed (reported) still ends the command, if it is
    // still there.
    end_command(cmd);
    return 0;
}

void CKTUI_Manager::end_all_commands() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_active_lock);
        for (CCmd* c : m_active) c->set_end_requested();
    }
    end_requested_commands();
}

std::vector<std::pair<CCmd*, CString>> CKTUI_Manager::commands_with_unsaved_input() const {
    std::vector<std::pair<CCmd*, CString>> held;
    std::lock_guard<std::recursive_mutex> lock(m_active_lock);
    for (CCmd* cmd : m_active) {
        CString what;
        if (cmd->inq_unsaved_input(what)) held.emplace_back(cmd, what);
    }
    return held;
}

void CKTUI_Manager::end_requested_commands() {
    if (command_code_running()) return;
    // Top first: a command started by another ends before it.
    for (size_t i = SIZE_MAX;;) {
        CCmd* cmd = nullptr;
        {
            std::lock_guard<std::recursive_mutex> lock(m_active_lock);
            if (i > m_active.size()) i = m_active.size();
            while (i-- > 0 && !m_active[i]->end_requested()) {
            }
            if (i == SIZE_MAX) break;
            cmd = m_active[i];
            m_active.erase(m_active.begin() + static_cast<long>(i));
        }
        finish(cmd);
    }
}

void CKTUI_Manager::finish(CCmd* cmd) {
    // Opened and left with nothing given to it: whatever it would have done
    // was never run, so the model is as it was (unless the command said
    // otherwise, as one that changes the model on opening does).
    if (left_as_it_was(cmd) && !cmd->model_changed_told()) cmd->set_model_changed(0);
    if (cmd->inq_model_changed()) ++m_model_changes;
    // A command saves its settings as it ends, key by key, and its parts
    // theirs as they go: each profile is written once, when all are in.
    vorn::ProfileBatch settings;
    run_guarded("profile_io", [cmd] {
        cmd->profile_io(1);
        return 1L;
    });
    ++m_depth;
    try {
        delete cmd;
    } catch (...) {
        report_error("NG: a command failed while ending");
    }
    --m_depth;
}

long CKTUI_Manager::run_guarded(const char* what, const std::function<long()>& fn) {
    // The outermost call into command code puts the program's state in
    // force for it (the active view's options) and takes it back after.
    const bool outermost = m_depth++ == 0;
    if (outermost) KTUI_command_scope(true);
    long result = KTUI_CMD_FAILED;
    try {
        result = fn();
    } catch (const CString& e) {
        report_error(vorn_format("NG: %s: %s", what, e.GetString()));
    } catch (const std::exception& e) {
        report_error(vorn_format("NG: %s: %s", what, e.what()));
    } catch (...) {
        report_error(vorn_format("NG: %s failed", what));
    }
    if (outermost) KTUI_command_scope(false);
    --m_depth;
    end_requested_commands();
    return result;
}

void CKTUI_Manager::set_main_window(KTUI_main_window window) {
    set_output_sink(std::move(window.output));
    set_notification_sink(std::move(window.notify));
    // Without a window the view commands do nothing and say so with 1; the
    // dialog commands are not there at all.
    auto view = [](std::function<long()> fn) -> TextCommandHandler {
        if (!fn) return [](const CString&, CKTUI_Messenger&) { return 1L; };
        return [fn = std::move(fn)](const CString&, CKTUI_Messenger&) { return fn(); };
    };
    auto dialog = [](std::function<long()> fn) -> TextCommandHandler {
        if (!fn) return nullptr;
        return [fn = std::move(fn)](const CString&, CKTUI_Messenger&) { return fn(); };
    };
    set_text_command("redraw", view(std::move(window.redraw)));
    set_text_command("zall", view(std::move(window.zoom_all)));
    if (window.view_adjust)
        set_text_command("view.adjust", [fn = std::move(window.view_adjust)](const CString& args,
                                                                           CKTUI_Messenger& msg) {
            return fn(args, msg.mo_Objects);
        });
    else
        set_text_command("view.adjust", view(nullptr));
    set_text_command(KTUI_CMD_FILE_OPEN_DIALOG, dialog(std::move(window.open_dialog)));
    set_text_command(KTUI_CMD_FILE_SAVE_AS_DIALOG, dialog(std::move(window.save_as_dialog)));
}

void CKTUI_Manager::set_text_command(const char* name, TextCommandHandler handler) {
    if (!name || !*name) return;
    if (handler)
        m_text_commands[lower_ascii(name)] = std::move(handler);
    else
        m_text_commands.erase(lower_ascii(name));
}

bool CKTUI_Manager::has_text_command(const char* name) const {
    return name && m_text_commands.count(lower_ascii(name)) != 0;
}

std::vector<CString> CKTUI_Manager::command_texts() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_command_texts;
}

std::vector<CString> CKTUI_Manager::errors() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_errors;
}

void CKTUI_Manager::report_error(const CString& text) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_errors.push_back(text);
        m_last_error = text;
    }
    KTUI_output_strings(text + "\n");
}

// ---- notifications -------------------------------------------------------

void CKTUI_Manager::send_notify(WPARAM wparam, LPARAM lparam) {
    KTUI_Notification n{wparam, lparam, false};
    NotificationSink sink;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notifications.push_back(n);
        sink = m_notification_sink;
    }
    if (sink) sink(n);
}

void CKTUI_Manager::post_notify(WPARAM wparam, LPARAM lparam) {
    KTUI_Notification n{wparam, lparam, true};
    NotificationSink sink;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_notifications.push_back(n);
        sink = m_notification_sink;
    }
    if (KTUI_notify_code(wparam) == KTUI_notify_code(KTUI_NOTIFY_END_COMMAND))
        if (CCmd* cmd = active_command()) end_command(cmd);
    if (sink) sink(n);
}

void CKTUI_Manager::set_notification_sink(NotificationSink sink) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_notification_sink = std::move(sink);
}

std::vector<KTUI_Notification> CKTUI_Manager::notifications() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_notifications;
}

// ---- output pane and text editor -------------------------------------------

void CKTUI_Manager::KTUI_output_strings(const char* t1, const char* t2, const char* t3, const char* t4,
                                        const char* t5) {
    std::function<void(const std::string&)> sink;
    std::vector<std::string> texts;
    for (const char* t : {t1, t2, t3, t4, t5})
        if (t) texts.emplace_back(t);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_outputs.insert(m_outputs.end(), texts.begin(), texts.end());
        sink = m_output_sink;
    }
    for (const std::string& t : texts) {
        if (sink) {
            sink(t);
        } else {
            std::fputs(t.c_str(), stdout);
            std::fflush(stdout);
        }
    }
}

void CKTUI_Manager::set_output_sink(std::function<void(const std::string&)> sink) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_output_sink = std::move(sink);
}

std::vector<std::string> CKTUI_Manager::outputs() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_outputs;
}

void CKTUI_Manager::set_text_editor(std::function<void(const std::string& path)> handler) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_text_editor = std::move(handler);
}

void CKTUI_Manager::open_in_text_editor(const std::string& path) {
    std::function<void(const std::string&)> editor;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_edited_files.push_back(path);
        editor = m_text_editor;
    }
    if (editor) editor(path);
}

std::vector<std::string> CKTUI_Manager::edited_files() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_edited_files;
}

void CKTUI_Manager::set_report_folder(const std::string& folder) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_report_folder = folder;
}

std::string CKTUI_Manager::report_folder() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_report_folder;
}

// ---- grid dialogs ----------------------------------------------------------

long CKTUI_Manager::process_message(CKTUI_Messenger& msg) {
    if (msg.ml_Code != KTUI_MSG_GRID_RECORDS) return 0;
    CVORN_DLGx* dlg = find_dialog(msg.ml_Grid);
    if (!dlg) {
        msg.ml_Code = -1;
        return 0;
    }
    msg.ml_Code = dlg->dlg_item_records_row(msg.mo_Text, msg.mo_Objects, msg.mp_Current, msg.mf_Choose,
                                            static_cast<int>(msg.ml_Flag));
    return 1;
}

void CKTUI_Manager::add_dialog(CVORN_DLGx* dlg) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dialogs[dlg->ml_Grid] = dlg;
}

void CKTUI_Manager::remove_dialog(CVORN_DLGx* dlg) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dialogs.erase(dlg->ml_Grid);
}

CVORN_DLGx* CKTUI_Manager::find_dialog(long grid) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_dialogs.find(grid);
    return it == m_dialogs.end() ? nullptr : it->second;
}

void CKTUI_Manager::clear_records() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_command_texts.clear();
    m_errors.clear();
    m_last_error.Empty();
    m_notifications.clear();
    m_outputs.clear();
    m_edited_files.clear();
}

long call_UIM_CMD(const char* text, void* p1, void* p2, void* p3, void* p4, void* p5) {
    return CKTUI_Manager::get()->call_UIM_CMD(text, p1, p2, p3, p4, p5);
}

double KTUI_time_difference(int output, const char* before, const char* after) {
    using clock = std::chrono::steady_clock;
    static std::mutex mutex;
    static clock::time_point last = clock::now();
    double seconds;
    {
        std::lock_guard<std::mutex> lock(mutex);
        clock::time_point now = clock::now();
        seconds = std::chrono::duration<double>(now - last).count();
        last = now;
    }
    if (output) {
        KTUI_output_debug(vorn_format("%s%.3f sec%s", before ? before : "", seconds, after ? after : ""));
        // The line the time closed stays closed in the output.
        if (after && std::strchr(after, '\n')) CKTUI_Manager::get()->KTUI_output_strings("\r\n");
    }
    return seconds;
}

namespace {

struct DebugLog {
    static constexpr size_t kKept = 512;
    std::mutex mutex;
    std::deque<std::string> lines;
};

DebugLog& debug_log() {
    static DebugLog log;
    return log;
}

}  // namespace

void KTUI_output_debug(const std::string& text) {
    // One line each, whatever line end the text brought.
    std::string line = text;
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    DebugLog& log = debug_log();
    std::lock_guard<std::mutex> lock(log.mutex);
    if (const char* path = std::getenv("VORN_DEBUG_LOG"); path && *path)
        if (std::FILE* file = std::fopen(path, "ab")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    if (log.lines.size() == DebugLog::kKept) log.lines.pop_front();
    log.lines.push_back(std::move(line));
}

std::vector<std::string> KTUI_debug_lines() {
    DebugLog& log = debug_log();
    std::lock_guard<std::mutex> lock(log.mutex);
    return {log.lines.begin(), log.lines.end()};
}

void KTUI_send_notify(WPARAM wparam, LPARAM lparam) { CKTUI_Manager::get()->send_notify(wparam, lparam); }

void KTUI_post_notify(WPARAM wparam, LPARAM lparam) { CKTUI_Manager::get()->post_notify(wparam, lparam); }
