#include "CCmd3_Edit_Parameters_Design_Beam_by_Building.h"
#include "dialog_codes.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CVORN_Code.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "KTUI_notify.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CCmd3_Edit_Parameters_Design_Beam_by_Building, CCmd3)

namespace {

constexpr const char* kCaption_4_3_3 = "4.3.3 淨跨小於%s倍梁深時,中央帶改同兩端\n滑鼠右鍵可更改梁深比";

CString caption_4_3_3(double ratio) {
    CString number, caption;
    number.Format("%.2lf", ratio);
    caption.Format(kCaption_4_3_3, number.GetString());
    return caption;
}

}  // namespace

CCmd3_Edit_Parameters_Design_Beam_by_Building::CCmd3_Edit_Parameters_Design_Beam_by_Building() {
    // The sets are settings of the program, kept in the profile: the model
    // never changes here.
    set_model_changed(0);
    dlg_expand_groups_set(1);
}

CCmd3_Edit_Parameters_Design_Beam_by_Building::~CCmd3_Edit_Parameters_Design_Beam_by_Building() {
    free_copies();
    if (ml_Changes > 0) {
        CVORN_DesignCtl_BeamRC scratch;
        scratch.profile_io_all(1, CVORN_DesignCtl_BeamRC::ml_Active_ID, CVORN_DesignCtl_BeamRC::mo_DesignCtls);
        // The strength-reduction factors (group 8) are edited here too.
        CVORN_Code::get()->profile_io(1);
    }
}

void CCmd3_Edit_Parameters_Design_Beam_by_Building::free_copies() {
    for (CVORN_DesignCtl_BeamRC* c : mo_Work) delete c;
    mo_Work.clear();
}

void CCmd3_Edit_Parameters_Design_Beam_by_Building::take_copies() {
    free_copies();
    CVORN_DesignCtl_BeamRC::get();  // the list holds at least one set
    for (const CVORN_DesignCtl_BeamRC* c : CVORN_DesignCtl_BeamRC::mo_DesignCtls) {
        auto* copy = new CVORN_DesignCtl_BeamRC();
        *copy = *c;
        mo_Work.push_back(copy);
    }
    ml_Shown = std::clamp(ml_Shown, 0L, static_cast<long>(mo_Work.size()) - 1);
}

CVORN_DesignCtl_BeamRC* CCmd3_Edit_Parameters_Design_Beam_by_Building::shown() const {
    return mo_Work[static_cast<size_t>(ml_Shown)];
}

long CCmd3_Edit_Parameters_Design_Beam_by_Building::DoCmd() {
    ml_Shown = CVORN_DesignCtl_BeamRC::ml_Active_ID;
    take_copies();
    DLG();
    return 0;
}

long CCmd3_Edit_Parameters_Design_Beam_by_Building::DLG() {
    if (get_dlg_type() == 2 && dlg_is_displayed()) destroy_XTPDialog();
    CVORN_DesignCtl_BeamRC* s = shown();
    s->get_Names_Stirrup(mo_Names_Stirrup, nullptr);
    mo_Names_Table.clear();
    for (const auto& t : s->mo_Tables) mo_Names_Table.push_back(t.mo_Name);
    mo_Names_Set.clear();
    for (const CVORN_DesignCtl_BeamRC* c : mo_Work) mo_Names_Set.push_back(c->mo_Name);
    md_Layers = {static_cast<double>(s->ml_Max_Layers[0]), static_cast<double>(s->ml_Max_Layers[1])};
    const long limit = std::max(1L, s->ml_Stirrup_Count_Limit);

    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);

    dlg_item_group("1. 參數組");
    ml_Id_Choice = dlg_item_combo("選組別", mo_Names_Set, ml_Shown, 1);
    ml_Id_Rename = dlg_item_text("改組名", s->mo_Name, 0, 1);
    CString buttons;
    buttons.Format("前增 1/t後增 1/t刪除 %ld", mo_Work.size() >= 2 ? 1L : 0L);
    dlg_item_buttons(buttons.GetString(), 0, 3, &ml_Id_Add_Before, &ml_Id_Add_After, &ml_Id_Delete, nullptr);

    dlg_item_group("2. 一般參數");
    ml_Id_2_1 = dlg_item_combo("2.1 有效梁深之算法", CVORN_DesignCtl_BeamRC::mo_Names_Calculate_dP, s->ml_Calculate_dP, 1);
    ml_Id_2_2 = dlg_item_double("2.2 d'\n梁底至梁底主筋中心距離,def=6", s->md_dP, 0, 100, s->ml_Calculate_dP == 0);
    dlg_item_checkbox("2.3 懸臂梁同主跨", s->mb_Cantilever_As_Main, 1);
    dlg_item_checkbox("2.4 單跨且支撐相同時 兩端主箍筋使同 (N)\nY=兩端支撐皆為梁或柱時，將兩端主筋量調整為相同",
                      s->mb_Single_Span_Equal, 1);
    dlg_item_checkbox("2.5.1 依編號用大梁設計參數 (N)\nN=兩端有柱為大梁, def=N\nY=雖為小梁,若編號符合2.5.2,就使用大梁設計參數",
                      s->mb_Girder_By_Name, 1);
    dlg_item_text("2.5.2 指定為大梁編號\nex:B,G,CB,CG", s->mo_Girder_Names, 0, 1);

    dlg_item_group("3. 設計參數-主筋: cm");
    dlg_item_combo("3.1 支數決策方案 (1)", CVORN_DesignCtl_BeamRC::mo_Names_Scheme, s->ml_Count_Scheme, 1);
    dlg_item_text("    方案1.計算");
    dlg_item_length("     梁主筋最小淨距,cm,0=不指定", s->md_Main_Clear_Min_cm, 0, 20, 1);
    dlg_item_length("     梁主筋最小淨距,db,0=不指定", s->md_Main_Clear_Min_db, 0, 5, 1);
    dlg_item_combo("    方案2.選表", mo_Names_Table, s->ml_Table_Index, 1);
    dlg_item_buttons("讀表更新 1/t顯示現表 1", 0, 2, &ml_Id_Read_Tables, &ml_Id_Show_Table, nullptr);
    dlg_item_text("3.2");
    dlg_item_long("3.2.1 梁主筋外層最少根數 0~99\n建議值=2", s->ml_Least_Outer, 0, 99, 1);
    dlg_item_long("3.2.2 梁主筋內層最少根數 1~4\n建議值=2", s->ml_Least_Inner, 1, 4, 1);
    ml_Id_3_2_3 = dlg_item_lengths("3.2.3 梁主筋頂,底筋最大層數 2~5,ex:2,2\n需指定頂層,底層最大層數", md_Layers, 2, 5, 1);
    dlg_item_checkbox("3.2.4 大梁:端部梁頂主筋量 >= 梁底主筋量\n建議值\n地梁N\n地上梁Y", s->mb_Girder_Top_GE_Btm, 1);
    dlg_item_long("3.2.5 兩側主筋支數差直通上限,0=不直通", s->ml_Straight_Count_Diff, 0, 999, 1);
    dlg_item_double("3.2.6 兩側主筋直通之梁寬差值 < ? (5)", s->md_Straight_Width_Diff, 0, 30, 1);
    dlg_item_checkbox("3.2.7 NG時,逕用最小主筋量 (N)\nN=雖有配筋圖,但無主筋量, def=N\nY=最小主筋量", s->mb_NG_Use_Min, 1);
    dlg_item_text("3.3");
    dlg_item_checkbox("3.3.1 短梁要直通", s->mb_Short_Straight, 1);
    dlg_item_length("3.3.2 短梁之淨長\n繪製梁配筋圖時依此值判斷長短梁", s->md_Short_Length, 0, 600, 1);
    dlg_item_double("3.3.3 主筋根數進位門檻,\nex:0.05 [0.01~0.6]", s->md_Round_Threshold, 0.01, 0.6, 1);
    dlg_item_double("3.3.4 中段下層主筋放大 (1)", s->md_Mid_Bottom_Factor, 1, 1.5, 1);
    dlg_item_length("3.3.6 兩端加筋接近時改直通,ex:80", s->md_End_Gap_Straight, -100, 200, 1);
    dlg_item_text("3.4 依心長計算中段範圍:");
    dlg_item_double("3.4.1 上層中段起點", s->md_Mid_Zone[0], 0, 0.4, 1);
    dlg_item_double("3.4.2 上層中段終點", s->md_Mid_Zone[1], 0.6, 1, 1);
    dlg_item_double("3.4.3 下層中段起點", s->md_Mid_Zone[2], 0, 0.4, 1);
    dlg_item_double("3.4.4 下層中段終點", s->md_Mid_Zone[3], 0.6, 1, 1);

    dlg_item_group("4. 設計參數-箍筋: cm");
    dlg_item_combo("4.1 Vc之算法", CVORN_DesignCtl_BeamRC::mo_Names_Calculate_Vc, s->ml_Calculate_Vc, 1);
    dlg_item_combo("4.1.1 優先原則 (1)", CVORN_DesignCtl_BeamRC::mo_Names_Priority, s->ml_Stirrup_Priority, 1);
    dlg_item_long("4.1.2 最大箍數>=1 (2)", s->ml_Stirrup_Max_Hoops, 1, limit, 1);
    dlg_item_long("4.1.3 兩端最小箍數 (1)", s->ml_Stirrup_End_Least, 1, limit, 1);
    dlg_item_long("4.1.4 箍筋號數容許增大值\n箍筋量增大時,允許增大鋼筋號數\n建議值=1 ", s->ml_Stirrup_Size_Increase, 0, 3, 1);
    dlg_item_text("4.2 間距");
    dlg_item_length("4.2.1 最大間距,cm (60)", s->md_Stirrup_Max_Spacing, 20, 9999, 1);
    dlg_item_double("4.2.2 最大間距=有效深度倍數 (0.5)\nex:0.5 x d", s->md_Stirrup_Max_d, 0.1, 1, 1);
    dlg_item_checkbox("4.2.3 該樓上限值", s->mb_Floor_Limit, 1);
    ml_Id_4_2_4 = dlg_item_lengths("4.2.4 間距偏好值,遞增\n可為小數", s->md_Stirrup_Preferred, 0.1, 100, 1);
    dlg_item_length("4.2.5 間距偏好值誤差,0~0.5", s->md_Stirrup_Preferred_Tol, 0, 0.5, 1);
    dlg_item_checkbox("4.2.6 左右兩端間距相同 (1)", s->mb_Stirrup_Same_Ends, 1);
    dlg_item_checkbox("4.2.7 大梁要韌性檢討15.4.3.2即1/4d\n控制雙柱支撐的大梁與單柱支撐懸臂梁\n因為懸臂梁幾乎必接續大梁",
                      s->mb_Girder_Ductile_Spacing, 1);
    dlg_item_length("4.2.8 ...............額外增量,0.05", s->md_Ductile_Increment, 0, 0.5, 1);
    dlg_item_text("4.3 自動調整");
    dlg_item_checkbox("4.3.1 中央箍數若小於兩側,調整中央 (Y)\n此設定可能增加鋼筋量", s->mb_Mid_Raise, 1);
    dlg_item_checkbox("4.3.2 兩端若小於中央,調大兩端 (Y)\n此設定可能增加鋼筋量", s->mb_Ends_Raise, 1);
    ml_Id_4_3_3 = dlg_item_checkbox(caption_4_3_3(s->md_Mid_Like_Ends_Ratio).GetString(), s->mb_Mid_Like_Ends, 1);
    dlg_item_text("4.4 剪力牆");
    dlg_item_checkbox("4.4.1 剪力牆:有牆時只分左右2段", s->mb_Wall_Two_Zones, 1);
    dlg_item_double("4.4.2 剪力牆:牆區長度縮減,cm (20)", s->md_Wall_Zone_Reduction, -50, 50, 1);
    dlg_item_text("4.5 調整係數(僅適用採ETABS之配筋時)");
    dlg_item_double("4.5.1 依ETABS時,扭力貢獻係數 (0.)\nAt_s+2xAtxf f=0~1,def=0.", s->md_ETABS_Torsion_Factor, 0, 1, 1);
    dlg_item_double("4.5.2 依ETABS時,中段折減係數 (0.)\n折減量= f x Vc',f=[0,1],def=0.", s->md_ETABS_Mid_Reduction, 0, 1,
                    1);

    dlg_item_group("5. 扭力筋");
    dlg_item_double("5.1 縱向扭力筋放大係數,>=0 (1.)", s->md_Al_Factor, 0, 1, 1);
    dlg_item_double("5.2 梁深 > ?需佈設腰筋 (90)", s->md_Side_Bar_Depth, 60, 1000, 1);
    dlg_item_double("5.3 縱向扭筋間距 E.F,0=不設 (30)", s->md_Side_Bar_Spacing, 0, 1000, 1);

    dlg_item_group("6. 韌性設計");
    dlg_item_text("6.1 剪力放大係數(僅適用VORN韌性配筋)");
    dlg_item_double("6.1.1 剪力放大係數Dead+Live (1.0)", s->md_Shear_Factor_DL, 0.5, 2, 1);
    dlg_item_double("6.1.2 剪力放大係數Dead (1.2)", s->md_Shear_Factor_D, 0, 2, 1);
    dlg_item_double("6.1.3 剪力放大係數Live (1.6)", s->md_Shear_Factor_L, 0, 2, 1);
    dlg_item_text("6.2 Vc有效值(僅適用VORN韌性配筋)");
    dlg_item_double("6.2.1 端部Vc有效值 (0)\n0~1,0.5=地震剪力超過總剪力之半時,依規範應Vc=0,但仍採用0.5Vc", s->md_Vc_End, 0,
                    1, 1);
    dlg_item_double("6.2.2 中段Vc有效值 (1)\n0~1,\nn=中段為韌性設計,\ny=中段為非韌性設計", s->md_Vc_Mid, 0, 1, 1);
    dlg_item_checkbox("6.2.3 中段要計算 (N)\nY=中段要韌性設計,計算中段各斷面之Vp效應,使用6.2.2之值\nN=中段為非韌性設計,不使用6.2.2之值",
                      s->mb_Mid_Ductile, 1);
    dlg_item_text("6.3 ");
    dlg_item_checkbox("6.3.1 大梁核算[土木401-100]15.4.2.2", s->mb_Check_15_4_2_2, 1);
    dlg_item_checkbox("6.3.2 大梁核算梁頂中央>1/3左右 (N)\n提高梁頂中央>1/3端部最大量", s->mb_Top_Mid_Third, 1);

    dlg_item_group("7. 最少主筋量");
    dlg_item_checkbox("7.1 14/fy", s->mb_As_Min_14_fy, 1);
    dlg_item_checkbox("7.2 核算[土木401-96] 3.6.3", s->mb_As_Min_Check, 1);
    dlg_item_checkbox("7.3 適用於左上,中下,右上", s->mb_As_Min_Apply_A, 1);
    dlg_item_checkbox("7.4 適用於左下,中上,右下", s->mb_As_Min_Apply_B, 1);

    dlg_item_group("8. 參數-強度折減因子 (採用ETABS之配筋可忽略此設定)");
    CVORN_Code::get()->edit_ui_beam_fai(this);
    s->edit_ui_Output_Option(this, "9. 梁計算書之內容選項");

    dlg_item_expand();
    dlg_expand_groups_read();
    dlg_display();
    return 1;
}

long CCmd3_Edit_Parameters_Design_Beam_by_Building::CBS() {
    for (CVORN_DesignCtl_BeamRC* c : CVORN_DesignCtl_BeamRC::mo_DesignCtls) delete c;
    CVORN_DesignCtl_BeamRC::mo_DesignCtls.clear();
    CVORN_DesignCtl_BeamRC::ml_Active_ID = ml_Shown;
    CVORN_DesignCtl_BeamRC::mo_DesignCtls = mo_Work;
    mo_Work.clear();
    CKTUI_Manager::get()->send_notify(KTUI_NOTIFY_APPLIED, 0);
    // The rows stay bound to sets this command owns: fresh copies of the
    // sets just handed over.
    take_copies();
    DLG();
    return 1;
}

long CCmd3_Edit_Parameters_Design_Beam_by_Building::OnGridNotify(unsigned long long code, long long item) {
    const long id = dlg_getItemID(item);
    CVORN_DesignCtl_BeamRC* s = shown();
    if (s->OnGridNotify(this, code, item)) {
        ++ml_Changes;
        return 0;
    }
    switch (code) {
    case 3:
        ++ml_Changes;
        if (id == ml_Id_4_2_4) {
            CString message;
            if (!s->validate_stirrup_distance(message)) {
                AfxMessageBox(message.GetString(), MB_OK);
                const auto& applied = CVORN_DesignCtl_BeamRC::mo_DesignCtls;
                if (ml_Shown < static_cast<long>(applied.size()))
                    s->md_Stirrup_Preferred = applied[static_cast<size_t>(ml_Shown)]->md_Stirrup_Preferred;
                else
                    s->md_Stirrup_Preferred = CVORN_DesignCtl_BeamRC().md_Stirrup_Preferred;
                dlg_updateControl_Item(&s->md_Stirrup_Preferred);
            }
        } else if (id == ml_Id_Rename) {
            mo_Names_Set.clear();
            for (const CVORN_DesignCtl_BeamRC* c : mo_Work) mo_Names_Set.push_back(c->mo_Name);
            DLG();
        } else if (id == ml_Id_3_2_3) {
            if (md_Layers.size() == 2) {
                s->ml_Max_Layers[0] = static_cast<long>(md_Layers[0]);
                s->ml_Max_Layers[1] = static_cast<long>(md_Layers[1]);
            } else {
                AfxMessageBox("3.2.3 需指定頂層,底層最大層數 (2 個值)", MB_OK);
                md_Layers = {static_cast<double>(s->ml_Max_Layers[0]), static_cast<double>(s->ml_Max_Layers[1])};
                dlg_updateControl_Item(&md_Layers);
            }
        }
        break;
    case 9:
        if (id == ml_Id_4_3_3) {
            double ratio = s->md_Mid_Like_Ends_Ratio;
            if (dlg_get_double("淨跨/梁深比小於?時,中央帶改同兩端=?,6", "淨跨梁深比", 2, 10, ratio)) {
                s->md_Mid_Like_Ends_Ratio = ratio;
                dlg_itemset_caption(id, caption_4_3_3(ratio).GetString());
                dlg_updateControl_Item(&s->mb_Mid_Like_Ends);
                ++ml_Changes;
            }
        }
        break;
    case 20:
        ++ml_Changes;
        break;
    case 21: {
        ++ml_Changes;
        if (id == ml_Id_Read_Tables) {
            s->Table_Rebar_MaxCounts_import_tables();
            DLG();
        } else if (id == ml_Id_Show_Table) {
            CString text;
            s->Table_Rebar_MaxCounts_write(text);
            auto* building = dynamic_cast<CKT_Model*>(get_database());
            const CString folder = building ? building->get_database_filepath() : CString();
            KTUI_invoke_text_editor2((folder + "tmp-梁主筋-號數表.txt").GetString(), 0, text.GetString(), 0);
        } else if (id == ml_Id_Add_Before || id == ml_Id_Add_After || id == ml_Id_Delete) {
            if (id == ml_Id_Delete) {
                if (mo_Work.size() < 2) break;
                delete mo_Work[static_cast<size_t>(ml_Shown)];
                mo_Work.erase(mo_Work.begin() + ml_Shown);
                if (ml_Shown >= static_cast<long>(mo_Work.size())) ml_Shown = static_cast<long>(mo_Work.size()) - 1;
            } else {
                auto* copy = new CVORN_DesignCtl_BeamRC();
                *copy = *s;
                copy->mo_Name += "copy";
                if (id == ml_Id_Add_After) ++ml_Shown;
                mo_Work.insert(mo_Work.begin() + ml_Shown, copy);
            }
            DLG();
            CBS();
        }
        break;
    }
    case 22:
        ++ml_Changes;
        if (id == ml_Id_2_1) {
            dlg_enableControl_Item(ml_Id_2_2, s->ml_Calculate_dP == 0);
        } else if (id == ml_Id_Choice) {
            DLG();
        }
        break;
    default:
        break;
    }
    return 0;
}
