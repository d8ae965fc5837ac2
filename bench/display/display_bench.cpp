// The display options' beam format step and the construction simulation's
// tick on synthetic buildings of 10, 20 and 40 stories (NX x NY bays of RC
// beams over RC columns):
//   format: "4.3 Name.格式" chosen in "DispOpt": every beam of the building
//           renamed, hidden ones included;
//   tick:   one step of "simu" (one member drawn), the mean over a whole
//           run of every story's members.
// Prints the least of RUNS runs (ms), the format per story (µs) and the
// tick (µs).
//
//   bench_display [NX [NY [RUNS]]]     (defaults 10 8 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "CCmd3Structure_Construction_Simulating.h"
#include "CCmd3Structure_DisplayOption.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "model_builder.h"

namespace {

// Times each run by itself and keeps the smallest, since other load on the machine can only
// lengthen a run. The 1e300 start is replaced by the first run, so runs has to be at least 1 for
// the result to be a time.
double least_ms(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// Builds a regular frame in which every story has joints of its own at the top and the foot of its
// columns, so adjoining stories share none. With the default 10 x 8 bays a story gets 11 x 9 = 99
// columns and 10 x 9 + 11 x 8 = 178 beams, so 10 stories hold 1780 beams.
std::unique_ptr<CKT_Building> synthetic(int stories, int nx, int ny) {
    vorn_test::model_builder builder;
    for (int s = stories; s >= 1; --s) builder.story(std::to_string(s) + "F", 320);
    auto building = builder.dummy_base().build();
    auto* beams = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
    auto* columns = vorn_test::add_frame_section_rect(*building, "C60X60", 60, 60);
    for (int s = 1; s <= stories; ++s) {
        const std::string name = std::to_string(s) + "F";
        CKT_Floor& story = *building->get_floor(name.c_str());
        // Height of the story's top: story 3 has its top at 960 and its column feet at 640, and
        // the feet of story 1 lie at 0.
        const double z = 320.0 * s;
        std::vector<CKT_Joint*> top, foot;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i) {
                // The grid position completes the joint name: on 3F, i = 2 and j = 1 give "3F-2-1"
                // at the top and "3F-f2-1" at the foot.
                const std::string at = std::to_string(i) + "-" + std::to_string(j);
                top.push_back(vorn_test::add_joint_at(*building, (name + "-" + at).c_str(), MKT_Vector3d(800.0 * i, 700.0 * j, z)));
                foot.push_back(vorn_test::add_joint_at(*building, (name + "-f" + at).c_str(),
                                                       MKT_Vector3d(800.0 * i, 700.0 * j, z - 320)));
            }
        // The joints were pushed row by row with i running fastest, so with nx = 10 the joint at
        // (2, 1) is top[13]. The loops above and this index must keep the same order.
        auto at = [&](int i, int j) { return top[static_cast<size_t>(j * (nx + 1) + i)]; };
        int n = 0;
        for (size_t k = 0; k < top.size(); ++k)
            vorn_test::add_line_member<CKT_Column_RC>(story, ("C" + std::to_string(k + 1)).c_str(), foot[k], top[k], columns);
        // The counter n runs on through both beam directions, so no beam name repeats within a
        // story; it starts again from B1 on the next.
        auto add = [&](CKT_Joint* a, CKT_Joint* b) {
            vorn_test::add_line_member<CKT_Beam_RC>(story, ("B" + std::to_string(++n)).c_str(), a, b, beams);
        };
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i < nx; ++i) add(at(i, j), at(i + 1, j));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j < ny; ++j) add(at(i, j), at(i, j + 1));
    }
    return building;
}

}  // namespace

int main(int argc, char** argv) {
    const int nx = argc > 1 ? std::atoi(argv[1]) : 10;
    const int ny = argc > 2 ? std::atoi(argv[2]) : 8;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 5;
    // The process id keeps runs going on at the same time out of each other's folder, which is
    // removed at the end.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("display_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    setenv("VORN_TALM_PROFILE", (dir / "profile.ini").c_str(), 1);
    // The format runs switch between index 0 and 1, so both lists need two entries when nothing
    // has filled them before.
    if (CKT_Beam::mo_DisplayName_Formats.empty()) {
        CKT_Beam::mo_DisplayName_Formats = {"%name%", "%name%(%section%)"};
        CKT_Beam::mo_DisplayName_Titles = {"1梁名", "2梁名(斷面)"};
    }

    std::printf("%8s %8s %12s %16s %10s\n", "stories", "beams", "format (ms)", "per story (µs)", "tick (µs)");
    for (int stories : {10, 20, 40}) {
        auto building = synthetic(stories, nx, ny);
        // Set before the commands are constructed: the simulation's mo_Floors is used straight
        // after its construction.
        CKTUI_Manager::get()->set_database(building.get());
        long beams = building->get_beams(nullptr);
        double format = 0, tick = 0;
        {
            CCmd3Structure_DisplayOption cmd;
            format = least_ms(runs, [&] {
                // Flips between 0 and 1, so no run applies the same format as the one before it.
                cmd.ml_Beam_Format = 1 - cmd.ml_Beam_Format;
                cmd.format_beams();
            });
        }
        {
            CCmd3Structure_Construction_Simulating cmd;
            cmd.mo_Ticks.assign(cmd.mo_Floors.size(), 1);
            long steps = 0;
            const double run = least_ms(runs, [&] {
                // The script is built anew for every run and restore() ends it, so both are part
                // of the measured time.
                cmd.build_script();
                steps = static_cast<long>(cmd.mo_Steps.size());
                // The last step ends the run: its message is not timed.
                for (long k = 0; k + 1 < steps; ++k) cmd.step();
                cmd.restore();
            });
            // Leaves one step per story out of the divisor and turns ms into µs: 5.54 ms over 2770
            // remaining steps gives 2 µs.
            tick = 1000.0 * run / static_cast<double>(steps - stories);
        }
        // Detaches the building before the unique_ptr frees it at the end of this pass.
        CKTUI_Manager::get()->set_database(nullptr);
        std::printf("%8d %8ld %12.1f %16.1f %10.2f\n", stories, beams, format, 1000.0 * format / stories, tick);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
