#pragma once
// The members of a building's stories that its frame lines leave out, looked
// for in parts side by side, in two rounds. First each part marks the
// members the frame lines name that fall to it (by address, marking_part);
// then, once every part has marked, each part takes a run of stories holding
// about as many members as the others and looks each of their members up in
// the marks of the part it falls to. Each name is marked once and each
// member looked up once, however many parts there are.
#include <cstddef>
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
    // The part that marks a member (the same for a member whatever list or
    // pointer type names it).
    size_t marking_part(const CRecord* member) const;
    // Part `part`, first round: marks the pointers of `placed` that fall to
    // it (null pointers and those of other parts are passed over, so the
    // lists may be handed whole or already sorted by part). Only reads the
    // model, so parts may run side by side.
    void mark(size_t part, std::span<const std::span<CRecord* const>> placed);
    // Part `part`, second round (after every part has marked): the beams,
    // braces and columns of its stories (in that order, story by story)
    // that no marked pointer names. Only reads the model and the marks.
    void find(size_t part);
    // Both rounds over `placed`, on the reading threads.
    void find_all(std::span<const std::span<CRecord* const>> placed);
    // The members every part found, story by story; their count.
    long take(std::vector<CKT_Member_Line*>& out) const;

private:
    // The pointers one part marked: an open table keyed by address, at most
    // half full.
    class Marks {
    public:
        // Empty, with room for count keys.
        void reset(size_t count);
        void add(const CRecord* key);
        bool has(const CRecord* key) const;

    private:
        size_t slot(const CRecord* key) const;
        int m_bits = 0;
        std::vector<const CRecord*> m_slots;
    };

    std::vector<CKT_Floor*> m_stories;  // a copy: the caller's list may go first
    std::vector<size_t> m_start;  // the first story of each part, then the end
    std::vector<Marks> m_marks;
    std::vector<std::vector<CKT_Member_Line*>> m_found;
};

}  // namespace vorn
