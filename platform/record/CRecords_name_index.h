#pragma once
// The name index of a record collection: name -> record, one record a name.
// An open-addressing table (linear probing, deletion by backward shift) whose
// slots hold the name's hash, the record and the name itself, so a lookup
// touches one slot, not a chain of tree nodes spread over the heap: the text
// model file's read looks up tens of thousands of members by name across
// every story's lists.
//
// The name is the one the record had when it was indexed, kept in the slot:
// a record renamed without re-indexing stays found under its old name. An
// index that was never filled holds no table (most collections of a model
// are empty), and clear gives the table back. The empty name, the name of
// every reference record, has a place of its own beside the table: lists of
// unnamed records never build one.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "CString.h"

template <class T>
class CRecords_name_index {
public:
    CRecords_name_index() = default;
    CRecords_name_index(const CRecords_name_index& other) { *this = other; }
    CRecords_name_index& operator=(const CRecords_name_index& other) {
        if (this == &other) return *this;
        clear();
        mp_Unnamed = other.mp_Unnamed;
        if (other.mu_Count == 0) return *this;
        mp_Slots = std::make_unique<Slot[]>(other.mu_Mask + 1u);
        mu_Mask = other.mu_Mask;
        mu_Count = other.mu_Count;
        for (uint32_t i = 0; i <= mu_Mask; ++i) mp_Slots[i] = other.mp_Slots[i];
        return *this;
    }
    // A moved-from index is left empty (its counts go with its table).
    CRecords_name_index(CRecords_name_index&& other) noexcept { *this = std::move(other); }
    CRecords_name_index& operator=(CRecords_name_index&& other) noexcept {
        if (this == &other) return *this;
        mp_Unnamed = std::exchange(other.mp_Unnamed, nullptr);
        mp_Slots = std::move(other.mp_Slots);
        mu_Mask = std::exchange(other.mu_Mask, 0u);
        mu_Count = std::exchange(other.mu_Count, 0u);
        return *this;
    }

    size_t size() const { return mu_Count + (mp_Unnamed ? 1u : 0u); }
    bool empty() const { return size() == 0; }
    // Slots of the table (0 while it holds no name but the empty one).
    size_t capacity() const { return mp_Slots ? mu_Mask + 1u : 0; }

    // The hash a name is indexed by: a reader that fetches a name's slot
    // ahead of its look-up works it out once for both.
    static uint32_t hash_of(std::string_view name) {
        return static_cast<uint32_t>(std::hash<std::string_view>{}(name));
    }

    // The record of that name, or null.
    T find(std::string_view name) const {
        if (name.empty()) return mp_Unnamed;
        if (mu_Count == 0) return nullptr;
        return find(name, hash_of(name));
    }
    // The same with the name's hash_of already worked out.
    T find(std::string_view name, uint32_t h) const {
        if (name.empty()) return mp_Unnamed;
        if (mu_Count == 0) return nullptr;
        for (uint32_t i = h & mu_Mask;; i = (i + 1) & mu_Mask) {
            const Slot& s = mp_Slots[i];
            if (!s.record) return nullptr;
            if (s.hash == h && s.key.view() == name) return s.record;
        }
    }
    bool contains(std::string_view name) const { return find(name) != nullptr; }

    // Maps name to record (not null), replacing what the name mapped to.
    void assign(const CString& name, T record) {
        if (name.IsEmpty()) {
            mp_Unnamed = record;
            return;
        }
        const uint32_t h = hash_of(name.view());
        if (mu_Count > 0) {
            for (uint32_t i = h & mu_Mask;; i = (i + 1) & mu_Mask) {
                Slot& s = mp_Slots[i];
                if (!s.record) break;
                if (s.hash == h && s.key == name) {
                    s.record = record;
                    return;
                }
            }
        }
        // At most three quarters full, so every probe meets an empty slot.
        if ((mu_Count + 1u) * 4u > capacity() * 3u) grow();
        uint32_t i = h & mu_Mask;
        while (mp_Slots[i].record) i = (i + 1) & mu_Mask;
        mp_Slots[i].record = record;
        mp_Slots[i].hash = h;
        mp_Slots[i].key = name;
        ++mu_Count;
    }

    // Forgets the name: true when it was there.
    bool erase(std::string_view name) {
        if (name.empty()) {
            const bool was = mp_Unnamed != nullptr;
            mp_Unnamed = nullptr;
            return was;
        }
        if (mu_Count == 0) return false;
        const uint32_t h = hash_of(name);
        for (uint32_t i = h & mu_Mask;; i = (i + 1) & mu_Mask) {
            const Slot& s = mp_Slots[i];
            if (!s.record) return false;
            if (s.hash == h && s.key.view() == name) {
                erase_at(i);
                return true;
            }
        }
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
        if (mu_Count == 0) return false;
        uint32_t found = 0;
        bool any = false;
        for (uint32_t i = 0; i <= mu_Mask; ++i) {
            const Slot& s = mp_Slots[i];
            if (s.record != record) continue;
            if (!any || s.key < mp_Slots[found].key) found = i;
            any = true;
        }
        if (any) erase_at(found);
        return any;
    }

    void clear() {
        mp_Unnamed = nullptr;
        mp_Slots.reset();
        mu_Mask = 0;
        mu_Count = 0;
    }

private:
    struct Slot {
        T record = nullptr;  // null: the slot is free
        uint32_t hash = 0;
        CString key;
    };

    void grow() {
        const uint32_t capacity = mp_Slots ? (mu_Mask + 1u) * 2u : 8u;
        auto table = std::make_unique<Slot[]>(capacity);
        const uint32_t mask = capacity - 1u;
        for (uint32_t i = 0; mp_Slots && i <= mu_Mask; ++i) {
            Slot& s = mp_Slots[i];
            if (!s.record) continue;
            uint32_t j = s.hash & mask;
            while (table[j].record) j = (j + 1) & mask;
            table[j] = std::move(s);
        }
        mp_Slots = std::move(table);
        mu_Mask = mask;
    }

    // Empties slot i and moves back the entries after it that probed past
    // it, so no probe sequence is broken.
    void erase_at(uint32_t i) {
        for (uint32_t j = (i + 1) & mu_Mask;; j = (j + 1) & mu_Mask) {
            Slot& s = mp_Slots[j];
            if (!s.record) break;
            const uint32_t home = s.hash & mu_Mask;
            // The entry at j stays when its home lies cyclically in (i, j].
            const bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
            if (stays) continue;
            mp_Slots[i] = std::move(s);
            i = j;
        }
        mp_Slots[i].record = nullptr;
        mp_Slots[i].hash = 0;
        mp_Slots[i].key.Empty();
        --mu_Count;
    }

    T mp_Unnamed = nullptr;
    std::unique_ptr<Slot[]> mp_Slots;
    uint32_t mu_Mask = 0;
    uint32_t mu_Count = 0;
};
