#pragma once
// "Assign_BeamGroup": beam groups by hand. The engineer types or chooses a
// group name and picks spans (a click, or a window with <Ctrl>); every span
// of the picked name on the chosen stories joins the group, forward or
// reverse ("1.4 逆向"), or leaves its group with "解除群組". Spans picked
// with "1.51" on are joined into a continuous beam named "1.52" at "暫存".
// In "2遞增編號" the name's serial goes up after each change. Each change is
// an undo step (middle button, UNDO); "暫存" commits the steps, leaving by
// abort takes back those not committed. "5. 檔案編輯" writes and reads the
// beam group file tmp_Beam-Group.txt; "6. 快速編號" numbers ungrouped spans
// by their own names, releases every span, reports the numbering
// (tmp-Beam_Group.txt) and deletes the continuous beams.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"
#include "member_numbering.h"

class CKT_Floor;
class CKT_Model;

class CCmd3Structure_Assign_Beam_Group : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Assign_Beam_Group)

public:
    CCmd3Structure_Assign_Beam_Group();
    ~CCmd3Structure_Assign_Beam_Group() override;

    long DoCmd() override;
    long DoCmd_by_args(char*) override { return DoCmd(); }
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long CBS() override;
    long ABORT() override;
    long DBM_Counter() override { return static_cast<long>(mo_Steps.size()); }
    void profile_io(long io) override;

    // The spans of these names assigned as one pick: the step's change count.
    long assign_names(const std::vector<CString>& names);
    // The file and quick functions; 1 when the model changed.
    int write_file();
    int read_file(const CString& path);
    int number_by_own_name();
    int release_all();
    int report();
    int delete_unions();
    int survey();

    // The name table ("1.3 群組總表"), its last entry the release entry.
    std::vector<CString> mo_Names;
    long ml_Name = 0;
    CString mo_Name;
    vorn::numbering::NameParts mo_Parts;
    long ml_Mode = 0;  // 0 "1固定編號", 1 "2遞增編號"
    int mb_Reverse = 0;
    int mb_Multi = 0;
    CString mo_Multi;
    std::vector<CVORN_FloorGroup> mo_FloorGroups;
    std::vector<int> mo_Flags;
    long ml_Total_Forward = 0, ml_Total_Reverse = 0;
    int mb_Annotate = 1;
    CString mo_Prefix_Girder = "G", mo_Prefix_Beam = "b";
    std::vector<vorn::numbering::UndoStep> mo_Steps;
    vorn::numbering::GroupAssigner mo_Assigner;

private:
    std::vector<CKT_Floor*> collected_floors() const;
    bool releasing() const;
    void fill_names();
    void take_entry(long index);
    void refresh_totals();
    void check_typed_name();
    void look_up_typed_name();
    void increment();
    void after_change();
    void fail_quietly();
    void push(vorn::numbering::UndoStep& step);
    void rebuild_names();
    void output_logs();
    CKT_Model* mp_Building = nullptr;
    std::vector<long> mo_Group_Rows;
    long ml_Id_Survey = -1, ml_Id_Mode = -1, ml_Id_Name = -1, ml_Id_Table = -1, ml_Id_All = -1, ml_Id_Invert = -1,
         ml_Id_Show = -1, ml_Id_Floor = -1, ml_Id_Format = -1, ml_Id_Write = -1, ml_Id_Read = -1, ml_Id_Own = -1,
         ml_Id_Release = -1, ml_Id_Report = -1, ml_Id_Unions = -1;
};
