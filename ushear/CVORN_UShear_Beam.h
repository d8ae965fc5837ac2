#pragma once
// The story-shear data of one beam in one frame. Which end is left or right
// in the frame is the beam's own business.
#include "CVORN_UShear_BEnd.h"
#include "CVORN_UShear_Member_Line.h"

class CVORN_UShear_Beam : public CVORN_UShear_Member_Line {
public:
    // Clears both ends for a new calculation; the head word stays.
    void init();

    CVORN_UShear_BEnd mo_End_I;
    CVORN_UShear_BEnd mo_End_J;
};
