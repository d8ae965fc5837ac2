// The module object of the wall input plug-in (KTDLL_Wall_RC_Cmd): it
// registers the wall input command under the menu "Wall_RC".
#include "CKTUI_Member.h"

class CKTUI_Member_Wall_RC_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Wall_RC_Cmd() { KTUI_register_member("CKTUI_Member_Wall_RC_Cmd"); }
    long setup_cmds_and_enviroment() override {
        KTUI_register_cmd("CCmd3_Wall_Cmd_Input", 0, "CCmd3_Wall_Cmd_Input", "", "");
        set_menu_name("Wall_RC");
        KTUI_register_menu_entry("牆輸入", "CCmd3_Wall_Cmd_Input");
        return 1;
    }
};

namespace {

CKTUI_Member_Wall_RC_Cmd g_module;

}  // namespace
