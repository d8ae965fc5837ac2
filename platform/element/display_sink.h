#pragma once
// Where records draw. A record's disp_ele hands its primitives to the display
// sink installed on the calling thread: the program's view installs one that
// builds its display list, tests install one that records the calls. With no
// sink installed drawing does nothing, which is what a headless run wants.
//
// Each primitive comes with the record that draws it, so the sink can read
// the record's attribute (colour, line pattern and width, the 2-D switch of a
// CAttribute_Obj) and knows what a pick on the primitive hits.
#include <vector>

#include "CString.h"
#include "MKT_ReferencePlane.h"
#include "MKT_Vector3d.h"

class CRecord;

class display_sink {
public:
    virtual ~display_sink() = default;

    // Point markers of `size` pixels; `style` is the point record's display
    // code (0 a plain dot).
    virtual void draw_points(CRecord& owner, const std::vector<MKT_Vector3d>& points, double size, long style) = 0;
    // An open line through the points in order (a closed outline repeats its
    // first point).
    virtual void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) = 0;
    // A text laid in the plane's x-y plane, reading along its x axis. The
    // placement code says which point of the text's box lies at the plane's
    // origin (see CKT_String).
    virtual void draw_text(CRecord& owner, const CString& text, const MKT_ReferencePlane& plane, double width,
                           double height, long placement) = 0;
    // Filled triangles, three points each, drawn shaded in the owner's
    // colour (the faces of a solid). Sinks that draw no surfaces leave it.
    virtual void draw_triangles(CRecord& owner, const std::vector<MKT_Vector3d>& triangles) {
        (void)owner;
        (void)triangles;
    }
    // A drawing's next primitives stand for this record (a span, a bar: the
    // record marked when they were made); null when they stand for none and
    // after the drawing's last. Sinks that do not ask leave it.
    virtual void mark_primitives(CRecord* mark) { (void)mark; }
};

// A text of several lines ("\n" between them; a "\r" before it is no
// character) stands as lines one under the other, the first on top, each
// line `height` high and the next one kDisplayLinePitch heights lower.
inline constexpr double kDisplayLinePitch = 1.5;

// The box of a drawn text in its plane (lower left, upper right): its
// longest line's display columns times the character width by the height
// of its lines, placed by the placement code (columns of three codes: 1-3
// left, 4-6 centre, 7-9 right; within a column bottom, middle, top). A code
// outside 1 .. 9 counts as 1.
void display_text_box(const CString& text, double width, double height, long placement, double& x0, double& y0,
                      double& x1, double& y1);

// One line of a drawn text and its box in the text's plane: within the
// whole box, lines stand at its left edge, centred or at its right edge as
// the placement's column says.
struct display_text_line {
    CString text;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
// The lines of a drawn text, first on top; an empty line keeps its place
// (and has an empty box).
std::vector<display_text_line> display_text_lines(const CString& text, double width, double height,
                                                  long placement);

// The sink of the calling thread, null when none is installed.
display_sink* get_display_sink();
// Installs a sink on the calling thread (null removes it) and answers the one
// it replaces. The sink is not owned.
display_sink* set_display_sink(display_sink* sink);

