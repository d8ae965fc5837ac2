#include "design_archive.h"

#include <zlib.h>

#include <algorithm>
#include <limits>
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

namespace {

// The fields of a block in memory.
std::string fields_bytes(int32_t layout, const Fields& fields) {
    CMemFile memory;
    {
        CArchive block(&memory, CArchive::store);
        fields(block, layout);
        block.Close();
    }
    return memory.Detach();
}

uint32_t check_of(const std::string& packed) {
    uLong crc = crc32(0L, Z_NULL, 0);
    const auto* p = reinterpret_cast<const Bytef*>(packed.data());
    size_t left = packed.size();
    while (left > 0) {
        const auto step = static_cast<uInt>(std::min<size_t>(left, std::numeric_limits<uInt>::max()));
        crc = crc32(crc, p, step);
        p += step;
        left -= step;
    }
    return static_cast<uint32_t>(crc);
}

// Deflate turns no more than this many bytes into one (its largest ratio
// is about 1032 to 1).
constexpr uint64_t kMostBytesPerPacked = 1100;

}  // namespace

std::shared_ptr<const Packed> pack(int32_t layout, bool present, const Fields& fields) {
    if (!present) return nullptr;
    const std::string bytes = fields_bytes(layout, fields);
    auto packed = std::make_shared<Packed>();
    packed->layout = layout;
    packed->bytes = bytes.size();
    if (bytes.size() > std::numeric_limits<UINT>::max() / 2) throw CString("NG: kept design: too large to pack");
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    packed->packed.resize(size);
    // The fastest level: the fields are runs of alike records and pack
    // some eight to one at it.
    if (compress2(reinterpret_cast<Bytef*>(packed->packed.data()), &size,
                  reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), Z_BEST_SPEED) != Z_OK)
        throw CString("NG: kept design: cannot pack");
    packed->packed.resize(size);
    packed->packed.shrink_to_fit();
    return packed;
}

void store_packed(CArchive& ar, const Packed* packed) {
    if (!packed) {
        ar << static_cast<int32_t>(0);
        return;
    }
    ar << packed->layout << static_cast<long long>(packed->bytes) << static_cast<long long>(packed->packed.size())
       << check_of(packed->packed);
    if (!packed->packed.empty()) ar.Write(packed->packed.data(), static_cast<UINT>(packed->packed.size()));
}

std::shared_ptr<const Packed> load_packed(CArchive& ar) {
    int32_t layout = 0;
    ar >> layout;
    if (layout == 0) return nullptr;
    if (layout < 0) throw CString("NG: kept design: layout not known");
    long long bytes = 0, size = 0;
    uint32_t check = 0;
    ar >> bytes >> size >> check;
    if (bytes < 0 || size <= 0) throw CString("NG: kept design: negative or empty size");
    ar.check_count(static_cast<ULONGLONG>(size), 1, "kept design byte");
    if (static_cast<uint64_t>(size) > std::numeric_limits<UINT>::max()) throw CString("NG: kept design: too large");
    if (static_cast<uint64_t>(bytes) > static_cast<uint64_t>(size) * kMostBytesPerPacked ||
        static_cast<uint64_t>(bytes) > std::numeric_limits<uLong>::max() / 2)
        throw CString("NG: kept design: size not possible for its packed bytes");
    auto packed = std::make_shared<Packed>();
    packed->layout = layout;
    packed->bytes = static_cast<uint64_t>(bytes);
    packed->packed.resize(static_cast<size_t>(size));
    ar.Read(packed->packed.data(), static_cast<UINT>(size));
    if (check_of(packed->packed) != check) throw CString("NG: kept design: damaged (check does not match)");
    return packed;
}

void unpack(const Packed& packed, int32_t layout, const Fields& fields) {
    std::string bytes(static_cast<size_t>(packed.bytes), '\0');
    uLongf size = static_cast<uLongf>(bytes.size());
    uLong used = static_cast<uLong>(packed.packed.size());
    // A stream that makes more or fewer bytes than stated, or ends before
    // the packed bytes do, is refused.
    const int result = uncompress2(reinterpret_cast<Bytef*>(bytes.data()), &size,
                                   reinterpret_cast<const Bytef*>(packed.packed.data()), &used);
    if (result != Z_OK || size != bytes.size() || used != packed.packed.size())
        throw CString("NG: kept design: does not unpack");
    CMemFile memory(std::move(bytes));
    CArchive block(&memory, CArchive::load);
    fields(block, std::min(packed.layout, layout));
}

}  // namespace vorn::design_archive
