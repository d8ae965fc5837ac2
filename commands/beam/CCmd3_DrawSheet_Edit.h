#pragma once
// "NewSheet.B": the list of beam sheets of the building's beam drawing
// controller edited by hand. "新增圖紙" adds an empty sheet of the name typed
// (a name already there, compared without regard to case, is offered as
// "Sheet-<sheets + 1>"), "重編圖名" gives every sheet the base typed with a
// running number ("S-1", "S-2", ...), "更新梁表" updates the sheets, "清空"
// deletes them all and "併圖" merges later sheets into earlier ones where
// they fit. The middle button takes back the adds and renames, last first.
//
// Only an add that added a sheet is a step, and its undo deletes that sheet
// (not whichever sheet is last); a rename step gives each sheet it renamed
// its own old name back. "清空" forgets the steps (their sheets are gone);
// a sheet deleted otherwise in between is passed over.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawCtl_Beam;
class CKT_DrawSheet_Beam;

class CCmd3_DrawSheet_Edit : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawSheet_Edit)

public:
    CCmd3_DrawSheet_Edit();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    // Adds a sheet of the name typed: 0.
    long CBS() override;
    // One step back (with the button's key flags): 1; 0 when none is left.
    long MBD(unsigned flags, double* point) override;

    // "Sheet-<sheets + 1>".
    CString default_name() const;
    // The sheet added, or null when none was (empty name, declined clash).
    CKT_DrawSheet_Beam* add_sheet();
    // Every sheet renamed base-1, base-2, ... in order: 1; 0 when refused.
    int rename_sheets();
    // Deletes every sheet after asking: the number deleted.
    long delete_sheets();
    // One step back: 1, or 0 when none is left.
    int undo_step();
    // The number of steps that can be taken back.
    long steps() const { return static_cast<long>(mo_Steps.size()); }

    CString mo_New_Name;
    CString mo_Rename_Base;

private:
    struct Renamed {
        unsigned long long serial;
        CString old_name;
    };
    struct Step {
        int kind = 0;                    // 0 a sheet added, 1 the sheets renamed
        unsigned long long added = 0;    // the sheet added (its serial)
        std::vector<Renamed> renamed;    // the sheets renamed with their old names
    };
    CKT_DrawCtl_Beam* control() const;
    void refresh_new_name();

    CKT_Model* mp_Building = nullptr;
    std::vector<Step> mo_Steps;
    long ml_Id_Add = -1, ml_Id_Rename = -1, ml_Id_Update = -1;
    long ml_Id_Empty = -1, ml_Id_Merge = -1;
};
