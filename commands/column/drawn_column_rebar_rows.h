#pragma once
// The texts of the drawn-column rebar editor's rows: a bar bundle ("#8",
// "#8+#8", at most three bars), the bundles per face ("4x5", "4 X 5",
// "4,5": two whole numbers of at least 2), a count, a hoop ("#4@10",
// "2-#4@10") and a section ("60 x 80", "∮ 60"). Each reader answers 0 for a
// text that is not one and leaves its result as it was.
#include <vector>

#include "CString.h"

class CBundle_Rebar;
class CVORN_Stirrup;

namespace column_rows {

extern const char* const kEndSideError;
extern const char* const kCornerError;
extern const char* const kInnerError;

CString bundle_text(const CBundle_Rebar& bundle);
CString sizes_text(const std::vector<long>& sizes);
int read_bundle(const CString& text, CBundle_Rebar& out);
int read_end_side(const CString& text, long& ends, long& sides);
int read_count(const CString& text, long& n);
int read_hoop(const CString& text, CVORN_Stirrup& out);
// Two sizes above 0 (rectangular) or one diameter above 0 (circular).
int dimension_ok(const CString& text, bool circular);

}  // namespace column_rows
