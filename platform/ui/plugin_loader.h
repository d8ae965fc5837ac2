#pragma once
// Loading the command plug-ins at start-up. The list names the libraries as
// the program always named them ("KTDLL_Structure_Cmd.DLL"); each stands for
// the file <folder>/<name before the last dot>.so, loaded by its absolute
// path (never through the library search path), in list order, and never
// unloaded. Loading a plug-in runs its static constructors, so its module
// object registers with the UI manager in list order. When any failed to
// load, one report is shown through the message service (OK button):
// "NG: <n> lost modules\n" and a line "*** <name as listed>\n" per failure,
// in list order.
#include <filesystem>
#include <string>
#include <vector>

namespace vorn {

struct PluginLoadResult {
    std::vector<std::string> loaded;   // names as listed
    std::vector<std::string> missing;  // names as listed, in list order
    std::vector<std::string> reasons;  // why each missing one failed, same order
    std::string report;                // the text shown, empty when all loaded
};

// The 20 libraries the program loads, in order, spelled as listed.
const std::vector<std::string>& standard_plugin_list();

// "KTDLL_Structure_Cmd.DLL" -> "KTDLL_Structure_Cmd.so"; empty for a name
// that is not a plain file name (empty, ".", "..", or holding a "/").
std::string plugin_file_name(const std::string& listed);

PluginLoadResult load_plugins(const std::filesystem::path& folder, const std::vector<std::string>& names);

}  // namespace vorn
