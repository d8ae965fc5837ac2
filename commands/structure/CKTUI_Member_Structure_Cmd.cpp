/*
 * Registers the structure commands with the user interface, together with their menu entries and
 * one toolbar. Loading the library constructs g_module, whose constructor registers the module by
 * name; setup_cmds_and_enviroment then does the rest from kCommands. The table, the ids and the
 * captions are tied together by position alone.
 */
#include "CKTUI_Member_Structure_Cmd.h"

#include "CCmd3_Not_Available.h"
#include "CVORN_ToolBar.h"

// A row's position is its command index and also selects its caption and its toolbar id. A row
// inserted before SetView, at 20, would shift the ids the toolbar picks, so those numbers must
// move with it. The size 26 is repeated for ids, for captions and in the menu loop.
const CKTUI_Structure_Cmd_Entry CKTUI_Member_Structure_Cmd::kCommands[26] = {
    {"InputColumn", "CCmd3Structure_InputColumn", ""},
    {"InputBeam", "CCmd3Structure_InputBeam", ""},
    {"floor.beam.input", "CCmd3_Beam_Cmd_Input", ""},
    {"floor.column.input", "CCmd3_Column_Cmd_Input", ""},
    {"floor.wall.input", "CCmd3_Wall_Cmd_Input", ""},
    {"InputSectionFrame", "CCmd3Input_Frame_Section", ""},
    {"Joint_Model", "CCmd3Structure_Create_Joint_Model", ""},
    {"CheckForces", "CCmd3Structure_Check_Forces", ""},
    {"DXFO_2D_Plane_XOY", "CCmd3Structure_SaveDXF_2D_Plane_XOY", ""},
    {"FindObj", "CCmd3_Find_Obj", ""},
    {"TALM.access", "CCmd3File_TALM_Access", "File_TALM_Access.htm"},
    {"export.to.qm", "CCmd3_Export_to_QM", ""},
    {"building.validate.member", "CCmd3_Building_Validate_Member", ""},
    {"TALM.set.building.data", "CCmd3_TALM_Set_Building_Data", ""},
    {"EditStory", "CCmd3Structure_Story_Edit", ""},
    {"TALM.floors.parameters.txt", "CCmd3_Floors_Parameters_Txt", ""},
    {"new.attr", "CCmd0_Structure_New_Attribute", ""},
    {"CKT_Frame.Edit", "CCmd3_Frame_Parameters", "Frame_Orient.htm"},
    {"CKT_Frame.Orient", "CCmd3_Frame_Orient", "Frame_Orient.htm"},
    {"File_Compare_Rebar", "CCmd3Structure_File_Compare_Rebar", "RC_Beam_File_Compare_Rebar.htm"},
    {"SetView", "CCmd3Structure_SetView", ""},
    {"SetViewElevation_Up", "CCmd0Structure_Switch_2D_Frame_View_Up", ""},
    {"SetViewElevation_Down", "CCmd0Structure_Switch_2D_Frame_View_Down", ""},
    {"DispOpt", "CCmd3Structure_DisplayOption", ""},
    // Forces and checks: the member force listing and the combination
    // switches, registered here where their classes live.
    {"talm.read.forces", "CCmd3Structure_Read_Member_Forces", ""},
    {"talm.set.loading.case", "CCmd3Structure_Set_Loading_Case", ""},
};

CKTUI_Member_Structure_Cmd::CKTUI_Member_Structure_Cmd() { KTUI_register_member("CKTUI_Member_Structure_Cmd"); }

// The answer is 6 for every command; neither argument is read or changed.
int CKTUI_Member_Structure_Cmd::process_CmdUI(int, int&) { return 6; }

long CKTUI_Member_Structure_Cmd::setup_cmds_and_enviroment() {
    long ids[26] = {};
    long index = 0;
    for (const CKTUI_Structure_Cmd_Entry& e : kCommands) {
        // The beam, column and wall input classes belong to their plug-ins;
        // a stand-in only answers for a class no loaded library has.
        CCmd3_Not_Available::provide(e.class_name);
        ids[index] = KTUI_register_cmd(e.name, index, e.class_name, "", e.help_page);
        ++index;
    }
    set_menu_name("Structure");
    // The captions of the menu and the toolbar, in the commands' order.
    static const char* const captions[26] = {
        "輸入柱",         "輸入梁",       "樓層梁輸入",     "樓層柱輸入",       "樓層牆輸入",     "新增斷面",
        "建立接頭模型",   "檢查內力",     "輸出平面-DXF (XOY)", "尋找物件",     "提取外檔資訊",   "匯出QM文字檔",
        "檢查桿件",       "設定專案資料", "樓層參數",       "樓層參數-文字檔",  "新增屬性",       "構架編輯",
        "構架方向",       "比對配筋檔",   "視圖型式",       "上一構架立面",     "下一構架立面",   "顯示選項",
        "檢視內力",       "載重組合開關",
    };
    // Caption i goes with command i: captions[17], 構架編輯, opens CKT_Frame.Edit. A caption left out
    // at the end of the array would be a null pointer here.
    for (size_t i = 0; i < 26; ++i) KTUI_register_menu_entry(captions[i], kCommands[i].name);
    CVORN_ToolBar bar;
    bar.mo_Name = "Display";
    // Eight slots, as in mo_Bitmaps below. ids[20] is SetView, ids[21] and ids[22] are
    // SetViewElevation_Up and SetViewElevation_Down, and ids[23] is DispOpt; the other four slots
    // hold 0.
    bar.mo_CmdIDs = {0, ids[20], 0, 0, 0, ids[21], ids[22], ids[23]};
    bar.ml_Button_Width = 16;
    bar.ml_Button_Height = 15;
    bar.mo_Bitmaps = {"CCmd0View_ISOView",         "CCmd0View_TopView",         "CCmd0View_FrontView",
                      "CCmd0View_LeftSideView",    "CCmd0View_2DFrameView",     "CCmd0View_2DFrameView_Up",
                      "CCmd0View_2DFrameView_Down", "CCmd3Structure_DisplayOption"};
    // Set up again (a second start), the module keeps its one toolbar.
    for (const CVORN_ToolBar& b : get_toolbars())
        if (b.mo_Name == bar.mo_Name) return 1;
    add_toolbar(bar);
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_Structure_Cmd g_module;

}  // namespace
