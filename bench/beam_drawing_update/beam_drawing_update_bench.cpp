// Updating every beam drawing of a designed building: the synthetic building
// imported, its S3D forces attached and every RC beam designed (not timed),
// one beam drawing per beam line and story read from a drawing block and its
// spans related to their RC beams (not timed); then every drawing updated in
// the continuous elevation (format 0) with every member counted as changed:
// the spans' own updates, the outline and the bar lines; then in the
// three-section format (1) and the single-section format (3).
//
//     bench_beam_drawing_update MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// MODEL.e2k from bench/make_synthetic_e2k.py, FORCES.s3d from
// bench/make_synthetic_s3d.py and BLOCK.txt from
// bench/beam_drawings/make_drawing_block.py for the same building. The
// figure is the least wall time of RUNS runs (3 by default).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "drawn_building.h"

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    const int runs = fixture.runs;
    CKT_DrawCtl_Beam& control = fixture.control();
    const std::vector<CKT_DrawBeams*>& drawings = fixture.drawings;
    const long spans = fixture.spans;
    for (CKT_DrawBeams* d : drawings) d->set_format_drawing(CKT_DrawBeams::FORMAT_ELEVATION);

    size_t primitives = 0;
    const double update = vorn_bench::least(runs, [&] {
        control.set_changed_members(1);
        primitives = 0;
        for (CKT_DrawBeams* d : drawings) {
            d->update();
            primitives += d->get_primitives().size();
        }
        control.set_changed_members(0);
    });

    std::printf("%ld RC beams (%ld designed), %zu drawings, %ld spans\n", fixture.beams, fixture.designed, drawings.size(), spans);
    std::printf("every drawing updated in format 0: %.3f s (%.1f us a span), %zu primitives\n", update,
                1e6 * update / std::max(1L, spans), primitives);

    // The section formats: three sections a span (1) and one (3).
    for (int format : {CKT_DrawBeams::FORMAT_SECTION3, CKT_DrawBeams::FORMAT_SECTION1}) {
        for (CKT_DrawBeams* d : drawings) d->set_format_drawing(format);
        size_t drawn = 0;
        const double seconds = vorn_bench::least(runs, [&] {
            control.set_changed_members(1);
            drawn = 0;
            for (CKT_DrawBeams* d : drawings) {
                d->update();
                drawn += d->get_primitives().size();
            }
            control.set_changed_members(0);
        });
        std::printf("every drawing updated in format %d: %.3f s (%.1f us a span), %zu primitives\n", format, seconds,
                    1e6 * seconds / std::max(1L, spans), drawn);
    }
    return 0;
}
