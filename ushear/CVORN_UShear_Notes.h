#pragma once
// What a story-shear run writes down besides the numbers on its members'
// records: the worked examples of the columns its command names (the report
// prints them after the frames' tables) and its warnings, in the order met
// (the report and the progress output list them). The run's own, part of
// its result (story_shear::Result): the passes of its frames, joints and
// columns append to it.
#include <vector>

#include "CString.h"

struct CVORN_UShear_Notes {
    CString mo_Detail;
    std::vector<CString> mo_Warnings;
};
