#pragma once
// The members of a building's stories that its frame lines leave out, looked
// for in parts side by side, in two rounds. First the members the frame
// lines name are marked (by address, from any number of threads at once);
// then, once every name is marked, each part takes a run of stories holding
// about as many members as the others and looks each of their members up in
// the marks. Each name is marked once and each member looked up once,
// however many parts there are.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

class CKT_Floor;
class CKT_Member_Line;
class CRecord;

namespace vorn {

class MembersOutside {
public:
    // The stories in order (the base story left out), cut into `parts` runs.
    MembersOutside(const std::vector<CKT_Floor*>& stories, size_t parts);
    // The parts for so many stories: one below a few, else the reading
    // threads.
    static size_t parts_for(size_t stories);
    size_t parts() const { return m_found.size(); }
    // First round: room for up to `names` marks, made before any is
    // marked (the marks of an earlier round go).
    void reserve(size_t names);
    // First round: marks a member named (null is passed over). Any number
    // of threads may mark at once, each name as often as it comes, up to
    // the names reserved in all; only reads the model.
    void mark(const CRecord* member);
    // Part `part`, second round (after every name is marked): the beams,
    // braces and columns of its stories (in that order, story by story)
    // that no mark names. Only reads the model and the marks.
    void find(size_t part);
    // Both rounds over `placed`, on the reading threads.
    void find_all(std::span<CRecord* const> placed);
    // The members every part found, story by story; their count.
    long take(std::vector<CKT_Member_Line*>& out) const;

private:
    // The marks: an open table keyed by address, at most half full.
    size_t first_slot(const CRecord* key) const;
    bool marked(const CRecord* key) const;

    std::vector<CKT_Floor*> m_stories;  // a copy: the caller's list may go first
    std::vector<size_t> m_start;  // the first story of each part, then the end
    struct Free {
        void operator()(const CRecord** slots) const;
    };
    int m_bits = 0;
    size_t m_mask = 0;
    // Allocated zeroed (fresh pages come zeroed; they are touched first by
    // the threads that mark); taken through std::atomic_ref while marking.
    std::unique_ptr<const CRecord*[], Free> m_slots;
    std::vector<std::vector<CKT_Member_Line*>> m_found;
};

}  // namespace vorn
