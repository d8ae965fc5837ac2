// Times "重建" of "CKT_Frame.Edit" driven as talm drives it, on ETABS text
// models:
//   bench_frame_rebuild model.e2k [model.e2k ...]
// For each model, the least of five presses of 重建 in one run of the
// command (the frame lines cleared, built again from the members, the beams'
// plane names renewed). The settings go to a profile of the bench's own in
// the temporary folder unless VORN_TALM_PROFILE names one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "command_bench.h"
#include "test_path.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_frame_rebuild model.e2k [model.e2k ...]\n");
        return 2;
    }
    if (const int status = vorn_bench::start_commands("bench_frame_rebuild", VORN_BENCH_PLUGIN_DIR, {"KTDLL_Structure_Cmd.DLL"}))
        return status;
    CKTUI_Manager* ui = CKTUI_Manager::get();
    for (int k = 1; k < argc; ++k) {
        try {
            const std::unique_ptr<CKT_Building> building = vorn_bench::import_model(argv[k]);
            const long stories = building->get_floor_num_No_Dummy_Base();
            const long members = building->get_columns(nullptr) + building->get_beams(nullptr);
            vorn::DialogDriver driver;
            std::string error = driver.run_script("run CKT_Frame.Edit");
            double best = 1e300;
            for (int run = 0; run < 5 && error.empty(); ++run) {
                vorn::MessageService::get().reset();
                const auto t0 = std::chrono::steady_clock::now();
                error = driver.run_script("press 重建");
                best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                if (error.empty() && vorn::MessageService::get().last_box() != "OK, completed")
                    error = "no \"OK, completed\"";
            }
            if (!error.empty()) {
                std::fprintf(stderr, "%s: %s\n", argv[k], error.c_str());
                return 1;
            }
            std::printf("%s: %ld stories, %ld members, %ld frame lines; 重建 %.3f s (%.2f ms a story)\n", argv[k],
                        stories, members, building->get_Frames().get_count(), best, best / stories * 1e3);
            ui->end_all_commands();
            ui->set_database(nullptr);
        } catch (const CString& e) {
            std::fprintf(stderr, "%s: %s\n", argv[k], e.GetString());
            return 1;
        }
    }
    return 0;
}
