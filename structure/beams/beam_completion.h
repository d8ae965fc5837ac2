#pragma once
// Completes the beams of a building after its members were made (an import,
// a file read): column outlines and solids and brace solids first, then every joint without a
// column below gets the girder that passes through it (the first story in
// order, the first beam of its list), then for every beam its
// c-c length and plan outlines, its supports and net length, the cut of its
// outlines at the supports, its solid and its display attributes. The steps
// run over all beams before the next step begins, since a beam's cut needs
// the outlines of the beams it meets. Joints are found through a grid of
// the building's joints for the time of the run, so the work grows with the
// number of members, not with its square.
//
// Members that cannot be completed soundly are listed, one line each, with
// the story and the member's name: a beam whose ends coincide, a beam
// without a section or with a section of no width or depth, a beam with no
// support at either end, two beams between the same two joints. They stay
// in the model; their outlines and solids are left out where the geometry
// gives none.
#include <vector>

#include "CString.h"

class CKT_Beam;
class CKT_Model;

// Answers the number of beams completed; problems gets one line per member
// found wanting, and problem_beams (when given) the beam of each line.
long complete_beams(CKT_Model& building, std::vector<CString>& problems,
                    std::vector<const CKT_Beam*>* problem_beams = nullptr);
