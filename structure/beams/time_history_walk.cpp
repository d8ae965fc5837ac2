#include "time_history_walk.h"

#include <cmath>
#include <cstdio>

namespace vorn::time_history {

Limits limits_of(const End& end, double yield_factor, double failure_factor) {
    // Gravity is subtracted with its sign on both sides: with strengths of 100 and -80, a gravity
    // moment of 30 and factors of 1, the limits are 70 and -110.
    const double ms = end.m_dead + end.m_live;
    Limits l;
    l.yield_pos = yield_factor * (end.mp_pos - ms);
    l.yield_neg = yield_factor * (end.mp_neg - ms);
    l.fail_pos = failure_factor * (end.mp_pos - ms);
    l.fail_neg = failure_factor * (end.mp_neg - ms);
    return l;
}

Walk_Result walk(const std::string& beam, const End& i, const End& j, const std::vector<Row>& rows, const Walk& w) {
    // The rows of each end, in database order. A station is 0.01 wide in
    // the table's unit, bounds excluded; a row at both stations (a beam of
    // one station) goes to the end that has fewer rows so far, I first.
    const double tolerance = 0.01 * w.length;
    std::vector<double> at_i, at_j;
    for (const Row& r : rows) {
        const double x = r.loc * w.length;
        const bool near_i = std::fabs(x - i.loc) < tolerance;
        const bool near_j = std::fabs(x - j.loc) < tolerance;
        if (near_i && (!near_j || at_i.size() <= at_j.size()))
            at_i.push_back(r.m3);
        else if (near_j)
            at_j.push_back(r.m3);
    }
    const Limits li = limits_of(i, w.yield_factor, w.failure_factor);
    const Limits lj = limits_of(j, w.yield_factor, w.failure_factor);
    const double scale = w.length * w.force;

    Walk_Result out;
    bool yielded = false;
    // One end's moment at point n: 1 when it fails the beam.
    auto test = [&](double raw, double ignore_below, const Limits& l, long n) {
        if (std::fabs(raw) < ignore_below) return false;
        const double x = raw * scale;
        if (x > 0) {
            // Failure is tested before yield, so a moment beyond both limits sets only the failure
            // point.
            if (x >= l.fail_pos) {
                out.failure = n;
                return true;
            }
            if (!yielded && x >= l.yield_pos) {
                out.yield = n;
                yielded = true;
            }
        } else {
            if (x <= l.fail_neg) {
                out.failure = n;
                return true;
            }
            if (!yielded && x <= l.yield_neg) {
                out.yield = n;
                yielded = true;
            }
        }
        return false;
    };
    auto run_out = [&](long n, const char* end) {
        out.short_rows = true;
        out.last_point = n - 1;
        char text[512];
        std::snprintf(text, sizeof text, "NG: %s: the rows of its %s end run out at point %ld (points %ld to %ld)",
                      beam.c_str(), end, n, w.np_start, w.np_end);
        out.warning = text;
    };
    for (long n = w.np_start; n <= w.np_end; ++n) {
        const size_t k = static_cast<size_t>(n - w.np_start);
        if (k >= at_i.size()) {
            run_out(n, "I");
            break;
        }
        if (test(at_i[k], 0.05, li, n)) break;
        if (k >= at_j.size()) {
            run_out(n, "J");
            break;
        }
        if (test(at_j[k], 0.01, lj, n)) break;
        // Reached only after both ends pass, so a failure at n leaves the point before it here.
        out.last_point = n;
    }
    // Zero means not met, which relies on points numbered from 1.
    if (out.yield == 0) out.yield = w.np;
    if (out.failure == 0) out.failure = w.np;
    return out;
}

}  // namespace vorn::time_history
