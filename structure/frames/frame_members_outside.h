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

}  // namespace vorn
