#pragma once
// One pass of a beam drawing's continuous elevation from an empty drawing
// (no second pass for texts that found no room), for the tests that look at
// what a pass drew or at the layout's working state after it.
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Layout.h"

inline void draw_elevation_pass(CKT_DrawBeams_Layout& layout) {
    layout.get_drawing().empty();
    layout.draw_elevation_pass();
}

inline void draw_elevation_pass(CKT_DrawBeams& drawing) {
    CKT_DrawBeams_Layout layout(drawing);
    draw_elevation_pass(layout);
}
