#pragma once
// The order of column-line names on the column sheets: natural order,
// numbers by value ("C2" before "C10"), a run with leading zeros before
// the plain number ("C01" before "C1").
#include "CString.h"

namespace vorn {

// Whether line a comes before line b. Each name splits into the part before
// its first digit, the run of digits and the rest: the leading parts are
// compared as texts; then a name without digits comes first; then, when
// neither run starts with '0' (or both runs are the same), the numbers and
// on a tie the rests, else the runs as texts.
bool column_line_less(const CString& a, const CString& b);

}  // namespace vorn
