// Times the drawing settings given to every beam, driven as talm drives
// them, on ETABS text models:
//   bench_drawing_settings model.e2k [model.e2k ...]
// For each model, the least of ten runs of: "new.attr beam"; the general
// drawing parameters opened on item 13 (小梁單線), its colour changed (every
// beam given the settings) and confirmed. The settings go to a profile of
// the bench's own in the temporary folder unless VORN_TALM_PROFILE names one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "command_bench.h"
#include "test_path.h"

namespace {

double least(int runs, const std::function<bool()>& work) {
    double best = 1e300;
    for (int run = 0; run < runs; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!work()) return -1;
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_drawing_settings model.e2k [model.e2k ...]\n");
        return 2;
    }
    if (const int status =
            vorn_bench::start_commands("bench_drawing_settings", VORN_BENCH_PLUGIN_DIR, {"KTDLL_Structure_Cmd.DLL"}))
        return status;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    for (int k = 1; k < argc; ++k) {
        try {
            const std::unique_ptr<CKT_Building> building = vorn_bench::import_model(argv[k]);
            const long stories = building->get_floor_num_No_Dummy_Base();
            size_t beams = 0;
            for (CKT_Floor* story : building->get_Floors().get_list()) beams += story->get_Beams().get_list().size();
            vorn::DialogDriver driver;
            std::string error;
            auto script = [&](const std::string& text) {
                return [&, text] {
                    vorn::MessageService::get().reset();
                    error = driver.run_script(text);
                    return error.empty();
                };
            };
            const double attr = least(10, script("run new.attr beam"));
            int shade = 0;
            const double item = least(10, [&] {
                // A colour of its own each run, so that each is a change.
                ++shade;
                return script("run CCmd3_Edit_Parameters_Drawing\nset 2.1 項目=#13\nset 2.3 顏色=1,0," +
                              std::to_string(shade % 2) + "\npress 確定\npress 離開")();
            });
            if (attr < 0 || item < 0) {
                std::fprintf(stderr, "%s: %s\n", argv[k], error.c_str());
                return 1;
            }
            std::printf("%s: %ld stories, %zu beams; new.attr beam %.3f ms (%.1f us a story), item 13 changed %.3f ms "
                        "(%.1f us a story)\n",
                        argv[k], stories, beams, attr * 1e3, attr / stories * 1e6, item * 1e3, item / stories * 1e6);
            ui->set_database(nullptr);
        } catch (const CString& e) {
            std::fprintf(stderr, "%s: %s\n", argv[k], e.GetString());
            return 1;
        }
    }
    return 0;
}
