// "RC.DrawSheet_Beam.ReNesting1" of every sheet of the designed synthetic
// building: one beam drawing per beam line and story read from a drawing
// block, twenty a sheet (not timed); then the command started from the beam
// drawing controller (every sheet checked, the drawings' places kept), its
// in-grid "計算" with the default clearances and button 200, as a script
// drives them. Between runs the drawings go back to the places the block
// gave them (not timed).
//
//     bench_beam_renesting MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// MODEL.e2k from bench/make_synthetic_e2k.py, FORCES.s3d from
// bench/make_synthetic_s3d.py and BLOCK.txt from
// bench/beam_drawings/make_drawing_block.py for the same building. The
// figure is the least wall time of RUNS runs (3 by default); the last line,
// "drawings seconds", is for bench/beam_renesting/run.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CCmd3_DrawSheet_ReNesting.h"
#include "CKTUI_Manager.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "DialogDriver.h"
#include "MKT_Vector2d.h"
#include "drawn_building.h"

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    ui->set_output_sink([](const std::string&) {});
    ui->set_database(&fixture.building);
    CKT_DrawCtl_Beam& control = fixture.control();
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
    std::vector<MKT_Vector2d> placed;
    for (CKT_DrawBeams* d : fixture.drawings) placed.push_back(d->get_starting_point());

    vorn::DialogDriver driver;
    double best = 1e30;
    size_t moved = 0;
    for (int run = 0; run < fixture.runs; ++run) {
        const auto a = std::chrono::steady_clock::now();
        if (ui->run_command("CCmd3_DrawSheet_ReNesting1", {&control}) != KTUI_CMD_STAY) {
            std::fprintf(stderr, "ReNesting1 did not start\n");
            return 1;
        }
        for (const char* line : {"press 計算#2", "press 200"}) {
            const std::string error = driver.run_line(line);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", line, error.c_str());
                return 1;
            }
        }
        ui->end_all_commands();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - a;
        best = std::min(best, took.count());
        moved = 0;
        for (size_t i = 0; i < placed.size(); ++i) {
            CKT_DrawBeams* d = fixture.drawings[i];
            if (d->get_starting_point().y != placed[i].y || d->get_starting_point().x != placed[i].x) ++moved;
            d->set_starting_point(placed[i].x, placed[i].y);
        }
        for (CKT_DrawSheet_Beam* sheet : sheets) sheet->update();
    }
    const size_t drawings = fixture.drawings.size();
    std::printf("%ld RC beams (%ld designed), %zu sheets, %zu drawings (%zu moved), %ld spans\n", fixture.beams,
                fixture.designed, sheets.size(), drawings, moved, fixture.spans);
    std::printf("ReNesting1 of every sheet: %.3f s (%.1f us a drawing)\n", best,
                1e6 * best / static_cast<double>(std::max<size_t>(1, drawings)));
    std::printf("%zu %.4f\n", drawings, best);
    ui->set_database(nullptr);
    return moved ? 0 : 1;
}
