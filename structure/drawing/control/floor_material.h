#pragma once
// The rebar take-off of one story (the story operations material_calculate_
// beam and material_calculate_column of the take-off command): the weights
// of its RC beams, from continuous-beam drawings made afresh over its floor
// frames with the bars of the beams' drawn spans on the beam sheets, and of
// its RC columns, from their column drawings, each lapping with the drawing
// of the column below. weights (sized by the caller to the active rebar
// table) and total are set to 0, then filled (kg); the report is appended
// to; couplers is replaced by the couplers by pair of sizes
// ("  #8-#10 x   4"). They live with the drawings, which count the bars;
// the story is a record of the core part.
//
// Bad input (a column without drawing, a drawing without bars, a storey of
// no height, bars of a size outside the table) is counted as 0 and reported
// to the diagnostics sink, one warning per story naming the columns; the
// take-off goes on.
#include <vector>

#include "CString.h"

class CKT_Floor;
class CKT_FloorFrame;
class CVORN_Ctl_Material_Beam;
class CVORN_Ctl_Material_Column;

void material_calculate_beam(CKT_Floor& story, CVORN_Ctl_Material_Beam& settings, int details, CString& report,
                             std::vector<double>& weights, double& total);
void material_calculate_column(CKT_Floor& story, CVORN_Ctl_Material_Column& settings, int details, CString& report,
                               CString& couplers, std::vector<double>& weights, double& total);
// The story's floor frames (the building's frame lines cut by it), in the
// order of the frame lines; answers their number.
long get_floor_frames(CKT_Floor& story, std::vector<CKT_FloorFrame*>& out);
