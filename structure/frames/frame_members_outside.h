#pragma once
// The members of a building's stories that its frame lines leave out.
#include <unordered_set>
#include <vector>

class CKT_Floor;
class CKT_Member_Line;
class CRecord;

namespace vorn {

// The beams, braces and columns of `stories` (in that order, story by story)
// that `named` does not hold, into out; their count.
long members_outside(const std::vector<CKT_Floor*>& stories, const std::unordered_set<const CRecord*>& named,
                     std::vector<CKT_Member_Line*>& out);
// The same with the records held given as a list (in any order, repeats
// allowed), looked up in a flat table of their addresses: a whole
// building's members go in and are found in a fraction of the time a
// node-based set takes.
long members_outside(const std::vector<CKT_Floor*>& stories, const std::vector<const CRecord*>& named,
                     std::vector<CKT_Member_Line*>& out);

}  // namespace vorn
