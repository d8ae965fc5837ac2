#pragma once
// The floor groups of the beams or of the columns: every story (top first)
// with a tick that starts a new group; the groups are rebuilt as the ticks
// change, "檢查樓群匹配" compares the members of each group's stories within
// the coincidence tolerance and shows the report ("tmp-FloorGroup.txt" in
// the model's folder), and "計算" writes the groups into the stories and the
// building (after asking, when the stories of a group do not match).
// Started by class name: CCmd3Structure_Edit_FloorGroup_Beam or _Column.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_FloorGroup.h"

class CKT_Model;
class CKT_Floor;
struct CRuntimeClass;

class CCmd3Structure_Edit_FloorGroup : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Edit_FloorGroup)

public:
    CCmd3Structure_Edit_FloorGroup();
    ~CCmd3Structure_Edit_FloorGroup() override;

    long DoCmd() override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    void profile_io(long io) override;

    struct Row {
        CKT_Floor* floor = nullptr;
        long id = -1;
        CString caption;
        CVORN_FloorGroupID group_id;
        int tick = 0;
    };

    // The report file's path: "tmp-FloorGroup.txt" in the folder of the
    // model's analysis files.
    CString report_path() const;

    std::vector<Row> mo_Rows;
    std::vector<CVORN_FloorGroup> mo_Groups;
    double md_Tol = 5.0;

protected:
    // 1 columns, 2 beams; 0 until a kind's DoCmd sets it.
    int ml_Kind = 0;
    const CRuntimeClass* mp_Class = nullptr;

private:
    void make_captions();
    void rebuild_groups();
    // Compares the groups' stories into report; 1 when any pair differs.
    int compare(CString& report);
    // Writes the report and opens it; says why and opens nothing when it
    // cannot be written.
    void show_report(const CString& report);

    CKT_Model* mp_Building = nullptr;
    long ml_Id_Single = -1;
    long ml_Id_Check = -1;
};

class CCmd3Structure_Edit_FloorGroup_Beam : public CCmd3Structure_Edit_FloorGroup {
    DECLARE_DYNCREATE(CCmd3Structure_Edit_FloorGroup_Beam)

public:
    long DoCmd() override;
};

class CCmd3Structure_Edit_FloorGroup_Column : public CCmd3Structure_Edit_FloorGroup {
    DECLARE_DYNCREATE(CCmd3Structure_Edit_FloorGroup_Column)

public:
    long DoCmd() override;
};
