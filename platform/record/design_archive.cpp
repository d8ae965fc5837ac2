#include "design_archive.h"

#include <libdeflate.h>

#include <algorithm>
#include <limits>
#include <memory>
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

uint32_t check_of(const std::string& packed) { return libdeflate_crc32(0, packed.data(), packed.size()); }

// libdeflate's packer and unpacker, one each a thread (they keep their
// tables between calls and are not to be shared).
struct Compressor_Free {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
struct Decompressor_Free {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_compressor* compressor() {
    // The fastest level: the fields are runs of alike records and pack
    // some eight to one at it.
    thread_local std::unique_ptr<libdeflate_compressor, Compressor_Free> c(libdeflate_alloc_compressor(1));
    if (!c) throw CString("NG: kept design: cannot pack (no memory)");
    return c.get();
}

libdeflate_decompressor* decompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, Decompressor_Free> d(libdeflate_alloc_decompressor());
    if (!d) throw CString("NG: kept design: does not unpack (no memory)");
    return d.get();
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
    // One zlib stream (what files of every version hold).
    libdeflate_compressor* c = compressor();
    packed->packed.resize(libdeflate_zlib_compress_bound(c, bytes.size()));
    const size_t size = libdeflate_zlib_compress(c, bytes.data(), bytes.size(), packed->packed.data(),
                                                 packed->packed.size());
    if (size == 0) throw CString("NG: kept design: cannot pack");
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
        static_cast<uint64_t>(bytes) > std::numeric_limits<size_t>::max() / 2)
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
    size_t used = 0, size = 0;
    // A stream that makes more or fewer bytes than stated, ends before the
    // packed bytes do, or whose check does not match, is refused.
    const libdeflate_result result = libdeflate_zlib_decompress_ex(
        decompressor(), packed.packed.data(), packed.packed.size(), bytes.data(), bytes.size(), &used, &size);
    if (result != LIBDEFLATE_SUCCESS || size != bytes.size() || used != packed.packed.size())
        throw CString("NG: kept design: does not unpack");
    CMemFile memory(std::move(bytes));
    CArchive block(&memory, CArchive::load);
    fields(block, std::min(packed.layout, layout));
}

}  // namespace vorn::design_archive
