#include "beam_stirrup_zones.h"

#include <algorithm>
#include <cmath>

#include "beam_end_zone.h"

namespace vorn::stirrup_zones {

long zone_count(double run, const CVORN_Stirrup& s) {
    if (s.is_empty() || !std::isfinite(run)) return 0;
    const double n = std::floor(run / s.md_Spacing + 1.95);
    return n > 0.0 ? static_cast<long>(n) : 0;
}

CString zone_text(long count, bool show_count, const char* set_number, const char* connecting,
                  const CVORN_Stirrup& s, double scale) {
    CString t;
    if (show_count) {
        const bool bare = !set_number || !*set_number;
        t.Format("%ld%s", count, bare && s.ml_Num > 1 ? "x" : (set_number ? set_number : ""));
    }
    t += s.inq_text_scale(connecting ? connecting : "", scale);
    return t;
}

}  // namespace vorn::stirrup_zones

namespace {

using vorn::stirrup_zones::zone_count;

void clear(long counts[3], double lengths[3], double p[4]) {
    for (int i = 0; i < 3; ++i) {
        counts[i] = 0;
        lengths[i] = 0.0;
    }
    for (int i = 0; i < 4; ++i) p[i] = 0.0;
}

// The last stirrup of a zone laid from `first` in direction dir (+1 to the
// right, -1 to the left) with n stirrups.
double last_of(double first, int dir, long n, const CVORN_Stirrup& s) {
    return n > 0 ? first + dir * (n - 1) * s.md_Spacing : first;
}

// The right zone's count when its stirrups, laid leftward from xr_first,
// must stay right of the left zone's last stirrup at xl (stirrups within
// 0.5 cm of it are the same stirrup).
long drop_shared(long n_right, double xr_first, double xl, const CVORN_Stirrup& right) {
    if (n_right <= 0 || right.is_empty()) return 0;
    const double xr = last_of(xr_first, -1, n_right, right);
    if (xr > xl + 0.5) return n_right;
    const long shared = static_cast<long>(std::floor((xl + 0.5 - xr) / right.md_Spacing)) + 1;
    return std::max(0L, n_right - shared);
}

}  // namespace

int cal_stirrup_LMR(double a, double b, double end_length, double /*depth*/, double Ln, const CVORN_Stirrup& left,
                    const CVORN_Stirrup& middle, const CVORN_Stirrup& right, long counts[3], double lengths[3],
                    double p[4]) {
    clear(counts, lengths, p);
    if (!(Ln > 0.0) || !std::isfinite(Ln)) return 0;
    const double end = vorn::stirrup_zones::end_zone(end_length, Ln);
    p[0] = a;
    p[1] = end;
    p[2] = Ln - end;
    p[3] = Ln - b;
    lengths[0] = lengths[2] = end;
    lengths[1] = std::max(0.0, std::round(Ln - 2.0 * end));

    // End zones from their first stirrups to the zone ends.
    counts[0] = zone_count(end - a, left);
    const double xl = counts[0] > 0 ? last_of(a, 1, counts[0], left) : a - 1.0;
    counts[2] = drop_shared(zone_count(end - b, right), Ln - b, xl, right);
    const double xr = counts[2] > 0 ? last_of(Ln - b, -1, counts[2], right) : Ln - b + 1.0;
    // The middle zone: the stirrups between the two end zones' last ones.
    const double gap = xr - xl;
    if (!middle.is_empty() && gap > 0.0)
        counts[1] = std::max(0L, static_cast<long>(std::floor(gap / middle.md_Spacing + 0.95)) - 1);
    return 1;
}

int cal_stirrup_LR(double a, double b, int /*from_left*/, double /*depth*/, double Ln, double length,
                   const CVORN_Stirrup& left, const CVORN_Stirrup& /*middle*/, const CVORN_Stirrup& right,
                   long counts[3], double lengths[3], double p[4]) {
    clear(counts, lengths, p);
    if (!(Ln > 0.0) || !std::isfinite(Ln)) return 0;
    const double at = std::isfinite(length) ? std::clamp(std::round(length), 0.0, std::floor(Ln)) : 0.0;
    p[0] = a;
    p[1] = p[2] = at;
    p[3] = Ln - b;
    lengths[0] = at;
    lengths[2] = std::max(0.0, std::round(Ln - at));
    counts[0] = zone_count(at - a, left);
    const double xl = counts[0] > 0 ? last_of(a, 1, counts[0], left) : a - 1.0;
    counts[2] = drop_shared(zone_count(Ln - b - at, right), Ln - b, xl, right);
    return 1;
}
