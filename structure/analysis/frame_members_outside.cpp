/*
 * Finds the members of the stories that a set of pointer lists does not name, with the work cut
 * into parts. Pointers are shared out among the parts by hash of their address, stories by member
 * count, so the part that looks a member up is often not the one that marked it. Each part writes
 * its own table and its own result list, which lets parts run without locks, but find needs the
 * marks of every part to be finished.
 */
#include "frame_members_outside.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "CKT_Floor.h"
#include "reading_threads.h"

namespace {

size_t members_of(CKT_Floor* story) {
    return story->get_Beams().get_list().size() + story->get_Braces().get_list().size() +
           story->get_Columns().get_list().size();
}

uint64_t address_hash(const CRecord* key, uint64_t multiplier) {
    return (reinterpret_cast<uintptr_t>(key) >> 4) * multiplier;
}

// The parts and the slots within a part's table hash the address with
// different multipliers: a part's keys spread over all of its table.
constexpr uint64_t kPartHash = 0xC2B2AE3D27D4EB4Full;
constexpr uint64_t kSlotHash = 0x9E3779B97F4A7C15ull;

}  // namespace

// Twice the count rounded up to a power of two, at least 16: 20 keys give 40, 6 bits and 64 slots.
// The free slots left over are what ends the probing in slot.
void vorn::MembersOutside::Marks::reset(size_t count) {
    m_bits = std::bit_width(std::max<size_t>(count * 2, 16) - 1);
    m_slots.assign(size_t{1} << m_bits, nullptr);
}

// The top m_bits of the hash choose the first slot, and the probe wraps round at the end. The
// result is the key's own slot or the free one where it belongs, so adding a key twice changes
// nothing.
size_t vorn::MembersOutside::Marks::slot(const CRecord* key) const {
    const size_t mask = m_slots.size() - 1;
    size_t i = static_cast<size_t>(address_hash(key, kSlotHash) >> (64 - m_bits));
    while (m_slots[i] && m_slots[i] != key) i = (i + 1) & mask;
    return i;
}

void vorn::MembersOutside::Marks::add(const CRecord* key) { m_slots[slot(key)] = key; }

bool vorn::MembersOutside::Marks::has(const CRecord* key) const { return m_slots[slot(key)] == key; }

size_t vorn::MembersOutside::parts_for(size_t stories) {
    // Below this many stories the calling thread looks alone.
    constexpr size_t kFewStories = 8;
    return reading_threads(stories, kFewStories);
}

vorn::MembersOutside::MembersOutside(const std::vector<CKT_Floor*>& stories, size_t parts)
    : m_stories(stories), m_found(std::clamp<size_t>(parts, 1, std::max<size_t>(stories.size(), 1))) {
    m_marks.resize(m_found.size());
    size_t total = 0;
    for (CKT_Floor* story : stories) total += members_of(story);
    // A part ends at the story that takes it past its share of the members.
    m_start.push_back(0);
    size_t seen = 0, s = 0;
    for (size_t part = 1; part < m_found.size(); ++part) {
        // Shares are cumulative. Stories of 20, 20, 20 and 30 members in 3 parts have shares 30
        // and 60, so the parts start at stories 0, 1 and 3.
        const size_t share = total * part / m_found.size();
        while (s < stories.size() && seen + members_of(stories[s]) <= share) seen += members_of(stories[s++]);
        m_start.push_back(s);
    }
    m_start.push_back(stories.size());
}

size_t vorn::MembersOutside::marking_part(const CRecord* member) const {
    // Scales a 32-bit hash to 0 up to the part count less one without a division: 0x80000000 with
    // 4 parts gives part 2.
    return static_cast<size_t>((address_hash(member, kPartHash) >> 32) * m_marks.size() >> 32);
}

void vorn::MembersOutside::mark(size_t part, std::span<const std::span<CRecord* const>> placed) {
    const auto own = [&](const CRecord* p) { return p && marking_part(p) == part; };
    // A pointer named twice is counted twice, which only makes the table roomier.
    size_t count = 0;
    for (std::span<CRecord* const> list : placed) count += static_cast<size_t>(std::count_if(list.begin(), list.end(), own));
    Marks& marks = m_marks[part];
    marks.reset(count);
    for (std::span<CRecord* const> list : placed)
        for (CRecord* p : list)
            if (own(p)) marks.add(p);
}

void vorn::MembersOutside::find(size_t part) {
    std::vector<CKT_Member_Line*>& found = m_found[part];
    found.clear();
    const auto look = [&](CKT_Member_Line* m) {
        // The marks hold CRecord addresses, so the pointer is converted before it is hashed and
        // compared.
        const CRecord* key = m;
        if (!m || !m_marks[marking_part(key)].has(key)) found.push_back(m);
    };
    for (size_t s = m_start[part]; s < m_start[part + 1]; ++s) {
        CKT_Floor* story = m_stories[s];
        for (CKT_Beam* b : story->get_Beams().get_list()) look(b);
        for (CKT_Brace* b : story->get_Braces().get_list()) look(b);
        for (CKT_Column* c : story->get_Columns().get_list()) look(c);
    }
}

void vorn::MembersOutside::find_all(std::span<const std::span<CRecord* const>> placed) {
    on_threads(parts(), [&](size_t part) { mark(part, placed); });
    on_threads(parts(), [&](size_t part) { find(part); });
}

long vorn::MembersOutside::take(std::vector<CKT_Member_Line*>& out) const {
    out.clear();
    // Parts hold consecutive runs of stories, so joining them in order keeps the story order.
    for (const std::vector<CKT_Member_Line*>& part : m_found) out.insert(out.end(), part.begin(), part.end());
    return static_cast<long>(out.size());
}
