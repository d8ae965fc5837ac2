// The floor-group commands: ticks to groups (written into the stories and the
// building by "計算"), "單樓", the first story's fixed tick, the member check
// and its report, and the tolerance kept in the profile.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "CCmd3Structure_Edit_FloorGroup.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "floor_groups.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

// Runs the floor-group commands on small buildings whose stories differ only where a test asks for
// it. Ticks are set on the command's rows and change its own groups at once, while 計算 carries them
// into the building and its stories, so the tests compare both sides before and after that press.
// The fixture attaches its building to the shared CKTUI_Manager and detaches it at the end, which
// is why each case of a table makes its own fixture.
VORN_TEST_PRIVATE_PROFILE();

namespace {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string, so the searches
// in it fail and no exception is thrown.
std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Stories named in names (top first, 300 cm each) over the base, each with
// girder B1 at one place; odd (when given) also gets B2 elsewhere. The beam
// groups start as one group of all stories.
struct groups_fixture {
    // Declared first and so destroyed last: the folder is still there while the building and the
    // driver go.
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    vorn::DialogDriver driver;

    explicit groups_fixture(const std::vector<std::string>& names, const char* odd = nullptr) {
        vorn_test::model_builder mb;
        for (const std::string& n : names) mb.story(n, 300);
        // One zero for each story puts them all into beam group 0. That is the state a test sees
        // as {6} for as long as nothing has been written.
        building = mb.dummy_base().floor_group_ids(RUNTIME_CLASS(CKT_Beam), std::vector<long>(names.size(), 0)).build();
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        for (size_t k = 0; k < names.size(); ++k) {
            // Names run from the top down, so the height falls with k: for six stories 6F is at
            // 1800 and 1F at 300.
            const double z = 300.0 * static_cast<double>(names.size() - k);
            const std::string s = names[k];
            auto* a = vorn_test::add_joint_at(*building, ("a" + s).c_str(), MKT_Vector3d(0, 0, z));
            auto* b = vorn_test::add_joint_at(*building, ("b" + s).c_str(), MKT_Vector3d(800, 0, z));
            vorn_test::add_line_member<CKT_Beam_RC>(*building->get_floor(s.c_str()), "B1", a, b, section);
            // B2 lies 600 in y away from B1, far beyond the default tolerance of 5, so this story
            // cannot match its neighbours.
            if (odd && s == odd) {
                auto* c = vorn_test::add_joint_at(*building, ("c" + s).c_str(), MKT_Vector3d(0, 600, z));
                auto* d = vorn_test::add_joint_at(*building, ("d" + s).c_str(), MKT_Vector3d(800, 600, z));
                vorn_test::add_line_member<CKT_Beam_RC>(*building->get_floor(s.c_str()), "B2", c, d, section);
            }
        }
        // The report is written to the folder of this path, whose trailing slash marks it as a
        // folder. The check test later points it at a missing folder to make the writing fail.
        building->get_database_channel()->set_filepath(CString((dir.path().string() + "/").c_str()));
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_report_folder(dir.path().string());
        CKTUI_Manager::get()->clear_records();
        vorn::MessageService::get().reset();
    }
    // Same order as the set-up needs in reverse: commands end while the building is attached, and
    // the manager's pointer is cleared before the building is destroyed.
    ~groups_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    // Returns null when the active command is of another type, so callers assert on it before use.
    // The pointer is good only while that command runs, not after end_all_commands.
    CCmd3Structure_Edit_FloorGroup* start(const char* cls = "CCmd3Structure_Edit_FloorGroup_Beam") {
        EXPECT_NE(CKTUI_Manager::get()->run_command(cls, {}), KTUI_CMD_FAILED);
        return dynamic_cast<CCmd3Structure_Edit_FloorGroup*>(CKTUI_Manager::get()->active_command());
    }
    // The stories in each of the building's beam groups, top first.
    std::vector<size_t> beam_groups() {
        std::vector<size_t> out;
        for (const CVORN_FloorGroup& g : *floorgroup_get(*building, RUNTIME_CLASS(CKT_Beam)))
            out.push_back(g.get_floors().size());
        return out;
    }
    // Reads the group number kept in each story, from 0 and top first, whereas beam_groups reads
    // the building's list. 計算 has to keep the two in step: groups {3, 3} go with ids {0, 0, 0, 1,
    // 1, 1}.
    std::vector<int> beam_ids() {
        std::vector<CKT_Floor*> floors;
        building->get_FloorVector_No_Dummy_Base(floors);
        std::vector<int> out;
        for (CKT_Floor* f : floors) out.push_back(f->floorgroup_get_id(RUNTIME_CLASS(CKT_Beam)).get_group());
        return out;
    }
    std::string report_path() const { return dir.file("tmp-FloorGroup.txt"); }
};

const std::vector<std::string> kSix = {"6F", "5F", "4F", "3F", "2F", "1F"};

}  // namespace

// A tick starts a new group at its story, which runs down to the story above the next tick. In {0,
// 0, 1, 0, 0, 1} the 0 for 6F has no effect, as that tick is fixed. 4F and 1F start groups, which
// gives sizes {2, 3, 1} and ids {0, 0, 1, 1, 1, 2}.
TEST(FloorGroups, TicksGiveTheGroupsThatCalculateWrites) {
    struct Case {
        std::vector<int> ticks;  // 6F .. 1F; the first is always ticked
        std::vector<size_t> groups;
        std::vector<int> ids;
    } cases[] = {
        {{1, 0, 0, 1, 0, 0}, {3, 3}, {0, 0, 0, 1, 1, 1}},
        {{1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5}},
        {{1, 0, 0, 0, 0, 0}, {6}, {0, 0, 0, 0, 0, 0}},
        {{0, 0, 1, 0, 0, 1}, {2, 3, 1}, {0, 0, 1, 1, 1, 2}},
        {{1, 0, 1, 0, 1, 0}, {2, 2, 2}, {0, 0, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.ticks));
        groups_fixture f(kSix);
        auto* cmd = f.start();
        ASSERT_NE(cmd, nullptr);
        ASSERT_EQ(cmd->mo_Rows.size(), 6u);
        // The fixed row refuses any value, and the refusal names the row by its caption.
        EXPECT_EQ(cmd->dlg_set_row_value(cmd->mo_Rows[0].id, "0"), "\"" + cmd->mo_Rows[0].caption.str() + "\" is disabled");
        // Each tick is set to 1 or 0 outright, so the result does not depend on the ticks the
        // command started with.
        for (size_t i = 1; i < 6; ++i)
            ASSERT_EQ(cmd->dlg_set_row_value(cmd->mo_Rows[i].id, c.ticks[i] ? "1" : "0"), "");
        // The groups follow the ticks at once; the model waits for 計算.
        EXPECT_EQ(cmd->mo_Groups.size(), c.groups.size());
        EXPECT_EQ(f.beam_groups(), std::vector<size_t>{6});
        ASSERT_EQ(f.driver.press("計算"), "");
        EXPECT_EQ(f.beam_groups(), c.groups);
        EXPECT_EQ(f.beam_ids(), c.ids);
        // The captions number the groups from 1.
        EXPECT_EQ(cmd->mo_Rows[5].caption.Left(2).str(), std::to_string(c.ids[5] + 1) + " ");
        EXPECT_TRUE(floorgroup_get(*f.building, RUNTIME_CLASS(CKT_Column))->empty()) << "the columns' groups untouched";
    }
}

TEST(FloorGroups, SingleStoryButtonMakesEveryStoryItsOwnGroup) {
    groups_fixture f(kSix);
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // Every tick off but the first: one group.
    for (size_t i = 1; i < 6; ++i) ASSERT_EQ(cmd->dlg_set_row_value(cmd->mo_Rows[i].id, "0"), "");
    EXPECT_EQ(cmd->mo_Groups.size(), 1u);
    // The button changes the ticks and the command's groups only; the building gets the six groups
    // with the 計算 below.
    ASSERT_EQ(f.driver.press("單樓"), "");
    EXPECT_EQ(cmd->mo_Groups.size(), 6u);
    for (const auto& row : cmd->mo_Rows) EXPECT_EQ(row.tick, 1);
    ASSERT_EQ(f.driver.press("計算"), "");
    EXPECT_EQ(f.beam_groups(), std::vector<size_t>(6, 1));
    EXPECT_EQ(f.beam_ids(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

// With one story the only row is the fixed first one, so both buttons must end in a single group
// with id 0.
TEST(FloorGroups, OneStoryIsOneGroupAndItsTickIsFixed) {
    groups_fixture f({"2F"});
    auto* cmd = f.start("CCmd3Structure_Edit_FloorGroup_Column");
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->mo_Rows.size(), 1u);
    EXPECT_EQ(cmd->mo_Rows[0].tick, 1);
    EXPECT_NE(cmd->dlg_set_row_value(cmd->mo_Rows[0].id, "0"), "");
    ASSERT_EQ(f.driver.press("單樓"), "");
    ASSERT_EQ(f.driver.press("計算"), "");
    EXPECT_EQ(f.building->get_floor("2F")->floorgroup_get_id(RUNTIME_CLASS(CKT_Column)).get_group(), 0);
    EXPECT_EQ(floorgroup_get(*f.building, RUNTIME_CLASS(CKT_Column))->size(), 1u);
}

// The refusal has to name a command that can be run in its place.
TEST(FloorGroups, TheBaseCommandAloneIsRefused) {
    groups_fixture f(kSix);
    const std::string error = f.driver.run_line("run CCmd3Structure_Edit_FloorGroup");
    EXPECT_NE(error.find("CCmd3Structure_Edit_FloorGroup_Beam"), std::string::npos) << error;
}

TEST(FloorGroups, MismatchedStoriesAskBeforeAnythingIsWritten) {
    // 3F has a second girder: a group holding 3F and 4F does not match.
    groups_fixture f(kSix, "3F");
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // Row 3 is 3F, so the groups are 6F to 4F, whose stories agree, and 3F to 1F, where only 3F
    // has B2.
    for (size_t i = 1; i < 6; ++i) ASSERT_EQ(cmd->dlg_set_row_value(cmd->mo_Rows[i].id, i == 3 ? "1" : "0"), "");
    // 6F~4F and 3F~1F: both hold 3F next to another story.
    f.driver.run_line("answer no");
    // The answer is queued before the press, since the question comes up during it. Declining is
    // not an error, so the press still returns an empty string.
    ASSERT_EQ(f.driver.press("計算"), "");
    const std::string report = read_text(f.report_path());
    EXPECT_NE(report.find("NG***"), std::string::npos) << report;
    EXPECT_NE(report.find("   梁位相異"), std::string::npos) << report;
    EXPECT_EQ(vorn::MessageService::get().records().back().text, "樓群桿件不匹配,將導致新增配筋圖異常, continue ?");
    EXPECT_EQ(f.beam_groups(), std::vector<size_t>{6}) << "No writes nothing";
    // 3F alone matches nothing it could differ from: no question.
    ASSERT_EQ(cmd->dlg_set_row_value(cmd->mo_Rows[4].id, "1"), "");
    // The added tick on 2F leaves 3F in a group of its own, {3, 1, 2}. The count of records is
    // kept because a question would add one.
    const size_t boxes = vorn::MessageService::get().records().size();
    ASSERT_EQ(f.driver.press("計算"), "");
    EXPECT_EQ(vorn::MessageService::get().records().size(), boxes);
    EXPECT_EQ(f.beam_groups(), (std::vector<size_t>{3, 1, 2}));
    // A mismatch confirmed is written.
    for (size_t i = 1; i < 6; ++i) ASSERT_EQ(cmd->dlg_set_row_value(cmd->mo_Rows[i].id, "0"), "");
    // With all ticks off, 3F shares one group with the other five and the question comes back. The
    // building held {3, 1, 2} before, so {6} below proves that the confirmed result was written.
    f.driver.run_line("answer yes");
    ASSERT_EQ(f.driver.press("計算"), "");
    EXPECT_EQ(f.beam_groups(), std::vector<size_t>{6});
}

TEST(FloorGroups, CheckShowsTheReportOrSaysWhyItCannot) {
    groups_fixture f(kSix);
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    // Shown whatever the comparison finds.
    ASSERT_EQ(f.driver.press("檢查樓群匹配"), "");
    const std::string report = read_text(f.report_path());
    EXPECT_NE(report.find("Checking 1 樓群:"), std::string::npos) << report;
    EXPECT_NE(report.find("...OK"), std::string::npos) << report;
    ASSERT_EQ(CKTUI_Manager::get()->edited_files().size(), 1u);
    EXPECT_EQ(CKTUI_Manager::get()->edited_files().back(), f.report_path());
    // A folder that is gone: the reason is said and nothing is opened.
    f.building->get_database_channel()->set_filepath(CString((f.dir.path().string() + "/gone/").c_str()));
    vorn::DialogDriver script;
    EXPECT_NE(script.run_line("press 檢查樓群匹配"), "");
    // Still the one file from the first press: a report that could not be written is not opened.
    EXPECT_EQ(CKTUI_Manager::get()->edited_files().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(f.dir.path() / "gone"));
}

TEST(FloorGroups, TheToleranceIsKeptInTheProfile) {
    struct Case {
        const char* stored;  // null: no key
        double read;
    } cases[] = {{nullptr, 5.0}, {"12.5", 12.5}, {"nan", 5.0}, {"-1", 5.0}, {"500", 5.0}, {"abc", 5.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "(none)");
        // Written before the command starts, because it reads its tolerance then. Null removes the
        // key, so that a value left by an earlier run cannot stand in for "no key".
        WritePrivateProfileStringKT("CCmd3Structure_Edit_FloorGroup", "Tol_Coincide", c.stored, nullptr);
        groups_fixture f(kSix);
        auto* cmd = f.start();
        ASSERT_NE(cmd, nullptr);
        // Text that is no number, "nan", and values outside the accepted range such as -1 and 500
        // all fall back to 5.0.
        EXPECT_EQ(cmd->md_Tol, c.read);
        ASSERT_EQ(f.driver.set("點重合精度, 5.0", "7.25"), "");
        EXPECT_NE(f.driver.set("點重合精度, 5.0", "101"), "") << "past the limit";
        CKTUI_Manager::get()->end_all_commands();
        // The refused 101 leaves no trace: the last accepted value is kept, written with three
        // decimals, so 7.25 reads back as "7.250".
        EXPECT_EQ(ini_read("CCmd3Structure_Edit_FloorGroup", "Tol_Coincide").str(), "7.250");
    }
}
