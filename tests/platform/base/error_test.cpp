// Internal error reports: the stderr form, and capture from any thread.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CVORN_Error.h"

namespace {

// Checks both routes of a report: with no Capture alive it goes to stderr as one formatted line,
// and while one exists it is stored there instead, in the innermost when they nest. Reports made
// on other threads reach the same capture.
TEST(CVORN_Error, PrintsToStderrWhenNothingCaptures) {
    testing::internal::CaptureStderr();
    CVORN_Error::report("CKT_Building::get_floors", 575, "NGS");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR in CKT_Building::get_floors, line 575: NGS\n");
}

TEST(CVORN_Error, CaptureKeepsFunctionLineAndTextAndNests) {
    CVORN_Error::Capture outer;
    CVORN_Error::report("A::f", 1, "NGS");
    {
        CVORN_Error::Capture inner;
        CVORN_Error::report("B::g", 2, "讀檔失敗:因為x\n");
        ASSERT_EQ(inner.count(), 1u);
        EXPECT_EQ(inner.reports()[0].function, "B::g");
        EXPECT_EQ(inner.reports()[0].line, 2);
        EXPECT_EQ(inner.reports()[0].text, "讀檔失敗:因為x\n");
    }
    // The inner capture's scope has ended, so this one lands in outer again. A null function is
    // formatted as "?" and a null text as nothing.
    CVORN_Error::report(nullptr, 3, nullptr);
    const auto reports = outer.reports();
    ASSERT_EQ(reports.size(), 2u);  // the inner report went to the inner capture only
    EXPECT_EQ(CVORN_Error::format(reports[0]), "ERROR in A::f, line 1: NGS");
    EXPECT_EQ(CVORN_Error::format(reports[1]), "ERROR in ?, line 3: ");
}

TEST(CVORN_Error, ReportsFromWorkerThreadsAreAllCaptured) {
    CVORN_Error::Capture capture;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t] {
            for (int i = 0; i < 250; ++i) CVORN_Error::report("worker", t * 1000 + i, "NGS");
        });
    // Joining first means all 4 x 250 = 1000 reports are made before the count is read.
    for (auto& w : workers) w.join();
    EXPECT_EQ(capture.count(), 1000u);
}

}  // namespace
