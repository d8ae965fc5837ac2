#include "CCmd3_Edit_Parameters_Design_Column.h"
#include "dialog_codes.h"

#include <algorithm>

#include "CKTUI_Manager.h"
#include "CKT_Model.h"
#include "CKT_Database_Channel.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "KTUI_notify.h"
#include "KTUI_text_editor.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CCmd3_Edit_Parameters_Design_Column, CCmd3)

namespace {
constexpr long kProgram_ETABS6 = 2;
}

CCmd3_Edit_Parameters_Design_Column::CCmd3_Edit_Parameters_Design_Column() {
    // The sets are settings of the program, kept in the profile: the model
    // never changes here.
    set_model_changed(0);
    dlg_expand_groups_set(1);
}

CCmd3_Edit_Parameters_Design_Column::~CCmd3_Edit_Parameters_Design_Column() {
    if (mb_Owned)
        for (CVORN_DesignCtl_Column_RC* s : mo_Sets) delete s;
    if (ml_Changes > 0) CVORN_DesignCtl_Column_RC::profile_io_all(1);
}

void CCmd3_Edit_Parameters_Design_Column::fill_names() {
    mo_Set_Names.clear();
    for (CVORN_DesignCtl_Column_RC* s : mo_Sets) mo_Set_Names.push_back(s->mo_Name);
    mo_Table_Names.clear();
    for (const auto& t : chosen().mo_Tables) mo_Table_Names.push_back(t.name);
}

long CCmd3_Edit_Parameters_Design_Column::DoCmd() {
    CVORN_DesignCtl_Column_RC::get();
    for (CVORN_DesignCtl_Column_RC* s : CVORN_DesignCtl_Column_RC::mo_DesignCtls)
        mo_Sets.push_back(new CVORN_DesignCtl_Column_RC(*s));
    ml_Active = CVORN_DesignCtl_Column_RC::ml_Active_ID;
    fill_names();
    DLG();
    return 0;
}

long CCmd3_Edit_Parameters_Design_Column::DLG() {
    if (mo_Sets.empty()) return 0;
    ml_Active = std::clamp<long>(ml_Active, 0, static_cast<long>(mo_Sets.size()) - 1);
    fill_names();
    CVORN_DesignCtl_Column_RC& s = chosen();
    mo_Spacings_Kept = s.mo_Preferred_Spacings;
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(kButtonApply, "套用", 0);
    dlg_item_Defbutton(kButtonUndo, "放棄", 0);
    dlg_item_Defbutton(kButtonRun, "確定", 1);
    dlg_item_Defbutton(kButtonLeave, "離開", 1);
    dlg_item_group("1. 參數組");
    dlg_item_combo("選組別", mo_Set_Names, ml_Active, 1);
    dlg_item_text("改組名", s.mo_Name, 0, 1);
    CString buttons;
    buttons.Format("前增 1/t後增 1/t刪除 %ld", mo_Sets.size() >= 2 ? 1L : 0L);
    dlg_item_buttons(buttons, 0, 5, &ml_Button_Before, &ml_Button_After, &ml_Button_Delete, nullptr);
    dlg_item_group("2. 設計參數-主筋, cm");
    dlg_item_combo("2.1 支數決策,1", s.mo_Count_Method_Names, s.ml_Count_Method, 1);
    dlg_item_text("   計算");
    dlg_item_double("    相鄰主筋最大淨距", s.md_Clear_Max, 5, 35, 1);
    dlg_item_double("    相鄰主筋最小淨距", s.md_Clear_Min, 4, 20, 1);
    dlg_item_double("    相鄰主筋最大淨距誤差(.3)", s.md_Clear_Max_Tol, 0, 1, 1);
    dlg_item_double("    主筋根數進位誤差\nex:0.05,[0.01~0.6)", s.md_Count_Round_Tol, 0.01, 0.6, 1);
    dlg_item_checkbox("    方柱時,主筋根數=4倍數", s.mb_Square_Multiple_4, 1);
    dlg_item_combo("   選表", mo_Table_Names, s.ml_Table, 1);
    dlg_item_buttons("讀表更新 1/t顯示現表 1", 0, 5, &ml_Button_Import, &ml_Button_Show, nullptr);
    dlg_item_checkbox("2.2 NG時,    使用最少鋼筋量", s.mb_Least_When_NG, 1);
    dlg_item_double("2.3 部份NG時,放大部份OK鋼筋量,1.0", s.md_Partial_OK_Amplify, 1, 2, 1);
    dlg_item_long("2.4 矩斷面一邊(端)最少主筋數", s.ml_Min_Bars_Side, 2, 10, 1);
    dlg_item_long("2.5 圓斷面橫箍型之最少主筋數", s.ml_Min_Bars_Circle_Hoop, 4, 10, 1);
    dlg_item_long("2.6 圓斷面螺箍型之最少主筋數", s.ml_Min_Bars_Circle_Spiral, 4, 10, 1);
    dlg_item_long("2.7 角隅主筋每束最多幾根?", s.ml_Bundle_Corner, 1, 3, 1);
    dlg_item_long("2.8 內部主筋每束最多幾根?", s.ml_Bundle_Inner, 1, 3, 1);
    auto* building = dynamic_cast<CKT_Model*>(get_database());
    if (building && building->get_database_channel()->get_program_id() == kProgram_ETABS6)
        dlg_item_checkbox("ETABS6 要依據PROPERTY REDEFINITION DATA", s.mb_Redefinition, 1);
    dlg_item_group("3. 設計參數-箍筋, cm");
    dlg_item_combo("3.1 圓柱箍筋形式", mo_Hoop_Kinds, s.ml_Circle_Hoop_Kind, 1);
    dlg_item_long("3.2 箍筋號數增大值", s.ml_Hoop_Size_Increment, 0, 3, 1);
    dlg_item_checkbox("3.3.1 該樓上限值,n", s.mb_Story_Spacing_Limit, 1);
    dlg_item_lengths("3.3.2 間距偏好值,遞增\n可以12.5", s.mo_Preferred_Spacings, 0.1, 100, 1);
    dlg_item_length("3.4 間距偏好值誤差(0~.5)", s.md_Preferred_Tol, 0, 0.5, 1);
    dlg_item_checkbox("3.5 Hoop+Tie要檢討401-100(15-3),y", s.mb_Check_15_3, 1);
    dlg_item_checkbox("3.6 Hoop+Tie要檢討401-100(15-4),y", s.mb_Check_15_4, 1);
    dlg_item_checkbox("3.7 Hoop+Tie要檢討中段 401-100(15-3),no", s.mb_Check_Middle_15_3, 1);
    dlg_item_checkbox("3.8 圍束區箍筋間距要檢討15.5.4.2,y", s.mb_Check_15_5_4_2, 1);
    dlg_item_checkbox("3.9 全柱區箍筋間距要檢討15.5.4.6,y", s.mb_Check_15_5_4_6, 1);
    dlg_item_checkbox("3.10 圍束區長度調為5之倍數", s.mb_Confined_Round_5, 1);
    dlg_item_group("4. 設計參數-繫筋");
    dlg_item_double("4.1 繫筋最大心距, cm", s.md_Tie_Spacing_Max, 0, 0, 1);
    dlg_item_double("4.2 TieCtl-1:主筋淨距過大時,全設繫筋", s.md_TieCtl1_Clear, 10, 100, 1);
    dlg_item_checkbox("4.3 TieCtl-2:邊長過大時,要指定最少繫筋支數", s.mb_TieCtl2, 1);
    dlg_item_double("4.4 TieCtl-2:邊長門檻 >= 70.", s.md_TieCtl2_Side, 50, 999, 1);
    dlg_item_long("4.5 TieCtl-2:繫筋支數  =2", s.ml_TieCtl2_Count, 1, 10, 1);
    dlg_item_checkbox("4.6 TieCtl:要以主筋束數控制繫筋數", s.mb_TieCtl_Bundles, 1);
    for (auto& pair : s.mo_Bundle_Ties) {
        CString caption;
        caption.Format("  主筋束數=%ld,其繫筋數不少於", pair.first);
        dlg_item_long(caption, pair.second, 0, 20, 1);
    }
    dlg_item_combo("4.7 繫筋原則", CVORN_DesignCtl_Column_RC::mo_TieType_Names, s.ml_Tie_Principle, 1);
    dlg_item_checkbox("4.8 繫筋數較多時,要外加主筋量以配置繫筋", s.mb_Add_Main_For_Ties, 1);
    dlg_item_group("6. 柱計算書之內容");
    CVORN_DesignCtl_Column_RC::get()->edit_ui_Output_Option(this);
    dlg_expand_groups_read();
    dlg_display();
    return 1;
}

long CCmd3_Edit_Parameters_Design_Column::OnGridNotify(unsigned long long code, long long item) {
    if (code != kGridValueChanged && code != kGridButton && code != kGridButtonsItem && code != kGridChoiceChanged)
        return 0;
    ++ml_Changes;
    if (mo_Sets.empty()) return 0;
    const long id = dlg_getItemID(item);
    const void* var = nullptr;
    for (const CVORN_DlgRow& r : dlg_rows())
        if (r.id == id) var = r.var;
    CVORN_DesignCtl_Column_RC& s = chosen();
    if (code == kGridValueChanged && var == &s.mo_Preferred_Spacings) {
        CString message;
        if (!s.validate_stirrup_distance(message)) {
            AfxMessageBox(message, MB_OK);
            // Back to the list last accepted: after an apply the library
            // holds this very set, so its list is the refused one.
            s.mo_Preferred_Spacings = mo_Spacings_Kept;
            dlg_updateControl_Item(&s.mo_Preferred_Spacings);
        } else {
            mo_Spacings_Kept = s.mo_Preferred_Spacings;
        }
        return 0;
    }
    if (code == kGridValueChanged && var == &s.mo_Name) {
        DLG();
        return 0;
    }
    if (code == kGridChoiceChanged && var == &s.ml_Tie_Principle) {
        if (s.ml_Tie_Principle == 0) {
            AfxMessageBox("request denied", MB_OK);
            s.ml_Tie_Principle = 1;
            dlg_updateControl_Item(&s.ml_Tie_Principle);
        }
        return 0;
    }
    if (code == kGridChoiceChanged && var == &ml_Active) {
        DLG();
        return 0;
    }
    if (code != kGridButtonsItem) return 0;
    if (id == ml_Button_Import) {
        s.Table_Rebar_MaxCounts_import_tables();
        DLG();
    } else if (id == ml_Button_Show) {
        KTUI_invoke_text_editor2("tmp-柱主筋-號數表.txt", 0, s.Table_Rebar_MaxCounts_write(), 0);
    } else if (id == ml_Button_Before || id == ml_Button_After) {
        auto* copy = new CVORN_DesignCtl_Column_RC(s);
        copy->mo_Name += "copy";
        const long at = id == ml_Button_Before ? ml_Active : ml_Active + 1;
        mo_Sets.insert(mo_Sets.begin() + at, copy);
        ml_Active = at;
        DLG();
        CBS();
    } else if (id == ml_Button_Delete) {
        if (mo_Sets.size() < 2) return 0;
        // Once applied the library owns the set, and CBS below deletes it.
        if (mb_Owned) delete mo_Sets[static_cast<size_t>(ml_Active)];
        mo_Sets.erase(mo_Sets.begin() + ml_Active);
        ml_Active = std::min(ml_Active, static_cast<long>(mo_Sets.size()) - 1);
        DLG();
        CBS();
    }
    return 0;
}

long CCmd3_Edit_Parameters_Design_Column::CBS() {
    auto& library = CVORN_DesignCtl_Column_RC::mo_DesignCtls;
    // The library takes the working sets over; the command goes on editing
    // them.
    for (CVORN_DesignCtl_Column_RC* s : library)
        if (std::find(mo_Sets.begin(), mo_Sets.end(), s) == mo_Sets.end()) delete s;
    library = mo_Sets;
    CVORN_DesignCtl_Column_RC::ml_Active_ID = ml_Active;
    mb_Owned = false;
    KTUI_send_notify(KTUI_NOTIFY_APPLIED, 0);
    return 1;
}
