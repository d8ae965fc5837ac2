#pragma once
// "RC.DrawBeams.Edit.Parameters": the property dialog of the building's beam
// drawing controller. Group 1 the sheet layout and ordering, group 2 the 37
// entity attributes (one at a time, with the rows that import and export
// them as "梁繪圖參數.txt" in the model folder), then the rows of the drawing
// format chosen in the format row. Every change goes straight into the
// controller, which lays its sheets out again, and the views are redrawn;
// there is no undo. While the dialog is open the controller's updates keep
// the spans' boundaries and bars (套用 rebuilds them fully); when the command
// ends, whichever way, the controller's recompute switches are given back
// and its settings and "ItemActive" written to the profile.
//
// Profile section "CCmd3_DrawBeams_Edit_Parameters": "ItemActive".
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CTALM_Entity_Attribute_Editor.h"
#include "beam_drawing_parameter_rows.h"

class CKT_DrawCtl_Beam;
class CKT_Model;

class CCmd3_DrawBeams_Edit_Parameters : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Edit_Parameters)
public:
    CCmd3_DrawBeams_Edit_Parameters();
    ~CCmd3_DrawBeams_Edit_Parameters() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long DBM() override;
    long CBS() override;
    long MBD(unsigned flags, double* point) override;

    static constexpr const char* kSection = "CCmd3_DrawBeams_Edit_Parameters";
    static constexpr const char* kFileName = "梁繪圖參數.txt";

    long get_ItemActive() const { return ml_Item_Active; }

private:
    // The controller's update and a redraw of every view.
    void update_and_redraw();
    void set_title();

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Beam* mp_Ctl = nullptr;
    long ml_Item_Active = 0;
    // The recompute switches found at the start, given back at the end.
    int mb_Saved_Boundary = 1, mb_Saved_Rebar = 1;
    bool mb_Switches_Taken = false;

    CTALM_Entity_Attribute_Editor mo_Attributes;
    Beam_Param_Rows mo_Format_Rows;
    // Rows shown through copies of the controller's values.
    CString mo_Ordering_Text;
    double md_Sheet_W = 0.0, md_Sheet_H = 0.0;
    CString mo_Prefix;
    long ml_Unit = 0;
    std::vector<CString> mo_Units;
    long ml_Id_Ordering = -1, ml_Id_Head = -1, ml_Id_Sheet_W = -1, ml_Id_Sheet_H = -1, ml_Id_Prefix = -1,
         ml_Id_Unit = -1;
};
