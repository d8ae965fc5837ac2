// Exchange files on the designed synthetic building (bench/exchange_files/):
// the building imported, its S3D forces attached, every RC beam designed
// and one beam drawing per beam line and story read from a drawing block
// and related to its RC beams (none of it timed); then, least of RUNS runs:
//   - the rebar file comparison of ten TYPE_K files of 2 000 spans each
//     (the first drawings' text, the tenth file with one bar count raised
//     so that the comparison has a difference to mark), report written;
//   - both collectors of the beam rebar output over every frame line, all
//     stories chosen: every RC beam, and one beam a group (the synthetic
//     building has none: one a beam name is made, stacked story over
//     story, and taken away at the end).
//
//     bench_exchange_files MODEL.e2k FORCES.s3d BLOCK.txt [RUNS]
//
// bench/exchange_files/run.sh makes the inputs.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "CCmd3Structure_File_Compare_Rebar.h"
#include "CKT_Beam_RC.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Exchange.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Group_Beam.h"
#include "drawn_building.h"
#include "story_selection.h"

int main(int argc, char** argv) {
    vorn_bench::DrawnBuilding fixture;
    if (const int failed = fixture.set_up(argc, argv)) return failed;
    const int runs = fixture.runs;

    // The first drawings of 2 000 spans in all, as one TYPE_K text.
    constexpr long kSpans = 2000;
    std::vector<CKT_DrawBeams*> first;
    long spans = 0;
    for (CKT_DrawBeams* d : fixture.drawings) {
        if (spans >= kSpans) break;
        first.push_back(d);
        spans += d->get_DrawSpans_Count();
    }
    std::string text;
    CKT_DrawBeams_Exchange::write_TYPE_K(text, first);
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("bench_exchange_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::vector<CString> names;
    for (int k = 0; k < 10; ++k) {
        std::string file = text;
        if (k == 9) {
            // The first TOP1 row's first count raised by one.
            const size_t row = file.find("\nTOP1");
            const size_t at = row + 1 + 11 + 6;
            const long count = std::atol(file.substr(at, 8).c_str());
            char field[32];
            std::snprintf(field, sizeof field, "%8ld", count + 1);
            file.replace(at, 8, field);
        }
        const std::string name = "k" + std::to_string(k) + ".txt";
        std::ofstream(folder / name, std::ios::binary) << file;
        names.emplace_back(name.c_str());
    }
    CString message, report;
    int compared = 0;
    const double compare = vorn_bench::least(runs, [&] {
        compared = CCmd3Structure_File_Compare_Rebar::compare(CString(folder.string().c_str()), names, message, report);
    });
    long marked = 0;
    {
        std::ifstream in(folder / CCmd3Structure_File_Compare_Rebar::kReportName, std::ios::binary);
        const std::string out((std::istreambuf_iterator<char>(in)), {});
        for (size_t at = out.find(" !=\r\n"); at != std::string::npos; at = out.find(" !=\r\n", at + 1)) ++marked;
    }
    std::filesystem::remove_all(folder);

    std::vector<CKT_Floor*> stories;
    for (CKT_Floor* story : fixture.building.get_Floors().get_list())
        if (story) stories.push_back(story);
    const Story_Selection_Scope scope(stories, stories);
    std::vector<CKT_Frame*> frames;
    for (CKT_Frame* frame : fixture.building.get_Frames().get_list())
        if (frame) frames.push_back(frame);
    // One beam group a beam name (the beams stacked story over story), as
    // a designer groups them, so that the group table fills.
    std::map<std::string, std::unique_ptr<CKT_Group_Beam>> groups;
    std::vector<CKT_Beam*> grouped;
    for (CKT_Floor* story : stories)
        for (CKT_Beam* beam : story->get_Beams().get_list()) {
            if (!dynamic_cast<CKT_Beam_RC*>(beam)) continue;
            std::unique_ptr<CKT_Group_Beam>& group = groups[beam->get_name().str()];
            if (!group) {
                group = std::make_unique<CKT_Group_Beam>();
                group->set_name(beam->get_name());
            }
            beam->set_group(group.get(), 0);
            grouped.push_back(beam);
        }
    size_t all_count = 0, group_count = 0;
    const double all = vorn_bench::least(runs, [&] {
        CKT_Frame::Rebar_Lists lists;
        for (CKT_Frame* frame : frames) frame->output_to_rebar_all_beams(lists);
        all_count = lists.size();
    });
    const double by_group = vorn_bench::least(runs, [&] {
        CKT_Frame::Rebar_Group_Table table;
        CKT_Frame::Rebar_Lists lists;
        for (CKT_Frame* frame : frames) frame->output_to_rebar_by_group(table, lists);
        group_count = lists.size();
    });

    for (CKT_Beam* beam : grouped) beam->set_group(nullptr, 0);

    std::printf("%zu stories, %zu frame lines, %ld RC beams, %zu drawings, %ld spans\n", stories.size(),
                frames.size(), fixture.beams, fixture.drawings.size(), fixture.spans);
    std::printf("comparison of 10 files of %ld spans (%zu drawings, %zu bytes each): %.3f s, %s, %ld spans marked !=\n",
                spans, first.size(), text.size(), compare, compared ? "report written" : "FAILED", marked);
    std::printf(
        "collectors: every RC beam %.3f ms (%zu entries), one a group %.3f ms (%zu groups, %zu entries), both %.3f ms; "
        "a story %.1f us\n",
        1e3 * all, all_count, 1e3 * by_group, groups.size(), group_count, 1e3 * (all + by_group),
        1e6 * (all + by_group) / static_cast<double>(std::max<size_t>(1, stories.size())));
    return compared && marked == 1 ? 0 : 1;
}
