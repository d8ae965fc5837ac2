#include "column_axes.h"

#include <cmath>

#include "CVORN_Force.h"

bool Column_Axes::valid(CString* why) const {
    const bool ok = md_B > 0.0 && md_D > 0.0 && std::isfinite(md_B) && std::isfinite(md_D);
    if (!ok && why) why->Format("NG: 矩形斷面尺寸不合理 (B=%g, D=%g), 須為正數", md_B, md_D);
    return ok;
}

double Column_Axes::Mux(const CVORN_Force& force) { return Mux(force.md_M2, force.md_M3); }

double Column_Axes::Muy(const CVORN_Force& force) { return Muy(force.md_M2, force.md_M3); }

MKT_Vector3d Column_Axes::unit(const CVORN_Force& force) const {
    const double b = md_B, h = md_D;
    return MKT_Vector3d(Mux(force) / (b * h * h), Muy(force) / (b * b * h), -force.md_P / (b * h));
}

double Column_Axes::moment(const CVORN_Force& force, int plane) {
    return plane == PLANE_12 ? force.md_M3 : force.md_M2;
}

double Column_Axes::shear(const CVORN_Force& force, int plane) {
    return plane == PLANE_12 ? force.md_V2 : force.md_V3;
}

double Column_Axes::alpha(int plane) { return plane == PLANE_12 ? 1.5707963267948966 : 0.0; }
