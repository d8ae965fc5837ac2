#pragma once
// Records told apart by their addresses, for work shared out among threads:
// the address's bits mixed by one multiplication (records lie at least 16
// bytes apart, so the low four bits are dropped first). The high bits are
// the well-mixed ones.
#include <cstddef>
#include <cstdint>

namespace vorn {

inline uint64_t address_hash(const void* p) {
    return (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) >> 4) * 0x9E3779B97F4A7C15ull;
}

// Which of `parts` parts takes the record at p: always the same one.
inline size_t address_part(const void* p, size_t parts) {
    return static_cast<size_t>((address_hash(p) >> 32) * parts >> 32);
}

}  // namespace vorn
