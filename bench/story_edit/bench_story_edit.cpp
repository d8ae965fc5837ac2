// Times "EditStory" driven as talm drives it, on ETABS text models:
//   bench_story_edit model.e2k [model.e2k ...]
// For each model, the least of thirty runs of: the table opened and
// confirmed (every story's parameter records copied into the table and
// written back); the same after the column prefix tool (the column floor
// groups rebuilt); the girder editor of the top story confirmed for every
// story (全棟相同) before OK. The settings go to a profile of the bench's
// own in the temporary folder unless VORN_TALM_PROFILE names one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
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
        std::fprintf(stderr, "usage: bench_story_edit model.e2k [model.e2k ...]\n");
        return 2;
    }
    if (const int status = vorn_bench::start_commands("bench_story_edit", VORN_BENCH_PLUGIN_DIR, {"KTDLL_Structure_Cmd.DLL"}))
        return status;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    for (int k = 1; k < argc; ++k) {
        try {
            const std::unique_ptr<CKT_Building> building = vorn_bench::import_model(argv[k]);
            const long stories = building->get_floor_num_No_Dummy_Base();
            std::vector<CKT_Floor*> floors;
            building->get_FloorVector_No_Dummy_Base(floors);
            const std::string top = floors.empty() ? "" : floors.front()->get_name().str();
            vorn::DialogDriver driver;
            std::string error;
            auto script = [&](const std::string& text) {
                return [&, text] {
                    vorn::MessageService::get().reset();
                    error = driver.run_script(text);
                    return error.empty();
                };
            };
            const double plain = least(30, script("run EditStory\npress OK"));
            const double prefix = least(30, script("run EditStory\nmenu 2\npress 1.柱前置碼重整\npress OK"));
            const double editor = least(30, script("run EditStory\npress " + top +
                                                   "|大梁參數\nset 範圍=全棟相同\nset 1|上主筋=#8\npress OK\npress OK"));
            if (plain < 0 || prefix < 0 || editor < 0) {
                std::fprintf(stderr, "%s: %s\n", argv[k], error.c_str());
                return 1;
            }
            std::printf("%s: %ld stories; open and OK %.3f ms (%.1f us a story), with the column prefix tool %.3f ms "
                        "(%.1f us a story), with the girder editor for all stories %.3f ms (%.1f us a story)\n",
                        argv[k], stories, plain * 1e3, plain / stories * 1e6, prefix * 1e3, prefix / stories * 1e6,
                        editor * 1e3, editor / stories * 1e6);
            ui->set_database(nullptr);
        } catch (const CString& e) {
            std::fprintf(stderr, "%s: %s\n", argv[k], e.GetString());
            return 1;
        }
    }
    return 0;
}
