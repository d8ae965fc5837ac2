/*
 * Grows, compares and centres a 3-D box, axis by axis. The inverted corners of set_empty are the
 * starting state for adding points, and the other operations test for that state before they use
 * the corners.
 */
#include "MKT_RangeUVW.h"

#include <algorithm>
#include <limits>

MKT_RangeUVW::MKT_RangeUVW(const MKT_Vector3d& a, const MKT_Vector3d& b) {
    set_empty();
    add(a);
    add(b);
}

void MKT_RangeUVW::set_empty() {
    // Low above high on every axis, so that the first point added becomes
    // both corners.
    const double big = std::numeric_limits<double>::max();
    m_low.set(big, big, big);
    m_high.set(-big, -big, -big);
}

void MKT_RangeUVW::add(const MKT_Vector3d& p) {
    for (int i = 0; i < 3; ++i) {
        m_low[i] = std::min(m_low[i], p[i]);
        m_high[i] = std::max(m_high[i], p[i]);
    }
}

void MKT_RangeUVW::add(const MKT_RangeUVW& box) {
    // Without this test the inverted corners of an empty box would be added as points and stretch
    // this box to the largest doubles.
    if (box.is_empty()) return;
    add(box.m_low);
    add(box.m_high);
}

int MKT_RangeUVW::is_disjoint(const MKT_RangeUVW& box) const {
    if (is_empty() || box.is_empty()) return 1;
    for (int i = 0; i < 3; ++i) {
        // A gap along one axis is enough to separate the boxes.
        if (m_high[i] < box.m_low[i] || box.m_high[i] < m_low[i]) return 1;
    }
    return 0;
}

int MKT_RangeUVW::inq_center(MKT_Vector3d& center) const {
    if (is_empty()) return 0;
    center = (m_low + m_high) * 0.5;
    return 1;
}
