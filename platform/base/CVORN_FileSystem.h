#pragma once
// The program's registry of file and folder settings (one for the process).
// The application fills it at start-up: init_data, then add_FileItem for each
// setting, then profile_io_FileItems(0) so that values kept in the profile
// replace the defaults.
//
// The profile itself belongs to the UI library, which hands its read and
// write functions over with set_profile_functions; until then loading keeps
// the defaults and saving is refused with a report.
#include <vector>

#include "CObject.h"
#include "CString.h"
#include "CVORN_FileItem.h"
#include "std_mutex.h"

class CVORN_FileSystem {
public:
    // Reads a key of a profile section; answers default_value when it is absent.
    using ProfileRead = CString (*)(const char* section, const char* key, const char* default_value);
    using ProfileWrite = void (*)(const char* section, const char* key, const char* value);

    static CVORN_FileSystem& get();
    static void set_profile_functions(ProfileRead read, ProfileWrite write);

    // Empties the registry and finds the folder of the running executable.
    // The application object is what the caller identifies itself with; the
    // folder is asked of the running process. 1 when the folder is known.
    int init_data(CObject* application);
    // The folder of the executable, without a trailing separator.
    CString inq_EXE_Directory() const;

    // Registers an item; an item with the same id is replaced. Returns the
    // item's index.
    long add_FileItem(const CVORN_FileItem& item);
    // A copy of the item with that id: 1, or 0 when there is none.
    int get_FileItem(long id, CVORN_FileItem& item) const;

    // 0: every item takes its value from the profile (its default when the
    // key is absent); 1: every item's value is written to the profile.
    // Returns 1, or 0 when saving without profile functions.
    int profile_io_FileItems(int save);

    // The value of the item kept under that profile section and key (compared
    // without regard to case, as the profile does); an item
    // that is not registered is read from the profile, with default_value
    // when the profile lacks it too.
    CString inq_value(const char* section, const char* key, const char* default_value) const;

private:
    CVORN_FileSystem() = default;

    mutable std::mutex m_mutex;
    CString mo_ExeDirectory;
    std::vector<CVORN_FileItem> mo_Items;
};
