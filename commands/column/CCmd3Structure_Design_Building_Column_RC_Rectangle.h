#pragma once
// Designs the RC columns and braces of the chosen stories in one run under
// the progress dialog (CKT_Building::design_columns), writing the
// calculation and log files in the model folder, and then lets the user show
// only the column drawings whose bars the run changed.
//
// The dialog: the design method (only those whose data exist), the active
// column design parameter set, the drawing update option, the loads (method
// 4), the stories (each "name columns-RC", stories without RC columns cannot
// be chosen), the files and the drawing visibility buttons. Its settings are
// kept in the profile section of the class name.
//
// Headless with arguments as design_run_command.h tells (then also an NG
// file); without arguments the dialog.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "design_run_command.h"

class CKT_Model;
class CKT_DrawColumns;
class CKT_Floor;

class CCmd3Structure_Design_Building_Column_RC_Rectangle : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Design_Building_Column_RC_Rectangle)

public:
    CCmd3Structure_Design_Building_Column_RC_Rectangle();
    ~CCmd3Structure_Design_Building_Column_RC_Rectangle() override;

    void profile_io(long io) override;
    long CBS() override;
    long DLG() override;
    long MBD(unsigned, double*) override { return 0; }
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long OnGridNotify(unsigned long long code, long long item) override;

    std::vector<CString> mo_Method_Names;
    std::vector<long> ml_Methods;
    long design_method = 0;
    std::vector<CString> mo_Ctl_Names;
    int mb_Load_Combination = 1;
    int mb_Load_Ductile = 0;
    // Per story: columns, RC columns, chosen.
    Design_Run_Stories mo_Stories;
    CString mo_Path;
    CString moFileName_Details = "result.txt";
    CString moFileName_Log = "log.txt";
    int mbOpenFile_Details = 0;
    int mb_Open_Log = 1;
    // The column drawings before the last run and those the run changed.
    std::vector<CKT_DrawColumns*> mo_Drawings, mo_Changed;

private:
    long method_code() const;
    void update_result_buttons();
    CKT_Model* mp_Building = nullptr;
    long ml_Id_Method = -1;
    long ml_Id_All = -1, ml_Id_Invert = -1;
    long ml_Id_Changed = -1, ml_Id_Show_All = -1, ml_Id_Invert_Shown = -1, ml_Id_Dot = -1;
};
