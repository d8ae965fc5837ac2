#pragma once
#include <algorithm>
#include <list>

// A list of untyped pointers with the MFC operations the records use to
// collect one another (AddTail, GetCount, Find).
class CPtrList {
public:
    void AddTail(void* p) { m_items.push_back(p); }
    void AddHead(void* p) { m_items.push_front(p); }
    int GetCount() const { return static_cast<int>(m_items.size()); }
    bool IsEmpty() const { return m_items.empty(); }
    void RemoveAll() { m_items.clear(); }
    // Whether p is in the list.
    bool Find(const void* p) const { return std::find(m_items.begin(), m_items.end(), p) != m_items.end(); }

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::list<void*> m_items;
};
