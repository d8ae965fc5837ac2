// Writes the seed of the text model target: the text model file our writer
// makes of the designed two-story building (groups, a continuous beam and a
// stacked column on each story).
//
//   make_text_model_seed <output file>
#include <cstdio>

#include "CKT_Building.h"
#include "text_model_file.h"
#include "COleDateTime.h"
#include "fuzz_support.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_text_model_seed <output file>\n");
        return 2;
    }
    vorn_fuzz::setup();
    COleDateTime::set_clock_for_tests([] { return COleDateTime(2026, 12, 12, 9, 30, 15); });
    auto building = vorn_fuzz::text_model_building(true);
    try {
        write_talm_file(*building, argv[1]);
    } catch (const CString& e) {
        std::fprintf(stderr, "make_text_model_seed: %s\n", e.GetString());
        return 1;
    }
    return 0;
}
