#pragma once
// The members of a building's stories that its frame lines leave out, looked
// for in parts side by side: each part takes a run of stories holding about
// as many members as the others, and passes over every member the frame
// lines name, marking its own.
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
    // Part `part`: the beams, braces and columns of its stories (in that
    // order, story by story) that no pointer of `placed` names (null
    // pointers name nothing). Only reads the model, so parts may run side by
    // side.
    void find(size_t part, std::span<const std::span<CRecord* const>> placed);
    // The members every part found, story by story; their count.
    long take(std::vector<CKT_Member_Line*>& out) const;

private:
    std::vector<CKT_Floor*> m_stories;  // a copy: the caller's list may go first
    std::vector<size_t> m_start;  // the first story of each part, then the end
    std::vector<std::vector<CKT_Member_Line*>> m_found;
};

}  // namespace vorn
