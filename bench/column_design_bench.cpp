// Column design speed: the capacity table of one rectangular section (the
// table the design uses), and the design of the load cases of a section text
// file once its tables exist (10 000 load cases over 100 sections).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "CSection_Col.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_RebarTableCtl.h"
#include "column_axes.h"

namespace {

// Tables go to a scratch folder, never the user's.
void use_scratch_data_folder() {
    static const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vorn-bench-column";
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
}

void BM_CapacityTableRect(benchmark::State& state) {
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    for (auto _ : state) {
        CVORN_Capacity_Table_RECT table({350, 4200, 2.04e6, 0.003, 0.673, 0.782, 0.3646}, control.ml_Bar_Count);
        table.compute(control.ml_Direction_Steps, control.ml_Curve_Points);
        benchmark::DoNotOptimize(table.is_computed());
    }
}
BENCHMARK(BM_CapacityTableRect)->Unit(benchmark::kMillisecond);

// 100 sections (4 sizes, 2 shapes, 2 concretes ...) with 100 load cases each,
// as a section text file would give them.
std::vector<CSection_Col> make_sections() {
    std::vector<CSection_Col> sections;
    std::mt19937 random(14);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int k = 0; k < 100; ++k) {
        CSection_Col c;
        c.md_fc = k % 2 ? 350 : 280;
        c.md_fy = 4200;
        c.ml_Shape = k % 5 == 4 ? CSection_Col::SHAPE_CIRC : CSection_Col::SHAPE_RECT;
        c.md_b = 50 + 10 * (k % 4);
        c.md_h = 60 + 10 * (k % 3);
        c.md_Cover = 4;
        c.ml_Bar = REBAR_ID("#8");
        c.ml_Hoop_Bar = REBAR_ID("#4");
        for (int n = 0; n < 100; ++n) {
            CVORN_Force f;
            f.md_P = -(20000 + 200000 * unit(random));
            // Mux and Muy of the section text file (Column_Axes: M3 and M2).
            const double mux = 4.0e6 * unit(random), muy = 2.0e6 * unit(random);
            f.md_M2 = Column_Axes::M2_of(mux, muy);
            f.md_M3 = Column_Axes::M3_of(mux, muy);
            c.mo_Forces.push_back(f);
            c.mo_Loads.push_back(n % 10 == 9 ? CSection_Col::LOAD_DUCTILE : CSection_Col::LOAD_COMBO);
        }
        sections.push_back(c);
    }
    return sections;
}

void BM_DesignLoadCases(benchmark::State& state) {
    use_scratch_data_folder();
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    std::vector<CSection_Col> sections = make_sections();
    std::vector<CVORN_Capacity_Table*> needed, missing;
    std::vector<CString> others;
    control.prepare_RC_Column_tables(sections, needed, missing, others);
    control.compute_and_write_tables_step1(missing);
    long cases = 0;
    for (auto _ : state) {
        for (CSection_Col& c : sections) c.design();
        cases += 10000;
    }
    state.counters["per_load_case"] =
        benchmark::Counter(static_cast<double>(cases), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DesignLoadCases)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
