#pragma once
// The time-history simulation command (started by class name): opens a data
// file (*.this) of the model's folder, reads the joint displacements of the
// run, checks the RC girders for yield and failure, lists them in the report
// "tmp-time-history-beams.txt" (model folder), saves the data set, clears
// it, and shows the building's response step by step.
//
// With arguments it runs headless, the steps given in this order whatever
// the order typed:
//   CCmd3_Simulate_Setup open=<file>.this; joints=1; check=1; report=1;
//                        save=<file>.this; clear=1;
// A file must lie in the model folder (a bare name is taken there). The
// first step that fails fails the command (exit 1) with its reason; what it
// would have changed stays as it was.
#include <vector>

#include "CCmd3_Simulate.h"
#include "CString.h"

class CKT_Model;
class CVORN_TimeHistory;

class CCmd3_Simulate_Setup : public CCmd3_Simulate {
    DECLARE_DYNCREATE(CCmd3_Simulate_Setup)

public:
    CCmd3_Simulate_Setup();
    ~CCmd3_Simulate_Setup() override;

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    // Stops the animation; the views show the model again.
    long ABORT() override;
    long UNDO() override { return 1; }
    long MBD(unsigned, double*) override { return UNDO(); }

    // The per-step drawing: step index (t − NP.Start) / NP.INC (NP.INC at
    // least 1) and the value t become the data set's current step, and the
    // views show the building at that step (CKT_Building::disp_record) until
    // the animation ends or the data is cleared.
    void draw_step(double t) override;

    // The steps, each 1 when done, 0 with the reason refused.
    int open_file(const CString& typed);
    int save_file(const CString& typed);
    int read_joints();
    int check_members();
    // Writes the yield/failure report; 1 when written (mo_Report its path).
    int write_report();
    void clear_data();

    // The values the dialog shows, from the data set.
    void fill_values();
    void hand_to_base();

    CKT_Model* mp_Building = nullptr;
    CVORN_TimeHistory* mp_Data = nullptr;
    CString mo_Folder;
    CString mo_File;
    std::vector<CString> mo_Force_Steps, mo_Joint_Steps;
    long ml_Force_Step = 0, ml_Joint_Step = 0;
    long ml_NP = 0, ml_NP_Display = 0;
    CString mo_Along_Axis;
    CString mo_Report;
    int mb_Drawing = 0;
    // This run of the command checked the members (the button "核算桿件"
    // is then disabled) or cleared the data ("clear" disabled); a file
    // opened enables both again.
    int mb_Checked_Here = 0, mb_Cleared_Here = 0;
    long ml_Id_Open = -1, ml_Id_Save = -1, ml_Id_Joints = -1, ml_Id_Ask = -1, ml_Id_Check = -1, ml_Id_Wire = -1,
         ml_Id_Solid = -1, ml_Id_Clear = -1, ml_Id_Beep = -1, ml_Id_Start = -1, ml_Id_End = -1, ml_Id_Inc = -1;
};
