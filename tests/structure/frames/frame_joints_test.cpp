// The frame line's joints as the joint checks walk them: which points are
// joints, their columns and beams, the story above the range, the beams
// framing in, the beam ends at the joint and the senses (gamma goes by the
// faces the beams confine: joint_shear_stages_test.cpp).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Column.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_joints.h"
#include "CKT_Joint.h"
#include "CKTUI_Manager.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_Frame_Joint.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

using namespace frame_test;

long story_index(CKT_Building& building, const char* name) {
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (story->get_name() == name) return story->get_fieldid();
    return -1;
}

// The frame line along the grid's x (or y) axis through grid line `at`.
CKT_Frame* frame_along(CKT_Building& building, bool along_x, double at) {
    for (CKT_Frame* frame : building.get_Frames().get_list()) {
        MKT_Vector3d u;
        frame->get_UVW(&u, nullptr, nullptr);
        const bool x = std::fabs(std::fabs(u.x) - 1.0) < 1e-9;
        const bool y = std::fabs(std::fabs(u.y) - 1.0) < 1e-9;
        if (along_x && x && std::fabs(frame->get_start().y - at) < 1.0) return frame;
        if (!along_x && y && std::fabs(frame->get_start().x - at) < 1.0) return frame;
    }
    return nullptr;
}

class FrameJoints : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        Grid grid;
        grid.bays_x = 3;
        grid.bays_y = 2;
        grid.stories = 3;
        building = grid_building(grid);
        std::vector<CKT_Frame*> frames;
        frame_system_clear(*building);
        ASSERT_EQ(frame_system_update(*building, frames), 1);
        top = story_index(*building, "3F");
        btm = story_index(*building, "1F");
        ASSERT_GE(top, 0);
        ASSERT_GT(btm, top);
    }
    void TearDown() override { vorn::MessageService::get().reset(); }
    std::unique_ptr<CKT_Building> building;
    long top = -1, btm = -1;
};

TEST_F(FrameJoints, EveryColumnPointOfEveryStoryAlongTheFrame) {
    CKT_Frame* middle = frame_along(*building, true, 600.0);
    ASSERT_NE(middle, nullptr);
    std::vector<CKT_Frame_Joint_Site> sites;
    EXPECT_EQ(middle->Joints_walk(top, btm, sites), 12);
    ASSERT_EQ(sites.size(), 12u);
    const char* stories[] = {"3F", "2F", "1F"};
    for (size_t k = 0; k < sites.size(); ++k) {
        const CKT_Frame_Joint_Site& s = sites[k];
        SCOPED_TRACE(k);
        EXPECT_EQ(s.rim, 0);
        ASSERT_NE(s.story, nullptr);
        EXPECT_EQ(s.story->get_name(), stories[k / 4]);
        // Along the frame, column by column.
        const long i = static_cast<long>(k % 4);
        ASSERT_NE(s.column_down(), nullptr);
        EXPECT_EQ(s.column_down()->get_name(), ("C" + std::to_string(i) + "-1").c_str());
        EXPECT_EQ(s.column_down()->get_endj(), s.point);
        // The top story's joints are roof joints.
        EXPECT_EQ(s.column_up() != nullptr, k >= 4);
        EXPECT_EQ(s.has_both_columns(), k >= 4);
        if (s.column_up()) { EXPECT_EQ(s.column_up()->get_endi(), s.point); }
        // Inner joints: four beams; the frame's ends: three.
        const bool inner = i == 1 || i == 2;
        EXPECT_EQ(s.beams, inner ? 4 : 3);
        EXPECT_EQ(s.beam_left() != nullptr, i > 0);
        EXPECT_EQ(s.beam_right() != nullptr, i < 3);
        // The joint list of the floor frame holds the same joint.
        ASSERT_NE(s.joint, nullptr);
        EXPECT_EQ(s.floor_frame->get_joints().size(), 4u);
        EXPECT_EQ(&s.floor_frame->get_joints()[static_cast<size_t>(i)], s.joint);
        // The end at the joint: the left beam's right end, the right beam's left end.
        if (CKT_Beam* left = s.beam_left()) {
            EXPECT_EQ(s.end_left == 1 ? left->get_endj() : left->get_endi(), s.point);
        }
        if (CKT_Beam* right = s.beam_right()) {
            EXPECT_EQ(s.end_right == 1 ? right->get_endj() : right->get_endi(), s.point);
        }
    }
}

TEST_F(FrameJoints, EdgeFrameCornersAndTransverseBeamsRunningBackwards) {
    Grid grid;
    grid.bays_x = 2;
    grid.bays_y = 2;
    grid.stories = 1;
    grid.y_beams_downward = true;
    auto b = grid_building(grid);
    std::vector<CKT_Frame*> frames;
    frame_system_clear(*b);
    ASSERT_EQ(frame_system_update(*b, frames), 1);
    const long story = story_index(*b, "1F");
    // A y frame at the edge: beams run against the walk's order or with it,
    // the ends at the joint follow.
    CKT_Frame* edge = frame_along(*b, false, 0.0);
    ASSERT_NE(edge, nullptr);
    std::vector<CKT_Frame_Joint_Site> sites;
    EXPECT_EQ(edge->Joints_walk(story, story, sites), 3);
    ASSERT_EQ(sites.size(), 3u);
    const int beams[] = {2, 3, 2};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(sites[k].beams, beams[k]);
        if (CKT_Beam* left = sites[k].beam_left()) {
            EXPECT_EQ(sites[k].end_left == 1 ? left->get_endj() : left->get_endi(), sites[k].point);
        }
        if (CKT_Beam* right = sites[k].beam_right()) {
            EXPECT_EQ(sites[k].end_right == 1 ? right->get_endj() : right->get_endi(), sites[k].point);
        }
    }
}

TEST_F(FrameJoints, RangeRimReversedRangeAndRebuild) {
    CKT_Frame* frame = frame_along(*building, true, 0.0);
    ASSERT_NE(frame, nullptr);
    const long mid = story_index(*building, "2F");
    std::vector<CKT_Frame_Joint_Site> sites;
    // 2F..1F: the 3F floor frame is walked as the rim above the range.
    EXPECT_EQ(frame->Joints_walk(mid, btm, sites), 8);
    ASSERT_EQ(sites.size(), 12u);
    for (size_t k = 0; k < 12; ++k) EXPECT_EQ(sites[k].rim, k < 4 ? 1 : 0) << k;
    EXPECT_EQ(sites[0].story->get_name(), "3F");
    // A reversed pair is the same range.
    std::vector<CKT_Frame_Joint_Site> again;
    EXPECT_EQ(frame->Joints_walk(btm, mid, again), 8);
    ASSERT_EQ(again.size(), sites.size());
    for (size_t k = 0; k < again.size(); ++k) EXPECT_EQ(again[k].point, sites[k].point);
    // Walking again rebuilds the lists: no joint twice.
    EXPECT_EQ(sites[4].floor_frame->get_joints().size(), 4u);
    // Edge frame: corners two beams, the others three.
    EXPECT_EQ(again[4].beams, 2);
    EXPECT_EQ(again[5].beams, 3);
    EXPECT_EQ(again[7].beams, 2);
}

TEST_F(FrameJoints, TheCheckSettingsFilterToTheUsersJoint) {
    CKT_Frame* frame = frame_along(*building, true, 600.0);
    ASSERT_NE(frame, nullptr);
    std::vector<CKT_Frame_Joint_Site> all;
    frame->Joints_walk(top, btm, all);
    ASSERT_EQ(all.size(), 12u);
    // The 2F joint of C1-1: columns 3F C1-1 above, 2F C1-1 below.
    const CKT_Frame_Joint_Site pick = all[5];
    CVORN_Ctl_Check_BCShear ctl;
    ctl.user_specified(1, pick.column_up(), pick.column_down());
    std::vector<CKT_Frame_Joint_Site> sites;
    EXPECT_EQ(frame->Joints_walk(top, btm, sites,
                                 [&ctl](CKT_Column* up, CKT_Column* down) { return ctl.check_joint(up, down) >= 0; }),
              2);
    // The joint right above it (its lower column is the user's upper one),
    // then the joint itself.
    ASSERT_EQ(sites.size(), 2u);
    EXPECT_EQ(sites[0].column_down(), pick.column_up());
    EXPECT_EQ(sites[1].point, pick.point);
}

}  // namespace
