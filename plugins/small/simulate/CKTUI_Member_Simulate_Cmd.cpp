// The module object of the time-history simulation plug-in
// (VORNLL_Simulate_Cmd): it registers itself and no commands; its command
// CCmd3_Simulate_Setup is started by class name, from the plug-in's menu.
#include "CKTUI_Member.h"

class CKTUI_Member_Simulate_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Simulate_Cmd() { KTUI_register_member("CKTUI_Member_Simulate_Cmd"); }
    long setup_cmds_and_enviroment() override {
        long index = 0;
        KTUI_register_cmds_by_class({"CCmd3_Simulate_Setup"}, index);
        set_menu_name("Simulate");
        KTUI_register_menu_entry("歷時分析設定", "CCmd3_Simulate_Setup");
        return 1;
    }
};

namespace {

CKTUI_Member_Simulate_Cmd g_module;

}  // namespace
