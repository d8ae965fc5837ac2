#pragma once
// Automatic beam numbering of the chosen stories: continuous beams by the
// union method ("1.VORN" by geometry, "2.PMEMBER", "3.GROUP DEFINITION",
// "4.NO,不串梁"), then the ungrouped beams of each story split into X and Y
// beams (45 to 135 degrees is Y) and sorted into beam groups by the beam
// grouping settings. "5.2刪除編號" releases every beam of the stories from
// its group, "5.3刪除串梁" deletes their continuous beams; both ask first.
// The report goes to tmp-beam-grouping.txt in the model folder.
#include <vector>

#include "CCmd3.h"
#include "CDlgItem_ComboN_String.h"

class CKT_Floor;
class CKT_Model;
class CVORN_FloorGroup;

class CCmd3Structure_Assign_Beam_Group_Auto : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Assign_Beam_Group_Auto)

public:
    CCmd3Structure_Assign_Beam_Group_Auto();
    ~CCmd3Structure_Assign_Beam_Group_Auto() override;

    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    void profile_io(long io) override;
    long LBD(unsigned, double*) override { return 2; }
    long CBS() override { return 1; }
    long ABORT() override { return 1; }
    long UNDO() override { return 0; }
    long MBD(unsigned, double*) override { return UNDO() ? 1 : 0; }

    // The steps of the buttons: 1 when the model changed.
    int compute();
    int delete_numbers();
    int delete_unions();

    CDlgItem_ComboN_String mo_UnionCtl;

private:
    std::vector<CKT_Floor*> collected_floors();
    void rebuild_names();
    CKT_Model* mp_Building = nullptr;
    std::vector<CVORN_FloorGroup>* mp_FloorGroups = nullptr;
    std::vector<int> mo_Flags;  // the rows' view of the groups' selection flags
    std::vector<long> mo_Group_Rows;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Compute = -1, ml_Id_Delete = -1, ml_Id_Unions = -1,
         ml_Id_Spare = -1, ml_Id_Names = -1, ml_Id_Format = -1, ml_Id_Show = -1;
};
