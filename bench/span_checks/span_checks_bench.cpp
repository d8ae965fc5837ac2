// Checking and measuring every drawn span of a designed building: the
// synthetic building imported, its S3D forces attached, every RC beam
// designed and one beam drawing per beam line and story read from a drawing
// block and related to its RC beams (not timed); then, timed, the span
// check of the controller (its report text), the validation of every span
// (main bars, stirrup amounts and spacings), the ten rebar rules on every
// span, and the rebar quantities of every drawing.
//
//     bench_span_checks MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// MODEL.e2k from bench/make_synthetic_e2k.py, FORCES.s3d from
// bench/make_synthetic_s3d.py and BLOCK.txt from
// bench/beam_drawings/make_drawing_block.py for the same building. Each
// figure is the least wall time of RUNS runs (3 by default).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CFile.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CRebarRule.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_RebarUse.h"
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
                spans += d->get_DrawSpans_Count();
    }

    std::vector<CKT_DrawSpan*> all;
    control.search_DrawSpan(all);
    std::printf("%ld RC beams (%ld designed), %zu drawings, %ld spans\n", beams, designed, drawings.size(), spans);

    size_t length = 0;
    const double check = least(runs, [&] {
        CString text;
        control.check_spans(&text);
        length = text.GetLength();
    });
    std::printf("span check (report text): %.3f s, %zu bytes\n", check, length);

    long ng = 0;
    const double validate = least(runs, [&] {
        CString text;
        ng = 0;
        for (CKT_DrawSpan* span : all) ng += span->validate(text, 1, 1, 1, 0.0, 0.0, 0.0);
    });
    std::printf("validation of every span: %.3f s (%.1f us a span), %ld NG lines\n", validate,
                1e6 * validate / std::max<size_t>(1, all.size()), ng);

    std::vector<std::unique_ptr<CRebarRule>> rules;
    rules.emplace_back(new CRebarRule_DrawSpan_434);
    rules.emplace_back(new CRebarRule_DrawSpan_Girder_EndNegAs_Greater);
    rules.emplace_back(new CRebarRule_DrawSpan_Girder_TLTRB1);
    rules.emplace_back(new CRebarRule_DrawSpan_Girder_345);
    rules.emplace_back(new CRebarRule_DrawSpan_Beam_Adjust1);
    rules.emplace_back(new CRebarRule_DrawSpan_Beam_AdjustN);
    rules.emplace_back(new CRebarRule_DrawSpan_Adjust_1Layer_LMR);
    rules.emplace_back(new CRebarRule_DeepBeam_Shear_Avv);
    rules.emplace_back(new CRebarRule_DrawSpan_RebarSizeNG);
    long broken = 0;
    const double rule_time = least(runs, [&] {
        broken = 0;
        CString text;
        for (CKT_DrawSpan* span : all)
            for (const auto& rule : rules) broken += span->RebarRule_compare(rule.get(), "", text);
    });
    std::printf("nine rebar rules on every span: %.3f s (%.1f us a span), %ld broken\n", rule_time,
                1e6 * rule_time / std::max<size_t>(1, all.size()), broken);

    size_t records = 0;
    double kg = 0.0;
    const double quantity = least(runs, [&] {
        records = 0;
        kg = 0.0;
        for (CKT_DrawBeams* d : drawings) {
            std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
            d->material_calculate(0, result);
            for (const auto& [beam, list] : result) {
                records += list.size();
                for (const CVORN_RebarUse* use : list) kg += use->cal_weight();
            }
        }
    });
    std::printf("quantities of every drawing: %.3f s (%.1f us a span), %zu records, %.0f kg\n", quantity,
                1e6 * quantity / std::max(1L, spans), records, kg);
    std::printf("validation and quantities together: %.3f s\n", validate + quantity);
    return 0;
}
