// The module object of the steel take-off plug-in (KTDLL_Material_Cmd). It
// registers no command: the commands are started by their class names, from
// the plug-in's menu. Set up, it reads the material settings (no mother file
// loaded at start, the last file's name and folder from the profile); closed,
// it writes the name and folder back and drops the mother file in memory.
#include "CKTUI_Member.h"
#include "CKT_Globals_Material.h"
#include "material_cmd_globals.h"

namespace {

// The menu, one line a command: caption, command class.
const struct {
    const char* caption;
    const char* command;
} kMenu[] = {
    {"產生母檔", "CCmd3Generate_MotherFile"},
    {"讀取母檔", "CCmd3MotherFile_Read"},
    {"存出母檔", "CCmd3MotherFile_Save"},
    {"清除母檔", "CCmd3MotherFile_Clear"},
    {"編輯母檔", "CCmd3MotherFile_Edit"},
    {"系統參數", "CCmd3Material_System_Parameter"},
    {"數量報表", "CCmd3Material_Report"},
};

}  // namespace

class CKTUI_Member_Material_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Material_Cmd() { KTUI_register_member("CKTUI_Member_Material_Cmd"); }
    long setup_cmds_and_enviroment() override {
        init_CKT_Globals_Material();
        long index = 0;
        KTUI_register_cmds_by_class({"CCmd3Material_Report"}, index);
        set_menu_name("Material");
        for (const auto& entry : kMenu) KTUI_register_menu_entry(entry.caption, entry.command);
        return 1;
    }
    void on_close() override {
        write_CKT_Globals_Material();
        global_Material_Center_List.clear();
        CKTUI_Member::on_close();
    }
};

namespace {

CKTUI_Member_Material_Cmd g_module;

}  // namespace
