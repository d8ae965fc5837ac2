/*
 * Helpers that record the current mother file in global_CKT_Globals_Material, get the steel tables
 * read before a command goes on, and pass on the text of a refusal.
 */
#include "mother_file_commands.h"

#include <filesystem>

#include "CKTUI_Manager.h"
#include "CKT_Globals_Material.h"
#include "KTUI_profile.h"
#include "material_cmd_globals.h"
#include "typed_args.h"

namespace mother_file {

CString dialog_folder() { return ini_read("Material_Parameter", "FilePath_Base", "", nullptr); }

void make_current(const std::string& path) {
    std::error_code ec;
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) full = path;
    global_CKT_Globals_Material.mbReady = 1;
    global_CKT_Globals_Material.moFileName_Base = full.filename().string().c_str();
    std::string folder = full.parent_path().string();
    // With the separator at its end, folder and file name can be joined as they stand.
    if (folder.empty() || folder.back() != std::filesystem::path::preferred_separator)
        folder += std::filesystem::path::preferred_separator;
    global_CKT_Globals_Material.moFilePath_Base = folder.c_str();
}

bool tables_ready(const char* command) {
    // Taken before the read, so that box_shown_since looks only at boxes the read itself brought
    // up; the fixed text below serves when it returns none.
    const unsigned long long shown = vorn::boxes_shown();
    if (global_Steel_DataBase.read_all_tables()) return true;
    CString why = vorn::box_shown_since(shown);
    if (why.IsEmpty()) why = "型鋼斷面表不能讀取";
    CKTUI_Manager::get()->report_error(CString("NG: ") + command + ": " + why);
    return false;
}

void refuse(const CString& text, const std::string& reason) {
    vorn::refuse_command(reason.empty() ? text : text + "\n" + reason.c_str());
}

}  // namespace mother_file
