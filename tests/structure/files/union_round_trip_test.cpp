// A continuous beam in the model file: the story lists the union, the union
// holds its members in chain order, and the file reads back to the same
// bytes.
#include <gtest/gtest.h>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC_Union.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Error.h"
#include "MKT_Vector3d.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"

using namespace binary_file_test;

namespace {

class UnionRoundTrip : public BinaryFileTest {
protected:
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
    }
    void TearDown() override {
        CKTUI_Manager::get()->set_output_sink({});
        BinaryFileTest::TearDown();
    }
};

// Saves the building, loads the file into loaded and checks that loaded
// saves the same bytes.
void save_and_load(CKT_Building& building, CKT_Building& loaded) {
    const std::string first = file_bytes(building);
    load_bytes(first, loaded);
    EXPECT_EQ(file_bytes(loaded), first);
}

}  // namespace

TEST_F(UnionRoundTrip, AThreeMemberUnionSavesLoadsAndSavesAgainToTheSameBytes) {
    auto building = sample_building();
    auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
    CKT_Floor* story = building->get_floor("2F");
    ASSERT_NE(story, nullptr);
    CKT_Joint* j[4];
    for (int k = 0; k < 4; ++k) {
        CString name;
        name.Format("%d", k + 1);
        j[k] = vorn_test::add_joint_at(*building, name, MKT_Vector3d(500.0 * k, 0, 720));
    }
    std::vector<CKT_Beam*> chain{vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", j[0], j[1], section),
                                 vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", j[2], j[1], section),
                                 vorn_test::add_line_member<CKT_Beam_RC>(*story, "B3", j[2], j[3], section)};
    vorn_test::add_line_member<CKT_Beam_RC>(*story, "B4", j[3], j[0], section);
    ASSERT_NE(story->create_1_union_beam(chain), nullptr);

    CKT_Building loaded;
    save_and_load(*building, loaded);

    CKT_Floor* loaded_story = loaded.get_floor("2F");
    ASSERT_NE(loaded_story, nullptr);
    ASSERT_EQ(loaded_story->get_Beams().get_count(), 2);
    auto* u = dynamic_cast<CKT_Beam_RC_Union*>(loaded_story->get_beam("B1-B2-B3"));
    ASSERT_NE(u, nullptr);
    const auto& members = u->get_members().get_list();
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[1]->get_name().str(), "B2");
    EXPECT_EQ(members[1]->get_endi(), loaded.get_JPoints().search_name("3"));
    EXPECT_EQ(members[2]->inq_my_union(), u);
    EXPECT_DOUBLE_EQ(u->inq_c2c_length(), 1500.0);
    std::vector<long> dirs;
    u->inq_directions(dirs);
    EXPECT_EQ(dirs, (std::vector<long>{1, -1, 1}));

    // Taken apart after loading, the members are back in the story.
    CRecord::del_record(u);
    EXPECT_EQ(loaded_story->get_Beams().get_count(), 4);
    EXPECT_NE(loaded_story->get_beam("B2"), nullptr);
}

// A stacked column's members hang under the union: they find their story
// through it, before and after the model file.
TEST_F(UnionRoundTrip, AStackedColumnsMembersFindTheirStoryAndTheUnionSurvivesTheFile) {
    auto building = sample_building();
    auto* section = vorn_test::add_frame_section_rect(*building, "C60", 60, 60);
    CKT_Floor* story = building->get_floor("2F");
    ASSERT_NE(story, nullptr);
    CKT_Joint* j[3];
    for (int k = 0; k < 3; ++k) {
        CString name;
        name.Format("J%d", k + 1);
        j[k] = vorn_test::add_joint_at(*building, name, MKT_Vector3d(0, 0, 400.0 + 160.0 * k));
    }
    std::vector<CKT_Column*> stack{vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", j[0], j[1], section),
                                   vorn_test::add_line_member<CKT_Column_RC>(*story, "C1A", j[1], j[2], section)};
    auto* u = new CKT_Column_RC_Union;
    u->set_columns(stack);
    ASSERT_EQ(story->add_record(u), 1);
    for (CKT_Column_RC* c : u->get_columns().get_list()) EXPECT_EQ(c->get_ancestor(RUNTIME_CLASS(CKT_Floor)), story) << c->get_name();

    CKT_Building loaded;
    save_and_load(*building, loaded);
    CKT_Floor* loaded_story = loaded.get_floor("2F");
    ASSERT_NE(loaded_story, nullptr);
    auto* lu = dynamic_cast<CKT_Column_RC_Union*>(loaded_story->get_column("C1-C1A"));
    ASSERT_NE(lu, nullptr);
    const auto& members = lu->get_columns().get_list();
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[1]->get_name().str(), "C1A");
    for (CKT_Column_RC* c : members) EXPECT_EQ(c->get_ancestor(RUNTIME_CLASS(CKT_Floor)), loaded_story) << c->get_name();

    // Taken apart, the members are back in the story's column list.
    CRecord::del_record(lu);
    EXPECT_NE(loaded_story->get_column("C1"), nullptr);
    EXPECT_NE(loaded_story->get_column("C1A"), nullptr);
}
