#include "frame_members_outside.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "CKT_Floor.h"
#include "address_hash.h"
#include "reading_threads.h"

namespace {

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
    reserve(0);
}

void vorn::MembersOutside::Free::operator()(const CRecord** slots) const { std::free(slots); }

void vorn::MembersOutside::reserve(size_t names) {
    m_bits = std::bit_width(std::max<size_t>(names * 2, 16) - 1);
    const size_t slots = size_t{1} << m_bits;
    m_mask = slots - 1;
    m_slots.reset(nullptr);
    m_slots.reset(static_cast<const CRecord**>(std::calloc(slots, sizeof(const CRecord*))));
    if (!m_slots) throw std::bad_alloc();
}

size_t vorn::MembersOutside::first_slot(const CRecord* key) const {
    return address_slot(key, static_cast<unsigned>(m_bits));
}

void vorn::MembersOutside::mark(const CRecord* key) {
    if (!key) return;
    // The marks are only read after the round (the threads meet in
    // between), so the order of the threads' marks does not matter.
    for (size_t i = first_slot(key);; i = (i + 1) & m_mask) {
        const std::atomic_ref<const CRecord*> slot(m_slots[i]);
        const CRecord* seen = slot.load(std::memory_order_relaxed);
        if (!seen && slot.compare_exchange_strong(seen, key, std::memory_order_relaxed)) return;
        if (seen == key) return;
    }
}

bool vorn::MembersOutside::marked(const CRecord* key) const {
    for (size_t i = first_slot(key);; i = (i + 1) & m_mask) {
        const CRecord* seen = m_slots[i];
        if (seen == key) return true;
        if (!seen) return false;
    }
}

void vorn::MembersOutside::find(size_t part) {
    std::vector<CKT_Member_Line*>& found = m_found[part];
    found.clear();
    const auto look = [&](CKT_Member_Line* m) {
        if (!m || !marked(m)) found.push_back(m);
    };
    for (size_t s = m_start[part]; s < m_start[part + 1]; ++s) {
        CKT_Floor* story = m_stories[s];
        for (CKT_Beam* b : story->get_Beams().get_list()) look(b);
        for (CKT_Brace* b : story->get_Braces().get_list()) look(b);
        for (CKT_Column* c : story->get_Columns().get_list()) look(c);
    }
}

void vorn::MembersOutside::find_all(std::span<CRecord* const> placed) {
    reserve(placed.size());
    on_threads(parts(), [&](size_t part) {
        for (size_t i = placed.size() * part / parts(); i < placed.size() * (part + 1) / parts(); ++i) mark(placed[i]);
    });
    on_threads(parts(), [&](size_t part) { find(part); });
}

long vorn::MembersOutside::take(std::vector<CKT_Member_Line*>& out) const {
    out.clear();
    for (const std::vector<CKT_Member_Line*>& part : m_found) out.insert(out.end(), part.begin(), part.end());
    return static_cast<long>(out.size());
}
