/*
 * Looks up typed arguments, completes folder paths and reports failures.
 */
#include "export_common.h"

#include <string>

#include "CKTUI_Manager.h"
#include "MessageService.h"

namespace plane_drawing {

CString typed_value(const std::map<CString, CString>& table, const char* key) {
    // A scan instead of find(), as keys may differ in case; the first match in map order wins.
    for (const auto& [k, value] : table)
        if (k.CompareNoCase(key) == 0) return value;
    return CString();
}

CString as_folder(const CString& folder) {
    std::string s = folder.str();
    // An empty folder stays empty, so a file name added to it does not become a path from the
    // root.
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return CString(s.c_str());
}

void report_failure(const CString& text) {
    AfxMessageBox(text.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(text);
}

}  // namespace plane_drawing
