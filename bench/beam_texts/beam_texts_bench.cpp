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
    for (CKT_Floor* story : building.get_Floors().get_list())
        for (CKT_Beam* b : story->get_Beams().get_list())
            if (auto* beam = dynamic_cast<CKT_Beam_RC*>(b)) {
                CString text;
                beam->design(1, text);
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
        // Bars as the design gives them.
        control.set_changed_members(1);
        for (long i = 0; i < d->get_DrawSpans_Count(); ++i) d->get_DrawSpan(i)->update_rebar();
        control.set_changed_members(0);
        spans += d->get_DrawSpans_Count();
    }

    std::string text;
    const double write = least(runs, [&] {
        text.clear();
        CKT_DrawBeams::write_TYPE_K(text, drawings);
    });
    std::vector<CKT_DrawBeams::TypeK_Block> blocks;
    const double read = least(runs, [&] { CKT_DrawBeams::read_TYPE_K(text, blocks); });
    std::string again;
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (i) again += "\n\n";
        blocks[i].drawing->write_TYPE_K_1(again, blocks[i].floor, blocks[i].frame);
    }

    std::printf("%zu drawings, %ld spans, TYPE_K text %zu bytes\n", drawings.size(), spans, text.size());
    std::printf("written: %.3f s (%.2f us a span); read: %.3f s (%.2f us a span); write + read %.3f s\n", write,
                1e6 * write / std::max(1L, spans), read, 1e6 * read / std::max(1L, spans), write + read);
    std::printf("read back and written again: %s\n", again == text ? "the same text" : "DIFFERENT");
    return again == text ? 0 : 1;
}
