#pragma once
// What the commands share in reading their typed argument text
// ("key=value; key=value;", read by string_2_table) and in placing the files
// they write.
#include <map>

#include "CString.h"

namespace vorn {

// The value of key, keys compared without regard to case; found (when given)
// tells whether the key was typed at all.
CString typed_arg(const std::map<CString, CString>& table, const char* key, bool* found = nullptr);
// "1", "yes" or "on", in any case.
bool typed_yes(const CString& value);
// The folder with a separator at its end, ready for a file name; an empty
// folder stays empty.
CString folder_with_separator(const CString& folder);
// A typed "file=" value: a path with a folder of its own sets folder (with
// its separator) and gives name its last part; a bare name sets name only.
void take_file_arg(const CString& value, CString& folder, CString& name);
// A command that cannot go on: a message box with text, and text (with
// ": reason" when a reason is given) as the UI manager's last error.
void refuse_command(const CString& text, const CString& reason = CString());
// What becomes of the drawings already there of what a run draws, asked
// with question (是 replace, 否 add, 取消 neither; no answer is 取消):
// 1 replace, 2 add, 0 neither. A typed run is never asked: it names
// existing= instead.
long ask_existing(const CString& question);
// The number of message boxes shown so far, and the text of the last one
// if any was shown since that number (trimmed; empty when none was): a run
// that showed its reason in a box lets its command say it again in its
// refusal without a second box.
unsigned long long boxes_shown();
CString box_shown_since(unsigned long long shown);

}  // namespace vorn
