/*
 * Finds the point nearest the cursor in window pixels, and maps that point back to its joint for
 * joint picking.
 */
#include "joint_snap.h"

#include "CHit.h"
#include "CKT_Joint.h"

long point_snap(const std::vector<MKT_Vector3d>& points) {
    record_pick_tester* view = get_pick_tester();
    if (!view) return -1;
    long best = -1;
    double best_pixels = 0, best_depth = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        double pixels, depth;
        // Written as a negated <= so that a NaN distance is passed over too.
        if (!view->cursor_distance(points[i], pixels, depth) || !(pixels <= kSnapPixels)) continue;
        // On equal pixels the larger depth wins; on equal depth as well, the earlier point stays.
        if (best >= 0 && (pixels > best_pixels || (pixels == best_pixels && depth <= best_depth))) continue;
        best = static_cast<long>(i);
        best_pixels = pixels;
        best_depth = depth;
    }
    return best;
}

CKT_Joint* joint_snap(const std::vector<CKT_Joint*>& joints, const std::function<bool(const CKT_Joint&)>& takes) {
    std::vector<CKT_Joint*> taken;
    std::vector<MKT_Vector3d> points;
    for (CKT_Joint* joint : joints) {
        if (!joint || (takes && !takes(*joint))) continue;
        // Both lists grow together, so an index into points is also the index of its joint in
        // taken.
        taken.push_back(joint);
        points.push_back(joint->get_point());
    }
    const long i = point_snap(points);
    return i < 0 ? nullptr : taken[static_cast<size_t>(i)];
}
