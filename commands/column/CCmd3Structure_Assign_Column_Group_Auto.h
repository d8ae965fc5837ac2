#pragma once
// Automatic column numbering of the chosen stories: column unions by the
// union method, then the ungrouped RC columns of the standard floor first
// and of every other story in turn sorted into column groups, and each
// group name carried along its column line (columns whose J ends lie
// within 100 cm in plan), so that a column line keeps one number on every
// story. The standard floor group is the first one until "1.set active" on
// another row's request makes that one the standard. The report goes to
// tmp-column-grouping.txt in the model folder.
#include <vector>

#include "CCmd3.h"
#include "CDlgItem_ComboN_String.h"

class CKT_Floor;
class CKT_Model;
class CVORN_FloorGroup;

class CCmd3Structure_Assign_Column_Group_Auto : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Assign_Column_Group_Auto)

public:
    CCmd3Structure_Assign_Column_Group_Auto();
    ~CCmd3Structure_Assign_Column_Group_Auto() override;

    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    void profile_io(long io) override;
    long CBS() override { return 1; }
    long ABORT() override { return 1; }
    long UNDO() override { return 1; }
    long MBD(unsigned, double*) override { return UNDO() ? 1 : 0; }

    // "4.1計算編號": 1 when columns were numbered.
    int compute();

    CDlgItem_ComboN_String mo_UnionCtl;
    // Index of the standard floor group; -1 for none.
    long ml_Standard = -1;

private:
    std::vector<CKT_Floor*> collected_floors();
    void set_captions();
    CKT_Model* mp_Building = nullptr;
    std::vector<CVORN_FloorGroup>* mp_FloorGroups = nullptr;
    std::vector<int> mo_Flags;
    std::vector<long> mo_Group_Rows;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Compute = -1, ml_Id_Delete = -1, ml_Id_Unions = -1,
         ml_Id_Spare = -1, ml_Id_Format = -1;
};
