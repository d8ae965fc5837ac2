/*
 * Helpers for commands run from typed text: finding keys, splitting paths and reporting refusals.
 * boxes_shown and box_shown_since work as a pair: the number noted before a run is passed back
 * afterwards to get the text of a box shown in between.
 */
#include "typed_args.h"

#include <filesystem>

#include "CKTUI_Manager.h"
#include "MessageService.h"

namespace vorn {

CString typed_arg(const std::map<CString, CString>& table, const char* key, bool* found) {
    // A walk, so that case can be ignored; of keys differing only in case, the first in map order
    // wins.
    for (const auto& [k, value] : table)
        if (k.CompareNoCase(key) == 0) {
            if (found) *found = true;
            return value;
        }
    if (found) *found = false;
    return CString();
}

bool typed_yes(const CString& value) {
    return value == "1" || value.CompareNoCase("yes") == 0 || value.CompareNoCase("on") == 0;
}

CString folder_with_separator(const CString& folder) {
    std::string s = folder.str();
    if (!s.empty() && s.back() != '/' && s.back() != '\\') s += '/';
    return CString(s.c_str());
}

void take_file_arg(const CString& value, CString& folder, CString& name) {
    // "out/b1.dxf" gives folder "out/" and name "b1.dxf"; "b1.dxf" leaves folder alone.
    const std::filesystem::path p(value.str());
    if (p.has_parent_path()) {
        folder = folder_with_separator(CString(p.parent_path().string().c_str()));
        name = CString(p.filename().string().c_str());
    } else {
        name = value;
    }
}

long ask_existing(const CString& question) {
    // The third button, Cancel, is the default, so Enter alone gives 0.
    const int answer = AfxMessageBox(question.GetString(), MB_YESNOCANCEL | MB_DEFBUTTON3);
    return answer == IDYES ? 1 : answer == IDNO ? 2 : 0;
}

void refuse_command(const CString& text, const CString& reason) {
    AfxMessageBox(text.GetString(), MB_OK);
    CKTUI_Manager::get()->report_error(reason.IsEmpty() ? text : text + ": " + reason);
}

unsigned long long boxes_shown() { return MessageService::get().boxes_shown(); }

CString box_shown_since(unsigned long long shown) {
    if (MessageService::get().boxes_shown() <= shown) return CString();
    CString text(MessageService::get().last_box().c_str());
    text.Trim();
    return text;
}

}  // namespace vorn
