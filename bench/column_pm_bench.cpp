// The P-M surface of one drawn rectangular column: the capacity table of its
// bars as drawn (every direction the RC column's surface asks for, the
// capacity control's depths), the single curve the story shear asks for,
// and the surface against the number of bundles (linear).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_RebarTableCtl.h"
#include "MKT_Vector2d.h"

namespace {

// 60 x 80 with #10 bars: nEnd bundles along the width and nSide along the
// depth, two-bar corners, #4 hoops.
void section(CKT_DrawColumns_RECT& d, long nEnd, long nSide) {
    const long bar = REBAR_ID("#10"), hoop = REBAR_ID("#4");
    d.set_dimension(60, 80);
    d.get_end_bars().init_rebar(bar, nEnd);
    d.get_side_bars().init_rebar(bar, nSide);
    for (CEdge_Rebar* e : {&d.get_end_bars(), &d.get_side_bars()}) {
        e->mo_Bundles.front().add_one(bar);
        e->mo_Bundles.back().add_one(bar);
    }
    for (long z = 0; z < 3; ++z) d.get_stirrup(z) = CVORN_Stirrup(1, hoop, 10);
}

void BM_DrawnColumnSurface(benchmark::State& state) {
    CKT_DrawColumns_RECT d;
    section(d, 5, 6);
    const CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    const std::vector<double> angles = CKT_Column_RC::PM_angles(control.ml_Direction_Steps);
    for (auto _ : state) {
        std::unique_ptr<CVORN_Capacity_Table_RECT> t(d.PM_Surface_create(280, 4200, 4, control.ml_Curve_Points, angles));
        benchmark::DoNotOptimize(t->is_computed());
    }
}
BENCHMARK(BM_DrawnColumnSurface)->Unit(benchmark::kMicrosecond);

void BM_DrawnColumnCurve(benchmark::State& state) {
    CKT_DrawColumns_RECT d;
    section(d, 5, 6);
    const long points = CVORN_Capacity_Control::get_control().ml_Curve_Points;
    std::vector<MKT_Vector2d> curve;
    for (auto _ : state) {
        d.cal_PM_curve(0, 280, 4200, 4, 0.3, points, &curve, nullptr);
        benchmark::DoNotOptimize(curve.data());
    }
}
BENCHMARK(BM_DrawnColumnCurve)->Unit(benchmark::kMicrosecond);

// Bundles per face 4, 8, 16, 32: the time grows with the bars, linearly.
void BM_DrawnColumnSurfaceBundles(benchmark::State& state) {
    CKT_DrawColumns_RECT d;
    section(d, state.range(0), state.range(0));
    const CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    const std::vector<double> angles = CKT_Column_RC::PM_angles(control.ml_Direction_Steps);
    for (auto _ : state) {
        std::unique_ptr<CVORN_Capacity_Table_RECT> t(d.PM_Surface_create(280, 4200, 4, control.ml_Curve_Points, angles));
        benchmark::DoNotOptimize(t->is_computed());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_DrawnColumnSurfaceBundles)->RangeMultiplier(2)->Range(4, 32)->Complexity()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
