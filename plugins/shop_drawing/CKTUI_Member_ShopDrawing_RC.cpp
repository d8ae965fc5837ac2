// The module object of the shop drawing plug-in (VORNLL_ShopDrawing_RC): it
// registers no command of its own; the DXF import (CCmd3File_OpenDXF_TEST)
// is started by its class name.
#include "CKTUI_Member.h"

class CKTUI_Member_ShopDrawing_RC : public CKTUI_Member {
public:
    CKTUI_Member_ShopDrawing_RC() { KTUI_register_member("CKTUI_Member_ShopDrawing_RC"); }
    long setup_cmds_and_enviroment() override {
        long index = 0;
        KTUI_register_cmds_by_class({"CCmd3File_OpenDXF_TEST"}, index);
        return 1;
    }
};

namespace {

CKTUI_Member_ShopDrawing_RC g_module;

}  // namespace
