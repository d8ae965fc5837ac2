#pragma once
// "RC.DrawColumns.Edit.Parameters": the property dialog of the building's
// column drawing controller and its parameters: sheet layout, the 16 entity
// attributes (one at a time, with the rows that import and export them as
// "柱繪圖參數.txt" in the model folder), the column table's cells, bar and
// tie options and the hoop label formats. Every change goes straight into
// the controller; most rows lay the sheets out again and redraw. When the
// command ends "ItemActive" is written and, when anything was changed, the
// controller's settings.
//
// Profile section "CCmd3_DrawColumns_Edit_Parameters": "ItemActive".
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CTALM_Entity_Attribute_Editor.h"

class CKT_DrawCtl_Column;
class CKT_Model;

class CCmd3_DrawColumns_Edit_Parameters : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawColumns_Edit_Parameters)
public:
    CCmd3_DrawColumns_Edit_Parameters();
    ~CCmd3_DrawColumns_Edit_Parameters() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long DBM() override;
    long CBS() override;
    long ABORT() override;
    long MBD(unsigned flags, double* point) override;

    static constexpr const char* kSection = "CCmd3_DrawColumns_Edit_Parameters";
    static constexpr const char* kFileName = "柱繪圖參數.txt";

    long get_changes() const { return ml_Changes; }

private:
    void update_and_redraw();

    CKT_Model* mp_Building = nullptr;
    CKT_DrawCtl_Column* mp_Ctl = nullptr;
    long ml_Item_Active = 0;
    long ml_Changes = 0;
    CTALM_Entity_Attribute_Editor mo_Attributes;
    std::vector<CString> mo_Units;
    std::vector<CString> mo_Shape_Rules;
    long ml_Unit = 0;
    double md_Sheet_W = 0.0, md_Sheet_H = 0.0;
    long ml_Id_Centering = -1, ml_Id_Unit = -1, ml_Id_Sheet_W = -1, ml_Id_Sheet_H = -1, ml_Id_Section_Position = -1,
         ml_Id_Shapes = -1, ml_Id_Hoop = -1;
};
