#pragma once
// The column check over stories: the RC columns of the chosen stories
// against their member forces on the design surface of their drawn bars
// (column_check::run). The report, "tmp-Check-Column.txt"
// in the model folder, is written whole and opened; the failing columns get
// the NG mark (2), which "移除NG標記" and the next run clear. Reached by
// class name (and the Column_RC menu).
//
// With arguments it runs at once, headless:
//   CCmd3_ColumnCheck_Column_RC stories=all;
// stories "all" (every story with RC columns) or a story selection
// ("2F, 4F~3F"); progress=0 runs without the progress dialog; file= a name
// (in the model folder) or a path. The report's path and the counts are
// printed.
#include <vector>

#include "CCmd3.h"
#include "CString.h"
#include "CVORN_Ctl_ColumnCheck.h"

class CKT_Model;
class CKT_Floor;

class CCmd3_ColumnCheck_Column_RC : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_ColumnCheck_Column_RC)

public:
    CCmd3_ColumnCheck_Column_RC();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    // Removes the plain mark (1) from every column.
    long MBD(unsigned, double*) override;
    long LBD(unsigned, double*) override;

    // The check of the chosen stories: 1 when the report was written (its
    // path in mo_Written), else 0 with the reason shown.
    int check();

    static constexpr int kMark_Plain = 1;
    static constexpr int kMark_NG = 2;

    CString mo_Path;
    CString mo_File = "tmp-Check-Column.txt";
    int mb_Use_Progress = 1;
    std::vector<CKT_Floor*> mo_Floors;
    std::vector<int> mo_Chosen;
    std::vector<long> mo_Columns, mo_Columns_RC;
    CString mo_Written;
    long ml_OK = 0, ml_NG = 0;

private:
    // The stories and their counts; 0 (reason shown) when the building is
    // empty or has no forces.
    int prepare();

    CKT_Model* mp_Building = nullptr;
    CVORN_Ctl_ColumnCheck mo_Settings;
    std::vector<CRecord*> mo_Output_Columns;
    long ml_Id_All = -1, ml_Id_Invert = -1, ml_Id_Unmark = -1;
};
