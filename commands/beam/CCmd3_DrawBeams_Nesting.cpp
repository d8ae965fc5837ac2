/*
 * Lets the user select beam drawings with a window and drag them, either to move them or to put
 * copies at the new place. The shared base class takes a table of drawing rectangles at the start;
 * window selection, picking and the drag preview all work from that table. A press selects or
 * starts a drag, MSM() updates the drag point, and the release in LBU() makes copies or moves the
 * drawings and records a step. UNDO() takes steps back newest first, and CBS() passes the drawings
 * to beam_hand_over() and clears the steps.
 */
#include "CCmd3_DrawBeams_Nesting.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Model.h"
#include "KTUI_view_events.h"
#include "KTUI_preview.h"
#include "KTUI_profile.h"
#include "MessageService.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Duplicate, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Nesting, CCmd3)

namespace {

// The primitives of the beam boundary line and of the highlight line.
constexpr long kAttr_Boundary = 1, kAttr_Highlight = 18;

// Both commands store their tolerance under the same key, each in its own section. Infinity and
// NaN can be parsed as %lf too, so a value that is not finite is ignored and the current tolerance
// stays.
void translate_tolerance_io(const char* section, long io, double& tolerance) {
    if (io == 0) {
        double v = tolerance;
        if (ini_read(section, "md_Tol_Translate", "4.00000", nullptr, "%lf", &v) == 1 && std::isfinite(v))
            tolerance = v;
        return;
    }
    ini_write(section, "md_Tol_Translate", nullptr, "%lf", tolerance);
}

// A null point counts as the origin; z is 0, so drags have no height.
MKT_Vector3d plane_point(const double* p) { return MKT_Vector3d(p ? p[0] : 0, p ? p[1] : 0, 0); }

}  // namespace

// ---- shared -------------------------------------------------------------------------------

CCmd3_DrawBeams_Arrange::CCmd3_DrawBeams_Arrange() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    // Built once, from the drawings present at the start. Copies made later are not entered, so
    // they can be neither selected nor dragged in the same run.
    mo_Tables.build(mp_Control);
}

long CCmd3_DrawBeams_Arrange::DoCmd() {
    if (!mp_Building || !mp_Building->is_ready()) return KTUI_CMD_FINISHED;
    DLG();
    return KTUI_CMD_STAY;
}

// A dialog still open is destroyed first so that the rows are built anew. dlg_rows() is the place
// for a derived command's own rows, after the tolerance; the base adds none.
long CCmd3_DrawBeams_Arrange::DLG() {
    if (get_dlg_type() == 2) destroy_XTPDialog();
    dlg_init(2, 0, 1);
    dlg_item_Defbutton(203, "套用", 0);
    dlg_item_Defbutton(200, "新增", 1);
    dlg_item_Defbutton(201, "放棄", 0);
    dlg_item_Defbutton(202, "離開", 1);
    dlg_item_group("參數");
    dlg_item_length("移動誤差", md_Tol_Translate, -DBL_MAX, DBL_MAX, 1);
    dlg_rows();
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawBeams_Arrange::MSM(unsigned, double* point) {
    if (!mb_Drag) return 0;
    mo_Drag_Point = plane_point(point);
    redraw(0);
    return 1;
}

void CCmd3_DrawBeams_Arrange::draw() {
    if (!mb_Drag) return;
    const float color[3] = {static_cast<float>(md_Color[0]), static_cast<float>(md_Color[1]),
                            static_cast<float>(md_Color[2])};
    // The preview is the table rectangle shifted by the drag so far: from (100, 100) to (160, 130)
    // each one appears 60 further in x and 30 in y. Neither the table nor the drawings change
    // until the release.
    const double dx = mo_Drag_Point.x - mo_Drag_Start.x, dy = mo_Drag_Point.y - mo_Drag_Start.y;
    for (CKT_DrawBeams* drawing : dragged()) {
        double x1, y1, x2, y2;
        mo_Tables.drawing(drawing).get_data(x1, y1, x2, y2);
        KTUI_preview_rect(x1 + dx, y1 + dy, x2 + dx, y2 + dy, 0.0, color, 1);
    }
}

long CCmd3_DrawBeams_Arrange::MBD(unsigned, double*) {
    if (UNDO()) call_UIM_CMD("redraw 1 all");
    return 1;
}

long CCmd3_DrawBeams_Arrange::ABORT() {
    // Relies on UNDO() removing something whenever it returns 1; an override that returned 1
    // without doing so would keep this loop running for ever. The redraw follows because
    // Duplicate's UNDO() deletes copies without one.
    while (UNDO()) {
    }
    redraw(1);
    return 1;
}

std::vector<CKT_DrawBeams*> CCmd3_DrawBeams_Arrange::window_select(const double* point) {
    const double press[3] = {point ? point[0] : 0, point ? point[1] : 0, 0};
    // The end starts at the press point, so a window that is not drawn out has no extent.
    double end[3] = {press[0], press[1], 0};
    KTUI_track_window(press, end);
    CNesting_RECT window;
    window.set_data(MKT_Vector3d(press[0], press[1], 0), MKT_Vector3d(end[0], end[1], 0));
    std::vector<CKT_DrawBeams*> caught = mo_Tables.in_window(window);
    if (caught.empty()) redraw(0);
    return caught;
}

// The table narrows the choice to drawings near the point before beam_pick_drawing() tests them,
// so only drawings known to the table can be hit.
CKT_DrawBeams* CCmd3_DrawBeams_Arrange::pick_drawing(const double* point, bool spans) {
    const MKT_Vector3d at = plane_point(point);
    return beam_pick_drawing(mo_Tables.near(at, beam_pick_margin(at)), spans);
}

// Swaps one line attribute for the other and does not redraw; the caller does that. Each selection
// that was switched on has to be switched off with the same drawings before its list is cleared,
// or they would stay highlighted.
void CCmd3_DrawBeams_Arrange::highlight(const std::vector<CKT_DrawBeams*>& drawings, bool on) {
    for (CKT_DrawBeams* d : drawings) {
        if (on)
            d->change_attribute(kAttr_Boundary, kAttr_Highlight);
        else
            d->change_attribute(kAttr_Highlight, kAttr_Boundary);
    }
}

// The starting point and the table rectangle must move together: preview, picking and Nesting's
// hand-over read the table, not the drawing.
void CCmd3_DrawBeams_Arrange::move_drawing(CKT_DrawBeams* drawing, const MKT_Vector3d& d) {
    const MKT_Vector2d start = drawing->get_starting_point();
    drawing->set_starting_point(start.x + d.x, start.y + d.y);
    mo_Tables.drawing(drawing).translate(d);
}

// ---- Duplicate ----------------------------------------------------------------------------

CCmd3_DrawBeams_Duplicate::CCmd3_DrawBeams_Duplicate() { profile_io(0); }

CCmd3_DrawBeams_Duplicate::~CCmd3_DrawBeams_Duplicate() { profile_io(1); }

void CCmd3_DrawBeams_Duplicate::profile_io(long io) {
    static const char* const kSection = "CCmd3_DrawBeams_Duplicate";
    translate_tolerance_io(kSection, io, md_Tol_Translate);
    if (io == 0) {
        long v = mb_Be_Continuous_Beam;
        if (ini_read(kSection, "mb_Be_Continuous_Beam", "1", nullptr, "%ld", &v) == 1)
            mb_Be_Continuous_Beam = v ? 1 : 0;
        return;
    }
    ini_write(kSection, "mb_Be_Continuous_Beam", nullptr, "%ld", static_cast<long>(mb_Be_Continuous_Beam));
}

void CCmd3_DrawBeams_Duplicate::dlg_rows() { dlg_item_checkbox("轉為小梁", mb_Be_Continuous_Beam, 1); }

long CCmd3_DrawBeams_Duplicate::LBD(unsigned, double* point) {
    if (mb_Selection) {
        CKT_DrawBeams* hit = pick_drawing(point, false);
        // A press on a selected drawing starts the drag. Any other press, even on an unselected
        // drawing, drops the selection and goes on below to draw a new window with the same press.
        if (hit && std::find(mo_Selection.begin(), mo_Selection.end(), hit) != mo_Selection.end()) {
            mo_Drag_Start = mo_Drag_Point = plane_point(point);
            mb_Drag = 1;
            return KTUI_CMD_STAY;
        }
        mb_Selection = 0;
        if (!hit) mb_Drag = 0;
        highlight(mo_Selection, false);
        redraw(1);
        mo_Selection.clear();
    }
    const std::vector<CKT_DrawBeams*> caught = window_select(point);
    if (caught.empty()) {
        MessageBeep(MB_ICONWARNING);
        return KTUI_CMD_STAY;
    }
    mo_Selection.insert(mo_Selection.end(), caught.begin(), caught.end());
    mb_Selection = 1;
    highlight(caught, true);
    redraw(1);
    mb_Drag = 0;
    return KTUI_CMD_STAY;
}

long CCmd3_DrawBeams_Duplicate::LBU(unsigned, double* point) {
    if (!mb_Drag) return 0;
    if (point) mo_Drag_Point = plane_point(point);
    mb_Selection = 0;
    mb_Drag = 0;
    // Done before duplicate() runs, so that the copies are made from drawings with their normal
    // line attribute.
    highlight(mo_Selection, false);
    MKT_Vector3d d = mo_Drag_Point;
    d -= mo_Drag_Start;
    // A drag of exactly the tolerance counts. At 4.0, a move by (2, 3) has length 3.6 and is
    // refused, while (3, 4) has length 5 and is accepted. A refused drag also gives up the
    // selection here, unlike in Nesting.
    if (d.length() < md_Tol_Translate || mo_Selection.empty()) {
        MessageBeep(MB_ICONWARNING);
        mo_Selection.clear();
        redraw(1);
        return 1;
    }
    std::vector<CKT_DrawBeams*> batch;
    for (CKT_DrawBeams* drawing : mo_Selection) {
        // The copy goes on the sheet of its source for now; CBS() looks for the sheet under its
        // new place. A drawing without a sheet, or one whose duplicate() yields no CKT_DrawBeams,
        // is skipped and the others are still copied.
        CKT_DrawSheet_Beam* sheet = beam_drawing_sheet(*drawing);
        auto* copy = sheet ? dynamic_cast<CKT_DrawBeams*>(drawing->duplicate()) : nullptr;
        if (!copy) continue;
        const MKT_Vector2d start = copy->get_starting_point();
        copy->set_starting_point(start.x + d.x, start.y + d.y);
        CKT_DrawBeams_Editor(*copy).set_independent();
        if (mb_Be_Continuous_Beam) CKT_DrawBeams_Editor(*copy).set_to_continuous_beam();
        sheet->add_record(copy);
        copy->update();
        batch.push_back(copy);
    }
    // An empty batch would count as a step in DBM_Counter() and cost the user an undo that changes
    // nothing.
    if (!batch.empty()) mo_Batches.push_back(batch);
    mo_Selection.clear();
    redraw(1);
    return 1;
}

// The selection goes first, as it is newer than the last batch; the next call deletes that whole
// batch, so one release is one step. Deleting a batch does not redraw: MBD() and ABORT() do that.
long CCmd3_DrawBeams_Duplicate::UNDO() {
    if (DBM_Counter() == 0) return 0;
    if (mb_Selection || !mo_Selection.empty()) {
        mb_Selection = 0;
        mb_Drag = 0;
        highlight(mo_Selection, false);
        mo_Selection.clear();
        redraw(1);
        return 1;
    }
    if (mo_Batches.empty()) return 0;
    for (CKT_DrawBeams* copy : mo_Batches.back()) CRecord::del_record(copy);
    mo_Batches.pop_back();
    return 1;
}

long CCmd3_DrawBeams_Duplicate::CBS() {
    if (mb_Selection || !mo_Selection.empty()) {
        mb_Selection = 0;
        mb_Drag = 0;
        highlight(mo_Selection, false);
        mo_Selection.clear();
    }
    std::vector<CKT_DrawBeams*> copies, outside;
    for (const auto& batch : mo_Batches) copies.insert(copies.end(), batch.begin(), batch.end());
    // The copies are not in the tables, so their rectangles are computed from the drawings
    // themselves. Those that end up in the outside list are reported and keep their sheet.
    beam_hand_over(
        mo_Tables, copies,
        [](CKT_DrawBeams* d) {
            CNesting_RECT r;
            beam_drawing_box(*d, r);
            return r;
        },
        outside);
    beam_warn_outside("Warning: 有%ld連續梁在圖紙外, 該等連續梁所屬圖紙不變\n", outside);
    // With the batches forgotten, UNDO() can no longer delete these copies.
    mo_Batches.clear();
    redraw(1);
    return 1;
}

long CCmd3_DrawBeams_Duplicate::DBM_Counter() {
    // Matches the number of UNDO() calls that have something to do: two batches and an open
    // selection give 3.
    return static_cast<long>(mo_Batches.size()) + (mo_Selection.empty() ? 0 : 1);
}

// ---- Nesting ------------------------------------------------------------------------------

CCmd3_DrawBeams_Nesting::CCmd3_DrawBeams_Nesting() { profile_io(0); }

CCmd3_DrawBeams_Nesting::~CCmd3_DrawBeams_Nesting() { profile_io(1); }

void CCmd3_DrawBeams_Nesting::profile_io(long io) {
    translate_tolerance_io("CCmd3_DrawBeams_Nesting", io, md_Tol_Translate);
}

long CCmd3_DrawBeams_Nesting::LBD(unsigned, double* point) {
    if (mb_Selection && !mo_Sets.empty()) {
        // Spans count as hits here as well, so a press on a span can start the drag of its
        // drawing.
        CKT_DrawBeams* hit = pick_drawing(point, true);
        const auto& chosen = mo_Sets.back().drawings;
        if (hit && std::find(chosen.begin(), chosen.end(), hit) != chosen.end()) {
            mo_Drag_Start = mo_Drag_Point = plane_point(point);
            mb_Drag = 1;
            return KTUI_CMD_STAY;
        }
        // Only the highlight ends here. The set itself stays in mo_Sets, because its moves must
        // remain open to undo after another window is drawn.
        mb_Selection = 0;
        if (!hit) mb_Drag = 0;
        highlight(chosen, false);
        redraw(1);
    }
    const std::vector<CKT_DrawBeams*> caught = window_select(point);
    if (caught.empty()) {
        MessageBeep(MB_ICONWARNING);
        return KTUI_CMD_STAY;
    }
    // A last set that was never moved, or whose moves were all taken back, holds nothing to undo,
    // so the new selection replaces it. chosen above refers into that set and must not be used
    // past this point.
    if (!mo_Sets.empty() && mo_Sets.back().moves.empty()) mo_Sets.pop_back();
    mo_Sets.push_back({{}, caught});
    mb_Selection = 1;
    highlight(caught, true);
    redraw(1);
    mb_Drag = 0;
    return KTUI_CMD_STAY;
}

const std::vector<CKT_DrawBeams*>& CCmd3_DrawBeams_Nesting::dragged() const {
    // The function returns a reference, so the case without a set needs an empty list that
    // outlives the call.
    static const std::vector<CKT_DrawBeams*> none;
    return mo_Sets.empty() ? none : mo_Sets.back().drawings;
}

long CCmd3_DrawBeams_Nesting::LBU(unsigned, double* point) {
    if (!mb_Drag || mo_Sets.empty()) return 0;
    if (point) mo_Drag_Point = plane_point(point);
    mb_Drag = 0;
    MKT_Vector3d d = mo_Drag_Point;
    d -= mo_Drag_Start;
    // A drag that is too short leaves the selection highlighted, so the user can press on it again
    // at once.
    if (d.length() < md_Tol_Translate) {
        MessageBeep(MB_ICONWARNING);
        return 1;
    }
    move_set& set = mo_Sets.back();
    for (CKT_DrawBeams* drawing : set.drawings) move_drawing(drawing, d);
    // The vector is all that UNDO() needs. The selection stays, and a further drag adds another
    // vector to the same set.
    set.moves.push_back(d);
    // The table now holds the new place, so the drag offset goes back to zero.
    mo_Drag_Point = mo_Drag_Start;
    redraw(1);
    return 1;
}

long CCmd3_DrawBeams_Nesting::UNDO() {
    if (mo_Sets.empty()) return 0;
    // One step takes back one thing the user did, newest first: a move of
    // the shown selection (which stays shown), then the window that chose it.
    if (mb_Selection && mo_Sets.back().moves.empty()) {
        mb_Selection = 0;
        mb_Drag = 0;
        highlight(mo_Sets.back().drawings, false);
        redraw(1);
        mo_Sets.pop_back();
        return 1;
    }
    // Sets without moves can remain when a later window caught nothing or when their moves were
    // undone. The loop drops them so that this call reaches a real move, or returns 0 when none is
    // left and so ends ABORT().
    mb_Drag = 0;
    while (!mo_Sets.empty() && mo_Sets.back().moves.empty()) mo_Sets.pop_back();
    if (mo_Sets.empty()) return 0;
    move_set& set = mo_Sets.back();
    // Moves are reversed from the last: after (50, 0) and (0, 20) the first call applies (0, -20)
    // and the next (-50, 0).
    MKT_Vector3d back = set.moves.back();
    back *= -1.0;
    set.moves.pop_back();
    for (CKT_DrawBeams* drawing : set.drawings) move_drawing(drawing, back);
    redraw(1);
    return 1;
}

long CCmd3_DrawBeams_Nesting::CBS() {
    if (mb_Selection && !mo_Sets.empty()) {
        mb_Selection = 0;
        mb_Drag = 0;
        highlight(mo_Sets.back().drawings, false);
    }
    // A drawing chosen by several windows appears in several sets; it is collected once, in order
    // of first selection, so that it is handed over only once. Its table rectangle already
    // includes the moves of all those sets.
    std::vector<CKT_DrawBeams*> moved, outside;
    for (const move_set& set : mo_Sets)
        for (CKT_DrawBeams* d : set.drawings)
            if (std::find(moved.begin(), moved.end(), d) == moved.end()) moved.push_back(d);
    beam_hand_over(
        mo_Tables, moved, [this](CKT_DrawBeams* d) { return mo_Tables.drawing(d); }, outside);
    beam_warn_outside("Warning: 有%ld連續梁在圖紙外, 該等連續梁故所屬圖紙不變\n", outside);
    redraw(1);
    mo_Sets.clear();
    return 1;
}

// Counts moves, not windows: sets with 2, 1 and 0 moves give 3, and a selection not yet dragged
// adds nothing.
long CCmd3_DrawBeams_Nesting::DBM_Counter() {
    long n = 0;
    for (const move_set& set : mo_Sets) n += static_cast<long>(set.moves.size());
    return n;
}
