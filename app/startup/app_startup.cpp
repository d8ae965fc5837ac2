#include "app_startup.h"

#include "CKTUI_Manager.h"
#include "CVORN_FileSystem.h"
#include "KTUI_profile.h"
#include "KTUI_profile_path.h"
#include "file_type_rows.h"

namespace vorn::startup {
namespace {

CString profile_read(const char* section, const char* key, const char* default_value) {
    return ini_read(section, key, default_value, nullptr);
}

void profile_write(const char* section, const char* key, const char* value) {
    ini_write(section, key, nullptr, "%s", value);
}

}  // namespace

void connect_file_registry_to_profile() { CVORN_FileSystem::set_profile_functions(profile_read, profile_write); }

CString strip_trailing_separators(const CString& folder) {
    std::string s = folder.str();
    while (s.size() > 1 && (s.back() == '/' || s.back() == '\\')) s.pop_back();
    return CString(s);
}

void prepare_file_registry(CObject* application) {
    CVORN_FileSystem& files = CVORN_FileSystem::get();
    connect_file_registry_to_profile();
    files.init_data(application);
    CString folder = strip_trailing_separators(files.inq_EXE_Directory());
    files.add_FileItem(CVORN_FileItem(kTemplateFolderItem, "模版檔目錄", "", "", kTemplateFolderSection,
                                      kTemplateFolderKey, folder));
    // A value kept in the profile replaces the default.
    files.profile_io_FileItems(0);
}

CString template_folder() {
    CVORN_FileItem item;
    if (!CVORN_FileSystem::get().get_FileItem(kTemplateFolderItem, item)) return CString();
    return item.mo_Value;
}

std::filesystem::path plugin_folder(const std::filesystem::path& program_folder) {
    namespace fs = std::filesystem;
    if (program_folder.empty() || program_folder.is_relative()) return {};
    const fs::path beside = program_folder / "plugins";
    std::error_code ec;
    if (fs::is_directory(beside, ec)) return beside;
    // Where the install puts the plug-ins, relative to the installed program
    // (the build defines it from the install layout).
    const fs::path installed = (program_folder / VORN_INSTALLED_PLUGIN_FOLDER).lexically_normal();
    if (fs::is_directory(installed, ec)) return installed;
    return beside;
}

std::filesystem::path plugin_folder() {
    return plugin_folder(std::filesystem::path(CVORN_FileSystem::get().inq_EXE_Directory().str()));
}

PluginLoadResult load_program_plugins(const std::filesystem::path& folder) {
    return load_plugins(folder, standard_plugin_list(), builtin_plugin_names());
}

void write_profile_defaults() {
    ini_write_ifndef("", "CKTUI_Member_View_Cmd", "view.direction", "1");
    ini_write_ifndef("", "CKTUI_Member_View_Cmd", "view.store", "0");
    ini_write_ifndef("", "CKTUI_Member_View_Cmd", "view.class", "0");
    ini_write("CKTUI_Member_Globals_Cmd", "point.mode", nullptr, "%ld", 1L);
}

void write_file_type_rows() {
    // The rows hold no format characters, but they are passed as values all
    // the same so that nothing in them is ever read as one.
    for (const auto& row : file_open_rows()) ini_write(kFileOpenSection, row.key, nullptr, "%s", row.text);
    for (const auto& row : file_save_rows()) ini_write(kFileSaveSection, row.key, nullptr, "%s", row.text);
    ini_write("View_Cmd", "Toolbar", nullptr, "%s", "1");
}

PluginLoadResult init_application(CObject* application, const std::filesystem::path& plugins) {
    prepare_file_registry(application);
    PluginLoadResult result = load_program_plugins(plugins.empty() ? plugin_folder() : plugins);
    // A settings file that cannot be used as it stands is named once, with
    // the plug-ins lost.
    result.report += vorn::application_profile_problems();
    write_profile_defaults();
    // The modules register their commands, menus and toolbars now, so a
    // model named on the command line opens with every command in place.
    CKTUI_Manager::get()->setup_members();
    return result;
}

}  // namespace vorn::startup
