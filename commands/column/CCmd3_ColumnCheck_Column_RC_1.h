#pragma once
// The column check of one RC column: the column's combined forces (all, or
// one force file, load combination and station) against the design surface
// of its drawn bars (CKT_Column_RC::ColumnCheck_calculate), with a report
// "tmp-<story>-<column>.txt" in the model folder, opened in the text editor.
// The dialog shows the column's name, section, height, stations, materials
// and drawn bars. Reached by class name (and the Column_RC menu).
//
// With arguments it runs at once, headless:
//   CCmd3_ColumnCheck_Column_RC_1 column=2F C1;
//   CCmd3_ColumnCheck_Column_RC_1 column=2F C1; forcefile=1; load=3; station=all;
// column the story and column names (a blank or ":" between them);
// forcefile, load and station 1-based numbers or "all" (the default), as the
// dialog's lists. The report's path and the NG count are printed.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Building;
class CKT_Column_RC;

class CCmd3_ColumnCheck_Column_RC_1 : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_ColumnCheck_Column_RC_1)

public:
    CCmd3_ColumnCheck_Column_RC_1();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long LBD(unsigned, double*) override;
    long MBD(unsigned, double*) override { return 0; }

    // Chooses the column and fills the texts and lists shown.
    void choose(CKT_Column_RC* column);
    // The check of the chosen column: 1 when the report was written.
    int check();

    CKT_Column_RC* mp_Column = nullptr;
    // The column's data as shown.
    CString mo_Name, mo_Section, mo_Bars;
    double md_Height = 999.0;
    long ml_Stations = 0;
    double md_fc = 0.0, md_fy = 0.0, md_fys = 0.0;
    int mb_Forces_Ready = 0;
    // The force choice: the switch and 1-based indexes into the lists
    // (0 "ALL").
    int mb_Choose_Forces = 0;
    long ml_File = 0, ml_Load = 0, ml_Station = 0;
    std::vector<CString> mo_File_List, mo_Load_List, mo_Station_List;
    CString mo_Path, mo_File;
    CString mo_Written;
    long ml_NG = 0;

private:
    CKT_Building* mp_Building = nullptr;
};
