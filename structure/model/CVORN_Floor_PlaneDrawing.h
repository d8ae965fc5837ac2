#pragma once
// The drawable records of one story's (or one frame line's) plan drawing,
// gathered for the plan and frame drawing exports: twelve lists of records
// that the members own (curves, display names, solids); the lists own none
// of them. All empty when made.
#include <array>
#include <vector>

class CRecord;

class CVORN_Floor_PlaneDrawing {
public:
    enum {
        GIRDER_LINES = 0,
        GIRDER_OUTLINES = 1,
        GIRDER_NAMES = 2,
        BEAM_LINES = 3,
        BEAM_OUTLINES = 4,
        BEAM_SOLIDS = 5,
        BEAM_NAMES = 6,
        COLUMN_LINES = 7,
        COLUMN_NAMES = 8,
        COLUMN_OUTLINES_ABOVE = 9,
        COLUMN_OUTLINES = 10,
        COLUMN_SOLIDS = 11,
        LIST_COUNT = 12,
    };

    std::array<std::vector<CRecord*>, LIST_COUNT> mo_Lists;
};
