#pragma once
// The beam floor groups of a model just built: neighbouring stories share a
// group (and so one beam drawing) only while their beams span alike, since
// a floor group's drawing takes its spans and supports from the group's
// first story and finds its beams on the other stories by name. Two beams
// span alike when they are of the same kind (RC or not) and have the same
// centre-to-centre length, section and supports below both ends (kind and
// width; at an end without a column below also the width of the column
// above, which the bars then run over), each within 0.5 cm; two
// stories' beams are alike when every beam of one has a beam of its name on
// the other that spans alike, and the stories hold as many beams. The
// columns above column supports are not compared: the drawing shows those
// of the group's first story.
#include <vector>

class CKT_Beam;
class CKT_Floor;

namespace vorn::floor_groups {

bool spans_alike(CKT_Beam& a, CKT_Beam& b);
bool beams_alike(CKT_Floor& a, CKT_Floor& b);

// Numbers the stories' beam floor groups, top story first: a story opens a
// new group when its beams are not alike the group's first story's. The
// stories are those of the building without its base, in the building's
// order.
void set_beam_floor_groups(const std::vector<CKT_Floor*>& stories);

}  // namespace vorn::floor_groups
