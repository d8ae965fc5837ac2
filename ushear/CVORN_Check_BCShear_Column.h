#pragma once
// The joint-shear data of one column in one frame.
#include <cstdint>

#include "CString.h"
#include "CVORN_Check_BCShear_CEnd.h"
#include "CVORN_Check_BCShear_Member_Line.h"

class CVORN_Check_BCShear_Column : public CVORN_Check_BCShear_Member_Line {
public:
    // Empties the text and clears the computed values; the head word and the
    // ends' seismic moments stay.
    void init();

    CString mo_Text;                     // report lines
    CVORN_Check_BCShear_CEnd mo_End_J;   // top
    CVORN_Check_BCShear_CEnd mo_End_I;   // bottom
    double md_Ve = 0.0;                  // (top moment + bottom moment) / clear height
    int32_t mb_Calculated = 0;
    double md_B = 0.0;  // dimension across the frame (cm)
    double md_H = 0.0;  // dimension along the frame (cm)
};
