#include "CKTUI_Member_UShear_Cmd.h"

CKTUI_Member_UShear_Cmd::CKTUI_Member_UShear_Cmd() { KTUI_register_member("CKTUI_Member_UShear_Cmd"); }

long CKTUI_Member_UShear_Cmd::setup_cmds_and_enviroment() {
    KTUI_register_cmd("UShear_Setting", 0, "CCmd3_UShear_Setting", "", "UShear_Setting.htm");
    KTUI_register_cmd("UShear_Plastic_Hing", 1, "CCmd3_UShear_Set_Plastic_Hinge", "", "UShear_Assign_Plastic_Hing.htm");
    KTUI_register_cmd("UShearCal", 2, "CCmd3_UShear_Calculate", "", "UShear_Calculate.htm");
    // The plug-in's own menu lists the three under their captions.
    set_menu_name("UShear");
    KTUI_register_menu_entry("層剪力設定", "UShear_Setting");
    KTUI_register_menu_entry("柱下端塑鉸及樓層範圍", "UShear_Plastic_Hing");
    KTUI_register_menu_entry("層剪力計算", "UShearCal");
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_UShear_Cmd g_module;

}  // namespace
