#pragma once
// The UI manager: the registry of module objects and their commands, the
// dispatcher of text commands (call_UIM_CMD), and the hub through which
// modules reach the main window: notifications, the output pane, the text
// editor and the grid dialogs. Everything the program would show goes to a
// replaceable sink and is recorded, so headless runs and tests can read it.
//
// Running a command: "name args" where name is a registered command name or
// a command class name (either without regard to case) and args the rest of
// the text. The manager creates the command by class name, hands it a
// messenger with the arguments, and calls DoCmd, or DoCmd_by_args when there
// are arguments or argument objects. A command that answers 0 or 2 stays
// active with its dialog until it asks to end (button 202, or it posts
// KTUI_NOTIFY_END_COMMAND) or another command is started from the top level;
// one that answers anything else ends at once. Ending calls profile_io(1) and
// deletes the command. A command started while another one is handling an
// event (a command calling call_UIM_CMD) runs on top of it; the one below
// stays active. Commands end only when no command code is running.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "CKTUI_CmdInfo.h"
#include "CKTUI_FileType.h"
#include "CKTUI_MenuEntry.h"
#include "CKTUI_Member.h"
#include "CKTUI_Messenger.h"
#include "CObject.h"
#include "CString.h"
#include "KTUI_main_window.h"
#include "KTUI_notify.h"
#include "std_function.h"

class CCmd;
class CVORN_DLGx;

struct KTUI_Notification {
    WPARAM wparam = 0;
    LPARAM lparam = 0;
    bool posted = false;
    unsigned code() const { return KTUI_notify_code(wparam); }
};

// call_UIM_CMD answers this when the text names no command or the command
// could not be created or failed; last_error() then says why.
enum : long { KTUI_CMD_FAILED = -1 };

class CKTUI_Manager {
public:
    static CKTUI_Manager* get();

    // Module objects, in registration order.
    bool add_member(CKTUI_Member* member, const char* name);
    void remove_member(CKTUI_Member* member);
    std::vector<CKTUI_Member*> members() const;
    CKTUI_Member* find_member(const char* name) const;
    // Calls setup_cmds_and_enviroment once for each module not yet set up,
    // in registration order; answers how many were set up.
    long setup_members();
    // Calls on_close once for each module that was set up.
    void close_members();

    // Commands, in registration order.
    long add_command(CKTUI_Member* module, const char* name, long index, const char* class_name, const char* text,
                     const char* help_page);
    std::vector<CKTUI_CmdInfo> registered_commands() const;
    const CKTUI_CmdInfo* find_command(const char* name) const;

    // File types and menu entries the modules declare, in declaration
    // order. A declaration made again (a module set up a second time) is
    // kept once.
    void add_file_type(CKTUI_Member* module, CKTUI_FileType type);
    std::vector<CKTUI_FileType> file_types() const;
    // The type that opens the file: the import declaring its extension,
    // else the model file's; false when no module declares either.
    bool open_type_for(const std::string& path, CKTUI_FileType& type) const;
    // The type that reads the file into the open model (forces, rebar), by
    // its extension; false when none declares it.
    bool attach_type_for(const std::string& path, CKTUI_FileType& type) const;
    // The model file's type that opens (save: that saves); false when no
    // module declares it.
    bool model_file_type(CKTUI_FileType& type, bool save = false) const;
    void add_menu_entry(CKTUI_Member* module, CKTUI_MenuEntry entry);
    std::vector<CKTUI_MenuEntry> menu_entries() const;
    // A command's name as the user knows it: the caption a menu entry gives
    // its name, else the text it was registered with, else the caption of
    // an entry that starts its class (by class name or by another name of
    // that class); its name only where none is given.
    CString command_caption(const CKTUI_CmdInfo& info) const;

    long call_UIM_CMD(const char* text, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr,
                      void* p4 = nullptr, void* p5 = nullptr);
    // The same with argument objects (the records a context menu passes).
    long run_command(const char* text, const std::vector<CObject*>& objects);

    // The command on top (the one whose dialog takes input), or null.
    CCmd* active_command() const;
    std::vector<CCmd*> active_commands() const {
        std::lock_guard<std::recursive_mutex> lock(m_active_lock);
        return m_active;
    }
    // Asks a command to end; it ends when no command code is running: at
    // once from the top level or from inside a text command the user
    // started (a file dialog), which runs no command code of its own.
    void end_command(CCmd* cmd);
    void end_all_commands();
    // Takes back what a running command holds and ends it (the statement
    // "abort", Escape in the program): calls its ABORT, then ends it as
    // end_command does. Answers what ABORT answered; 0 when the command is
    // not running. The framework calls ABORT nowhere else.
    long abort_command(CCmd* cmd);
    // Whether command code is running now (an event, a dialog notification,
    // a command's run): then no command can end until it returns.
    bool command_code_running() const { return m_depth > m_handler_depth; }
    // The running commands that hold input the user has not applied yet,
    // each with what it holds (CCmd::inq_unsaved_input).
    std::vector<std::pair<CCmd*, CString>> commands_with_unsaved_input() const;

    // Calls into command code (events, dialog notifications) go through
    // here: commands are never ended while one runs, and a failure thrown
    // out of the command is reported instead of ending the program.
    // Answers what fn answered, or KTUI_CMD_FAILED.
    long run_guarded(const char* what, const std::function<long()>& fn);

    // How many commands that changed the model (CCmd::inq_model_changed)
    // have ended since the program started. The program compares counts to
    // learn whether what the user did changed the model.
    unsigned long model_change_count() const { return m_model_changes; }
    // A running command has just changed the model (CCmd::set_model_changed):
    // counted at once, so a command that stays active after changing the
    // model (a design run from its panel) has its change seen before it
    // ends. Callable from any thread.
    void note_model_changed() { ++m_model_changes; }

    // The main window's side of the output pane, the notifications, the view
    // commands and the file dialogs (KTUI_main_window.h); an empty one
    // restores the headless behaviour of each.
    void set_main_window(KTUI_main_window window);

    // Text commands of the framework itself (the view commands "redraw",
    // "zall", "view.adjust", "SetViewElevation", "light", "render" are
    // known from the start and answer 1 without a view; "title <text>" sets
    // the main window's title). The main window replaces "redraw" and "zall"
    // with its own (set_main_window).
    using TextCommandHandler = std::function<long(const CString& args, CKTUI_Messenger& msg)>;
    void set_text_command(const char* name, TextCommandHandler handler);
    // Whether the name is one of those text commands (any case).
    bool has_text_command(const char* name) const;

    // Every text sent through call_UIM_CMD, and every error, in order.
    std::vector<CString> command_texts() const;
    const CString& last_error() const { return m_last_error; }
    std::vector<CString> errors() const;
    void report_error(const CString& text);

    // Notifications to the main window. A posted KTUI_NOTIFY_END_COMMAND
    // ends the active command.
    using NotificationSink = std::function<void(const KTUI_Notification&)>;
    void send_notify(WPARAM wparam, LPARAM lparam);
    void post_notify(WPARAM wparam, LPARAM lparam);
    void set_notification_sink(NotificationSink sink);
    std::vector<KTUI_Notification> notifications() const;

    // The output pane: up to five texts, each appended as it is. Without a
    // sink they go to stdout. Callable from any thread.
    void KTUI_output_strings(const char* t1, const char* t2 = nullptr, const char* t3 = nullptr,
                             const char* t4 = nullptr, const char* t5 = nullptr);
    void set_output_sink(std::function<void(const std::string&)> sink);
    std::vector<std::string> outputs() const;

    // The text editor: without a handler a file is only recorded. Relative
    // report paths are taken in the report folder (the model's folder; the
    // current folder until the program sets one).
    void set_text_editor(std::function<void(const std::string& path)> handler);
    void open_in_text_editor(const std::string& path);
    std::vector<std::string> edited_files() const;
    void set_report_folder(const std::string& folder);
    std::string report_folder() const;

    // The grid member: code 129 adds a record-choice row to the dialog whose
    // grid number the messenger names and leaves the new row's id in
    // ml_Code (-1 when there is no such dialog).
    long process_message(CKTUI_Messenger& msg);
    void add_dialog(CVORN_DLGx* dlg);
    void remove_dialog(CVORN_DLGx* dlg);
    CVORN_DLGx* find_dialog(long grid) const;

    // What the framework hands a command: the model root (the building) and
    // the record the command was started from; the active view and its
    // drawing driver. Null in headless runs until set.
    CObject* get_database() const { return m_database; }
    void set_database(CObject* db) { m_database = db; }
    CObject* get_current_record() const { return m_current_record ? m_current_record : m_database; }
    void set_current_record(CObject* rec) { m_current_record = rec; }
    CObject* get_active_view() const { return m_active_view; }
    void set_active_view(CObject* view) { m_active_view = view; }
    void* get_active_drv() const { return m_active_drv; }
    void set_active_drv(void* drv) { m_active_drv = drv; }

    // Forgets the records (texts, errors, notifications, outputs, edited
    // files); registrations, handlers and sinks stay.
    void clear_records();

private:
    CKTUI_Manager();
    long dispatch(const char* text, CKTUI_Messenger msg);
    const CRuntimeClass* find_command_class(const CString& name) const;
    CString member_name(const CKTUI_Member* module) const;
    void end_requested_commands();
    void finish(CCmd* cmd);

    struct MemberEntry {
        CKTUI_Member* member;
        CString name;
        bool set_up = false;
    };
    std::vector<MemberEntry> m_members;
    std::vector<CKTUI_CmdInfo> m_commands;
    std::vector<CKTUI_FileType> m_file_types;
    std::vector<CKTUI_MenuEntry> m_menu_entries;
    std::map<std::string, TextCommandHandler> m_text_commands;  // lower-case name
    std::vector<CCmd*> m_active;
    // A file command runs on the progress dialog's worker while the program's
    // thread goes on with its events, and both start and end commands: the
    // list is only read or changed under this lock, never held while command
    // code runs.
    mutable std::recursive_mutex m_active_lock;
    std::atomic<int> m_depth{0};
    std::atomic<int> m_handler_depth{0};  // of m_depth, the text commands run from the top level
    std::atomic<unsigned long> m_model_changes{0};
    std::map<long, CVORN_DLGx*> m_dialogs;

    mutable std::mutex m_mutex;  // guards the records and sinks below
    std::vector<CString> m_command_texts;
    std::vector<CString> m_errors;
    CString m_last_error;
    NotificationSink m_notification_sink;
    std::vector<KTUI_Notification> m_notifications;
    std::function<void(const std::string&)> m_output_sink;
    std::vector<std::string> m_outputs;
    std::function<void(const std::string&)> m_text_editor;
    std::vector<std::string> m_edited_files;
    std::string m_report_folder;

    CObject* m_database = nullptr;
    CObject* m_current_record = nullptr;
    CObject* m_active_view = nullptr;
    void* m_active_drv = nullptr;
};

long call_UIM_CMD(const char* text, void* p1 = nullptr, void* p2 = nullptr, void* p3 = nullptr, void* p4 = nullptr,
                  void* p5 = nullptr);
// Seconds since the previous call (since the program started, the first time); with output
// non-zero also "<before><seconds> sec<after>" in the debug log (debug_log.h), the output
// pane getting only the line's end when after ends a line. Callable from any thread.
double KTUI_time_difference(int output, const char* before = nullptr, const char* after = nullptr);
void KTUI_send_notify(WPARAM wparam, LPARAM lparam);
void KTUI_post_notify(WPARAM wparam, LPARAM lparam);
