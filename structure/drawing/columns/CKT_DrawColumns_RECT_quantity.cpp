// Rebar quantities of a rectangular drawn column over one storey: main bars
// by splice type, laps and dowels against the column below, and the hoops
// and ties the section drawing shows, counted per storey.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CKT_DrawColumns_RECT.h"
#include "CVORN_Code.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUse.h"

namespace {

// Hoops of a zone over a length: int(length / s + 0.95); 0 for an empty
// hoop or a length that is not positive.
long zone_hoops(double length, const CVORN_Stirrup& hoop) {
    if (hoop.is_empty() || !std::isfinite(length) || length <= 0.0) return 0;
    return static_cast<long>(length / hoop.md_Spacing + 0.95);
}

// The transverse records of the section (steps 6 to 8 of the drawing, the
// section centre at the origin, ties not extended past the hoop line).
void add_ties(const CEdge_Rebar& edge, int across, double B, double H, double inset, double h_half, double bend,
              double hook, double tail, long size, long count, std::vector<CVORN_RebarUse*>& uses) {
    const long n = edge.inq_bundles();
    if (n < 3) return;
    const double L = bend;
    const double size_half = across ? B / 2.0 : H / 2.0;
    double a = -h_half, b = h_half;
    auto pos = [&](long j) {
        return -size_half + inset + static_cast<double>(j) * (size_half - inset) * 2.0 / static_cast<double>(n - 1);
    };
    auto tie = [&](long j) {
        const bool low = j < n / 2;
        const double p = low ? pos(j) - L : pos(j) + L;
        double factor = b > a ? 1.0 : -1.0;
        if (!low) factor = -factor;
        auto* use = new CVORN_RebarUse_Tie;
        if (across)
            use->init(p, b, p, a, factor * bend, hook, tail);
        else
            use->init(a, p, b, p, factor * bend, hook, tail);
        use->set_id_num(size, count);
        uses.push_back(use);
        std::swap(a, b);
    };
    for (long j = 1; j + 1 < n; ++j) {
        const long mark = edge.mo_Bundles[static_cast<size_t>(j)].ml_Tie;
        if (mark == 1) {
            tie(j);
        } else if (mark == 2) {
            long k = j + 1;
            while (k + 1 < n && edge.mo_Bundles[static_cast<size_t>(k)].ml_Tie == 0) ++k;
            if (k + 1 >= n) return;
            if (edge.mo_Bundles[static_cast<size_t>(k)].ml_Tie == 2) {
                auto* use = new CVORN_RebarUse_Hoop;
                if (across)
                    use->init(pos(j) - L, std::min(a, b), pos(k) + L, std::max(a, b), bend, hook);
                else
                    use->init(std::min(a, b), pos(j) - L, std::max(a, b), pos(k) + L, bend, hook);
                use->set_id_num(size, count);
                uses.push_back(use);
            } else {
                tie(k);
            }
            j = k;
        }
    }
}

// Appends a bar to the last record of its group when it matches, else
// starts a record. first: the index in uses where the group began.
template <class Match, class Make>
void add_bar(std::vector<CVORN_RebarUse*>& uses, size_t first, Match match, Make make) {
    if (uses.size() > first) {
        auto* last = static_cast<CVORN_RebarUse_Major_Column*>(uses.back());
        if (match(*last)) {
            last->set_id_num(last->get_id(), last->get_num() + 1);
            return;
        }
    }
    auto* use = new CVORN_RebarUse_Major_Column;
    make(*use);
    uses.push_back(use);
}

}  // namespace

long CKT_DrawColumns_RECT::material_cal_stirrup_count(double storey, double clear) {
    if (!std::isfinite(storey) || storey <= 0.0 || !std::isfinite(clear)) return 0;
    clear = std::clamp(clear, 0.0, storey);
    const CVORN_Stirrup& s0 = mo_Stirrups[0];
    const CVORN_Stirrup& s1 = mo_Stirrups[1];
    const CVORN_Stirrup& s2 = mo_Stirrups[2];
    const double Lo = get_confined_length();
    const long c = zone_hoops(Lo, s1);
    long count = 0;
    if (!s1.is_empty()) count += 2 * c * s1.ml_Num;
    if (!s2.is_empty()) {
        const float ends = static_cast<float>(2.0 * static_cast<double>(c) * (s1.is_empty() ? 0.0 : s1.md_Spacing));
        const long middle = static_cast<long>((clear - static_cast<double>(ends)) / s2.md_Spacing + 0.95) - 1;
        if (middle > 0) count += middle * s2.ml_Num;
    }
    if (!s0.is_empty()) count += (static_cast<long>((storey - clear) / s0.md_Spacing + 0.95) + 1) * s0.ml_Num;
    return count;
}

void CKT_DrawColumns_RECT::material_calculate(double fc, double fy, double fyh, CVORN_Ctl_Material_Column& settings,
                                              CKT_DrawColumns* lower, double storey, double clear, double beam,
                                              std::vector<CVORN_RebarUse*>& uses) {
    if (!std::isfinite(storey) || storey <= 0.0) return;
    if (!std::isfinite(beam) || beam < 0.0) beam = 0.0;
    const CVORN_Code* code = CVORN_Code::get();
    const long type = settings.ml_SpliceType;

    // 1. The bars, one size id per bar, of this drawing and of the one below
    // (a circular drawing below is not compared).
    std::vector<long> own, below;
    inq_rebars2(own);
    auto* rect_below = dynamic_cast<CKT_DrawColumns_RECT*>(lower);
    if (rect_below && rect_below != this) rect_below->inq_rebars2(below);
    const long R = static_cast<long>(own.size()), A = static_cast<long>(below.size());

    // 2., 3. Main bars.
    if (type == 0) {
        std::map<long, long> counts;
        inq_rebars(counts);
        for (const auto& [size, count] : counts) {
            if (count <= 0) continue;
            auto* use = new CVORN_RebarUse_Major_Column;
            use->set_id_num(size, count);
            use->set_sizes(size, -1);
            use->set_length(storey);
            uses.push_back(use);
        }
    } else if (type == 1 || type == 2) {
        long n = 0, m = 0;
        if (A > 0) {
            const double dB = std::fabs(rect_below->get_dimension_w() - get_dimension_w());
            const double dH = std::fabs(rect_below->get_dimension_h() - get_dimension_h());
            const long least = std::min(R, A);
            if (dB <= 5.0 && dH <= 5.0) {
                n = least;
                m = A - n;
            } else {
                const bool both = dB > 5.0 && dH > 5.0;
                const long part = both ? least / 2 : least / 4;
                if (type == 1) {
                    n = std::min(R - part, A);
                } else {
                    const long t = std::max(part, std::labs(R - A));
                    n = t < R ? R - t : R;
                }
                m = std::max(0L, static_cast<long>((both ? 0.5 : 0.75) * static_cast<double>(A) -
                                                   static_cast<double>(n)));
            }
        }
        n = std::clamp(n, 0L, std::min(R, A));
        m = std::clamp(m, 0L, A);
        // Bars that run on from the column below: a lap (type 1) or a
        // coupler (type 2) at this storey's foot.
        size_t first = uses.size();
        for (long k = 0; k < n; ++k) {
            const long size = own[static_cast<size_t>(k)], other = below[static_cast<size_t>(k)];
            add_bar(
                uses, first,
                [&](const CVORN_RebarUse_Major_Column& u) {
                    return u.get_size_own() == size && u.get_size_other() == other;
                },
                [&](CVORN_RebarUse_Major_Column& u) {
                    u.set_id_num(size, 1);
                    u.set_sizes(size, other);
                    u.set_length(storey);
                    if (type == 1)
                        u.set_splice_length(std::max(code->inq_splice_length(size, fy, fc, fyh),
                                                     code->inq_splice_length(other, fy, fc, fyh)));
                    else
                        u.set_coupler(size, other);
                });
        }
        // This storey's other bars start here: through the beam below and
        // hooked at the top.
        first = uses.size();
        for (long k = n; k < R; ++k) {
            const long size = own[static_cast<size_t>(k)];
            add_bar(
                uses, first, [&](const CVORN_RebarUse_Major_Column& u) { return u.get_size_own() == size; },
                [&](CVORN_RebarUse_Major_Column& u) {
                    u.set_id_num(size, 1);
                    u.set_sizes(size, -1);
                    u.set_length(beam - 10.0 + storey);
                    u.set_end_length(code->inq_anchor_length(size));
                });
        }
        // Bars of the column below that stop: what they need past the beam
        // to be developed.
        first = uses.size();
        for (long k = 0; k < m; ++k) {
            const long size = below[static_cast<size_t>(k)];
            add_bar(
                uses, first, [&](const CVORN_RebarUse_Major_Column& u) { return u.get_size_own() == size; },
                [&](CVORN_RebarUse_Major_Column& u) {
                    double ldc = 0.0, ld = 0.0;
                    code->inq_dowel_length(size, fy, fc, fyh, ldc, ld);
                    u.set_id_num(size, 1);
                    u.set_sizes(size, -1);
                    u.set_length(std::max(0.0, ld - beam));
                });
        }
    }

    // 4. Hoops and ties, all of the middle zone's size.
    const long size = mo_Stirrups[2].ml_Size;
    const long count = material_cal_stirrup_count(storey, clear);
    std::map<long, long> counts;
    inq_rebars(counts);
    const long largest = counts.empty() ? 4 : counts.rbegin()->first;
    const double dMax = REBAR_DIAMETER(largest);
    const double dU = REBAR_DIAMETER(size);
    const double B = get_dimension_w(), H = get_dimension_h();
    const double inset = dU + dMax / 2.0 + 4.0;
    const double hx = B / 2.0 - 4.0 - dU / 2.0, hy = H / 2.0 - 4.0 - dU / 2.0;
    const double bend = (dU + dMax) / 2.0;
    const double hook = std::max(6.0 * dU, 7.5), tail = 6.0 * dU;
    if (!mo_Stirrups[0].is_empty() || !mo_Stirrups[1].is_empty() || !mo_Stirrups[2].is_empty()) {
        auto* hoop = new CVORN_RebarUse_Hoop;
        hoop->init(-hx, -hy, hx, hy, bend, hook);
        hoop->set_id_num(size, count);
        uses.push_back(hoop);
    }
    add_ties(mo_Side, 0, B, H, inset, hx, bend, hook, tail, size, count, uses);
    add_ties(mo_End, 1, B, H, inset, hy, bend, hook, tail, size, count, uses);
}
