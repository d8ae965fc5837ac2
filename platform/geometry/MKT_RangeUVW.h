#pragma once
// An axis-aligned 3-D box: the low corner (u0, v0, w0) and the high corner
// (u1, v1, w1). A new box is empty (it holds no point); adding points and
// boxes grows it. Boxes that touch on a face, edge or corner meet.
#include "MKT_Vector3d.h"

class MKT_RangeUVW {
public:
    MKT_RangeUVW() { set_empty(); }
    // The box spanned by two opposite corners, given in any order.
    MKT_RangeUVW(const MKT_Vector3d& a, const MKT_Vector3d& b);

    void set_empty();
    int is_empty() const { return m_low.x > m_high.x || m_low.y > m_high.y || m_low.z > m_high.z; }

    void add(const MKT_Vector3d& p);
    // Union; adding an empty box changes nothing.
    void add(const MKT_RangeUVW& box);

    // Non-zero when the two boxes have no point in common; an empty box is
    // disjoint from every box.
    int is_disjoint(const MKT_RangeUVW& box) const;

    // The centre; an empty box answers 0 and leaves `center` alone.
    int inq_center(MKT_Vector3d& center) const;
    // Corners; meaningless for an empty box.
    const MKT_Vector3d& get_low() const { return m_low; }
    const MKT_Vector3d& get_high() const { return m_high; }

private:
    MKT_Vector3d m_low;
    MKT_Vector3d m_high;
};
