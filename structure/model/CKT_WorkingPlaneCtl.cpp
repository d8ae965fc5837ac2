/*
 * Keeps one active working plane in two forms: the origin and angle fields that dialog rows edit,
 * and the mapped plane built from them. set_active takes finite values only and rebuilds the plane
 * through make_active. The dialog edits the fields in place, so OnGridNotify either commits them
 * or restores them from the plane, which still holds the last accepted state.
 */
#include "CKT_WorkingPlaneCtl.h"

#include <cmath>
#include <numbers>

#include "CVORN_DLGx.h"
#include "dialog_codes.h"

IMPLEMENT_SERIAL(CKT_WorkingPlaneCtl, CRecord, 0)

bool CKT_WorkingPlaneCtl::set_active(const MKT_Vector3d& origin, double angle_degrees) {
    if (!std::isfinite(origin.x) || !std::isfinite(origin.y) || !std::isfinite(origin.z) ||
        !std::isfinite(angle_degrees))
        return false;
    mo_Origin[0] = origin.x;
    mo_Origin[1] = origin.y;
    mo_Origin[2] = origin.z;
    md_Angle = angle_degrees;
    make_active();
    return true;
}

// At 90 degrees x becomes (0, 1, 0) and y (-1, 0, 0); both stay horizontal.
void CKT_WorkingPlaneCtl::make_active() {
    const double a = md_Angle * std::numbers::pi / 180.0;
    const MKT_Vector3d x(std::cos(a), std::sin(a), 0.0);
    const MKT_Vector3d y(-std::sin(a), std::cos(a), 0.0);
    mo_Active.set(MKT_Vector3d(mo_Origin[0], mo_Origin[1], mo_Origin[2]), x, y);
}

long CKT_WorkingPlaneCtl::edit_ui(CVORN_DLGx* dlg) {
    if (!dlg) return 0;
    dlg->dlg_item_group("工作平面");
    dlg->dlg_item_point("原點", mo_Origin, "%.3lf,%.3lf,%.3lf", 0, 1);
    dlg->dlg_item_double("旋轉角(度)", md_Angle, -360.0, 360.0, 1);
    return 3;
}

long CKT_WorkingPlaneCtl::OnGridNotify(CVORN_DLGx* dlg, unsigned long long code, long long item) {
    if (!dlg || code != kGridValueChanged) return 0;
    const void* var = dlg->dlg_itemget_obj(dlg->dlg_getItemID(item));
    if (var != mo_Origin && var != &md_Angle) return 0;
    // A value that is not a number leaves the plane as it was.
    if (!set_active(MKT_Vector3d(mo_Origin[0], mo_Origin[1], mo_Origin[2]), md_Angle)) {
        const MKT_Vector3d& o = mo_Active.get_origin();
        mo_Origin[0] = o.x;
        mo_Origin[1] = o.y;
        mo_Origin[2] = o.z;
        // atan2 answers within -180 to 180, so an accepted 270 comes back as -90, the same
        // direction.
        md_Angle = std::atan2(mo_Active.get_xaxis().y, mo_Active.get_xaxis().x) * 180.0 / std::numbers::pi;
        dlg->dlg_updateControl_Item(mo_Origin);
        dlg->dlg_updateControl_Item(&md_Angle);
        return 0;
    }
    return 1;
}
