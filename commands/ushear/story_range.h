#pragma once
// The story range of the story-shear check when the user never chose one.
// A new model's settings hold the top story alone (highest and lowest both
// index 0) and no column hinges at its foot: that is no choice, and the
// commands propose the whole building instead, from the top story to the
// first above the base. A range of the top story alone that the user chose
// hinges that story's columns, and stays.
#include <vector>

class CKT_Model;
class CKT_Column;
class CVORN_Ctl_UShear;

namespace story_range {

// The index of the lowest story proposed (the first above the base), or -1
// when ctl's range is a choice (or the building has one story only).
long proposed_lowest(CKT_Model& building, const CVORN_Ctl_UShear& ctl);

// The columns of the story at index (0 the top story, the dummy base not
// counted).
std::vector<CKT_Column*> columns_of(CKT_Model& building, long index);

}  // namespace story_range
