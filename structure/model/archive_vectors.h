#pragma once
// Archive helpers for the vectors that many classes store. Each writes the
// element count as int32, then the elements; a count of 0 writes nothing
// after it. Loading reads the count, checks it against what the archive still
// holds (a negative or impossible count throws a CString before anything is
// allocated), sizes the vector to it and reads the elements into place.
//
//   Serialize_pointer_vector      record pointers: one block of 8-byte ids
//                                 (4-byte ids in files of 32-bit programs),
//                                 resolved through the pointer table
//   Serialize_double_vector       doubles, one block of 8-byte values
//   Serialize_double_vector_each  doubles, written and read one by one
//   Serialize_float_vector        4-byte floats, one block
//   Serialize_CString_vector      strings in the archive's string form
//   Serialize_object_vector       value objects, each by its own Serialize
//
// A loaded pointer vector must stay where it is, unresized, until
// CRecord::XAR_set_waiting_pointers has run: slots whose record comes later
// in the file are filled then, by address. The same holds for the pointers
// inside the elements of an object vector, which is why it is sized before
// its elements are read.
#include <bit>
#include <cstdint>
#include <vector>

#include "CArchive.h"
#include "CString.h"
#include "CVORN_XAR.h"

static_assert(std::endian::native == std::endian::little, "the block forms are the file's little-endian bytes");

// The count of a vector as the file holds it; throws when it does not fit.
void archive_vector_write_count(CArchive& ar, size_t count);
// Reads a count and checks that count items of at least min_item_bytes each
// can still be read; throws a CString otherwise.
size_t archive_vector_read_count(CArchive& ar, ULONGLONG min_item_bytes, const char* what);

template <class T>
void Serialize_pointer_vector(CArchive& ar, std::vector<T*>& list) {
    CVORN_XAR& xar = CVORN_XAR::of(ar);
    if (ar.IsStoring()) {
        xar.write_ptrs(ar, list);
        return;
    }
    std::vector<ULONGLONG> ids;
    xar.read_ptrs(ar, ids);
    list.assign(ids.size(), nullptr);
    for (size_t i = 0; i < ids.size(); ++i) xar.get_pointer(ids[i], list[i]);
}

void Serialize_double_vector(CArchive& ar, std::vector<double>& values);
void Serialize_double_vector_each(CArchive& ar, std::vector<double>& values);
void Serialize_float_vector(CArchive& ar, std::vector<float>& values);
void Serialize_CString_vector(CArchive& ar, std::vector<CString>& texts);

// T has a default constructor and Serialize(CArchive&). min_item_bytes is
// the least an element takes in the file (at least 1), which bounds what a
// damaged count can make the reader allocate.
template <class T>
void Serialize_object_vector(CArchive& ar, std::vector<T>& objects, ULONGLONG min_item_bytes = 1) {
    if (ar.IsStoring()) {
        archive_vector_write_count(ar, objects.size());
        for (T& object : objects) object.Serialize(ar);
        return;
    }
    const size_t count = archive_vector_read_count(ar, min_item_bytes, "object");
    objects.clear();
    objects.resize(count);
    for (T& object : objects) object.Serialize(ar);
}
