// The xlsx writer alone: a workbook read with the project's reader (every
// sheet's cells, texts as texts and numbers as numbers, its column widths
// and merged ranges) and written again with VORN_EXCEL_out1, the least of
// RUNS writes in processor time. Prints the seconds and the number of
// cells, as openpyxl_compare.py prints openpyxl's.
//
//     bench_xlsx_write BOOK.xlsx SCRATCH.xlsx [RUNS]
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "xlsx_reader.h"
#include "xlsx_writer.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_xlsx_write BOOK.xlsx SCRATCH.xlsx [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
    std::string error;
    auto book = vorn::office::XlsxBook::open(argv[1], error);
    if (!book) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<CVORN_EXCEL_Sheet> sheets;
    size_t cells = 0;
    for (const vorn::office::XlsxSheet& in : book->sheets()) {
        CVORN_EXCEL_Sheet out(in.name().c_str(), 0);
        for (const auto& [row, columns] : in.cells())
            for (const auto& [column, at] : columns) {
                (void)at;
                ++cells;
                if (in.is_number(row, column))
                    out.set_number(row, column, std::strtod(in.text(row, column).c_str(), nullptr));
                else
                    out.set_text(row, column, in.text(row, column));
            }
        out.mo_Widths = in.column_widths();
        out.mo_Merged = in.merged();
        sheets.push_back(std::move(out));
    }
    double best = -1;
    for (int k = 0; k < runs; ++k) {
        timespec a{}, b{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
        CString why;
        if (!VORN_EXCEL_out1("", argv[2], sheets, &why)) {
            std::fprintf(stderr, "%s\n", why.GetString());
            return 1;
        }
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
        const double t = static_cast<double>(b.tv_sec - a.tv_sec) + 1e-9 * static_cast<double>(b.tv_nsec - a.tv_nsec);
        if (best < 0 || t < best) best = t;
    }
    std::printf("%.4f %zu\n", best, cells);
    return 0;
}
