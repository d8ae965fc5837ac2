// Times the mother file commands driven as talm drives them, on steel
// synthetic buildings (bench/make_synthetic_e2k.py --steel):
//   bench_mother_file model.e2k [model.e2k ...]
// For each model, the least of ten runs of: the take-off lines alone (the
// members grouped and weighed, in process); the mother file generated (the
// same, written to its file and taken); read (the tables read afresh, the
// file read and taken); saved. The commands' times hold the file's fsync
// (a few ms, whatever the size); the take-off alone grows with the members. The steel tables are those of
// examples/takeoff; the files go to the temporary folder, the settings to a
// profile of the bench's own unless VORN_TALM_PROFILE names one.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "CKT_Steel_Table.h"
#include "command_bench.h"
#include "take_off_lines.h"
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
        std::fprintf(stderr, "usage: bench_mother_file model.e2k [model.e2k ...]\n");
        return 2;
    }
    if (const int status =
            vorn_bench::start_commands("bench_mother_file", VORN_BENCH_PLUGIN_DIR, {"KTDLL_Material_Cmd.DLL"}))
        return status;
    ini_write("Material_Parameter", "SteelFilePath", nullptr, "%s", VORN_TAKEOFF_TABLES);
    ini_write("Material_Parameter", "SteelFileNames", nullptr, "%s", "RH H BOX L");
    const std::string file = (std::filesystem::temp_directory_path() / "bench_mother_file.txt").string();
    CKTUI_Manager* ui = CKTUI_Manager::get();
    for (int k = 1; k < argc; ++k) {
        try {
            const std::unique_ptr<CKT_Building> building = vorn_bench::import_model(argv[k]);
            const long stories = building->get_floor_num_No_Dummy_Base();
            long members = 0;
            for (CKT_Floor* f : building->get_Floors().get_list())
                members += f->get_Beams().get_count() + f->get_Columns().get_count() + f->get_Braces().get_count();
            vorn::DialogDriver driver;
            std::string error;
            auto script = [&](const std::string& text) {
                return [&, text] {
                    vorn::MessageService::get().reset();
                    error = driver.run_script(text);
                    return error.empty();
                };
            };
            CKT_Steel_DataBase tables;
            tables.read_all_tables();
            const double lines = least(50, [&] {
                TakeOff t;
                take_off(*building, tables, 0, t);
                return !t.lines.empty();
            });
            const double make = least(10, script("answer yes\ninput " + file + "\nrun CCmd3Generate_MotherFile"));
            const double read = least(10, script("answer yes\ninput " + file + "\nrun CCmd3MotherFile_Read"));
            const double save = least(10, script("answer yes\nrun CCmd3MotherFile_Save"));
            if (lines < 0 || make < 0 || read < 0 || save < 0) {
                std::fprintf(stderr, "%s: %s\n", argv[k], error.c_str());
                return 1;
            }
            std::printf("%s: %ld stories, %ld members; take-off lines %.2f ms (%.3f us a member); generated "
                        "%.1f ms, read %.1f ms, saved %.1f ms\n",
                        argv[k], stories, members, lines * 1e3, lines / members * 1e6, make * 1e3, read * 1e3,
                        save * 1e3);
            ui->set_database(nullptr);
        } catch (const CString& e) {
            std::fprintf(stderr, "%s: %s\n", argv[k], e.GetString());
            return 1;
        }
    }
    std::filesystem::remove(file);
    return 0;
}
