// The span rebar editor on the designed synthetic building with one beam
// drawing per beam line and story (set up as bench_beam_texts sets it up,
// not timed): the lists of a floor group rebuilt, a waist-bar edit with a
// depth range that reaches every span (and its undo record), every drawing
// written to tmp-Beam-Rebar.txt and read back with "取代" (compared, listed
// and applied as one undo step).
//
//     bench_span_rebar_editor MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// The figures are the least wall time of RUNS runs (3 by default).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "CCmd3_DrawBeams_Edit_Rebar.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "MessageService.h"
#include "CKT_Beam.h"
#include "drawn_building.h"
#include "floor_groups.h"

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    const int runs = fixture.runs;
    CKT_DrawCtl_Beam& control = fixture.control();
    // The drawings on one sheet, so that "全部梁圖" writes them all.
    std::vector<CKT_DrawSheet_Beam*> sheets;
    control.get_DrawSheets_Beam(sheets);
    if (sheets.empty()) {
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("bench-1");
        control.add_record(sheet);
        for (CKT_DrawBeams* d : fixture.drawings) {
            if (CRecord* father = d->get_father()) father->rem_record(d);
            sheet->add_record(d);
        }
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "vorn_bench_span_rebar";
    std::filesystem::create_directories(folder);
    fixture.building.get_database_channel()->set_filepath((folder.string() + "/").c_str());
    CKTUI_Manager::get()->set_database(&fixture.building);
    CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
    vorn::MessageService& messages = vorn::MessageService::get();

    std::vector<CKT_DrawSpan*> all;
    control.search_DrawSpan(all);
    const long spans = static_cast<long>(all.size());
    floorgroup_update(fixture.building, RUNTIME_CLASS(CKT_Beam));
    CCmd3_DrawBeams_Edit_Rebar cmd;
    // The first span current: its floor group's lists built.
    cmd.select_record_span(all.front(), nullptr);
    const double lists = vorn_bench::least(runs, [&] { cmd.rebuild_lists(nullptr, nullptr); });
    const long listed = static_cast<long>(cmd.span_labels().size());

    cmd.select_record_span(all.front(), nullptr);
    int flip = 0;
    const double waist = vorn_bench::least(runs, [&] {
        cmd.edit_waist(CString(flip++ % 2 ? "2#4 0 10000" : "3#4 0 10000"));
        cmd.CBS();
    });

    // What redrawing every drawing alone takes (the edit above redraws them).
    const double redraw = vorn_bench::least(runs, [&] {
        for (CKT_DrawBeams* d : fixture.drawings) d->update();
    });

    cmd.ml_Export_Range_ID = 2;
    cmd.ml_Import_Option_ID = 0;
    const std::string path = (folder / "tmp-Beam-Rebar.txt").string();
    long changed = 0;
    const double round_trip = vorn_bench::least(runs, [&] {
        messages.reset();
        cmd.write_rebar_file();
        messages.push_input(path);
        messages.push_answer(IDYES);
        cmd.read_rebar_file();
        changed = cmd.DBM_Counter();
        cmd.CBS();
    });
    CKTUI_Manager::get()->set_database(nullptr);

    std::printf("%zu drawings, %ld spans; floor group lists %ld spans, %zu floor groups\n", fixture.drawings.size(), spans,
                listed, cmd.floor_group_names().size());
    std::printf("lists of a floor group: %.4f s\n", lists);
    std::printf("waist bars over every span (depth 0 to 10000): %.4f s (%.2f us a span)\n", waist,
                1e6 * waist / std::max(1L, spans));
    std::printf("every drawing redrawn alone: %.4f s\n", redraw);
    std::printf("write and read back with 取代: %.3f s (%.2f us a span), %s\n", round_trip,
                1e6 * round_trip / std::max(1L, spans), changed == 1 ? "applied as one step" : "NOT APPLIED");
    return changed == 1 ? 0 : 1;
}
