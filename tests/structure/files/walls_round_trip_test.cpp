// Walls in the model file: their outline, frame line and shell section, and
// the walls of files written by the program's first versions.
#include <gtest/gtest.h>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Shell_Section.h"
#include "CKT_Wall.h"
#include "CVORN_Error.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "building_model_operations.h"

using namespace binary_file_test;

namespace {

class WallsRoundTrip : public QuietBinaryFileTest {
protected:

    // A 25 cm wall of 2F (elevation 320 to 640) from x 0 to 800 under a beam
    // 40 x 70, set up as the building completes its model; the same building
    // without the wall when with_wall is false.
    std::unique_ptr<CKT_Building> building_with_wall(bool with_wall = true) {
        auto building = sample_building();
        auto* shell = new CKT_Shell_Section;
        shell->set_name("W25");
        shell->set_Thickness(25);
        building->add_record(shell);
        CKT_Floor* story = building->get_floor("2F");
        auto joint = [&](const char* name, double x, double z) {
            return vorn_test::add_joint_at(*building, name, MKT_Vector3d(x, 0, z));
        };
        CKT_Joint* a0 = joint("1", 0, 320);
        CKT_Joint* b0 = joint("2", 800, 320);
        CKT_Joint* b1 = joint("3", 800, 640);
        CKT_Joint* a1 = joint("4", 0, 640);
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        CKT_Beam_RC* beam = vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a1, b1, section);
        a1->add_beam_by_IEndPt(beam);
        b1->add_beam_by_JEndPt(beam);
        beam->update();
        if (!with_wall) return building;
        auto* wall = new CKT_Wall;
        wall->set_name("W1");
        wall->set_Shell_Section(shell);
        EXPECT_TRUE(story->add_record(wall));
        std::vector<CKT_Joint*> corners{a0, b0, b1, a1};
        wall->set_joints(corners);
        complete_details_walls(*building);
        wall->update();
        return building;
    }
};

CKT_Wall* wall_of(CKT_Building& building) { return building.get_floor("2F")->get_wall("W1"); }

}  // namespace

TEST_F(WallsRoundTrip, AWallKeepsItsOutlineFrameLineAndShellSection) {
    auto building = building_with_wall();
    CKT_Wall* wall = wall_of(*building);
    ASSERT_NE(wall->get_frame(), nullptr);
    EXPECT_NEAR(wall->get_dimension().y, 250.0, 1e-9);  // 320 less the beam's 70

    const std::string first = file_bytes(*building);
    CKT_Building loaded;
    load_bytes(first, loaded);
    EXPECT_TRUE(file_bytes(loaded) == first);
    CKT_Wall* read = wall_of(loaded);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->get_Shell_Section(), nullptr);
    EXPECT_EQ(read->get_Shell_Section(), loaded.get_Shell_Sections().search_name("W25"));
    EXPECT_EQ(read->get_thickness(), 25.0);
    ASSERT_NE(read->get_frame(), nullptr);
    EXPECT_EQ(read->get_frame()->get_name(), wall->get_frame()->get_name());
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(read->get_corner(k).distance(wall->get_corner(k)), 0.0, 1e-12) << k;
    EXPECT_NE(read->SolidModel_get(), nullptr);
}

TEST_F(WallsRoundTrip, WallsOfTheFirstVersionsGetTheirOutlineFromTheirJoints) {
    auto building = building_with_wall();
    auto no_wall = building_with_wall(false);
    std::string plain, own, plain_no_wall, own_no_wall;
    {
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.2");
        plain = file_bytes(*building);
        plain_no_wall = file_bytes(*no_wall);
    }
    {
        // The first version that keeps walls whole (later ones keep more of
        // the wall's frame line).
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.3");
        own = file_bytes(*building);
        own_no_wall = file_bytes(*no_wall);
    }
    // Those files lack the dimensions, eight points and the shell section
    // (the other records of the building grew with this version as well).
    const size_t others = own_no_wall.size() - plain_no_wall.size();
    EXPECT_EQ(own.size(), plain.size() + others + 9 * 24 + 8);

    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("plain.TALM"), plain);
    CKT_Building loaded;
    CString path(dir.file("plain.TALM"));
    ASSERT_EQ(loaded.load_file(path), 1);
    CKT_Wall* read = wall_of(loaded);
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->get_frame(), nullptr);
    // Their walls kept no shell section: the corners come back, the
    // thickness is unknown.
    EXPECT_EQ(read->get_Shell_Section(), nullptr);
    const MKT_Vector3d expected[4] = {{0, 0, 320}, {800, 0, 320}, {800, 0, 640}, {0, 0, 640}};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(read->get_corner(k).distance(expected[k]), 0.0, 1e-12) << k;
    // Saved again it is a file of this version with the whole wall.
    const std::string again = file_bytes(loaded);
    vorn_test::write_bytes(dir.file("again.TALM"), again);
    CKT_Building reread;
    CString again_path(dir.file("again.TALM"));
    ASSERT_EQ(reread.load_file(again_path), 1);
    EXPECT_TRUE(file_bytes(reread) == again);
}
