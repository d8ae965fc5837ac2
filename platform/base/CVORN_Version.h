#pragma once
// Version numbers a.b.c.d, as model files and modules carry them (program
// versions are dates: 2017.3.24.1). Each part compares as a number, so
// 1.10.0.0 is newer than 1.3.0.0; a missing part counts 0 ("1.4" is 1.4.0.0).
//
// Text is read leniently in form and strictly in content: parts are separated
// by "." or "," with blanks allowed around them (the version blocks of the
// other platform write "2018, 4, 18, 1"); anything else - letters, an empty
// part, more than four parts, a part beyond 2147483647 - is not a version.
// init answers 0 then and the version becomes 0.0.0.0 with is_valid() 0, so
// an unreadable version never passes for a new one.
#include "CString.h"

class CVORN_Version {
public:
    CVORN_Version() = default;
    CVORN_Version(long a, long b, long c, long d) { set(a, b, c, d); }
    explicit CVORN_Version(const char* text) { init(text); }

    // 1 when text is a version, else 0 (see above).
    int init(const char* text);
    void set(long a, long b, long c, long d);
    // Takes the version from a module's version block (see
    // _x_vorn_GetVersionInfo); 0 when the module has no such key or the text
    // is not a version.
    int GetVersionInfo(const char* module, const char* key);

    // -1 when this version is older than the given one, 0 when equal, 1 when newer.
    int compare(long a, long b, long c, long d) const;
    int compare(const CVORN_Version& other) const;

    int is_valid() const { return mb_Valid; }
    long get_part(int index) const { return index >= 0 && index < 4 ? ml_Parts[index] : 0; }
    // The four numbers joined by ".".
    CString inq_text() const;

    bool operator==(const CVORN_Version& o) const { return compare(o) == 0; }
    bool operator!=(const CVORN_Version& o) const { return compare(o) != 0; }
    bool operator<(const CVORN_Version& o) const { return compare(o) < 0; }
    bool operator<=(const CVORN_Version& o) const { return compare(o) <= 0; }
    bool operator>(const CVORN_Version& o) const { return compare(o) > 0; }
    bool operator>=(const CVORN_Version& o) const { return compare(o) >= 0; }

private:
    long ml_Parts[4] = {0, 0, 0, 0};
    int mb_Valid = 1;
};

// Version blocks of the running program and its modules. A module registers
// its texts ("FileVersion", "ProductVersion", "InternalName", ...) when it is
// loaded; the program itself registers under the empty module name, which is
// also what a null module asks for. Thread-safe.
void vorn_set_version_info(const char* module, const char* key, const char* value);
// The registered text, empty when the module or key is unknown.
CString _x_vorn_GetVersionInfo(const char* module, const char* key);
// Non-zero when the module can read a file of that version: the text is a
// version and not newer than the module's own "FileVersion". Otherwise the
// message says why (an unreadable version, a module without a version, a
// file written by a newer module).
int _x_vorn_check_file_version(const char* module, const char* version_text, CString& message);
