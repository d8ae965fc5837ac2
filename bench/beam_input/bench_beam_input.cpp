// Times beam input ("floor.beam.input") on the top story of ETABS text
// models, driven by a talm script as talm drives it:
//   bench_beam_input [--beams N] model.e2k [model.e2k ...]
// For each model: the top story selected, the command started and its
// section set, then N (200) secondary beams placed across the bays by the
// statements `set .6定位線起點=x,y`, `set .7定位線終點=x,y` and
// `press .3新增,F9` (half way across each bay in y, then at a quarter and
// three quarters); the time of those statements, a beam's share of it, and
// the beams the story gained. The settings go to a profile of the bench's
// own in the temporary folder unless VORN_TALM_PROFILE names one.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "command_bench.h"
#include "test_path.h"

namespace {

// The statements placing `count` beams on a grid of 8 m by 7 m bays, 15 by
// 10 of them (bench/make_synthetic_e2k.py N 15 10).
std::string placements(long count) {
    std::string script;
    long placed = 0;
    for (double part : {0.5, 0.25, 0.75})
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 15; ++i) {
                if (placed++ == count) return script;
                char line[160];
                const double y = 700.0 * j + 700.0 * part;
                std::snprintf(line, sizeof line, "set .6定位線起點=%d,%g\nset .7定位線終點=%d,%g\npress .3新增,F9\n",
                              800 * i, y, 800 * (i + 1), y);
                script += line;
            }
    return script;
}

}  // namespace

int main(int argc, char** argv) {
    long beams = 200;
    int first = 1;
    if (argc > 2 && std::strcmp(argv[1], "--beams") == 0) {
        beams = std::atol(argv[2]);
        first = 3;
    }
    if (first >= argc || beams < 1 || beams > 450) {
        std::fprintf(stderr, "usage: bench_beam_input [--beams 1..450] model.e2k [model.e2k ...]\n");
        return 2;
    }
    // The beam plug-in before the structure one, as the start-up list has them.
    if (const int status = vorn_bench::start_commands("bench_beam_input", VORN_BENCH_PLUGIN_DIR,
                                                      {"KTDLL_Beam_RC_Cmd.DLL", "KTDLL_Structure_Cmd.DLL"}))
        return status;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    const std::string script = placements(beams);
    for (int k = first; k < argc; ++k) {
        try {
            const std::unique_ptr<CKT_Building> building = vorn_bench::import_model(argv[k]);
            const long stories = building->get_floor_num_No_Dummy_Base();
            const long members = building->get_columns(nullptr) + building->get_beams(nullptr);
            CKT_Floor* top = building->get_Floors().get_at(0);
            KTUI_set_selection({{top, top->get_serial()}});
            const size_t before = top->get_Beams().get_list().size();
            vorn::DialogDriver driver;
            std::string error = driver.run_script("run floor.beam.input\nset .3序號=1\nset .4斷面=G40X70");
            const auto t0 = std::chrono::steady_clock::now();
            if (error.empty()) error = driver.run_script(script);
            const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            const size_t gained = top->get_Beams().get_list().size() - before;
            if (error.empty() && gained != static_cast<size_t>(beams)) error = "the story gained " + std::to_string(gained);
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", argv[k], error.c_str());
                return 1;
            }
            std::printf("%s: %ld stories, %ld members; %ld beams on %s in %.3f s, %.3f ms a beam\n", argv[k], stories,
                        members, beams, top->get_name().GetString(), seconds, seconds / beams * 1e3);
            ui->end_all_commands();
            KTUI_set_selection({});
            ui->set_database(nullptr);
        } catch (const CString& e) {
            std::fprintf(stderr, "%s: %s\n", argv[k], e.GetString());
            return 1;
        }
    }
    return 0;
}
