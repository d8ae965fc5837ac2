#pragma once
// "RC.DrawBeams.Change.Format" (a beam drawing's "更改配筋圖型式"): the
// drawings handed over, and those picked in a view one step at a time, are
// held highlighted; "更換" gives them all the format of "1.1 繪圖格式" and
// updates their sheets, each once. "Undo" (F2, the middle button) lets the
// last step's drawings go; Escape lets them all go. A drawing picked again
// is held once ("repeated=N" in the output). The held drawings are the
// highlight manager's packs, one a pick step.
#include <vector>

#include "CCmd3.h"

class CKT_Model;
class CKT_DrawBeams;
class CRecord;

class CCmd3_DrawBeams_Change_Format : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawBeams_Change_Format)

public:
    CCmd3_DrawBeams_Change_Format();
    ~CCmd3_DrawBeams_Change_Format() override;

    // Started by name: the drawings selected, if any; else it waits for
    // picks without a dialog.
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long try_KTUI_Messenger() override;
    long DLG() override;
    long LBD(unsigned flags, double* point) override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long ABORT() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override { return 0; }
    long DBM() override { return 1; }
    long DBM_Counter() override { return 0; }

    // One pick step of the records given (drawings only): the number held anew.
    long push(const std::vector<CRecord*>& records);
    // The drawings held, in the order they were taken.
    std::vector<CKT_DrawBeams*> held() const;
    // The format of the row given to every drawing held: 1; 0 with none.
    int change_format();

    long ml_Selected = 0;

private:
    void refresh_count();

    CKT_Model* mp_Building = nullptr;
    long ml_Id_Undo = -1, ml_Id_Change = -1;
};
