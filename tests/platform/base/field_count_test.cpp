#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "field_count.h"
#include "string_helpers.h"

// A row's fields counted as view_2_views counts them, for the separators a
// model file may give: rows of every length around the 16 characters
// counted at a time, fields across the blocks' edges, quotes and NULs.
TEST(FieldCount, CountsAsTheSplitDoes) {
    const std::vector<std::string> rows = {
        "",
        " ",
        "\t\t",
        "x",
        "                           0.00     0.00 12480.00     0.00     0.00 12800.00",
        "0.00 0.00 12480.00 0.00 0.00 12800.00",
        "0.00,0.00,12480.00,,0.00\t0.00 ,12800.00 ",
        "  0.00 0.00 12480.00 0.00 \"0.00\" 12800.00",
        "0.00 0.00 12480.00 0.00 0.00 12800.00\"",
        std::string("0.00 0.00 12480.00 0.00 0.00 1\0", 31),
        "a;b;c d\te,f",
        "abcdefghijklmno pqrstuvwxyzabcde fghijklmnopqrstu vwxyzabcdefghij",
        "abcdefghijklmnop qrstuvwxyzabcdefghijklmnopqrstuvwxyz123456789012345",
        "               x",
        "              xy z",
        std::string(16, 'a'),
        std::string(33, ' ') + "b",
        std::string(15, ' ') + std::string(17, 'c') + "\t" + std::string(14, 'd'),
    };
    for (const char* separators : {" \t", " ,\t", ", \t", " \t;", " ,", " "}) {
        vorn::Field_Count count(separators);
        for (const std::string& row : rows) {
            std::vector<std::string_view> fields;
            EXPECT_EQ(count(row), view_2_views(row, fields, separators)) << '[' << row << "] [" << separators << ']';
        }
    }
}

// A row's first fields taken as view_2_views splits the row: the fields are
// its first ones, and the rest, split alone, gives the others; a row it
// cannot tell (too few fields, a quote or a NUL before the rest, other
// separators) is left to the split.
TEST(FieldCount, HeadIsTheSplitsFirstFields) {
    const std::vector<std::string> rows = {
        "",
        "  ",
        "1F",
        "1F 1",
        "1F 1 B1",
        "  1F   1   B1  ",
        "      40F   0       C1     0.00     0.00     0.00     0.00     0.00     0.00     0.00    1  0  0",
        "1F,1,,B1,0.00\t0.00",
        "1F\t1\tB1 x",
        "1F 1 \"B 1\" 0.00",
        "1F \"1\" B1 0.00",
        "1F 1 B1 \"0.00\"",
        std::string("1F 1 B\0 0.00", 12),
        std::string("1F 1 B1 0.0\0", 12),
        "1F;1;B1 0.00",
        // Fields across the 16 characters looked at at a time, and rows of
        // whole blocks.
        std::string(15, ' ') + "1F 1 B1",
        std::string(16, ' ') + "1F 1 B1 x",
        std::string(17, ' ') + "1F\t1\tB1\t\"x\"",
        "1F 1 abcdefghijk",
        "1F 1 abcdefghijk x",
        "1F 1 abcdefghijklmnopqrstuvwxyz0",
        "1F 1 abcdefghijklm",
        "1F 1 abcdefghijklmn",
        "1F 1 abcdefghijklmn x",
        "1F 1 abcdefghijkl \"",
        "1F 1 abcdefghijk\" x",
        std::string(14, ' ') + "1F" + std::string(16, ' ') + "1" + std::string(15, ' ') + "B1",
        std::string(30, ' ') + "ab cd efghijklmnopqrstuvwxyz0123456789",
    };
    for (const char* separators : {" \t", " ,\t", " \t;", " ,", " "}) {
        const vorn::Field_Count count(separators);
        for (const std::string& row : rows) {
            SCOPED_TRACE('[' + row + "] [" + separators + ']');
            std::vector<std::string_view> whole, rest;
            const int n = view_2_views(row, whole, separators);
            std::string_view head[3];
            size_t at = 0;
            if (!count.head(row, 3, head, at)) {
                // Only a row the split does not give three plain fields of,
                // or separators other than blanks and tabs.
                const std::string_view s(separators);
                const bool blank_runs = s.find(' ') != s.npos && s.find('\t') != s.npos && s.find(';') == s.npos;
                if (blank_runs) {
                    EXPECT_LT(n, 3);
                    // A quote after the first three fields is left to the rest.
                    EXPECT_NE(row, "1F 1 abcdefghijkl \"");
                    EXPECT_NE(row, "1F 1 B1 \"0.00\"");
                }
                continue;
            }
            ASSERT_LE(at, row.size());
            const int more = view_2_views(std::string_view(row).substr(at), rest, separators);
            // A quote or a NUL in the rest: the rest's split tells it.
            if (more < 0) {
                EXPECT_EQ(n, -1);
                continue;
            }
            ASSERT_EQ(3 + more, n);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(head[k].data(), whole[static_cast<size_t>(k)].data());
            for (int k = 0; k < 3; ++k) EXPECT_EQ(head[k], whole[static_cast<size_t>(k)]);
            if (n > 3) {
                EXPECT_EQ(rest[0].data(), whole[3].data());
                EXPECT_EQ(at, static_cast<size_t>(whole[3].data() - row.data()));
            }
        }
    }
}
