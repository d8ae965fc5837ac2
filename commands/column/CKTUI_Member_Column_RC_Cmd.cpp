#include "CKTUI_Member_Column_RC_Cmd.h"

CKTUI_Member_Column_RC_Cmd::CKTUI_Member_Column_RC_Cmd() { KTUI_register_member("CKTUI_Member_Column_RC_Cmd"); }

int CKTUI_Member_Column_RC_Cmd::process_CmdUI(int cmd_id, int& state) {
    return CKTUI_Member::process_CmdUI(cmd_id, state);
}

long CKTUI_Member_Column_RC_Cmd::setup_cmds_and_enviroment() {
    struct Entry {
        const char* name;
        const char* class_name;
        const char* help;
    };
    static const Entry entries[] = {
        {"ListColumns", "CCmd3_ListColumns_Export", ""},
        {"CCmd3_Edit_Parameters_Design_Column", "CCmd3_Edit_Parameters_Design_Column", "RC_Column_Parameter.htm"},
        {"talm.read.forces", "CCmd3Structure_Read_Member_Forces", ""},
        {"talm.set.loading.case", "CCmd3Structure_Set_Loading_Case", ""},
        {"RC.Column.Export.Checking.Rebar", "CCmd3_Ductile_Column_RC_Export_Info", ""},
        {"RC.DrawColumns.Edit.Parameters", "CCmd3_DrawColumns_Edit_Parameters", ""},
        {"RC.DrawSheet_Column.Create", "CCmd3_Create_DrawSheet_Column", ""},
        {"RC.DrawColumns.Export", "CCmd3_DrawColumns_Export", ""},
        {"RC.Ductile.check.sColumn.wBeam", "CCmd3_Ductile_Check_sColumn_wBeam", ""},
        {"RC.Column.Edit", "CCmd3_Column_Cmd_Edit", ""},
    };
    long index = 0;
    for (const Entry& e : entries) KTUI_register_cmd(e.name, index++, e.class_name, "", e.help);
    set_menu_name("Column_RC");
    // The shear check of the drawn columns is started by class name; the
    // design runs close the menu.
    KTUI_register_menu_entry("柱圖剪力筋核算", "CCmd3_DrawColumns_Check");
    // The whole-building design and the design of picked columns have no
    // registered name; the columns' context menu starts the latter as
    // "Design_ColumnRC".
    KTUI_register_menu_entry("全棟柱設計", "CCmd3Structure_Design_Building_Column_RC_Rectangle");
    KTUI_register_menu_entry("單柱設計", "CCmd3Structure_Design_Column_RC_Rectangle", "Design_ColumnRC");
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_Column_RC_Cmd g_module;

}  // namespace
