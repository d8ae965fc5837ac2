// Beam design speed: every RC beam of a building designed from its S3D
// forces (non-ductile, then ductile for the girders), CPU time a beam.
//
//     bench_beam_design MODEL.e2k FORCES.s3d
//
// The model is imported and the forces attached first (not timed); the
// figures are the process CPU time of the design loop alone.
#include <cstdio>
#include <ctime>
#include <string>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "member_forces_read.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "etabs_import.h"

namespace {

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s MODEL.e2k FORCES.s3d\n", argv[0]);
        return 2;
    }
    CKT_Building building;
    vorn::etabs::import_text_model_file(argv[1], building);
    auto* forces = new CKT_ForceFile_QUBEX;
    CString path(argv[2]);
    forces->read_Load_Combinations(path);
    CString report;
    if (!member_read_forces_swap(building, {forces}, report, [] {})) {
        std::fprintf(stderr, "forces not attached: %s\n", report.GetString());
        return 1;
    }
    long beams = 0, designed = 0, girders = 0, ductile = 0;
    double t1 = 0, t2 = 0;
    CString first_failure;
    for (CKT_Floor* story : building.get_Floors().get_list()) {
        for (CKT_Beam* b : story->get_Beams().get_list()) {
            auto* beam = dynamic_cast<CKT_Beam_RC*>(b);
            if (!beam) continue;
            ++beams;
            CString text;
            const double a = cpu_seconds();
            const int ok = beam->design(1, text);
            designed += ok;
            if (!ok && first_failure.IsEmpty()) first_failure = text;
            const double m = cpu_seconds();
            t1 += m - a;
            if (beam->is_girder()) {
                ++girders;
                const double c = cpu_seconds();
                ductile += beam->design(2, text);
                t2 += cpu_seconds() - c;
            }
        }
    }
    std::printf("%ld RC beams: non-ductile %ld designed, %.3f s CPU, %.1f us a beam\n", beams, designed, t1,
                beams ? t1 / static_cast<double>(beams) * 1e6 : 0.0);
    std::printf("%ld girders: ductile %ld designed, %.3f s CPU, %.1f us a girder\n", girders, ductile, t2,
                girders ? t2 / static_cast<double>(girders) * 1e6 : 0.0);
    if (!first_failure.IsEmpty()) std::printf("first beam not designed: %s\n", first_failure.GetString());
    return 0;
}
