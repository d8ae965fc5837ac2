/*
 * Builds, moves and compares whole-centimetre boxes. Corners are sorted and rounded on entry, and
 * moves shift both edges alike, which keeps left <= right and top <= bottom for the overlap test.
 */
#include "CNesting_RECT.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLowest = std::numeric_limits<int32_t>::min();
constexpr double kHighest = std::numeric_limits<int32_t>::max();

// Clamping comes before the cast because converting an out-of-range double is undefined; NaN would
// pass the clamp, so callers test for finite values first.
int32_t whole(double v) { return static_cast<int32_t>(std::clamp(std::round(v), kLowest, kHighest)); }

bool finite(const MKT_Vector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

}  // namespace

void CNesting_RECT::set_data(const MKT_Vector3d& a, const MKT_Vector3d& b) {
    if (!finite(a) || !finite(b)) {
        *this = CNesting_RECT();
        return;
    }
    left = whole(std::min(a.x, b.x));
    right = whole(std::max(a.x, b.x));
    top = whole(std::min(a.y, b.y));
    bottom = whole(std::max(a.y, b.y));
}

void CNesting_RECT::get_pt_LL(double& x, double& y) const {
    x = left;
    y = top;
}

void CNesting_RECT::get_data(double& x1, double& y1, double& x2, double& y2) const {
    x1 = left;
    y1 = top;
    x2 = right;
    y2 = bottom;
}

void CNesting_RECT::translate(const MKT_Vector3d& d) {
    if (!finite(d)) return;
    // Rounding the shift once, not each moved edge, keeps the box's size unless an edge reaches
    // the 32-bit limit.
    const double dx = std::round(d.x), dy = std::round(d.y);
    left = whole(left + dx);
    right = whole(right + dx);
    top = whole(top + dy);
    bottom = whole(bottom + dy);
}

bool CNesting_RECT::overlaps(const CNesting_RECT& other) const {
    if (is_empty() || other.is_empty()) return false;
    // Strict comparison excludes touching: x ranges 0 to 10 and 10 to 20 give 10 < 10, false.
    return std::max(left, other.left) < std::min(right, other.right) &&
           std::max(top, other.top) < std::min(bottom, other.bottom);
}
