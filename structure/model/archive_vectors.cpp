/*
 * Moves whole vectors through a CArchive, each as an int32 count followed by its elements. Each
 * serializer handles both directions, with ar.IsStoring() picking the branch. On loading, the
 * count passes archive_vector_read_count() before the vector is sized, and the elements are then
 * read over the sized slots. Two serializers go through serialize_block() as raw memory; the other
 * two use the archive's own operators element by element.
 */
#include "archive_vectors.h"

#include <algorithm>
#include <limits>

void archive_vector_write_count(CArchive& ar, size_t count) {
    // Tested before the cast, because a larger size would not survive the narrowing to int32.
    if (count > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
        throw CString("NG: vector too long to store");
    ar << static_cast<int32_t>(count);
}

size_t archive_vector_read_count(CArchive& ar, ULONGLONG min_item_bytes, const char* what) {
    int32_t count = 0;
    ar >> count;
    if (count < 0) {
        CString e;
        e.Format("NG: %s count %d is negative", what, static_cast<int>(count));
        throw e;
    }
    // The cast to unsigned is sound only here, after negative counts have been thrown out.
    ar.check_count(static_cast<ULONGLONG>(count), min_item_bytes, what);
    return static_cast<size_t>(count);
}

namespace {

// The archive moves at most a UINT of bytes at a time.
constexpr size_t kBlockBytes = size_t{1} << 30;

// Plain values as one block of their little-endian bytes.
template <class T>
void serialize_block(CArchive& ar, std::vector<T>& values, const char* what) {
    if (ar.IsStoring()) {
        archive_vector_write_count(ar, values.size());
    } else {
        const size_t count = archive_vector_read_count(ar, sizeof(T), what);
        values.assign(count, T());
    }
    auto* bytes = reinterpret_cast<char*>(values.data());
    const size_t total = values.size() * sizeof(T);
    // An empty vector skips the loop, so its data pointer is not used. A total of 2.5 GiB goes as
    // blocks of 1, 1 and 0.5 GiB, each of which fits the UINT length.
    for (size_t done = 0; done < total; done += kBlockBytes) {
        const auto n = static_cast<UINT>(std::min(kBlockBytes, total - done));
        if (ar.IsStoring())
            ar.Write(bytes + done, n);
        else
            ar.Read(bytes + done, n);
    }
}

}  // namespace

void Serialize_double_vector(CArchive& ar, std::vector<double>& values) { serialize_block(ar, values, "double"); }

void Serialize_float_vector(CArchive& ar, std::vector<float>& values) { serialize_block(ar, values, "float"); }

void Serialize_double_vector_each(CArchive& ar, std::vector<double>& values) {
    if (ar.IsStoring()) {
        archive_vector_write_count(ar, values.size());
        for (double v : values) ar << v;
        return;
    }
    const size_t count = archive_vector_read_count(ar, sizeof(double), "double");
    values.assign(count, 0.0);
    for (double& v : values) ar >> v;
}

void Serialize_CString_vector(CArchive& ar, std::vector<CString>& texts) {
    if (ar.IsStoring()) {
        archive_vector_write_count(ar, texts.size());
        for (const CString& t : texts) ar << t;
        return;
    }
    // A string takes at least its one-byte length prefix.
    const size_t count = archive_vector_read_count(ar, 1, "string");
    texts.assign(count, CString());
    for (CString& t : texts) ar >> t;
}
