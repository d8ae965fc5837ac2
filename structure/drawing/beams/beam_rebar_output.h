#pragma once
// An RC beam's nine-line rebar block of the rebar output
// (CKT_Beam_RC_output_rebar.cpp).
#include "CString.h"

class CKT_Beam;
class CKT_Beam_RC;
class CKT_Floor;
class CKT_Frame;

namespace vorn::beam_drawings {

// Appends the beam's nine-line rebar block (vorn::beam_text::rebar_block) to
// text, or nothing: without a drawn span; source 0 (own design) or 2 (first
// drawn span) when not designed; source 1 (the envelope of the group's beams
// on the story) without a group. The block names the story, the frame and
// the bays given; left and right are the neighbours whose design lengths it
// lists. A beam whose design failed (source 0), a group with a failed member
// (1: the envelope of the others) or a span whose audit is NG (2) is written
// with "NG ..." and its reason ending the first line. Answers 0 when nothing
// was written, 1 a block, 2 a block marked NG.
int output_to_rebar(CKT_Beam_RC& beam, CString& text, CKT_Floor* story, CKT_Frame* frame, CKT_Beam* left,
                    CKT_Beam* right, long& bay1, long& bay2, int source, double& scale, double& XO, double& YO,
                    double& cut_off, int& dimension_lines, double& stirrup_ratio, int coordinates,
                    int spacing_warning, int As_min, int Al);

}  // namespace vorn::beam_drawings
