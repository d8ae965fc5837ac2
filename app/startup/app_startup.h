#pragma once
// The start-up steps of the program that need no window, shared with the
// headless runner: the file registry and its profile, the template folder,
// the plug-ins, and the profile values written at every start.
//
// Order (init_application): file registry wired to the profile, template
// folder from the profile (default: the executable's folder), the plug-ins
// of the standard list from the plug-in folder (the report of those lost
// is the caller's to show), the first-use view defaults and the point mode,
// then the modules set themselves up. write_file_type_rows runs once the
// main window is shown.
#include <filesystem>

#include "CObject.h"
#include "CString.h"
#include "plugin_loader.h"

namespace vorn::startup {

// Where the recent-file list lives: a section of the program's profile.
inline constexpr const char* kRecentFilesSection = "VORN.APPS";
inline constexpr int kRecentFileCount = 6;

// The template-folder setting: file item 1, kept under "files" /
// "path.Template.folder".
inline constexpr long kTemplateFolderItem = 1;
inline constexpr const char* kTemplateFolderSection = "files";
inline constexpr const char* kTemplateFolderKey = "path.Template.folder";

// The profile is the file registry's store: hands it ini_read and ini_write.
void connect_file_registry_to_profile();

// The folder without trailing separators ("/" and "\" alike); the root
// folder stays "/".
CString strip_trailing_separators(const CString& folder);

// Empties the registry, registers the template folder (default: the
// executable's folder) and reads the stored values over the defaults.
void prepare_file_registry(CObject* application);

// The value of the template-folder setting after prepare_file_registry.
CString template_folder();

// The plug-in folder of the program in program_folder, found from that
// folder only, never from the current one: plugins/ beside the program (the
// build tree), else the installed plug-in folder at its place relative to the
// installed program (../lib/VORN_TALM/plugins), else plugins/ beside the
// program all the same, so that each plug-in is reported missing. Empty for
// an empty or relative program folder: no plug-in folder at all.
std::filesystem::path plugin_folder(const std::filesystem::path& program_folder);

// The plug-in folder of the running executable.
std::filesystem::path plugin_folder();

// Loads the standard list from folder in list order. Those whose work the
// program has built in are not lost when absent; the result's report names
// the others that failed, and nothing is shown here.
PluginLoadResult load_program_plugins(const std::filesystem::path& folder);

// The view defaults (only where missing) and the point mode (always 1).
void write_profile_defaults();

// The "FileOpen" and "FileSave" type rows and "View_Cmd"/"Toolbar",
// rewritten at every start.
void write_file_type_rows();

// Every step before the main window, in order; answers the plug-in result.
// An empty plug-in folder means the program's own.
PluginLoadResult init_application(CObject* application, const std::filesystem::path& plugins);

}  // namespace vorn::startup
