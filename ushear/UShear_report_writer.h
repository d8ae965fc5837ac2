#pragma once
// The line writers of the story-shear reports: each call writes one line of
// the report (the given number of blanks, the text, a line end), or a rule
// of n copies of one character.
#include <string>

#include "CStdioFile.h"
#include "CString.h"

inline void UShear_write_string(CStdioFile* file, long blanks, const char* text) {
    if (!file) return;
    std::string line(blanks > 0 ? static_cast<size_t>(blanks) : 0, ' ');
    line += text ? text : "";
    line += "\n";
    file->WriteString(line.c_str());
}

inline void UShear_write_n_char(CStdioFile* file, long n, char c) {
    if (!file) return;
    std::string line(n > 0 ? static_cast<size_t>(n) : 0, c);
    line += "\n";
    file->WriteString(line.c_str());
}
