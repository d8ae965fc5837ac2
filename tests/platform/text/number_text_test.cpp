#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "number_text.h"
#include "text_codec.h"

namespace {

std::string printf_text(const char* format, double v, int precision = -1) {
    char b[512];
    if (precision < 0)
        std::snprintf(b, sizeof b, format, v);
    else
        std::snprintf(b, sizeof b, format, precision, v);
    return b;
}

std::string g17(double v) {
    std::string s = "x";  // appended to, not replaced
    vorn::append_g17(s, v);
    return s.substr(1);
}

std::string fixed(double v, int precision) {
    std::string s = "x";
    vorn::append_fixed(s, v, precision);
    return s.substr(1);
}

}  // namespace

// Hand-checked values at the edges: rounding ties of the exact binary value,
// carries into a new digit, the ends of the fixed-notation range and the
// values the library formats instead.
TEST(NumberText, G17AsPrintfWritesIt) {
    struct Case {
        double v;
        const char* expected;
    } cases[] = {
        {0.1, "0.10000000000000001"},
        {11.613, "11.613"},
        {-2.5, "-2.5"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012344999999999999"},
        {9.99e-05, "9.9900000000000002e-05"},
        {123456789012345.6, "123456789012345.59"},
        {1e15 + 0.5, "1000000000000000.5"},
        {99999999999999999.0, "1e+17"},
        {0.99999999999999999, "1"},
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0 / 3.0, "0.33333333333333331"},
        {1.0000000000000002, "1.0000000000000002"},  // zeros inside the digit groups
        {100000001.5, "100000001.5"},
        {std::numeric_limits<double>::infinity(), "inf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(g17(c.v), c.expected) << c.expected;
        EXPECT_EQ(g17(c.v), printf_text("%.17g", c.v)) << c.expected;
    }
}

TEST(NumberText, FixedAsPrintfWritesIt) {
    struct Case {
        double v;
        int precision;
        const char* expected;
    } cases[] = {
        {1.005, 2, "1.00"},    // 1.00499999999999989... in binary
        {0.125, 2, "0.12"},    // a true tie goes to even
        {0.375, 2, "0.38"},
        {2.5, 0, "2"},
        {3.5, 0, "4"},
        {-0.001, 2, "-0.00"},  // the sign stays on what rounds to zero
        {-0.0, 2, "-0.00"},
        {9.995, 2, "9.99"},
        {9.9951, 2, "10.00"},  // carry into a new digit
        {-123.456, 1, "-123.5"},
        {1e-300, 3, "0.000"},
        {1e20, 2, "100000000000000000000.00"},
        {0.5, 5, "0.50000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fixed(c.v, c.precision), c.expected) << c.expected;
        EXPECT_EQ(fixed(c.v, c.precision), printf_text("%.*f", c.v, c.precision)) << c.expected;
    }
    // Right-justified to a width ("%8.2f"): shorter texts padded, longer
    // ones whole, those the library writes too.
    struct Wide {
        double v;
        const char* expected;
    } wide[] = {{1.005, "    1.00"}, {-0.001, "   -0.00"}, {-12345.675, "-12345.67"},
                {123456.5, "123456.50"}, {1e20, "100000000000000000000.00"}, {0.0, "    0.00"}};
    for (const auto& c : wide) {
        std::string s = "x";
        vorn::append_fixed(s, c.v, 2, 8);
        EXPECT_EQ(s.substr(1), c.expected);
        char b[64];
        std::snprintf(b, sizeof b, "%8.2f", c.v);
        EXPECT_EQ(s.substr(1), b);
    }
}

// Values of every magnitude the model files hold, and random bit patterns,
// against printf itself.
TEST(NumberText, ManyValuesAsPrintfWritesThem) {
    std::mt19937_64 random(12345);
    std::uniform_real_distribution<double> exponent(-6.0, 17.0);
    for (int i = 0; i < 100000; ++i) {
        double v = std::pow(10.0, exponent(random));
        if (i % 3 == 0) v = std::round(v * 1000.0) / 1000.0;  // designed areas, three decimals
        if (i % 2 == 0) v = -v;
        ASSERT_EQ(g17(v), printf_text("%.17g", v)) << i;
        for (int p : {0, 1, 2, 3}) ASSERT_EQ(fixed(v, p), printf_text("%.*f", v, p)) << i << " " << p;
    }
    for (int i = 0; i < 20000; ++i) {
        const uint64_t bits = random();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isnan(v)) continue;
        ASSERT_EQ(g17(v), printf_text("%.17g", v)) << i;
        ASSERT_EQ(fixed(v, 2), printf_text("%.*f", v, 2)) << i;
    }
}

TEST(NumberText, AsciiCheckLooksAtEveryByte) {
    const std::string row = "      40F   1       B1  12.50  0.00  0.00  0.00  0.00  0.00";
    EXPECT_TRUE(vorn::is_ascii(row));
    EXPECT_TRUE(vorn::is_ascii(""));
    for (size_t at = 0; at < row.size(); ++at) {
        std::string s = row;
        s[at] = static_cast<char>(0xA4);
        EXPECT_FALSE(vorn::is_ascii(s)) << at;
    }
}
