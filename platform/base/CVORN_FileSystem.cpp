/*
 * Keeps the file and folder settings in one registry and moves their values to and from a profile
 * through two replaceable functions. init_data empties the list, so items are added after it;
 * profile_io_FileItems(0) then fills in their values. inq_value answers from the items first and
 * asks the profile only for a section and key that no item has. The registry and the function pair
 * have a mutex each; where both are held, the registry's is taken first.
 */
#include "CVORN_FileSystem.h"

#include <filesystem>
#include <system_error>

#include "CVORN_Error.h"

namespace {

struct ProfileFunctions {
    std::mutex mutex;
    CVORN_FileSystem::ProfileRead read = nullptr;
    CVORN_FileSystem::ProfileWrite write = nullptr;
};

ProfileFunctions& profile() {
    static ProfileFunctions p;
    return p;
}

CVORN_FileSystem::ProfileRead profile_read() {
    std::lock_guard<std::mutex> lock(profile().mutex);
    return profile().read;
}

CVORN_FileSystem::ProfileWrite profile_write() {
    std::lock_guard<std::mutex> lock(profile().mutex);
    return profile().write;
}

// On Linux /proc/self/exe is a link to the running program; the error_code form turns a failed
// read into an empty text instead of an exception.
CString executable_directory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return CString();
    return CString(exe.parent_path().string());
}

}  // namespace

CVORN_FileSystem& CVORN_FileSystem::get() {
    static CVORN_FileSystem registry;
    return registry;
}

void CVORN_FileSystem::set_profile_functions(ProfileRead read, ProfileWrite write) {
    std::lock_guard<std::mutex> lock(profile().mutex);
    profile().read = read;
    profile().write = write;
}

int CVORN_FileSystem::init_data(CObject* /*application*/) {
    CString dir = executable_directory();
    std::lock_guard<std::mutex> lock(m_mutex);
    mo_Items.clear();
    mo_ExeDirectory = dir;
    if (!dir.IsEmpty()) return 1;
    CVORN_Error::report("CVORN_FileSystem::init_data", __LINE__, "NGS: the folder of the executable is unknown");
    return 0;
}

CString CVORN_FileSystem::inq_EXE_Directory() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return mo_ExeDirectory;
}

// An id already present is overwritten in place and keeps its index: adding ids 5, 7, 5 to an
// empty list answers 0, 1, 0.
long CVORN_FileSystem::add_FileItem(const CVORN_FileItem& item) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (size_t i = 0; i < mo_Items.size(); ++i) {
        if (mo_Items[i].ml_ID == item.ml_ID) {
            mo_Items[i] = item;
            return static_cast<long>(i);
        }
    }
    mo_Items.push_back(item);
    return static_cast<long>(mo_Items.size()) - 1;
}

int CVORN_FileSystem::get_FileItem(long id, CVORN_FileItem& out) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const CVORN_FileItem& item : mo_Items) {
        if (item.ml_ID != id) continue;
        out = item;
        return 1;
    }
    return 0;
}

// The profile functions run under m_mutex here, so they must not call back into this registry.
// Loading without a read function resets the values to their defaults and still answers 1.
int CVORN_FileSystem::profile_io_FileItems(int save) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (save) {
        ProfileWrite write = profile_write();
        if (!write) {
            CVORN_Error::report("CVORN_FileSystem::profile_io_FileItems", __LINE__,
                                "NGS: no profile to save the file settings to");
            return 0;
        }
        for (const CVORN_FileItem& item : mo_Items) write(item.mo_Section, item.mo_Key, item.mo_Value);
        return 1;
    }
    ProfileRead read = profile_read();
    for (CVORN_FileItem& item : mo_Items)
        item.mo_Value = read ? read(item.mo_Section, item.mo_Key, item.mo_Default) : item.mo_Default;
    return 1;
}

CString CVORN_FileSystem::inq_value(const char* section, const char* key, const char* default_value) const {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const CVORN_FileItem& item : mo_Items)
            if (item.mo_Section.CompareNoCase(section) == 0 && item.mo_Key.CompareNoCase(key) == 0)
                return item.mo_Value;
    }
    // m_mutex is released by now, so a slow read function holds up no other caller.
    ProfileRead read = profile_read();
    return read ? read(section, key, default_value) : CString(default_value);
}
