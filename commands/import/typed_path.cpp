#include "typed_path.h"

#include <map>

#include "string_helpers.h"

CString typed_path(const char* args) {
    CString text = args ? args : "";
    text.Trim();
    std::map<CString, CString> table;
    string_2_table(text, table, "=", ";");
    for (const auto& [key, value] : table)
        if (key.CompareNoCase("path") == 0) return value;
    return text;
}
