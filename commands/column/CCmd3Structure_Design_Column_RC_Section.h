#pragma once
// Designs the main bars of free-standing column sections listed in a
// section text file ("*col*.txt", section "$VORN_TALM Design_Column", see
// CSection_Col) against the capacity tables, and writes the results to
// "<input without extension>-out.txt"; also writes a sample input file.
//
// Headless (talm, tests): "sample=<folder>;" writes the sample there;
// "path=<input>;" designs that file (or a CKTUI_FilePath argument names it);
// "text=1;" adds each load case's capacity curve to the output, "plot=1;"
// adds the plots to the model. Missing tables are created after a Yes to the
// question that lists them (a No ends the run without output).
#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CSection_Col;

class CCmd3Structure_Design_Column_RC_Section : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3Structure_Design_Column_RC_Section)

public:
    CCmd3Structure_Design_Column_RC_Section();

    void profile_io(long io) override;
    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long CBS() override { return 1; }
    long MBD(unsigned, double*) override { return 0; }
    long OnGridNotify(unsigned long long code, long long item) override;

    // Writes "<folder>sample-col.txt" and opens it; answers its path, empty
    // when it could not be written.
    static CString write_sample(const CString& folder);
    // The Read-Design run on one input file; answers the output path, empty
    // when the run stopped without writing one.
    CString read_design(const CString& input);

    int mb_RetrieveTable_by_Plot = 0;
    int mb_RetrieveTable_by_Text = 0;
    double md_Plot_Scale[3] = {1.e-4, 1.e-4, 20.0e-4};
    long ml_PlotSpace = 0;

private:
    void plot(CKT_Model& building, std::vector<CSection_Col>& columns);
    long ml_Button_Sample = -1;
    long ml_Button_Read = -1;
};
