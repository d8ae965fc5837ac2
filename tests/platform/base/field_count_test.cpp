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
