/*
 * Keeps texts in a std::vector behind int indexes. Element access goes through vector::at, where a
 * negative index turns into a huge size_t and so throws std::out_of_range like one past the end;
 * RemoveAt and InsertAt ignore or adjust such indexes instead. items() and the iterators expose
 * the same vector, so growth or removal can invalidate references taken earlier.
 */
#pragma once
#include <vector>

#include "CString.h"

// A growable array of texts with MFC's index operations.
class CStringArray {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    bool IsEmpty() const { return m_items.empty(); }
    // -1 when empty, so a loop up to and including it runs zero times.
    int GetUpperBound() const { return GetSize() - 1; }
    void SetSize(int n) { m_items.resize(static_cast<size_t>(n < 0 ? 0 : n)); }
    int Add(const CString& s) { m_items.push_back(s); return GetSize() - 1; }
    void RemoveAll() { m_items.clear(); }
    void RemoveAt(int i, int count = 1);
    void InsertAt(int i, const CString& s, int count = 1);
    void SetAt(int i, const CString& s) { m_items.at(static_cast<size_t>(i)) = s; }
    const CString& GetAt(int i) const { return m_items.at(static_cast<size_t>(i)); }
    CString& ElementAt(int i) { return m_items.at(static_cast<size_t>(i)); }
    const CString& operator[](int i) const { return m_items.at(static_cast<size_t>(i)); }
    CString& operator[](int i) { return m_items.at(static_cast<size_t>(i)); }
    void Append(const CStringArray& other) { m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end()); }
    void Copy(const CStringArray& other) { m_items = other.m_items; }

    std::vector<CString>& items() { return m_items; }
    const std::vector<CString>& items() const { return m_items; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<CString> m_items;
};

inline void CStringArray::RemoveAt(int i, int count) {
    if (i < 0 || count <= 0 || i >= GetSize()) return;
    auto first = m_items.begin() + i;
    // A count past the end removes the tail: with 5 items, i = 3 and count = 10 erase items 3 and
    // 4.
    auto last = (i + count >= GetSize()) ? m_items.end() : first + count;
    m_items.erase(first, last);
}

inline void CStringArray::InsertAt(int i, const CString& s, int count) {
    if (i < 0) i = 0;
    // Pads with empty texts first: with 2 items and i = 4, items 2 and 3 become empty and s lands
    // at 4.
    if (i > GetSize()) m_items.resize(static_cast<size_t>(i));
    m_items.insert(m_items.begin() + i, static_cast<size_t>(count < 0 ? 0 : count), s);
}
