#pragma once
// An INI-style file read once, for a reader that asks it for many keys (the
// time-history data file has a row per beam): read() answers as ini_read
// does (same sections, keys, blanks, code pages and defaults), for the file
// as it was when the snapshot was taken, without the look-up of the file
// that each ini_read makes. A missing or unreadable file reads as empty.
// The parser is the profile's own (KTUI_profile.cpp).
#include "std_unique_ptr.h"

#include "CString.h"

namespace vorn {

class Profile_Snapshot {
public:
    explicit Profile_Snapshot(const char* file);
    ~Profile_Snapshot();
    Profile_Snapshot(const Profile_Snapshot&) = delete;
    Profile_Snapshot& operator=(const Profile_Snapshot&) = delete;

    // The value, or def ("" when null) when there is none.
    CString read(const char* section, const char* key, const char* def = "") const;

private:
    struct Document;
    std::unique_ptr<const Document> mp_Document;
};

}  // namespace vorn
