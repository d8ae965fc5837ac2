#pragma once
// "CKT_Frame.Edit": the frame parameters of the process (the tolerances with
// which frame lines are found, the look of their labels and arrows), edited
// in place: a value stored by the grid is in force at once and stays when
// the run is cancelled. Three actions on the building's frame lines: 清空
// deletes them, 重建 builds them again from the members ("OK, completed"),
// 更新名稱 renews their labels; 確定 renews the labels too.
#include "CCmd3.h"

class CKT_Model;
class CKT_Parameters_Frame;

class CCmd3_Frame_Parameters : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_Frame_Parameters)
public:
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long MBD(unsigned flags, double* point) override;
    long ABORT() override;
    long DBM_Counter() override { return ml_Changes; }

    // The actions of the buttons; each does nothing without a building.
    void clear_frames();
    void rebuild_frames();
    void renew_labels();

private:
    long start();

    CKT_Model* mp_Building = nullptr;
    CKT_Parameters_Frame* mp_Parameters = nullptr;
    long ml_Changes = 0;
    long ml_Id_Clear = -1;
    long ml_Id_Rebuild = -1;
    long ml_Id_None = -1;
    long ml_Id_Labels = -1;
};
