#pragma once
// Clicks in a view snap to a point the view shows within kSnapPixels window
// pixels of the cursor, the nearest (on a tie the one nearer the eye): the
// clicks that place members to a joint, the clicks of an inner hoop or tie
// to a bar of the section. The distance is measured in the view under the
// mouse (the thread's pick tester), so the reach in the model follows the
// zoom; without a view (a headless run) nothing snaps.
#include <vector>

#include "MKT_Vector3d.h"
#include "std_function.h"

class CKT_Joint;

inline constexpr double kSnapPixels = 8.0;

// The index of the point of `points` a click snaps to, or -1.
long point_snap(const std::vector<MKT_Vector3d>& points);

// The joint of `joints` a click snaps to, or null; joints `takes` turns down
// (when given) are passed over.
CKT_Joint* joint_snap(const std::vector<CKT_Joint*>& joints,
                      const std::function<bool(const CKT_Joint&)>& takes = nullptr);
