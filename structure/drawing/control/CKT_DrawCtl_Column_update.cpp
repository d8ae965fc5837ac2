// Taking over edited column drawings: the drawings read back from a column
// drawing text (or an older model file, or a workbook) are matched with the
// model's drawings, the unchanged pairs dropped, the changes listed and,
// after a yes, copied into the model's drawings.
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "CKT_Building_text_buffer.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_Floor.h"
#include "CKT_Member_Line.h"
#include "CTALM_Building.h"
#include "CVORN_Ctl_CStdioFile.h"
#include "MessageService.h"
#include "text_model_file.h"

namespace {

CString key_of(CKT_DrawColumns& drawing) { return CKT_DrawColumns_RECT::name_location(drawing, "%s-%s"); }

// The drawing's record as the text model file writes it (the standard
// form): what a change of any of its items changes.
std::string record_text(CKT_DrawColumns& drawing) {
    CKT_TextFileBuffer buffer(CString("drawing"));
    buffer.SetEncoding(vorn::Encoding::utf8);
    CVORN_Ctl_CStdioFile file;
    init_FileCtl(file, &buffer);
    std::vector<CString> labels;
    drawing.write_data(file, labels, 0, 0);
    return buffer.bytes();
}

double distance2(const MKT_Vector3d& a, const MKT_Vector3d& b) {
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

long CKT_DrawCtl_Column::update_DrawColumns(std::vector<CKT_DrawColumns*>& incoming, int f1, int f2, int f3, int f4,
                                            int f5, CTALM_Building* model, double tolerance,
                                            _EditOption::mode mode, double value,
                                            std::vector<CKT_DrawColumns*>& pairs, std::vector<CBundlePos>& bundles,
                                            CString& report) {
    bundles.clear();
    std::vector<CKT_DrawColumns*> drawings;
    get_DrawColumns(drawings);
    std::vector<char> taken(drawings.size(), 0);
    std::vector<CKT_DrawColumns*> found;

    if (model) {
        report += "對位依據: 柱端座標\n";
        // The model drawings' ends: those of their first member.
        struct Ends {
            bool has = false;
            MKT_Vector3d i, j;
        };
        std::vector<Ends> ends(drawings.size());
        for (size_t k = 0; k < drawings.size(); ++k) {
            std::vector<CKT_Member_Line*> members;
            if (drawings[k]->get_members(members) > 0 && members.front()) {
                members.front()->get_ends_IJ(ends[k].i, ends[k].j);
                ends[k].has = true;
            }
        }
        const double limit = tolerance * tolerance;
        // The drawings by the grid cell of their lower end: an incoming
        // column looks only in the cells around its own lower end, which
        // hold every drawing within the tolerance (a cell is never smaller
        // than the tolerance). Each cell lists its drawings in collection
        // order, so the first free drawing that matches is the one a walk
        // through the whole collection would take.
        const double cell = std::fabs(tolerance) > 1.0 ? std::fabs(tolerance) : 1.0;
        using Cell = std::array<long long, 3>;
        struct CellHash {
            size_t operator()(const Cell& c) const {
                size_t h = std::hash<long long>()(c[0]);
                h = h * 1000003u ^ std::hash<long long>()(c[1]);
                return h * 1000003u ^ std::hash<long long>()(c[2]);
            }
        };
        // A coordinate outside what a cell index holds (or not a number)
        // matches nothing.
        auto cell_of = [cell](const MKT_Vector3d& p, Cell& c) {
            const double v[3] = {p.x / cell, p.y / cell, p.z / cell};
            for (int a = 0; a < 3; ++a) {
                if (!std::isfinite(v[a]) || std::fabs(v[a]) > 1e15) return false;
                c[static_cast<size_t>(a)] = static_cast<long long>(std::floor(v[a]));
            }
            return true;
        };
        std::unordered_map<Cell, std::vector<size_t>, CellHash> grid;
        grid.reserve(drawings.size());
        for (size_t k = 0; k < drawings.size(); ++k) {
            Cell c;
            if (ends[k].has && cell_of(ends[k].i, c)) grid[c].push_back(k);
        }
        for (CKT_DrawColumns* in : incoming) {
            if (!in) continue;
            CKT_Floor* story = in->get_floor_start();
            const CTALM_Line* member =
                model->inq_member(0, story ? story->get_name().GetString() : "", in->get_name().GetString());
            if (!member) continue;
            Cell at;
            if (!cell_of(member->mo_I, at)) continue;
            size_t best = drawings.size();
            for (long long dx = -1; dx <= 1; ++dx)
                for (long long dy = -1; dy <= 1; ++dy)
                    for (long long dz = -1; dz <= 1; ++dz) {
                        const auto it = grid.find(Cell{at[0] + dx, at[1] + dy, at[2] + dz});
                        if (it == grid.end()) continue;
                        for (size_t k : it->second) {
                            if (k >= best) break;
                            if (taken[k]) continue;
                            if (distance2(ends[k].i, member->mo_I) <= limit &&
                                distance2(ends[k].j, member->mo_J) <= limit) {
                                best = k;
                                break;
                            }
                        }
                    }
            if (best == drawings.size()) continue;
            taken[best] = 1;
            found.push_back(drawings[best]);
            found.push_back(in);
        }
    } else {
        report += "對位依據: 樓層+柱名\n";
        // The model drawings of each key in collection order, and how many of
        // them are already paired (they are taken from the front).
        std::map<std::string, std::pair<std::vector<size_t>, size_t>> by_key;
        for (size_t k = 0; k < drawings.size(); ++k) by_key[key_of(*drawings[k]).str()].first.push_back(k);
        for (CKT_DrawColumns* in : incoming) {
            if (!in) continue;
            auto it = by_key.find(key_of(*in).str());
            if (it == by_key.end() || it->second.second >= it->second.first.size()) continue;
            // The search ends at the first free drawing of that key, paired
            // or not (a drawing of the other kind stays free).
            const size_t k = it->second.first[it->second.second];
            if (drawings[k]->GetRuntimeClass() == in->GetRuntimeClass()) {
                ++it->second.second;
                taken[k] = 1;
                found.push_back(drawings[k]);
                found.push_back(in);
            }
        }
    }

    // The incoming drawings that pair with none were not compared: named,
    // and when none pairs nothing was compared (never "no change").
    std::vector<CString> unpaired;
    long offered = 0;
    for (CKT_DrawColumns* in : incoming) {
        if (!in) continue;
        ++offered;
        bool paired = false;
        for (size_t k = 1; k < found.size() && !paired; k += 2) paired = found[k] == in;
        if (!paired) unpaired.push_back(key_of(*in));
    }
    if (!unpaired.empty()) {
        report.AppendFormat("無對應之柱 %ld 筆 (未比對):", static_cast<long>(unpaired.size()));
        for (size_t k = 0; k < unpaired.size(); ++k) report += (k % 8 == 0 ? "\n   " : "  ") + unpaired[k];
        report += "\n";
    }
    if (offered > 0 && found.empty()) {
        report += "NG: 外來柱無一與柱配筋圖對位, 未比對";
        return -1;
    }

    // The pairs that changed, in order.
    std::vector<CKT_DrawColumns*> changed;
    for (size_t k = 0; k + 1 < found.size(); k += 2)
        if (!found[k]->is_equal(found[k + 1], f1, f2, f3, f4, f5)) {
            changed.push_back(found[k]);
            changed.push_back(found[k + 1]);
        }
    const long n = static_cast<long>(changed.size() / 2);
    if (n == 0) {
        report += "柱配筋相同,無異動";
        return 0;
    }
    report.AppendFormat("即將異動柱數= %ld, 柱名稱如下:\n", n);
    report += "以下所列樓層為柱下端樓版面:\n";
    report += CString('-', 30);
    report += "\n";
    for (long k = 0; k < n; ++k) {
        if (k > 0 && k % 10 == 0) report += "\n";
        report.AppendFormat("%s, ", key_of(*changed[static_cast<size_t>(2 * k)]).GetString());
    }
    if (vorn::MessageService::get().ask(report.GetString(), MB_YESNO) != IDYES) return 0;

    // Every listed drawing is backed up; a drawing the mode leaves as it was
    // (a smaller bar under "取大值") is not counted as changed.
    long done = 0;
    for (long k = 0; k < n; ++k) {
        CKT_DrawColumns* D = changed[static_cast<size_t>(2 * k)];
        CKT_DrawColumns* X = changed[static_cast<size_t>(2 * k + 1)];
        CBundlePos at;
        D->inq_any_bundle(0, at);
        bundles.push_back(at);
        // The copy of the old state is the caller's.
        auto* old = static_cast<CKT_DrawColumns*>(D->duplicate());
        old->copy(D);
        pairs.push_back(D);
        pairs.push_back(old);
        const std::string before = record_text(*D);
        D->edit_items(X, mode, value, f1, f2, f3, f4, f5);
        D->update_drawing();
        if (record_text(*D) != before) ++done;
    }
    return done;
}
