/*
 * Adds a name and a direction arrow for the visible frame lines of a building to a display list.
 * draw_frame_labels checks the switch and the visibility, then draw_label lays out one frame at z
 * = 0 along its own axes. Colours are set after drawing, from an index noted before it, so the
 * name and the arrow each need their own index.
 */
#include "frame_labels.h"

#include "CKT_Building.h"
#include "CKT_Frame.h"
#include "CKT_Structure_DisplayOption.h"
#include "display_list.h"

namespace {

// A colour of the parameters (0x00BBGGRR) as three fractions.
void colour_of(uint32_t colour, float rgb[3]) {
    // Red is the low byte: 0x00FF8000 gives red 0, green 128/255 and blue 1.
    rgb[0] = static_cast<float>(colour & 0xFFu) / 255.0f;
    rgb[1] = static_cast<float>((colour >> 8) & 0xFFu) / 255.0f;
    rgb[2] = static_cast<float>((colour >> 16) & 0xFFu) / 255.0f;
}

void draw_label(CKT_Frame& frame, const CKT_Parameters_Frame& p, display_list& list) {
    MKT_Vector3d u, v, w;
    frame.get_UVW(&u, &v, &w);
    // Flattens the axes into the plan; a frame whose axis then fails to unitize gets no label.
    u.z = 0;
    w.z = 0;
    if (!u.unitize() || !w.unitize()) return;
    const MKT_Vector3d base(frame.get_start().x, frame.get_start().y, 0.0);
    const size_t first = list.items().size();
    float rgb[3];

    // The name, its right end at the label's start offset, lying in the plan.
    const MKT_ReferencePlane plane(base + p.md_Str_Start * u, u, -w);
    list.draw_text(frame, frame.get_name(), plane, p.md_Str_Size[0], p.md_Str_Size[1], 8);
    colour_of(p.mu_Str_Color, rgb);
    list.set_colour(first, rgb);

    // The arrow: its shaft between the two offsets, its head at the end.
    const size_t arrow = list.items().size();
    const MKT_Vector3d tail = base + p.md_Arrow_Start * u;
    const MKT_Vector3d tip = base + p.md_Arrow_End * u;
    // With u = (1, 0, 0), base at the origin, md_Arrow_End = -2 and md_Arrow_H = 0.5, the tip is
    // at x = -2 and the back of the head at x = -2.5.
    const MKT_Vector3d back = tip - p.md_Arrow_H * u;
    const MKT_Vector3d side = 0.5 * p.md_Arrow_W * w;
    list.draw_polyline(frame, {tail, tip});
    list.draw_polyline(frame, {back + side, tip, back - side, back + side});
    colour_of(p.mu_Arrow_Color, rgb);
    list.set_colour(arrow, rgb);
}

}  // namespace

void draw_frame_labels(CRecord* root, display_list& list) {
    auto* building = dynamic_cast<CKT_Building*>(root);
    const CKT_Structure_DisplayOption* options = CKT_Structure_DisplayOption::get();
    if (!building || !options || !building->is_visible()) return;
    const size_t label = CKT_Structure_DisplayOption::Label;
    if (options->mo_Frame.size() <= label || !options->mo_Frame[label]) return;
    if (!building->get_Frames().is_visible()) return;
    const CKT_Parameters_Frame& p = CKT_Frame::get_parameters();
    for (CKT_Frame* frame : building->get_Frames().get_list())
        if (frame && frame->is_visible()) draw_label(*frame, p, list);
}
