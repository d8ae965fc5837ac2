#pragma once
// talm, the headless runner: loads the same plug-ins as the desktop program
// and runs commands from its command line or a script, answering dialogs and
// message boxes from the script. Exit status: 0 every command succeeded,
// 1 a command failed (its message printed), 2 a usage error.
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace talm {

// Runs talm with its arguments (without the program name). program_dir is
// the folder of the executable; the plug-ins are found from it (plugins/
// beside it, or the installed plug-in folder: vorn::startup::plugin_folder).
int run(const std::vector<std::string>& args, const std::filesystem::path& program_dir, std::ostream& out,
        std::ostream& err);

}  // namespace talm
