// The module object of the development-length plug-in
// (VORNLL_Beam_RC_Cmd_Code): it registers itself and no commands; its one
// command is started by class name, from the plug-in's menu.
#include "CKTUI_Member.h"

class CKTUI_Member_Beam_RC_Cmd_Code : public CKTUI_Member {
public:
    CKTUI_Member_Beam_RC_Cmd_Code() { KTUI_register_member("CKTUI_Member_Beam_RC_Cmd_Code"); }
    long setup_cmds_and_enviroment() override {
        set_menu_name("Code");
        KTUI_register_menu_entry("鋼筋伸展長度", "CCmd3_Code_Rebar_Develop_Length");
        return 1;
    }
};

namespace {

CKTUI_Member_Beam_RC_Cmd_Code g_module;

}  // namespace
