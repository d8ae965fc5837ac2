#pragma once
// Byte snapshots of plain values, as the record library keeps records in
// memory for undo: values are copied as they are held in memory (native byte
// order and size, pointers included), so a snapshot is only ever read back by
// the same running program. Reading is bounded: a snapshot too short for what
// is asked throws a CString instead of reading past its end.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

// Appends size bytes to out; returns size.
long memory_write(std::string& out, const void* data, size_t size);

// Copies size bytes of data from pos into dest and moves pos past them;
// returns size.
long memory_read(std::string_view data, size_t& pos, void* dest, size_t size);

template <class T>
long memory_write(std::string& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte form");
    return memory_write(out, &value, sizeof(T));
}

template <class T>
long memory_read(std::string_view data, size_t& pos, T& value) {
    static_assert(std::is_trivially_copyable_v<T>, "only plain values have a byte form");
    return memory_read(data, pos, &value, sizeof(T));
}
