#pragma once
// A rectangle of sheet area for placing drawings: its upper-right and
// lower-left corners. compare answers whether a box of other's size can be
// placed inside this one.
#include "MKT_Vector3d.h"

class CVORN_Rect_Nesting {
public:
    MKT_Vector3d mo_UR;  // upper-right corner
    MKT_Vector3d mo_LL;  // lower-left corner

    double width() const { return mo_UR.x - mo_LL.x; }
    double height() const { return mo_UR.y - mo_LL.y; }
    // Positive when other fits inside this rectangle (its width and height
    // no larger than this one's, this one not degenerate), else 0.
    int compare(const CVORN_Rect_Nesting& other) const {
        if (width() < 0.0 || height() < 0.0) return 0;
        return other.width() <= width() && other.height() <= height() ? 1 : 0;
    }
};
