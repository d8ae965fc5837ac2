/*
 * Keeps a hash table from name to an untyped record pointer. The table is allocated by the first
 * assign and freed when its last name goes, so a null m_table means that no name is held and the
 * lookups answer without allocating. Records are not owned: copying duplicates the pointers, and
 * deleting the table leaves the records alone.
 */
#include "CRecords_name_index.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace {

// Looked up by a view of the name, without a string made for it.
struct Hash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};

}  // namespace

struct CRecords_name_table::Table {
    // Finding by string_view needs both the hash and the comparison to be transparent, hence
    // std::equal_to<> with no type.
    std::unordered_map<std::string, void*, Hash, std::equal_to<>> names;
};

CRecords_name_table::CRecords_name_table(const CRecords_name_table& other)
    : m_table(other.m_table ? new Table(*other.m_table) : nullptr) {}

CRecords_name_table& CRecords_name_table::operator=(const CRecords_name_table& other) {
    if (this == &other) return *this;
    // Copied before the old table is deleted: if the allocation throws, this object keeps its
    // names.
    Table* copy = other.m_table ? new Table(*other.m_table) : nullptr;
    delete m_table;
    m_table = copy;
    return *this;
}

CRecords_name_table& CRecords_name_table::operator=(CRecords_name_table&& other) noexcept {
    if (this == &other) return *this;
    delete m_table;
    m_table = std::exchange(other.m_table, nullptr);
    return *this;
}

CRecords_name_table::~CRecords_name_table() { delete m_table; }

size_t CRecords_name_table::size() const { return m_table ? m_table->names.size() : 0; }

size_t CRecords_name_table::capacity() const { return m_table ? m_table->names.bucket_count() : 0; }

void* CRecords_name_table::find(std::string_view name) const {
    if (!m_table) return nullptr;
    auto found = m_table->names.find(name);
    return found == m_table->names.end() ? nullptr : found->second;
}

void CRecords_name_table::assign(std::string_view name, void* record) {
    if (!m_table) m_table = new Table;
    m_table->names.insert_or_assign(std::string(name), record);
}

bool CRecords_name_table::erase(std::string_view name) {
    if (!m_table) return false;
    auto found = m_table->names.find(name);
    if (found == m_table->names.end()) return false;
    m_table->names.erase(found);
    // Keeps the rule that an empty table is never held, so capacity() falls back to 0.
    if (m_table->names.empty()) clear();
    return true;
}

bool CRecords_name_table::erase_first(bool (*same)(void* stored, const void* wanted), const void* wanted) {
    if (!m_table) return false;
    auto& names = m_table->names;
    auto found = names.end();
    // Hash order says nothing about names, so every entry is visited: with "b" and "a" both
    // matching, "a" goes whichever is met first.
    for (auto it = names.begin(); it != names.end(); ++it)
        if (same(it->second, wanted) && (found == names.end() || it->first < found->first)) found = it;
    if (found == names.end()) return false;
    names.erase(found);
    if (names.empty()) clear();
    return true;
}

void CRecords_name_table::clear() {
    delete m_table;
    m_table = nullptr;
}
