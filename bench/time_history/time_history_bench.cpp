// The time-history member check's reading and walk over story result tables
// as text: S stories (10, 20, 40) of 1 000 000 / 40 rows each (25 000 rows:
// 125 girders x 100 points x 2 ends), written once as "TABLE: Beam Forces"
// files; one iteration opens every story's file, reads its table once with
// the rows grouped by beam in one pass, and walks every girder over its
// rows, as vorn::time_history::check_story_members does. The beams' capacities
// (a few strength computations a beam) are not part of it.
//
//     cmake --build build-release --target bench_time_history && build-release/bin/bench_time_history
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CKT_AdoDataBase.h"
#include "time_history_check.h"
#include "time_history_walk.h"

namespace th = vorn::time_history;

namespace {

constexpr int kBeams = 125;
constexpr int kPoints = 100;

std::filesystem::path folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / "vorn_bench_time_history";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

std::string story_file(int story) {
    const std::filesystem::path path = folder() / ("th-" + std::to_string(story) + "F.txt");
    if (!std::filesystem::exists(path)) {
        std::ofstream f(path);
        f << "TABLE: Beam Forces\nStory\tBeam\tLoad\tLoc\tM3\n";
        char line[160];
        for (int n = 1; n <= kPoints; ++n)
            for (int b = 1; b <= kBeams; ++b)
                for (int end = 0; end < 2; ++end) {
                    std::snprintf(line, sizeof line, "%dF\tB%d\tTH%d\t%s\t%.4f\n", story, b, n, end ? "8" : "0",
                                  (end ? -0.3 : 0.3) * n * (1 + b % 7));
                    f << line;
                }
    }
    return path.string();
}

void MemberCheckRows(benchmark::State& state) {
    const int stories = static_cast<int>(state.range(0));
    std::vector<std::string> files;
    for (int s = 1; s <= stories; ++s) files.push_back(story_file(s));
    th::Walk w;
    w.np_start = 1;
    w.np_end = kPoints;
    w.np = kPoints;
    w.yield_factor = 1.0;
    w.failure_factor = 1.5;
    w.length = 100.0;
    w.force = 1000.0;
    th::End i, j;
    j.loc = 800.0;
    i.mp_pos = j.mp_pos = 30e5;
    i.mp_neg = j.mp_neg = -40e5;
    long yielded = 0;
    for (auto _ : state) {
        for (int s = 1; s <= stories; ++s) {
            CKT_AdoDataBase db;
            if (!db.Open(files[static_cast<size_t>(s - 1)].c_str())) state.SkipWithError("cannot open a story file");
            th::Story_Rows rows;
            CString error;
            if (!th::story_beam_rows(db, CString(std::to_string(s) + "F"), rows, error))
                state.SkipWithError(error.GetString());
            for (const auto& [beam, beam_rows] : rows) {
                const th::Walk_Result r = th::walk(beam, i, j, beam_rows, w);
                yielded += r.yield < kPoints ? 1 : 0;
            }
            db.Close();
        }
    }
    benchmark::DoNotOptimize(yielded);
    state.counters["rows"] = static_cast<double>(stories) * kBeams * kPoints * 2;
}
BENCHMARK(MemberCheckRows)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
