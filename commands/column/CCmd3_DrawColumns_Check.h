#pragma once
// The shear and confinement check of the drawn columns on chosen column
// sheets. Each drawing checks itself (CKT_DrawColumns::check_shear), driven
// sheet by sheet by CKT_DrawSheet_Column::check_shear; the command chooses
// the sheets, frames the report and counts the drawings that pass and fail.
// The report, "tmp-Check-Column-Shear.txt" in the model folder unless
// named otherwise, is written through a temporary file, so a failed write
// leaves an older report as it was, and then opened in the text editor.
// Reached by class name (and the Column_RC menu).
//
// With arguments it runs at once, headless:
//   CCmd3_DrawColumns_Check sheets=1,3;file=shear.txt;
// sheets "all" or 1-based sheet positions joined by ","; file a name (in
// the model folder) or a path. Each key optional. The report's path is
// printed.
#include <vector>

#include "CCmd3.h"
#include "CString.h"

class CKT_Model;
class CKT_DrawSheet_Column;

class CCmd3_DrawColumns_Check : public CCmd3 {
    DECLARE_DYNCREATE(CCmd3_DrawColumns_Check)

public:
    CCmd3_DrawColumns_Check();

    long DoCmd() override;
    long DoCmd_by_args(char* args) override;
    long DLG() override;
    long OnGridNotify(unsigned long long code, long long item) override;
    long CBS() override;
    long MBD(unsigned, double*) override { return 0; }

    // Checks the chosen sheets and writes the report: 1 when written, else
    // 0 (nothing chosen, or the file could not be written: the reason
    // shown). The editor is not opened here.
    int check();

    CString mo_Path;
    CString mo_File = "tmp-Check-Column-Shear.txt";
    std::vector<CKT_DrawSheet_Column*> mo_Sheets;
    // One per sheet: 1 checked.
    std::vector<int> mo_Flags;
    // The report of the last check.
    CString mo_Written;
    long ml_Id_All = -1, ml_Id_Invert = -1;

private:
    // The sheets under the column drawing controller, in order; a sheet
    // new to the list starts checked.
    void collect();
    // The sheets under the column drawing controller, the flags and the
    // folder: 0 when there is no sheet ("NG: 無柱圖" shown).
    int prepare();

    CKT_Model* mp_Building = nullptr;
};
