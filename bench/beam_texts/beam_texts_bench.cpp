// The TYPE_K text of every beam drawing of a designed building: the
// synthetic building imported, its S3D forces attached and every RC beam
// designed (not timed), one beam drawing per beam line and story read from
// a drawing block and related to its RC beams (not timed); then every
// drawing written as TYPE_K text, and that text read back into new
// drawings. The text read back is written again and must be the same.
//
//     bench_beam_texts MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// The inputs as for bench_beam_drawing_update (bench/beam_texts/run.sh
// makes them). The figures are the least wall time of RUNS runs (3 by
// default).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_DrawCtl_Beam.h"
#include "drawn_building.h"

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    const int runs = fixture.runs;
    CKT_DrawCtl_Beam& control = fixture.control();
    const std::vector<CKT_DrawBeams*>& drawings = fixture.drawings;
    const long spans = fixture.spans;
    for (CKT_DrawBeams* d : drawings) {
        // Bars as the design gives them.
        control.set_changed_members(1);
        for (long i = 0; i < d->get_DrawSpans_Count(); ++i) d->get_DrawSpan(i)->update_rebar();
        control.set_changed_members(0);
    }

    std::string text;
    const double write = vorn_bench::least(runs, [&] {
        text.clear();
        CKT_DrawBeams_Exchange::write_TYPE_K(text, drawings);
    });
    std::vector<CKT_DrawBeams_Exchange::TypeK_Block> blocks;
    const double read = vorn_bench::least(runs, [&] { CKT_DrawBeams_Exchange::read_TYPE_K(text, blocks); });
    std::string again;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i) again += "\n\n";
        CKT_DrawBeams_Exchange(*blocks[i].drawing).write_TYPE_K_1(again, blocks[i].floor, blocks[i].frame);
    }

    std::printf("%zu drawings, %ld spans, TYPE_K text %zu bytes\n", drawings.size(), spans, text.size());
    std::printf("written: %.3f s (%.2f us a span); read: %.3f s (%.2f us a span); write + read %.3f s\n", write,
                1e6 * write / std::max(1L, spans), read, 1e6 * read / std::max(1L, spans), write + read);
    std::printf("read back and written again: %s\n", again == text ? "the same text" : "DIFFERENT");
    return again == text ? 0 : 1;
}
