#pragma once
// The nesting data of one drawn RC beam of a floor frame: the beam, the box
// of its one-span drawing seen from above (in frame drawing coordinates),
// its left and right end joints in frame coordinates divided by the drawing
// scale, and its place in the sheet layout (status 0 free, 1 engaged: placed
// in a sheet row, 2 married: joined to its neighbour's drawing).
#include <cstdint>

#include "MKT_Vector3d.h"

class CKT_Beam_RC;

class CKT_Nesting_Span {
public:
    enum { STATUS_FREE = 0, STATUS_ENGAGED = 1, STATUS_MARRIED = 2 };

    // Every field 0 but the beam, which the floor frame sets.
    CKT_Nesting_Span() = default;

    // Whether the box lies within a .. b in x.
    bool x_inside(double a, double b) const { return a <= mo_Box_Min.x && b >= mo_Box_Max.x; }
    // A span that is not free is reported ("nesting error"); the status is
    // set all the same.
    void set_status_engaged();
    // A span that is not engaged is reported ("error:set_status_married");
    // the status is set all the same.
    void set_status_married();

    CKT_Beam_RC* mp_Beam = nullptr;
    MKT_Vector3d mo_Box_Min;
    MKT_Vector3d mo_Box_Max;
    MKT_Vector3d mo_Left;
    MKT_Vector3d mo_Right;
    int32_t ml_Status = STATUS_FREE;
};
