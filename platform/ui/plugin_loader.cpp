/*
 * Maps listed library names to .so files in one folder and loads them with dlopen, carrying on
 * after a failure. Each name ends up in loaded or in missing, and a missing one also goes to lost
 * unless its file is absent and builtin holds its name. The report is made from lost after the
 * loop, when the count is known.
 */
#include "plugin_loader.h"

#include <dlfcn.h>

#include "CString.h"

namespace vorn {

const std::vector<std::string>& standard_plugin_list() {
    static const std::vector<std::string> list = {
        "KTDLL_Import_Cmd.dll",       "KTDLL_Export_Cmd.dll",        "KTDLL_Curve.DLL",
        "KTDLL_UI_Cmd.DLL",           "KTDLL_Globals_Cmd.DLL",       "KTDLL_ADO_Cmd.DLL",
        "KTDLL_Beam_RC_Cmd.DLL",      "KTDLL_Column_RC.DLL",         "KTDLL_Column_RC_Cmd.DLL",
        "KTDLL_Wall_RC_Cmd.DLL",      "KTDLL_Structure_Cmd.DLL",     "KTDLL_View_Cmd.DLL",
        "VORNLL_UShear_Cmd.DLL",      "VORNLL_PlaneDrawing.DLL",     "VORNLL_ShopDrawing_RC.DLL",
        "KTDLL_Material_Cmd.DLL",     "VORNLL_Material_RC_Cmd.DLL",  "VORNLL_Beam_RC_Cmd_Code.DLL",
        "VORNLL_Simulate_Cmd.DLL",    "KTDLL_Transform.dll",
    };
    return list;
}

const std::set<std::string>& builtin_plugin_names() {
    // Looked up by exact spelling, case included, so each entry must match its spelling in the
    // standard list.
    static const std::set<std::string> names = {
        "KTDLL_Curve.DLL",   "KTDLL_UI_Cmd.DLL",  "KTDLL_Globals_Cmd.DLL",
        "KTDLL_ADO_Cmd.DLL", "KTDLL_View_Cmd.DLL", "KTDLL_Transform.dll",
    };
    return names;
}

std::string plugin_file_name(const std::string& listed) {
    // The name is joined to the folder, so a separator could lead out of it, and an embedded null
    // would cut the path short at c_str().
    if (listed.empty() || listed.find('/') != std::string::npos || listed.find('\\') != std::string::npos ||
        listed.find('\0') != std::string::npos)
        return {};
    size_t dot = listed.rfind('.');
    std::string base = dot == std::string::npos ? listed : listed.substr(0, dot);
    if (base.empty() || base == "." || base == "..") return {};
    return base + ".so";
}

PluginLoadResult load_plugins(const std::filesystem::path& folder, const std::vector<std::string>& names,
                              const std::set<std::string>& builtin) {
    PluginLoadResult result;
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::absolute(folder, ec);
    for (const std::string& name : names) {
        std::string file = plugin_file_name(name);
        std::string reason;
        // Stays true for a name that fails before its file is tried, so a builtin name is not lost
        // when the folder path cannot be resolved.
        bool absent = true;
        if (ec) {
            reason = "no plug-in folder";
        } else if (file.empty()) {
            reason = "not a library file name";
        } else {
            // RTLD_NOW makes an unresolved symbol fail here and not at a later call; RTLD_GLOBAL
            // offers this library's symbols to those loaded after it.
            std::string path = (dir / file).string();
            // Kept loaded for the life of the program: its classes and module
            // object are used until the end.
            if (::dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE)) {
                result.loaded.push_back(name);
                continue;
            }
            // dlerror describes the latest failure and may return null, so its text is copied into
            // reason at once.
            const char* why = ::dlerror();
            reason = why ? why : path + ": cannot be loaded";
            std::error_code gone;
            absent = !std::filesystem::exists(dir / file, gone);
        }
        result.missing.push_back(name);
        result.reasons.push_back(reason);
        if (!(absent && builtin.count(name))) result.lost.push_back(name);
    }
    if (!result.lost.empty()) {
        result.report = vorn_format("NG: %ld lost modules\n", static_cast<long>(result.lost.size()));
        for (const std::string& name : result.lost) result.report += vorn_format("*** %s\n", name.c_str());
    }
    return result;
}

}  // namespace vorn
