/*
 * Replaces the bytes of a name that could act as a path or be refused, then formats two such names
 * into one file name.
 */
#include "safe_file_name.h"

#include <cstring>
#include <string>

CString safe_file_name(const CString& name) {
    std::string s = name.str();
    for (char& c : s) {
        // As unsigned, UTF-8 bytes are 0x80 and up, so the control test passes them even where
        // char is signed.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f || (c != '\0' && std::strchr("/\\:*?\"<>|", c))) c = '_';
    }
    // No way up out of the folder.
    for (size_t at = s.find(".."); at != std::string::npos; at = s.find("..", at)) s.replace(at, 2, "_");
    // "..." is "_." by now, so only a lone "." is left to catch.
    if (s.empty() || s == ".") s = "_";
    return CString(s.c_str());
}

CString safe_file_name(const char* format, const CString& first, const CString& second) {
    CString name;
    name.Format(format, safe_file_name(first).GetString(), safe_file_name(second).GetString());
    return name;
}
