#pragma once
// The story-shear data of one column in one frame: its top end (at the
// joint above), its bottom end and its section seen from the frame.
#include "CVORN_UShear_CEnd.h"
#include "CVORN_UShear_Member_Line.h"

class CVORN_UShear_Column : public CVORN_UShear_Member_Line {
public:
    CVORN_UShear_Column() { init(); }
    // Clears both ends and the section values; the head word stays.
    void init();

    CVORN_UShear_CEnd mo_End_J;  // top
    CVORN_UShear_CEnd mo_End_I;  // bottom
    double md_B;                 // width across the frame (cm)
    double md_H;                 // depth along the frame (cm)
    // I about the push axis over the story height: the EI/L algorithm splits
    // a joint's beam moment between the columns above and below in this ratio.
    double md_I_L;
};
