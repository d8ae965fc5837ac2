#pragma once
// The column ductility check of a building: one column's adjusted forces and
// report, or the whole-building run with the report's head and steps, every
// chosen column with its results, and the count of the columns done and
// failed. The settings are the building's stored ductility record
// (CKT_Building::Ductile_get_ctl); the report text is the caller's.
#include <vector>

#include "CString.h"

class CKT_Model;
class CKT_Column_RC;

namespace vorn::ductility {

// The columns of a whole-building run (set by its command) and, after it,
// the counts of the columns computed and failed.
struct Run {
    std::vector<CKT_Column_RC*> columns;
    long done = 0;
    long failed = 0;
};

// With a column, that column's adjusted forces and report; without one,
// the report's head, notes and steps, then every column of run->columns
// (none when run is null) with its results, and a closing count of the
// columns done and failed with each failure's reason. The report is
// appended to report (nothing of it when the loads are refused). withDialog
// runs it on a worker under the progress dialog "韌性檢討:強柱弱梁".
void calculate(CKT_Model& building, int withDialog, CKT_Column_RC* column, CString& report, Run* run = nullptr);

}  // namespace vorn::ductility
