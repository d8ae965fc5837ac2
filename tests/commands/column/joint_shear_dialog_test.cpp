// The dialogs of the two joint-shear commands on a grid of frames: the
// frames offered and their ticks (kept by frame when the story range
// changes), the story range that cannot cross, the rows the method turns on
// and off, "移除警告標記", the refusals of the main action; the joint of the
// single-joint command with its columns, frames, beams and x.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "CCmd3_Check_BC_Shear.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "joint_shear_commands.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

using frame_test::Grid;

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

template <class T>
T* start(const char* name) {
    CKTUI_Manager::get()->call_UIM_CMD(name);
    return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
}

// A 3 x 2 bay grid of three stories, 60 x 60 columns and 30 x 60 beams, and
// one bay more on 1F only (the line y = -600), its frame lines made.
class BCShearDialog : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        Grid grid;
        grid.bays_x = 3;
        grid.bays_y = 2;
        grid.stories = 3;
        building = frame_test::grid_building(grid);
        auto* column = vorn_test::add_frame_section_rect(*building, "C60", 60, 60);
        auto* beam = vorn_test::add_frame_section_rect(*building, "B30", 30, 60);
        CKT_Floor* f1 = building->get_floor("1F");
        ASSERT_NE(f1, nullptr);
        CKT_Joint* j[4];
        for (int k = 0; k < 4; ++k)
            j[k] = frame_test::joint_at(*building, "JS" + std::to_string(k),
                                        MKT_Vector3d(600.0 * (k % 2), -600.0, 300.0 * (k / 2)));
        frame_test::add_column(*f1, "C0-9", j[0], j[2]);
        frame_test::add_column(*f1, "C1-9", j[1], j[3]);
        frame_test::add_beam(*f1, "BX0-9", j[2], j[3]);
        for (CKT_Floor* story : building->get_Floors().get_list()) {
            for (CKT_Column* c : story->get_Columns().get_list()) c->set_pFrame_Section(column);
            for (CKT_Beam* b : story->get_Beams().get_list()) b->set_pFrame_Section(beam);
        }
        building->get_database_channel()->set_filepath(dir.path().string().c_str());
        std::vector<CKT_Frame*> frames;
        frame_system_clear(*building);
        ASSERT_EQ(frame_system_update(*building, frames), 1);
        CKTUI_Manager::get()->set_database(building.get());
    }
    void TearDown() override {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    std::string last_box() const {
        const auto boxes = vorn::MessageService::get().records();
        return boxes.empty() ? std::string() : boxes.back().text;
    }
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    vorn::DialogDriver driver;
};

std::vector<std::string> names(const std::vector<CKT_Frame*>& frames) {
    std::vector<std::string> out;
    for (CKT_Frame* f : frames) out.push_back(f->get_name().str());
    return out;
}

int tick_of(const CCmd3_Check_BC_Shear& cmd, const std::string& frame) {
    for (size_t k = 0; k < cmd.mo_Frames.size(); ++k)
        if (cmd.mo_Frames[k]->get_name() == frame.c_str()) return cmd.mo_Flags[k];
    return -1;
}

TEST_F(BCShearDialog, FramesTicksAndStoryRange) {
    auto* cmd = start<CCmd3_Check_BC_Shear>("CCmd3_Check_BC_Shear");
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(cmd->dlg_is_displayed());
    EXPECT_EQ(cmd->mo_Story_Names, (std::vector<CString>{"3F", "2F", "1F"}));
    // A fresh profile's range is the whole building: every story, the four
    // lines along x and the four along y, the line of 1F alone too.
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Top, 0);
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Btm, 2);
    EXPECT_TRUE(contains(driver.show(), "3.2 最低樓層 = 1F\n")) << driver.show();
    ASSERT_EQ(cmd->mo_Frames.size(), 8u);
    EXPECT_EQ(driver.set("3.2 最低樓層", "1F"), "");
    ASSERT_EQ(cmd->mo_Frames.size(), 8u);
    const std::vector<std::string> all = names(cmd->mo_Frames);
    // The line of 1F alone (y = -600) and the line listed after it.
    std::string edge, next;
    for (size_t k = 0; k < cmd->mo_Frames.size(); ++k) {
        MKT_Vector3d u;
        cmd->mo_Frames[k]->get_UVW(&u, nullptr, nullptr);
        if (std::fabs(std::fabs(u.x) - 1.0) < 1e-9 && std::fabs(cmd->mo_Frames[k]->get_start().y + 600.0) < 1.0) {
            edge = all[k];
            next = all[k + 1 < all.size() ? k + 1 : k - 1];
        }
    }
    ASSERT_FALSE(edge.empty());
    ASSERT_FALSE(next.empty());

    // Untick another line by its row, then narrow the range to 3F: the 1F
    // line leaves the list (the rows below it move up), the unticked one
    // stays unticked.
    for (size_t k = 0; k < all.size(); ++k)
        if (all[k] == next) {
            EXPECT_EQ(driver.set(std::to_string(k + 1) + " " + next, "0"), "");
        }
    EXPECT_EQ(tick_of(*cmd, next), 0);
    EXPECT_EQ(driver.set("3.2 最低樓層", "3F"), "");
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Btm, 0);
    EXPECT_EQ(cmd->mo_Frames.size(), 7u);
    EXPECT_EQ(tick_of(*cmd, edge), -1);
    EXPECT_EQ(tick_of(*cmd, next), 0) << "ticks follow their frames";
    // Back to the whole range: the edge line comes back ticked.
    EXPECT_EQ(driver.set("3.2 最低樓層", "1F"), "");
    EXPECT_EQ(tick_of(*cmd, edge), 1);
    EXPECT_EQ(tick_of(*cmd, next), 0);

    // A top story below the bottom one moves the top down to it; a bottom
    // story above the top one moves the bottom up.
    EXPECT_EQ(driver.set("3.2 最低樓層", "2F"), "");
    EXPECT_EQ(driver.set("3.1 最高樓層", "1F"), "");
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Top, 1);
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Btm, 1);
    EXPECT_EQ(driver.set("3.2 最低樓層", "3F"), "");
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Top, 1);
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Btm, 1);

    // Select all, invert.
    EXPECT_EQ(driver.press("全選"), "");
    EXPECT_TRUE(std::all_of(cmd->mo_Flags.begin(), cmd->mo_Flags.end(), [](int f) { return f == 1; }));
    EXPECT_EQ(driver.press("反相"), "");
    EXPECT_TRUE(std::all_of(cmd->mo_Flags.begin(), cmd->mo_Flags.end(), [](int f) { return f == 0; }));
    // Nothing ticked: refused, nothing written, the building's settings
    // as they were.
    const int32_t direction = building->Check_BCShear_get_ctl()->ml_Direction_ID;
    EXPECT_EQ(driver.set("1.3 側推方向", direction ? "構架-向" : "構架+向"), "");
    EXPECT_EQ(driver.press("200"), "");
    EXPECT_EQ(last_box(), "NG:未選取構架");
    EXPECT_EQ(building->Check_BCShear_get_ctl()->ml_Direction_ID, direction);
    EXPECT_FALSE(std::filesystem::exists(dir.file("tmp-Check_BC_Shear.txt")));
    // Ticked, but the grid has no force file: the run's reason and an empty
    // report file (an earlier report does not stay), nothing opened.
    {
        std::ofstream earlier(dir.file("tmp-Check_BC_Shear.txt"));
        earlier << "an earlier run's report\n";
    }
    const size_t opened = CKTUI_Manager::get()->edited_files().size();
    EXPECT_EQ(driver.press("全選"), "");
    EXPECT_EQ(driver.press("200"), "");
    EXPECT_NE(last_box().find("NG: 內力檔未指定靜載重"), std::string::npos) << last_box();
    ASSERT_TRUE(std::filesystem::exists(dir.file("tmp-Check_BC_Shear.txt")));
    EXPECT_EQ(std::filesystem::file_size(dir.file("tmp-Check_BC_Shear.txt")), 0u);
    EXPECT_EQ(CKTUI_Manager::get()->edited_files().size(), opened);
}

TEST_F(BCShearDialog, AReportThatCannotBeWrittenIsSaidSo) {
    // A folder where the report goes: the run says so, the folder stays.
    std::filesystem::create_directory(dir.file("tmp-Check_BC_Shear.txt"));
    std::vector<CKT_Frame*> frames;
    frame_system_clear(*building);
    ASSERT_EQ(frame_system_update(*building, frames), 1);
    CString path, why;
    EXPECT_EQ(bcshear_run_and_report(*building, frames, path, why), 0);
    EXPECT_NE(why.Find("NG:fail to open file"), -1) << why.str();
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("tmp-Check_BC_Shear.txt")));
}

TEST_F(BCShearDialog, MethodRowsAndClearingTheMarks) {
    auto* cmd = start<CCmd3_Check_BC_Shear>("CCmd3_Check_BC_Shear");
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(driver.set("2.4 塑性彎矩分配方法", "梁彎矩比值分配"), "");
    EXPECT_NE(driver.set("2.5 下柱分配比值 (0.5)", "0.4"), "") << "method 0 has no lower-column share";
    EXPECT_EQ(driver.set("2.4 塑性彎矩分配方法", "依固定比值分配"), "");
    EXPECT_EQ(driver.set("2.5 下柱分配比值 (0.5)", "0.4"), "");
    EXPECT_DOUBLE_EQ(cmd->mo_Work.column.md_Ratio_LowerColumn, 0.4);
    EXPECT_NE(driver.set("2.5 下柱分配比值 (0.5)", "1.2"), "");
    EXPECT_NE(driver.set("2.3 柱.柱剪力折減   Vn (0.75)", "1.5"), "");
    EXPECT_NE(driver.find_row("1.4 use ProgressCtl"), -1);

    // Marks at both ends of two columns: the button clears all four; then
    // there is nothing to clear and it only beeps.
    CKT_Floor* story = building->get_Floors().get_list().front();
    CKT_Column* a = story->get_Columns().get_list()[0];
    CKT_Column* b = story->get_Columns().get_list()[1];
    a->set_endi_Mark_Check_BCShear_NG(1);
    a->set_endj_Mark_Check_BCShear_NG(1);
    b->set_endi_Mark_Check_BCShear_NG(1);
    vorn::MessageService::get().reset();
    EXPECT_EQ(driver.press("移除警告標記"), "");
    EXPECT_EQ(a->get_endi_Mark_Check_BCShear_NG() + a->get_endj_Mark_Check_BCShear_NG() +
                  b->get_endi_Mark_Check_BCShear_NG(),
              0);
    EXPECT_TRUE(vorn::MessageService::get().beeps().empty());
    EXPECT_EQ(driver.press("移除警告標記"), "");
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), 1u);

    // Headless: clear_marks=1 does only that.
    CKTUI_Manager::get()->end_all_commands();
    b->set_endj_Mark_Check_BCShear_NG(1);
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("CCmd3_Check_BC_Shear clear_marks=1;"), KTUI_CMD_FINISHED);
    EXPECT_EQ(b->get_endj_Mark_Check_BCShear_NG(), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("tmp-Check_BC_Shear.txt")));
}

// The settings both joint-shear commands take are read through their
// tables: a value outside its limits or choices is refused naming the
// command, the argument and the value, and the building's settings stay;
// the values at the limits are taken, an empty value keeps what is set.
TEST_F(BCShearDialog, SettingsAreReadThroughTheTable) {
    CVORN_Ctl_Check_BCShear& ctl = *building->Check_BCShear_get_ctl();
    const double fai_mu = ctl.beam.fai_Mu, ratio = ctl.column.md_Ratio_LowerColumn;
    struct Case {
        const char* command;
        const char* args;
        const char* says;
    } cases[] = {
        {"CCmd3_Check_BC_Shear", "fai_mu=0.4;", "fai_mu=0.4: a number from 0.5 to 3"},
        {"CCmd3_Check_BC_Shear", "factor_fy=3.1;", "factor_fy=3.1: a number from 1 to 3"},
        {"CCmd3_Check_BC_Shear", "fai_vn=1.01;", "fai_vn=1.01: a number from 0.5 to 1"},
        {"CCmd3_Check_BC_Shear", "ratio=0;", "ratio=0: a number from 0.01 to 0.99"},
        {"CCmd3_Check_BC_Shear", "ratio=half;", "ratio=half: a number from 0.01 to 0.99"},
        {"CCmd3_Check_BC_Shear", "direction=x;", "direction=x: one of +, -, 1, 0"},
        {"CCmd3_Check_BC_Shear", "method=2;", "method=2: one of 0, 1"},
        {"CCmd3_Check_BC_Shear", "eqx=EQZ;", "eqx=EQZ: no such basic load in the first force file"},
        {"CCmd3_Check_BC_Shear_1", "joint=3F C0-0; fai_mu=3.5;", "fai_mu=3.5: a number from 0.5 to 3"},
        {"CCmd3_Check_BC_Shear_1", "joint=3F C0-0; x=1,2,3,4,5;", "x=1,2,3,4,5: 0 to 4 numbers from 0 to 200 cm"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        CKTUI_Manager::get()->end_all_commands();
        EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD((std::string(c.command) + " " + c.args).c_str()),
                  KTUI_CMD_FAILED);
        const std::string error = CKTUI_Manager::get()->last_error().str();
        EXPECT_TRUE(contains(error, std::string("NG: ") + c.command + ": ")) << error;
        EXPECT_TRUE(contains(error, c.says)) << error;
        EXPECT_DOUBLE_EQ(ctl.beam.fai_Mu, fai_mu);
        EXPECT_DOUBLE_EQ(ctl.column.md_Ratio_LowerColumn, ratio);
    }
    CKTUI_Manager::get()->end_all_commands();

    const vorn::ArgTable* table = vorn::command_arguments("CCmd3_Check_BC_Shear");
    ASSERT_NE(table, nullptr);
    vorn::ArgValues a;
    ASSERT_TRUE(table->read("direction=-; method=1; fai_mu=3; factor_fy=1; fai_vn=0.5; ratio=0.99;", a, "Test"))
        << a.error();
    CVORN_Ctl_Check_BCShear work;
    work.copy(&ctl);
    CString why;
    ASSERT_EQ(bcshear_read_settings(*building, a, work, why), 1) << why.str();
    EXPECT_EQ(work.ml_Direction_ID, 0);
    EXPECT_EQ(work.column.method, 1);
    EXPECT_DOUBLE_EQ(work.beam.fai_Mu, 3.0);
    EXPECT_DOUBLE_EQ(work.beam.factor_fy, 1.0);
    EXPECT_DOUBLE_EQ(work.column.fai_Vn, 0.5);
    EXPECT_DOUBLE_EQ(work.column.md_Ratio_LowerColumn, 0.99);
    ASSERT_TRUE(table->read("direction=1; method=0; fai_mu=; ratio=0.01", a, "Test")) << a.error();
    ASSERT_EQ(bcshear_read_settings(*building, a, work, why), 1) << why.str();
    EXPECT_EQ(work.ml_Direction_ID, 1);
    EXPECT_EQ(work.column.method, 0);
    EXPECT_DOUBLE_EQ(work.beam.fai_Mu, 3.0);
    EXPECT_DOUBLE_EQ(work.column.md_Ratio_LowerColumn, 0.01);
}

TEST(BCShearDialogEmpty, ABuildingWithoutStoriesOffersNoFrame) {
    vorn::MessageService::get().reset();
    auto building = vorn_test::model_builder().build();
    CKTUI_Manager::get()->set_database(building.get());
    auto cmd = std::make_unique<CCmd3_Check_BC_Shear>();
    EXPECT_EQ(building->Check_BCShear_get_ctl()->ml_Floor_Top, -1);
    EXPECT_EQ(building->Check_BCShear_get_ctl()->ml_Floor_Btm, -1);
    cmd->build_frames();
    EXPECT_TRUE(cmd->mo_Frames.empty());
    EXPECT_EQ(cmd->run(), 0);
    const auto boxes = vorn::MessageService::get().records();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "NG:無構架");
    cmd.reset();
    CKTUI_Manager::get()->set_database(nullptr);
}

TEST_F(BCShearDialog, OneJointPickedAndLetGo) {
    auto* cmd = start<CCmd3_Check_BC_Shear_1>("CCmd3_Check_BC_Shear_1");
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(cmd->dlg_is_displayed());
    EXPECT_EQ(driver.find_row("上柱"), -1) << "no joint yet";
    EXPECT_NE(driver.find_row("5. joint: ???"), -1);
    // Method 1: the seismic load rows off, the lower-column share on.
    EXPECT_EQ(driver.set("2.4 塑性彎矩分配方法", "依固定比值分配"), "");
    for (long id : cmd->ml_Id_Loads) EXPECT_FALSE(cmd->dlg_find_row(id)->enabled);
    EXPECT_TRUE(cmd->dlg_find_row(cmd->ml_Id_Ratio)->enabled);
    EXPECT_EQ(driver.set("2.4 塑性彎矩分配方法", "梁彎矩比值分配"), "");
    for (long id : cmd->ml_Id_Loads) EXPECT_TRUE(cmd->dlg_find_row(id)->enabled);
    EXPECT_FALSE(cmd->dlg_find_row(cmd->ml_Id_Ratio)->enabled);

    // The 2F joint of column C1-0 (on the edge line y = 0): 2F C1-0 below,
    // 3F C1-0 above; in its x line the beams BX0-0 and BX1-0, across it
    // only BY1-0 on one side.
    CKT_Floor* f2 = building->get_floor("2F");
    ASSERT_NE(f2, nullptr);
    CKT_Column* below = f2->get_column("C1-0");
    ASSERT_NE(below, nullptr);
    CKT_Joint* joint = below->get_endj();
    ASSERT_EQ(cmd->pick(joint), 1);
    cmd->DLG();
    EXPECT_EQ(cmd->mo_Story, "2F");
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Top, 1);
    EXPECT_EQ(cmd->mo_Work.ml_Floor_Btm, 1);
    EXPECT_EQ(cmd->mo_Work.mo_User_Joint.mb_Specified, 1);
    EXPECT_EQ(cmd->mo_Work.mo_User_Joint.mp_Column_Down, below);
    EXPECT_EQ(cmd->mo_Work.mo_User_Joint.mp_Column_Up, building->get_floor("3F")->get_column("C1-0"));
    EXPECT_NE(driver.find_row("上柱"), -1);
    // Two frames; along the x line both beams, x = (60 - 30) / 2 each; the
    // y line has a beam on one side only: x 0 and its row off.
    const auto& user = cmd->mo_Work.mo_User_Joint;
    int along_x = -1;
    for (int k = 0; k < 2; ++k) {
        ASSERT_NE(user.mo_Frame_Entries[k].mp_Frame, nullptr) << k;
        if (user.mo_Frame_Entries[k].mp_Beam_Left && user.mo_Frame_Entries[k].mp_Beam_Right) along_x = k;
    }
    ASSERT_NE(along_x, -1);
    const int across = 1 - along_x;
    EXPECT_DOUBLE_EQ(user.md_X[2 * along_x], 15.0);
    EXPECT_DOUBLE_EQ(user.md_X[2 * along_x + 1], 15.0);
    const bool left = user.mo_Frame_Entries[across].mp_Beam_Left != nullptr;
    EXPECT_NE(left, user.mo_Frame_Entries[across].mp_Beam_Right != nullptr);
    EXPECT_DOUBLE_EQ(user.md_X[2 * across + (left ? 0 : 1)], 15.0);
    EXPECT_DOUBLE_EQ(user.md_X[2 * across + (left ? 1 : 0)], 0.0);
    // The x rows: 0 to 200, the missing beam's off.
    long x_rows = 0, x_on = 0;
    for (const CVORN_DlgRow& r : cmd->dlg_rows())
        if (r.caption == "左梁x" || r.caption == "右梁x") {
            ++x_rows;
            x_on += r.enabled;
        }
    EXPECT_EQ(x_rows, 4);
    EXPECT_EQ(x_on, 3);
    EXPECT_NE(driver.set("左梁x", "250"), "");
    EXPECT_EQ(driver.set("左梁x", "12.5"), "");
    EXPECT_DOUBLE_EQ(user.md_X[0], 12.5);

    // The base joint has only the column above: it stands for the story,
    // and there is no beam, so no x.
    CKT_Joint* base = building->get_floor("1F")->get_column("C1-0")->get_endi();
    ASSERT_EQ(cmd->pick(base), 1);
    EXPECT_EQ(cmd->mo_Story, "1F");
    EXPECT_EQ(cmd->mo_Work.mo_User_Joint.mp_Column_Down, nullptr);
    for (double x : cmd->mo_Work.mo_User_Joint.md_X) EXPECT_DOUBLE_EQ(x, 0.0);

    // The middle button lets the joint go: the main action has none.
    cmd->MBD(0, nullptr);
    EXPECT_EQ(cmd->mp_Joint, nullptr);
    EXPECT_EQ(driver.press("200"), "");
    EXPECT_EQ(last_box(), "NG:未選取joint");
    // Leaving the command leaves no joint in the building's settings.
    ASSERT_EQ(cmd->pick(joint), 1);
    CKTUI_Manager::get()->end_all_commands();
    EXPECT_EQ(building->Check_BCShear_get_ctl()->mo_User_Joint.mb_Specified, 0);
}

}  // namespace
