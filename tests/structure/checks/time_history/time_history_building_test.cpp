// The building's time-history runs on a small building: beams that are no
// RC girders along the direction stay elastic and uncounted, the flag set
// even when nothing was checked; the state list; the joint preparation
// without force file; the clear.
#include <gtest/gtest.h>

#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CVORN_Isolator.h"
#include "CVORN_TimeHistory.h"
#include "model_builder.h"
#include "private_profile.h"
#include "time_history_runs.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

struct small_building {
    small_building() {
        building = vorn_test::model_builder().story("2F", 300).dummy_base().build();
        story = building->get_Floors().get_list().front();
        auto* section = vorn_test::add_frame_section_rect(*building, "B30X50", 30, 50);
        a = vorn_test::add_joint_at(*building, "1", MKT_Vector3d(0, 0, 300));
        b = vorn_test::add_joint_at(*building, "2", MKT_Vector3d(600, 0, 300));
        c = vorn_test::add_joint_at(*building, "3", MKT_Vector3d(600, 500, 300));
        // Along X but on no columns (no girder), and along Y.
        along_x = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a, b, section);
        along_y = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", b, c, section);
        CVORN_TimeHistory& data = *building->get_TimeHistory();
        data.mo_Steps.resize(120);
        data.ml_NP_End = 120;
        data.mb_Files_Read = 1;
        data.md_Direction[0] = 1.0;
        data.mo_Force_Files = {"th-2F-no-such-file.txt"};
        // Elastic, as a read of the data set leaves them.
        for (CKT_Beam_RC* beam : {along_x, along_y}) beam->TimeHistory_set_status(120, 120);
    }
    std::unique_ptr<CKT_Building> building;
    CKT_Floor* story = nullptr;
    CKT_Joint *a = nullptr, *b = nullptr, *c = nullptr;
    CKT_Beam_RC *along_x = nullptr, *along_y = nullptr;
};

}  // namespace

TEST(TimeHistoryBuilding, BeamsThatAreNoGirdersAlongTheDirectionStayElastic) {
    small_building m;
    m.along_x->TimeHistory_set_status(5, 9);
    CString failure;
    // The story's file is not there: nothing to read, nothing checked; the
    // run still ends done.
    ASSERT_EQ(vorn::time_history::check_member(*m.building, 0, &failure), 1) << failure.str();
    long y = 0, f = 0;
    for (CKT_Beam_RC* beam : {m.along_x, m.along_y}) {
        beam->TimeHistory_get_status(y, f);
        EXPECT_EQ(y, 120);
        EXPECT_EQ(f, 120);
    }
    EXPECT_EQ(m.building->get_TimeHistory()->mb_Members_Checked, 1);
}

TEST(TimeHistoryBuilding, StateListHoldsBeamsThatOnlyYielded) {
    small_building m;
    m.along_y->TimeHistory_set_status(40, 120);
    std::vector<CKT_Beam_RC*> beams;
    vorn::time_history::inq_status(*m.building, beams);
    EXPECT_EQ(beams, std::vector<CKT_Beam_RC*>{m.along_y});
}

TEST(TimeHistoryBuilding, JointsWithoutForceFileStayUnread) {
    small_building m;
    CString failure;
    EXPECT_EQ(vorn::time_history::read_joint(*m.building, 0, &failure), 0);
    EXPECT_EQ(failure.str(), "NG: no force file");
    EXPECT_EQ(m.building->get_TimeHistory()->mb_Joints_Read, 0);
}

TEST(TimeHistoryBuilding, ClearTakesIsolatorsDisplacementsAndStates) {
    small_building m;
    m.story->add_record(new CVORN_Isolator);
    m.a->TimeHistory_get_displacements().assign(10, 1.0f);
    m.along_x->TimeHistory_set_status(3, 7);
    vorn::time_history::clear(*m.building);
    EXPECT_TRUE(m.story->get_Isolators().is_empty());
    EXPECT_TRUE(m.a->TimeHistory_get_displacements().empty());
    CVORN_TimeHistory& data = *m.building->get_TimeHistory();
    EXPECT_EQ(data.mb_Files_Read, 0);
    std::vector<CKT_Beam_RC*> beams;
    vorn::time_history::inq_status(*m.building, beams);
    EXPECT_TRUE(beams.empty());
}
