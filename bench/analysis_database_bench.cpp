// The analysis databases: the one-pass reading of a beam force table (in
// memory, generated) into a building's beams, and the Access file backend
// reading the largest table of the sample database (see bench/README.md).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CKT_AdoDataBase.h"
#include "CKT_Beam.h"
#include "CKT_Database_Channel.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_ForceFile_ETABS8.h"
#include "model_builder.h"
#include "member_forces_read.h"

namespace {

constexpr int STORIES = 20, BEAMS = 100, LOADS = 5;
const char* const DB = "/memory/bench.mdb";

// STORIES x BEAMS beams, their "Beam Forces" rows in the order ETABS
// writes them (story, beam, load, station): rows / (beams x loads)
// stations each.
std::unique_ptr<CKT_Building> building_with_table(long rows) {
    vorn_test::model_builder builder;
    for (int s = STORIES; s >= 1; --s) builder.story(("S" + std::to_string(s)).c_str(), 300);
    auto building = builder.dummy_base().build();
    auto* section = vorn_test::add_frame_section_rect(*building, "S40X60", 40, 60);
    const long stations = rows / (STORIES * BEAMS * LOADS);
    std::vector<std::vector<CString>> table;
    table.reserve(static_cast<size_t>(rows));
    for (int s = 1; s <= STORIES; ++s) {
        CKT_Floor& story = *building->get_floor(("S" + std::to_string(s)).c_str());
        for (int b = 0; b < BEAMS; ++b) {
            const std::string tag = std::to_string(s) + "-" + std::to_string(b);
            auto* i = vorn_test::add_joint_at(*building, ("i" + tag).c_str(), MKT_Vector3d(0, b * 100.0, s * 300.0));
            auto* j = vorn_test::add_joint_at(*building, ("j" + tag).c_str(), MKT_Vector3d(600, b * 100.0, s * 300.0));
            const std::string name = "B" + std::to_string(b + 1);
            vorn_test::add_line_member<CKT_Beam>(story, name.c_str(), i, j, section);
            for (int k = 0; k < LOADS; ++k)
                for (long x = 0; x < stations; ++x) {
                    const std::string v = std::to_string(k * 1000 + x);
                    table.push_back({story.get_name(), name.c_str(), ("L" + std::to_string(k)).c_str(),
                                     std::to_string(6.0 * static_cast<double>(x) / static_cast<double>(stations)),
                                     v, v, v, v, v, v});
                }
        }
    }
    CKT_AdoDataBase::register_memory_database(
        DB, {{"Beam Forces", {"Story", "Beam", "Load", "Loc", "P", "V2", "V3", "T", "M2", "M3"}, std::move(table)},
             {"Column Forces", {"Story", "Column", "Load", "Loc", "P", "V2", "V3", "T", "M2", "M3"}, {}}});
    auto* file = new CKT_ForceFile_ETABS8;
    CString path = DB;
    file->open_mdb_force(path, 1, 0);
    for (int k = 0; k < LOADS; ++k) file->add_basic_load(("L" + std::to_string(k)).c_str());
    building->get_database_channel()->add_forcefile(file);
    building->set_unit_scale(100.0, 1000.0);
    return building;
}

void BM_OnePassBeamTable(benchmark::State& state) {
    auto building = building_with_table(state.range(0));
    for (auto _ : state) {
        CString report;
        if (!member_read_forces_ETABS8(*building, &report)) state.SkipWithError(report.GetString());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    CKT_AdoDataBase::unregister_memory_database(DB);
}
BENCHMARK(BM_OnePassBeamTable)->Arg(250'000)->Arg(500'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);

// VORN_SHARED_DATA/mdb/nwind.mdb, "Order Details" (2155 rows): opened and
// read whole each time.
void BM_AccessLargestTable(benchmark::State& state) {
    const char* dir = std::getenv("VORN_SHARED_DATA");
    const std::string path = (std::filesystem::path(dir ? dir : "../shared/data") / "mdb" / "nwind.mdb").string();
    if (!std::filesystem::exists(path)) {
        state.SkipWithError(("no sample database " + path).c_str());
        return;
    }
    for (auto _ : state) {
        CKT_AdoDataBase db;
        CKT_AdoRecordSet rows;
        if (!db.Open(path.c_str()) || !db.Select("Select * FROM [Order Details]", rows))
            state.SkipWithError(db.get_error().GetString());
        benchmark::DoNotOptimize(rows.get_count());
    }
}
BENCHMARK(BM_AccessLargestTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
