#pragma once
// One row of beam drawings being laid out on sheets: its extent and the
// pieces placed in it, left to right. The nesting of the beam drawing
// controller packs drawings into rows and stacks the rows on sheets; the
// building's drawing generation lays out its own rows with the same record.
//
// A row is opened with left and right 0, bottom the largest double and top
// the most negative one, so that the first entry sets both. The row does not
// own its drawings: whoever made them places them on a sheet or frees them.
#include <limits>
#include <vector>

#include "MKT_Vector3d.h"

class CKT_DrawBeams;

class CLocal_Row {
public:
    // One placed piece: its reference point, the range it takes (in the
    // drawing's own coordinates) and the drawing.
    struct Entry {
        MKT_Vector3d mo_Reference;
        double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
        CKT_DrawBeams* mp_DrawBeams = nullptr;
    };

    double left = 0.0;
    double right = 0.0;
    double bottom = std::numeric_limits<double>::max();
    double top = -std::numeric_limits<double>::max();
    std::vector<Entry> entries;

    // Appends the drawing of every entry, in placing order.
    void inq_DrawBeams(std::vector<CKT_DrawBeams*>& out) const {
        for (const Entry& e : entries) out.push_back(e.mp_DrawBeams);
    }
    // Whether the row holds no entry yet.
    bool empty() const { return entries.empty(); }
    // Widens bottom and top to take y0 .. y1.
    void widen_y(double y0, double y1) {
        if (y0 < bottom) bottom = y0;
        if (y1 > top) top = y1;
    }
};
