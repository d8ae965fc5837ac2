/*
 * Writes column sheets through one routine that builds a fresh DXF writer, adds the controller's
 * layers, exports the given sheets and saves. The file-a-sheet entry calls that routine with a
 * single sheet for each file, on several threads when the drawings are not blocks and the paths
 * lead to different files. Threads share only a counter that deals out file indexes, and each
 * result goes into its own entry.
 */
#include "column_sheet_files.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string>

#include "CDxfOut.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CMatrix.h"
#include "reading_threads.h"

namespace {

// Packs red in the low byte, then green, then blue. Red 1, green 0.5 and blue 0 give 255, 128 and
// 0, which is 0x0080FF.
unsigned int rgb_of(const CTALM_Entity_Attribute& a) {
    auto byte = [](float v) {
        const float c = v < 0 ? 0 : v > 1 ? 1 : v;
        return static_cast<unsigned int>(c * 255.0f + 0.5f);
    };
    return byte(a.mf_Red) | (byte(a.mf_Green) << 8) | (byte(a.mf_Blue) << 16);
}

// The file a save to path replaces: its links followed, as the atomic
// writer follows them, made absolute and plain; "" when that cannot be told.
std::string file_reached(const CString& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = CDxfOut::output_path(path).str();
    // Up to 40 links are followed; a longer chain, or links that form a circle, ends in the empty
    // answer.
    for (int hops = 0; hops <= 40; ++hops) {
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            const fs::path plain = fs::weakly_canonical(fs::absolute(p, ec), ec);
            return ec ? std::string() : plain.string();
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) return std::string();
        // A relative link counts from the folder of the link: out/a.dxf pointing to b.dxf leads to
        // out/b.dxf.
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return std::string();
}

// Whether every file reaches a file of its own: files that reach one file
// (through links) are written one after the other, the last sheet's last,
// so that the file ends as one thread leaves it.
bool apart(const std::vector<Column_Sheet_File>& files) {
    std::set<std::string> seen;
    for (const Column_Sheet_File& f : files) {
        const std::string target = file_reached(f.path);
        // A path that cannot be resolved counts as shared, which sends the whole run to one
        // thread.
        if (target.empty() || !seen.insert(target).second) return false;
    }
    return true;
}

}  // namespace

CString write_column_sheets_dxf(CKT_DrawCtl_Column& control, const std::vector<CKT_DrawSheet_Column*>& sheets,
                                const CString& path, const Column_Sheet_DXF& how, CString& written) {
    CDxfOut out;
    if (!out.open_file_new()) return CString("NG: 無法開始繪圖");
    for (const CTALM_Entity_Attribute& a : control.get_array_entity_attribute())
        out.add_layer(a.mo_Layer.GetString(), rgb_of(a), static_cast<short>(a.mu_LinePattern), a.mu_LineWidth);
    double scale[3] = {1.0, 1.0, 1.0};
    for (CKT_DrawSheet_Column* sheet : sheets) {
        MKT_Vector3d offset(0.0, 0.0, 0.0);
        if (how.align) {
            CMatrix m;
            sheet->get_transform(m);
            // Where the sheet's own origin stands now. With placed at (100, 50) and the point at
            // (0, 0) the offset is (-100, -50). Each sheet gets its own offset, so several aligned
            // sheets in one file all land on the same point.
            const MKT_Vector3d placed = m.map_pt(MKT_Vector3d(0.0, 0.0, 0.0));
            offset = MKT_Vector3d(how.point.x - placed.x, how.point.y - placed.y, how.point.z - placed.z);
        }
        sheet->export_2_ACAD_contents(out, offset, scale, how.by_block);
    }
    if (!out.save_file(path.GetString(), how.version.GetString(), how.type.GetString())) return out.get_error();
    written = out.get_saved_path();
    return CString();
}

long write_column_sheet_files(CKT_DrawCtl_Column& control, std::vector<Column_Sheet_File>& files,
                              const Column_Sheet_DXF& how) {
    size_t threads = how.by_block ? 1 : std::min(vorn::reading_threads(files.size(), 2), files.size());
    if (threads > 1 && !apart(files)) threads = 1;
    std::atomic<size_t> next{0};
    vorn::on_threads(threads, [&](size_t) {
        // The atomic counter gives each index to one thread only, so no entry is written by two; a
        // single thread takes the files in list order.
        for (size_t k = next++; k < files.size(); k = next++) {
            Column_Sheet_File& f = files[k];
            // Cleared first, because a failed write leaves written untouched and an earlier path
            // would remain.
            f.written.Empty();
            f.error = write_column_sheets_dxf(control, {f.sheet}, f.path, how, f.written);
        }
    });
    return static_cast<long>(std::count_if(files.begin(), files.end(), [](const Column_Sheet_File& f) {
        return !f.error.IsEmpty();
    }));
}
