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

// A rectangle along the axes: lower left x0, y0, upper right x1, y1.
struct Rect {
    double x0, y0, x1, y1;
};

// The sheet a drawing is printed on. The frame is the sheet of the drawing
// settings (width x height cm), grown in both directions alike when the
// drawing does not fit it; the drawing is printed at the first preferred
// scale 1:N (CKT_DrawCtl_Drawing::fit_scale's list) at which the frame fits
// the paper (A1). Within the frame: 30 mm printed (3 N cm) left, right and
// above the members, for the labels and a border; below them the same, and
// below that the title, its baseline the settings' height above the
// frame's bottom but never less than one text height. The members stand
// centred across the frame and, with the title, centred in its height; the
// title is centred under them. The labels stand within the frame 10 mm off
// its sides and top and 10 mm above the title.
struct Sheet {
    double scale = 0.0;
    Rect frame{};
    Rect labels{};
    MKT_Vector3d title;  // the title's bottom centre
};
// members: what the lines of the drawing span; name_above_bottom: the
// title's height above the frame's bottom (cm); text_height: the title's
// height at 1:1 (cm; N times that at 1:N).
Sheet lay_out_sheet(const Rect& members, double sheet_width, double sheet_height, double name_above_bottom,
                    double text_height);

struct Label {
    enum Kind {
        ALONG,   // a member's name: centred beside the host line, reading along it
        AROUND,  // a label of a point (a column's name): in the first free corner around the anchor
        LEFT,    // a level's label: ending left of the anchor, centred on its height
        NEAR,    // a member's rebar text: beside the host at the anchor's station, reading along reading
    };
    CKT_String* text = nullptr;
    Kind kind = AROUND;
    MKT_Vector3d anchor;  // AROUND and LEFT; ALONG takes the host's height
    Segment host{};       // ALONG, NEAR
    double clear = 0.0;   // ALONG, NEAR: how far off the host the member reaches (half its width)
    MKT_Vector3d reading{1, 0, 0};  // NEAR: the text's baseline
    double side = 1.0;    // NEAR: the side of the host tried first (+1 left of it, -1 right)
    bool optional = false;  // left out when no spot is free (dropped), rather than kept on the first
    bool dropped = false;   // set by place_labels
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
// gap + k half heights left of the anchor, then as AROUND. NEAR: the box's
// near edge clear + gap + k half heights off the host at the anchor's
// station, on side, then the other side, then moved along the host by
// two text heights either way, up to twelve rings out. With inside, a
// spot is free only when the box with its gap lies within it. An optional
// label with no free spot is dropped: not placed, and no spot taken.
long place_labels(std::vector<Label>& labels, const std::vector<Segment>& lines,
                  const std::vector<std::vector<MKT_Vector3d>>& areas, double gap, const Rect* inside = nullptr);

}  // namespace plane_drawing
