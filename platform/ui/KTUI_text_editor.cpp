/*
 * Turns a report name into a path, checks or writes the file, and then hands it to the UI manager
 * to open. A handler made by viewer_handler starts the viewer as a separate process and leaves the
 * wait for its exit to a detached thread, so the caller is not held up.
 */
#include "KTUI_text_editor.h"

#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <thread>

#include "CKTUI_Manager.h"
#include "atomic_write.h"

extern char** environ;

namespace vorn {

std::string report_path(const char* path) {
    std::filesystem::path p(path ? path : "");
    if (p.is_absolute()) return p.string();
    std::string folder = CKTUI_Manager::get()->report_folder();
    // With the folder "/r", "a.txt" becomes "/r/a.txt"; without a folder the path stays relative
    // to the working directory.
    return folder.empty() ? p.string() : (std::filesystem::path(folder) / p).string();
}

pid_t spawn_viewer(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty()) return -1;
    std::vector<char*> args;
    // The pointers lead into the strings of argv, which outlive the call; the null added below
    // ends the list as posix_spawnp requires.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = -1;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
    return pid;
}

std::function<void(const std::string&)> viewer_handler(std::vector<std::string> argv_prefix) {
    return [prefix = std::move(argv_prefix)](const std::string& path) {
        std::vector<std::string> argv = prefix;
        argv.push_back(path);
        pid_t pid = spawn_viewer(argv);
        if (pid < 0) {
            CKTUI_Manager::get()->report_error(CString("NG: cannot start the text editor \"") +
                                               CString(prefix.empty() ? "" : prefix[0]) + "\"");
            return;
        }
        // The viewer runs on; its exit is collected so it leaves no zombie.
        std::thread([pid] {
            int status = 0;
            ::waitpid(pid, &status, 0);
        }).detach();
    };
}

}  // namespace vorn

int KTUI_invoke_text_editor(const char* path, int) {
    if (!path || !*path) return 0;
    std::string full = vorn::report_path(path);
    // With an error code the check does not throw; a folder or a missing file answers 0.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(full, ec)) return 0;
    CKTUI_Manager::get()->open_in_text_editor(full);
    return 1;
}

int KTUI_invoke_text_editor2(const char* path, int, const char* text, int) {
    if (!path || !*path) return 0;
    std::string full = vorn::report_path(path);
    std::string error;
    // A null text writes an empty file, which is still opened.
    if (!vorn::write_file_atomically(full, text ? text : "", &error)) {
        CKTUI_Manager::get()->report_error(CString("NG: ") + CString(error));
        return 0;
    }
    CKTUI_Manager::get()->open_in_text_editor(full);
    return 1;
}
