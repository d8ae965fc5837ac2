#pragma once
// One beam end in the joint-shear check: its bars, its probable moment and
// the report lines of their computation. Areas in cm2, moments in kgf-cm.
#include "CString.h"

class CVORN_Check_BCShear_BEnd {
public:
    CVORN_Check_BCShear_BEnd() { init(); }
    // Clears the values of a computation for a new frame; the text and the
    // seismic moment, which the force reader sets, stay.
    void init();

    CString mo_Text;
    double md_As_Top;
    double md_As_Bot;
    double md_Spare_1;  // part of the record's layout; nothing sets them
    double md_Spare_2;
    double md_Depth_Eff;  // effective depth of the probable moment (cm)
    // The larger of |M2| and |M3| of the seismic load at this end's station.
    double md_M_Seismic = 0.0;
    double md_Mp;  // probable moment
};
