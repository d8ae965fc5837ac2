#pragma once
// Column groups by hand. The engineer types or chooses a group name and
// picks columns or braces (a click, or a window with <Ctrl>); every member
// of the picked name on the chosen stories joins the group, or leaves its
// group with "解除群組". Pieces picked with "1.41" on are joined into a union
// column named "1.42" at "暫存". In "2自動編號" the name's serial goes up after
// each change. Each change is an undo step (middle button, UNDO); "暫存"
// commits the steps, leaving by abort takes back those not committed.
// "4. 檔案編輯" writes and reads the column group file tmp-Column-Group.txt;
// "5. 快速編號" numbers ungrouped members by their own names, deletes the
// numbers, reports the numbering and deletes the union columns.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"
#include "member_numbering.h"

class CKT_Floor;
class CKT_Model;

class CCmd3Structure_Assign_Column_Group : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Assign_Column_Group)

public:
    CCmd3Structure_Assign_Column_Group();
    ~CCmd3Structure_Assign_Column_Group() override;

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

    // The members of these names assigned as one pick: the change count.
    long assign_names(const std::vector<CString>& names);
    int write_file(bool with_summary);
    int read_file(const CString& path);
    int number_by_own_name();
    int delete_numbers();
    int delete_unions();

    std::vector<CString> mo_Names;
    long ml_Name = 0;
    CString mo_Name;
    vorn::numbering::NameParts mo_Parts;
    long ml_Mode = 0;  // 0 "1固定編號", 1 "2自動編號"
    int mb_Union_Pick = 0;
    CString mo_Union;
    std::vector<CVORN_FloorGroup> mo_FloorGroups;
    std::vector<int> mo_Flags;
    long ml_Total = 0;
    long ml_Format = 5;
    int mb_Annotate = 0;
    CString mo_Quick_Prefix;
    std::vector<vorn::numbering::UndoStep> mo_Steps;
    vorn::numbering::GroupAssigner mo_Assigner;

private:
    std::vector<CKT_Floor*> collected_floors() const;
    bool releasing() const;
    void fill_names();
    void take_entry(long index, bool forced = false);
    void refresh_total(bool forced = false);
    void keep_name_listed();
    void look_up_typed_name();
    void increment();
    void after_change();
    void fail_quietly();
    void output_logs();
    void apply_format();
    CKT_Model* mp_Building = nullptr;
    std::vector<long> mo_Group_Rows;
    long ml_Id_Mode = -1, ml_Id_Name = -1, ml_Id_Table = -1, ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Format = -1,
         ml_Id_Write = -1, ml_Id_Read = -1, ml_Id_Own = -1, ml_Id_Delete = -1, ml_Id_Report = -1, ml_Id_Unions = -1;
};
