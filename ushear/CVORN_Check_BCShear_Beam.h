#pragma once
// The joint-shear data of one beam in one frame.
#include <cstdint>

#include "CVORN_Check_BCShear_BEnd.h"
#include "CVORN_Check_BCShear_Member_Line.h"

class CVORN_Check_BCShear_Beam : public CVORN_Check_BCShear_Member_Line {
public:
    // Clears mb_Calculated and the values of both ends; the head word and
    // the texts stay.
    void init();

    int32_t mb_Calculated = 0;  // the ends have been computed for the current frame
    CVORN_Check_BCShear_BEnd mo_End_I;
    CVORN_Check_BCShear_BEnd mo_End_J;
};
