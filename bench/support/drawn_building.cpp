/*
 * Turns a model, a force file and a drawing block into a designed building with drawn beams, and
 * supplies the timer for benches that measure work on it. The steps of set_up build on each other:
 * forces attach to imported members, the design runs with them in place, and the drawings are then
 * read and related to the beams. It returns 0 when done, 2 for too few arguments and 1 when forces
 * or the block file fail.
 */
#include "drawn_building.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "CFile.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "etabs_import.h"
#include "vorn_project_version.h"
#include "text_model_file.h"
#include "member_forces_read.h"

namespace vorn_bench {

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

CKT_DrawCtl_Beam& DrawnBuilding::control() { return *building.get_DrawCtl_Beam(); }

int DrawnBuilding::set_up(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]\n", argv[0]);
        return 2;
    }
    // At least one run, since least would otherwise return its starting 1e30; "0" and "abc" both
    // give 1.
    runs = argc > 4 ? std::max(1, std::atoi(argv[4])) : 3;

    vorn::etabs::import_text_model_file(CString(argv[1]), building);
    auto* forces = new CKT_ForceFile_QUBEX;
    CString forces_path(argv[2]);
    forces->read_Load_Combinations(forces_path);
    CString report;
    if (!member_read_forces_swap(building, {forces}, report, [] {})) {
        std::fprintf(stderr, "forces not attached: %s\n", report.GetString());
        return 1;
    }
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Beam* b : story->get_Beams().get_list())
            if (auto* beam = dynamic_cast<CKT_Beam_RC*>(b)) {
                ++beams;
                CString text;
                designed += beam->design(1, text);
                // Girders get a second design call, whose result is left out of the designed
                // count.
                if (beam->is_girder()) beam->design(2, text);
            }

    {
        CStdioFile in;
        if (!in.Open(argv[3], CFile::modeRead | CFile::typeText)) {
            std::fprintf(stderr, "cannot open %s\n", argv[3]);
            return 1;
        }
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &in);
        file.set_version_text(VORN_PROJECT_VERSION);
        file.scan_all_sections();
        CString notes;
        control().read_talm(file, notes);
    }
    control().relate_DrawSpan_2_BeamRC();
    control().get_DrawBeams(drawings);
    // Adds to spans without resetting it, as with beams and designed, so call set_up once per
    // fixture.
    for (CKT_DrawBeams* d : drawings) spans += d->get_DrawSpans_Count();
    return 0;
}

}  // namespace vorn_bench
