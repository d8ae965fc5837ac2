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
// the folder of the executable; its plugins/ sub-folder holds the plug-ins.
int run(const std::vector<std::string>& args, const std::filesystem::path& program_dir, std::ostream& out,
        std::ostream& err);

}  // namespace talm
