#include <gtest/gtest.h>

#include <tuple>
#include <utility>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "CString.h"
#include "CStringArray.h"
#include "text_codec.h"

TEST(CStringFormat, WidthsCountDisplayColumns) {
    struct Case {
        const char* fmt;
        const char* arg;
        const char* expected;
    } cases[] = {
        {"[%-10s]", "B1", "[B1        ]"},
        {"[%-10s]", "樓層", "[樓層      ]"},
        {"[%10s]", "結構平面圖", "[結構平面圖]"},
        {"[%12s]", "結構平面圖", "[  結構平面圖]"},
        {"[%-6s]", "3F樓", "[3F樓  ]"},
        {"[%.3s]", "樓層", "[樓]"},  // a precision never splits a character
        {"[%6.4s]", "結構平面圖", "[  結構]"},
        {"[%s]", "超過寬度的文字", "[超過寬度的文字]"},
    };
    for (const auto& c : cases) {
        CString s;
        s.Format(c.fmt, c.arg);
        EXPECT_EQ(s, c.expected) << c.fmt << " / " << c.arg;
    }
}

TEST(CStringFormat, NumbersFollowPrintf) {
    CString s;
    s.Format("%5ld|%-4d|%8.3lf|%e|%x|%%|%c|%*d|%lld", 42L, 7, 9.2, 1.5, 255, 'Z', 4, 3, 1LL << 40);
    EXPECT_EQ(s, "   42|7   |   9.200|1.500000e+00|ff|%|Z|   3|1099511627776");
    s.AppendFormat(" %s=%.0f", "Ve", 26666.67);
    EXPECT_EQ(s.Right(9), " Ve=26667");
}

TEST(CStringFormat, PlainNumbersAreTheDigitsPrintfGives) {
    // The conversions model files and reports use most, with the values
    // where digits are hard to get right: halves, tiny and huge magnitudes,
    // negative zero, and what is no number.
    const double values[] = {0.0,   -0.0,     0.125,   2.5,    -2.675, 1.0 / 3.0, 123456789.987654321,
                             1e-7,  1e300,    -1e-300, 5e-324, 4200.0, 1e16,      std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(), std::nan(""), -std::nan(""), -0.0004};
    const char* formats[] = {"%.17g",  "%g",     "%.2f",     "%8.2f",   "%-9.1f|", "%.0f",   "%f",
                             "%.3e",   "%12.5e", "%10.6g",   "% 9.3f",  "% 6.4f",  "%+.2f",  "%+12.3e",
                             "%- 8.2f|", "% g",  "%+ .1f",   "% -7.0f|", "% .3f",  "%+3.0f"};
    for (double v : values)
        for (const char* f : formats) {
            char expected[512];
            std::snprintf(expected, sizeof expected, f, v);
            CString s;
            s.Format(f, v);
            EXPECT_EQ(s, expected) << f << " " << expected;
        }
    const long longs[] = {0, -1, 7, -2147483648L, 9223372036854775807L};
    for (long v : longs)
        for (const char* f : {"%ld", "%5ld", "%-6ld|", "%+ld", "%05ld", "% 3ld", "%+ 5ld", "%- 4ld|", "% ld"}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, f, v);
            CString s;
            s.Format(f, v);
            EXPECT_EQ(s, expected) << f;
        }
    for (int v : {0, -3, 42, -2147483647})
        for (const char* f : {"% 3d", "%+d", "%- 5d|", "% d"}) {
            char expected[64];
            std::snprintf(expected, sizeof expected, f, v);
            CString s;
            s.Format(f, v);
            EXPECT_EQ(s, expected) << f;
        }
}

// The fixed-point conversions with up to 9 digits are written from the
// double's exact binary value: the same digits as printf on random values
// of every magnitude the fast way takes (and past it), on halves that round
// to even, and on the tiny and the negative.
TEST(CStringFormat, FixedDigitsAreThoseOfPrintfOnRandomValues) {
    std::mt19937_64 random(20261216);
    std::vector<double> values;
    for (int k = 0; k < 40000; ++k) {
        // Random mantissa bits with an exponent from 2^-80 to 2^60.
        const uint64_t mantissa = random() & ((uint64_t(1) << 52) - 1);
        const uint64_t field = 1023 - 80 + random() % 141;
        const uint64_t bits = (random() & 1) << 63 | field << 52 | mantissa;
        double v = 0.0;
        std::memcpy(&v, &bits, sizeof v);
        values.push_back(v);
    }
    // Halves and quarters of whole numbers, and decimals near a tie.
    for (int k = -2000; k <= 2000; ++k) {
        values.push_back(k / 2.0);
        values.push_back(k / 8.0);
        values.push_back(k / 1024.0);
        values.push_back(k * 0.005);
        values.push_back(k * 0.0005 + 1e6);
    }
    for (double v : {9007199254740991.0, 9007199254740992.0, -9007199254740993.0, 4.9406564584124654e-324,
                     2.2250738585072014e-308, 0.49999999999999994, 0.5, 1.5, 2.5, 999999.9999999995})
        values.push_back(v);
    const char* formats[] = {"%.0f", "%.1f", "%.2f", "%.3f", "%.4f", "%.5f", "%f", "%.7f", "%.8f", "%.9f",
                             "%.10f", "% 9.3f", "%-12.2f|", "%+.4f", "%12.6f"};
    int wrong = 0;
    for (double v : values)
        for (const char* f : formats) {
            char expected[512];
            std::snprintf(expected, sizeof expected, f, v);
            CString s;
            s.Format(f, v);
            if (s != expected && ++wrong <= 10) ADD_FAILURE() << f << " of " << v << ": " << s << " for " << expected;
        }
    EXPECT_EQ(wrong, 0);
}

TEST(CStringFormat, MixedColumnsLineUpWithChinese) {
    CString a, b;
    a.Format("%-8s%6.2f", "1F", 3.2);
    b.Format("%-8s%6.2f", "屋頂", 3.2);
    EXPECT_EQ(a.GetLength(), 14);
    // The number starts at display column 8 in both lines.
    EXPECT_EQ(vorn::display_width(b.view()), 14);
    EXPECT_EQ(vorn::slice_columns(b.view(), 8, 6), a.Mid(8).str());
}

TEST(CString, SubstringsAndSearches) {
    CString s("COLUMN C1, 3F");
    EXPECT_EQ(s.Left(6), "COLUMN");
    EXPECT_EQ(s.Left(100), s);
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(2), "3F");
    EXPECT_EQ(s.Mid(7, 2), "C1");
    EXPECT_EQ(s.Mid(20), "");
    EXPECT_EQ(s.Find(','), 9);
    EXPECT_EQ(s.Find("3F"), 11);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find('C', 1), 7);
    EXPECT_EQ(s.ReverseFind('C'), 7);
    EXPECT_EQ(s.FindOneOf(",;"), 9);
    EXPECT_EQ(s.CompareNoCase("column c1, 3f"), 0);
    EXPECT_NE(s.Compare("column c1, 3f"), 0);
}

TEST(CString, EditingOperations) {
    CString s("  a;b;;c  ");
    s.Trim();
    EXPECT_EQ(s, "a;b;;c");
    EXPECT_EQ(s.Replace(";;", ";"), 1);
    EXPECT_EQ(s, "a;b;c");
    EXPECT_EQ(s.Remove(';'), 2);
    EXPECT_EQ(s, "abc");
    s.Insert(1, "樓");
    EXPECT_EQ(s, "a樓bc");
    s.Delete(0, 1);
    EXPECT_EQ(s, "樓bc");
    s.MakeUpper();
    EXPECT_EQ(s, "樓BC");  // Chinese bytes untouched
    s.MakeReverse();
    EXPECT_EQ(s, "CB樓");
    CString t("xx12xx");
    t.Trim('x');
    EXPECT_EQ(t, "12");
}

// Every occurrence is replaced left to right, the search going on after the
// text put in: occurrences that overlap count once, and what the replacing
// builds is never searched again.
TEST(CString, ReplaceTable) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        int count;
        const char* result;
    };
    const Case cases[] = {
        {"%floor%,%name%", "%floor%", "3", 1, "3,%name%"},
        {"%floor%,%name%", "%floor%", "", 1, ",%name%"},
        {"%floor%,%name%", "%group%", "G1", 0, "%floor%,%name%"},
        {"%name%%name%-%name%", "%name%", "B12", 3, "B12B12-B12"},
        {"%name%%name%", "%name%", "", 2, ""},
        {"aaaa", "aa", "b", 2, "bb"},
        {"aaa", "aa", "b", 1, "ba"},
        {"aaa", "a", "aa", 3, "aaaaaa"},
        {"abab", "ab", "ba", 2, "baba"},
        {"xyz", "xyz", "1234567890123456789012345", 1, "1234567890123456789012345"},
        {"a.b.c.d.e.f.g.h.i.j", ".", "-->", 9, "a-->b-->c-->d-->e-->f-->g-->h-->i-->j"},
        {"3F,%name%", "%name%", "→", 1, "3F,→"},
        {"梁梁", "梁", "柱", 2, "柱柱"},
        {"", "%name%", "x", 0, ""},
        {"abc", "", "x", 0, "abc"},
        {"abc", nullptr, "x", 0, "abc"},
        {"abcb", "b", nullptr, 2, "ac"},
    };
    for (const Case& c : cases) {
        CString s(c.text);
        EXPECT_EQ(s.Replace(c.from, c.to), c.count) << c.text << " / " << (c.from ? c.from : "null");
        EXPECT_EQ(s, c.result) << c.text << " / " << (c.from ? c.from : "null");
    }
}

// What to replace or what to put in may be the text itself or a part of it.
TEST(CString, ReplaceWithItsOwnText) {
    CString s("ab-ab");
    EXPECT_EQ(s.Replace(s.GetString() + 3, "X"), 2);  // "ab"
    EXPECT_EQ(s, "X-X");
    CString t("ab");
    EXPECT_EQ(t.Replace("a", t.GetString()), 1);
    EXPECT_EQ(t, "abb");
    CString u("abc");
    EXPECT_EQ(u.Replace(u.GetString(), u.GetString() + 1), 1);
    EXPECT_EQ(u, "bc");
    CString v("a-b");
    EXPECT_EQ(v.Replace("-", v.GetString() + v.GetLength()), 1);  // the empty end
    EXPECT_EQ(v, "ab");
}

TEST(CString, TokenizeSkipsEmptyTokens) {
    CString s("A, B,,C");
    int pos = 0;
    std::vector<std::string> got;
    for (CString tok = s.Tokenize(", ", pos); pos >= 0; tok = s.Tokenize(", ", pos)) got.push_back(tok.str());
    EXPECT_EQ(got, (std::vector<std::string>{"A", "B", "C"}));
}

TEST(CStringArray, IndexOperations) {
    CStringArray a;
    a.Add("x");
    a.Add("z");
    a.InsertAt(1, "y");
    EXPECT_EQ(a.GetSize(), 3);
    EXPECT_EQ(a[1], "y");
    a.RemoveAt(0, 2);
    EXPECT_EQ(a.GetSize(), 1);
    EXPECT_EQ(a.GetAt(0), "z");
    EXPECT_THROW(a.GetAt(5), std::out_of_range);
}

// Pairs and tuples of texts order by the texts, not by where they are kept.
TEST(CString, PairsAndTuplesOrderByTheText) {
    const CString b("b"), a("a");  // "b" made first
    EXPECT_TRUE(std::make_pair(a, 1) < std::make_pair(b, 0));
    EXPECT_TRUE(std::make_tuple(CString("x"), b) > std::make_tuple(CString("x"), a));
    EXPECT_EQ(a <=> CString("a"), std::strong_ordering::equal);
}
