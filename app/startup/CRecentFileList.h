#pragma once
// The recent-file list of the File menu: the most recent first, each path
// once, at most GetSize() entries, kept in a profile section as "File1",
// "File2", ... (entries beyond the list are removed when it is written).
#include <vector>

#include "CString.h"

class CRecentFileList {
public:
    CRecentFileList(const char* section, int size, const char* entry_format = "File%d");

    int GetSize() const { return ml_Size; }
    int GetCount() const { return static_cast<int>(mo_Paths.size()); }
    const CString& operator[](int index) const { return mo_Paths[static_cast<size_t>(index)]; }

    // Puts path first (moving it up when it is already listed).
    void Add(const char* path);
    void Remove(int index);
    void ReadList();
    void WriteList() const;

private:
    CString entry_key(int index) const;

    CString mo_Section;
    CString mo_EntryFormat;
    int ml_Size;
    std::vector<CString> mo_Paths;
};
