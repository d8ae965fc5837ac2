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
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_quantity.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CRebarRule.h"
#include "CVORN_RebarUse.h"
#include "drawn_building.h"

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    const int runs = fixture.runs;
    CKT_DrawCtl_Beam& control = fixture.control();
    const std::vector<CKT_DrawBeams*>& drawings = fixture.drawings;
    const long spans = fixture.spans;
    std::vector<CKT_DrawSpan*> all;
    control.search_DrawSpan(all);
    std::printf("%ld RC beams (%ld designed), %zu drawings, %ld spans\n", fixture.beams, fixture.designed, drawings.size(), spans);

    size_t length = 0;
    const double check = vorn_bench::least(runs, [&] {
        CString text;
        control.check_spans(&text);
        length = text.GetLength();
    });
    std::printf("span check (report text): %.3f s, %zu bytes\n", check, length);

    long ng = 0;
    const double validate = vorn_bench::least(runs, [&] {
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
    const double rule_time = vorn_bench::least(runs, [&] {
        broken = 0;
        CString text;
        for (CKT_DrawSpan* span : all)
            for (const auto& rule : rules) broken += span->RebarRule_compare(rule.get(), "", text);
    });
    std::printf("nine rebar rules on every span: %.3f s (%.1f us a span), %ld broken\n", rule_time,
                1e6 * rule_time / std::max<size_t>(1, all.size()), broken);

    size_t records = 0;
    double kg = 0.0;
    const double quantity = vorn_bench::least(runs, [&] {
        records = 0;
        kg = 0.0;
        for (CKT_DrawBeams* d : drawings) {
            std::map<CKT_Beam_RC*, CVORN_Objects<CVORN_RebarUse*>> result;
            beam_quantity::material_calculate(*d, 0, result);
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
