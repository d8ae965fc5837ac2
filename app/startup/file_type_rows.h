#pragma once
// The file types the program opens and saves, as the profile keeps them.
// A "FileOpen" row holds four comma-separated columns: type label, file
// extension, command, flag. A "FileSave" row holds three: type label, file
// extension, and the command followed by blanks and "yes" or "no", the
// binary switch (a row without it names a command that takes no switch).
#include <optional>
#include <vector>

#include "CString.h"

namespace vorn::startup {

inline constexpr const char* kFileOpenSection = "FileOpen";
inline constexpr const char* kFileSaveSection = "FileSave";

struct file_type_text {
    const char* key;
    const char* text;
};

// The rows written at every start, in key order.
const std::vector<file_type_text>& file_open_rows();
const std::vector<file_type_text>& file_save_rows();

struct file_type {
    CString label;
    CString extension;
    CString command;
    // Open rows: the flag column. Save rows: "binary=yes;" or
    // "binary=no;" from the switch, empty without one.
    CString options;
};

// Parses one row; nothing when a column is missing or empty.
std::optional<file_type> parse_file_open_row(const CString& text);
std::optional<file_type> parse_file_save_row(const CString& text);

// The rows of a section as stored now, "FileType1" upwards until the first
// missing key; rows that do not parse are left out.
std::vector<file_type> read_file_types(const char* section);

}  // namespace vorn::startup
