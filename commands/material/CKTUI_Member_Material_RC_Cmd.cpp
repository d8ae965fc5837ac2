// The module object of the reinforced-concrete quantity plug-in
// (VORNLL_Material_RC_Cmd): it registers itself and no command; the rebar
// weight (CCmd3_Material_Building) is started by class name, from the
// plug-in's menu.
#include "CKTUI_Member.h"

class CKTUI_Member_Material_RC_Cmd : public CKTUI_Member {
public:
    CKTUI_Member_Material_RC_Cmd() { KTUI_register_member("CKTUI_Member_Material_RC_Cmd"); }
    long setup_cmds_and_enviroment() override {
        long index = 0;
        KTUI_register_cmds_by_class({"CCmd3_Material_Building", "CCmd3_Material_Volume"}, index);
        set_menu_name("Material_RC");
        KTUI_register_menu_entry("鋼筋量統計-樓層", "CCmd3_Material_Building");
        return 1;
    }
};

namespace {

CKTUI_Member_Material_RC_Cmd g_module;

}  // namespace
