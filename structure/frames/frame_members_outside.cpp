#include "frame_members_outside.h"

#include <algorithm>

#include "CKT_Floor.h"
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

void vorn::MembersOutside::reserve(size_t names) {
    m_marks.clear();
    m_marks.reserve(names);
}

void vorn::MembersOutside::mark(const CRecord* key) {
    if (key) m_marks.insert(key);
}

void vorn::MembersOutside::find(size_t part) {
    std::vector<CKT_Member_Line*>& found = m_found[part];
    found.clear();
    const auto look = [&](CKT_Member_Line* m) {
        if (!m || !m_marks.contains(m)) found.push_back(m);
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
    for (const CRecord* named : placed) mark(named);
    on_threads(parts(), [&](size_t part) { find(part); });
}

long vorn::MembersOutside::take(std::vector<CKT_Member_Line*>& out) const {
    out.clear();
    for (const std::vector<CKT_Member_Line*>& part : m_found) out.insert(out.end(), part.begin(), part.end());
    return static_cast<long>(out.size());
}
