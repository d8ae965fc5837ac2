/*
 * Joins beam drawings by dragging and cuts them by clicking, in two interactive commands that keep
 * their history the same way. In the merge command a press picks a drawing, mouse moves shift a
 * preview rectangle, and the release looks for a partner and calls join(). In the split command a
 * click leads straight to cut(). Both build new drawings, hide the ones these replace and push a
 * triple on mo_History. UNDO() pops the newest triple, deletes the new drawings and shows the old
 * ones again; CBS() deletes the hidden ones instead and empties the history.
 */
#include "CCmd3_DrawBeams_Merge.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Model.h"
#include "CPos_DrawBeams.h"
#include "KTUI_preview.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "record_rules_guard.h"

IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Merge, CCmd3)
IMPLEMENT_DYNCREATE(CCmd3_DrawBeams_Split, CCmd3)

namespace {

// A null point counts as the origin, and z is dropped so that a drag is measured in the drawing
// plane.
MKT_Vector3d plane_point(const double* p) { return MKT_Vector3d(p ? p[0] : 0, p ? p[1] : 0, 0); }

// The part of the dialog both commands share. An open dialog of type 2 is destroyed first, so
// DLG() can run again and build its rows anew. The caller adds its own rows after this and
// finishes with dlg_item_expand() and dlg_display().
void dialog_head(CCmd3& cmd) {
    if (cmd.get_dlg_type() == 2) cmd.destroy_XTPDialog();
    cmd.dlg_init(2, 0, 1);
    cmd.dlg_item_Defbutton(203, "套用", 0);
    cmd.dlg_item_Defbutton(200, "新增", 1);
    cmd.dlg_item_Defbutton(201, "放棄", 0);
    cmd.dlg_item_Defbutton(202, "離開", 1);
    cmd.dlg_item_group("參數");
}

double squared(const MKT_Vector3d& a, const MKT_Vector3d& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

// ---- Merge --------------------------------------------------------------------------------

CCmd3_DrawBeams_Merge::CCmd3_DrawBeams_Merge() {
    // A database that is no CKT_Model leaves both pointers null; DoCmd() then finishes at once
    // without a dialog.
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    profile_io(0);
}

CCmd3_DrawBeams_Merge::~CCmd3_DrawBeams_Merge() {
    profile_io(1);
    // With no dragged drawing draw() paints nothing, so the redraw clears the preview of an
    // unfinished drag.
    mp_Dragged = nullptr;
    redraw(0);
}

void CCmd3_DrawBeams_Merge::profile_io(long io) {
    static const char* const kSection = "CCmd3_DrawBeams_Merge";
    if (io == 0) {
        double v = md_Tol_Merge;
        // %lf also accepts the words for infinity and NaN. A NaN tolerance would make both
        // distance tests in LBU() false, so only a finite value replaces the current one.
        if (ini_read(kSection, "md_Tol_Merge", "200", nullptr, "%lf", &v) == 1 && std::isfinite(v)) md_Tol_Merge = v;
        return;
    }
    ini_write(kSection, "md_Tol_Merge", nullptr, "%lf", md_Tol_Merge);
}

long CCmd3_DrawBeams_Merge::DoCmd() {
    if (!mp_Building || !mp_Building->is_ready()) return KTUI_CMD_FINISHED;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawBeams_Merge::DLG() {
    dialog_head(*this);
    // The range admits negative values; with a tolerance of zero or less no distance lies below it
    // and a release joins nothing.
    dlg_item_length("移動誤差", md_Tol_Merge, -DBL_MAX, DBL_MAX, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawBeams_Merge::LBD(unsigned, double* point) {
    CKT_DrawBeams* hit = beam_pick_drawing(mp_Control, false);
    if (!hit) {
        MessageBeep(MB_ICONWARNING);
        return KTUI_CMD_STAY;
    }
    mp_Dragged = hit;
    // Taken once, at the press: draw() shifts this copy by the drag while the drawing itself stays
    // where it is.
    beam_drawing_box(*hit, mo_Dragged_Outline);
    mo_Drag_Start = mo_Drag_Point = plane_point(point);
    return KTUI_CMD_STAY;
}

long CCmd3_DrawBeams_Merge::MSM(unsigned, double* point) {
    if (!mp_Dragged) return 0;
    mo_Drag_Point = plane_point(point);
    redraw(0);
    return 1;
}

void CCmd3_DrawBeams_Merge::draw() {
    if (!mp_Dragged) return;
    static const float kWindow[3] = {1.0f, 1.0f, 0.0f};
    double x1, y1, x2, y2;
    mo_Dragged_Outline.get_data(x1, y1, x2, y2);
    const double dx = mo_Drag_Point.x - mo_Drag_Start.x, dy = mo_Drag_Point.y - mo_Drag_Start.y;
    KTUI_preview_rect(x1 + dx, y1 + dy, x2 + dx, y2 + dy, 0.0, kWindow, 2);
}

// Chooses the partner by the ends of the dragged drawing as dropped: its left end is measured
// against the right end of each candidate, its right end against each left end. The drag never
// writes the drawing's own starting point, so a release that joins nothing has no place to
// restore.
long CCmd3_DrawBeams_Merge::LBU(unsigned, double* point) {
    if (!mp_Dragged) return 0;
    if (point) mo_Drag_Point = plane_point(point);
    CKT_DrawBeams* dragged = mp_Dragged;
    MKT_Vector3d d = mo_Drag_Point;
    d -= mo_Drag_Start;
    std::vector<MKT_Vector3d> p;
    beam_drawing_support_points(*dragged, p);
    // Cleared ahead of the early returns below, so the release ends the drag whether or not a join
    // follows.
    mp_Dragged = nullptr;
    if (p.empty()) {
        MessageBeep(MB_ICONWARNING);
        return 1;
    }
    // p keeps the points from before the drag, which the offset further down needs; a and b are
    // the end supports at the drop.
    MKT_Vector3d a = p.front(), b = p.back();
    a += d;
    b += d;
    // The partners: every other visible drawing of the controller, in the
    // tree's order. A drawing hidden by a join of this run is no partner
    // (joining it again would delete it twice).
    std::vector<CKT_DrawBeams*> all, candidates;
    if (mp_Control) mp_Control->get_drawings(all);
    for (CKT_DrawBeams* c : all) {
        // The dragged drawing gets a null sheet here and drops out by the same test as a drawing
        // that lies on no sheet.
        CKT_DrawSheet_Beam* sheet = c == dragged ? nullptr : beam_drawing_sheet(*c);
        if (sheet && c->is_visible() && sheet->is_visible()) candidates.push_back(c);
    }
    if (candidates.empty()) {
        MessageBeep(MB_ICONWARNING);
        return 1;
    }
    CKT_DrawBeams *left = nullptr, *right = nullptr;
    double best_left = DBL_MAX, best_right = DBL_MAX;
    MKT_Vector3d first_of_right;
    std::vector<MKT_Vector3d> q;
    for (CKT_DrawBeams* c : candidates) {
        beam_drawing_support_points(*c, q);
        if (q.empty()) continue;
        // Squares rank distances as well as roots do, so the root is taken once per side after the
        // loop. The strict comparisons keep the earlier candidate when two are equally near.
        const double l = squared(a, q.back()), r = squared(b, q.front());
        if (l < best_left) best_left = l, left = c;
        if (r < best_right) best_right = r, right = c, first_of_right = q.front();
    }
    const double gl = left ? std::sqrt(best_left) : DBL_MAX, gr = right ? std::sqrt(best_right) : DBL_MAX;
    int joined = 0;
    // Only the nearer side is tried, since the other cannot be within the tolerance if this one is
    // not. With a tolerance of 200, gl 120 and gr 150 join on the left, 150 and 150 on the right,
    // and 250 and 300 not at all.
    if (gr > gl) {
        if (gl < md_Tol_Merge) joined = join(left, dragged, MKT_Vector3d(0, 0, 0));
    } else if (gr < md_Tol_Merge) {
        // Measured from the undragged p.back(), not from b, because the drag has moved only the
        // preview. If the right end support stands at x 5000 and the partner's left one at 5300,
        // the merged drawing moves by 300, wherever within the tolerance the drop was.
        MKT_Vector3d offset = first_of_right;
        offset -= p.back();
        joined = join(dragged, right, offset);
    }
    if (!joined) {
        MessageBeep(MB_ICONWARNING);
        return 1;
    }
    redraw_all_views(1);
    return 1;
}

// Builds the merged drawing before it touches the history, the sheet or the visibility of the
// originals, so a failed merge leaves these as they were. The result goes on first's sheet even if
// second lies on another. The originals are only hidden, because UNDO() has to show them again.
int CCmd3_DrawBeams_Merge::join(CKT_DrawBeams* first, CKT_DrawBeams* second, const MKT_Vector3d& offset) {
    if (!first || !second || first == second) return 0;
    CKT_DrawSheet_Beam* sheet = beam_drawing_sheet(*first);
    if (!sheet) return 0;
    CKT_DrawBeams* merged = nullptr;
    if (!CKT_DrawBeams_Editor(*first).merge(second, merged) || !merged) return 0;
    const MKT_Vector2d start = merged->get_starting_point();
    merged->set_starting_point(start.x + offset.x, start.y + offset.y);
    mo_History.insert(mo_History.end(), {first, second, merged});
    sheet->add_record(merged);
    merged->update();
    first->set_mmVisible(0);
    second->set_mmVisible(0);
    return 1;
}

long CCmd3_DrawBeams_Merge::MBD(unsigned, double*) {
    if (UNDO())
        redraw_all_views(1);
    else
        redraw(0);
    return 1;
}

// A drag in progress counts as the newest step and is dropped without touching mo_History.
// Otherwise one triple is popped in the reverse of join()'s order. Joining A and B to M, then M
// and C to N, leaves A B M M C N: the first call deletes N and shows M and C, the second deletes M
// and shows A and B.
long CCmd3_DrawBeams_Merge::UNDO() {
    if (mp_Dragged) {
        mp_Dragged = nullptr;
        redraw(0);
        return 1;
    }
    if (mo_History.size() < 3) return 0;
    CKT_DrawBeams* merged = mo_History.back();
    mo_History.pop_back();
    CKT_DrawBeams* second = mo_History.back();
    mo_History.pop_back();
    CKT_DrawBeams* first = mo_History.back();
    mo_History.pop_back();
    CRecord::del_record(merged);
    first->set_mmVisible(1);
    second->set_mmVisible(1);
    redraw(1);
    return 1;
}

long CCmd3_DrawBeams_Merge::ABORT() {
    // Comes to an end because an UNDO() that returns 1 has either dropped the drag or removed a
    // triple.
    while (UNDO()) {
    }
    return 1;
}

// Makes the joins final. The merged drawing of a triple is popped but not deleted here; if a later
// join used it, it was an input of that later triple and has gone with it. A B M M C N thus
// deletes M and C, then A and B, and N stays.
long CCmd3_DrawBeams_Merge::CBS() {
    while (mo_History.size() >= 3) {
        mo_History.pop_back();
        CKT_DrawBeams* second = mo_History.back();
        mo_History.pop_back();
        CKT_DrawBeams* first = mo_History.back();
        mo_History.pop_back();
        CRecord::del_record(first);
        CRecord::del_record(second);
    }
    mo_History.clear();
    if (mp_Control) mp_Control->update_table();
    redraw(1);
    return 1;
}

// ---- Split --------------------------------------------------------------------------------

CCmd3_DrawBeams_Split::CCmd3_DrawBeams_Split() {
    mp_Building = dynamic_cast<CKT_Model*>(get_database());
    mp_Control = mp_Building ? mp_Building->get_DrawCtl_Beam() : nullptr;
    profile_io(0);
}

CCmd3_DrawBeams_Split::~CCmd3_DrawBeams_Split() {
    profile_io(1);
    redraw(0);
    // A cut relinks the spans to the beams even when it was taken back.
    if (ml_Split_Count > 0 && mp_Control) mp_Control->relate_DrawSpan_2_BeamRC();
}

// Reads back only the check box; the offset is written but not read. Both directions end in the
// reset below, so a call with io 1 during a run would also drop the offset in use.
void CCmd3_DrawBeams_Split::profile_io(long io) {
    static const char* const kSection = "CCmd3_DrawBeams_Split";
    if (io == 0) {
        long keep = mb_Keep_Beam_Extension;
        if (ini_read(kSection, "mb_Keep_Beam_Extension", "1.", nullptr, "%ld", &keep) == 1)
            mb_Keep_Beam_Extension = keep ? 1 : 0;
    } else {
        ini_write(kSection, "mo_Translate_Split2.x", nullptr, "%.2lf", mo_Offset.x);
        ini_write(kSection, "mo_Translate_Split2.y", nullptr, "%.2lf", mo_Offset.y);
        ini_write(kSection, "mo_Translate_Split2.z", nullptr, "%.2lf", mo_Offset.z);
        ini_write(kSection, "mb_Keep_Beam_Extension", nullptr, "%ld", static_cast<long>(mb_Keep_Beam_Extension));
    }
    // Every run starts from the same offset.
    mo_Offset = MKT_Vector3d(100, 0, 0);
}

long CCmd3_DrawBeams_Split::DoCmd() {
    if (!mp_Building || !mp_Building->is_ready()) return KTUI_CMD_FINISHED;
    DLG();
    return KTUI_CMD_STAY;
}

long CCmd3_DrawBeams_Split::DLG() {
    dialog_head(*this);
    dlg_item_length("水平淨距x(100.)", mo_Offset.x, -DBL_MAX, DBL_MAX, 1);
    dlg_item_length("垂直移動y(0.)", mo_Offset.y, -DBL_MAX, DBL_MAX, 1);
    dlg_item_checkbox("保留梁突(yes)", mb_Keep_Beam_Extension, 1);
    dlg_item_expand();
    dlg_display();
    return 1;
}

long CCmd3_DrawBeams_Split::LBD(unsigned, double* point) {
    // A click that cuts nothing says so (in the output; a script's click
    // fails with it).
    auto nothing = [](const char* why) {
        MessageBeep(MB_ICONWARNING);
        CKTUI_Manager::get()->report_error(CString("NG: 手動排版-分割: ") + why);
        return KTUI_CMD_STAY;
    };
    CKT_DrawBeams* hit = beam_pick_drawing(mp_Control, false);
    if (!hit) return nothing("點選處沒有梁配筋圖, 沒有分割");
    // The span nearest the cursor, seen from above.
    const MKT_Vector3d at = MKT_Vector3d(point ? point[0] : 0, point ? point[1] : 0, 0), eye(0, 0, 1);
    CPos_DrawBeams pos;
    if (!hit->hitest_nearest_DrawSpan(&at, &eye, pos) || !pos.mp_DrawBeams)
        return nothing("點選處沒有梁跨, 沒有分割");
    // The position is span index plus fraction, counted from 0, so 1.25 lies a quarter of the way
    // into the second span.
    if (!cut(pos.mp_DrawBeams, pos.md_Position)) return nothing("此處不能分割 (連續梁只有一跨或點在端點)");
    return KTUI_CMD_STAY;
}

int CCmd3_DrawBeams_Split::cut(CKT_DrawBeams* drawing, double position) {
    CKT_DrawSheet_Beam* sheet = drawing ? beam_drawing_sheet(*drawing) : nullptr;
    if (!sheet) return 0;
    CKT_DrawBeams *left = nullptr, *right = nullptr;
    if (!CKT_DrawBeams_Editor(*drawing).split(position, left, right) || !left || !right) {
        // No sheet holds the parts yet, so they are deleted directly; delete accepts a null
        // pointer.
        delete left;
        delete right;
        return 0;
    }
    // UNDO() does not lower this count, so the destructor relinks the spans even after all cuts
    // were taken back.
    ++ml_Split_Count;
    double w1 = 0, w2 = 0;
    right->inq_support_width(right->get_DrawSpan(0), w1, w2);
    // The clear distance starts beyond the support, hence its width is added. With an offset of
    // 100, w1 of 400 and an extension of 50, the right part moves by 100 + 400 + 2 * 50 = 600, or
    // by 500 when extensions are not kept.
    double mx = mo_Offset.x + w1;
    if (mb_Keep_Beam_Extension && mp_Control) mx += 2 * mp_Control->get_Parameters().md_Beam_Extension;
    const MKT_Vector2d start = right->get_starting_point();
    right->set_starting_point(start.x + mx, start.y + mo_Offset.y);
    if (!mb_Keep_Beam_Extension) {
        double w = 0, depth = 0;
        // The two ends that face the cut are the left part's last span and the right part's first.
        // Each is set with its own depth, as the spans on either side can differ.
        if (CKT_DrawSpan* last = left->get_DrawSpan(left->get_DrawSpans_Count() - 1)) {
            last->get_dimension(w, depth);
            CKT_DrawBeams_Editor(*left).set_span_LR(1, 0, depth);
        }
        if (CKT_DrawSpan* first = right->get_DrawSpan(0)) {
            first->get_dimension(w, depth);
            CKT_DrawBeams_Editor(*right).set_span_LR(0, 0, depth);
        }
    }
    mo_History.insert(mo_History.end(), {drawing, left, right});
    // From here on the parts are records of the sheet, so UNDO() removes them with del_record().
    sheet->add_record(left);
    sheet->add_record(right);
    left->update();
    right->update();
    drawing->set_mmVisible(0);
    redraw_all_views(1);
    return 1;
}

long CCmd3_DrawBeams_Split::MSM(unsigned, double* point) {
    // A null point leaves the marker where it was; before the first real one draw() shows none.
    if (point) {
        mb_Cursor = true;
        mo_Cursor = MKT_Vector3d(point[0], point[1], 0);
    }
    redraw(0);
    return 1;
}

void CCmd3_DrawBeams_Split::draw() {
    if (!mb_Cursor) return;
    static const float kWindow[3] = {1.0f, 1.0f, 0.0f};
    // A slanted stroke centred on the cursor: at (1000, 500) it runs from (1030, 580) to (970,
    // 420).
    KTUI_preview_polyline({MKT_Vector3d(mo_Cursor.x + 30, mo_Cursor.y + 80, 0),
                           MKT_Vector3d(mo_Cursor.x - 30, mo_Cursor.y - 80, 0)},
                          kWindow, 5);
}

long CCmd3_DrawBeams_Split::MBD(unsigned, double*) {
    if (UNDO()) redraw(1);
    return 1;
}

// Goes back newest first, which matters when a part was cut again. D cut into L and R, then R into
// S and T, leaves D L R R S T: the first call deletes S and T and shows R, the second deletes L
// and R and shows D.
long CCmd3_DrawBeams_Split::UNDO() {
    if (mo_History.size() < 3) return 0;
    CKT_DrawBeams* right = mo_History.back();
    mo_History.pop_back();
    CKT_DrawBeams* left = mo_History.back();
    mo_History.pop_back();
    CKT_DrawBeams* cut = mo_History.back();
    mo_History.pop_back();
    CRecord::del_record(left);
    CRecord::del_record(right);
    cut->set_mmVisible(1);
    redraw(1);
    return 1;
}

long CCmd3_DrawBeams_Split::ABORT() {
    while (UNDO()) {
    }
    return 1;
}

// Deletes only the cut drawing of each triple and keeps its parts. For D L R R S T that is R, then
// D, which leaves L, S and T.
long CCmd3_DrawBeams_Split::CBS() {
    while (mo_History.size() >= 3) {
        mo_History.pop_back();
        mo_History.pop_back();
        CKT_DrawBeams* cut = mo_History.back();
        mo_History.pop_back();
        CRecord::del_record(cut);
    }
    mo_History.clear();
    if (mp_Control) mp_Control->update_table();
    redraw(1);
    return 1;
}
