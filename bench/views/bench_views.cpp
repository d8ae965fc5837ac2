// Times the view commands driven as talm drives them, on ETABS text models:
//   bench_views model.e2k [model.e2k ...]
// For each model, with the beam outlines, the column outlines and both
// names switched on in the active view: "DXFO_2D_Plane_XOY" of the whole
// building (the least of five runs, the file written into the temporary
// folder), and FindObj's member list of the top story (the kind switched
// from COLUMN to BEAM, the list and panel made anew; the least of thirty).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "CKT_Structure_DisplayOption.h"
#include "DialogDriver.h"
#include "KTUI_view.h"
#include "KTUI_views.h"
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

class bench_view : public KTUI_View {
public:
    bench_view() {
        mo_Options.set_beam_2D(1);
        mo_Options.set_beam_name(1);
        mo_Options.set_column_2D(1);
        mo_Options.set_column_name(1);
    }
    CString get_view_style() const override { return "view.ISO"; }
    bool set_view_style(const char*) override { return false; }
    CVORN_DisplayOption* get_display_option() const override { return &mo_Options; }

private:
    mutable CKT_Structure_DisplayOption mo_Options;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_views model.e2k [model.e2k ...]\n");
        return 2;
    }
    if (const int status = vorn_bench::start_commands("bench_views", VORN_BENCH_PLUGIN_DIR, {"KTDLL_Structure_Cmd.DLL"}))
        return status;
    bench_view view;
    KTUI_install_views({&view}, &view);
    CKTUI_Manager* ui = CKTUI_Manager::get();
    const std::string plan = (std::filesystem::temp_directory_path() / "bench_views_plan.dxf").string();
    for (int k = 1; k < argc; ++k) {
        try {
            const std::unique_ptr<CKT_Building> building = vorn_bench::import_model(argv[k]);
            const long stories = building->get_floor_num_No_Dummy_Base();
            std::vector<CKT_Floor*> floors;
            building->get_FloorVector_No_Dummy_Base(floors);
            const std::string top = floors.empty() ? "" : floors.front()->get_name().str();
            const double dxf = least(5, [&] { return ui->call_UIM_CMD(("DXFO_2D_Plane_XOY " + plan).c_str()) != KTUI_CMD_FAILED; });
            vorn::DialogDriver driver;
            std::string error = driver.run_script("run FindObj\nset 樓層=" + top + "\n");
            const double list = error.empty() ? least(30, [&] {
                error = driver.run_script("set 類別=COLUMN\nset 類別=BEAM\n");
                return error.empty();
            }) : -1;
            ui->end_all_commands();
            if (dxf < 0 || list < 0) {
                std::fprintf(stderr, "%s: %s %s\n", argv[k], ui->last_error().GetString(), error.c_str());
                return 1;
            }
            std::printf("%s: %ld stories; plan DXF %.3f s (%.2f ms a story), FindObj lists of a story %.3f ms "
                        "(two made)\n",
                        argv[k], stories, dxf, dxf / stories * 1e3, list * 1e3);
            ui->set_database(nullptr);
        } catch (const CString& e) {
            std::fprintf(stderr, "%s: %s\n", argv[k], e.GetString());
            return 1;
        }
    }
    KTUI_install_views({}, nullptr);
    std::filesystem::remove(plan);
    return 0;
}
