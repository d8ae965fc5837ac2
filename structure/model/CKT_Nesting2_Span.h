#pragma once
// Outline of a drawn beam span for the second way of placing beam drawings on
// a sheet: polyline 0 is the upper edge, polyline 1 the lower edge, both in
// sheet coordinates. A drawing's outline is the concatenation of its spans'
// outlines; nesting then moves the whole outline with its drawing.
#include <array>
#include <vector>

#include "MKT_Vector3d.h"

class CKT_Nesting2_Span {
public:
    // Polyline 0 (upper edge) and polyline 1 (lower edge), points in order.
    std::array<std::vector<MKT_Vector3d>, 2> ply;

    CKT_Nesting2_Span() = default;

    // Appends the points in order to polyline `index`; an index other than 0
    // or 1 throws std::out_of_range and changes nothing.
    void add_ply(long index, const std::vector<MKT_Vector3d>& points);
    // Appends the other outline's polyline 0 to polyline 0 and its polyline 1
    // to polyline 1. A null outline adds nothing; an outline may be appended
    // to itself (each polyline then holds its points twice).
    void append_ply(CKT_Nesting2_Span* other);
    // Adds the offset to every point of both polylines.
    void move(MKT_Vector3d offset);
    // Empties both polylines.
    void reset();
};
