#include "talm_runner.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>

#include "CKTUI_FilePath.h"
#include "CKTUI_Manager.h"
#include "CKTUI_Member.h"
#include "CKT_Building.h"
#include "CString.h"
#include "CVORN_Diagnostics.h"
#include "ConsoleProgressSink.h"
#include "DialogDriver.h"
#include "KTUI_program.h"
#include "MessageService.h"
#include "app_startup.h"
#include "reading_threads.h"
#include "command_args.h"
#include "talm_mouse.h"
#include "talm_select.h"
#include "talm_views.h"

namespace talm {

// Sanitizer builds free everything, so the leak check still sees the model.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kFreeAtExit = true;
#else
constexpr bool kFreeAtExit = false;
#endif
namespace {

enum Exit { kOk = 0, kFailed = 1, kUsage = 2 };

// A text for the terminal: what it says may quote a damaged file, whose NUL,
// control and broken UTF-8 bytes (a binary or UTF-16 file) would reach the
// terminal as they are. Those bytes are written "\xNN"; line ends and tabs
// stay.
std::string terminal_text(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    auto escaped = [&out](unsigned char c) {
        static const char* const kHex = "0123456789ABCDEF";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            if ((c < 0x20 && c != '\n' && c != '\t' && c != '\r') || c == 0x7F)
                escaped(c);
            else
                out += static_cast<char>(c);
            ++i;
            continue;
        }
        // One whole UTF-8 character, or its first byte escaped.
        size_t n = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
        if (c >= 0xF5) n = 0;
        bool whole = n > 0 && i + n <= text.size();
        for (size_t k = 1; whole && k < n; ++k) whole = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (whole && n >= 3) {
            const auto c1 = static_cast<unsigned char>(text[i + 1]);
            if ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0) || (c == 0xF0 && c1 < 0x90) ||
                (c == 0xF4 && c1 >= 0x90))
                whole = false;
        }
        if (!whole) {
            escaped(c);
            ++i;
            continue;
        }
        out.append(text, i, n);
        i += n;
    }
    return out;
}

// Prints the message boxes asked since the last call, with their answers,
// so a headless run shows what the program would have shown.
class MessageEcho {
public:
    explicit MessageEcho(std::ostream& err) : m_err(err) {}
    void flush() {
        auto records = vorn::MessageService::get().records();
        for (; m_shown < records.size(); ++m_shown) {
            const auto& r = records[m_shown];
            m_err << "[message] " << terminal_text(r.text);
            if (r.text.empty() || r.text.back() != '\n') m_err << '\n';
            if ((r.type & MB_TYPEMASK) != MB_OK)
                m_err << "[answer] " << vorn::MessageService::answer_name(r.answer) << '\n';
        }
    }

private:
    std::ostream& m_err;
    size_t m_shown = 0;
};

void list_commands(std::ostream& out, std::ostream& err) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    auto members = ui->members();
    out << "modules: " << members.size() << '\n';
    for (CKTUI_Member* m : members) out << "  " << m->get_name().str() << '\n';
    auto commands = ui->registered_commands();
    out << "commands: " << commands.size() << '\n';
    for (const auto& c : commands) {
        // The registrations' help page names are not listed: no such pages
        // come with the program (the manual is docs/manual).
        out << "  " << c.mo_Name.str() << "  (" << c.mo_Class.str() << ", " << c.mo_Module.str() << ")\n";
        if (const vorn::ArgTable* table = vorn::command_arguments(CRuntimeClass::FromName(c.mo_Class.GetString())))
            for (const CString& line : vorn::describe_arguments(*table)) out << "      " << line.str() << '\n';
    }
    // A table whose command no module registered would be left out above.
    std::vector<std::string> unlisted;
    for (const vorn::ArgTable* table : vorn::command_argument_tables()) {
        const CRuntimeClass* cls = CRuntimeClass::FromName(table->class_name());
        bool listed = false;
        for (const auto& c : commands) {
            const CRuntimeClass* command = CRuntimeClass::FromName(c.mo_Class.GetString());
            listed = listed || (command && cls && command->IsDerivedFrom(cls));
        }
        if (!listed) unlisted.push_back(table->class_name());
    }
    if (!unlisted.empty()) {
        err << "NG: commands with arguments that no module registers:";
        for (const std::string& name : unlisted) err << ' ' << name;
        err << '\n';
    }
}

// One line per record, two blanks of indent per level, each record's tree
// label.
void print_tree(CRecord* record, int level, std::ostream& out) {
    CString label;
    record->get_name_display(label);
    out << std::string(static_cast<size_t>(2 * level), ' ') << label.str() << '\n';
    const long n = record->get_fieldcount();
    for (long i = 0; i < n; ++i) {
        CRecord* field = record->get_field(i);
        if (field && field != record) print_tree(field, level + 1, out);
    }
}

// Runs a file command with the path as its file argument (never inside the
// command text, where a ";" or a blank in the name would change the
// arguments). Answers "" when the command reports the file done, else why not.
std::string run_file_command(const char* command, const std::string& path) {
    CKTUI_Manager* ui = CKTUI_Manager::get();
    CKTUI_FilePath file(std::filesystem::absolute(path).string().c_str());
    const long status = ui->run_command(command, {&file});
    if (status != KTUI_CMD_FAILED && file.succeeded()) return {};
    if (!file.reason().IsEmpty()) return file.reason().str();
    if (status == KTUI_CMD_FAILED && !ui->last_error().IsEmpty()) return ui->last_error().str();
    return std::string("the command \"") + command + "\" did not report the file done";
}

// The document's own open and save, for when no loaded module declares the
// model file: the run then fails as the missing command says.
constexpr const char* kOpenModelCommand = "Import_VORN_TALM";
constexpr const char* kSaveModelCommand = "Export_VORN_TALM binary=yes;";

// The command that opens a file: the one of the file type its extension
// declares, else the model file's.
std::string open_command_for(const std::string& path) {
    CKTUI_FileType type;
    if (!CKTUI_Manager::get()->open_type_for(path, type)) return kOpenModelCommand;
    return type.mo_OpenCommand.str();
}

// The command that saves the model file, with its options.
std::string save_command() {
    CKTUI_FileType type;
    if (!CKTUI_Manager::get()->model_file_type(type, true)) return kSaveModelCommand;
    return (type.mo_SaveCommand + " " + type.mo_SaveOptions).str();
}

bool read_script(const std::string& path, std::string& text, std::ostream& err) {
    // A folder opens as a stream that reads nothing: the run would do
    // nothing and say nothing. A device or a pipe may never end (/dev/zero
    // grows the script without bound) or wait for a writer forever.
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        err << "talm: the script " << path << " is a folder, not a file\n";
        return false;
    }
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        err << "talm: the script " << path << " is not a regular file\n";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err << "talm: cannot read the script " << path << '\n';
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) {
        err << "talm: cannot read the script " << path << '\n';
        return false;
    }
    text = ss.str();
    return true;
}

}  // namespace

int run(const std::vector<std::string>& args, const std::filesystem::path& program_dir, std::ostream& out,
        std::ostream& err) {
    CLI::App app{"talm: the headless runner of VORN_TALM", "talm"};
    std::vector<std::string> runs, script_paths;
    std::string answer, profile, save_path, model, plugin_dir;
    bool list = false;
    bool tree = false;
    // One value each time the option is given, so that the order of the
    // options is the order of their values.
    CLI::Option* run_option =
        app.add_option("--run", runs, "run a command by name or class name, with its arguments (repeatable)")
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    CLI::Option* script_option =
        app.add_option("--script", script_paths, "run the statements of a script file, one per line (repeatable)")
            ->expected(1)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    app.add_option("--answer", answer, "answer every message box so: yes, no or ok");
    app.add_option("--profile", profile, "use this settings file");
    app.add_option("--save", save_path, "save the model to this path when the commands are done");
    app.add_option("--plugin-dir", plugin_dir, "load the plug-ins from this folder instead of the program's");
    app.add_flag("--list-commands", list, "list the loaded modules and their commands");
    app.add_flag("--print-tree", tree, "print the model tree when the commands are done");
    app.add_option("MODEL", model, "model file to open first");

    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        return kOk;
    } catch (const CLI::ParseError& e) {
        err << "talm: " << e.what() << "\n" << "Run talm --help for the options.\n";
        return kUsage;
    }

    if (app.count("--save") && save_path.empty()) {
        err << "talm: --save needs a file path\n" << "Run talm --help for the options.\n";
        return kUsage;
    }
    // The readers take their thread count from the environment as they go
    // and cannot refuse it there: a count that is no count stops the run
    // before anything is read.
    if (std::string refused; (vorn::threads_asked("VORN_READ_THREADS", refused), !refused.empty())) {
        err << "talm: " << refused << "\n";
        return kUsage;
    }

    vorn::MessageService& messages = vorn::MessageService::get();
    if (!answer.empty()) {
        int a = vorn::MessageService::parse_answer(answer);
        if (a != IDYES && a != IDNO && a != IDOK) {
            err << "talm: --answer takes yes, no or ok, not \"" << answer << "\"\n";
            return kUsage;
        }
        messages.set_default_answer(a);
    }
    // What runs, in the order the options give it: each --run a statement,
    // each --script its statements, the scripts read before anything runs.
    struct step {
        std::string statement;  // "run <command>", or empty for a script
        std::string script_path;
        std::string script;
    };
    std::vector<step> steps;
    {
        size_t next_run = 0, next_script = 0;
        for (const CLI::Option* option : app.parse_order()) {
            if (option == run_option && next_run < runs.size()) {
                steps.push_back({"run " + runs[next_run++], {}, {}});
            } else if (option == script_option && next_script < script_paths.size()) {
                step s{{}, script_paths[next_script++], {}};
                if (!read_script(s.script_path, s.script, err)) return kUsage;
                steps.push_back(std::move(s));
            }
        }
    }
    // The debug log is appended to line by line as the run goes: a device
    // or a pipe there would block the run or lose the lines unsaid.
    if (const char* log = std::getenv("VORN_DEBUG_LOG"); log && *log) {
        std::error_code ec;
        if (std::filesystem::exists(log, ec) && !std::filesystem::is_regular_file(log, ec)) {
            err << "talm: VORN_DEBUG_LOG=" << log << ": not a regular file\n";
            return kUsage;
        }
    }
    if (!profile.empty()) setenv("VORN_TALM_PROFILE", std::filesystem::absolute(profile).c_str(), 1);

    // talm's side of the framework: its progress bar on stderr and the
    // output on out; questions take the script's or --answer's answers.
    static vorn::ConsoleProgressSink progress(stderr);
    KTUI_program program;
    program.progress = &progress;
    KTUI_register_program(std::move(program));
    KTUI_main_window window;
    // Each output goes out as it comes, also into a pipe: a long run shows
    // its progress lines when they happen, not all at the end.
    window.output = [&out](const std::string& text) { out << terminal_text(text) << std::flush; };
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_main_window(std::move(window));

    // What the model reports goes to the message service as a box with OK,
    // and so into the "[message]" lines of the echo; the sink before comes
    // back when the run is over.
    struct installed_sink {
        CVORN_Diagnostics* previous;
        ~installed_sink() { CVORN_Diagnostics::set_sink(previous); }
    } diagnostics{CVORN_Diagnostics::set_sink(&CVORN_Diagnostics::message_boxes())};
    MessageEcho echo(err);
    std::filesystem::path folder =
        plugin_dir.empty() ? vorn::startup::plugin_folder(program_dir) : std::filesystem::absolute(plugin_dir);
    // The same start-up as the program's: file registry and template folder,
    // the plug-ins of the start-up list, the profile defaults, module set-up.
    // The plug-ins lost are named once on the error output.
    err << terminal_text(vorn::startup::init_application(nullptr, folder).report);
    echo.flush();

    // The document: a new, empty building that the commands work on, with
    // the settings of the profile, written back at once so that the profile
    // holds them from the first run on.
    auto building = std::make_unique<CKT_Building>();
    building->load_settings();
    building->save_settings();
    ui->set_database(building.get());
    // The four views without windows, their options from the profile: what
    // a command reads of the views, and the switches of the active one in
    // force while it runs.
    auto views = std::make_unique<headless_views>();
    echo.flush();

    int status = kOk;
    if (list) list_commands(out, err);

    // The model first, then the --run and --script options in the order
    // written, then the save.
    if (!model.empty()) {
        std::string error = run_file_command(open_command_for(model).c_str(), model);
        echo.flush();
        if (!error.empty()) {
            err << "talm: opening " << model << ": " << terminal_text(error) << '\n';
            status = kFailed;
        }
    }
    // talm's own statements beside the dialog driver's.
    register_select_statement();
    register_mouse_statements();
    vorn::DialogDriver driver;
    for (const step& s : steps) {
        if (status != kOk) break;
        if (!s.statement.empty()) {
            std::string error = driver.run_line(s.statement);
            echo.flush();
            if (!error.empty()) {
                err << "talm: " << terminal_text(s.statement.substr(4)) << ": " << terminal_text(error) << '\n';
                status = kFailed;
            }
        } else if (!s.script.empty()) {
            std::string error = driver.run_script(s.script);
            echo.flush();
            if (!error.empty()) {
                err << "talm: " << s.script_path << ": " << terminal_text(error) << '\n';
                status = kFailed;
            }
        }
    }
    if (status == kOk && !save_path.empty()) {
        std::string error = run_file_command(save_command().c_str(), save_path);
        echo.flush();
        if (!error.empty()) {
            err << "talm: saving " << save_path << ": " << terminal_text(error) << '\n';
            status = kFailed;
        }
    }
    if (tree) print_tree(building.get(), 0, out);
    ui->end_all_commands();
    views.reset();
    ui->set_current_record(nullptr);
    ui->set_database(nullptr);
    // The document closes: its settings stay in the profile.
    building->save_settings();
    if (kFreeAtExit) {
        building.reset();
    } else {
        // The process ends next: freeing a big model record by record would
        // only cost time.
        (void)building.release();
    }
    ui->close_members();
    echo.flush();
    return status;
}

}  // namespace talm
