#include "frame_members_outside.h"

#include <cstdint>

#include "CKT_Floor.h"

long vorn::members_outside(const std::vector<CKT_Floor*>& stories, const std::unordered_set<const CRecord*>& named,
                           std::vector<CKT_Member_Line*>& out) {
    out.clear();
    const auto look = [&](CKT_Member_Line* m) {
        if (!m || !named.contains(m)) out.push_back(m);
    };
    for (CKT_Floor* story : stories) {
        for (CKT_Beam* b : story->get_Beams().get_list()) look(b);
        for (CKT_Brace* b : story->get_Braces().get_list()) look(b);
        for (CKT_Column* c : story->get_Columns().get_list()) look(c);
    }
    return static_cast<long>(out.size());
}

namespace {

// A set of addresses, open addressing in a table of at least twice their
// number: built and asked far quicker than a node-based set. Addresses only
// are compared, so a reference left pointing at a record gone is never
// followed.
class AddressSet {
public:
    explicit AddressSet(const std::vector<const CRecord*>& items) {
        size_t size = 16;
        while (size < 2 * items.size()) size *= 2;
        m_slots.assign(size, nullptr);
        m_mask = size - 1;
        for (const CRecord* r : items)
            if (r) m_slots[slot(r)] = r;
    }
    bool contains(const CRecord* r) const { return r && m_slots[slot(r)] == r; }

private:
    // The slot holding r, else the empty slot where it would go.
    size_t slot(const CRecord* r) const {
        auto h = reinterpret_cast<uintptr_t>(r);
        h ^= h >> 17;
        h *= 0x9E3779B97F4A7C15ull;
        size_t k = static_cast<size_t>(h >> 20) & m_mask;
        while (m_slots[k] && m_slots[k] != r) k = (k + 1) & m_mask;
        return k;
    }
    std::vector<const CRecord*> m_slots;
    size_t m_mask = 0;
};

}  // namespace

long vorn::members_outside(const std::vector<CKT_Floor*>& stories, const std::vector<const CRecord*>& named,
                           std::vector<CKT_Member_Line*>& out) {
    out.clear();
    const AddressSet held(named);
    const auto look = [&](CKT_Member_Line* m) {
        if (!held.contains(m)) out.push_back(m);
    };
    for (CKT_Floor* story : stories) {
        for (CKT_Beam* b : story->get_Beams().get_list()) look(b);
        for (CKT_Brace* b : story->get_Braces().get_list()) look(b);
        for (CKT_Column* c : story->get_Columns().get_list()) look(c);
    }
    return static_cast<long>(out.size());
}
