#pragma once
// What the bench programs of the designed synthetic building's beam drawings
// share: the least wall time of a few runs, and the building set up from
// MODEL.e2k FORCES.s3d BLOCK.txt [RUNS] (bench/make_synthetic_e2k.py,
// bench/make_synthetic_s3d.py and bench/beam_drawings/make_drawing_block.py
// for the same building): imported, its S3D forces attached, every RC beam
// designed and one beam drawing per beam line and story read from the block
// and its spans related to their RC beams.
#include <functional>
#include <vector>

#include "CKT_Building.h"

class CKT_DrawBeams;
class CKT_DrawCtl_Beam;

namespace vorn_bench {

// The least wall time (s) of `runs` runs of work.
double least(int runs, const std::function<void()>& work);

struct DrawnBuilding {
    CKT_Building building;
    int runs = 3;                          // RUNS, 3 when not given
    long beams = 0;                        // RC beams
    long designed = 0;                     // of them designed
    std::vector<CKT_DrawBeams*> drawings;  // the drawings read from the block
    long spans = 0;                        // their spans

    CKT_DrawCtl_Beam& control();

    // Sets the building up from main's arguments: 0, or, with the usage or
    // the reason on stderr, the status main returns (2 for the usage, 1 for
    // a failure).
    int set_up(int argc, char** argv);
};

}  // namespace vorn_bench
