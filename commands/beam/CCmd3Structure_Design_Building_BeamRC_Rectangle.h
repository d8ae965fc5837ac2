#pragma once
// Designs the RC beams of the chosen stories in one run under the progress
// dialog (CKT_Building::design_beams), writing the calculation and log files
// in the model folder.
//
// The dialog: the design method (only those whose data exist), the active
// beam design parameter set, the drawing update options, the stories (each
// "name all-RC", only stories with RC beams can be chosen), the files. Its
// settings are kept in the profile section of the class name.
//
// Headless with arguments as design_run_command.h tells (then also an NG
// file); without arguments the dialog.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "design_run_command.h"

class CKT_Model;
class CKT_Floor;

class CCmd3Structure_Design_Building_BeamRC_Rectangle : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Design_Building_BeamRC_Rectangle)

public:
    CCmd3Structure_Design_Building_BeamRC_Rectangle();
    ~CCmd3Structure_Design_Building_BeamRC_Rectangle() override;

    void profile_io(long io) override;
    long CBS() override;
    long DLG() override;
    long MBD(unsigned, double*) override { return 0; }
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The methods offered: captions and, in parallel, method numbers.
    std::vector<CString> mo_Method_Names;
    std::vector<long> ml_Methods;
    long design_method = 0;
    std::vector<CString> mo_Ctl_Names;
    // Per story: all beams, RC beams, chosen.
    Design_Run_Stories mo_Stories;
    CString mo_Path;
    CString moFileName_Details = "result.txt";
    CString moFileName_Log = "log.txt";
    long mbOpenFile_Details = 0;
    long mb_Open_Log = 1;

private:
    void refresh_title_and_button();
    CKT_Model* mp_Building = nullptr;
    long ml_Id_Method = -1;
    long ml_Id_Ctl = -1;
    long ml_Id_Ductile_Stirrup = -1;
    long ml_Id_All = -1, ml_Id_Invert = -1;
    std::vector<long> ml_Id_Stories;
};
