/*
 * Measures a curve by adding up chords between sampled points, and finds the parameter at a given
 * distance by bisection on that measure. sampled_shift answers 1 when it finds the place, and 0
 * with result set to an end of the interval when it does not.
 */
#include "sampled_curve.h"

#include <algorithm>
#include <cmath>

namespace {

double clamp_to(const MKT_RangeU& r, double u) {
    if (!(u > r.get_u0())) return r.get_u0();  // also NaN
    return u < r.get_u1() ? u : r.get_u1();
}

}  // namespace

double sampled_length(const CKT_Curve& curve, double u0, double u1, int steps) {
    const MKT_RangeU r = curve.get_interval();
    u0 = clamp_to(r, u0);
    u1 = clamp_to(r, u1);
    if (u1 < u0) std::swap(u0, u1);
    if (!(r.length() > 0) || u1 == u0) return 0.0;
    // Chords in proportion to the part measured: a quarter of the interval at 100 steps takes 25.
    const int n = std::max(1, static_cast<int>(std::ceil((u1 - u0) / r.length() * steps)));
    double total = 0.0;
    MKT_Vector3d prev, p;
    if (!curve.inq_point(u0, prev)) return 0.0;
    for (int i = 1; i <= n; ++i) {
        curve.inq_point(i == n ? u1 : u0 + (u1 - u0) * i / n, p);
        total += p.distance(prev);
        prev = p;
    }
    return total;
}

int sampled_shift(const CKT_Curve& curve, double u, double distance, double& result, int steps) {
    const MKT_RangeU r = curve.get_interval();
    u = clamp_to(r, u);
    MKT_Vector3d probe;
    if (!curve.inq_point(u, probe) || !std::isfinite(distance)) {
        result = r.get_u0();
        return 0;
    }
    const bool forward = distance >= 0;
    const double end = forward ? r.get_u1() : r.get_u0();
    const double want = std::fabs(distance);
    if (sampled_length(curve, u, end, steps) < want) {
        result = end;
        return 0;
    }
    // The length up to lo stays too short and the length up to hi long enough. Going backward hi
    // lies below lo, which works because sampled_length takes its ends in either order.
    double lo = u, hi = end;
    for (int i = 0; i < 60; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (sampled_length(curve, u, mid, steps) < want)
            lo = mid;
        else
            hi = mid;
    }
    result = 0.5 * (lo + hi);
    return 1;
}
