#pragma once
// The address of one bar bundle of a drawn column section: the kind of
// drawing it belongs to (0 none; 1 a circular drawing, index 1 is the bundle
// number; 3 a rectangular drawing, index 1 is the face - 0 bottom, 1 left,
// 2 top, 3 right - and index 2 the position along it), and the bundle's
// centre in world coordinates.
#include <cstdint>

#include "MKT_Vector3d.h"

class CBundlePos {
public:
    // Kind 0 at the origin; the indices are set with the kind.
    CBundlePos() = default;

    // Kind 1, or kind 3 with both indices at least 0.
    int is_ready() const;
    // Only a rectangular-drawing address (kind 3) equals another, when both
    // indices match; a circular one never does.
    int is_equal(const CBundlePos& other) const;
    void reset() { ml_Kind = 0; }

    int32_t ml_Kind = 0;
    MKT_Vector3d mo_Point;
    int32_t ml_Index1 = -1;
    int32_t ml_Index2 = -1;
};
