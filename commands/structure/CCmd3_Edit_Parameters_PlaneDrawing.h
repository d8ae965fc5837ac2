#pragma once
// The sheet of the structural plane drawings: its width, its height and the
// height from a story's name to the bottom of the drawing frame, edited on
// the plane drawing settings in force. 確定 and 套用 keep the values (and
// write the settings to the profile); abort, the middle button, 放棄 and
// 離開 before them put every plane drawing setting back as it was when the
// command started or at the last 確定. A sheet size of 0 or less is refused,
// the value kept.
#include "CCmd3.h"
#include "CKT_DrawCtl_Drawing.h"

class CCmd3_Edit_Parameters_PlaneDrawing : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Edit_Parameters_PlaneDrawing)
public:
    CCmd3_Edit_Parameters_PlaneDrawing();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long ABORT() override;
    long MBD(unsigned flags, double* point) override;
    long UNDO() override;
    long DBM() override;
    long DBM_Counter() override { return ml_Changed; }
    long dlg_on_button(long id) override;

private:
    CKT_DrawCtl_Drawing* mp_Ctl = nullptr;
    CKT_DrawCtl_Drawing mo_Backup;
    long ml_Changed = 0;
    // The sheet as last accepted: a refused size goes back to it.
    double md_Width = 0;
    double md_Height = 0;
    long ml_Id_Width = -1;
    long ml_Id_Height = -1;
    long ml_Id_dH = -1;
};
