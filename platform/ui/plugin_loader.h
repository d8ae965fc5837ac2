#pragma once
// Loading the command plug-ins at start-up. The list names the libraries as
// the program always named them ("KTDLL_Structure_Cmd.DLL"); each stands for
// the file <folder>/<name before the last dot>.so, loaded by its absolute
// path (never through the library search path), in list order, and never
// unloaded. Loading a plug-in runs its static constructors, so its module
// object registers with the UI manager in list order.
//
// Some libraries of the list are the framework's and this program has their
// work built in: such a library that is not there is no loss and is not
// reported. Every other failure is lost: the result's report reads
// "NG: <n> lost modules\n" and a line "*** <name as listed>\n" per lost
// library, in list order. Loading shows nothing itself: the program puts the
// report in its output pane, talm on its error output.
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace vorn {

struct PluginLoadResult {
    std::vector<std::string> loaded;   // names as listed
    std::vector<std::string> missing;  // names as listed, in list order: every one not loaded
    std::vector<std::string> reasons;  // why each missing one failed, same order
    std::vector<std::string> lost;     // the missing ones that are reported, in list order
    std::string report;                // the report of the lost ones, empty when none is lost
};

// The 20 libraries the program loads, in order, spelled as listed.
const std::vector<std::string>& standard_plugin_list();

// The libraries of the standard list whose work is built into this program
// (the framework's curves, UI, globals, database access, view commands and
// transforms): no file of theirs is looked for in vain.
const std::set<std::string>& builtin_plugin_names();

// "KTDLL_Structure_Cmd.DLL" -> "KTDLL_Structure_Cmd.so"; empty for a name
// that is not a plain file name (empty, ".", "..", or holding a "/").
std::string plugin_file_name(const std::string& listed);

// Loads names from folder in order. A library named in builtin whose file is
// not in the folder is missing but not lost; one whose file is there but
// does not load is lost like any other.
PluginLoadResult load_plugins(const std::filesystem::path& folder, const std::vector<std::string>& names,
                              const std::set<std::string>& builtin = {});

}  // namespace vorn
