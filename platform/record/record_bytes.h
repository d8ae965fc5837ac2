#pragma once
// The byte snapshots of records: values appended as they are held in memory
// and read back in the same order by the same running program.
#include <cstring>
#include <type_traits>
#include <vector>

#include "CString.h"

namespace record_bytes {

template <class T>
long put(std::vector<unsigned char>& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte form");
    const auto* p = reinterpret_cast<const unsigned char*>(&value);
    out.insert(out.end(), p, p + sizeof(T));
    return static_cast<long>(sizeof(T));
}

template <class T>
long get(const unsigned char* data, T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte form");
    std::memcpy(&value, data, sizeof(T));
    return static_cast<long>(sizeof(T));
}

// A text: its length (uint32) and its bytes.
long put(std::vector<unsigned char>& out, const CString& text);
long get(const unsigned char* data, CString& text);

}  // namespace record_bytes
