#include "CKTUI_Member_Beam_RC_Cmd.h"

#include "CCmd3_Not_Available.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "KTUI_profile.h"

const CKTUI_Beam_RC_Cmd_Entry CKTUI_Member_Beam_RC_Cmd::kCommands[34] = {
    {"Only_Floor", "CCmd3Structure_OnOff_Floor", ""},
    {"Design_BeamRC_Section", "CCmd3Structure_Design_BeamRC_Section_Rectangle", ""},
    {"Design_BeamRC", "CCmd3Structure_Design_BeamRC_Rectangle", ""},
    {"Empty_Floor_BeamRC", "CCmd3Structure_Empty_Floor_BeamRC", ""},
    {"Assign_BeamGroup", "CCmd3Structure_Assign_Beam_Group", ""},
    {"DrawSpan.mark", "CCmd3Structure_Assign_Beam_Mark_DrawBeams", ""},
    {"RC.Beam.Set.Cover", "CCmd3_Beam_RC_Set_Cover", ""},
    {"Summary_BeamRC", "CCmd0Structure_Summary_BeamRC", ""},
    {"Export_Rebar", "CCmd3Structure_Export_Rebar_RC_Beam", ""},
    {"RC.DrawBeams.Import", "CCmd3Structure_Import_Rebar_RC_Beam", "RC_Beam_Import_DrawBeams.htm"},
    {"NewSheet.B", "CCmd3_DrawSheet_Edit", ""},
    {"ListBeams", "CCmd3_ListBeams_Export", "CCmd3_ListBeams_Export.htm"},
    {"simu", "CCmd3Structure_Construction_Simulating", ""},
    {"CKT_DrawBeams.edit.rebar.torsion", "CCmd3_DrawBeams_Edit_Rebar_Torsion", ""},
    {"CKT_DrawBeams.edit.rebar.anchor", "CCmd3_DrawBeams_Edit_Rebar_Anchor", ""},
    {"RC.DrawBeams.export.EXCEL", "CCmd3_DrawBeams_Export_Excel", "CCmd3_DrawBeams_Export_Excel.htm"},
    {"RC_Beam_Copy_Floor_Rebar", "CCmd3_DrawBeams_CopyFloor_Rebar", "RC_Beam_Copy_Floor_Rebar.htm"},
    {"RC_Beam_Parameter_by_Building", "CCmd3_Edit_Parameters_Design_Beam_by_Building", "RC_Beam_Parameter.htm"},
    {"RC_Beam_Parameter_by_Floor", "CCmd3_Edit_Parameters_Design_Beam_by_Floor", "RC_Beam_Parameter_by_Floor.htm"},
    {"RC.Beam.Export.Compute.Details", "CCmd3_TALM_Floor_BeamRC_Export_Compute_Details", ""},
    {"RC.DrawBeams.Edit.Parameters", "CCmd3_DrawBeams_Edit_Parameters", ""},
    {"RC.DrawSheet_Beam.Create", "CCmd3_DrawSheet_Create", ""},
    {"RC.DrawBeams.Create", "CCmd3_DrawBeams_Create", ""},
    {"RC.DrawSheet_Beam.ReNesting1", "CCmd3_DrawSheet_ReNesting1", ""},
    {"RC.DrawSheet_Beam.ReNesting2", "CCmd3_DrawSheet_ReNesting2", ""},
    {"RC.DrawBeams.export.DWG", "CCmd3_DrawBeams_Export_DWG", ""},
    {"RC.DrawBeams.Change.Format", "CCmd3_DrawBeams_Change_Format", ""},
    {"CKT_DrawBeams.nesting", "CCmd3_DrawBeams_Nesting", ""},
    {"CKT_DrawBeams.split", "CCmd3_DrawBeams_Split", ""},
    {"CKT_DrawBeams.merge", "CCmd3_DrawBeams_Merge", ""},
    {"MemberRebar_BeamRC.RebarUseSet.input", "CCmd3_MemberRebar_BeamRC_RebarUseSet_input", ""},
    {"RC.Beam.Edit", "CCmd3_Beam_Cmd_Edit", ""},
    {"RC.DrawBeams.validate", "CCmd3_DrawBeams_Validate", ""},
    {"RC.Beam.Set.factor.reduction.end.moment", "CCmd3_BeamRC_Set_Factor_Reduction_End_Moment", ""},
};

namespace {

// Started by class name only.
const char* const kUnnamed[] = {
    "CCmd3Structure_Design_Building_BeamRC_Rectangle",
    "CCmd_Ductile_Design_RC_Beam_Torsion",
    // Beam numbering.
    "CCmd3Structure_Assign_Beam_Group_Auto",
    // Beam rebar out and in.
    "CCmd3Structure_File_Compare_N_CNK",
};

}  // namespace

CKTUI_Member_Beam_RC_Cmd::CKTUI_Member_Beam_RC_Cmd() { KTUI_register_member("CKTUI_Member_Beam_RC_Cmd"); }

long CKTUI_Member_Beam_RC_Cmd::setup_cmds_and_enviroment() {
    long index = 0;
    for (const CKTUI_Beam_RC_Cmd_Entry& e : kCommands) {
        CCmd3_Not_Available::provide(e.class_name);
        KTUI_register_cmd(e.name, index++, e.class_name, "", e.help_page);
    }
    for (const char* name : kUnnamed) CCmd3_Not_Available::provide(name);
    // The span rebar editor: the tree menus of RC beams, beam drawings and
    // their spans start it under this name ("life=long;ViewMethod=0;").
    KTUI_register_cmd("CKT_DrawBeams.edit.rebar", index++, "CCmd3_DrawBeams_Edit_Rebar", "", "");
    // The rule-based span editor, started from the beam drawing's menu by
    // its id.
    KTUI_register_cmd("CKT_DrawBeams.edit.rebar2", index++, "CCmd3_DrawBeams_Edit_Rebar2", "", "");
    // The whole-building design, typed by its class name.
    KTUI_register_cmds_by_class({"CCmd3Structure_Design_Building_BeamRC_Rectangle"}, index);
    set_menu_name("Beam_RC");
    // The menu: the registered commands under their captions and the
    // whole-building design and the torsion calculator (started by class
    // name), grouped under headings.
    static const char* const menu[][2] = {
        {"設計", ""},
        {"梁設計參數-全棟", "RC_Beam_Parameter_by_Building"},
        {"梁設計參數-樓層", "RC_Beam_Parameter_by_Floor"},
        {"全棟梁設計", "CCmd3Structure_Design_Building_BeamRC_Rectangle"},
        {"單梁設計", "Design_BeamRC"},
        {"單一斷面設計", "Design_BeamRC_Section"},
        {"梁扭力計算", "CCmd_Ductile_Design_RC_Beam_Torsion"},
        {"清除樓層梁配筋", "Empty_Floor_BeamRC"},
        {"匯出計算書-梁", "RC.Beam.Export.Compute.Details"},
        {"設定:箍筋保護層", "RC.Beam.Set.Cover"},
        {"設定:負彎矩折減係數", "RC.Beam.Set.factor.reduction.end.moment"},
        {"輸入內繫筋,內箍筋", "MemberRebar_BeamRC.RebarUseSet.input"},
        {"更改模型(名稱、斷面)", "RC.Beam.Edit"},
        {"樓層與梁群組", ""},
        {"單開樓層", "Only_Floor"},
        {"梁群組統計", "Summary_BeamRC"},
        {"指定梁群組", "Assign_BeamGroup"},
        {"自動梁群組", "CCmd3Structure_Assign_Beam_Group_Auto"},
        {"施工模擬", "simu"},
        {"配筋圖", ""},
        {"繪圖參數", "RC.DrawBeams.Edit.Parameters"},
        {"新增-配筋圖", "RC.DrawSheet_Beam.Create"},
        {"新增-連續梁", "RC.DrawBeams.Create"},
        {"編輯配筋圖紙", "NewSheet.B"},
        {"重排配筋圖-1 改變梁跨間距", "RC.DrawSheet_Beam.ReNesting1"},
        {"重排配筋圖-2 依據繪圖參數", "RC.DrawSheet_Beam.ReNesting2"},
        {"手動排版-排版", "CKT_DrawBeams.nesting"},
        {"手動排版-分割", "CKT_DrawBeams.split"},
        {"手動排版-串接", "CKT_DrawBeams.merge"},
        {"更改配筋圖型式", "RC.DrawBeams.Change.Format"},
        {"更改配筋-1", "CKT_DrawBeams.edit.rebar"},
        {"更改配筋-2", "CKT_DrawBeams.edit.rebar2"},
        {"更改配筋-3腰筋", "CKT_DrawBeams.edit.rebar.torsion"},
        {"更改配筋-4錨定", "CKT_DrawBeams.edit.rebar.anchor"},
        {"設定:繪圖標記", "DrawSpan.mark"},
        {"複製樓層配筋", "RC_Beam_Copy_Floor_Rebar"},
        {"檢查配筋資訊", "RC.DrawBeams.validate"},
        {"梁圖配筋核算", "CCmd3_DrawBeams_Check"},
        {"輸出入", ""},
        {"輸出配筋圖-DWG", "RC.DrawBeams.export.DWG"},
        {"輸出配筋圖-EXCEL", "RC.DrawBeams.export.EXCEL"},
        {"匯入配筋圖", "RC.DrawBeams.Import"},
        {"匯出梁配筋", "Export_Rebar"},
        {"梁配筋圖清單", "ListBeams"},
    };
    for (const auto& item : menu) KTUI_register_menu_entry(item[0], item[1]);
    ini_write_ifndef("", "CCmd3_DrawBeams_Export_Excel", "FileType0",
                     "1.EXCEL1, k0_MOLP,     VORN_TALM_template_beam_rebar0.xlsx");
    ini_write_ifndef("", "CCmd3_DrawBeams_Export_Excel", "FileType1",
                     "2.EXCEL2, k1_Vandex,   VORN_TALM_template_beam_rebar1.xlsx");
    ini_write_ifndef("", "CCmd3_DrawBeams_Export_Excel", "FileType2",
                     "3.TEXT,   k2_Text0,    VORN_TALM_template_beam_rebar2.txt");
    // The beam design parameter sets and the strength-reduction factors
    // the parameter command stored.
    CVORN_DesignCtl_BeamRC::load_all();
    CVORN_Code::get()->profile_io(0);
    return 1;
}

namespace {

// Loading the plug-in registers the module.
CKTUI_Member_Beam_RC_Cmd g_module;

}  // namespace
