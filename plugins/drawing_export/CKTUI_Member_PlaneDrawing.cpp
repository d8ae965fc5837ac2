// The module object of the plane drawing plug-in (VORNLL_PlaneDrawing): it
// registers "FrameDrawing_Export" and names its menu, which lists the frame
// export and the plan export (CCmd3_PlaneDrawing_Export, started by class
// name).
#include "CKTUI_Member.h"

class CKTUI_Member_PlaneDrawing : public CKTUI_Member {
public:
    CKTUI_Member_PlaneDrawing() { KTUI_register_member("CKTUI_Member_PlaneDrawing"); }
    long setup_cmds_and_enviroment() override {
        KTUI_register_cmd("FrameDrawing_Export", 0, "CCmd3_FrameDrawing_Export", "", "FrameDrawing_Export.htm");
        long index = 1;
        KTUI_register_cmds_by_class({"CCmd3_PlaneDrawing_Export"}, index);
        set_menu_name("PlaneDrawing_Menu");
        KTUI_register_menu_entry("輸出平面圖-DXF", "CCmd3_PlaneDrawing_Export");
        KTUI_register_menu_entry("輸出構架圖-DXF", "FrameDrawing_Export");
        return 1;
    }
};

namespace {

CKTUI_Member_PlaneDrawing g_module;

}  // namespace
