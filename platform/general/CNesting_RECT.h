#pragma once
// A box of the plane in whole centimetres: the commands that drag beam
// drawings about the sheets keep each sheet's and each drawing's box in one
// and ask which boxes overlap.
//
// Four 32-bit whole numbers in the layout of a Win32 RECT (left, top,
// right, bottom), "top" being the smaller y as in window coordinates: for
// the plane, left and top make the lower-left corner, right and bottom the
// upper-right. Two boxes overlap by IntersectRect's rule: only when they
// share area. Boxes that only touch along an edge or at a corner overlap
// nothing, nor does a box without area (a line, a point, the empty box).
#include <cstdint>

#include "MKT_Vector3d.h"

class CNesting_RECT {
public:
    // The empty box (0, 0, 0, 0).
    CNesting_RECT() = default;

    // The box of two corners given in any order. Each coordinate is rounded
    // to the nearest whole number (halves away from zero) and held within the
    // 32-bit range; so a click without movement gives a box without area. A
    // corner that is not finite gives the empty box.
    void set_data(const MKT_Vector3d& a, const MKT_Vector3d& b);
    // The lower-left corner.
    void get_pt_LL(double& x, double& y) const;
    // The lower-left corner (x1, y1), then the upper-right (x2, y2).
    void get_data(double& x1, double& y1, double& x2, double& y2) const;
    // Moves the box by d, each part rounded to a whole number as set_data
    // rounds; the box stays within the 32-bit range. A d that is not finite
    // moves nothing.
    void translate(const MKT_Vector3d& d);

    // Whether the box has no area (IsRectEmpty).
    bool is_empty() const { return right <= left || bottom <= top; }
    // Whether the two boxes share area (IntersectRect answers a non-empty box).
    bool overlaps(const CNesting_RECT& other) const;

    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
