// The time-history data file (.this) of a synthetic building read and saved:
// STORIES stories of NX x NY bays, every RC beam with a yield and a failure
// step (the longest YIELD_FAILURE_BEAM list a building has), a ground motion
// of 2 000 steps. Prints the least of RUNS reads and saves, in ms: the time
// on the wall and the process's CPU time (on a loaded machine the wall time
// counts the waits for a core; the save's wall time also counts its sync).
//
//   bench_this_file [STORIES [NX [NY [RUNS]]]]     (defaults 40 10 8 5)
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_TimeHistory.h"
#include "model_builder.h"
#include "time_history_file.h"

namespace {

double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

double cpu_ms() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const int stories = argc > 1 ? std::atoi(argv[1]) : 40;
    const int nx = argc > 2 ? std::atoi(argv[2]) : 10;
    const int ny = argc > 3 ? std::atoi(argv[3]) : 8;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("this_file_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("VORN_TALM_PROFILE", (dir / "profile.ini").c_str(), 1);

    vorn_test::model_builder builder;
    for (int s = stories; s >= 1; --s) builder.story(std::to_string(s) + "F", 320);
    auto building = builder.dummy_base().build();
    building->get_database_channel()->set_filepath((dir.string() + "/").c_str());
    auto* section = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
    long beams = 0;
    for (int s = 1; s <= stories; ++s) {
        const std::string story_name = std::to_string(s) + "F";
        CKT_Floor& story = *building->get_floor(story_name.c_str());
        const double z = 320.0 * s;
        std::vector<CKT_Joint*> grid;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                grid.push_back(vorn_test::add_joint_at(
                    *building, (story_name + "-" + std::to_string(i) + "-" + std::to_string(j)).c_str(),
                    MKT_Vector3d(800.0 * i, 700.0 * j, z)));
        auto at = [&](int i, int j) { return grid[static_cast<size_t>(j * (nx + 1) + i)]; };
        int n = 0;
        auto add = [&](CKT_Joint* a, CKT_Joint* b) {
            auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(story, ("B" + std::to_string(++n)).c_str(), a, b, section);
            beam->TimeHistory_set_status(100 + n % 900, 1000 + n % 900);
            ++beams;
        };
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i < nx; ++i) add(at(i, j), at(i + 1, j));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j < ny; ++j) add(at(i, j), at(i, j + 1));
    }
    {
        std::ofstream gale(dir / "gale.txt");
        for (int k = 0; k < 2000; ++k) gale << 0.01 * k << ' ' << (k % 50) * 0.001 << '\n';
    }
    CVORN_TimeHistory& data = *building->get_TimeHistory();
    data.mo_Name = "ramp";
    data.mo_Gale = "gale.txt";
    data.mo_Dead_Load = "DL";
    data.mo_Live_Load = "LL";
    data.md_Yield_Factor = 1.0;
    data.md_Failure_Factor = 1.5;
    data.md_Direction[0] = 1.0;
    data.mo_Force_DL = "dl.txt";
    data.mo_Ground.mo_Story = "1F";
    data.read_data_gale((dir / "gale.txt").c_str());

    double save = 1e30, read = 1e30, save_cpu = 1e30, read_cpu = 1e30;
    for (int r = 0; r < runs; ++r) {
        CString name("bench.this");
        auto t0 = std::chrono::steady_clock::now();
        double c0 = cpu_ms();
        vorn::time_history::save_data(*building, name);
        save = std::min(save, ms_since(t0));
        save_cpu = std::min(save_cpu, cpu_ms() - c0);
        t0 = std::chrono::steady_clock::now();
        c0 = cpu_ms();
        vorn::time_history::read_data(*building, name);
        read = std::min(read, ms_since(t0));
        read_cpu = std::min(read_cpu, cpu_ms() - c0);
    }
    std::printf("stories %d, beams %ld, rows %ld, file %.0f kB: save %.1f ms (CPU %.1f), read %.1f ms (CPU %.1f) "
                "(least of %d)\n",
                stories, beams, beams, std::filesystem::file_size(dir / "bench.this") / 1024.0, save, save_cpu, read,
                read_cpu, runs);
    std::filesystem::remove_all(dir);
    return 0;
}
