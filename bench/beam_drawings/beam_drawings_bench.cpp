// Beam drawings on a big building: the beam drawing block of the text model
// file read and written, the drawn spans related to their RC beams, and the
// binary model file saved and loaded with and without the drawings.
//
//     bench_beam_drawings MODEL.e2k BLOCK.txt [RUNS]
//
// MODEL.e2k from bench/make_synthetic_e2k.py, BLOCK.txt from
// bench/beam_drawings/make_drawing_block.py for the same building. Every
// figure is the least wall time of RUNS runs (3 by default).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CArchive.h"
#include "CFile.h"
#include "CKT_Building.h"
#include "binary_model_file.h"
#include "text_model_file.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CRecord.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "drawn_building.h"
#include "etabs_import.h"
#include "vorn_project_version.h"

namespace {

using vorn_bench::least;

void save_binary(CKT_Building& building, const std::string& path) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeBinary)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    CRecord::XAR_clear();
    {
        CArchive ar(&file, CArchive::store);
        Serialize_header_write(building, ar);
        building.Serialize(ar);
        ar.Close();
    }
    CRecord::XAR_clear();
    file.Close();
}

void load_binary(const std::string& path) {
    CKT_Building building;
    CString file(path.c_str());
    if (!building.load_file(file)) {
        std::fprintf(stderr, "cannot load %s\n", path.c_str());
        std::exit(1);
    }
}

long spans_of(CKT_DrawCtl_Beam& control) {
    std::vector<CKT_DrawBeams*> drawings;
    control.get_DrawBeams(drawings);
    long n = 0;
    for (CKT_DrawBeams* d : drawings) n += d->get_DrawSpans_Count();
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MODEL.e2k BLOCK.txt [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    const std::string folder = std::filesystem::temp_directory_path() / "bench_beam_drawings";
    std::filesystem::create_directories(folder);
    const std::string bare = folder + "/bare.TALM", drawn = folder + "/drawn.TALM", text = folder + "/block.txt";

    CKT_Building building;
    vorn::etabs::import_text_model_file(CString(argv[1]), building);
    CKT_DrawCtl_Beam& control = *building.get_DrawCtl_Beam();

    const double save_bare = least(runs, [&] { save_binary(building, bare); });
    const double load_bare = least(runs, [&] { load_binary(bare); });

    // The block read into the controller (its sheets emptied before each run).
    const double read = least(runs, [&] {
        control.empty();
        CStdioFile in;
        if (!in.Open(argv[2], CFile::modeRead | CFile::typeText)) {
            std::fprintf(stderr, "cannot open %s\n", argv[2]);
            std::exit(1);
        }
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &in);
        file.set_version_text(VORN_PROJECT_VERSION);
        file.scan_all_sections();
        CString notes;
        control.read_talm(file, notes);
    });
    std::vector<CKT_DrawBeams*> drawings;
    control.get_DrawBeams(drawings);
    const long spans = spans_of(control);
    const double relate = least(runs, [&] { control.relate_DrawSpan_2_BeamRC(); });
    long related = 0;
    for (CKT_DrawBeams* d : drawings)
        for (long i = 0; i < d->get_DrawSpans_Count(); ++i) related += d->get_DrawSpan(i)->inq_beam_RCs().empty() ? 0 : 1;

    const double write = least(runs, [&] {
        CStdioFile out;
        if (!out.Open(text.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) std::exit(1);
        CVORN_Ctl_CStdioFile file;
        init_FileCtl(file, &out);
        control.write_data(file, 1);
        out.Close();
    });
    const double save_drawn = least(runs, [&] { save_binary(building, drawn); });
    const double load_drawn = least(runs, [&] { load_binary(drawn); });

    std::printf("%zu drawings, %ld spans (%ld related to RC beams)\n", drawings.size(), spans, related);
    std::printf("text block: read %.3f s, written %.3f s (%.1f MB)\n", read, write,
                static_cast<double>(std::filesystem::file_size(text)) / 1e6);
    std::printf("relate spans to RC beams: %.3f s\n", relate);
    std::printf("binary save: %.3f s without drawings, %.3f s with (+%.0f %%), %.1f MB -> %.1f MB\n", save_bare,
                save_drawn, 100.0 * (save_drawn - save_bare) / save_bare,
                static_cast<double>(std::filesystem::file_size(bare)) / 1e6,
                static_cast<double>(std::filesystem::file_size(drawn)) / 1e6);
    std::printf("binary load: %.3f s without drawings, %.3f s with (+%.0f %%)\n", load_bare, load_drawn,
                100.0 * (load_drawn - load_bare) / load_bare);
    std::filesystem::remove_all(folder);
    return 0;
}
