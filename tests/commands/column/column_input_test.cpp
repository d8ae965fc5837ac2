// The rules the column input and edit share: the first free name of a name
// text and serial on a story, and what a column's name may hold.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>

#include "CKT_Column_RC.h"
#include "CKT_Floor.h"
#include "member_input.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

struct profile_scope {
    vorn_test::TempDir dir;
    profile_scope() { setenv("VORN_TALM_PROFILE", dir.file("p.ini").c_str(), 1); }
    ~profile_scope() { unsetenv("VORN_TALM_PROFILE"); }
};

}  // namespace

TEST(ColumnInputNames, FirstFreeNameAndTheSerialAfterIt) {
    profile_scope profile;
    struct Case {
        std::vector<const char*> taken;
        const char* text;
        long serial;
        const char* name;
        long next;
    } cases[] = {
        // The first candidate free: the serial stays.
        {{}, "NC", 1, "NC1", 1},
        {{"NC2"}, "NC", 1, "NC1", 1},
        // Taken: the number used + 1.
        {{"NC1", "NC2"}, "NC", 1, "NC3", 4},
        {{"NC1", "NC3"}, "NC", 1, "NC2", 3},
        // Another text's names do not count.
        {{"C1", "C2"}, "NC", 1, "NC1", 1},
        {{"C1", "C2"}, "C", 2, "C3", 4},
        {{}, "NC", -3, "NC-3", -3},
        // The last serial free keeps it; taken, nothing is left.
        {{}, "NC", INT32_MAX, "NC2147483647", INT32_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto building = vorn_test::model_builder().story("2F", 400).story("1F", 400).build();
        CKT_Floor* story = building->get_floor("2F");
        ASSERT_NE(story, nullptr);
        for (const char* name : c.taken) {
            auto* column = new CKT_Column_RC;
            column->set_name(name);
            ASSERT_TRUE(story->add_record(column));
        }
        CString name;
        long next = 0;
        ASSERT_TRUE(member_input::next_column_name(*story, c.text, c.serial, name, next));
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(next, c.next);
    }
    auto building = vorn_test::model_builder().story("2F", 400).build();
    CKT_Floor* story = building->get_floor("2F");
    auto* column = new CKT_Column_RC;
    column->set_name("NC2147483647");
    ASSERT_TRUE(story->add_record(column));
    CString name;
    long next = 0;
    EXPECT_FALSE(member_input::next_column_name(*story, "NC", INT32_MAX, name, next));
    if (LONG_MAX > INT32_MAX) {
        EXPECT_FALSE(member_input::next_column_name(*story, "NC", LONG_MAX, name, next));
    }
}

TEST(ColumnInputNames, WhatANameMayHold) {
    struct Case {
        const char* text;
        const char* why;  // "" when taken
    } cases[] = {
        {"NC", ""},
        {"柱C", ""},
        {"", "NG: 名稱不可空白"},
        {"N C", "NG: 名稱不可含分隔字元"},
        {"N,C", "NG: 名稱不可含分隔字元"},
        {"N=C", "NG: 名稱不可含分隔字元"},
        {"N\tC", "NG: 名稱不可含分隔字元"},
        {"N\"C", "NG: 名稱不可含分隔字元"},
        {"N😀", "NG: 名稱無 Big5 字形"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(member_input::name_fault(c.text, "名稱"), c.why);
    }
}

TEST(ColumnInputNames, ANameIsTakenByAnotherColumnOfTheStoryOnly) {
    profile_scope profile;
    auto building = vorn_test::model_builder().story("2F", 400).story("1F", 400).build();
    auto* c1 = new CKT_Column_RC;
    c1->set_name("C1");
    ASSERT_TRUE(building->get_floor("2F")->add_record(c1));
    auto* below = new CKT_Column_RC;
    below->set_name("C2");
    ASSERT_TRUE(building->get_floor("1F")->add_record(below));
    CKT_Floor& story = *building->get_floor("2F");
    EXPECT_TRUE(member_input::column_name_taken(story, "C1", nullptr));
    // Its own name does not bar a column.
    EXPECT_FALSE(member_input::column_name_taken(story, "C1", c1));
    // A column of another story does not bar it.
    EXPECT_FALSE(member_input::column_name_taken(story, "C2", c1));
}
