#pragma once
// The stored form of a member's last design: what its design reports print
// that the member's own record does not keep. It goes into the binary model
// file as one block, after the member's record:
//
//   int32 layout    the block's field list (kept_design_layout of the
//                   member's kind); 0 for a member without a kept design,
//                   then nothing follows
//   int64 bytes     the size of the fields that follow
//   fields          written by the member's field function, in its order
//
// A reader reads the fields its own layout knows, for a block of the same
// or an older layout, and passes over the rest of the block; the fields an
// older block lacks keep their defaults. A new field is added by appending
// one io call at the end of the field function, under `if (layout >= N)`
// with N the next layout number, which becomes the kind's layout.
//
// The io functions write a value when the archive stores and read it in
// place when it loads: doubles as 8 bytes, int, long and enums as int64,
// bool as one byte, texts in the archive's string form, fixed arrays item by
// item, vectors as an int32 count and their items, value records by their
// own Serialize.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "CArchive.h"
#include "CString.h"
#include "std_function.h"

namespace vorn::design_archive {

inline void io(CArchive& ar, double& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

inline void io(CArchive& ar, CString& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

inline void io(CArchive& ar, bool& v) {
    if (ar.IsStoring())
        ar << v;
    else
        ar >> v;
}

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) || std::is_enum_v<T>
void io(CArchive& ar, T& v) {
    if (ar.IsStoring()) {
        ar << static_cast<long long>(v);
        return;
    }
    long long stored = 0;
    ar >> stored;
    v = static_cast<T>(stored);
}

// Records of values with their own stored form.
template <class T>
    requires requires(T& t, CArchive& a) { t.Serialize(a); }
void io(CArchive& ar, T& v) {
    v.Serialize(ar);
}

template <class A, class B>
void io(CArchive& ar, std::pair<A, B>& v) {
    io(ar, v.first);
    io(ar, v.second);
}

template <class T, size_t N>
void io(CArchive& ar, T (&values)[N]) {
    for (T& v : values) io(ar, v);
}

// The vector's count; loading checks it against the bytes left.
size_t io_count(CArchive& ar, size_t count);

template <class T>
void io(CArchive& ar, std::vector<T>& values) {
    const size_t count = io_count(ar, values.size());
    if (ar.IsLoading()) {
        values.clear();
        values.resize(count);
    }
    for (T& v : values) io(ar, v);
}

// The fields of a kept design for layout `layout` (the block's when
// loading, the kind's own when storing).
using Fields = std::function<void(CArchive& ar, int32_t layout)>;

// Stores the block: layout 0 alone when present is false, else layout, the
// size and the fields.
void store_block(CArchive& ar, int32_t layout, bool present, const Fields& fields);
// Loads a block: 0 when it holds no design (fields not called), else 1 with
// the fields read for the block's layout and anything beyond them passed
// over. A block of a layout newer than `layout`, or a size the archive does
// not hold, reads what `layout` knows and passes over the rest likewise;
// a size smaller than the fields throws the archive's CString.
int load_block(CArchive& ar, int32_t layout, const Fields& fields);

// The packed form of a block (model files from the version that packs
// kept designs on): the same fields, deflated, read back only when the
// member's design is asked for. A designed building keeps tens of
// thousands of them, most never read again.
//
//   int32 layout    as above; 0 for no design, then nothing follows
//   int64 bytes     the size of the fields unpacked
//   int64 packed    the size of the deflated fields that follow
//   uint32 check    the CRC-32 of the deflated fields
//   deflated fields (a zlib stream)
struct Packed {
    int32_t layout = 0;
    uint64_t bytes = 0;
    std::string packed;
};

// Packs the fields of a block (null when present is false).
std::shared_ptr<const Packed> pack(int32_t layout, bool present, const Fields& fields);
// Stores a packed block (null: a block without a design).
void store_packed(CArchive& ar, const Packed* packed);
// Loads a packed block: null for a block without a design. Sizes the
// archive does not hold, a size the deflated bytes cannot make and a check
// that does not match throw the archive's CString: a damaged block is
// refused when the file is read, not when the design is asked for.
std::shared_ptr<const Packed> load_packed(CArchive& ar);
// Reads the fields of a packed block as load_block does (the fields its
// layout knows, the rest passed over). Bytes that do not unpack to the
// stated size throw CString.
void unpack(const Packed& packed, int32_t layout, const Fields& fields);

}  // namespace vorn::design_archive
