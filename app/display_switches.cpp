/*
 * Tables that tie menu-like labels to the display options they change, with the functions that
 * read and set them. Each switch holds a function that, given one view's options, returns the
 * address of the int to read or write, so the same entry serves every view. Reading asks the first
 * view alone, while setting writes to all the views, which keeps that one answer good for the
 * rest. The rebar choices instead point at values shared by all views, so they are written once
 * and then passed through each view's profile_io.
 */
#include "display_switches.h"

#include "CKT_Structure_DisplayOption.h"
#include "CViewKT_VORN.h"

namespace {

int* frame_labels(CKT_Structure_DisplayOption& o) {
    // The vector may be shorter than the Label slot, so it is grown with zeros (off) first; even a
    // mere read through display_switch_on can lengthen it. Use the pointer at once: a later resize
    // of mo_Frame may leave it dangling.
    const size_t label = CKT_Structure_DisplayOption::Label;
    if (o.mo_Frame.size() <= label) o.mo_Frame.resize(label + 1, 0);
    return &o.mo_Frame[label];
}

}  // namespace

const std::vector<display_switch>& display_switches() {
    static const std::vector<display_switch> switches = {
        {"1.4 構架編號", frame_labels},
        {"2.1 joint.point", [](CKT_Structure_DisplayOption& o) { return &o.joint.point; }},
        {"3.1 柱 Name", [](CKT_Structure_DisplayOption& o) { return &o.mbColumn_Name; }},
        {"3.2 柱 配筋", [](CKT_Structure_DisplayOption& o) { return &o.mbColumn_Rebar; }},
        {"4.1 梁 Name", [](CKT_Structure_DisplayOption& o) { return &o.mbBeam_Name; }},
        {"4.2 梁 配筋", [](CKT_Structure_DisplayOption& o) { return &o.beam.rebar.on; }},
        {"6.3 牆 1-Line", [](CKT_Structure_DisplayOption& o) { return &o.mbWall_Line; }},
        {"6.4 牆 2D", [](CKT_Structure_DisplayOption& o) { return &o.mbWall_2D; }},
        // What the time-history step drawing shows besides the members.
        {"7.1 地面 Grid", [](CKT_Structure_DisplayOption& o) { return &o.mbGround_Grid; }},
        {"8.1 Isolator Line", [](CKT_Structure_DisplayOption& o) { return &o.mbIsolator_Line; }},
        {"8.2 Isolator 3D", [](CKT_Structure_DisplayOption& o) { return &o.mbIsolator_3D; }},
    };
    return switches;
}

bool display_switch_on(const std::vector<CViewKT_VORN*>& views, const display_switch& s) {
    // With no views, or no options on the first, the switch reads as off.
    if (views.empty() || !views.front()->get_display_option()) return false;
    return *s.of(*views.front()->get_display_option()) != 0;
}

void set_display_switch(const std::vector<CViewKT_VORN*>& views, const display_switch& s, bool on) {
    for (CViewKT_VORN* view : views) {
        CKT_Structure_DisplayOption* options = view->get_display_option();
        if (!options) continue;
        *s.of(*options) = on ? 1 : 0;
        // Comes after the write, so that profile_io sees the new value.
        options->profile_io(view->get_style(), 1);
    }
}

const std::vector<rebar_choice>& rebar_choices() {
    using O = CKT_Structure_DisplayOption;
    // Plain pointers, not member pointers: these are static members, so no options object is
    // needed to reach them.
    static const std::vector<rebar_choice> choices = {
        {"3.3 柱配筋量", &O::mn_Column_Rebar_Type, &O::mo_Column_Rebar_Types},
        {"4.3 梁配筋量", &O::mn_Beam_Rebar_Type, &O::mo_Beam_Rebar_Types},
    };
    return choices;
}

void set_rebar_choice(const std::vector<CViewKT_VORN*>& views, const rebar_choice& c, long index) {
    *c.value = index;
    // The quantity is one for every view; each view's section keeps it.
    for (CViewKT_VORN* view : views)
        if (CKT_Structure_DisplayOption* options = view->get_display_option())
            options->profile_io(view->get_style(), 1);
}
