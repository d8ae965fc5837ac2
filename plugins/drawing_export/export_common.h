#pragma once
// Small helpers of the two export commands.
#include <map>

#include "CString.h"

namespace plane_drawing {

// The value of a key of the typed argument text ("key=value;"), keys
// compared without regard to case; "" when absent.
CString typed_value(const std::map<CString, CString>& table, const char* key);
// The folder with a separator at its end, ready for a file name.
CString as_folder(const CString& folder);
// Reports a failed export: message box, the UI manager's error.
void report_failure(const CString& text);

}  // namespace plane_drawing
