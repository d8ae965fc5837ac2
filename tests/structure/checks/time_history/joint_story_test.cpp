// The story a joint answers, on the building of the time-history file tests:
// each joint's story stands at the joint's level, so the joints of a story
// (by their story) are those at its elevation, and the isolators the data
// file's rule pairs from them are the three the level gives.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "CKT_Joint.h"
#include "beam_fixtures.h"
#include "temp_dir.h"

namespace {

TEST(JointStory, EveryJointOfTheTimeHistoryBuildingAnswersTheStoryAtItsLevel) {
    vorn_test::TempDir dir;
    setenv("VORN_TALM_PROFILE", dir.file("profile.ini").c_str(), 1);
    beam_test::Model model;
    // Columns of 1F, 2F and 3F at x 0 and 600, one more of 1F at x 10;
    // girders B1 (2F), B2 and B3 (3F): the joints at the base (0) have only
    // a column above, those at 400 a column below and above, those at 720
    // beams too, those at 1040 beams and a column below.
    for (const char* story : {"1F", "2F", "3F"}) {
        model.column(story, 0, 0, 50, 50);
        model.column(story, 600, 0, 50, 50);
    }
    model.column("1F", 10, 0, 50, 50);
    model.beam("2F", "B1", 0, 0, 600, 0);
    model.beam("3F", "B2", 0, 0, 600, 0);
    model.beam("3F", "B3", 600, 0, 600, 500);

    long only_above = 0;
    for (CKT_Joint* j : model.building->get_JPoints().get_list()) {
        SCOPED_TRACE(j->get_name().str());
        CKT_Floor* story = j->get_floor();
        ASSERT_NE(story, nullptr);
        EXPECT_NEAR(story->get_mdElevation(), j->get_point().z, 1e-6) << story->get_name().str();
        if (j->get_column_up() && !j->get_column_down() && j->get_beams_IEnd().is_empty() &&
            j->get_beams_JEnd().is_empty())
            ++only_above;
    }
    EXPECT_EQ(only_above, 4) << "the base joints, the far column's included";

    // The isolators of story 2F as the data file's rule reads: its joints
    // with a column above over the joints of the story below (1F) with a
    // column below, closer than 20 in plan: x 0 over x 0 and x 10, x 600
    // over x 600. The base joints (only a column above) once answered 2F,
    // the story before 1F in the list, and made more.
    CKT_Floor* upper = model.building->get_floor("2F");
    CKT_Floor* lower = model.building->get_floor("1F");
    std::vector<CKT_Joint*> a, b;
    for (CKT_Joint* j : model.building->get_JPoints().get_list()) {
        if (j->get_floor() == upper && j->get_column_up()) a.push_back(j);
        if (j->get_floor() == lower && j->get_column_down()) b.push_back(j);
    }
    long pairs = 0;
    for (CKT_Joint* x : a)
        for (CKT_Joint* y : b)
            if (std::hypot(x->get_point().x - y->get_point().x, x->get_point().y - y->get_point().y) < 20.0) ++pairs;
    EXPECT_EQ(pairs, 3);
}

}  // namespace
