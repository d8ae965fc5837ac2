#include "frame_fixtures.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "CKTUI_Manager.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace frame_test {

namespace {

// The reports of the frame system (members in no line) go to a folder of
// the test run's own.
class ReportFolder : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<vorn_test::TempDir>();
        m_saved = CKTUI_Manager::get()->report_folder();
        CKTUI_Manager::get()->set_report_folder(m_dir->path().string());
    }
    void TearDown() override {
        CKTUI_Manager::get()->set_report_folder(m_saved);
        m_dir.reset();
    }

private:
    std::unique_ptr<vorn_test::TempDir> m_dir;
    std::string m_saved;
};

[[maybe_unused]] ::testing::Environment* const report_folder =
    ::testing::AddGlobalTestEnvironment(new ReportFolder);

}  // namespace

MKT_Vector3d grid_point(const Grid& grid, int i, int j, double z) {
    const double a = grid.degrees * std::numbers::pi / 180.0;
    const double x = i * grid.span, y = j * grid.span;
    return MKT_Vector3d(x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), z);
}

CKT_Joint* joint_at(CKT_Building& building, const std::string& name, const MKT_Vector3d& p) {
    return vorn_test::add_joint_at(building, name.c_str(), p);
}

CKT_Beam* add_beam(CKT_Floor& story, const std::string& name, CKT_Joint* i, CKT_Joint* j) {
    auto* beam = vorn_test::add_line_member<CKT_Beam>(story, name.c_str(), i, j, nullptr);
    if (beam) {
        i->add_beam_by_IEndPt(beam);
        j->add_beam_by_JEndPt(beam);
        // The joints find their beams by the beams' spine curves.
        beam->create_member_spine_curve();
    }
    return beam;
}

CKT_Column* add_column(CKT_Floor& story, const std::string& name, CKT_Joint* i, CKT_Joint* j) {
    auto* column = new CKT_Column;
    column->set_name(name.c_str());
    if (!story.add_record(column)) {
        delete column;
        return nullptr;
    }
    column->setup_joints(i, j);
    column->CKT_Member_Line::update();
    return column;
}

std::unique_ptr<CKT_Building> grid_building(const Grid& grid) {
    vorn_test::model_builder builder;
    for (int s = grid.stories; s >= 1; --s) builder.story(std::to_string(s) + "F", grid.height);
    auto building = builder.dummy_base().build();
    const auto& floors = building->get_Floors().get_list();

    // joints[level][i][j], level 0 the base.
    std::vector<std::vector<std::vector<CKT_Joint*>>> joints(grid.stories + 1);
    for (int level = 0; level <= grid.stories; ++level) {
        joints[level].assign(grid.bays_x + 1, std::vector<CKT_Joint*>(grid.bays_y + 1));
        for (int i = 0; i <= grid.bays_x; ++i)
            for (int j = 0; j <= grid.bays_y; ++j)
                joints[level][i][j] = joint_at(*building,
                                               "J" + std::to_string(level) + "-" + std::to_string(i) + "-" +
                                                   std::to_string(j),
                                               grid_point(grid, i, j, level * grid.height));
    }
    for (int level = 1; level <= grid.stories; ++level) {
        CKT_Floor& story = *floors[static_cast<size_t>(grid.stories - level)];
        for (int i = 0; i <= grid.bays_x; ++i)
            for (int j = 0; j <= grid.bays_y; ++j)
                add_column(story, "C" + std::to_string(i) + "-" + std::to_string(j), joints[level - 1][i][j],
                           joints[level][i][j]);
        for (int j = 0; j <= grid.bays_y; ++j)
            for (int i = 0; i < grid.bays_x; ++i)
                add_beam(story, "BX" + std::to_string(i) + "-" + std::to_string(j), joints[level][i][j],
                         joints[level][i + 1][j]);
        for (int i = 0; i <= grid.bays_x; ++i)
            for (int j = 0; j < grid.bays_y; ++j) {
                CKT_Joint* a = joints[level][i][j];
                CKT_Joint* b = joints[level][i][j + 1];
                if (grid.y_beams_downward) std::swap(a, b);
                add_beam(story, "BY" + std::to_string(i) + "-" + std::to_string(j), a, b);
            }
    }
    return building;
}

std::unique_ptr<CKT_Building> small_grid(int bays_x, int stories) {
    Grid grid;
    grid.bays_x = bays_x;
    grid.bays_y = 1;
    grid.stories = stories;
    return grid_building(grid);
}

std::vector<std::string> frame_names(CKT_Building& building) {
    std::vector<std::string> names;
    for (CKT_Frame* frame : building.get_Frames().get_list()) names.push_back(frame->get_name().str());
    return names;
}

}  // namespace frame_test
