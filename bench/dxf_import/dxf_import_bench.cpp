// The DXF import's benchmark file and its in-process stages.
//   bench_dxf_import write N OUT.dxf
//       writes N model-space entities through CDxfOut, in turn out of every
//       twenty: 6 lines, 3 polylines of five points, 2 circles, 2 arcs, 1
//       cubic spline of five points, 1 rational quadratic one, 4 texts (every
//       second one Chinese) and 1 point; and 100 blocks of a line and a
//       circle.
//   bench_dxf_import read FILE.dxf
//       reads the file (CDxfIN), converts every element (the plug-in's
//       converters) and adds the records to a record list as the import
//       does, printing each stage's seconds and the time per entity.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CDxfIN.h"
#include "CDxfOut.h"
#include "CRecords.h"
#include "dxf_import_converters.h"

namespace {

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Entity i gets its kind from i % 20 and its place from a grid 1000 wide, so the mix is exact when
// n is a multiple of 20: n = 1000 gives 300 lines and 50 points. Returns the process exit status.
int write(long n, const char* path) {
    CDxfOut out;
    if (!out.open_file_new()) return 1;
    out.add_layer("L1", 0x0000FF, 0);
    out.add_layer("文字", 0x00FF00, 0);
    char name[32];
    // Blocks B0 to B99 differ in the length of their line, from 10 to 109. What is added between
    // block_open and block_close belongs to the block.
    for (int b = 0; b < 100; ++b) {
        std::snprintf(name, sizeof name, "B%d", b);
        out.block_open(name, {0, 0, 0});
        out.add_line({0, 0, 0}, {10.0 + b, 0, 0}, "L1");
        out.add_circle({5, 5, 0}, 2, 0, 0, "L1");
        out.block_close();
    }
    // Distinct knot values with their multiplicities. The sums must equal control points + degree
    // + 1: 4 + 1 + 4 = 9 for five points of degree 3, and below 3 + 3 = 6 for three points of
    // degree 2.
    const std::vector<double> cubic_knots = CDxfOut::canonical_knots({0, 1, 2}, {4, 1, 4});
    const std::vector<double> quad_knots = CDxfOut::canonical_knots({0, 1}, {3, 3});
    for (long i = 0; i < n; ++i) {
        const double x = static_cast<double>(i % 1000) * 10.0, y = static_cast<double>(i / 1000) * 10.0;
        switch (i % 20) {
            case 0: case 1: case 2: case 3: case 4: case 5:
                out.add_line({x, y, 0}, {x + 8, y + 3, 0}, "L1");
                break;
            case 6: case 7: case 8:
                out.add_polyline({{x, y, 0}, {x + 2, y, 0}, {x + 2, y + 2, 0}, {x + 4, y + 2, 0}, {x + 4, y + 5, 0}},
                                 nullptr, false, "L1");
                break;
            case 9: case 10:
                out.add_circle({x, y, 0}, 3, 0, 0, "L1");
                break;
            case 11: case 12:
                // The same call as for the full circles, where both angles are 0; here 30 and 135
                // make it an arc.
                out.add_circle({x, y, 0}, 3, 30, 135, "L1");
                break;
            case 13:
                out.add_spline(3, {{x, y, 0}, {x + 1, y + 2, 0}, {x + 2, y, 0}, {x + 3, y + 2, 0}, {x + 4, y, 0}}, {},
                               cubic_knots, "L1");
                break;
            case 14:
                // The middle weight √0.5 on a right-angled control polygon makes this an exact
                // quarter circle of radius 4 about (x, y).
                out.add_spline(2, {{x + 4, y, 0}, {x + 4, y + 4, 0}, {x, y + 4, 0}}, {1, std::sqrt(0.5), 1},
                               quad_knots, "L1");
                break;
            case 15: case 16: case 17: case 18:
                // As 20 is even, i has the parity of its case: 15 and 17 write the Chinese text,
                // 16 and 18 the other.
                out.add_text(i % 2 ? "二樓梁 B12" : "B12 300x600", {x, y, 0}, 2, 3, 0, 1, "文字");
                break;
            default:
                out.add_point({x, y, 0}, "L1");
        }
    }
    if (!out.save_file(path, "ACAD 2000", "dxf")) {
        std::fprintf(stderr, "%s\n", out.get_error().GetString());
        return 1;
    }
    std::printf("wrote %ld entities and 100 blocks to %s\n", out.get_entity_count(), path);
    return 0;
}

using Converter = CRecord* (*)(CDxf_Element*, std::string*);

// The strings must match the reader's mo_Kind letter for letter, "Ployline" included. Null means
// no converter, which is also the answer for the block markers that read() handles itself.
Converter converter_of(const CString& kind) {
    if (kind == "Point3d") return dxfin_Point3d;
    if (kind == "Ployline") return dxfin_Ployline;
    if (kind == "Spline") return dxfin_Spline;
    if (kind == "Circle") return dxfin_Circle;
    if (kind == "Ellipse") return dxfin_Ellipse;
    if (kind == "String") return dxfin_String;
    return nullptr;
}

// Times reading, converting and freeing separately, restarting t0 between them. A single refused
// element makes the exit status 1, though the figures are still printed.
int read(const char* path) {
    auto t0 = std::chrono::steady_clock::now();
    std::vector<CDxf_Element*> elements;
    CDxfIN in;
    if (!in.ImportDxfFile(path, elements)) {
        std::fprintf(stderr, "%s\n", in.get_error().c_str());
        return 1;
    }
    const double t_read = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    auto list = std::make_unique<CRecords<CRecord*>>();
    // The block being filled, or null in model space. One pointer is enough as long as blocks do
    // not nest.
    CRecords<CRecord*>* block = nullptr;
    long records = 0, refused = 0;
    for (CDxf_Element* e : elements) {
        if (Converter c = converter_of(e->mo_Kind)) {
            std::string why;
            // Null means the converter refused the element; it is counted, and the reason in why
            // is not printed.
            if (CRecord* r = c(e, &why)) {
                (block ? block : list.get())->add_record(r);
                ++records;
            } else {
                ++refused;
            }
        } else if (e->mo_Kind == "Block") {
            block = new CRecords<CRecord*>;
            block->set_name(e->mo_Text.GetString());
            // The block joins the list while still empty; the records that follow reach it through
            // the pointer until "EndBlock".
            list->add_record(block);
        } else if (e->mo_Kind == "EndBlock") {
            block = nullptr;
        }
        // From here on the vector holds dead pointers, so only its size may be used afterwards.
        delete e;
    }
    const double t_convert = seconds_since(t0);
    t0 = std::chrono::steady_clock::now();
    list.reset();
    const double t_free = seconds_since(t0);
    std::printf("%zu elements, %ld records, %ld refused\n", elements.size(), records, refused);
    // The time per entity leaves out freeing and divides by all elements, block markers included:
    // 1.2 s + 0.8 s over 1 000 000 elements is 2 µs.
    std::printf("read %.3f s, convert and add %.3f s, free %.3f s; %.3f us an entity\n", t_read, t_convert, t_free,
                (t_read + t_convert) * 1e6 / static_cast<double>(elements.size()));
    return refused ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The argument count must match exactly; anything else falls through to the usage text and
    // status 2.
    if (argc == 4 && std::strcmp(argv[1], "write") == 0) return write(std::atol(argv[2]), argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "read") == 0) return read(argv[2]);
    std::fprintf(stderr, "usage: bench_dxf_import write N OUT.dxf | read FILE.dxf\n");
    return 2;
}
