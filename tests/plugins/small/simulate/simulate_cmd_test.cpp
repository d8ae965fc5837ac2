// The time-history simulation command's dialog and animation on a grid of
// frames with a data set in memory: the timer runs once the joints are read
// (by this run of the command or an earlier one), each tick shows the next
// step of NP.Start .. NP.End every NP.INC and starts again at the end, the
// views are asked to redraw; "clear" and the end of the command stop the
// timer and the step showing. "核算桿件" is disabled once it has checked,
// and a new run of the command asks before checking again.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CCmd3_Simulate_Setup.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Database_Channel.h"
#include "CVORN_TimeHistory.h"
#include "DialogDriver.h"
#include "KTUI_timer.h"
#include "MessageService.h"
#include "frame_fixtures.h"
#include "private_profile.h"
#include "temp_dir.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

// What the commands asked of the timers: "set <id> <ms>" and "kill <id>".
struct timer_log {
    std::vector<std::string> calls;
    timer_log() {
        KTUI_timer_service service;
        service.set = [this](CCmd*, unsigned id, long ms) {
            calls.push_back("set " + std::to_string(id) + " " + std::to_string(ms));
            return 1L;
        };
        service.kill = [this](CCmd*, unsigned id) { calls.push_back("kill " + std::to_string(id)); };
        KTUI_set_timer_service(std::move(service));
    }
    ~timer_log() { KTUI_set_timer_service({}); }
};

class SimulateCommand : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        frame_test::Grid grid;
        grid.bays_x = 2;
        grid.bays_y = 1;
        grid.stories = 2;
        building = frame_test::grid_building(grid);
        building->get_database_channel()->set_filepath(dir.path().string().c_str());
        std::vector<CKT_Frame*> frames;
        frame_system_clear(*building);
        ASSERT_EQ(frame_system_update(*building, frames), 1);
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_report_folder(dir.path().string());
        // A data set read: 120 steps, shown from 10 to 30 every 10; the
        // stories' result files are not there (a check finds nothing).
        CVORN_TimeHistory& data = *building->get_TimeHistory();
        data.mo_Steps.resize(120);
        data.ml_NP_Start = 10;
        data.ml_NP_End = 30;
        data.ml_NP_INC = 10;
        data.ml_Timer_Elapse = 50;
        data.md_Direction[0] = 1.0;
        data.mb_Files_Read = 1;
        data.mo_File_Name = "run.this";
        data.mo_Force_Files = {"no-such-file-1.txt", "no-such-file-2.txt"};
    }
    void TearDown() override {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    CCmd3_Simulate_Setup* start() {
        CKTUI_Manager::get()->call_UIM_CMD("CCmd3_Simulate_Setup");
        return dynamic_cast<CCmd3_Simulate_Setup*>(CKTUI_Manager::get()->active_command());
    }
    long redraws() const {
        const auto texts = CKTUI_Manager::get()->command_texts();
        return std::count(texts.begin(), texts.end(), CString("redraw 1 all"));
    }
    CVORN_TimeHistory& data() { return *building->get_TimeHistory(); }

    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    vorn::DialogDriver driver;
};

}  // namespace

TEST_F(SimulateCommand, TheTimerStepsThroughTheRangeOnceTheJointsAreRead) {
    timer_log timers;
    // Joints not read: nothing to show, no timer.
    CCmd3_Simulate_Setup* cmd = start();
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(timers.calls.empty());
    EXPECT_EQ(cmd->ON_TIMER(1234), 0);
    EXPECT_EQ(data().mb_Step_Shown, 0);
    CKTUI_Manager::get()->end_all_commands();

    // Read by an earlier run: the timer runs at the data set's interval.
    data().mb_Joints_Read = 1;
    cmd = start();
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(timers.calls, std::vector<std::string>{"set 1234 50"});
    EXPECT_EQ(cmd->ON_TIMER(99), 0);  // another timer's tick
    EXPECT_EQ(data().mb_Step_Shown, 0);
    const long before = redraws();
    std::vector<long> shown;
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(cmd->ON_TIMER(1234), 1);
        shown.push_back(data().inq_current_value());
        EXPECT_EQ(data().inq_current_step(), (shown.back() - 10) / 10);
    }
    EXPECT_EQ(shown, (std::vector<long>{10, 20, 30, 10, 20}));
    EXPECT_EQ(data().mb_Step_Shown, 1);
    EXPECT_EQ(redraws() - before, 5);

    // "clear" stops it and the model shows again; it is then disabled.
    EXPECT_EQ(driver.press("clear"), "");
    EXPECT_EQ(timers.calls.back(), "kill 1234");
    EXPECT_EQ(data().mb_Step_Shown, 0);
    EXPECT_EQ(data().mb_Files_Read, 0);
    EXPECT_EQ(cmd->ON_TIMER(1234), 0);
    EXPECT_NE(driver.press("clear"), "");
}

TEST_F(SimulateCommand, EndingTheCommandStopsTheTimerAndTheStepShowing) {
    timer_log timers;
    data().mb_Joints_Read = 1;
    CCmd3_Simulate_Setup* cmd = start();
    ASSERT_NE(cmd, nullptr);
    cmd->ON_TIMER(1234);
    ASSERT_EQ(data().mb_Step_Shown, 1);
    const long before = redraws();
    CKTUI_Manager::get()->end_all_commands();
    EXPECT_EQ(timers.calls.back(), "kill 1234");
    EXPECT_EQ(data().mb_Step_Shown, 0);
    EXPECT_EQ(redraws() - before, 1);
    // The data stay for the next run.
    EXPECT_EQ(data().mb_Files_Read, 1);
}

TEST_F(SimulateCommand, CheckIsDisabledOnceDoneAndANewRunAsksBeforeCheckingAgain) {
    CCmd3_Simulate_Setup* cmd = start();
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(driver.press("核算桿件"), "");
    EXPECT_EQ(data().mb_Members_Checked, 1);
    EXPECT_NE(driver.press("核算桿件"), "");  // disabled
    EXPECT_EQ(driver.press("詢問桿件"), "");  // the report stays at hand
    CKTUI_Manager::get()->end_all_commands();

    // A new run: enabled, and it asks; "no" leaves the states alone.
    cmd = start();
    ASSERT_NE(cmd, nullptr);
    data().mb_Members_Checked = 1;
    vorn::MessageService::get().push_answer(IDNO);
    EXPECT_EQ(driver.press("核算桿件"), "");
    const auto boxes = vorn::MessageService::get().records();
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().text, "要重新核算嗎?");
    EXPECT_EQ(driver.press("核算桿件"), "");  // still enabled: nothing was checked
}
