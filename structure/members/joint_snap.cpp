#include "joint_snap.h"

#include "CHit.h"
#include "CKT_Joint.h"

CKT_Joint* joint_snap(const std::vector<CKT_Joint*>& joints, const std::function<bool(const CKT_Joint&)>& takes) {
    record_pick_tester* view = get_pick_tester();
    if (!view) return nullptr;
    CKT_Joint* best = nullptr;
    double best_pixels = 0, best_depth = 0;
    for (CKT_Joint* joint : joints) {
        if (!joint || (takes && !takes(*joint))) continue;
        double pixels, depth;
        if (!view->cursor_distance(joint->get_point(), pixels, depth) || !(pixels <= kJointSnapPixels)) continue;
        if (best && (pixels > best_pixels || (pixels == best_pixels && depth <= best_depth))) continue;
        best = joint;
        best_pixels = pixels;
        best_depth = depth;
    }
    return best;
}
