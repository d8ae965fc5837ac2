#pragma once
// Where the texts of a plane drawing go: each name beside its member's line
// with a clear gap, each label off every line, no two texts touching. Works
// in the drawing's x-y plane (drawing cm); the texts are the writer's copies.
#include <vector>

#include "MKT_Vector3d.h"

class CKT_String;

namespace plane_drawing {

struct Segment {
    double x0, y0, x1, y1;
};

struct Label {
    enum Kind {
        ALONG,   // a member's name: centred beside the host line, reading along it
        AROUND,  // a label of a point (a column's name): in the first free corner around the anchor
        LEFT,    // a level's label: ending left of the anchor, centred on its height
    };
    CKT_String* text = nullptr;
    Kind kind = AROUND;
    MKT_Vector3d anchor;  // AROUND and LEFT; ALONG takes the host's height
    Segment host{};       // ALONG
    double clear = 0.0;   // ALONG: how far off the host the member reaches (half its width)
};

// Places the labels in order, each on the first free spot: no line of lines
// and no text placed before it within gap of its box, and not inside an
// area (a closed outline, convex: a column's section). A label with no free
// spot within reach keeps the first one tried; the answer counts them.
// ALONG: centred at half, then 0.4, 0.6, 0.3, 0.7, 0.2, 0.8 of the host, on
// its left, then its right, half the text height plus gap off the member's
// edge (clear off the line), then
// further out by half text heights. AROUND: a corner of the box gap + k half
// heights off the anchor in x and y (upper right, upper left, lower right,
// lower left), then right, left, above, below. LEFT: the box's right edge
// gap + k half heights left of the anchor, then as AROUND.
long place_labels(std::vector<Label>& labels, const std::vector<Segment>& lines,
                  const std::vector<std::vector<MKT_Vector3d>>& areas, double gap);

}  // namespace plane_drawing
