#pragma once
// What the mother file commands share: the file dialogs' filter, the file
// chosen made the current mother file, and the tables read afresh.
#include <string>

#include "CString.h"

namespace mother_file {

inline constexpr const char* kFilter = "TXT Files (*.txt)|*.txt|All Files (*.*)|*.*||";

// The folder the dialogs open in: profile section "Material_Parameter",
// key "FilePath_Base".
CString dialog_folder();

// The current mother file becomes path: mbReady 1, its file name and its
// folder (absolute, with the trailing separator).
void make_current(const std::string& path);

// Reads the steel tables if they are not read yet: true, else false after
// the tables' message, with that message as the command's error.
bool tables_ready(const char* command);

// The box and the command's error of a refusal: text, and the reason on a
// line of its own when there is one.
void refuse(const CString& text, const std::string& reason = std::string());

}  // namespace mother_file
