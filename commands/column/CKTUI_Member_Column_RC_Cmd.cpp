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
        {"RC.Column.Export.Checking.Rebar", "CCmd3_Ductile_Column_RC_Export_Info", ""},
        {"RC.DrawColumns.Edit.Parameters", "CCmd3_DrawColumns_Edit_Parameters", ""},
        {"RC.DrawSheet_Column.Create", "CCmd3_Create_DrawSheet_Column", ""},
        {"RC.DrawColumns.Export", "CCmd3_DrawColumns_Export", ""},
        {"RC.Ductile.check.sColumn.wBeam", "CCmd3_Ductile_Check_sColumn_wBeam", ""},
        {"RC.Column.Edit", "CCmd3_Column_Cmd_Edit", ""},
        // The column drawing's menu "更改配筋-1".
        {"CKT_DrawColumns.edit.rebar", "CCmd3_DrawColumns_Edit_Rebar", ""},
    };
    long index = 0;
    for (const Entry& e : entries) KTUI_register_cmd(e.name, index++, e.class_name, "", e.help);
    // Typed by their class names: the design runs, the checks, the
    // ductility commands, the sheet editor and the SKETRA export.
    KTUI_register_cmds_by_class({"CCmd3Structure_Design_Building_Column_RC_Rectangle",
                                 "CCmd3Structure_Design_Column_RC_Rectangle", "CCmd3Structure_Design_Column_RC_Section",
                                 "CCmd3Structure_Empty_Floor_ColumnRC", "CCmd3_ColumnCheck_Column_RC",
                                 "CCmd3_ColumnCheck_Column_RC_1", "CCmd3_Check_BC_Shear", "CCmd3_Check_BC_Shear_1",
                                 "CCmd3_DrawColumns_Check", "CCmd3_DrawSheet_Column_Edit", "CCmd3_Ductile_Setting",
                                 "CCmd3_Ductile_ComputeLoads", "CCmd3_Ductile_Column_RC_1", "CCmd3_Ductile_Column_RC_N",
                                 "CCmd3_Export_SKETRA"},
                                index);
    set_menu_name("Column_RC");
    // The menu: its registered commands under their captions, the commands
    // started by class name (the design runs, the checks and the ductility
    // commands), grouped under headings. The columns' context menu starts
    // the design of picked columns as "Design_ColumnRC".
    struct Item {
        const char* caption;
        const char* command;  // none: a heading
        const char* alias;
    };
    static const Item menu[] = {
        {"設計", "", ""},
        {"柱設計參數", "CCmd3_Edit_Parameters_Design_Column", ""},
        {"全棟柱設計", "CCmd3Structure_Design_Building_Column_RC_Rectangle", ""},
        {"單柱設計", "CCmd3Structure_Design_Column_RC_Rectangle", "Design_ColumnRC"},
        {"更改模型(名稱、斷面、旋轉)", "RC.Column.Edit", ""},
        {"配筋圖", "", ""},
        {"繪圖參數", "RC.DrawColumns.Edit.Parameters", ""},
        {"新增配筋圖", "RC.DrawSheet_Column.Create", ""},
        {"更改配筋-1", "CKT_DrawColumns.edit.rebar", ""},
        {"更改配筋-N", "CCmd3_DrawColumns_Edit", ""},
        {"輸出配筋圖-DWG", "RC.DrawColumns.Export", ""},
        {"柱配筋圖清單", "ListColumns", ""},
        {"柱圖剪力筋核算", "CCmd3_DrawColumns_Check", ""},
        {"檢核", "", ""},
        {"柱檢核-樓層", "CCmd3_ColumnCheck_Column_RC", ""},
        {"柱檢核-單柱", "CCmd3_ColumnCheck_Column_RC_1", ""},
        {"梁柱接頭剪力檢核", "CCmd3_Check_BC_Shear", ""},
        {"梁柱接頭剪力檢核-單一接頭", "CCmd3_Check_BC_Shear_1", ""},
        {"強柱弱梁檢核", "RC.Ductile.check.sColumn.wBeam", ""},
        {"韌性", "", ""},
        {"韌性設定", "CCmd3_Ductile_Setting", ""},
        {"韌性設計載重-單柱", "CCmd3_Ductile_ComputeLoads", ""},
        {"韌性核算-單柱 (柱上端)", "CCmd3_Ductile_Column_RC_1", ""},
        {"韌性核算-全棟", "CCmd3_Ductile_Column_RC_N", ""},
        {"強柱弱梁核算資料", "RC.Column.Export.Checking.Rebar", ""},
        // Column numbering.
        {"柱群組", "", ""},
        {"自動柱編號", "CCmd3Structure_Assign_Column_Group_Auto", ""},
        {"指定柱群組", "CCmd3Structure_Assign_Column_Group", ""},
    };
    for (const Item& i : menu) KTUI_register_menu_entry(i.caption, i.command, i.alias);
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_Column_RC_Cmd g_module;

}  // namespace
