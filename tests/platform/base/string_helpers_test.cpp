// The shared text helpers on the inputs their callers give them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "blank_runs.h"
#include "memory_bytes.h"
#include "string_helpers.h"
#include "string_table.h"

namespace {

std::vector<std::string> token_strings(const std::vector<CString>& v) {
    std::vector<std::string> out;
    for (const CString& s : v) out.push_back(s.str());
    return out;
}

TEST(StringToTokens, SplitsAsCallersRelyOn) {
    struct Case {
        const char* text;
        const char* separators;
        int keep_empty;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        // story and group lines: runs of blanks are one break
        {"   8F  9F  b28  b29", " ,\t", 0, {"8F", "9F", "b28", "b29"}},
        {"2F,\t300 ,, 3", " ,\t", 0, {"2F", "300", "3"}},
        // a continuous-beam name: blanks and minus signs separate members
        {"B12-B13 B14", " -", 0, {"B12", "B13", "B14"}},
        // key lines split at "=": the blank after it does not stay on the name
        {"name= G1", "=", 0, {"name", "G1"}},
        {"name= 框架 X1", "=", 0, {"name", "框架 X1"}},
        // TYPE_K header: a quoted span name keeps its blank and loses its quotes
        {"F.NO=F1 3F        \"G1 A\"(40* 60)", "= \t(*)", 0, {"F.NO", "F1", "3F", "G1 A", "40", "60"}},
        // ... and a header without a frame name has one field fewer
        {"F.NO= 3F  \"G1\"( 40* 60)", "= \t(*)", 0, {"F.NO", "3F", "G1", "40", "60"}},
        {"40 x 60", " ,xX\t", 0, {"40", "60"}},
        {"梁 柱,牆", " ,", 0, {"梁", "柱", "牆"}},
        {"a,,b,", ",", 1, {"a", "", "b", ""}},
        {"a,,b,", ",", 0, {"a", "b"}},
        {"\"\" x", " ", 0, {"", "x"}},  // an empty quoted field is still a field
        {"", " ", 0, {}},
        {"   ", " ", 1, {"", "", "", ""}},
        // model file rows: blanks, tabs and commas around and between fields
        {" \t 3F\t0 ,C1,\t 0.00\t", " ,\t", 0, {"3F", "0", "C1", "0.00"}},
        {"\t\t", " \t", 0, {}},
        {"a \t b", "\t", 0, {"a", "b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<CString> tokens = {"stale"};
        EXPECT_EQ(string_2_tokens(c.text, tokens, c.separators, c.keep_empty), static_cast<int>(c.expected.size()));
        EXPECT_EQ(token_strings(tokens), c.expected);
        // The views of a text without quotes are the same tokens; a text with
        // quotes is left to the splitter above.
        if (c.keep_empty) continue;
        std::vector<std::string_view> views = {"stale"};
        const bool quoted = std::string_view(c.text).find('"') != std::string_view::npos;
        EXPECT_EQ(string_2_views(c.text, views, c.separators), quoted ? -1 : static_cast<int>(c.expected.size()));
        if (!quoted) {
            EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.expected);
        }
        views = {"stale"};
        EXPECT_EQ(view_2_views(c.text, views, c.separators), quoted ? -1 : static_cast<int>(c.expected.size()));
        if (!quoted) {
            EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), c.expected);
        }
    }
    std::vector<std::string_view> views = {"stale"};
    EXPECT_EQ(string_2_views(nullptr, views, " "), 0);
    EXPECT_TRUE(views.empty());
    CStringArray array;
    EXPECT_EQ(string_2_tokens("a b", array, " "), 2);
    EXPECT_EQ(array[1], "b");
    EXPECT_EQ(string_2_tokens(nullptr, array, " "), 0);
}

// Rows of every length up to a few blocks of the mask, of fields and
// separators of every length (a field or a run of separators across the
// 64th and 128th character, ending on the last one, a row of one block
// exactly) split as the character-by-character walk splits them; the same
// with a room for at most a few fields, as the rebar rows take them.
TEST(StringToTokens, BlankRunsAreTheFieldsOfTheCharacterWalk) {
    auto walk = [](std::string_view text, bool commas) {
        auto separates = [&](char c) { return c == ' ' || c == '\t' || (commas && c == ','); };
        std::vector<std::string> out;
        size_t i = 0;
        while (i < text.size()) {
            while (i < text.size() && separates(text[i])) ++i;
            const size_t start = i;
            while (i < text.size() && !separates(text[i])) ++i;
            if (i > start) out.emplace_back(text.substr(start, i - start));
        }
        return out;
    };
    const char alphabet[] = {' ', '\t', ',', 'a', '7', '.', ';', '\0'};
    uint32_t seed = 12345;
    auto next = [&] { return (seed = seed * 1103515245u + 12345u) >> 16; };
    for (size_t length = 0; length <= 200; ++length) {
        for (int trial = 0; trial < 6; ++trial) {
            std::string text;
            // Runs of one kind of character, of lengths 1 to 9 (trial 0: all
            // one field; trial 1: fields of one character between blanks).
            while (text.size() < length) {
                const char c = trial == 0 ? 'a' : trial == 1 ? (text.size() % 2 ? ' ' : '7')
                                                             : alphabet[next() % sizeof alphabet];
                text.append(std::min<size_t>(length - text.size(), trial < 2 ? 1 : 1 + next() % 9), c);
            }
            for (bool commas : {false, true}) {
                SCOPED_TRACE(::testing::Message() << "length " << length << " trial " << trial << " commas "
                                                  << commas);
                const std::vector<std::string> expected = walk(text, commas);
                std::vector<std::string> got;
                EXPECT_TRUE(vorn::blank_runs(text, commas, [&](size_t start, size_t n) {
                    got.emplace_back(std::string_view(text).substr(start, n));
                    return true;
                }));
                EXPECT_EQ(got, expected);
                // At most three taken: stops at the fourth.
                got.clear();
                const bool all = vorn::blank_runs(text, commas, [&](size_t start, size_t n) {
                    if (got.size() == 3) return false;
                    got.emplace_back(std::string_view(text).substr(start, n));
                    return true;
                });
                EXPECT_EQ(all, expected.size() <= 3);
                EXPECT_EQ(got, std::vector<std::string>(expected.begin(),
                                                        expected.begin() + std::min<size_t>(expected.size(), 3)));
                // The views of such a row (without NULs) are the same fields.
                if (text.find('\0') != std::string::npos) continue;
                std::vector<std::string_view> views;
                EXPECT_EQ(view_2_views(text, views, commas ? " ,\t" : " \t"), static_cast<int>(expected.size()));
                EXPECT_EQ(std::vector<std::string>(views.begin(), views.end()), expected);
            }
        }
    }
}

TEST(StringToTokens, NumbersOrMinusOneForATokenThatIsNone) {
    std::vector<double> values;
    EXPECT_EQ(string_2_tokens("300, 400\t-5.5e1", values, " ,\t"), 3);
    EXPECT_EQ(values, (std::vector<double>{300, 400, -55}));
    EXPECT_EQ(string_2_tokens("300, x, 2", values, " ,\t"), -1);
    EXPECT_EQ(values, std::vector<double>{300});
    std::vector<long> whole;
    EXPECT_EQ(string_2_tokens("7 7 7 4 6 2 2 2 2 2 2 2", whole, " ,\t;"), 12);
    EXPECT_EQ(string_2_tokens("7 7.5", whole, " "), -1);
}

TEST(StringToTable, KeysAndValuesOfCommandArguments) {
    std::map<CString, CString> table = {{"stale", "x"}};
    EXPECT_EQ(string_2_table("confirm=yes;", table, "=", ";"), 1);
    EXPECT_EQ(table.size(), 1u);
    EXPECT_EQ(table["confirm"], "yes");

    EXPECT_EQ(string_2_table(" span = 2 ;ViewMethod=1;;flag; =lost;span=3", table, "=", ";"), 4);
    EXPECT_EQ(table.size(), 3u);
    EXPECT_EQ(table["span"], "3");  // the later item wins
    EXPECT_EQ(table["ViewMethod"], "1");
    EXPECT_EQ(table["flag"], "");
    EXPECT_EQ(table.count(""), 0u);
    EXPECT_EQ(string_2_table(nullptr, table, "=", ";"), 0);
    EXPECT_TRUE(table.empty());
    // A value in double quotes holds separators: a path with ";" and "=".
    EXPECT_EQ(string_2_table("path=\"/w/a;b=c/m.e2k\"; binary=no;", table, "=", ";"), 2);
    EXPECT_EQ(table["path"], "/w/a;b=c/m.e2k");
    EXPECT_EQ(table["binary"], "no");
}

TEST(ValueToString, TidiesTheNumberOnly) {
    struct Case {
        double value;
        const char* format;
        int t1, t2, t3;
        const char* expected;
    };
    const Case cases[] = {
        {300, "%.2lf", 1, 1, 1, "300"},
        {320, "%.2lf", 1, 1, 1, "320"},  // zeros before the point stay
        {3.5, "%.2lf", 1, 1, 1, "3.5"},
        {3.5, "%.2lf", 0, 0, 0, "3.50"},
        {3.0, "%.2lf", 1, 0, 0, "3."},
        {0.12345, "%.3lf", 1, 1, 1, "0.123"},
        {1e-7, "%.6lf", 1, 1, 1, "0"},
        {-0.001, "%.1lf", 1, 1, 1, "0"},
        {-0.001, "%.1lf", 0, 0, 0, "-0.0"},
        {-2.5, "%.3lf", 1, 1, 1, "-2.5"},
        {100, "%.0lf", 1, 1, 1, "100"},
        {12.5, "%8.2lf", 1, 1, 1, "   12.5"},
        {1.25, "%.2lf x 10^3 ", 1, 1, 1, "1.25 x 10^3 "},
        {1.2, "%.2lf x 10^5 ", 1, 1, 1, "1.2 x 10^5 "},
        {1500, "%.3e", 1, 1, 1, "1.5e+03"},
        {0.00012, "%.5lf", 1, 1, 1, "0.00012"},
        {2.50, "B10=%.2lf cm", 1, 1, 1, "B10=2.5 cm"},  // digits of the text before the number are not touched
        {-0.0, "100%% %.1lf", 1, 1, 1, "100% 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(value_2_string(c.value, c.format, c.t1, c.t2, c.t3), c.expected);
    }
}

TEST(NamesWithNumbers, PrefixAndNumber) {
    struct Case {
        const char* text;
        const char* prefix;
        long number;
        int found;
    };
    const Case cases[] = {
        {"G12", "G", 12, 1},       {"FB3a", "FB", 3, 1}, {"B", "B", 0, 0},
        {"2F", "", 2, 1},          {"", "", 0, 0},       {"G99999999999", "G", 2147483647, 1},
        {"梁12", "梁", 12, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CString prefix = "stale";
        long number = -1;
        EXPECT_EQ(parse_string(c.text, prefix, number), c.found);
        EXPECT_EQ(prefix, c.prefix);
        EXPECT_EQ(number, c.number);
    }
}

TEST(NamesWithNumbers, RunsAndTheirOrder) {
    std::vector<CString> runs;
    EXPECT_EQ(parse_string_by_alpha_digit("B12a3", runs), 4);
    EXPECT_EQ(token_strings(runs), (std::vector<std::string>{"B", "12", "a", "3"}));
    EXPECT_EQ(parse_string_by_alpha_digit("007", runs), 1);
    EXPECT_EQ(parse_string_by_alpha_digit("", runs), 0);

    struct Case {
        const char* a;
        const char* b;
        int expected;
    };
    const Case cases[] = {
        {"B2", "B10", -1},  {"B10", "B9", 1},   {"B2", "B02", 0},   {"B", "B1", -1},
        {"1", "A", -1},     {"G1a", "G1b", -1}, {"b1", "B1", 1},    {"B12a", "B12", 1},
        {"B99999999999999999999", "B100000000000000000000", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " vs " + c.b);
        std::vector<CString> ra, rb;
        parse_string_by_alpha_digit(c.a, ra);
        parse_string_by_alpha_digit(c.b, rb);
        EXPECT_EQ(compare_string_alpha_digit(ra, rb), c.expected);
        EXPECT_EQ(compare_string_alpha_digit(rb, ra), -c.expected);
    }

    std::vector<long> order;
    sort_mix_string({"B10", "B2", "A1", "B2", "b1"}, order);
    EXPECT_EQ(order, (std::vector<long>{2, 1, 3, 0, 4}));
}

TEST(NumberText, StrictAndInTheCLocale) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5", true, 1.5}, {"+2", true, 2},    {" 7 ", true, 7},   {"1e3", true, 1000}, {"-.5", true, -0.5},
        {"1,5", false, 0},  {"abc", false, 0},  {"", false, 0},     {"nan", false, 0},   {"inf", false, 0},
        {"+-1", false, 0},  {"1.5x", false, 0}, {"1e999", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double v = -123;
        EXPECT_EQ(text_to_double(c.text, v), c.ok);
        EXPECT_EQ(v, c.ok ? c.value : -123);
    }
    long n = 0;
    EXPECT_TRUE(text_to_long("+12", n));
    EXPECT_EQ(n, 12);
    EXPECT_FALSE(text_to_long("12.0", n));
    EXPECT_FALSE(text_to_long("99999999999999999999", n));
    EXPECT_EQ(n, 12);
}

// The quick reading must answer exactly as text_to_double, bit for bit,
// for the plain decimals it takes itself and for every other text.
TEST(NumberText, QuickReadingAnswersAsTheStrictOne) {
    const char* const tokens[] = {
        "0", "-0", "0.0", "-0.000", "1", "-1", "12", "0.125", "-5.875", "1.5e+3", "1e3", "1E-2", "+2", "+-2",
        "-+2", "--2", ".5", "-.5", "1.", "-1.", ".", "-", "+", "", " ", " 1", "1 ", "\t2.5", "nan", "NaN", "-nan",
        "inf", "-inf", "infinity", "1.5x", "1.5.2", "1..5", "0x10", "1,5", "1e999", "-1e999", "4.9e-324", "1e-400",
        "123456789012345", "1234567890123456", "12345678901234567890", "0.123456789012345",
        "0.1234567890123456", "99999999999999.9", "999999999999999.9", "0.000000000000001",
        "0.0000000000000001", "00000000000000012", "3.14159265358979", "2.718281828459045", "0.1", "0.2", "0.3",
        "-9007199254740993", "1e", "1e+", "5-", "1_000", "１", "٣",
    };
    for (const char* text : tokens) {
        SCOPED_TRACE(text);
        double strict = -123, quick = -123;
        const bool ok = text_to_double(text, strict);
        EXPECT_EQ(text_to_double_quick(text, quick), ok);
        EXPECT_EQ(std::memcmp(&strict, &quick, sizeof strict), 0);
        // The quick path alone reads a plain decimal as the strict reading
        // does, and leaves anything else to it.
        double plain = -123;
        if (read_plain_decimal(text, plain)) {
            EXPECT_TRUE(ok);
            EXPECT_EQ(std::memcmp(&strict, &plain, sizeof strict), 0);
        } else {
            EXPECT_EQ(plain, -123);
        }
    }
    // A text with no characters at all (a missing value) is no number either.
    double none = -123;
    EXPECT_FALSE(text_to_double_quick(std::string_view(), none));
    EXPECT_EQ(none, -123);
    // Every plain decimal of up to 15 digits, a pseudo-random sweep.
    uint64_t state = 12345;
    for (int n = 0; n < 200000; ++n) {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        const int digits = 1 + static_cast<int>((state >> 33) % 15);
        const int decimals = static_cast<int>((state >> 40) % static_cast<uint64_t>(digits));
        std::string text = (state >> 63) ? "-" : "";
        uint64_t r = state;
        for (int d = 0; d < digits; ++d) {
            if (d == digits - decimals && decimals > 0) text += '.';
            r = r * 2862933555777941757ull + 3037000493ull;
            text += static_cast<char>('0' + (r >> 60) % 10);
        }
        double strict = -123, quick = -123;
        ASSERT_TRUE(text_to_double(text, strict)) << text;
        ASSERT_TRUE(text_to_double_quick(text, quick)) << text;
        ASSERT_EQ(std::memcmp(&strict, &quick, sizeof strict), 0) << text;
        double plain = -123;
        ASSERT_TRUE(read_plain_decimal(text, plain)) << text;
        ASSERT_EQ(std::memcmp(&strict, &plain, sizeof strict), 0) << text;
    }
}

// Reading a value's fields in one pass answers as splitting them and reading
// each with text_to_double_quick: the same count (at most one over), the same
// values bit for bit, the same first bad field.
TEST(NumberText, FieldsReadInOnePassAnswerAsSplitThenRead) {
    const char* const values[] = {
        "0 0.000 1.000 2.000 3.000 4.000 5.000",
        "10.9 1221 1222 1223 1224 1225 1226",
        "-1.5,2;3\t4  5 , 6 ;7",
        " ,; 1 2 3 4 5 6 7 ;, ",
        "1e3 +2 .5 1. -0 0.1234567890123456 12345678901234567890",
        "1 2 3 4 5 6",
        "1 2 3 4 5 6 7 8",
        "1 2 3 4 5 6 7 8 9 x",
        "",
        " ; ",
        "10.9 1221 12x2 1223 1224 1225 1226",
        "1 2 3 4 5 nan 7x",
        "1-2 2 3 4 5 6 7",
        "1.5.2 - + -- 1..5 1,5 inf",
        "0x10 1e999 -.e 1e 5- 2 3",
        "12.375\r 3",
        "１ 2 3 4 5 6 7",
    };
    double none[7];
    int bad = 99;
    std::string_view bad_text = "unset";
    EXPECT_EQ(read_number_fields(std::string_view(), none, 7, bad, bad_text), 0);
    EXPECT_EQ(bad, -1);
    EXPECT_TRUE(bad_text.empty());
    for (const char* value : values) {
        SCOPED_TRACE(value);
        // As split_value splits: at blanks, tabs, commas and semicolons.
        std::vector<std::string_view> fields;
        std::string_view rest = value;
        const auto sep = [](char c) { return c == ' ' || c == ',' || c == ';' || c == '\t'; };
        while (!rest.empty()) {
            size_t i = 0;
            while (i < rest.size() && sep(rest[i])) ++i;
            size_t j = i;
            while (j < rest.size() && !sep(rest[j])) ++j;
            if (j > i) fields.push_back(rest.substr(i, j - i));
            rest.remove_prefix(j);
        }
        double read[7];
        bad = 99;
        bad_text = "unset";
        const int count = read_number_fields(value, read, 7, bad, bad_text);
        EXPECT_EQ(count, static_cast<int>(std::min<size_t>(fields.size(), 8)));
        int expected_bad = -1;
        for (int t = 0; t < std::min(count, 7); ++t) {
            double quick = 0;
            if (!text_to_double_quick(fields[static_cast<size_t>(t)], quick)) {
                if (expected_bad < 0) expected_bad = t;
                continue;
            }
            EXPECT_EQ(std::memcmp(&quick, &read[t], sizeof quick), 0) << t;
        }
        EXPECT_EQ(bad, expected_bad);
        EXPECT_EQ(bad_text, expected_bad < 0 ? std::string_view() : fields[static_cast<size_t>(expected_bad)]);
    }
}

TEST(MemoryBytes, ValuesComeBackAndShortSnapshotsThrow) {
    std::string snapshot;
    const int32_t count = 3;
    const double length = 12.5;
    const void* ref = &snapshot;
    EXPECT_EQ(memory_write(snapshot, count), 4);
    EXPECT_EQ(memory_write(snapshot, length), 8);
    EXPECT_EQ(memory_write(snapshot, ref), 8);
    EXPECT_EQ(snapshot.size(), 20u);

    size_t pos = 0;
    int32_t c = 0;
    double l = 0;
    const void* r = nullptr;
    memory_read(snapshot, pos, c);
    memory_read(snapshot, pos, l);
    memory_read(snapshot, pos, r);
    EXPECT_EQ(c, 3);
    EXPECT_EQ(l, 12.5);
    EXPECT_EQ(r, ref);
    EXPECT_EQ(pos, 20u);
    EXPECT_THROW(memory_read(snapshot, pos, c), CString);
    EXPECT_EQ(pos, 20u);
    pos = 99;
    EXPECT_THROW(memory_read(snapshot, pos, c), CString);
}

}  // namespace
