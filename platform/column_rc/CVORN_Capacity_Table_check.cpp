// A load point against the design surface of a capacity table: the ratio
// along the ray from the origin and the point where the ray meets it.
#include <cmath>

#include "CVORN_Capacity_Table.h"

bool CVORN_Capacity_Table::check_force(const MKT_Vector3d& demand, double& ratio, MKT_Vector3d& capacity,
                                       double rho) const {
    if (!is_computed()) return false;
    if (!std::isfinite(demand.x) || !std::isfinite(demand.y) || !std::isfinite(demand.z)) return false;
    if (demand.x == 0.0 && demand.y == 0.0 && demand.z == 0.0) {
        ratio = 0.0;
        capacity = MKT_Vector3d(0.0, 0.0, 0.0);
        return true;
    }
    const Capacity found = this->capacity(rho, demand.z, demand.x, demand.y, true);
    if (!std::isfinite(found.ratio) || !(found.ratio > 0.0) || found.ratio >= 1e29) return false;
    ratio = found.ratio;
    // The ray passes through the origin: the capacity is the load scaled
    // down by the ratio.
    capacity = MKT_Vector3d(demand.x / ratio, demand.y / ratio, demand.z / ratio);
    return true;
}
