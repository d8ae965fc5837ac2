// A whole model with members: sections, joints, columns and beams whose
// pointers to one another cross the file in both directions.
#include <gtest/gtest.h>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Error.h"
#include "MKT_Vector3d.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"

using namespace binary_file_test;

namespace {

// Builds a small frame, saves it to bytes, loads those bytes into a second building and saves that
// one again. Equal bytes show that the second save repeats the first, and pointer comparisons then
// show that the loaded members refer to the loaded building's own joints and sections. The steps
// run in that order because each uses the result of the one before.
class MembersRoundTrip : public QuietBinaryFileTest {};

}  // namespace

TEST_F(MembersRoundTrip, AModelWithMembersSavesLoadsAndSavesAgainToTheSameBytes) {
    auto building = sample_building();
    auto* column_section = vorn_test::add_frame_section_rect(*building, "C60X60", 60, 60);
    auto* beam_section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
    CKT_Floor* story = building->get_floor("2F");
    ASSERT_NE(story, nullptr);
    // Joints 1 and 2 are the column feet at z = 400; 3 and 4 are the tops at z = 720, which the
    // beam shares.
    CKT_Joint* a0 = vorn_test::add_joint_at(*building, "1", MKT_Vector3d(0, 0, 400));
    CKT_Joint* b0 = vorn_test::add_joint_at(*building, "2", MKT_Vector3d(800, 0, 400));
    CKT_Joint* a1 = vorn_test::add_joint_at(*building, "3", MKT_Vector3d(0, 0, 720));
    CKT_Joint* b1 = vorn_test::add_joint_at(*building, "4", MKT_Vector3d(800, 0, 720));
    ASSERT_NE(vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", a0, a1, column_section), nullptr);
    ASSERT_NE(vorn_test::add_line_member<CKT_Column_RC>(*story, "C2", b0, b1, column_section), nullptr);
    ASSERT_NE(vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a1, b1, beam_section), nullptr);

    const std::string first = file_bytes(*building);
    // Starts empty, unlike the source from sample_building(), so whatever is found in it later
    // came from the bytes.
    CKT_Building loaded;
    load_bytes(first, loaded);
    EXPECT_EQ(file_bytes(loaded), first);

    // The members point at the loaded joints and sections.
    CKT_Floor* loaded_story = loaded.get_floor("2F");
    ASSERT_NE(loaded_story, nullptr);
    CKT_Member_Line* beam = loaded.get_member("2F", MEMBER_BEAM, "B1");
    ASSERT_NE(beam, nullptr);
    // B1 was added from a1 to b1, so its ends must be joints 3 and 4, in that order.
    EXPECT_EQ(beam->get_endi(), loaded.get_JPoints().search_name("3"));
    EXPECT_EQ(beam->get_endj(), loaded.get_JPoints().search_name("4"));
    EXPECT_EQ(beam->get_pFrame_Section(), loaded.get_Frame_Sections().search_name("B40X70"));
    CKT_Member_Line* column = loaded.get_member("2F", MEMBER_COLUMN, "C2");
    ASSERT_NE(column, nullptr);
    // C2 rises from b0, so its i end is joint 2.
    EXPECT_EQ(column->get_endi(), loaded.get_JPoints().search_name("2"));
    EXPECT_EQ(column->get_pFrame_Section(), loaded.get_Frame_Sections().search_name("C60X60"));
}
