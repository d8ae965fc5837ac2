// The diagnostics sink of model code: what it shows without a sink of its
// own, and the reports of reading threads made again, with the questions
// asked among them, by the thread that waits, in work order.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "CVORN_Diagnostics.h"
#include "MessageService.h"
#include "reading_threads.h"
#include "ui_test_support.h"

namespace {

using ui_test::UiTest;
using vorn::MessageService;

class DiagnosticsTest : public UiTest {};

TEST_F(DiagnosticsTest, WithoutASinkAReportIsABoxWithOK) {
    CVORN_Diagnostics::sink().report("NG: 無樓層資料", CVORN_Diagnostics::kWarning);
    const auto records = MessageService::get().records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text, "NG: 無樓層資料");
    EXPECT_EQ(records[0].type, static_cast<unsigned>(MB_OK));
}

TEST_F(DiagnosticsTest, AnInstalledSinkTakesTheReportsInsteadOfTheBoxes) {
    {
        CVORN_Diagnostics::Capture capture;
        CVORN_Diagnostics::sink().report("one", CVORN_Diagnostics::kError);
        CVORN_Diagnostics::sink().report("two", CVORN_Diagnostics::kInfo);
        const auto reports = capture.reports();
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].text, "one");
        EXPECT_EQ(reports[0].kind, CVORN_Diagnostics::kError);
        EXPECT_EQ(reports[1].text, "two");
        EXPECT_EQ(reports[1].kind, CVORN_Diagnostics::kInfo);
        EXPECT_TRUE(MessageService::get().records().empty());
    }
    // The capture gone, the boxes are back.
    CVORN_Diagnostics::sink().report("three", CVORN_Diagnostics::kError);
    EXPECT_EQ(MessageService::get().records().size(), 1u);
}

// Workers that report and ask out of order: the waiting thread makes each
// work's reports and shows its questions, interleaved as the work made them,
// in work order; nothing reaches the sink from a worker.
TEST_F(DiagnosticsTest, ReportsOfReadingThreadsAreMadeAgainInWorkOrder) {
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::string> seen;
    bool elsewhere = false;
    struct Sink : CVORN_Diagnostics {
        std::vector<std::string>* seen;
        const std::thread::id* caller;
        bool* elsewhere;
        void report(const char* text, Kind) override {
            if (std::this_thread::get_id() != *caller) *elsewhere = true;
            seen->push_back(std::string("report ") + text);
        }
    } sink;
    sink.seen = &seen;
    sink.caller = &caller;
    sink.elsewhere = &elsewhere;
    CVORN_Diagnostics* before = CVORN_Diagnostics::set_sink(&sink);
    MessageService::get().set_box_handler([&](const std::string& text, unsigned) {
        if (std::this_thread::get_id() != caller) elsewhere = true;
        seen.push_back("box " + text);
        return IDYES;
    });
    vorn::on_threads(3, [&](size_t part) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * (3 - static_cast<int>(part))));
        const std::string n = std::to_string(part);
        CVORN_Diagnostics::sink().report(("a" + n).c_str(), CVORN_Diagnostics::kError);
        MessageService::get().ask(("q" + n).c_str(), MB_YESNO);
        CVORN_Diagnostics::sink().report(("b" + n).c_str(), CVORN_Diagnostics::kWarning);
    });
    MessageService::get().set_box_handler(nullptr);
    CVORN_Diagnostics::set_sink(before);
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(seen, (std::vector<std::string>{"report a0", "box q0", "report b0", "report a1", "box q1",
                                              "report b1", "report a2", "box q2", "report b2"}));
}

}  // namespace
