#pragma once
// The drawings kept across a design run, given back when the run fails
// (CKT_Drawing_Part::keep_drawings).
#include "CKT_Drawing_Part.h"

class CKT_Model;

namespace vorn::design_drawings {

// The building's beam drawings (columns false) or column drawings (columns
// true) as they stand, with the controller's update switches; null without
// that controller. The caller's.
CKT_Drawing_Part::Kept_Drawings* keep_drawings(CKT_Model& building, bool columns);

}  // namespace vorn::design_drawings
