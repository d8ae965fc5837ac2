// Regrouping the single bars of a rectangular drawn column whose faces hold
// more bundles than the clear spacing allows: the surplus bars go into the
// corner bundles first, then into inner bundles from both ends of a face
// toward its middle, then into the other face pair. The bar area stays.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "CKT_DrawColumns_RECT.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"

namespace {

// A bundle to receive one more bar: the corner pool (list -1) or bundle
// index of list 0 (end bars) or 1 (side bars).
struct Entry {
    int list;
    long index;
};

// The passes of step b over one list: for v = 2 .. K, the bundles from both
// ends toward the middle (the middle one last when n is odd) that hold
// fewer than v bars, against the counts as they stood before. Only inner
// bundles that exist are named: a list that holds fewer bundles than n (the
// other face pair) has neither those beyond its end nor its last, a corner,
// to give.
void pass_entries(const CEdge_Rebar& edge, int list, long n, long K, std::vector<Entry>& out) {
    const long have = edge.inq_bundles();
    auto name = [&](long i, long v) {
        if (i < 1 || i >= have - 1) return;
        if (edge.mo_Bundles[static_cast<size_t>(i)].inq_count() < v) out.push_back({list, i});
    };
    for (long v = 2; v <= K; ++v) {
        for (long l = 1; l <= n / 2 - 1; ++l) {
            name(l, v);
            name(n - 1 - l, v);
        }
        if (n % 2 == 1) name(n / 2, v);
    }
}

}  // namespace

long CKT_DrawColumns_RECT::allowed_bundles(double clear, double db) {
    // Single bars of diameter db between corner bars clear apart, each
    // keeping the least clear distance (max(1.5 db, 4 cm)); the corners
    // always stay.
    if (!(clear > 0.0) || !(db > 0.0)) return 2;
    const double pitch = db + column_face_layout::clear_min(db);
    return std::max<long>(static_cast<long>(std::floor(clear / pitch + 1e-9)) + 1, 2);
}

int CKT_DrawColumns_RECT::use_bundles_if_too_close() {
    if (!is_ready_rebar(1)) return 0;
    double required = 0.0, before = 0.0;
    inq_rebars_area(required, before);

    std::map<long, long> sizes;
    inq_rebars(sizes);
    if (sizes.size() != 1) {
        CVORN_Diagnostics::sink().report("NGS:必需為同號且單根配置", CVORN_Diagnostics::kError);
        return 0;
    }
    const long size = sizes.begin()->first;
    const double db = REBAR_DIAMETER(size);
    const CVORN_DesignCtl_Column_RC* design = CVORN_DesignCtl_Column_RC::get();
    const long J = std::max<long>(design->ml_Bundle_Corner, 1), K = std::max<long>(design->ml_Bundle_Inner, 1);
    const long hoop = inq_max_stirrup(nullptr);
    const double dh = hoop >= 0 ? REBAR_DIAMETER(hoop) : 0.0;
    const double cover = start_cover();

    CEdge_Rebar* lists[2] = {&mo_End, &mo_Side};
    const double dims[2] = {mf_Width, mf_Depth};
    double clear[2];
    long allowed[2], surplus[2];
    for (int e = 0; e < 2; ++e) {
        clear[e] = face_length(dims[e], cover, dh, db);
        allowed[e] = allowed_bundles(clear[e], db);
        surplus[e] = lists[e]->inq_bundles() - allowed[e];
    }

    const CString where = name_location(*this, "%s %s");
    CString size_text;
    get_dimension(" x ", size_text);
    CString report;
    long pool = 0;
    int result = 0;
    for (int e = 0; e < 2; ++e) {
        if (surplus[e] <= 0) continue;
        std::vector<Entry> entries;
        for (long k = 0; k < 2 * J - 2 - pool; ++k) entries.push_back({-1, 0});
        pass_entries(*lists[e], e, allowed[e], K, entries);
        if (static_cast<long>(entries.size()) < surplus[e])
            pass_entries(*lists[1 - e], 1 - e, allowed[1 - e], K, entries);
        if (static_cast<long>(entries.size()) < surplus[e]) {
            report.AppendFormat("%s筋太密: %s\n", e == 0 ? "端" : "邊", "CKT_DrawColumns_RECT::use_bundles_if_too_close");
            report.AppendFormat("\t 柱位= %s\n", where.GetString());
            report.AppendFormat("\t w x h = %s\n", size_text.GetString());
            report.AppendFormat("\t 初始根數= %ld\n", lists[e]->inq_bundles());
            report.AppendFormat("\t 允許束數= %ld\n", allowed[e]);
            continue;
        }
        result = 1;
        lists[e]->mo_Bundles.resize(static_cast<size_t>(allowed[e]));
        for (long k = 0; k < surplus[e]; ++k) {
            const Entry& to = entries[static_cast<size_t>(k)];
            if (to.list < 0) ++pool;
            else if (CBundle_Rebar* b = lists[to.list]->get_bundle(to.index)) b->add_one(size);
        }
    }

    if (pool < 2 * J - 2) {
        for (CEdge_Rebar* edge : lists)
            for (const CBundle_Rebar& b : edge->mo_Bundles)
                if (b.inq_count() != 1) report += "NGS:為何一束多根?\n";
        if (pool % 2 == 1) {
            const long nEnd = mo_End.inq_bundles(), nSide = mo_Side.inq_bundles();
            const double spE = nEnd > 1 ? clear[0] / static_cast<double>(nEnd - 1) : 0.0;
            const double spS = nSide > 1 ? clear[1] / static_cast<double>(nSide - 1) : 0.0;
            if (nEnd >= 3 && (spE < spS || nSide < 3)) {
                mo_End.mo_Bundles.pop_back();
                ++pool;
            } else if (nSide >= 3) {
                mo_Side.mo_Bundles.pop_back();
                ++pool;
            } else {
                report += "NGS: 根數異常\n";
            }
        }
    }
    const long p = pool / 2;
    for (CEdge_Rebar* edge : lists) {
        if (edge->mo_Bundles.empty()) continue;
        for (long k = 0; k < p; ++k) edge->mo_Bundles.front().add_one(size);
        if (edge->mo_Bundles.size() > 1)
            for (long k = 0; k < p; ++k) edge->mo_Bundles.back().add_one(size);
    }
    // Bundles lie evenly along their faces in these drawings: there is no
    // larger space to hand to the fuller bundles.

    double after = 0.0;
    inq_rebars_area(required, after);
    if (std::fabs(after - before) > 0.01) {
        report += "NGS: 調整前後area 不相等\n";
        report.AppendFormat("column = %s\n", where.GetString());
        report.AppendFormat("調整前 area = %.3lf\n", before);
        report.AppendFormat("調整後 area = %.3lf\n", after);
    }
    if (!report.IsEmpty()) CVORN_Diagnostics::sink().report(report.GetString(), CVORN_Diagnostics::kWarning);
    return result;
}
