#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <mutex>
#include <future>
#include <string>
#include <thread>

#include "CVORN_DLG_ProgressCtl_Std.h"
#include "ConsoleProgressSink.h"
#include "afx_types.h"

namespace {

// Records what a run shows; abort_requested answers what the test sets.
class RecordingSink : public vorn::ProgressSink {
public:
    void started(const std::string& title) override { log("start " + title); }
    void status(const std::string& text) override { log("status " + text); }
    void doing(const std::string& text) override { log("doing " + text); }
    void append(const std::string& line) override { log("append " + line); }
    void progress(long pos, long low, long high) override {
        std::lock_guard<std::mutex> lock(m);
        positions.push_back(pos);
        (void)low;
        (void)high;
    }
    void finished(bool aborted) override { log(aborted ? "finished aborted" : "finished"); }
    bool abort_requested() override { return want_abort; }

    void log(const std::string& s) {
        std::lock_guard<std::mutex> lock(m);
        lines.push_back(s);
    }
    std::mutex m;
    std::vector<std::string> lines;
    std::vector<long> positions;
    std::atomic<bool> want_abort{false};
};

// The thread function every run uses: the dialog and the building in slots
// 0 and 1, then the run's own arguments.
struct RunArgs {
    long items = 0;
    long done = 0;
    std::function<void(long)> after_item;
    std::thread::id worker;
};

unsigned run_items(void* p) {
    auto& args = *static_cast<std::vector<void*>*>(p);
    auto* dlg = static_cast<CVORN_DLG_ProgressCtl_Std*>(args[0]);
    auto* run = static_cast<RunArgs*>(args[2]);
    run->worker = std::this_thread::get_id();
    dlg->display_txt("");
    dlg->set_step(1);
    dlg->set_range(0, run->items);
    for (long i = 0; i < run->items; ++i) {
        if (dlg->user_want_to_abort()) break;
        dlg->display_txt_doing(("item " + std::to_string(i)).c_str());
        ++run->done;
        dlg->step_it();
        if (run->after_item) run->after_item(i);
    }
    dlg->append_txt("done");
    dlg->prepare_to_exit();
    return 99;
}

TEST(ProgressTest, RunsTheWorkerOnItsOwnThreadAndAnswersOk) {
    RecordingSink sink;
    CVORN_DLG_ProgressCtl_Std dlg(nullptr);
    dlg.set_sink(&sink);
    dlg.set_title("梁設計");
    RunArgs run;
    run.items = 4;
    int building = 0;
    dlg.mp_Thread = run_items;
    dlg.mo_Thread_Args = {&dlg, &building, &run};
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_NE(run.worker, std::this_thread::get_id());
    EXPECT_EQ(run.done, 4);
    EXPECT_EQ(dlg.exit_code(), 99u);
    EXPECT_EQ(dlg.mo_Shown_Text, "梁設計");
    EXPECT_EQ(sink.positions, (std::vector<long>{0, 1, 2, 3, 4}));
    EXPECT_EQ(sink.lines.front(), "start 梁設計");
    EXPECT_EQ(sink.lines[1], "status ");
    EXPECT_EQ(sink.lines.back(), "finished");
    EXPECT_EQ(dlg.appended(), std::vector<std::string>{"done"});
}

TEST(ProgressTest, AbortBetweenItemsStopsTheWorkerEarly) {
    RecordingSink sink;
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    RunArgs run;
    run.items = 10;
    std::promise<void> reached, aborted;
    // After the third item the worker waits until another thread has asked
    // the dialog to stop, so the stop is seen exactly between items 3 and 4.
    run.after_item = [&](long i) {
        if (i != 2) return;
        reached.set_value();
        aborted.get_future().wait();
    };
    std::thread user([&] {
        reached.get_future().wait();
        dlg.request_abort();
        aborted.set_value();
    });
    dlg.mp_Thread = run_items;
    dlg.mo_Thread_Args = {&dlg, nullptr, &run};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    user.join();
    EXPECT_EQ(run.done, 3);
    EXPECT_EQ(dlg.mb_Abort, 1);
    EXPECT_EQ(sink.lines.back(), "finished aborted");
}

// The stop asked from another thread at no agreed point, while that thread
// watches the position and the appended lines as the worker moves them: the
// worker stops within an item of seeing it and the run ends cancelled.
TEST(ProgressTest, AStopAskedWhileTheWorkerRunsEndsTheRun) {
    RecordingSink sink;
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    RunArgs run;
    run.items = 1000000;
    std::atomic<long> seen{0};
    std::thread user([&] {
        while (dlg.position() < 50 && dlg.appended().empty()) std::this_thread::yield();
        seen = dlg.position();
        dlg.request_abort();
    });
    dlg.mp_Thread = run_items;
    dlg.mo_Thread_Args = {&dlg, nullptr, &run};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    user.join();
    EXPECT_GE(run.done, seen.load());
    EXPECT_LT(run.done, run.items);
    EXPECT_EQ(dlg.appended(), std::vector<std::string>{"done"});
    EXPECT_EQ(sink.lines.back(), "finished aborted");
}

TEST(ProgressTest, TheSinkCanAskToStop) {
    RecordingSink sink;
    sink.want_abort = true;
    CVORN_DLG_ProgressCtl_Std::set_default_sink(&sink);
    CVORN_DLG_ProgressCtl_Std dlg;
    RunArgs run;
    run.items = 5;
    dlg.mp_Thread = run_items;
    dlg.mo_Thread_Args = {&dlg, nullptr, &run};
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(run.done, 0);
    CVORN_DLG_ProgressCtl_Std::set_default_sink(nullptr);
    EXPECT_NE(CVORN_DLG_ProgressCtl_Std::default_sink(), &sink);
}

TEST(ProgressTest, AFailingWorkerEndsTheRunAsCancelled) {
    RecordingSink sink;
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    dlg.mp_Thread = [](void*) -> unsigned { throw CString("讀檔失敗"); };
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_EQ(dlg.failure(), "讀檔失敗");
    EXPECT_EQ(dlg.appended(), std::vector<std::string>{"NG: 讀檔失敗"});

    CVORN_DLG_ProgressCtl_Std none;
    EXPECT_EQ(none.DoModal(), IDCANCEL) << "no thread function";
}

// The typed form: the worker runs the call with what it bound, on its own
// thread, and the call's answer is the exit code; a text it throws ends the
// run as the untyped form's does.
TEST(ProgressTest, ATypedWorkRunsOnTheWorkerWithItsOwnArguments) {
    RecordingSink sink;
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    std::vector<int> stories{3, 4};
    int sum = 0;
    std::thread::id worker;
    dlg.mo_Work = [&] {
        worker = std::this_thread::get_id();
        for (int s : stories) sum += s;
        dlg.prepare_to_exit();
        return 99u;
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(sum, 7);
    EXPECT_EQ(dlg.exit_code(), 99u);
    EXPECT_NE(worker, std::this_thread::get_id());

    CVORN_DLG_ProgressCtl_Std failing;
    failing.set_sink(&sink);
    failing.mo_Work = []() -> unsigned { throw CString("讀檔失敗"); };
    EXPECT_EQ(failing.DoModal(), IDCANCEL);
    EXPECT_EQ(failing.failure(), "讀檔失敗");
}

TEST(ProgressTest, StepsAndPositions) {
    RecordingSink sink;
    CVORN_DLG_ProgressCtl_Std dlg;
    dlg.set_sink(&sink);
    dlg.set_range(0, 3);
    dlg.set_step(2);
    dlg.step_it();
    dlg.step_it();  // past the end: starts again from the bottom
    EXPECT_EQ(dlg.position(), 1);
    // (i+1)*100/n for item i of n = 3, truncated; 100 for the last.
    dlg.set_range(0, 100);
    for (long i = 0; i < 3; ++i) dlg.set_pos((i + 1) * 100 / 3);
    dlg.set_pos(250);
    EXPECT_EQ(sink.positions, (std::vector<long>{0, 2, 1, 0, 33, 66, 100, 100}));
}

// Everything written to a temporary file, read back.
std::string read_all(FILE* out) {
    std::rewind(out);
    std::string text;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0) text.append(buf, n);
    return text;
}

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
    return n;
}

TEST(ProgressTest, ConsoleSinkDrawsOneLine) {
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    long long now = 0;
    vorn::ConsoleProgressSink console(out, 10, true, [&now] { return now; });
    console.started("柱設計");
    console.progress(5, 0, 10);
    console.doing("3F C1");
    EXPECT_EQ(console.current_line(), "[#####     ]  50% 柱設計 3F C1");
    console.append("a report line");
    console.finished(false);
    const std::string text = read_all(out);
    std::fclose(out);
    EXPECT_NE(text.find("a report line\n"), std::string::npos);
    EXPECT_EQ(text.back(), '\n');
    EXPECT_NE(text.find("\r[#####     ]  50% 柱設計 3F C1"), std::string::npos);
}

// On a terminal the line is redrawn by the clock, not per report: a run
// that names thousands of members draws a few lines a second.
TEST(ProgressTest, ConsoleSinkOnATerminalRedrawsAtMostEveryFewHundredMs) {
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    long long now = 1000;
    vorn::ConsoleProgressSink console(out, 10, true, [&now] { return now; });
    ASSERT_TRUE(console.is_terminal());
    console.started("全棟梁設計: 樓層數=1");  // drawn at once
    console.progress(0, 0, 1000);              // too soon: not drawn
    for (long i = 1; i <= 1000; ++i) {
        console.doing("designing 1F : B" + std::to_string(i));
        console.progress(i, 0, 1000);
        now += 1;  // a member a millisecond
    }
    console.finished(false);
    const std::string text = read_all(out);
    std::fclose(out);
    // 1000 ms of reports: the start, a redraw at 200, 400, 600 and 800 ms,
    // the end.
    ASSERT_EQ(vorn::ConsoleProgressSink::kRedrawMs, 200);
    EXPECT_EQ(count_of(text, "\r["), 6u) << text;
    // A redraw comes once the interval has passed and shows the member in
    // hand then; the last line shows the end.
    EXPECT_NE(text.find("\r[##        ]  20% 全棟梁設計: 樓層數=1 designing 1F : B201\r"), std::string::npos)
        << text;
    EXPECT_NE(text.find("\r[########  ]  80% 全棟梁設計: 樓層數=1 designing 1F : B801\r"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("B200"), std::string::npos);
    EXPECT_NE(text.find("\r[##########] 100% 全棟梁設計: 樓層數=1 designing 1F : B1000\n"), std::string::npos)
        << text;
    // A report line is written when it comes, and the bar after it.
    FILE* out2 = std::tmpfile();
    ASSERT_NE(out2, nullptr);
    vorn::ConsoleProgressSink again(out2, 10, true, [&now] { return now; });
    again.started("t");
    again.doing("x");  // same millisecond: not drawn
    again.append("1F  RC梁數=       3  completed\r\n");
    const std::string text2 = read_all(out2);
    std::fclose(out2);
    EXPECT_EQ(text2, "\r[          ]   0% t" + std::string("\r") + std::string(19, ' ') + "\r" +
                         "1F  RC梁數=       3  completed\r\n" + "\r[          ]   0% t x");
}

// Not on a terminal (a pipe, a log): the title, the report lines (one per
// story in the design runs) and the bar at the end; nothing per member.
TEST(ProgressTest, ConsoleSinkOffATerminalWritesTheReportLinesOnly) {
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    long long now = 0;
    vorn::ConsoleProgressSink console(out, 10, false, [&now] { return now; });
    EXPECT_FALSE(console.is_terminal());
    console.started("全棟梁設計: 樓層數=2");
    console.progress(0, 0, 6);
    for (const char* story : {"2F", "1F"}) {
        for (int i = 1; i <= 3; ++i) {
            console.doing(std::string("designing ") + story + " : B" + std::to_string(i));
            console.progress(i, 0, 6);
            now += 1000;  // however slow the run, nothing is drawn per member
        }
        console.doing("");
        console.append(std::string(story) + "  RC梁數=       3  completed\r\n");
    }
    console.status("almost");
    console.finished(false);
    const std::string text = read_all(out);
    std::fclose(out);
    EXPECT_EQ(text,
              "全棟梁設計: 樓層數=2\n"
              "2F  RC梁數=       3  completed\r\n"
              "1F  RC梁數=       3  completed\r\n"
              "[#####     ]  50% 全棟梁設計: 樓層數=2 almost\n");

    // An aborted run says so on its last line.
    FILE* out2 = std::tmpfile();
    ASSERT_NE(out2, nullptr);
    vorn::ConsoleProgressSink stopped(out2, 4, false);
    stopped.started("");
    stopped.progress(1, 0, 4);
    stopped.finished(true);
    const std::string text2 = read_all(out2);
    std::fclose(out2);
    EXPECT_EQ(text2, "[#   ]  25% (aborted)\n");
}

// A stream that is not a terminal is found so by itself.
TEST(ProgressTest, ConsoleSinkAsksTheStreamWhetherItIsATerminal) {
    FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    vorn::ConsoleProgressSink console(out);
    EXPECT_FALSE(console.is_terminal());
    std::fclose(out);
}

}  // namespace

// Works that end in any order show their lines in work order: work 2's
// lines wait for works 0 and 1, and a work that never ran leaves the lines
// after it for the end.
TEST(ProgressTest, LinesOfWorksOnThreadsComeInWorkOrder) {
    CVORN_DLG_ProgressCtl_Std dlg;
    {
        CVORN_Progress_Lines_In_Order lines(&dlg, 4);
        const auto work = [&](size_t k) {
            std::thread([&, k] {
                const CVORN_Progress_Lines_In_Order::Hold waiting = lines.hold(k);
                dlg.append_txt(("start " + std::to_string(k)).c_str());
                dlg.append_txt(("end " + std::to_string(k)).c_str());
            }).join();
            lines.done(k);
        };
        work(2);
        EXPECT_TRUE(dlg.appended().empty());
        work(0);
        EXPECT_EQ(dlg.appended(), (std::vector<std::string>{"start 0", "end 0"}));
        work(3);  // work 1 never runs
        dlg.append_txt("outside");
    }
    EXPECT_EQ(dlg.appended(), (std::vector<std::string>{"start 0", "end 0", "outside", "start 2", "end 2", "start 3",
                                                         "end 3"}));
}

// A hold belongs to its dialog: a line the same thread appends to another
// dialog meanwhile (a second run's) is that dialog's and shows at once, and
// the held lines stay with the run they were held for.
TEST(ProgressTest, AHoldKeepsOnlyItsOwnDialogsLines) {
    CVORN_DLG_ProgressCtl_Std first, second;
    {
        CVORN_Progress_Lines_In_Order lines(&first, 2);
        std::thread([&] {
            const CVORN_Progress_Lines_In_Order::Hold waiting = lines.hold(1);
            first.append_txt("first 1");
            second.append_txt("second");
        }).join();
        EXPECT_TRUE(first.appended().empty());
        EXPECT_EQ(second.appended(), (std::vector<std::string>{"second"}));
        lines.done(0);
        lines.done(1);
        EXPECT_EQ(first.appended(), (std::vector<std::string>{"first 1"}));
    }
    EXPECT_EQ(second.appended(), (std::vector<std::string>{"second"}));
}
