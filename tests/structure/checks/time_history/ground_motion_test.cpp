// The ground-motion file of a time-history data set: "time acceleration"
// lines, the refusals naming file and line, the step limit of the 16-bit
// member states, and the display range.
#include <gtest/gtest.h>

#include "CVORN_TimeHistory.h"
#include "temp_dir.h"

namespace {

// Gives the text of the CString that parse_gale throws, or "(read)" when the text is accepted, so
// a case that wrongly passes fails its search and prints "(read)".
std::string refusal(const std::string& text) {
    try {
        CVORN_TimeHistory::parse_gale(text, "g.txt");
    } catch (const CString& e) {
        return e.str();
    }
    return "(read)";
}

}  // namespace

TEST(GroundMotion, TimeAccelerationLines) {
    // The byte order mark, the comment lines and the blank line yield no step, and a space, a tab
    // or a comma with a space may part the two numbers.
    const auto steps = CVORN_TimeHistory::parse_gale(
        "\xEF\xBB\xBF# El Centro, scaled\r\n0.00 0.0\r\n\r\n0.02\t-0.125\r\n// comma too\r\n0.04, 3e-2\r\n", "g.txt");
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_DOUBLE_EQ(steps[1].time, 0.02);
    EXPECT_DOUBLE_EQ(steps[1].acceleration, -0.125);
    EXPECT_DOUBLE_EQ(steps[2].acceleration, 0.03);

    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 0\n0.01 x\n", "NG: g.txt, line 2: not a \"time acceleration\" line: 0.01 x"},
        {"0 0\n0.01 1 2\n", "line 2: not a \"time acceleration\" line"},
        {"0 0\n0.02 1\n0.02 2\n", "line 3: the time does not increase"},
        {"# none\n\n", "NG: g.txt: no step"},
    };
    // The error is searched for as a fragment, so a case may leave out the "NG: g.txt, " in front.
    for (const auto& c : cases) EXPECT_NE(refusal(c.text).find(c.error), std::string::npos) << refusal(c.text);
}

TEST(GroundMotion, AtMost65535StepsFitTheMemberStates) {
    std::string text;
    // Times run from 0 to 655.34 and the line added below is at 1000, so they keep increasing and
    // only the count can be refused.
    for (long i = 0; i < CVORN_TimeHistory::kMaxSteps; ++i) text += std::to_string(i * 0.01) + " 0\n";
    EXPECT_EQ(CVORN_TimeHistory::parse_gale(text, "g.txt").size(), 65535u);
    text += "1000 0\n";
    EXPECT_NE(refusal(text).find("more than 65535 steps (line 65536)"), std::string::npos) << refusal(text);

    // A refused file leaves the data set as it was.
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("ok.txt"), "0 0\n0.5 1\n1.0 0\n");
    vorn_test::write_bytes(dir.file("long.txt"), text);
    CVORN_TimeHistory data;
    data.read_data_gale(dir.file("ok.txt").c_str());
    EXPECT_EQ(data.inq_elastic_id(), 3);
    // long.txt holds one step too many and none.txt was never written; the values checked below
    // are still those of ok.txt.
    EXPECT_THROW(data.read_data_gale(dir.file("long.txt").c_str()), CString);
    EXPECT_THROW(data.read_data_gale(dir.file("none.txt").c_str()), CString);
    EXPECT_EQ(data.inq_np(), 3);
    EXPECT_DOUBLE_EQ(data.md_Step_Size, 0.5);
    EXPECT_EQ(data.ml_NP_End, 3);
}

TEST(GroundMotion, DisplayRangeWithAnIncrementOfAtLeastOne) {
    CVORN_TimeHistory data;
    data.ml_NP_Start = 10;
    data.ml_NP_End = 40;
    data.ml_NP_INC = 5;
    // Steps 10, 15, ... 40: (40 - 10) / 5 + 1 = 7.
    EXPECT_EQ(data.inq_display_np(), 7);
    data.set_current_step(22);
    // Counted from the start in whole increments: (22 - 10) / 5 = 2.4, cut to 2.
    EXPECT_EQ(data.inq_current_step(), 2);
    // An increment of 0 counts every step instead of dividing by zero.
    data.ml_NP_INC = 0;
    EXPECT_EQ(data.inq_display_np(), 31);
    data.set_current_step(22);
    EXPECT_EQ(data.inq_current_step(), 12);
    data.ml_NP_End = 5;
    // An end before the start gives 0, not the negative count 5 - 10 + 1 = -4.
    EXPECT_EQ(data.inq_display_np(), 0);
}
