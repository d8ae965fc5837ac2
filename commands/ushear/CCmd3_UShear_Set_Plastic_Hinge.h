#pragma once
// Marks the columns whose lower end forms a plastic hinge in the story-shear
// check and sets the story range: the highest story (its columns get both
// end moments) and the lowest (its columns hinge at their lower end). A
// picked RC column's lower-end hinge is toggled; choosing the lowest story
// moves the hinges from the previous lowest story's columns to the new
// one's; "全部清除" clears every hinge. The hinge flags change at once and
// each change is one undo step; "計算" commits the story range.
//
// Headless: highest=<story>; lowest=<story>; toggle=<story> <column>[,...];
// clear=1; (clear first, then lowest, toggle and highest). Unknown stories
// or columns, or a highest story below the lowest, are refused before
// anything changes.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_Ctl_UShear.h"

class CKT_Model;
class CKT_Column;
class CKT_Member_Line;

class CCmd3_UShear_Set_Plastic_Hinge : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_UShear_Set_Plastic_Hinge)

public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long UNDO() override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long CBS() override;
    long DBM_Counter() override;

    CKT_Model* mp_Building = nullptr;
    CVORN_Ctl_UShear mo_Ctl;  // its floor range is what the dialog edits
    std::vector<CString> mo_Story_Names;
    long ml_Previous_Start = 0, ml_Previous_End = 0;
    std::vector<long> mo_Undo_Starts, mo_Undo_Ends;
    std::vector<CKT_Member_Line*> mo_Undo_Members;
    std::vector<long> mo_Undo_Counts;
    long ml_Hinges = 0;   // columns of the building with a lower-end hinge
    long ml_Changed = 0;  // member changes made in this command

private:
    void take_building();
    void recount();
    // Flips the lower-end hinge of the column and remembers it.
    void toggle(CKT_Member_Line* member);
    // Records one undo step of the last `count` member changes.
    void push_step(long count);
    // Moves the hinges of the previous lowest story to the story now chosen;
    // the number of columns changed.
    long move_lowest();
    // Clears every hinge of the building; the number of columns changed.
    long clear_all();
    long ml_Id_Clear = -1, ml_Id_Start = -1, ml_Id_End = -1;
};
