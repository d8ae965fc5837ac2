// The circular drawn column's main-bar quantities of one storey.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

#include "CKT_DrawColumns_CIRC.h"
#include "CVORN_Code.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_RebarUse.h"

namespace {

// Sections whose sizes differ by more than this (cm) offset their bars.
constexpr double kSameSection = 5.0;

// A new main-bar record of one bar of size, or the previous one when it
// holds the same sizes (own and other).
CVORN_RebarUse_Major_Column* join_or_new(std::vector<CVORN_RebarUse*>& out, CVORN_RebarUse_Major_Column*& last,
                                         long own, long other, bool& made) {
    // Only the previous record is compared, so equal bars must be neighbours to be counted
    // together. Own bars 8, 8, 10 over 8, 8, 8 give two records, one of 2 bars and one of 1. made
    // tells the caller to set lengths just once per record; each new record is handed over through
    // out.
    made = false;
    if (last && last->get_size_own() == own && last->get_size_other() == other) {
        last->set_id_num(last->get_id(), last->get_num() + 1);
        return last;
    }
    auto* use = new CVORN_RebarUse_Major_Column;
    use->set_id_num(own, 1);
    use->set_sizes(own, other);
    out.push_back(use);
    last = use;
    made = true;
    return use;
}

}  // namespace

void CKT_DrawColumns_CIRC::material_calculate(double fc, double fy, double fys, CVORN_Ctl_Material_Column& settings,
                                              CKT_DrawColumns* below, double c2c, double net, double beam_depth,
                                              std::vector<CVORN_RebarUse*>& out) {
    (void)net;
    // Method 0 ignores the storey below and gives one record per size over the full c2c height.
    // Methods 1 (lap) and 2 (coupler) pair bars with the storey below; other values add nothing.
    const long method = settings.ml_SpliceType;
    if (method == 0) {
        std::map<long, long> counts;
        inq_rebars(counts);
        for (const auto& [size, count] : counts) {
            auto* use = new CVORN_RebarUse_Major_Column;
            use->set_id_num(size, count);
            use->set_sizes(size, -1);
            use->set_length(c2c);
            out.push_back(use);
        }
        return;
    }
    if (method != 1 && method != 2) return;

    // The bars of the storey below lap (or are coupled) into this storey:
    // they are the bars this storey's bars continue from.
    std::vector<long> own, lower;
    inq_rebars2(own);
    if (below && below != this) below->inq_rebars2(lower);
    const long n = static_cast<long>(own.size());
    const long nb = static_cast<long>(lower.size());
    // c bars continue from below and e bars from below end here. Without bars below both stay 0,
    // so all of this storey's bars are anchored.
    long c = 0, e = 0;
    if (nb > 0) {
        const double D = mf_Diameter;
        const double dW = std::fabs(below->get_dimension_w() - D), dH = std::fabs(below->get_dimension_h() - D);
        const bool offW = dW > kSameSection, offH = dH > kSameSection;
        const long least = std::min(n, nb);
        if (!offW && !offH) {
            // With like sections 12 bars over 16 give c = 12 and e = 4.
            c = least;
            e = std::max(0L, nb - c);
        } else {
            // For 12 bars over 16, a section offset both ways gives part = 6, c = 6 and e = 8 - 6
            // = 2; offset one way it gives part = 3, c = 9 and e = 12 - 9 = 3.
            const long part = offW && offH ? least / 2 : least / 4;
            const double share = offW && offH ? 0.5 : 0.75;
            if (method == 1) {
                c = n - part;
            } else {
                // Couplers also hold back the difference in bar count: 12 over 16 offset one way
                // gives k = max(3, 4) = 4 and c = 8.
                const long k = std::max(part, std::labs(n - nb));
                c = n > k ? n - k : n;
            }
            // A bar continues from a bar below: never more than there are.
            c = std::clamp(c, 0L, least);
            e = std::max(0L, static_cast<long>(std::floor(share * static_cast<double>(nb) - static_cast<double>(c))));
        }
    }

    const CVORN_Code* code = CVORN_Code::get();
    CVORN_RebarUse_Major_Column* last = nullptr;
    bool made = false;
    // Indexing both lists by k relies on c being no more than the shorter of them, which both
    // branches above ensure.
    for (long k = 0; k < c; ++k) {
        const long a = own[static_cast<size_t>(k)], b = lower[static_cast<size_t>(k)];
        CVORN_RebarUse_Major_Column* use = join_or_new(out, last, a, b, made);
        if (!made) continue;
        use->set_length(c2c);
        if (method == 1)
            use->set_splice_length(
                std::max(code->inq_splice_length(a, fy, fc, fys), code->inq_splice_length(b, fy, fc, fys)));
        else
            use->set_coupler(b, a);
    }
    // Cleared between groups. The anchored and the ended bars both use -1 as the other size, so
    // without the second reset an ended bar could join an anchored record and take its length.
    last = nullptr;
    for (long k = c; k < n; ++k) {
        const long a = own[static_cast<size_t>(k)];
        CVORN_RebarUse_Major_Column* use = join_or_new(out, last, a, -1, made);
        if (!made) continue;
        // A beam depth of 60 and c2c of 350 give 60 - 10 + 350 = 400, with the anchor length kept
        // separately.
        use->set_length(beam_depth - 10.0 + c2c);
        use->set_end_length(code->inq_anchor_length(a));
    }
    last = nullptr;
    for (long k = 0; k < e && k < nb; ++k) {
        const long b = lower[static_cast<size_t>(k)];
        CVORN_RebarUse_Major_Column* use = join_or_new(out, last, b, -1, made);
        if (!made) continue;
        double ldc = 0.0, ld = 0.0;
        code->inq_dowel_length(b, fy, fc, fys, ldc, ld);
        // Only the part of the dowel beyond the beam counts: 90 with a 60 beam gives 30, and a
        // dowel shorter than the beam gives 0.
        use->set_length(std::max(0.0, ld - beam_depth));
    }
}
