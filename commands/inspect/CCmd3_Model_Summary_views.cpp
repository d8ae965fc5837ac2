// "Model_Summary views": the model views, each with its style and its
// display switches, the active one marked, then the stories and frame lines
// shown, the members hidden, and how many commands have changed the model
// since the program started (a command that only shows or exports leaves
// the count as it was).
#include "CCmd3_Model_Summary.h"

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Model.h"
#include "CKT_Structure_DisplayOption.h"
#include "CKT_Wall.h"
#include "KTUI_view.h"

namespace {

using Options = CKT_Structure_DisplayOption;

// The switches by their profile keys (those without one by the name they
// would have), in the order of the display-option table.
struct named_switch {
    // Printed as it is, after a space, in either the on or the off list.
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // result is read as a truth value: zero puts the name in the off list, any other number in the
    // on list.
    int (*value)(const Options& o);
};

// The print follows this order within both lists. A switch missing from the table appears in
// neither list, so a new display option needs its own row here to be seen in the summary.
const named_switch kSwitches[] = {
    {"item.display", [](const Options& o) { return o.inq_item_display(); }},
    {"rebar.display", [](const Options& o) { return o.inq_rebar_display(); }},
    {"mb_Plan", [](const Options& o) { return o.mb_Plan; }},
    {"ID_DrawCtl_Beam", [](const Options& o) { return o.mo_DrawCtl[Options::DrawCtl_Beam]; }},
    {"ID_DrawCtl_Column", [](const Options& o) { return o.mo_DrawCtl[Options::DrawCtl_Column]; }},
    {"Frame_Geometry", [](const Options& o) { return o.mo_Frame[Options::Geometry]; }},
    {"Frame_Label", [](const Options& o) { return o.mo_Frame[Options::Label]; }},
    {"Floor_Geometry", [](const Options& o) { return o.mo_Floor[Options::Geometry]; }},
    {"mbLine_Release", [](const Options& o) { return o.mbLine_Release; }},
    {"mbBeam_Line", [](const Options& o) { return o.mbBeam_Line; }},
    {"mbBeam_2D", [](const Options& o) { return o.mbBeam_2D; }},
    {"mbBeam_3D", [](const Options& o) { return o.mbBeam_3D; }},
    {"mbBeam_Name", [](const Options& o) { return o.mbBeam_Name; }},
    {"beam.rebar.on", [](const Options& o) { return o.beam.rebar.on; }},
    {"mbBeam_Mark_DrawBeams", [](const Options& o) { return o.mbBeam_Mark_DrawBeams; }},
    {"mbBeam_Rebar_Title", [](const Options& o) { return o.mbBeam_Rebar_Title; }},
    {"beam.group.on", [](const Options& o) { return o.beam.group.on; }},
    {"beam.IJ.direction", [](const Options& o) { return o.beam.IJ.direction; }},
    {"beam.union_.member", [](const Options& o) { return o.beam.union_.member; }},
    {"beam.reduce_End_Moment_Factor.on", [](const Options& o) { return o.beam.reduce_End_Moment_Factor.on; }},
    {"mbColumn_Line", [](const Options& o) { return o.mbColumn_Line; }},
    {"mbColumn_2D", [](const Options& o) { return o.mbColumn_2D; }},
    {"mbColumn_2D_Higher_Floor", [](const Options& o) { return o.mbColumn_2D_Higher_Floor; }},
    {"mbColumn_3D", [](const Options& o) { return o.mbColumn_3D; }},
    {"mbColumn_Name", [](const Options& o) { return o.mbColumn_Name; }},
    {"mbColumn_Rebar", [](const Options& o) { return o.mbColumn_Rebar; }},
    {"column.group.on", [](const Options& o) { return o.column.group.on; }},
    {"column.material.on_RC", [](const Options& o) { return o.column.material.on_RC; }},
    {"column.material.on_ST", [](const Options& o) { return o.column.material.on_ST; }},
    {"mbBrace_Line", [](const Options& o) { return o.mbBrace_Line; }},
    {"mbBrace_2D", [](const Options& o) { return o.mbBrace_2D; }},
    {"mbBrace_3D", [](const Options& o) { return o.mbBrace_3D; }},
    {"mbBrace_Name", [](const Options& o) { return o.mbBrace_Name; }},
    {"mbWall_Line", [](const Options& o) { return o.mbWall_Line; }},
    {"mbWall_2D", [](const Options& o) { return o.mbWall_2D; }},
    {"mbWall_3D", [](const Options& o) { return o.mbWall_3D; }},
    {"mbWall_Name", [](const Options& o) { return o.mbWall_Name; }},
    {"mbGround_Grid", [](const Options& o) { return o.mbGround_Grid; }},
    {"mbIsolator_Line", [](const Options& o) { return o.mbIsolator_Line; }},
    {"mbIsolator_3D", [](const Options& o) { return o.mbIsolator_3D; }},
    {"mbObjectEdge", [](const Options& o) { return o.mbObjectEdge; }},
    {"mbExtrusion", [](const Options& o) { return o.mbExtrusion; }},
    {"joint.point", [](const Options& o) { return o.joint.point; }},
    {"joint.model", [](const Options& o) { return o.joint.model; }},
    {"joint.girder", [](const Options& o) { return o.joint.girder; }},
    {"joint.column_up", [](const Options& o) { return o.joint.column_up; }},
    {"joint.column_down", [](const Options& o) { return o.joint.column_down; }},
    {"joint.beams_IEnd", [](const Options& o) { return o.joint.beams_IEnd; }},
    {"joint.beams_JEnd", [](const Options& o) { return o.joint.beams_JEnd; }},
    {"UShear_Plastic_Hinge.on", [](const Options& o) { return o.UShear_Plastic_Hinge.on; }},
};

}  // namespace

// Puts together three parts: a block per view from the switch table, the stories and frame lines
// that are visible, and the counts of members and model changes. Only the first part depends on
// the views; the rest reads the building and the manager, and is printed even when there is no
// view at all.
CString CCmd3_Model_Summary::views_summary(CKT_Model& building) {
    const std::vector<KTUI_View*> views = KTUI_get_views();
    // Used only to compare addresses; with no active view nothing matches and no block is marked.
    const KTUI_View* active = KTUI_get_active_view();
    CString text;
    text.Format("Views: %ld\n", static_cast<long>(views.size()));
    for (const KTUI_View* view : views) {
        text.AppendFormat("  %s%s\n", view->get_view_style().GetString(), view == active ? " (active)" : "");
        // The view hands out its options through a more general type. A view whose options are of
        // another type, or null, gives a null pointer here and keeps just its style line.
        const auto* options = dynamic_cast<const Options*>(view->get_display_option());
        if (!options) continue;
        CString on, off;
        // Both branches are CString variables, so the conditional yields the chosen variable
        // itself and AppendFormat changes it in place. Every switch therefore lands in exactly one
        // of the two lists.
        for (const named_switch& s : kSwitches) (s.value(*options) ? on : off).AppendFormat(" %s", s.name);
        // Each name brings its own leading space, which is why the format has none after the colon
        // and why the word for an empty list starts with one: "on: mb_Plan mbBeam_2D", "off:
        // none".
        text.AppendFormat("    on:%s\n    off:%s\n", on.IsEmpty() ? " none" : on.GetString(),
                          off.IsEmpty() ? " none" : off.GetString());
    }
    CString stories, frames;
    // Two levels decide: with the whole collection of stories hidden, none is listed, whatever the
    // stories' own flags say. The dummy base is left out even when visible.
    if (building.get_Floors().is_visible())
        for (CKT_Floor* story : building.get_Floors().get_list())
            if (story && !story->is_dummy_base() && story->is_visible())
                stories.AppendFormat(" %s", story->get_name().GetString());
    // Frame lines are judged by their own flag alone; there is no test of the collection as there
    // is for the stories.
    for (CKT_Frame* frame : building.get_Frames().get_list())
        if (frame && frame->get_mmVisible()) frames.AppendFormat(" %s", frame->get_name().GetString());
    text.AppendFormat("  stories shown:%s\n", stories.IsEmpty() ? " none" : stories.GetString());
    text.AppendFormat("  frames shown:%s\n", frames.IsEmpty() ? " none" : frames.GetString());
    // The members of every story that are hidden themselves (a hidden
    // story hides its members without changing theirs).
    long members = 0, hidden = 0;
    // A generic lambda, because the four collections are of different types; their records are
    // handled through the common base CRecord. It adds to the totals outside it, so they run on
    // over all stories and kinds. Null entries count in neither total.
    auto count = [&](auto& records) {
        for (CRecord* r : records.get_list())
            if (r) {
                ++members;
                // Adds 1 for a record whose own flag is off. A story with 3 columns and 2 beams,
                // one beam hidden, brings members to 5 and hidden to 1.
                hidden += r->get_mmVisible() ? 0 : 1;
            }
    };
    // Unlike the list of stories shown, this takes in hidden stories and the dummy base, so the
    // total can be larger than the members of the stories listed above.
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        if (!story) continue;
        count(story->get_Columns());
        count(story->get_Beams());
        count(story->get_Braces());
        count(story->get_Walls());
    }
    text.AppendFormat("  members hidden: %ld of %ld\n", hidden, members);
    // Kept by the manager, not by this building, so it does not start again with another model.
    text.AppendFormat("  commands that changed the model: %lu\n", CKTUI_Manager::get()->model_change_count());
    return text;
}
