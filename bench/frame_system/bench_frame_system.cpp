// Times the frame-system build of ETABS text models:
//   bench_frame_system model.e2k [model.e2k ...]
// For each model: import (which builds the frame lines once), then the
// frame lines cleared and built again, best of five.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

#include "CKT_Building.h"
#include "frame_system.h"
#include "MessageService.h"
#include "etabs_import.h"
#include "etabs_text_reader.h"

// Each model gets its own building, freed at the end of its pass, so no frame lines pass from one
// model to the next. A CString thrown for one model ends the run with status 1, and the models
// after it are not timed.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_frame_system model.e2k [model.e2k ...]\n");
        return 2;
    }
    using clock = std::chrono::steady_clock;
    for (int k = 1; k < argc; ++k) {
        try {
            const vorn::etabs::TextModel model = vorn::etabs::read_text_model(argv[k]);
            auto building = std::make_unique<CKT_Building>();
            std::vector<vorn::etabs::ImportNote> notes;
            // The text is already parsed here, so the import time leaves out the reading of the
            // file.
            const auto t0 = clock::now();
            vorn::etabs::build_building(model, *building, notes);
            const double import_s = std::chrono::duration<double>(clock::now() - t0).count();
            long members = building->get_columns(nullptr) + building->get_beams(nullptr) +
                           building->get_braces(nullptr);
            double best = 1e300;
            for (int run = 0; run < 5; ++run) {
                std::vector<CKT_Frame*> frames;
                const auto t1 = clock::now();
                // The clear is timed with the build and must come first: the import has already
                // made the frame lines, so even the first run has some to clear.
                frame_system_clear(*building);
                frame_system_update(*building, frames);
                best = std::min(best, std::chrono::duration<double>(clock::now() - t1).count());
            }
            // Taken after the last rebuild, so the count belongs to the rebuilt lines, not to
            // those of the import.
            std::vector<CKT_Member_Line*> outside;
            frame_system_members_outside(*building, outside);
            std::printf("%s: %ld members, %ld frame lines, %zu in no line; import %.3f s, frame system %.3f s\n",
                        argv[k], members, building->get_Frames().get_count(), outside.size(), import_s, best);
        } catch (const CString& e) {
            std::fprintf(stderr, "%s: %s\n", argv[k], e.GetString());
            return 1;
        }
    }
    return 0;
}
