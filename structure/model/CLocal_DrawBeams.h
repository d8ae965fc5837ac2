#pragma once
// One continuous-beam drawing placed in a row of a beam sheet: a reference
// point (the left joint of its first span), the extent of the placed piece
// in the drawing's own coordinates, and the drawing (not owned).
#include "MKT_Vector3d.h"

class CKT_DrawBeams;

class CLocal_DrawBeams {
public:
    CLocal_DrawBeams() = default;

    MKT_Vector3d mo_Point;
    double md_X_Min = 0.0;
    double md_Y_Min = 0.0;
    double md_X_Max = 0.0;
    double md_Y_Max = 0.0;
    CKT_DrawBeams* mp_DrawBeams = nullptr;
};
