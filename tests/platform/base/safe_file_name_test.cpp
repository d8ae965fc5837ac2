// File names made from model names: what a name from the model file may hold
// and what is left of it in a file name.
#include <gtest/gtest.h>

#include <string>

#include "safe_file_name.h"

TEST(SafeFileName, ModelNamesAsOnePartOfAFileName) {
    struct Case {
        std::string name, part;
    } cases[] = {
        {"B1", "B1"},
        {"2F", "2F"},
        {"B1.5", "B1.5"},  // one dot is a plain character
        {"大梁G1", "大梁G1"},  // UTF-8 bytes stay
        {"", "_"},
        {".", "_"},
        {"..", "_"},
        {"...", "_."},
        {"....", "__"},
        {"../../etc/passwd", "____etc_passwd"},
        {"..\\x", "__x"},
        {"a/b\\c", "a_b_c"},
        {"G\"1\"", "G_1_"},
        {"C:1*2?<3>|", "C_1_2__3__"},
        {"B\t1\n\x7f", "B_1__"},
        {std::string("B\x01", 2), "B_"},
    };
    for (const Case& c : cases) EXPECT_EQ(safe_file_name(CString(c.name.c_str())).str(), c.part) << c.name;
}

TEST(SafeFileName, FormatTakesEachNameMadeSafe) {
    EXPECT_EQ(safe_file_name("BM_%s_%s.TXT", "2F", "B1").str(), "BM_2F_B1.TXT");
    EXPECT_EQ(safe_file_name("COL_%s_%s.TXT", "../2F", "C/1").str(), "COL___2F_C_1.TXT");
    // A "%" in a name is text, never a conversion.
    EXPECT_EQ(safe_file_name("%s-%s", "2F%s", "B%d").str(), "2F%s-B%d");
    EXPECT_EQ(safe_file_name("%s-%s", "", ".").str(), "_-_");
}
