/*
 * Grows, compares and centres a 2-D box held as its low and high corners. An empty box has low
 * above high, so the first point added becomes both corners, and the two-corner constructor starts
 * there to accept corners in any order.
 */
#include "MKT_RangeUV.h"

#include <algorithm>
#include <limits>

MKT_RangeUV::MKT_RangeUV(const MKT_Vector2d& a, const MKT_Vector2d& b) {
    set_empty();
    add(a);
    add(b);
}

void MKT_RangeUV::set_empty() {
    const double big = std::numeric_limits<double>::max();
    m_low.set(big, big);
    m_high.set(-big, -big);
}

void MKT_RangeUV::add(const MKT_Vector2d& p) {
    m_low.set(std::min(m_low.x, p.x), std::min(m_low.y, p.y));
    m_high.set(std::max(m_high.x, p.x), std::max(m_high.y, p.y));
}

void MKT_RangeUV::add(const MKT_RangeUV& box) {
    if (box.is_empty()) return;
    add(box.m_low);
    add(box.m_high);
}

int MKT_RangeUV::is_disjoint(const MKT_RangeUV& box) const {
    if (is_empty() || box.is_empty()) return 1;
    // Strict comparisons, so boxes that share just an edge or corner are not disjoint.
    return m_high.x < box.m_low.x || box.m_high.x < m_low.x || m_high.y < box.m_low.y || box.m_high.y < m_low.y;
}

int MKT_RangeUV::inq_center(MKT_Vector2d& center) const {
    if (is_empty()) return 0;
    center = (m_low + m_high) * 0.5;
    return 1;
}
