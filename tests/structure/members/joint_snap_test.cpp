// Clicks that place members snap to a joint within 8 window pixels of the
// cursor, measured in the view (here a plain plan projection at a zoom of
// `scale` pixels a cm), so the reach in the model follows the zoom.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CKT_Joint.h"
#include "CRecords.h"
#include "display_pick.h"
#include "joint_snap.h"

namespace joint_snap_test {

namespace {

// A plan view: window x = scale * x, window y = -scale * y, depth = z.
display_pick_tester plan_view(double scale, double cursor_x, double cursor_y) {
    return display_pick_tester(
        [scale](const MKT_Vector3d& w, double& x, double& y, double& depth) {
            x = scale * w.x;
            y = -scale * w.y;
            depth = w.z;
            return true;
        },
        scale * cursor_x, -scale * cursor_y, 5);
}

struct joints_fixture {
    CRecords<CKT_Joint*> joints;
    std::vector<CKT_Joint*> list;
    CKT_Joint* add(double x, double y, double z) {
        auto* j = new CKT_Joint(MKT_Vector3d(x, y, z));
        j->set_name(std::to_string(list.size() + 1).c_str());
        joints.add_record(j);
        list.push_back(j);
        return j;
    }
};

}  // namespace

TEST(JointSnap, AJointWithinEightPixelsIsTakenAtEveryZoom) {
    joints_fixture f;
    CKT_Joint* joint = f.add(800, 350, 320);
    struct Case {
        double scale;   // pixels a cm
        double pixels;  // the cursor's distance from the joint in the window
        bool taken;
    } cases[] = {
        {1.0, 7, true},  {1.0, 9, false},
        {0.05, 7, true}, {0.05, 9, false},  // zoomed out: 140 cm away is taken, 180 cm is not
        {4.0, 7, true},  {4.0, 9, false},   // zoomed in: 1.75 cm is taken, 2.25 cm is not
    };
    for (const Case& c : cases) {
        // Along x, and along a diagonal: the distance is the window's.
        for (const MKT_Vector3d& along : {MKT_Vector3d(1, 0, 0), MKT_Vector3d(0.6, -0.8, 0)}) {
            const double cm = c.pixels / c.scale;
            display_pick_tester view = plan_view(c.scale, 800 + along.x * cm, 350 + along.y * cm);
            pick_tester_scope scope(&view);
            EXPECT_EQ(joint_snap(f.list), c.taken ? joint : nullptr) << c.scale << " " << c.pixels;
        }
    }
}

TEST(JointSnap, TheNearestIsTakenThenTheOneNearerTheEyeAndTheFilterHolds) {
    joints_fixture f;
    CKT_Joint* lower = f.add(0, 0, 0);
    CKT_Joint* upper = f.add(0, 0, 320);
    CKT_Joint* beside = f.add(5, 0, 0);
    display_pick_tester view = plan_view(1.0, 4, 0);
    pick_tester_scope scope(&view);
    // 1 pixel from `beside`, 4 from the two on one point.
    EXPECT_EQ(joint_snap(f.list), beside);
    EXPECT_EQ(joint_snap(f.list, [beside](const CKT_Joint& j) { return &j != beside; }), upper);
    EXPECT_EQ(joint_snap(f.list, [](const CKT_Joint& j) { return j.get_point().z == 0; }), beside);
    EXPECT_EQ(joint_snap(f.list, [beside](const CKT_Joint& j) { return &j != beside && j.get_point().z == 0; }),
              lower);
}

TEST(JointSnap, NothingSnapsWithoutAView) {
    joints_fixture f;
    f.add(0, 0, 0);
    EXPECT_EQ(joint_snap(f.list), nullptr);
    // A pick tester that knows no view measures nothing.
    struct blind : record_pick_tester {
        bool test(CRecord&, CHit&) override { return true; }
    } tester;
    pick_tester_scope scope(&tester);
    EXPECT_EQ(joint_snap(f.list), nullptr);
}

}  // namespace joint_snap_test
