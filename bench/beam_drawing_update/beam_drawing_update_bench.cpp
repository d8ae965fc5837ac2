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
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "CFile.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "etabs_import.h"
#include "vorn_project_version.h"

namespace {

double least(int runs, const std::function<void()>& work) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto a = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - a;
        best = std::min(best, d.count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;

    CKT_Building building;
    vorn::etabs::import_text_model_file(CString(argv[1]), building);
    auto* forces = new CKT_ForceFile_QUBEX;
    CString forces_path(argv[2]);
    forces->read_Load_Combinations(forces_path);
    CString report;
    if (!building.member_read_forces_swap({forces}, report, [] {})) {
        std::fprintf(stderr, "forces not attached: %s\n", report.GetString());
        return 1;
    }
    long beams = 0, designed = 0;
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Beam* b : story->get_Beams().get_list())
            if (auto* beam = dynamic_cast<CKT_Beam_RC*>(b)) {
                ++beams;
                CString text;
                designed += beam->design(1, text);
                if (beam->is_girder()) beam->design(2, text);
            }

    CKT_DrawCtl_Beam& control = *building.get_DrawCtl_Beam();
    {
        CStdioFile in;
        if (!in.Open(argv[3], CFile::modeRead | CFile::typeText)) {
            std::fprintf(stderr, "cannot open %s\n", argv[3]);
            return 1;
        }
        CVORN_Ctl_CStdioFile file;
        CKT_Building::init_FileCtl(file, &in);
        file.set_version_text(VORN_PROJECT_VERSION);
        file.scan_all_sections();
        CString notes;
        control.read_talm(file, notes);
    }
    control.relate_DrawSpan_2_BeamRC();
    std::vector<CKT_DrawBeams*> drawings;
    control.get_DrawBeams(drawings);
    long spans = 0;
    for (CKT_DrawBeams* d : drawings) {
        d->set_format_drawing(CKT_DrawBeams::FORMAT_ELEVATION);
        spans += d->get_DrawSpans_Count();
    }

    size_t primitives = 0;
    const double update = least(runs, [&] {
        control.set_changed_members(1);
        primitives = 0;
        for (CKT_DrawBeams* d : drawings) {
            d->update();
            primitives += d->get_primitives().size();
        }
        control.set_changed_members(0);
    });

    std::printf("%ld RC beams (%ld designed), %zu drawings, %ld spans\n", beams, designed, drawings.size(), spans);
    std::printf("every drawing updated in format 0: %.3f s (%.1f us a span), %zu primitives\n", update,
                1e6 * update / std::max(1L, spans), primitives);

    // The section formats: three sections a span (1) and one (3).
    for (int format : {CKT_DrawBeams::FORMAT_SECTION3, CKT_DrawBeams::FORMAT_SECTION1}) {
        for (CKT_DrawBeams* d : drawings) d->set_format_drawing(format);
        size_t drawn = 0;
        const double seconds = least(runs, [&] {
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
