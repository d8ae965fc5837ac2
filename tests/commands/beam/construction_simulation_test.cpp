// The construction simulation ("simu") on a small building: the order of
// its steps, which stories can be ticked, one member a tick, the records'
// visibility given back, the timer that cannot start, and the progress
// panel with one or two bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CCmd3Structure_Construction_Simulating.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "DialogDriver.h"
#include "KTUI_draw_record.h"
#include "KTUI_progress_panel.h"
#include "KTUI_timer.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace construction_simulation_test {

// The lines a run writes to the progress display.
struct line_log : vorn::ProgressSink {
    std::vector<std::string> lines;
    void append(const std::string& line) override { lines.push_back(line); }
};

// What the progress panels were told: "open <title> <bars>", "bar <n> <pos>
// <low>..<high> <message>", "close".
struct panel_log {
    std::vector<std::string> calls;
    struct panel : KTUI_progress_panel {
        explicit panel(panel_log& log) : m_log(log) {}
        ~panel() override { m_log.calls.push_back("close"); }
        void set_bar(int bar, long pos, long low, long high, const CString& message) override {
            m_log.calls.push_back("bar " + std::to_string(bar) + " " + std::to_string(pos) + " " + std::to_string(low) +
                                  ".." + std::to_string(high) + " " + message.str());
        }
        panel_log& m_log;
    };
    void install() {
        KTUI_set_progress_panel_service([this](const CString& title, int bars) -> std::unique_ptr<KTUI_progress_panel> {
            calls.push_back("open " + title.str() + " " + std::to_string(bars));
            return std::make_unique<panel>(*this);
        });
    }
};

class ConstructionSimulation : public ::testing::Test {
protected:
    void SetUp() override {
        // Stories top first, as the building lists them: 3F with a column
        // and two beams, 2F with two columns and a beam, 1F with a column
        // and no beam.
        m_building = vorn_test::model_builder().story("3F", 300).story("2F", 300).story("1F", 400).dummy_base().build();
        add(m_building->get_floor("3F"), {"C1"}, {"B1", "B2"});
        add(m_building->get_floor("2F"), {"C1", "C2"}, {"B1"});
        add(m_building->get_floor("1F"), {"C1"}, {});
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
        CVORN_DLG_ProgressCtl_Std::set_default_sink(&m_log);
        KTUI_set_record_drawer([this](CObject* r) { m_drawn.push_back(static_cast<CRecord*>(r)->get_name().str()); });
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        CVORN_DLG_ProgressCtl_Std::set_default_sink(nullptr);
        KTUI_set_record_drawer({});
        KTUI_set_timer_service({});
        KTUI_set_progress_panel_service({});
    }
    // A timer service that runs every timer; the ticks are the test's.
    static void serve_timers() {
        KTUI_timer_service service;
        service.set = [](CCmd*, unsigned, long) { return 1L; };
        service.kill = [](CCmd*, unsigned) {};
        KTUI_set_timer_service(service);
    }
    static void add(CKT_Floor* floor, std::vector<const char*> columns, std::vector<const char*> beams) {
        for (const char* name : columns) {
            auto* c = new CKT_Column_RC;
            c->set_name(name);
            floor->get_Columns().add_record(c);
        }
        for (const char* name : beams) {
            auto* b = new CKT_Beam_RC;
            b->set_name(name);
            floor->get_Beams().add_record(b);
        }
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd3Structure_Construction_Simulating* cmd() {
        return dynamic_cast<CCmd3Structure_Construction_Simulating*>(CKTUI_Manager::get()->active_command());
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
    // Each record's visibility: "3F:1 C1:1 ..." in story order.
    std::string visibility() {
        std::string s;
        for (const char* story : {"3F", "2F", "1F"}) {
            CKT_Floor* f = m_building->get_floor(story);
            s += std::string(story) + ":" + std::to_string(f->get_mmVisible());
            for (CKT_Column* c : f->get_Columns().get_list()) s += " " + c->get_name().str() + ":" + std::to_string(c->get_mmVisible());
            for (CKT_Beam* b : f->get_Beams().get_list()) s += " " + b->get_name().str() + ":" + std::to_string(b->get_mmVisible());
            s += ";";
        }
        return s;
    }

    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
    line_log m_log;
    std::vector<std::string> m_drawn;
};

TEST_F(ConstructionSimulation, StoriesWithBeamsAreTickedAndOnlyThoseFollowTheButtons) {
    ASSERT_EQ(run("run CCmd3Structure_Construction_Simulating"), "");
    ASSERT_NE(cmd(), nullptr);
    EXPECT_EQ(cmd()->mo_Ticks, (std::vector<int>{1, 1, 0}));
    EXPECT_EQ(run("press 反相"), "");
    EXPECT_EQ(cmd()->mo_Ticks, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(run("press 全選"), "");
    EXPECT_EQ(cmd()->mo_Ticks, (std::vector<int>{1, 1, 0}));
    // The story without beams cannot be ticked by hand either.
    long row = 0;
    for (const CVORN_DlgRow& r : cmd()->dlg_rows())
        if (r.caption == "    1F 0-0") row = r.id;
    ASSERT_NE(row, 0);
    EXPECT_NE(cmd()->dlg_set_row_value(row, "1"), "");
    // The interval keeps to 50 .. 10000 ms.
    EXPECT_NE(run("set Timer Elapse=49"), "");
    EXPECT_NE(run("set Timer Elapse=10001"), "");
    EXPECT_EQ(run("set Timer Elapse=50"), "");
}

TEST_F(ConstructionSimulation, HeadlessRunShowsTheLowestStoryFirstColumnsBeforeBeamsOneMemberATick) {
    // Hidden before the run: stays hidden after it.
    m_building->get_floor("3F")->get_Beams().get_list()[1]->set_mmVisible(0);
    const std::string before = visibility();
    ASSERT_EQ(run("run CCmd3Structure_Construction_Simulating\npress 計算"), "");
    EXPECT_EQ(m_drawn, (std::vector<std::string>{"C1", "C2", "B1", "C1", "B1", "B2"}));
    EXPECT_EQ(m_log.lines, (std::vector<std::string>{
                               "樓名 2F (2-1) 梁名 C1 (1/3)", "樓名 2F (2-1) 梁名 C2 (2/3)",
                               "樓名 2F (2-1) 梁名 B1 (3/3)", "樓名 3F (2-2) 梁名 C1 (1/3)",
                               "樓名 3F (2-2) 梁名 B1 (2/3)", "樓名 3F (2-2) 梁名 B2 (3/3)"}));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"施工模擬完成!"}));
    EXPECT_EQ(visibility(), before);
    // A second run goes the same way.
    m_drawn.clear();
    ASSERT_EQ(run("press 計算"), "");
    EXPECT_EQ(m_drawn.size(), 6u);
    EXPECT_EQ(visibility(), before);
}

TEST_F(ConstructionSimulation, NoStoryTickedSaysSoAndHidesNothing) {
    const std::string before = visibility();
    ASSERT_EQ(run("run CCmd3Structure_Construction_Simulating\npress 反相\npress 計算"), "");
    EXPECT_EQ(boxes(), (std::vector<std::string>{"無樓層!"}));
    EXPECT_EQ(visibility(), before);
    EXPECT_TRUE(m_drawn.empty());
}

TEST_F(ConstructionSimulation, TimerTicksOneMemberEachAndTheEndOfTheCommandGivesVisibilityBack) {
    std::vector<std::string> calls;
    KTUI_timer_service service;
    service.set = [&](CCmd*, unsigned id, long ms) {
        calls.push_back("set " + std::to_string(id) + " " + std::to_string(ms));
        return 1L;
    };
    service.kill = [&](CCmd*, unsigned id) { calls.push_back("kill " + std::to_string(id)); };
    KTUI_set_timer_service(service);
    const std::string before = visibility();
    ASSERT_EQ(run("run CCmd3Structure_Construction_Simulating\nset Timer Elapse=50\npress 計算"), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"set 1234 50"}));
    // Hidden while it runs: the two stories and their members.
    EXPECT_EQ(visibility(), "3F:0 C1:0 B1:0 B2:0;2F:0 C1:0 C2:0 B1:0;1F:1 C1:1;");
    ASSERT_NE(cmd(), nullptr);
    EXPECT_EQ(cmd()->ON_TIMER(99), 0);
    EXPECT_EQ(cmd()->ON_TIMER(1234), 1);
    EXPECT_EQ(cmd()->ON_TIMER(1234), 1);
    EXPECT_EQ(m_drawn, (std::vector<std::string>{"C1", "C2"}));
    // Drawn, not shown: no visibility changes while it runs.
    EXPECT_EQ(visibility(), "3F:0 C1:0 B1:0 B2:0;2F:0 C1:0 C2:0 B1:0;1F:1 C1:1;");
    EXPECT_TRUE(m_log.lines.empty());
    ASSERT_EQ(run("end"), "");
    EXPECT_EQ(calls, (std::vector<std::string>{"set 1234 50", "kill 1234"}));
    EXPECT_EQ(visibility(), before);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(ConstructionSimulation, ATimerThatCannotStartGivesTheRecordsBackAtOnce) {
    KTUI_timer_service service;
    service.set = [](CCmd*, unsigned, long) { return 0L; };
    service.kill = [](CCmd*, unsigned) {};
    KTUI_set_timer_service(service);
    const std::string before = visibility();
    ASSERT_EQ(run("run CCmd3Structure_Construction_Simulating\npress 計算"), "");
    EXPECT_EQ(visibility(), before);
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_NE(boxes()[0].find("計時器"), std::string::npos);
    EXPECT_TRUE(m_drawn.empty());
}

// The panel: two bars for two stories (the story's bar set as each story
// starts, the member's bar at every tick), one bar and the story's name for
// one story, none with "Progress.DLG" off; it closes after the end message.
TEST_F(ConstructionSimulation, TheProgressPanelHasABarForTheStoriesOnlyWhenThereAreSeveral) {
    serve_timers();
    panel_log log;
    log.install();
    ASSERT_EQ(run("run CCmd3Structure_Construction_Simulating\npress 計算"), "");
    ASSERT_NE(cmd(), nullptr);
    while (cmd()->mb_Running) cmd()->ON_TIMER(CCmd3Structure_Construction_Simulating::kTimerId);
    EXPECT_EQ(log.calls, (std::vector<std::string>{
                             "open 樓層桿件施工次序模擬 2",
                             "bar 0 1 0..2 樓名 2F (2-1)",
                             "bar 1 1 0..3  梁名 C1 (1/3)",
                             "bar 1 2 0..3  梁名 C2 (2/3)",
                             "bar 1 3 0..3  梁名 B1 (3/3)",
                             "bar 0 2 0..2 樓名 3F (2-2)",
                             "bar 1 1 0..3  梁名 C1 (1/3)",
                             "bar 1 2 0..3  梁名 B1 (2/3)",
                             "bar 1 3 0..3  梁名 B2 (3/3)",
                             "close",
                         }));
    EXPECT_EQ(boxes(), (std::vector<std::string>{"施工模擬完成!"}));

    // 2F alone: one bar, the story's name as the title.
    log.calls.clear();
    cmd()->mo_Ticks = {0, 1, 0};
    ASSERT_EQ(run("press 計算"), "");
    while (cmd()->mb_Running) cmd()->ON_TIMER(CCmd3Structure_Construction_Simulating::kTimerId);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open 樓名 2F 1", "bar 0 1 0..3  梁名 C1 (1/3)",
                                                   "bar 0 2 0..3  梁名 C2 (2/3)", "bar 0 3 0..3  梁名 B1 (3/3)",
                                                   "close"}));

    // A run started again drops the panel of the run under way; ending the
    // command closes the new one.
    log.calls.clear();
    ASSERT_EQ(run("press 計算"), "");
    cmd()->ON_TIMER(CCmd3Structure_Construction_Simulating::kTimerId);
    ASSERT_EQ(run("press 計算"), "");
    ASSERT_EQ(run("end"), "");
    EXPECT_EQ(log.calls, (std::vector<std::string>{"open 樓名 2F 1", "bar 0 1 0..3  梁名 C1 (1/3)", "close",
                                                   "open 樓名 2F 1", "close"}));

    // Without "Progress.DLG" there is no panel; the run is the same.
    log.calls.clear();
    m_drawn.clear();
    ASSERT_EQ(run("run CCmd3Structure_Construction_Simulating\nset Progress.DLG=0\npress 計算"), "");
    while (cmd()->mb_Running) cmd()->ON_TIMER(CCmd3Structure_Construction_Simulating::kTimerId);
    EXPECT_TRUE(log.calls.empty());
    EXPECT_EQ(m_drawn.size(), 6u);
    ASSERT_EQ(run("set Progress.DLG=1\nend"), "");
}

}  // namespace construction_simulation_test
