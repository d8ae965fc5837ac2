#pragma once
// The name index of a record collection: name -> record, one record a name.
//
// The name is the one the record had when it was indexed: a record renamed
// without re-indexing stays found under its old name. An index that was
// never filled holds no table (most collections of a model are empty), and
// clear gives the table back. The empty name, the name of every reference
// record, has a place of its own beside the table: lists of unnamed records
// never build one.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "CString.h"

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
        mo_Names = std::exchange(other.mo_Names, Names());
        return *this;
    }

    size_t size() const { return mo_Names.size() + (mp_Unnamed ? 1u : 0u); }
    bool empty() const { return size() == 0; }
    // Buckets of the table (0 while it holds no name but the empty one).
    size_t capacity() const { return mo_Names.empty() ? 0 : mo_Names.bucket_count(); }

    // The record of that name, or null.
    T find(std::string_view name) const {
        if (name.empty()) return mp_Unnamed;
        if (mo_Names.empty()) return nullptr;
        auto found = mo_Names.find(name);
        return found == mo_Names.end() ? nullptr : found->second;
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Maps name to record (not null), replacing what the name mapped to.
    void assign(const CString& name, T record) {
        if (name.IsEmpty()) {
            mp_Unnamed = record;
            return;
        }
        mo_Names.insert_or_assign(std::string(name.view()), record);
    }

    // Forgets the name: true when it was there.
    bool erase(std::string_view name) {
        if (name.empty()) {
            const bool was = mp_Unnamed != nullptr;
            mp_Unnamed = nullptr;
            return was;
        }
        auto found = mo_Names.find(name);
        if (found == mo_Names.end()) return false;
        mo_Names.erase(found);
        if (mo_Names.empty()) mo_Names = Names();
        return true;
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
        auto found = mo_Names.end();
        for (auto it = mo_Names.begin(); it != mo_Names.end(); ++it)
            if (it->second == record && (found == mo_Names.end() || it->first < found->first)) found = it;
        if (found == mo_Names.end()) return false;
        mo_Names.erase(found);
        if (mo_Names.empty()) mo_Names = Names();
        return true;
    }

    void clear() {
        mp_Unnamed = nullptr;
        mo_Names = Names();
    }

private:
    // Looked up by a view of the name, without a string made for it.
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    using Names = std::unordered_map<std::string, T, Hash, std::equal_to<>>;

    T mp_Unnamed = nullptr;
    Names mo_Names;
};
