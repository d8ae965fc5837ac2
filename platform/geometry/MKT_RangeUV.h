#pragma once
// An axis-aligned 2-D box of drawing space: the lower-left corner (x0, y0)
// and the upper-right corner (x1, y1). Same rules as MKT_RangeUVW: a new box
// is empty, adding grows it, touching boxes meet.
#include "MKT_Vector2d.h"

class MKT_RangeUV {
public:
    MKT_RangeUV() { set_empty(); }
    // The box spanned by two opposite corners, given in any order.
    MKT_RangeUV(const MKT_Vector2d& a, const MKT_Vector2d& b);

    void set_empty();
    int is_empty() const { return m_low.x > m_high.x || m_low.y > m_high.y; }

    void add(const MKT_Vector2d& p);
    void add(const MKT_RangeUV& box);

    int is_disjoint(const MKT_RangeUV& box) const;
    int inq_center(MKT_Vector2d& center) const;
    // Lower-left and upper-right corners; meaningless for an empty box.
    const MKT_Vector2d& get_low() const { return m_low; }
    const MKT_Vector2d& get_high() const { return m_high; }

private:
    MKT_Vector2d m_low;
    MKT_Vector2d m_high;
};
