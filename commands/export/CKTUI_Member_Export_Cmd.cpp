#include "CKTUI_Member_Export_Cmd.h"

CKTUI_Member_Export_Cmd::CKTUI_Member_Export_Cmd() { KTUI_register_member("CKTUI_Member_Export_Cmd"); }

long CKTUI_Member_Export_Cmd::setup_cmds_and_enviroment() {
    KTUI_register_cmd("Export_VORN_TALM", 0, "CCmd3File_Export_VORN_TALM", "儲存 VORN_TALM 檔", "");
    // The binary model file, and the text model file (a copy).
    for (const bool binary : {true, false}) {
        CKTUI_FileType type;
        type.mo_Description = binary ? "VORN_TALM-BINARY" : "VORN_TALM-ASCII";
        type.mo_Extensions = {"TALM"};
        type.mo_SaveCommand = "Export_VORN_TALM";
        type.mo_SaveOptions = binary ? "binary=yes;" : "binary=no;";
        type.mb_Model = binary;
        KTUI_register_file_type(type);
    }
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_Export_Cmd g_module;

}  // namespace
