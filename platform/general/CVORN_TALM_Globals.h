#pragma once
// The model-wide RC design defaults, one set for the process: the column
// parameters, and the girder and beam parameters of the bottom story (the
// ground beams) and of the stories above it. A story takes a copy of them
// when the building sets up its design parameters.
//
// The records in order: the column record, then the beam records girder
// bottom, beam bottom, girder upper, beam upper.
//
// Defaults: columns as a new column record (#8 main bars, #4 ties at 10/10/15
// cm). Girders: spacing limits 20 cm at the ends and 10 cm in the middle,
// end zones of 2 × depth and 0.25 × clear span, girder bar limits; beams:
// 20 and 15 cm, end zones 0 × depth and 0.25 × clear span, beam bar limits.
// Bars of the ground beams: girders #8 main, #4 stirrups, #5 waist bars,
// beams #7, #4, #4; of the upper stories: girders #7, #4, #4, beams #6, #3,
// #3.
#include "CKT_Parameter_RC_Beam.h"
#include "CKT_Parameter_RC_Column.h"

class CVORN_TALM_Globals {
public:
    enum { GIRDER_BOTTOM = 0, BEAM_BOTTOM = 1, GIRDER_UPPER = 2, BEAM_UPPER = 3, BEAM_RECORD_COUNT = 4 };

    static CVORN_TALM_Globals* get();

    CKT_Parameter_RC_Column& get_Parameter_RC_Column() { return mo_Column; }
    // The girder (beam) defaults of the bottom story when bottom is non-zero,
    // else of the upper stories.
    CKT_Parameter_RC_Beam& get_Parameter_RC_Girder(int bottom) { return mo_Beams[bottom ? GIRDER_BOTTOM : GIRDER_UPPER]; }
    CKT_Parameter_RC_Beam& get_Parameter_RC_Beam(int bottom) { return mo_Beams[bottom ? BEAM_BOTTOM : BEAM_UPPER]; }
    // Beam record i in the order above; null outside 0 .. 3.
    CKT_Parameter_RC_Beam* get_Parameter_RC_Beam_Record(int i);

    // Every record back to its default.
    void reset();

private:
    CVORN_TALM_Globals() { reset(); }

    CKT_Parameter_RC_Column mo_Column;
    CKT_Parameter_RC_Beam mo_Beams[BEAM_RECORD_COUNT];
};
