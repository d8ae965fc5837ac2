/*
 * Keeps a short list of paths in memory and moves it to and from numbered profile keys. Add and
 * Remove change only the memory; ReadList replaces it from the profile, and WriteList has to run
 * for changes to last.
 */
#include "CRecentFileList.h"

#include <algorithm>

#include "KTUI_profile.h"

CRecentFileList::CRecentFileList(const char* section, int size, const char* entry_format)
    : mo_Section(section), mo_EntryFormat(entry_format), ml_Size(size < 1 ? 1 : size) {}

CString CRecentFileList::entry_key(int index) const {
    CString key;
    key.Format(mo_EntryFormat, index + 1);
    return key;
}

void CRecentFileList::Add(const char* path) {
    if (!path || !*path) return;
    const CString p(path);
    // Taking the old place out first keeps the path single: adding B to A, B, C gives B, A, C.
    mo_Paths.erase(std::remove(mo_Paths.begin(), mo_Paths.end(), p), mo_Paths.end());
    mo_Paths.insert(mo_Paths.begin(), p);
    if (mo_Paths.size() > static_cast<size_t>(ml_Size)) mo_Paths.resize(static_cast<size_t>(ml_Size));
}

void CRecentFileList::Remove(int index) {
    if (index < 0 || index >= GetCount()) return;
    mo_Paths.erase(mo_Paths.begin() + index);
}

void CRecentFileList::ReadList() {
    mo_Paths.clear();
    for (int i = 0; i < ml_Size; ++i) {
        CString path = ini_read(mo_Section, entry_key(i), "", nullptr);
        // Empty and repeated entries are passed over, so File1 and File3 alone become indexes 0
        // and 1.
        if (path.IsEmpty() || std::find(mo_Paths.begin(), mo_Paths.end(), path) != mo_Paths.end()) continue;
        mo_Paths.push_back(path);
    }
}

void CRecentFileList::WriteList() const {
    for (int i = 0; i < ml_Size; ++i) {
        if (i < GetCount())
            ini_write(mo_Section, entry_key(i), nullptr, "%s", mo_Paths[static_cast<size_t>(i)].GetString());
        else if (!ini_read(mo_Section, entry_key(i)).IsEmpty())
            WritePrivateProfileStringKT(mo_Section, entry_key(i), nullptr, nullptr);
    }
}
