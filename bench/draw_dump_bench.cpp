// The text dump of a drawing of 1 000 000 primitives (segments, polylines,
// texts half Chinese, hoops, bar sections, circles, dimensions with their
// numbers), and the same drawing stored through its Serialize.
#include <benchmark/benchmark.h>

#include <string>

#include "CArchive.h"
#include "CKT_Draw.h"
#include "CMemFile.h"
#include "draw_dump.h"

namespace {

constexpr long kPrimitives = 1000000;

// Built on the first call and then shared by both benchmarks, which fetch it ahead of their timed
// loops, so its construction is not measured. It is kept until the process ends.
CKT_Draw& big_drawing() {
    static CKT_Draw* d = [] {
        auto* draw = new CKT_Draw;
        draw->set_name("bench");
        // The drawing's own count ends the loop, not i, because a pass may add more than one
        // primitive; i only drives the pattern.
        for (long i = 0; draw->get_primitives().size() < static_cast<size_t>(kPrimitives); ++i) {
            // Lays the shapes out in rows of 1000: i = 2345 gives x = 345 * 12.5 = 4312.5 and y =
            // 2 * 7.25 = 14.5.
            const double x = static_cast<double>(i % 1000) * 12.5, y = static_cast<double>(i / 1000) * 7.25;
            draw->push_attribute(i % 37);
            switch (i % 8) {
            case 0: draw->push_seg(x, y, x + 10, y + 0.5); break;
            case 1: draw->push_ply(std::vector<MKT_Vector2d>{{x, y}, {x + 3, y + 4}, {x + 6, y}, {x + 9, y + 4}}); break;
            case 2: draw->push_text(x, y, i % 2 ? "4-#8 主筋 端部" : "2-#4@15 B1"); break;
            case 3: draw->push_hoop_ply(1, x, y, x + 50, y + 70, 2.54, 7.62); break;
            case 4: draw->draw_section(0, "", x, y, 1.27); break;
            case 5: draw->push_circle(0, x, y, 3.5); break;
            case 6:
                // The 6 matches the six floats appended next, the x and y of three points.
                draw->push_ctl(16, 0, 6, nullptr);
                for (double v : {x, y, x + 30, y, x + 15, y - 5}) draw->get_Array_Boundary_Ply_Point().push_back(static_cast<float>(v));
                break;
            default: draw->push_rectx(1, x, y, x + 40, y + 60); break;
            }
        }
        return draw;
    }();
    return *d;
}

void BM_DumpMillionPrimitives(benchmark::State& state) {
    CKT_Draw& d = big_drawing();
    size_t bytes = 0;
    for (auto _ : state) {
        std::string out;
        // Reserves 64 MiB in each pass, so that regrowing the string does not weigh on the dump's
        // time until the text exceeds that size.
        out.reserve(64u << 20);
        vorn::draw::dump_drawing(d, out);
        bytes = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["primitives"] = static_cast<double>(d.get_primitives().size());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_DumpMillionPrimitives)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_StoreMillionPrimitives(benchmark::State& state) {
    CKT_Draw& d = big_drawing();
    size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file;
        {
            // The archive's destructor flushes its buffer into the file, so this scope has to
            // close before the size is read.
            CArchive ar(&file, CArchive::store);
            d.Serialize(ar);
        }
        bytes = file.data().size();
        CRecord::XAR_clear();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_StoreMillionPrimitives)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
