// The floor-group check and the beam attributes' read of synthetic
// buildings of 10, 20 and 40 stories (NX x NY bays of RC beams, each beam a
// beam group of its own and further empty groups up to GROUPS a story):
//   check: compare_members over one beam floor group of all the stories, as
//          "檢查樓群匹配" runs it;
//   read:  a REBAR SIZE BY GROUPBEAM file of one line per story and group
//          (STORIES x GROUPS lines) read into a scratch store and checked,
//          as the "Read" of CCmd3_Edit_Parameters_by_Beam does it.
// Prints the least of RUNS runs on the wall (ms) and per story (µs).
//
//   bench_stories_groups [NX [NY [GROUPS [RUNS]]]]     (defaults 10 8 250 5)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CStdioFile.h"
#include "CVORN_Attribute_by_GroupBeam.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "CVORN_FloorGroup.h"
#include "building_model_operations.h"
#include "floor_groups.h"
#include "model_builder.h"
#include "text_model_file.h"

namespace {

// With a run count of 0 or less the work is never called and 1e300 comes back. In main the differs
// flag then keeps its -1, so the bench stops at the group check instead of printing that figure.
double least_ms(int runs, const std::function<void()>& work) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// Builds one model in which every story repeats the same joints, beams and group names, so that
// the stories match each other when main compares them. Stories go to the builder from the top
// down, and the members are then added from 1F up.
std::unique_ptr<CKT_Building> synthetic(int stories, int nx, int ny, int groups) {
    vorn_test::model_builder builder;
    for (int s = stories; s >= 1; --s) builder.story(std::to_string(s) + "F", 320);
    // The same id, 0, for every story puts them all in one beam floor group; main confirms this by
    // expecting exactly one group.
    auto building = builder.dummy_base().floor_group_ids(RUNTIME_CLASS(CKT_Beam), std::vector<long>(stories, 0)).build();
    auto* section = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
    for (int s = 1; s <= stories; ++s) {
        const std::string name = std::to_string(s) + "F";
        CKT_Floor& story = *building->get_floor(name.c_str());
        // Uses the same 320 as the story height given to the builder, so 3F has its joints at 960.
        const double z = 320.0 * s;
        std::vector<CKT_Joint*> grid;
        // Row by row, with i running fastest; the index formula in the lambda below depends on
        // this order.
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                grid.push_back(vorn_test::add_joint_at(
                    *building, (name + "-" + std::to_string(i) + "-" + std::to_string(j)).c_str(),
                    MKT_Vector3d(800.0 * i, 700.0 * j, z)));
        // A row holds nx + 1 joints, one more than its bays: with nx = 10, joint (3, 2) is at 2 *
        // 11 + 3 = 25.
        auto at = [&](int i, int j) { return grid[static_cast<size_t>(j * (nx + 1) + i)]; };
        // Starts again on each story, so B5 and G5 name the beam and group at the same place on
        // every story.
        int n = 0;
        auto add = [&](CKT_Joint* a, CKT_Joint* b) {
            auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(story, ("B" + std::to_string(++n)).c_str(), a, b, section);
            auto* group = new CKT_Group_Beam;
            group->set_name(("G" + std::to_string(n)).c_str());
            story.add_record(group);
            group->push_beam(beam, 0);
        };
        // Beams along x come first, (ny + 1) * nx of them, then those along y, (nx + 1) * ny. The
        // defaults give 90 + 88 = 178 beams.
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i < nx; ++i) add(at(i, j), at(i + 1, j));
        for (int i = 0; i <= nx; ++i)
            for (int j = 0; j < ny; ++j) add(at(i, j), at(i, j + 1));
        // Goes on from the last beam's number: with 178 beams and 250 groups, G179 to G250 are
        // added without a beam. When groups is below the beam count nothing is added, and the
        // story keeps one group per beam.
        while (n < groups) {
            auto* group = new CKT_Group_Beam;
            group->set_name(("G" + std::to_string(++n)).c_str());
            story.add_record(group);
        }
    }
    return building;
}

}  // namespace

int main(int argc, char** argv) {
    const int nx = argc > 1 ? std::atoi(argv[1]) : 10;
    const int ny = argc > 2 ? std::atoi(argv[2]) : 8;
    const int groups = argc > 3 ? std::atoi(argv[3]) : 250;
    const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
    // The process id in the name keeps runs going on at the same time out of each other's files.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("stories_groups_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Set before the first building is made, and with overwrite on, so a profile already named in
    // the environment is not used here.
    setenv("VORN_TALM_PROFILE", (dir / "profile.ini").c_str(), 1);

    std::printf("%8s %12s %14s %10s %14s %14s\n", "stories", "check (ms)", "per story (µs)", "lines", "read (ms)",
                "per line (µs)");
    for (int stories : {10, 20, 40}) {
        auto building = synthetic(stories, nx, ny, groups);
        building->get_database_channel()->set_filepath((dir.string() + "/").c_str());
        // The check: one floor group of every story.
        std::vector<CVORN_FloorGroup> all = *floorgroup_get(*building, RUNTIME_CLASS(CKT_Beam));
        CString indent = "   ";
        int differs = -1;
        // The report is made anew in each run, so its text does not grow from one run to the next;
        // differs keeps the last run's result.
        const double check = least_ms(runs, [&] {
            CString report;
            differs = compare_members(*building, 2, 5.0, all, indent, report);
        });
        // The figures mean something only for a single group whose stories match, so anything else
        // ends the bench.
        if (all.size() != 1 || differs != 0) {
            std::fprintf(stderr, "the synthetic stories should be one matching group (%zu groups, differs %d)\n",
                         all.size(), differs);
            return 1;
        }
        // The read: a line per story and group, in blocks of 1 000 lines.
        const std::string path = (dir / "bars.txt").string();
        long lines = 0;
        {
            // The enclosing block closes the stream, and so flushes it, before the timed read
            // opens the same path.
            std::ofstream out(path);
            const long total = static_cast<long>(stories) * groups;
            // Rounds up: 10 stories of 250 groups make 2500 lines, hence 3 blocks of 1000, 1000
            // and 500.
            const long blocks = (total + 999) / 1000;
            out << "$VORN_TALM REBAR SIZE BY GROUPBEAM\ngroup= " << blocks << "\n";
            long k = 0;
            for (long b = 0; b < blocks; ++b) {
                const long m = std::min(1000L, total - k);
                // The first bar size goes round #6, #7, #8 from block to block, so neighbouring
                // blocks differ.
                out << "type= RC #" << 6 + b % 3 << " #6 #6 #3 #4\nline= " << m << "\n";
                for (long i = 0; i < m; ++i, ++k) {
                    // k runs on across blocks, so story and group both follow from it: with 250
                    // groups, k = 249 gives 1F G250 and k = 250 gives 2F G1.
                    const std::string story = std::to_string(1 + k / groups) + "F";
                    out << "   " << story << "  " << story << "  G" << 1 + k % groups << "\n";
                }
                lines += m;
            }
        }
        CVORN_Attribute_by_GroupBeam& store = building->get_Attribute_by_GroupBeam();
        // The timing covers the whole path: open, section scan, parse into the scratch store,
        // transfer to the building's store and validation.
        const double read = least_ms(runs, [&] {
            CStdioFile file;
            file.Open(path.c_str(), CFile::modeRead | CFile::typeText);
            CVORN_Ctl_CStdioFile reader;
            init_FileCtl(reader, &file);
            reader.scan_all_sections();
            reader.rewind();
            CVORN_Attribute_by_GroupBeam scratch;
            scratch.set_owner(building.get());
            if (reader.inq_section("REBAR SIZE BY GROUPBEAM"))
                scratch.read_talm(CVORN_Attribute_by_GroupBeam::REBAR_SIZE, reader);
            file.Close();
            // Clears what the previous run left, so each run fills the store from the same state.
            store.empty(CVORN_Attribute_by_GroupBeam::REBAR_SIZE);
            store.inq_RawData(CVORN_Attribute_by_GroupBeam::REBAR_SIZE) =
                scratch.inq_RawData(CVORN_Attribute_by_GroupBeam::REBAR_SIZE);
            // The lines are already in the store, so validate is handed a reader with no file
            // behind it.
            CVORN_Ctl_CStdioFile rules;
            init_FileCtl(rules, nullptr);
            store.validate(CVORN_Attribute_by_GroupBeam::REBAR_SIZE, rules);
        });
        // Times are in ms, and the factor 1e3 turns them into µs: a check of 2 ms over 10 stories
        // prints 200 µs per story.
        std::printf("%8d %12.2f %14.1f %10ld %14.2f %14.2f\n", stories, check, 1e3 * check / stories, lines, read,
                    1e3 * read / static_cast<double>(lines));
    }
    // Takes the bar file and the profile path's folder away together.
    std::filesystem::remove_all(dir);
    return 0;
}
