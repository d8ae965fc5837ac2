#pragma once
// "talm.set.loading.case": the load combinations of the building's first
// force file, one check box each, switched on or off for the designs and the
// force listings; all switched on or inverted at once. The equations are
// written beside the model ("COMBO-EQ-All.txt", or the switched-on ones in
// "COMBO-EQ-Enable.txt") and read back from a text file, which replaces them
// whole (the dialog is built again over the new list). The state the command
// started with, or that of the last 開檔, comes back on abort.
#include <vector>

#include "CCmd3.h"
#include "CKT_ForceFile.h"
#include "CString.h"

class CKT_Model;

class CCmd3Structure_Set_Loading_Case : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Set_Loading_Case)
public:
    CCmd3Structure_Set_Loading_Case();
    ~CCmd3Structure_Set_Loading_Case() override = default;

    long DoCmd() override;
    long DoCmd_by_args(char*) override { return KTUI_CMD_STAY; }
    long LBD(unsigned, double*) override { return KTUI_CMD_STAY; }
    long MBD(unsigned, double*) override { return 0; }
    long DLG() override;
    // The switches now are what an abort comes back to.
    long CBS() override;
    long ABORT() override;
    long OnGridNotify(unsigned long long code, long long item) override;

    // The button actions; the writes and the read answer 1 when done.
    int write_equations(long only_switched_on);
    void switch_all_on();
    void invert();
    int read_equations();
    // The lines of an equation file made one text for import_combo_eq: blank
    // lines dropped, ";" after each line that does not end with one.
    static CString join_equation_lines(const std::vector<CString>& lines);

private:
    void profile_io(long) override {}

    CKT_Model* mp_Building = nullptr;
    CKT_ForceFile* mp_Force = nullptr;
    CKT_ForceFile mo_Backup;
    long ml_Id_All = -1, ml_Id_Enabled = -1, ml_Id_Read = -1, ml_Id_On = -1, ml_Id_Invert = -1;
};
