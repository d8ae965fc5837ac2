#pragma once
// The members of a building's stories that its frame lines leave out, found
// in two rounds. First the members the frame lines name are marked (on the
// calling thread); then each part, side by side, takes a run of stories
// holding about as many members as the others and looks each of their
// members up in the marks. Each member is looked up once, however many parts
// there are.
#include <cstddef>
#include <span>
#include <unordered_set>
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
    // First round: marks a member named (null is passed over), each name
    // as often as it comes; only reads the model. One thread marks.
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
    std::vector<CKT_Floor*> m_stories;  // a copy: the caller's list may go first
    std::vector<size_t> m_start;  // the first story of each part, then the end
    std::unordered_set<const CRecord*> m_marks;
    std::vector<std::vector<CKT_Member_Line*>> m_found;
};

}  // namespace vorn
