// Writes the DXF file of the writer benchmark: 1 000 000 model-space
// entities (400 000 lines, 200 000 polylines of five points with two arcs,
// 300 000 texts of which every second one is Chinese, 100 000 inserts of
// 1 000 blocks of four lines and a circle) on ten layers, and prints the
// seconds it took. ezdxf_write.py writes the same entities with ezdxf;
// ezdxf_count.py reads a file back and counts them.
// Usage: bench_dxf_writer OUTPUT.dxf
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CDxfOut.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_dxf_writer OUTPUT.dxf\n");
        return 2;
    }
    const auto t0 = std::chrono::steady_clock::now();
    CDxfOut out;
    out.open_file_new();
    const char* layers[10] = {"大梁單線", "小梁單線", "單柱線", "單柱名", "大梁名", "小梁名", "梁配筋字串", "柱配筋字串", "Wall-牆", "Slab-版"};
    for (int i = 0; i < 10; ++i) out.add_layer(layers[i], 0x0000FFu << (i % 3 * 8), 0);
    char name[64];
    for (int b = 0; b < 1000; ++b) {
        std::snprintf(name, sizeof name, "柱斷面-%d", b);
        out.block_open(name, {0, 0, 0});
        const double s = 30 + b % 50;
        out.add_line({0, 0, 0}, {s, 0, 0}, layers[2]);
        out.add_line({s, 0, 0}, {s, s, 0}, layers[2]);
        out.add_line({s, s, 0}, {0, s, 0}, layers[2]);
        out.add_line({0, s, 0}, {0, 0, 0}, layers[2]);
        out.add_circle({s / 2, s / 2, 0}, s / 4, 0, 0, layers[2]);
        out.block_close();
    }
    std::vector<MKT_Vector3d> pts(5);
    const std::vector<double> bulges = {0.0, 0.4142, 0.0, -0.4142, 0.0};
    for (int i = 0; i < 400000; ++i) {
        const double x = (i % 1000) * 10.0, y = (i / 1000) * 10.0;
        out.add_line({x, y, 0}, {x + 7.5, y + 2.5, 0}, layers[i % 2]);
    }
    for (int i = 0; i < 200000; ++i) {
        const double x = (i % 500) * 20.0, y = 5000.0 + (i / 500) * 20.0;
        for (int k = 0; k < 5; ++k) pts[static_cast<size_t>(k)] = MKT_Vector3d(x + 4.0 * k, y + (k % 2) * 3.0, 0);
        out.add_polyline(pts, &bulges, false, layers[8 + i % 2]);
    }
    for (int i = 0; i < 300000; ++i) {
        const double x = (i % 600) * 15.0, y = 10000.0 + (i / 600) * 15.0;
        if (i % 2)
            std::snprintf(name, sizeof name, "梁B%d 3-#8 上層", i);
        else
            std::snprintf(name, sizeof name, "B%d 40X70", i);
        out.add_text(name, {x, y, 0}, 9, 12, (i % 4) * 90.0, 1 + i % 9, layers[3 + i % 5]);
    }
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(name, sizeof name, "柱斷面-%d", i % 1000);
        const double x = (i % 400) * 100.0, y = 20000.0 + (i / 400) * 100.0;
        out.insert_block(name, {x, y, 0}, 1, 1, (i % 8) * 45.0, layers[2]);
    }
    const auto t1 = std::chrono::steady_clock::now();
    if (!out.save_file(argv[1], "ACAD 2000", "dxf")) {
        std::fprintf(stderr, "%s\n", out.get_error().GetString());
        return 1;
    }
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double fill = std::chrono::duration<double>(t1 - t0).count();
    std::printf("bench_dxf_writer: %ld entities in %.3f s (%.3f s taking them, %.3f s writing)\n",
                out.get_entity_count(), s, fill, s - fill);
    return 0;
}
