// Beam and column numbering of synthetic buildings of 10, 20 and 40
// stories (a grid of NX x NY bays: (NX+1)(NY+1) RC columns and
// NX(NY+1) + NY(NX+1) RC beams a story; 15 x 10 gives 176 and 325, so 7 040
// columns and 13 000 beams at 40 stories):
//   beams:   the automatic beam numbering, no continuous beams;
//   columns: the automatic column numbering, the top story standard, names
//            carried along the column lines;
//   files:   both group files written and read back (every number deleted
//            between), the stories one floor group.
// Prints the least of RUNS runs on the wall (ms) and per member (µs).
//
//   bench_numbering [NX [NY [RUNS]]]     (defaults 15 10 3)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>

#include "CKTUI_Manager.h"
#include "CKTUI_Member.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_FloorGroup.h"
#include "floor_groups.h"
#include "group_files.h"
#include "member_numbering.h"
#include "model_builder.h"

namespace {

using namespace vorn::numbering;

// Calls before() ahead of each run with the clock stopped, then times work() alone and keeps the
// smallest time in milliseconds. State that work() uses up must be put back by before() or by
// work() itself, or the later runs measure something else. runs must be at least 1: with 0 nothing
// is called and 1e300 comes back.
double least_ms(int runs, const std::function<void()>& before, const std::function<void()>& work) {
    double best = 1e300;
    for (int r = 0; r < runs; ++r) {
        before();
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

// Builds the grid from the base up: level s has its joints at height 320 s, and the story "sF"
// holds the columns ending at that level and the beams lying in it. The stories themselves are
// given to the builder from the top down. At 15 x 10 bays a story gets 16 x 11 = 176 columns and
// 15 x 11 + 16 x 10 = 325 beams.
std::unique_ptr<CKT_Building> synthetic(int stories, int nx, int ny) {
    vorn_test::model_builder builder;
    for (int s = stories; s >= 1; --s) builder.story(std::to_string(s) + "F", 320);
    auto building = builder.dummy_base()
                        .floor_group_ids(RUNTIME_CLASS(CKT_Beam), std::vector<long>(stories, 0))
                        .floor_group_ids(RUNTIME_CLASS(CKT_Column), std::vector<long>(stories, 0))
                        .build();
    auto* girder = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
    auto* column = vorn_test::add_frame_section_rect(*building, "C60X60", 60, 60);
    std::vector<CKT_Joint*> below;
    for (int s = 0; s <= stories; ++s) {
        const std::string name = std::to_string(s) + "F";
        std::vector<CKT_Joint*> grid;
        for (int j = 0; j <= ny; ++j)
            for (int i = 0; i <= nx; ++i)
                grid.push_back(vorn_test::add_joint_at(*building,
                                                       (name + "-" + std::to_string(i) + "-" + std::to_string(j)).c_str(),
                                                       MKT_Vector3d(800.0 * i, 700.0 * j, 320.0 * s)));
        // Level 0 gives joints only: there is no level under it to start a column from, and "0F"
        // is not among the stories given to the builder.
        if (s > 0) {
            CKT_Floor& story = *building->get_floor(name.c_str());
            // Joint k stands at the same plan point on each level because the grid is always
            // filled in the same order, so below[k] to grid[k] is a vertical column, and C(k+1)
            // names the same column line on every story.
            for (size_t k = 0; k < grid.size(); ++k)
                vorn_test::add_line_member<CKT_Column_RC>(story, ("C" + std::to_string(k + 1)).c_str(), below[k], grid[k],
                                                          column);
            // Follows the filling order, i running fastest: with nx = 15, at(2, 1) is joint 1 x 16
            // + 2 = 18.
            auto at = [&](int i, int j) { return grid[static_cast<size_t>(j * (nx + 1) + i)]; };
            // Starts again on each story, so beams stacked over one another share a name.
            int n = 0;
            auto add = [&](CKT_Joint* a, CKT_Joint* b) {
                vorn_test::add_line_member<CKT_Beam_RC>(story, ("B" + std::to_string(++n)).c_str(), a, b, girder);
            };
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i < nx; ++i) add(at(i, j), at(i + 1, j));
            for (int i = 0; i <= nx; ++i)
                for (int j = 0; j < ny; ++j) add(at(i, j), at(i, j + 1));
        }
        below = grid;
    }
    floorgroup_update(*building, RUNTIME_CLASS(CKT_Beam));
    floorgroup_update(*building, RUNTIME_CLASS(CKT_Column));
    return building;
}

// Every member of the stories out of its group, the empty groups deleted.
void ungroup(std::vector<CKT_Floor*>& floors) {
    for (CKT_Floor* f : floors) {
        for (CKT_Beam* b : f->get_Beams().get_list())
            if (b->get_mpGroup()) b->set_group(nullptr, 0);
        for (CKT_Column* c : f->get_Columns().get_list())
            if (c->get_mpGroup()) c->set_group(nullptr, 0);
        // The purges come after both loops, when the members of this story have left their groups;
        // a group that still held one would not be empty.
        f->purge_Group_Beam();
        f->purge_Group_Column();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int nx = argc > 1 ? std::atoi(argv[1]) : 15;
    const int ny = argc > 2 ? std::atoi(argv[2]) : 10;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("numbering_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Set before the manager is first asked for, so that the setup below works with a profile in
    // the bench's own folder; the final 1 replaces a value already in the environment.
    setenv("VORN_TALM_PROFILE", (dir / "profile.ini").c_str(), 1);
    // The members' display-name formats and the grouping settings, as the
    // program's start sets them up.
    if (CKTUI_Member* structure = CKTUI_Manager::get()->find_member("CKTUI_Member_Structure"))
        structure->setup_cmds_and_enviroment();

    std::printf("%8s %8s %8s %11s %9s %13s %9s %11s %9s\n", "stories", "beams", "columns", "beams (ms)", "µs/beam",
                "columns (ms)", "µs/col", "files (ms)", "µs/memb");
    for (int stories : {10, 20, 40}) {
        auto building = synthetic(stories, nx, ny);
        std::vector<CKT_Floor*> floors;
        building->get_FloorVector_No_Dummy_Base(floors);
        long beams = 0, columns = 0;
        for (CKT_Floor* f : floors) {
            beams += f->get_Beams().get_count();
            columns += f->get_Columns().get_count();
        }
        long made = 0;
        // Each run starts with the groups of the run before taken away, outside the timed part, so
        // every run numbers ungrouped beams. made keeps the count of the last run.
        const double beam_ms = least_ms(
            runs, [&] { ungroup(floors); },
            [&] { made = number_beams(*building, floors, 0).new_groups; });
        long carried = 0;
        const double column_ms = least_ms(
            runs, [&] { ungroup(floors); },
            [&] {
                number_columns(*building, floors, floors.front(), 0);
                // Set to zero in each run, or the counts of several runs would add up and miss the
                // check below. The count is inside the timed work, so the column time includes one
                // walk over the columns.
                carried = 0;
                for (CKT_Floor* f : floors)
                    for (CKT_Column* c : f->get_Columns().get_list()) carried += c->get_mpGroup() ? 1 : 0;
            });
        // The columns are held to the stricter test: each one on every story must have a group,
        // while for the beams one new group is enough.
        if (made == 0 || carried != columns) {
            std::fprintf(stderr, "numbering failed: %ld beam groups, %ld of %ld columns\n", made, carried, columns);
            return 1;
        }
        // The ungrouping before each column run took the beam groups away too, so the beams are
        // numbered once more, untimed; the column groups of the last run still stand. Both files
        // then have groups to write.
        number_beams(*building, floors, 0);
        const std::vector<CVORN_FloorGroup>& beam_groups = *floorgroup_get(*building, RUNTIME_CLASS(CKT_Beam));
        const std::vector<CVORN_FloorGroup>& column_groups = *floorgroup_get(*building, RUNTIME_CLASS(CKT_Column));
        const CString beam_path = (dir / "tmp_Beam-Group.txt").c_str(), column_path = (dir / "tmp-Column-Group.txt").c_str();
        long read_back = 0;
        // Nothing is done before a run, because the ungrouping has to fall between the writing and
        // the reading and is therefore timed with them. Reading the files gives the members their
        // groups back, and these are what the next run writes.
        const double file_ms = least_ms(
            runs, [] {},
            [&] {
                write_text_file(beam_path, group_file_text(*building, MemberKind::beam, beam_groups,
                                                           std::vector<int>(beam_groups.size(), 1), 1));
                write_text_file(column_path, group_file_text(*building, MemberKind::column, column_groups,
                                                             std::vector<int>(column_groups.size(), 1), 1));
                ungroup(floors);
                GroupAssigner b(MemberKind::beam), c(MemberKind::column);
                UndoStep sb, sc;
                read_back = read_group_file(*building, b, beam_path, sb) + read_group_file(*building, c, column_path, sc);
            });
        // Every member must come back from the files: 3 250 beams and 1 760 columns, 5 010 in all,
        // for 10 stories of the default grid.
        if (read_back != beams + columns) {
            std::fprintf(stderr, "the group files gave back %ld of %ld members\n", read_back, beams + columns);
            return 1;
        }
        // Times are in ms, so 1e3 x time / count gives µs a member: 6.5 ms over 3 250 beams is 2
        // µs each.
        std::printf("%8d %8ld %8ld %11.1f %9.2f %13.1f %9.2f %11.1f %9.2f\n", stories, beams, columns, beam_ms,
                    1e3 * beam_ms / beams, column_ms, 1e3 * column_ms / columns, file_ms,
                    1e3 * file_ms / (beams + columns));
    }
    std::filesystem::remove_all(dir);
    return 0;
}
