/*
 * Finds the path in typed arguments; when an item is refused, path still holds the whole trimmed
 * text, so callers must test the result.
 */
#include "typed_path.h"

#include "CCmd.h"
#include "command_args.h"

bool typed_path(const CCmd& command, const char* args, CString& path, CString& error) {
    CString text = args ? args : "";
    text.Trim();
    path = text;
    if (text.Find('=') < 0) return true;
    vorn::ArgValues a;
    if (!command.read_arguments(text, a)) {
        error = a.error();
        return false;
    }
    path = a.text("path");
    return true;
}
