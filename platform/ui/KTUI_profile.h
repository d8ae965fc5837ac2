#pragma once
// Profile settings: the INI file every module, command and model class keeps
// its settings in (one section per class), and the reader of INI-style text
// files such as the exchange and time-history files (pass their path as file).
//
// Semantics are those of Windows private profiles: sections and keys compare
// without regard to case (ASCII letters only), the whole value after the
// first "=" is returned with its leading and trailing blanks removed (";" or
// "=" inside a value are data), and a missing file, section or key gives the
// default. A write keeps every other line of the file as it was, adds a
// missing key at the end of its section and a missing section at the end of
// the file, and replaces the file through a temporary file in the same
// folder, so a failed write never harms the file.
//
// A null or empty file means the application profile (see
// vorn::application_profile_path, KTUI_profile_path.h). Files are read as UTF-8 or code page 950,
// decided per file, and written back in the encoding they had (new files are
// UTF-8). All functions are thread-safe.
#include "CString.h"
#include "afx_types.h"

// Reads the value (or def) into the targets as sscanf's format says, each number whole (a stored value that
// is none is said and not taken: see KTUI_profile.cpp); answers the number of targets filled.
int ini_read(const char* section, const char* key, const char* def, const char* file, const char* format, ...)
    __attribute__((format(scanf, 5, 6)));
// The value, or def ("" when null) when there is none.
CString ini_read(const char* section, const char* key, const char* def, const char* file);
// The value in the application profile, or "".
CString ini_read(const char* section, const char* key);

// Writes printf's format with the values as the key's value; 1 on success,
// 0 when the file cannot be written or the section, key or value cannot be
// stored in an INI line (empty, or holding a line break; a key with "=", a
// section with "]").
int ini_write(const char* section, const char* key, const char* file, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// Writes value only when the key is missing: 1 when written, 0 otherwise.
int ini_write_ifndef(const char* file, const char* section, const char* key, const char* value);

// A point of count coordinates (2 or 3) stored as numbers separated by ", ".
// Reading answers the number of coordinates read (from def when the key is missing or a stored one is no
// whole number); coordinates not read keep their values. Writing formats each
// coordinate with format ("%lf" when null).
int ini_readPt(const char* section, const char* key, double* values, int count, const char* def = nullptr,
               const char* file = nullptr);
int ini_writePt(const char* section, const char* key, const double* values, int count, const char* format = nullptr,
                const char* file = nullptr);

// Windows' WritePrivateProfileString: a null value removes the key, a null
// key removes the whole section. TRUE on success.
BOOL WritePrivateProfileStringKT(const char* section, const char* key, const char* value, const char* file);

namespace vorn {

// Many keys written at once: while a batch is open (on any thread) the
// writes change the files' content that reads answer from, and each file
// written is replaced once, through a temporary file as a single write is,
// when the outermost batch closes (its destructor, or close()). A file is
// so never half-written, and the writes of a batch reach it together or, if
// it cannot be written, not at all (it keeps what it had). A write in a
// batch answers 0 at once when the file is unreadable or the text cannot be
// held in its code page.
class ProfileBatch {
public:
    ProfileBatch();
    ~ProfileBatch();
    // Closes the batch (once); false when a file could not be written.
    bool close();
    ProfileBatch(const ProfileBatch&) = delete;
    ProfileBatch& operator=(const ProfileBatch&) = delete;

private:
    bool m_closed = false;
    bool m_written = false;
};

}  // namespace vorn
