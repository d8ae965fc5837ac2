// Version numbers: reading, comparing part by part as numbers, and the
// version blocks that modules register.
#include <gtest/gtest.h>

#include "CVORN_Version.h"

namespace {

TEST(CVORN_Version, ComparesPartsAsNumbers) {
    struct Case {
        const char* a;
        const char* b;
        int expected;  // sign of a compared with b
    };
    // As text "1.10" would sort before "1.3"; as numbers 10 > 3, so the first row expects 1. The
    // swapped rows check that the sign turns with the order.
    const Case cases[] = {
        {"1.10.0.0", "1.3.0.0", 1},
        {"1.3.0.0", "1.10.0.0", -1},
        {"2017.3.24.1", "2017.3.15.1", 1},
        {"2017.3.15.1", "2017.3.24.1", -1},
        {"2017.6.6.1", "2017.6.6.1", 0},
        {"2017.6.6.2", "2017.6.6.1", 1},
        {"1.4", "1.4.0.0", 0},  // a missing part counts 0
        {"1", "1.0.0.1", -1},
        {"2018, 4, 18, 1", "2018.4.18.1", 0},  // the comma form of version blocks
        {" 1.2.0.1 ", "1.2.0.0", 1},
        {"1.2.0.0", "1.2.0.0", 0},
        {"0010.2", "10.2", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        CVORN_Version a(c.a), b(c.b);
        ASSERT_TRUE(a.is_valid());
        ASSERT_TRUE(b.is_valid());
        EXPECT_EQ(a.compare(b), c.expected);
        // The overload taking four numbers must agree with the one taking an object.
        EXPECT_EQ(a.compare(b.get_part(0), b.get_part(1), b.get_part(2), b.get_part(3)), c.expected);
        EXPECT_EQ(a < b, c.expected < 0);
        EXPECT_EQ(a == b, c.expected == 0);
    }
}

TEST(CVORN_Version, TextThatIsNoVersionIsRefusedAndReadsAsOldest) {
    for (const char* text : {"", "abc", "1.2.x", "1..2", "1.2.", ".1", "1.2.3.4.5", "-1.0", "1.2 beta",
                             "99999999999.1", "１.２"}) {
        SCOPED_TRACE(text);
        // Starts as a valid version, so the checks below show that a failed init clears the old
        // numbers instead of leaving 2017.1.1.1 behind.
        CVORN_Version v(2017, 1, 1, 1);
        EXPECT_EQ(v.init(text), 0);
        EXPECT_FALSE(v.is_valid());
        EXPECT_EQ(v.inq_text(), "0.0.0.0");
        EXPECT_LT(v.compare(0, 0, 0, 1), 0);
    }
    CVORN_Version v;
    EXPECT_EQ(v.init(nullptr), 0);
    // The largest 32-bit signed number is still a valid part; 99999999999 above is beyond it and
    // is refused.
    EXPECT_EQ(v.init("2147483647.0"), 1);
}

TEST(CVORN_Version, WritesFourNumbersJoinedByPoints) {
    EXPECT_EQ(CVORN_Version("2018, 5, 2").inq_text(), "2018.5.2.0");
    EXPECT_EQ(CVORN_Version(1, 3, 0, 0).inq_text(), "1.3.0.0");
}

TEST(CVORN_Version, ModulesCheckTheFileVersionAgainstTheirOwn) {
    vorn_set_version_info("TEST_Module", "FileVersion", "2019.3.11.1");
    vorn_set_version_info("", "ProductVersion", "2020, 1, 2, 3");
    // The registered text comes back unchanged, commas included; only CVORN_Version turns it into
    // numbers.
    EXPECT_EQ(_x_vorn_GetVersionInfo(nullptr, "ProductVersion"), "2020, 1, 2, 3");
    // TEST_Module registered only a FileVersion, and the ProductVersion of the other block is not
    // lent to it.
    EXPECT_EQ(_x_vorn_GetVersionInfo("TEST_Module", "ProductVersion"), "");

    CVORN_Version program;
    EXPECT_EQ(program.GetVersionInfo(nullptr, "ProductVersion"), 1);
    EXPECT_EQ(program.compare(2020, 1, 2, 3), 0);
    EXPECT_EQ(program.GetVersionInfo("TEST_Module", "Missing"), 0);

    CString message;
    // A file as old as the module or older is accepted, and the message stays untouched.
    EXPECT_EQ(_x_vorn_check_file_version("TEST_Module", "2019.3.11.1", message), 1);
    EXPECT_EQ(_x_vorn_check_file_version("TEST_Module", "2017.6.6.1", message), 1);
    EXPECT_TRUE(message.IsEmpty());

    // One step newer in the last part is enough to refuse the file; the message names both the
    // file's version and the module.
    EXPECT_EQ(_x_vorn_check_file_version("TEST_Module", "2019.3.11.2", message), 0);
    EXPECT_NE(message.Find("2019.3.11.2"), -1);
    EXPECT_NE(message.Find("TEST_Module"), -1);

    // Emptied so that the text found next must come from the next call.
    message.Empty();
    EXPECT_EQ(_x_vorn_check_file_version("TEST_Module", "garbage", message), 0);
    EXPECT_NE(message.Find("garbage"), -1);

    message.Empty();
    EXPECT_EQ(_x_vorn_check_file_version("TEST_Unknown", "1.0.0.0", message), 0);
    EXPECT_NE(message.Find("TEST_Unknown"), -1);
}

}  // namespace
