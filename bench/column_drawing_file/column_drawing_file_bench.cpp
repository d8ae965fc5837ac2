// The column drawing block of the text model file on a big building: the
// block read into a controller of its own, written again, and the takeover
// of all its drawings against an edited copy (every third drawing's middle
// hoops closer; matched by floor group and column line), and, given the
// binary model file of the same building, the takeover matched by the end
// coordinates of the columns that the text model file lists.
//
//     bench_column_drawing_file MODEL.talm [RUNS] [MODEL.TALM]
//
// MODEL.talm: a text model file holding the block (bench/column_drawing_file/
// run.sh saves the designed synthetic building with its column drawings,
// in both forms). Every figure is the least wall time of RUNS runs (3 by
// default); the takeover by coordinates is timed once (it changes the
// model's drawings).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CStdioFile.h"
#include "CTALM_Building.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "drawn_building.h"
#include "MessageService.h"

namespace {

using vorn_bench::least;

void read_block(const std::string& path, CKT_DrawCtl_Column& control) {
    CStdioFile in;
    if (!in.Open(path.c_str(), CFile::modeRead | CFile::typeText)) {
        std::fprintf(stderr, "cannot open %s\n", path.c_str());
        std::exit(1);
    }
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &in);
    file.scan_all_sections();
    try {
        control.read_talm(file);
    } catch (const CString& e) {
        std::fprintf(stderr, "%s\n", e.GetString());
        std::exit(1);
    }
}

void write_block(const std::string& path, CKT_DrawCtl_Column& control) {
    CStdioFile out;
    if (!out.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText)) std::exit(1);
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &out);
    control.write_data(file, 1, 0);
    out.Close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s MODEL.talm [RUNS]\n", argv[0]);
        return 2;
    }
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const std::string folder = std::filesystem::temp_directory_path() / "bench_column_drawing_file";
    std::filesystem::create_directories(folder);
    const std::string text = folder + "/block.txt";

    std::unique_ptr<CKT_DrawCtl_Column> control;
    const double read = least(runs, [&] {
        control = std::make_unique<CKT_DrawCtl_Column>();
        read_block(argv[1], *control);
    });
    std::vector<CKT_DrawColumns*> drawings;
    control->get_DrawColumns(drawings);
    const double write = least(runs, [&] { write_block(text, *control); });

    CKT_DrawCtl_Column edited;
    read_block(text, edited);
    std::vector<CKT_DrawColumns*> incoming;
    edited.get_DrawColumns(incoming);
    for (size_t k = 0; k < incoming.size(); k += 3)
        if (auto* r = dynamic_cast<CKT_DrawColumns_RECT*>(incoming[k])) r->get_stirrup(2).md_Spacing -= 2.0;
    long changed = 0;
    double update = 1e30;
    for (int i = 0; i < runs; ++i) {
        // A fresh model each run; only the takeover is timed.
        CKT_DrawCtl_Column model;
        read_block(text, model);
        vorn::MessageService::get().push_answer(IDYES);
        std::vector<CKT_DrawColumns*> pairs;
        std::vector<CBundlePos> bundles;
        CString report;
        const auto a = std::chrono::steady_clock::now();
        changed = model.update_DrawColumns(incoming, 0, 0, 0, 1, 0, nullptr, 1.0, _EditOption::EDIT_LARGER, 0.0,
                                           pairs, bundles, report);
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - a;
        update = std::min(update, d.count());
        for (size_t k = 1; k < pairs.size(); k += 2) delete pairs[k];
    }
    std::printf("%zu column drawings, block %.1f MB\n", drawings.size(),
                static_cast<double>(std::filesystem::file_size(text)) / 1e6);
    std::printf("block read %.3f s, written %.3f s\n", read, write);
    std::printf("update_DrawColumns: %.3f s (%ld changed)\n", update, changed);

    if (argc > 3) {
        // The model with its members, the other file's columns with their
        // ends, and an edited copy of every drawing on the model's stories.
        CKT_Building building;
        CString binary = argv[3];
        if (!building.load_file(binary)) {
            std::fprintf(stderr, "cannot open %s\n", argv[3]);
            return 1;
        }
        CTALM_Building other;
        if (!other.read_talm(argv[1])) {
            std::fprintf(stderr, "cannot read the members of %s\n", argv[1]);
            return 1;
        }
        CKT_DrawCtl_Column& model = *building.get_DrawCtl_Column();
        std::vector<CKT_DrawColumns*> own;
        model.get_DrawColumns(own);
        std::vector<std::unique_ptr<CKT_DrawColumns>> copies;
        std::vector<CKT_DrawColumns*> edited;
        for (size_t k = 0; k < own.size(); ++k) {
            auto* copy = static_cast<CKT_DrawColumns*>(own[k]->duplicate());
            copy->copy(own[k]);
            if (auto* r = dynamic_cast<CKT_DrawColumns_RECT*>(copy); r && k % 3 == 0) r->get_stirrup(2).md_Spacing -= 2.0;
            copies.emplace_back(copy);
            edited.push_back(copy);
        }
        vorn::MessageService::get().push_answer(IDYES);
        std::vector<CKT_DrawColumns*> pairs;
        std::vector<CBundlePos> bundles;
        CString report;
        const auto a = std::chrono::steady_clock::now();
        const long by_ends = model.update_DrawColumns(edited, 0, 0, 0, 1, 0, &other, 1.0, _EditOption::EDIT_LARGER,
                                                      0.0, pairs, bundles, report);
        const std::chrono::duration<double> d = std::chrono::steady_clock::now() - a;
        for (size_t k = 1; k < pairs.size(); k += 2) delete pairs[k];
        std::printf("update_DrawColumns by end coordinates: %.3f s (%ld changed of %zu)\n", d.count(), by_ends,
                    own.size());
    }
    std::filesystem::remove_all(folder);
    return 0;
}
