#pragma once
// The column check ("內力核算:核算柱強度是否足以承受內力"): each RC column's
// combined forces against the design surface of its drawn bars, by building,
// story and column. Its settings and working set (CVORN_Ctl_ColumnCheck) and
// its report text are the caller's: a run appends to the report and returns
// the passing and failing columns.
#include <map>
#include <vector>

#include "CString.h"

class CKT_Model;
class CKT_Column_RC;
class CRecord;
class CKT_DrawColumns;
class CKT_Floor;
class CVORN_Capacity_Table;
class CVORN_Ctl_ColumnCheck;
class CVORN_DLG_ProgressCtl_Std;
class CVORN_Force;
class CVORN_ForceID;
class MKT_Vector3d;

namespace column_check {

// The run's capacity table of each column drawing (one a drawing).
using Tables = std::map<CKT_DrawColumns*, CVORN_Capacity_Table*>;

// What a run found: the columns checked, in the order checked. A column
// without force rows, drawing or table is failing (nothing was checked).
struct Result {
    std::vector<CRecord*> ok;
    std::vector<CRecord*> ng;
};

// The RC columns of the stories against their forces: with use_dialog under
// the progress dialog on its worker, else on the calling thread. The report
// is appended to report.
Result run(CKT_Model& building, int use_dialog, std::vector<CKT_Floor*>& floors, CVORN_Ctl_ColumnCheck& settings,
           CString& report);
// The worker; dialog may be null.
Result run_on(CKT_Model& building, CVORN_DLG_ProgressCtl_Std* dialog, std::vector<CKT_Floor*>& floors,
              CVORN_Ctl_ColumnCheck& settings, CString& report);

// Checks the story's RC columns: appends to text, adds the passing and
// failing columns to result and counts them, sets abort when the user asked
// to stop. tables holds the run's capacity table per column drawing.
void check_story(CKT_Floor& story, CVORN_DLG_ProgressCtl_Std* dialog, CVORN_Ctl_ColumnCheck& settings,
                 CString& text, int& abort, Tables& tables, Result& result, long& ok, long& ng);

// One column against its force rows (ids and forces in parallel, from the
// column's own force files): heading lines and a row per force in text; the
// number of failing rows, or 1 when the column has no drawing or table, or a
// drawing of another kind. points, when given, gets the capacity point of
// each row (kgf, kgf-cm).
long check_column(CKT_Column_RC& column, CKT_Floor* floor, CString& text, CKT_DrawColumns* drawing,
                  CVORN_Capacity_Table* table, std::vector<CVORN_ForceID>& ids, std::vector<CVORN_Force>& forces,
                  std::vector<MKT_Vector3d>* points);

// The column's drawing: its own link, else the one the building's column
// drawings hold it in; null without one.
CKT_DrawColumns* drawing_of(CKT_Column_RC& column);

// Whether a row of that ratio passes: up to 1.003 on a rectangle (the
// table's search tolerance, kept), up to 1.0 on a circle.
bool row_ok(bool circle, double ratio);

}  // namespace column_check
