#include "frame_members_outside.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "CKT_Floor.h"
#include "reading_threads.h"

namespace {

// The members of one part's stories, each with whether a frame line names
// it: an open table keyed by the member's address, about half full.
class MarkTable {
public:
    explicit MarkTable(size_t members)
        : m_bits(std::bit_width(std::max<size_t>(members * 2, 16) - 1)), m_slots(size_t{1} << m_bits) {}
    void add(const CRecord* key) {
        Slot& s = slot(key);
        s.key = key;
    }
    // Marks key when it is one of the part's own.
    void mark(const CRecord* key) {
        Slot& s = slot(key);
        if (s.key) s.placed = true;
    }
    bool placed(const CRecord* key) { return slot(key).placed; }

private:
    struct Slot {
        const CRecord* key = nullptr;
        bool placed = false;
    };
    // key's slot, or the empty one where it would go.
    Slot& slot(const CRecord* key) {
        const size_t mask = m_slots.size() - 1;
        size_t i = static_cast<size_t>((reinterpret_cast<uintptr_t>(key) >> 4) * 0x9E3779B97F4A7C15ull >> (64 - m_bits));
        while (m_slots[i].key && m_slots[i].key != key) i = (i + 1) & mask;
        return m_slots[i];
    }
    int m_bits;
    std::vector<Slot> m_slots;
};

size_t members_of(CKT_Floor* story) {
    return story->get_Beams().get_list().size() + story->get_Braces().get_list().size() +
           story->get_Columns().get_list().size();
}

}  // namespace

size_t vorn::MembersOutside::parts_for(size_t stories) {
    // Below this many stories the calling thread looks alone.
    constexpr size_t kFewStories = 8;
    return reading_threads(stories, kFewStories);
}

vorn::MembersOutside::MembersOutside(const std::vector<CKT_Floor*>& stories, size_t parts)
    : m_stories(stories), m_found(std::clamp<size_t>(parts, 1, std::max<size_t>(stories.size(), 1))) {
    size_t total = 0;
    for (CKT_Floor* story : stories) total += members_of(story);
    // A part ends at the story that takes it past its share of the members.
    m_start.push_back(0);
    size_t seen = 0, s = 0;
    for (size_t part = 1; part < m_found.size(); ++part) {
        const size_t share = total * part / m_found.size();
        while (s < stories.size() && seen + members_of(stories[s]) <= share) seen += members_of(stories[s++]);
        m_start.push_back(s);
    }
    m_start.push_back(stories.size());
}

void vorn::MembersOutside::find(size_t part, std::span<const std::span<CRecord* const>> placed) {
    std::vector<CKT_Member_Line*> own;
    for (size_t s = m_start[part]; s < m_start[part + 1]; ++s) {
        CKT_Floor* story = m_stories[s];
        for (CKT_Beam* b : story->get_Beams().get_list()) own.push_back(b);
        for (CKT_Brace* b : story->get_Braces().get_list()) own.push_back(b);
        for (CKT_Column* c : story->get_Columns().get_list()) own.push_back(c);
    }
    MarkTable table(own.size());
    for (CKT_Member_Line* m : own)
        if (m) table.add(m);
    for (std::span<CRecord* const> list : placed)
        for (CRecord* p : list)
            if (p) table.mark(p);
    std::vector<CKT_Member_Line*>& found = m_found[part];
    found.clear();
    for (CKT_Member_Line* m : own)
        if (!m || !table.placed(m)) found.push_back(m);
}

long vorn::MembersOutside::take(std::vector<CKT_Member_Line*>& out) const {
    out.clear();
    for (const std::vector<CKT_Member_Line*>& part : m_found) out.insert(out.end(), part.begin(), part.end());
    return static_cast<long>(out.size());
}
