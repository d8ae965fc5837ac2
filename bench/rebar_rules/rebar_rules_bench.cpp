// Drawn spans tuned in bulk on the designed synthetic building with one
// drawing per beam line and story, each story a beam floor group of its own
// (not timed: the design, the drawings read from a drawing block and drawn).
// Timed, as a script drives the commands: "找" of each of the nine rules of
// "CKT_DrawBeams.edit.rebar2" over every span; "全改" by rule r3 asking for
// more bottom bars than any span has (every girder changes) and the middle
// button's undo of it; "計算" of "RC_Beam_Copy_Floor_Rebar" copying the top
// story's span rebar to every other floor group, answered yes.
//
//     bench_rebar_rules MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// Each figure is the least wall time of RUNS runs (3 by default).
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "CCmd3_DrawBeams_CopyFloor_Rebar.h"
#include "CCmd3_DrawBeams_Edit_Rebar2.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "drawn_building.h"
#include "floor_groups.h"

namespace {

std::string must(const std::string& error) {
    if (!error.empty()) std::fprintf(stderr, "%s\n", error.c_str());
    return error;
}

}  // namespace

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    CKT_DrawCtl_Beam& control = fixture.control();
    CKTUI_Manager::get()->set_database(&fixture.building);
    control.update();
    // Every story a beam floor group of its own.
    long id = 0;
    for (long i = 0; i < fixture.building.get_Floors().get_count(); ++i)
        if (CKT_Floor* f = fixture.building.get_floor(i); f && !f->is_dummy_base())
            f->floorgroup_set_id(RUNTIME_CLASS(CKT_Beam), id, id), ++id;
    floorgroup_update(fixture.building, RUNTIME_CLASS(CKT_Beam));
    const long spans = fixture.spans;
    std::printf("%zu drawings, %ld spans, %ld floor groups\n", fixture.drawings.size(), spans, id);

    vorn::DialogDriver driver;
    if (!must(driver.run_script("run CCmd3_DrawBeams_Edit_Rebar2")).empty()) return 1;
    auto* editor = dynamic_cast<CCmd3_DrawBeams_Edit_Rebar2*>(CKTUI_Manager::get()->active_command());
    if (!editor) return 1;
    static const char* const rules[] = {"r1.大梁端部負筋量", "r2.大梁左上右上中下支數", "r3.下層支數",
                                        "r4.外層n,n-1,n",   "r5.單跨小梁端部",         "r6.連續小梁端部",
                                        "r7.單層左中右支數", "r8.深梁側面剪力筋",       "r9.同層號數"};
    double worst = 0;
    for (long i = 0; i < editor->rule_count(); ++i) {
        const char* rule = rules[i];
        // By its id: the open group's caption carries the mark.
        if (!must(driver.run_script("press #" + std::to_string(editor->rule_row(i)))).empty()) return 1;
        const double t = vorn_bench::least(fixture.runs, [&] { driver.run_script("press 找"); });
        worst = std::max(worst, t);
        std::printf("find %-28s %.4f s (%.2f us a span), %zu found\n", rule, t, 1e6 * t / spans,
                    editor->found().size());
    }
    std::printf("find, slowest rule: %.4f s (%.2f us a span)\n", worst, 1e6 * worst / spans);

    // r3 asking for 20 bottom bars: every girder span fails and changes.
    if (!must(driver.run_script("press #" + std::to_string(editor->rule_row(2)) +
                                "\nset N:下層支數下限=20\npress 找"))
             .empty())
        return 1;
    const size_t found = editor->found().size();
    double change = 0, undo = 0;
    for (int run = 0; run < fixture.runs; ++run) {
        const double c = vorn_bench::least(1, [&] { driver.run_script("press 全改"); });
        double p[3] = {0, 0, 0};
        const double u = vorn_bench::least(1, [&] { editor->MBD(0, p); });
        change = run ? std::min(change, c) : c;
        undo = run ? std::min(undo, u) : u;
    }
    std::printf("change all (%zu spans): %.4f s (%.2f us a span); its undo: %.4f s\n", found, change,
                1e6 * change / std::max<size_t>(1, found), undo);
    driver.run_script("end");

    if (!must(driver.run_script("run CCmd3_DrawBeams_CopyFloor_Rebar\npress 全選")).empty()) return 1;
    const double copy = vorn_bench::least(fixture.runs, [&] {
        vorn::MessageService::get().push_answer(IDYES);
        driver.run_script("press 計算");
    });
    std::printf("copy of one floor group to all others: %.4f s (%.2f us a span)\n", copy, 1e6 * copy / spans);
    driver.run_script("end");
    return 0;
}
