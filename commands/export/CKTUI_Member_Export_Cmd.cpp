#include "CKTUI_Member_Export_Cmd.h"

CKTUI_Member_Export_Cmd::CKTUI_Member_Export_Cmd() { KTUI_register_member("CKTUI_Member_Export_Cmd"); }

long CKTUI_Member_Export_Cmd::setup_cmds_and_enviroment() {
    KTUI_register_cmd("Export_VORN_TALM", 0, "CCmd3File_Export_VORN_TALM", "儲存 VORN_TALM 檔", "");
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_Export_Cmd g_module;

}  // namespace
