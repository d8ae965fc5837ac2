#pragma once
// Clicks that place members in a view snap to a joint: the joint whose point
// the view shows within kJointSnapPixels window pixels of the cursor, the
// nearest (on a tie the one nearer the eye). The distance is measured in the
// view under the mouse (the thread's pick tester), so the reach in the model
// follows the zoom; without a view (a headless run) nothing snaps.
#include <functional>
#include <vector>

class CKT_Joint;

inline constexpr double kJointSnapPixels = 8.0;

// The joint of `joints` a click snaps to, or null; joints `takes` turns down
// (when given) are passed over.
CKT_Joint* joint_snap(const std::vector<CKT_Joint*>& joints,
                      const std::function<bool(const CKT_Joint&)>& takes = nullptr);
