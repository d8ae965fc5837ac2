#pragma once
// The name index of a record collection: name -> record, one record a name.
//
// The name is the one the record had when it was indexed: a record renamed
// without re-indexing stays found under its old name. An index that was
// never filled holds no table (most collections of a model are empty), and
// clear gives the table back. The empty name, the name of every reference
// record, has a place of its own beside the table: lists of unnamed records
// never build one.
//
// The table itself is untyped and lives in CRecords_name_index.cpp (the
// hash table is not brought into every source that holds a collection); the
// typed index below converts its records to and from it.
#include <cstddef>
#include <string_view>
#include <utility>

#include "CString.h"

class CRecords_name_table {
public:
    CRecords_name_table() = default;
    CRecords_name_table(const CRecords_name_table& other);
    CRecords_name_table& operator=(const CRecords_name_table& other);
    // A moved-from table is left empty.
    CRecords_name_table(CRecords_name_table&& other) noexcept : m_table(std::exchange(other.m_table, nullptr)) {}
    CRecords_name_table& operator=(CRecords_name_table&& other) noexcept;
    ~CRecords_name_table();

    size_t size() const;
    // Buckets of the table (0 while it holds no name).
    size_t capacity() const;
    // The record of that name (not empty), or null.
    void* find(std::string_view name) const;
    // Maps name (not empty) to record, replacing what the name mapped to.
    void assign(std::string_view name, void* record);
    // Forgets the name: true when it was there.
    bool erase(std::string_view name);
    // Forgets the first name, in byte order, whose record `same` takes for
    // `wanted`: true when there was one.
    bool erase_first(bool (*same)(void* stored, const void* wanted), const void* wanted);
    void clear();

private:
    struct Table;
    Table* m_table = nullptr;  // owned; null while no name is held
};

template <class T>
class CRecords_name_index {
public:
    CRecords_name_index() = default;
    CRecords_name_index(const CRecords_name_index&) = default;
    CRecords_name_index& operator=(const CRecords_name_index&) = default;
    // A moved-from index is left empty.
    CRecords_name_index(CRecords_name_index&& other) noexcept { *this = std::move(other); }
    CRecords_name_index& operator=(CRecords_name_index&& other) noexcept {
        if (this == &other) return *this;
        mp_Unnamed = std::exchange(other.mp_Unnamed, nullptr);
        mo_Names = std::move(other.mo_Names);
        return *this;
    }

    size_t size() const { return mo_Names.size() + (mp_Unnamed ? 1u : 0u); }
    bool empty() const { return size() == 0; }
    // Buckets of the table (0 while it holds no name but the empty one).
    size_t capacity() const { return mo_Names.capacity(); }

    // The record of that name, or null.
    T find(std::string_view name) const {
        if (name.empty()) return mp_Unnamed;
        return static_cast<T>(mo_Names.find(name));
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Maps name to record (not null), replacing what the name mapped to.
    void assign(const CString& name, T record) {
        if (name.IsEmpty()) {
            mp_Unnamed = record;
            return;
        }
        mo_Names.assign(name.view(), stored(record));
    }

    // Forgets the name: true when it was there.
    bool erase(std::string_view name) {
        if (name.empty()) {
            const bool was = mp_Unnamed != nullptr;
            mp_Unnamed = nullptr;
            return was;
        }
        return mo_Names.erase(name);
    }

    // Forgets the first name, in byte order, that maps to record: true when
    // there was one. A record indexed under several names (renamed and
    // indexed again without its old name going) loses the smallest.
    template <class R>
    bool erase_first_of(const R* record) {
        if (!record) return false;
        // The empty name comes first.
        if (mp_Unnamed && mp_Unnamed == record) {
            mp_Unnamed = nullptr;
            return true;
        }
        return mo_Names.erase_first(
            [](void* s, const void* wanted) { return static_cast<T>(s) == static_cast<const R*>(wanted); }, record);
    }

    void clear() {
        mp_Unnamed = nullptr;
        mo_Names.clear();
    }

private:
    static void* stored(T record) { return const_cast<void*>(static_cast<const volatile void*>(record)); }

    T mp_Unnamed = nullptr;
    CRecords_name_table mo_Names;
};
