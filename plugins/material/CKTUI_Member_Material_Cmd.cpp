// The module object of the steel take-off plug-in (KTDLL_Material_Cmd): it
// registers no command (they are started by class name), reads the material
// settings when the commands are set up and, when the program ends,
// writes them back and frees the mother file in memory.
#include "CKTUI_Member.h"
#include "CKT_Globals_Material.h"
#include "material_center_list.h"

class CKTUI_Member_Material_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Material_Cmd() { KTUI_register_member("CKTUI_Member_Material_Cmd"); }
    // At the end of the program, while the profile is still there.
    void on_close() override {
        write_CKT_Globals_Material();
        if (!global_Material_Center_List.IsEmpty()) material_center_list_empty();
    }
    ~CKTUI_Member_Material_Cmd() override { material_center_list_empty(); }
    long setup_cmds_and_enviroment() override {
        init_CKT_Globals_Material();
        // h-i76reports: the settings and the reports, by class name:
        // CCmd3Material_System_Parameter, CCmd3Material_Report.
        return 1;
    }
};

namespace {

CKTUI_Member_Material_Cmd g_module;

}  // namespace
