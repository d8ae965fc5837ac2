#pragma once
// The general drawing parameters: the colour modes of beams and columns,
// each of the 35 entity attributes of the plane drawing settings (layer and
// colour; line width, line type and opacity, or text sizes, base point and
// font), and where member name texts stand against their members. The rows
// edit the settings in force; an accepted change goes at once to the members
// that use the item (items 1-8 the columns, 9-12 the braces, 13-24 the
// beams, 31 the walls, 33 the time-history ground, 34 the isolators; hidden
// ones too) and the views are redrawn. The attributes are imported from and
// exported to "一般繪圖參數.txt" in the model's folder. 確定 keeps the
// changes (and writes the settings to the profile); the middle button, abort and 離開 put the settings back as they
// were when the command started or at the last 確定 (the members keep what
// was applied to them until it is applied again).
//
// Profile section "CCmd3_Edit_Parameters_Drawing": "ItemActive" and
// "mn_Member_Name_Active".
#include <vector>

#include "CCmd3.h"
#include "CKT_DrawCtl_Drawing.h"

class CKT_Model;

class CCmd3_Edit_Parameters_Drawing : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Edit_Parameters_Drawing)
public:
    CCmd3_Edit_Parameters_Drawing();
    ~CCmd3_Edit_Parameters_Drawing() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long ABORT() override;
    long MBD(unsigned flags, double* point) override;
    long dlg_on_button(long id) override;
    void profile_io(long io) override;
    // Changes not confirmed yet: 1 after a change, 0 after 確定 or a cancel.
    long DBM_Counter() override { return ml_Modified; }

    // The item's attribute goes to the members that use it (see above);
    // the views are redrawn. Items outside the ranges reach no member.
    void apply_by_item(long item);
    // The label of attribute i in the item list.
    CString item_label(long i);

    static constexpr const char* kFileName = "一般繪圖參數.txt";

private:
    void fill_lists();
    // The settings as they were at the start; the rebar texts follow.
    void restore();
    void push_rebar_text(long item);
    CTALM_Entity_Attribute& active();
    bool file_row(long long item) const;

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Drawing* mp_Ctl = nullptr;
    CKT_DrawCtl_Drawing mo_Backup;
    CString mo_Backup_BigFont;
    long ml_Modified = 0;
    long ml_Item_Active = 0;
    long ml_Member_Kind = 0;
    std::vector<CString> mo_Item_Labels;
    std::vector<CString> mo_Line_Types;
    std::vector<CString> mo_Member_Kinds;
    // What the rows show of the active attribute where its own field is of
    // another type: colour, line type, base point (the placement less one).
    float mf_Colour[3] = {0, 0, 0};
    long ml_Line_Type = 0;
    long ml_Base_Point = 0;
    // The active attribute as last accepted (a refused size goes back to it).
    CTALM_Entity_Attribute mo_Accepted;
    long ml_Id_Import = -1;
    long ml_Id_Export = -1;
    long ml_Id_Item = -1;
    long ml_Id_Line_Type = -1;
    long ml_Id_Base_Point = -1;
    long ml_Id_Member_Kind = -1;
    long ml_Id_Name_Point = -1;
    long ml_Id_Text_Width = -1;
    long ml_Id_Text_Height = -1;
    long ml_Id_Colour = -1;
};
