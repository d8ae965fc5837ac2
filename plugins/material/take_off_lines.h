#pragma once
// The steel take-off of a building: its steel beams, columns and braces
// (exactly CKT_Beam_ST, CKT_Column_ST, CKT_Brace_ST) grouped by story,
// section, material and length key (the length rounded to 0.1 cm), one
// take-off line a group.
//
// A group's section is looked up verbatim in the steel tables; else it is
// made from its name by the table of its prefix; else, for an I or box
// section of the model, from the section's own sizes (cm to mm); else it
// weighs nothing. The names not found verbatim are listed. A member shorter
// than 0.001 cm is coloured yellow and still taken.
//
// Lines come story by story in the building's order (the stories, not the
// dummy base; stories that share a name keep their lines apart), within a
// story by section, material, then length.
#include <string>
#include <vector>

#include "CKT_Material_Center.h"
#include "CString.h"
#include "std_unique_ptr.h"

class CKT_Model;
class CKT_Steel_DataBase;

struct TakeOff {
    std::vector<std::unique_ptr<CKT_Material_Center>> lines;
    // Section names met that no table row holds, in the order first met.
    std::vector<CString> missing;
    // The output window's texts, one per call: the members a story counts
    // (all of them, steel or not) and the names missing.
    std::vector<CString> outputs;
};

// paint4: non-zero takes the 4-side paint for the paint area, else the
// 3-side paint.
void take_off(CKT_Model& model, const CKT_Steel_DataBase& tables, int paint4, TakeOff& out);
