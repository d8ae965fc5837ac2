// Beam drawings arranged by hand on the designed synthetic building with
// one drawing per beam line and story, 20 a sheet (not timed: the design
// and the drawings read from a drawing block). Timed, as the commands run
// them: the start of "CKT_DrawBeams.nesting" (the sheet and drawing tables),
// a window over the first sheet, a press on a caught drawing (the pick
// over the whole building) and its drag, the hand-over of every drawing of
// the first sheet to the second at 新增, and a merge drop (the partner
// search over every drawing) that joins nothing and one that joins.
//
// The drawings are drawn first (not timed).
//
//     bench_beam_arrange MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// Each figure is the least wall time of RUNS runs (3 by default).
#include <algorithm>
#include <cstdio>
#include <vector>

#include "CCmd3_DrawBeams_Merge.h"
#include "CCmd3_DrawBeams_Nesting.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_Structure_DisplayOption.h"
#include "KTUI_view_events.h"
#include "beam_drawing_arrange.h"
#include "display_pick.h"
#include "drawn_building.h"

namespace {

// A pick tester seeing the plane from above, one pixel a cm, the cursor at p.
display_pick_tester plan_at(const MKT_Vector3d& p) {
    return display_pick_tester(
        [](const MKT_Vector3d& w, double& x, double& y, double& depth) {
            x = w.x;
            y = -w.y;
            depth = w.z;
            return true;
        },
        p.x, -p.y, 5);
}

}  // namespace

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    CKT_DrawCtl_Beam& control = fixture.control();
    CKTUI_Manager::get()->set_database(&fixture.building);
    // The drawings drawn, as a model opened shows them, and shown.
    control.update();
    CKT_Structure_DisplayOption options;
    options.mo_DrawCtl.resize(4, 0);
    options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Beam] = 1;
    CVORN_DisplayOption::mp_Active = &options;
    control.set_visible(1, 0);
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    const size_t n = fixture.drawings.size();
    std::printf("%zu drawings on %zu sheets, %ld spans\n", n, sheets.size(), fixture.spans);
    if (sheets.size() < 2) {
        std::fprintf(stderr, "two sheets needed\n");
        return 1;
    }

    const double start = vorn_bench::least(fixture.runs, [] { CCmd3_DrawBeams_Nesting nesting; });
    std::printf("nesting started (tables): %.4f s (%.2f us a drawing)\n", start, 1e6 * start / n);

    double x1 = 0, y1 = 0, x2 = 0, y2 = 0, w = 0, h = 0;
    control.cal_sheet_location(sheets[0], x1, y1);
    control.cal_sheet_location(sheets[1], x2, y2);
    control.get_dimension(w, h);
    size_t caught = 0;
    double window = 0, press = 0, handover = 0;
    for (int run = 0; run < fixture.runs; ++run) {
        CCmd3_DrawBeams_Nesting nesting;
        KTUI_window_tracker_scope tracker([&](const double*, double* end) {
            end[0] = x1 + w;
            end[1] = y1 + h;
            end[2] = 0;
            return true;
        });
        double at[3] = {x1, y1, 0};
        window = run ? std::min(window, vorn_bench::least(1, [&] { nesting.LBD(0, at); }))
                     : vorn_bench::least(1, [&] { nesting.LBD(0, at); });
        if (nesting.mo_Sets.empty()) {
            std::fprintf(stderr, "the window caught nothing\n");
            return 1;
        }
        caught = nesting.mo_Sets.back().drawings.size();
        std::vector<MKT_Vector3d> points;
        beam_drawing_support_points(*nesting.mo_Sets.back().drawings.front(), points);
        MKT_Vector3d grip((points[0].x + points[1].x) / 2, (points[0].y + points[1].y) / 2, 0);
        double p[3] = {grip.x, grip.y, 0}, q[3] = {grip.x + x2 - x1, grip.y + y2 - y1, 0};
        const double t = vorn_bench::least(1, [&] {
            display_pick_tester view = plan_at(grip);
            pick_tester_scope scope(&view);
            nesting.LBD(0, p);
            nesting.MSM(0, q);
            nesting.LBU(0, q);
        });
        press = run ? std::min(press, t) : t;
        if (nesting.DBM_Counter() != 1) {
            std::fprintf(stderr, "the drag moved nothing\n");
            return 1;
        }
        const double c = vorn_bench::least(1, [&] { nesting.CBS(); });
        handover = run ? std::min(handover, c) : c;
        // Back to the first sheet, untimed.
        CCmd3_DrawBeams_Nesting back;
        KTUI_window_tracker_scope tracker2([&](const double*, double* end) {
            end[0] = x2 + w;
            end[1] = y2 + h;
            end[2] = 0;
            return true;
        });
        double at2[3] = {x2, y2, 0};
        back.LBD(0, at2);
        double p2[3] = {q[0], q[1], 0}, q2[3] = {p[0], p[1], 0};
        display_pick_tester view = plan_at(MKT_Vector3d(q[0], q[1], 0));
        pick_tester_scope scope(&view);
        back.LBD(0, p2);
        back.MSM(0, q2);
        back.LBU(0, q2);
        back.CBS();
    }
    std::printf("window over one sheet (%zu drawings): %.4f s\n", caught, window);
    std::printf("press on a drawing and drag: %.4f s\n", press);
    std::printf("hand-over of one sheet's drawings to the next: %.4f s\n", handover);

    // A merge drop: the partner search over every drawing, once far from
    // every end (nothing joins) and once at the end of the next drawing.
    CCmd3_DrawBeams_Merge merge;
    CKT_DrawBeams* dragged = fixture.drawings[1];
    std::vector<MKT_Vector3d> a, b;
    beam_drawing_support_points(*dragged, a);
    beam_drawing_support_points(*fixture.drawings[0], b);
    const double none = vorn_bench::least(fixture.runs, [&] {
        merge.mp_Dragged = dragged;
        merge.mo_Drag_Start = MKT_Vector3d(0, 0, 0);
        merge.mo_Drag_Point = MKT_Vector3d(-1.0e7, -1.0e7, 0);
        merge.LBU(0, nullptr);
    });
    double joined = 0;
    for (int run = 0; run < fixture.runs; ++run) {
        const double t = vorn_bench::least(1, [&] {
            merge.mp_Dragged = dragged;
            merge.mo_Drag_Start = a.front();
            merge.mo_Drag_Point = b.back();
            merge.LBU(0, nullptr);
        });
        joined = run ? std::min(joined, t) : t;
        if (merge.DBM_Counter() != 1) {
            std::fprintf(stderr, "the drop joined nothing\n");
            return 1;
        }
        merge.UNDO();
    }
    std::printf("merge drop, no partner: %.5f s (%.3f us a drawing)\n", none, 1e6 * none / n);
    std::printf("merge drop that joins: %.5f s\n", joined);
    CKTUI_Manager::get()->set_database(nullptr);
    CVORN_DisplayOption::mp_Active = nullptr;
    return 0;
}
