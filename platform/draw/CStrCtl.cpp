#include "CStrCtl.h"

namespace {

// The offset of an alignment's reference point from the bottom left of the
// text box.
void reference_offset(double w, double h, double n, long align, double& dx, double& dy) {
    if (align < 1 || align > 9) align = 1;
    const long col = (align - 1) / 3, row = (align - 1) % 3;
    dx = static_cast<double>(col) * n * w / 2.0;
    dy = static_cast<double>(row) * h / 2.0;
}

}  // namespace

void CStrCtl::convert_xy(double w, double h, double n, long from, double& x, double& y, long to) {
    double fx, fy, tx, ty;
    reference_offset(w, h, n, from, fx, fy);
    reference_offset(w, h, n, to, tx, ty);
    x += tx - fx;
    y += ty - fy;
}

MKT_Vector2d CStrCtl::convert_pt(double w, double h, double n, long from, double x, double y, long to) {
    convert_xy(w, h, n, from, x, y, to);
    return MKT_Vector2d(x, y);
}
