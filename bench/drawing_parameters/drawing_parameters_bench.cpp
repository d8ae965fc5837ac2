// The drawing parameters and the validation of the drawn bars on the
// designed synthetic building: the building imported, its S3D forces
// attached, every RC beam designed and one beam drawing per beam line and
// story read from a drawing block onto its sheets and related to its RC
// beams (not timed); then, timed, one parameter edit as the parameters
// command applies it (the controller's update with boundaries and bars
// kept: every sheet laid out again) and one check of the validation command
// with its report written to the model folder.
//
//     bench_drawing_parameters MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// MODEL.e2k from bench/make_synthetic_e2k.py, FORCES.s3d from
// bench/make_synthetic_s3d.py and BLOCK.txt from
// bench/beam_drawings/make_drawing_block.py for the same building. Each
// figure is the least wall time of RUNS runs (3 by default).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CCmd3_DrawBeams_Validate.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "drawn_building.h"

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    const int runs = fixture.runs;
    CKT_DrawCtl_Beam& control = fixture.control();
    std::vector<CKT_DrawSheet_Beam*> sheet_list;
    control.get_DrawSheets_Beam(sheet_list);
    const long sheets = static_cast<long>(sheet_list.size());
    std::vector<CKT_DrawSpan*> all;
    control.search_DrawSpan(all);
    std::printf("%ld RC beams (%ld designed), %ld sheets, %zu spans\n", fixture.beams, fixture.designed, sheets,
                all.size());
    const double per = 1e6 / static_cast<double>(std::max<size_t>(1, all.size()));

    CKT_DrawBeams_Parameters& p = control.get_Parameters();
    int step = 0;
    const double edit = vorn_bench::least(runs, [&] {
        // "3.1.1 柱突" changed, the sheets laid out again.
        p.md_Column_Extension = 0.5 + 0.1 * (++step % 2);
        DrawCtl_flags_scope keep(control, 0, 0);
        control.update();
    });
    std::printf("one parameter edit (every sheet laid out again): %.3f s (%.1f us a span)\n", edit, edit * per);

    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorn_bench_drawing_parameters";
    std::filesystem::create_directories(folder);
    fixture.building.get_database_channel()->set_filepath((folder.string() + "/").c_str());
    CKTUI_Manager::get()->set_database(&fixture.building);
    CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
    long ng = 0;
    double validate = 0.0;
    {
        CCmd3_DrawBeams_Validate cmd;
        cmd.DoCmd();
        validate = vorn_bench::least(runs, [&] {
            cmd.check_and_report();
            ng = static_cast<long>(cmd.ng_spans().size());
        });
    }
    std::printf("validation with its report: %.3f s (%.1f us a span), %ld NG spans\n", validate, validate * per, ng);
    CKTUI_Manager::get()->set_database(nullptr);
    std::filesystem::remove_all(folder);
    return 0;
}
