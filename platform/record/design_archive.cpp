#include "design_archive.h"

#include <algorithm>
#include <string>

#include "CMemFile.h"

namespace vorn::design_archive {

size_t io_count(CArchive& ar, size_t count) {
    if (ar.IsStoring()) {
        if (count > 0x7FFFFFFFu) throw CString("NG: kept design: too many items to store");
        ar << static_cast<int32_t>(count);
        return count;
    }
    int32_t stored = 0;
    ar >> stored;
    if (stored < 0) throw CString("NG: kept design: negative count");
    // Every item takes at least a byte: a damaged count cannot make the
    // reader allocate more than the block holds.
    ar.check_count(static_cast<ULONGLONG>(stored), 1, "kept design item");
    return static_cast<size_t>(stored);
}

void store_block(CArchive& ar, int32_t layout, bool present, const Fields& fields) {
    if (!present) {
        ar << static_cast<int32_t>(0);
        return;
    }
    // The fields go to memory first: the block carries their size ahead of
    // them.
    CMemFile memory;
    {
        CArchive block(&memory, CArchive::store);
        fields(block, layout);
        block.Close();
    }
    const std::string& bytes = memory.data();
    ar << layout << static_cast<long long>(bytes.size());
    if (!bytes.empty()) ar.Write(bytes.data(), static_cast<UINT>(bytes.size()));
}

int load_block(CArchive& ar, int32_t layout, const Fields& fields) {
    int32_t stored = 0;
    ar >> stored;
    if (stored == 0) return 0;
    if (stored < 0) throw CString("NG: kept design: layout not known");
    long long size = 0;
    ar >> size;
    if (size < 0) throw CString("NG: kept design: negative size");
    ar.check_count(static_cast<ULONGLONG>(size), 1, "kept design byte");
    std::string bytes(static_cast<size_t>(size), '\0');
    if (size > 0) ar.Read(bytes.data(), static_cast<UINT>(size));
    // The fields are read from the block's own bytes: a damaged block cannot
    // read into what follows it, and what a newer layout added is passed
    // over with the rest of the block.
    CMemFile memory(std::move(bytes));
    CArchive block(&memory, CArchive::load);
    fields(block, std::min(stored, layout));
    return 1;
}

}  // namespace vorn::design_archive
