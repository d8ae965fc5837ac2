#include "beam_drawing_parameter_rows.h"

#include "CDlgItem_ComboN_String.h"
#include "CKT_DrawBeams_Parameters.h"
#include "CVORN_BIM_DrawSpan_Coupler2Column.h"
#include "CVORN_DLGx.h"
#include "CVORN_Format_DrawBeams_Section1.h"
#include "dialog_codes.h"

namespace {

using P = CKT_DrawBeams_Parameters;
using R = Beam_Param_Row;

#define BIND(expr) [](P& p) -> void* { return &(p.expr); }

R group(const char* caption) { return {R::GROUP, caption, ""}; }
R heading(const char* caption) { return {R::HEADING, caption, ""}; }

// clang-format off
std::vector<R> continuous_rows() {
    return {
        group("3.連續梁幾何參數, cm"),
        {R::LENGTH, "3.1.1 柱突", "md_Column_Extension", -DBL_MAX, DBL_MAX, BIND(md_Column_Extension)},
        {R::LENGTH, "3.1.2 梁突", "md_Beam_Extension", -DBL_MAX, DBL_MAX, BIND(md_Beam_Extension)},
        {R::LENGTH, "3.1.3 柱梁截斷符號之波長", "md_Cutting_Wave_W", -DBL_MAX, DBL_MAX, BIND(md_Cutting_Wave_W)},
        {R::LENGTH, "3.1.4 柱梁截斷符號之波高", "md_Cutting_Wave_H", -DBL_MAX, DBL_MAX, BIND(md_Cutting_Wave_H)},
        {R::LENGTH, "3.1.5 柱梁截斷符號之單邊延伸長度", "md_Cutting_Extension", -DBL_MAX, DBL_MAX, BIND(md_Cutting_Extension)},
        {R::CHECK, "3.1.6 畫上樓版底線\nex:y", "boundary.mb_UpperSlab_Btm", 0, 1, BIND(boundary.mb_UpperSlab_Btm)},
        {R::CHECK, "3.1.7 畫下樓版頂線\nex:y", "boundary.mb_LowerSlab_Top", 0, 1, BIND(boundary.mb_LowerSlab_Top)},
        heading("3.2 主筋"),
        {R::LENGTH, "3.2.1 主筋可以直通之高差", "md_Tol_Level", -DBL_MAX, DBL_MAX, BIND(md_Tol_Level)},
        {R::LENGTH, "3.2.2 高差 梁底到主筋心距", "md_Cover_SC", -DBL_MAX, DBL_MAX, BIND(md_Cover_SC)},
        {R::LENGTH, "3.2.3 距離 錨碇時頂筋&底筋錯開距離", "md_Shift_UD", -DBL_MAX, DBL_MAX, BIND(md_Shift_UD)},
        {R::LENGTH, "3.2.4 層間主筋心距", "md_Rebar_CC", -DBL_MAX, DBL_MAX, BIND(md_Rebar_CC)},
        {R::LENGTH, "3.2.6 高差 頂層主筋截斷長度到梁頂\nex:50,正值=從梁頂往上,負值=從梁底往下", "md_Rebar_Cutting_Text_Height_Top", -DBL_MAX, DBL_MAX, BIND(md_Rebar_Cutting_Text_Height_Top)},
        {R::LENGTH, "3.2.7 高差 底層主筋截斷長度到梁底\nex:50,正值=從梁底往下,負值=從梁頂往上", "md_Rebar_Cutting_Text_Height_Bottom", -DBL_MAX, DBL_MAX, BIND(md_Rebar_Cutting_Text_Height_Bottom)},
        {R::LENGTH, "3.2.8 高度 尺寸標誌之端線段", "md_Rebar_Cutting_V_SegLen", -DBL_MAX, DBL_MAX, BIND(md_Rebar_Cutting_V_SegLen)},
        heading("3.3 箭頭"),
        {R::LENGTH, "3.3.1 箭頭:高度", "md_X_Arrow", -DBL_MAX, DBL_MAX, BIND(md_X_Arrow)},
        {R::LENGTH, "3.3.2 箭頭:半寬", "md_Y_Arrow", -DBL_MAX, DBL_MAX, BIND(md_Y_Arrow)},
        {R::COMBO, "3.3.3 箭頭:ACAD型式", "ml_Type_Arrow", -DBL_MAX, DBL_MAX, BIND(ml_Type_Arrow), &P::mo_Types_Dimension_Arrow},
        {R::CHECK, "3.3.4 箭頭:引線畫箭頭,y", "mb_Guide_With_Arrow", 0, 1, BIND(mb_Guide_With_Arrow)},
        heading("3.4 梁編號"),
        {R::LENGTH, "3.4.1 高差 梁編號下緣到梁底", "md_DrawName_Under_Bottom", -DBL_MAX, DBL_MAX, BIND(md_DrawName_Under_Bottom)},
        {R::LENGTH, "3.4.2 高差 梁編號下緣到梁編號底線", "md_DrawName_Bottom_2_UnderScore", -DBL_MAX, DBL_MAX, BIND(md_DrawName_Bottom_2_UnderScore)},
        {R::CHECK, "3.4.3 梁編號要畫底線", "mb_DrawName_With_UnderScore", 0, 1, BIND(mb_DrawName_With_UnderScore)},
        heading("3.5 樓群名"),
        // Shown, not changed here.
        {R::RECORD_COMBO, "3.5.1樓群名:型式", "DrawName.FloorGroup.mo_Style", -DBL_MAX, DBL_MAX, BIND(DrawName.FloorGroup.mo_Style), nullptr, 0},
        {R::TEXT, "3.5.2 樓群格式\nex: %s -> 3F\n(%s) -> (3F)", "DrawName.FloorGroup.mo_Format", -DBL_MAX, DBL_MAX, BIND(DrawName.FloorGroup.mo_Format)},
        {R::TEXT, "3.5.3 樓群名:中字串,~", "DrawName.FloorGroup.mo_Middle_Str", -DBL_MAX, DBL_MAX, BIND(DrawName.FloorGroup.mo_Middle_Str)},
        {R::CHECK, "3.5.4 樓群名:低樓層在前,y", "DrawName.FloorGroup.mb_LowerFirst", 0, 1, BIND(DrawName.FloorGroup.mb_LowerFirst)},
        {R::INT, "3.5.5 樓群名與梁編號間之空格數,0=無", "ml_DrawName_With_Space", -2147483648.0, 2147483647.0, BIND(ml_DrawName_With_Space)},
        heading("3.6 支撐"),
        {R::CHECK, "3.6.1 畫中間小梁斷面", "mb_Draw_Transverse_Beams_InBetween", 0, 1, BIND(mb_Draw_Transverse_Beams_InBetween)},
        {R::CHECK, "3.6.2 畫梁上柱位", "mb_Draw_Supported_Column_InBetween", 0, 1, BIND(mb_Draw_Supported_Column_InBetween)},
        {R::CHECK, "3.6.3 橫梁畫X", "mb_Rect_Section_With_Cross", 0, 1, BIND(mb_Rect_Section_With_Cross)},
        {R::CHECK, "3.6.4 標出牆位", "mb_Draw_Wall", 0, 1, BIND(mb_Draw_Wall)},
        {R::CHECK, "3.6.5 延伸頂層柱", "mb_Extend_Top_Column", 0, 1, BIND(mb_Extend_Top_Column)},
        {R::CHECK, "3.6.6 忽略底層柱", "mb_Ignore_Bottom_Column", 0, 1, BIND(mb_Ignore_Bottom_Column)},
        {R::TEXT, "3.6.7 鋼筋連接字串 - => 12-#8", "mo_Rebar_Connecting_Str", -DBL_MAX, DBL_MAX, BIND(mo_Rebar_Connecting_Str)},
        {R::CHECK, "3.6.8 鄰跨高差要標註", "mo_Dim_HDIF.on", 0, 1, BIND(mo_Dim_HDIF.on)},
        {R::LENGTH, "3.6.9 鄰跨高差之標註與支撐淨空", "mo_Dim_HDIF.clear_dis", -DBL_MAX, DBL_MAX, BIND(mo_Dim_HDIF.clear_dis)},

        group("4. 連續梁幾何參數-主筋, cm"),
        {R::CHECK, "4.1.1 短梁 左=中=右時,只顯示中央\n如何區分長短梁?依據RC梁之設計參數全棟之3.3.2短梁之淨長", "main.mb_Show_Middle_If_LMR_Equal_S", 0, 1, BIND(main.mb_Show_Middle_If_LMR_Equal_S)},
        {R::CHECK, "4.1.2 長梁 左=中=右時,只顯示中央\nsee 4.1.0", "main.mb_Show_Middle_If_LMR_Equal_L", 0, 1, BIND(main.mb_Show_Middle_If_LMR_Equal_L)},
        {R::CHECK, "4.2 左=中時,只標中央\n預設補打勾,都要畫", "mb_MainBar_Show_1_If_LM_Or_MR_Equal", 0, 1, BIND(mb_MainBar_Show_1_If_LM_Or_MR_Equal)},
        {R::CHECK, "4.3 標示 主筋截斷位置分上下", "mb_Rebar_Cutting_Label_At_TopBottom", 0, 1, BIND(mb_Rebar_Cutting_Label_At_TopBottom)},
        heading("4.4 斷點"),
        {R::NUMBER, "4.4.0 斷點:負彎矩 >= f x Ld倍數\nx=1.0,此系數影響大梁4.4.1,與小梁4.4.8", "md_Min_Neg_Ld_Factor", 0, 2, BIND(md_Min_Neg_Ld_Factor)},
        {R::COMBO, "4.4.1 大梁連續端主筋斷點\nf值於4.4.0設定", "ml_Girder_Rebar_Cutting_Position", -DBL_MAX, DBL_MAX, BIND(ml_Girder_Rebar_Cutting_Position), &P::mo_Girder_Rebar_Cutting_Position_Types},
        {R::NUMBER, "4.4.2 斷點:大梁端部筋邊跨(0.3)", "rebar_cut.girder.top_outer", 0.2, 0.4, BIND(rebar_cut.girder.top_outer)},
        {R::NUMBER, "4.4.3 斷點:大梁端部筋內跨(0.3)", "rebar_cut.girder.top_inner", 0.2, 0.4, BIND(rebar_cut.girder.top_inner)},
        {R::NUMBER, "4.4.4 斷點:大梁中央筋邊跨(0.125)", "rebar_cut.girder.btm_outer", 0.1, 0.3, BIND(rebar_cut.girder.btm_outer)},
        {R::NUMBER, "4.4.5 斷點:大梁中央筋內跨(0.2)", "rebar_cut.girder.btm_inner", 0.1, 0.3, BIND(rebar_cut.girder.btm_inner)},
        {R::CHECK, "4.4.6 斷點:多層時,梁外層主筋加長,n", "rebar_cut.girder.TB_extend.m_Flag", 0, 1, BIND(rebar_cut.girder.TB_extend.m_Flag)},
        {R::TABLE, "4.4.7 斷點:多層時,梁外層主筋加長\nex:#8=30;#9=30;#10=30", "rebar_cut.girder.TB_extend.m_Table_ID2Len", 0, 100, BIND(rebar_cut.girder.TB_extend.m_Table_ID2Len)},
        {R::COMBO, "4.4.8 小梁連續端主筋斷點\nf值於4.4.0設定", "ml_Beam_Rebar_Cutting_Position", -DBL_MAX, DBL_MAX, BIND(ml_Beam_Rebar_Cutting_Position), &P::mo_Beam_Rebar_Cutting_Position_Types},
        {R::NUMBER, "4.4.9 斷點:小梁頂邊跨(0.25)", "rebar_cut.beam.top_outer", 0.2, 0.4, BIND(rebar_cut.beam.top_outer)},
        {R::NUMBER, "4.4.10 斷點:小梁頂內跨(0.30)", "rebar_cut.beam.top_inner", 0.2, 0.4, BIND(rebar_cut.beam.top_inner)},
        {R::NUMBER, "4.4.11 斷點:小梁底邊跨(0.125)", "rebar_cut.beam.btm_outer", 0.1, 0.3, BIND(rebar_cut.beam.btm_outer)},
        {R::NUMBER, "4.4.12 斷點:小梁底內跨(0.125)", "rebar_cut.beam.btm_inner", 0.1, 0.3, BIND(rebar_cut.beam.btm_inner)},
        {R::LENGTH, "4.4.13 斷點 四捨五入ex:0:不規整,2:規整為2倍數,5:規整為5倍數", "md_Rebar_Round_Off_Cutting_Length", -DBL_MAX, DBL_MAX, BIND(md_Rebar_Round_Off_Cutting_Length)},
        heading("4.5 錨碇"),
        {R::CHECK, "4.5.1 錨碇:小梁兩端底筋要錨碇", "mb_Beam_End_Want_Anchor", 0, 1, BIND(mb_Beam_End_Want_Anchor)},
        {R::CHECK, "4.5.2 錨碇:梁深變化時,全部錨碇(def:no)", "mo_Anchor.mb_Always_If_Depth_Change", 0, 1, BIND(mo_Anchor.mb_Always_If_Depth_Change)},
        heading("4.6 長度,高差"),
        {R::LENGTH, "4.6.1 長度 主筋截斷小彎折dx", "md_Len_Tailx", -DBL_MAX, DBL_MAX, BIND(md_Len_Tailx)},
        {R::LENGTH, "4.6.2 長度 主筋截斷小彎折dy", "md_Len_Taily", -DBL_MAX, DBL_MAX, BIND(md_Len_Taily)},
        {R::LENGTH, "4.6.3 倍數 鋼筋彎折半徑倍數,def=1.", "md_Rebar_Cuvre_Radius_Factor", 0, 1.5, BIND(md_Rebar_Cuvre_Radius_Factor)},
        {R::LENGTH, "4.6.4 長度 主筋文字引線長度,20", "md_Length_Rebar_Text_Guide", -DBL_MAX, DBL_MAX, BIND(md_Length_Rebar_Text_Guide)},
        {R::LENGTH, "4.6.5 長度 主筋文字與引線留白", "md_Length_Rebar_Text_Guide_Space", -DBL_MAX, DBL_MAX, BIND(md_Length_Rebar_Text_Guide_Space)},
        {R::LENGTH, "4.6.6 高差 相鄰兩層之主筋文字", "md_H_Step_2_Rebar_Texts", -DBL_MAX, DBL_MAX, BIND(md_H_Step_2_Rebar_Texts)},
        {R::LENGTH, "4.6.7 高差 最近主筋文字到梁邊", "md_Height_Nearest_Rebar_Text", -DBL_MAX, DBL_MAX, BIND(md_Height_Nearest_Rebar_Text)},
        {R::LENGTH, "4.6.8 x偏移 左右主筋文字引線到柱內邊,40", "md_X_Shift_Rebar_Text_Guide", -DBL_MAX, DBL_MAX, BIND(md_X_Shift_Rebar_Text_Guide)},
        {R::CHECK, "4.6.9 主筋引線對稱,y", "rebar.guide.m_Mirror", 0, 1, BIND(rebar.guide.m_Mirror)},
        heading("4.7 埋置長度"),
        {R::CHECK, "4.7.1 標註埋置長度", "mo_Dim_LD.on", 0, 1, BIND(mo_Dim_LD.on)},
        {R::LENGTH, "4.7.2 標註埋置長度之字串淨空", "mo_Dim_LD.clear_dis", -DBL_MAX, DBL_MAX, BIND(mo_Dim_LD.clear_dis)},

        group("5. 連續梁幾何參數-箍筋, cm"),
        {R::CHECK, "5.1 號數間距 左=中=右時,只顯示中央", "mb_Stirrup_Show_Middle_If_LMR_Equal", 0, 1, BIND(mb_Stirrup_Show_Middle_If_LMR_Equal)},
        {R::CHECK, "5.2.1 要標出組數-左右段\ndef=No,ex:15#4@12", "mb_Stirrup_Show_Count", 0, 1, BIND(mb_Stirrup_Show_Count)},
        {R::CHECK, "5.2.2 要標出組數-中央段\ndef=No,ex:15#4@12", "stirrup.m_Show_Num_M", 0, 1, BIND(stirrup.m_Show_Num_M)},
        {R::CHECK, "5.3 多箍時畫複線", "mb_Stirrup_Show_Multi_Lines", 0, 1, BIND(mb_Stirrup_Show_Multi_Lines)},
        {R::TEXT, "5.4 組數連接字串 x => 12x2-#4", "mo_Stirrup_SetNumber_Str", -DBL_MAX, DBL_MAX, BIND(mo_Stirrup_SetNumber_Str)},
        {R::TEXT, "5.5 多箍連接字串 - => 12x2-#4", "mo_Stirrup_Connecting_Str", -DBL_MAX, DBL_MAX, BIND(mo_Stirrup_Connecting_Str)},
        heading("5.6 箍筋標線參數"),
        {R::CHECK, "   5.6.1 畫標線與間距-左段,右段\n當5.8值為0.時,只畫線不寫間距", "mb_Stirrup_If_Middle_Use_Guide_Lines", 0, 1, BIND(mb_Stirrup_If_Middle_Use_Guide_Lines)},
        {R::CHECK, "   5.6.2 畫標線與間距-中段", "mb_Stirrup_Show_Middle_Length", 0, 1, BIND(mb_Stirrup_Show_Middle_Length)},
        {R::CHECK, "   5.6.3 標線是否填滿", "mb_Stirrup_Guide_Lines_Full", 0, 1, BIND(mb_Stirrup_Guide_Lines_Full)},
        {R::RECORD_COMBO, "   5.6.4 箍筋標線原點", "mo_Stirrup_HLine_LCS", -DBL_MAX, DBL_MAX, BIND(mo_Stirrup_HLine_LCS)},
        {R::LENGTH, "   5.6.5 相對高度", "md_Stirrup_HLine_To_Btm_or_Top", -DBL_MAX, DBL_MAX, BIND(md_Stirrup_HLine_To_Btm_or_Top)},
        {R::LENGTH, "   5.6.6 箍筋文字下沿到標線距離\n0=文字下沿在標線上", "md_Stirrup_Text_To_HLine", -DBL_MAX, DBL_MAX, BIND(md_Stirrup_Text_To_HLine)},
        heading("5.8 範圍文字"),
        {R::CHECK, "   5.8.1 顯示範圍文字", "mb_Stirrup_Range_To_HLine", 0, 1, BIND(mb_Stirrup_Range_To_HLine)},
        {R::LENGTH, "   5.8.2 範圍文字下沿到標線距離\n0=範圍文字下沿在標線上", "md_Stirrup_Range_To_HLine", -DBL_MAX, DBL_MAX, BIND(md_Stirrup_Range_To_HLine)},
        {R::LENGTH, "5.11 高差 箍筋線上端到最外頂主筋線距離\n >= 0.0\nex:1.5", "md_Stirrup_Dis_VLine_End_To_Major", -DBL_MAX, DBL_MAX, BIND(md_Stirrup_Dis_VLine_End_To_Major)},
        {R::LENGTH, "5.12 間距 多箍時之相鄰箍線間距", "md_Stirrup_Distance_2VLines", -DBL_MAX, DBL_MAX, BIND(md_Stirrup_Distance_2VLines)},
        {R::CHECK, "5.13 對齊 箍筋線切齊負彎矩段點\ndef=NO", "stirrup.m_Pos_By_Main_Cut_Neg", 0, 1, BIND(stirrup.m_Pos_By_Main_Cut_Neg)},

        group("6. 連續梁幾何參數-扭力筋, cm"),
        {R::LENGTH, "6.1 比例 垂直引線之起點 0=淨跨左,.5淨跨中", "md_Torsion_VLine_Position", 0, 1, BIND(md_Torsion_VLine_Position)},
        {R::LENGTH, "6.2 長度 垂直引線之起點偏移距離", "md_Torsion_Text_DX_VLine_To_Corner", -DBL_MAX, DBL_MAX, BIND(md_Torsion_Text_DX_VLine_To_Corner)},
        {R::LENGTH, "6.3 長度 水平引線長度", "md_Length_Torsion_Text_Guide", -DBL_MAX, DBL_MAX, BIND(md_Length_Torsion_Text_Guide)},
        {R::LENGTH, "6.4 高差 水平引線高度微調,-2.", "md_Length_Torsion_Text_Guide_Ydif", -999, 999, BIND(md_Length_Torsion_Text_Guide_Ydif)},
        {R::LENGTH, "6.5 版距 上邊筋之版距,1", "md_Torsion_Top_Slab_Distance", 0, 25, BIND(md_Torsion_Top_Slab_Distance)},
        {R::LENGTH, "6.6 版距 下邊筋之版距,10", "md_Torsion_Btm_Slab_Distance", 0, 25, BIND(md_Torsion_Btm_Slab_Distance)},
        {R::RECORD_COMBO, "6.7 腰筋水平引線高度", "torsion.m_Guide", -DBL_MAX, DBL_MAX, BIND(torsion.m_Guide)},
        {R::COMBO, "6.8 字串型式", "ml_Torsion_Rebar_Text_Type", -DBL_MAX, DBL_MAX, BIND(ml_Torsion_Rebar_Text_Type), &P::mo_Torsion_Rebar_Text_Types},
        {R::COMBO, "6.9 起點終點", "ml_Torsion_Rebar_EndPt_Type", -DBL_MAX, DBL_MAX, BIND(ml_Torsion_Rebar_EndPt_Type), &P::mo_Torsion_Rebar_EndPt_Types},

        group("7. 搭接標字標線"),
        {R::CHECK, "7.1 要畫框", "splice.mb_Enable", 0, 1, BIND(splice.mb_Enable)},
        {R::CHECK, "7.2 要畫線,N", "splice.mb_DrawSeg", 0, 1, BIND(splice.mb_DrawSeg)},
        {R::POINT, "7.3 梁底,梁頂淨空(20,20)", "splice.mo_IndentBT", -DBL_MAX, DBL_MAX, BIND(splice.mo_IndentBT.x)},
        {R::LENGTH, "7.4 矩框高度,20", "splice.md_RectH", 0.5, 9999, BIND(splice.md_RectH)},
        {R::LENGTH, "7.5 右橫線高差,5.", "splice.md_Dy_Right", -999, 999, BIND(splice.md_Dy_Right)},

        group("8. 要顯示SRC柱續接器"),
        {R::COUPLER, "", "", -DBL_MAX, DBL_MAX, nullptr},
    };
}

std::vector<R> section3_rows() {
    return {
        group("3斷面:梁參數-A"),
        {R::LENGTH, "高差 梁底到主筋心距", "md_Cover_SC", -DBL_MAX, DBL_MAX, BIND(md_Cover_SC)},
        {R::LENGTH, "層間主筋心距", "md_Rebar_CC", -DBL_MAX, DBL_MAX, BIND(md_Rebar_CC)},
        {R::LENGTH, "主筋繪圖斷面放大倍數,>=1.0", "md_Rebar_Diameter_Scale", 0.2, 5, BIND(md_Rebar_Diameter_Scale)},
        {R::LENGTH, "主筋與箍筋線淨距 (0.)", "md_Rebar_Hoop_Clear_Distance", 0, 40, BIND(md_Rebar_Hoop_Clear_Distance)},
        {R::COMBO_LONG, "閉合箍筋型式", "ml_Type_Stirrup", -DBL_MAX, DBL_MAX, BIND(ml_Type_Stirrup), &CKT_Parameters::mo_Names_Hoop_Type},
        group("3斷面:梁參數-B"),
        {R::LENGTH, "梁名格高度,35.", "md_H_Cell_Name", 10, 105, BIND(mo_Format_Section3.md_H_Cell_Name)},
        {R::LENGTH, "其它格高度,30.", "md_H_Cell_Else", 10, 105, BIND(mo_Format_Section3.md_H_Cell_Else)},
        {R::LENGTH, "斷面格寬,120.", "md_W_Section", 50, 360, BIND(mo_Format_Section3.md_W_Section)},
        {R::LENGTH, "斷面格高,150.", "md_H_Section", 50, 450, BIND(mo_Format_Section3.md_H_Section)},
        {R::LENGTH, "樓版面到梁寬之水平尺寸線, 8.", "md_H_Dimension_Width_Line", -50, 50, BIND(mo_Format_Section3.md_H_Dimension_Width_Line)},
        {R::LENGTH, "樓版面到梁寬之水平尺寸線下腳點, 8.", "md_H_Dimension_Width_Foot", -50, 50, BIND(mo_Format_Section3.md_H_Dimension_Width_Foot)},
        {R::LENGTH, "斷面上方留白:從樓板面到斷面格頂之距,50.", "md_H_Section_Indent_Top", -50, 150, BIND(mo_Format_Section3.md_H_Section_Indent_Top)},
        {R::LENGTH, "梁斷面左側到梁深之垂直尺寸線, 8.", "md_W_Dimension_Depth_Line", -50, 50, BIND(mo_Format_Section3.md_W_Dimension_Depth_Line)},
        {R::LENGTH, "梁斷面左側到梁深之垂直尺寸線下腳點, 8.", "md_W_Dimension_Depth_Foot", -50, 50, BIND(mo_Format_Section3.md_W_Dimension_Depth_Foot)},
        {R::LENGTH, "單側版翼長,10.", "md_W_Slab_1_Side", -50, 100, BIND(mo_Format_Section3.md_W_Slab_1_Side)},
        {R::LENGTH, "版厚度,15.", "md_W_Slab_Thickness", -50, 100, BIND(mo_Format_Section3.md_W_Slab_Thickness)},
    };
}

std::vector<R> table_rows() {
    return {
        group("文字表:梁參數-A"),
        {R::LENGTH, "格寬:位置樓名,15", "md_W_Location", 10, 200, BIND(mo_Format_TableMOLP.md_W_Location)},
        {R::LENGTH, "格寬:梁跨名,15", "md_W_Name", 10, 200, BIND(mo_Format_TableMOLP.md_W_Name)},
        {R::LENGTH, "格寬:斷面寬,15", "md_W_B", 10, 200, BIND(mo_Format_TableMOLP.md_W_B)},
        {R::LENGTH, "格寬:斷面深,15", "md_W_H", 10, 200, BIND(mo_Format_TableMOLP.md_W_H)},
        {R::LENGTH, "格寬:梁主筋型態,15.", "md_W_BeamType", 10, 200, BIND(mo_Format_TableMOLP.md_W_BeamType)},
        {R::LENGTH, "格寬:梁筋TL, 60", "md_W_TL", 50, 300, BIND(mo_Format_TableMOLP.md_W_TL)},
        {R::LENGTH, "格寬:梁筋TM, 60", "md_W_TM", 50, 300, BIND(mo_Format_TableMOLP.md_W_TM)},
        {R::LENGTH, "格寬:梁筋TR, 60", "md_W_TR", 50, 300, BIND(mo_Format_TableMOLP.md_W_TR)},
        {R::LENGTH, "格寬:梁筋BL, 60", "md_W_BL", 50, 300, BIND(mo_Format_TableMOLP.md_W_BL)},
        {R::LENGTH, "格寬:梁筋BM, 60", "md_W_BM", 50, 300, BIND(mo_Format_TableMOLP.md_W_BM)},
        {R::LENGTH, "格寬:梁筋BR, 60", "md_W_BR", 50, 300, BIND(mo_Format_TableMOLP.md_W_BR)},
        {R::LENGTH, "格寬:腰筋,   24", "md_W_SideBar", 20, 300, BIND(mo_Format_TableMOLP.md_W_SideBar)},
        {R::LENGTH, "格寬:Hoop Size,18", "md_W_Hoop_Size", 20, 300, BIND(mo_Format_TableMOLP.md_W_Hoop_Size)},
        {R::LENGTH, "格寬:Hoop Legs,12", "md_W_Hoop_Legs", 20, 300, BIND(mo_Format_TableMOLP.md_W_Hoop_Legs)},
        {R::LENGTH, "格寬:Hoop SL,13", "md_W_Hoop_SL", 20, 300, BIND(mo_Format_TableMOLP.md_W_Hoop_SL)},
        {R::LENGTH, "格寬:Hoop SM,13", "md_W_Hoop_SM", 20, 300, BIND(mo_Format_TableMOLP.md_W_Hoop_SM)},
        {R::LENGTH, "格寬:Hoop SR,13", "md_W_Hoop_SR", 20, 300, BIND(mo_Format_TableMOLP.md_W_Hoop_SR)},
        {R::LENGTH, "格高:跨列高,5", "md_H_DrawSpan", 2, 300, BIND(mo_Format_TableMOLP.md_H_DrawSpan)},
        group("連續梁幾何參數 cm"),
        {R::TEXT, "鋼筋連接字串 - => 12-#8", "mo_Rebar_Connecting_Str", -DBL_MAX, DBL_MAX, BIND(mo_Rebar_Connecting_Str)},
        group("連續梁幾何參數-主筋 cm"),
        group("連續梁幾何參數-箍筋 cm"),
        group("6. 連續梁幾何參數-扭力筋 cm"),
        {R::COMBO, "6.7 字串型式", "ml_Torsion_Rebar_Text_Type", -DBL_MAX, DBL_MAX, BIND(ml_Torsion_Rebar_Text_Type), &P::mo_Torsion_Rebar_Text_Types},
    };
}
// clang-format on

#undef BIND

}  // namespace

const std::vector<Beam_Param_Row>& beam_format_rows(long format) {
    static const std::vector<R> rows[4] = {continuous_rows(), section3_rows(), table_rows(),
                                           {{R::SECTION1, "", "", -DBL_MAX, DBL_MAX, nullptr}}};
    static const std::vector<R> none;
    return format >= 0 && format < 4 ? rows[format] : none;
}

void Beam_Param_Rows::add(CVORN_DLGx& dlg, CKT_DrawBeams_Parameters& p, long format) {
    m_Rows.clear();
    ml_Table = -1;
    const std::vector<R>& rows = beam_format_rows(format);
    add_rows(dlg, p, rows.data(), rows.data() + rows.size());
}

void Beam_Param_Rows::add_table_widths(CVORN_DLGx& dlg, CKT_DrawBeams_Parameters& p) {
    // The first group of the table's rows: its column widths and row height.
    const std::vector<R>& rows = beam_format_rows(CKT_DrawBeams_Parameters::FORMAT_TABLE);
    const R* end = rows.data() + 1;
    while (end < rows.data() + rows.size() && end->kind != R::GROUP) ++end;
    add_rows(dlg, p, rows.data(), end);
}

void Beam_Param_Rows::add_rows(CVORN_DLGx& dlg, CKT_DrawBeams_Parameters& p, const Beam_Param_Row* first,
                               const Beam_Param_Row* last) {
    for (const Beam_Param_Row* it = first; it != last; ++it) {
        const R& r = *it;
        void* v = r.bind ? r.bind(p) : nullptr;
        long id = -1;
        switch (r.kind) {
            case R::GROUP: id = dlg.dlg_item_group(r.caption); break;
            case R::HEADING: id = dlg.dlg_item_text(r.caption); break;
            case R::LENGTH: id = dlg.dlg_item_length(r.caption, *static_cast<double*>(v), r.lower, r.upper, r.enabled); break;
            case R::NUMBER: id = dlg.dlg_item_double(r.caption, *static_cast<double*>(v), r.lower, r.upper, r.enabled); break;
            case R::INT:
                id = dlg.dlg_item_int(r.caption, *static_cast<int*>(v), static_cast<int>(r.lower),
                                      static_cast<int>(r.upper), r.enabled);
                break;
            case R::CHECK: id = dlg.dlg_item_checkbox(r.caption, *static_cast<int*>(v), r.enabled); break;
            case R::TEXT: id = dlg.dlg_item_text(r.caption, *static_cast<CString*>(v), 0, r.enabled); break;
            case R::POINT: id = dlg.dlg_item_point(r.caption, static_cast<double*>(v), "%.2lf,%.2lf", 0, r.enabled); break;
            case R::COMBO: id = dlg.dlg_item_combo(r.caption, *r.list, *static_cast<int*>(v), r.enabled); break;
            case R::COMBO_LONG: id = dlg.dlg_item_combo(r.caption, *r.list, *static_cast<long*>(v), r.enabled); break;
            case R::TABLE: {
                m_Table.clear();
                for (const auto& [name, length] : *static_cast<std::map<std::string, double>*>(v))
                    m_Table[CString(name.c_str())] = length;
                id = ml_Table = dlg.dlg_item_table_S2D(r.caption, m_Table, "%.3lf", r.lower, r.upper, r.enabled);
                break;
            }
            case R::RECORD_COMBO: {
                auto& combo = *static_cast<CDlgItem_ComboN_String*>(v);
                combo.set_title(r.caption);
                id = combo.edit_ui(&dlg, r.enabled);
                break;
            }
            case R::COUPLER: p.get_Coupler2Column().edit_ui(&dlg); break;
            case R::SECTION1: p.get_Section1().edit_ui(&dlg, p); break;
        }
        if (id >= 0) m_Rows[id] = &r;
    }
}

const Beam_Param_Row* Beam_Param_Rows::row_of(long id) const {
    auto it = m_Rows.find(id);
    return it == m_Rows.end() ? nullptr : it->second;
}

long Beam_Param_Rows::id_of(const char* key) const {
    for (const auto& [id, row] : m_Rows)
        if (CString(row->key) == key) return id;
    return -1;
}

bool Beam_Param_Rows::take_table(long id, CKT_DrawBeams_Parameters& p) {
    if (id < 0 || id != ml_Table) return false;
    auto& table = p.rebar_cut.girder.TB_extend.m_Table_ID2Len;
    table.clear();
    for (const auto& [name, length] : m_Table) table[name.str()] = length;
    return true;
}
