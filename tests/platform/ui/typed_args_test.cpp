// The typed argument text of the commands: keys without regard to case, a
// typed file name with or without a folder of its own.
#include <gtest/gtest.h>

#include <map>

#include "typed_args.h"

TEST(TypedArgs, KeysAreFoundWithoutRegardToCaseAndAnEmptyValueIsStillTyped) {
    const std::map<CString, CString> table{{"File", "a.txt"}, {"sheets", ""}};
    bool found = false;
    EXPECT_EQ(vorn::typed_arg(table, "file", &found), CString("a.txt"));
    EXPECT_TRUE(found);
    // An empty result is ambiguous: "sheets" was typed with no value and "mode" was not typed at
    // all, yet both return an empty string. Only the found flag tells them apart.
    EXPECT_EQ(vorn::typed_arg(table, "SHEETS", &found), CString());
    EXPECT_TRUE(found);
    EXPECT_EQ(vorn::typed_arg(table, "mode", &found), CString());
    EXPECT_FALSE(found);
    EXPECT_EQ(vorn::typed_arg(table, "mode"), CString());
}

TEST(TypedArgs, YesAndFolders) {
    for (const char* yes : {"1", "yes", "YES", "on", "On"}) EXPECT_TRUE(vorn::typed_yes(yes)) << yes;
    // Anything outside the accepted words counts as no, even "y" and "true".
    for (const char* no : {"0", "no", "", "y", "true"}) EXPECT_FALSE(vorn::typed_yes(no)) << no;
    EXPECT_EQ(vorn::folder_with_separator("/m/demo"), CString("/m/demo/"));
    EXPECT_EQ(vorn::folder_with_separator("/m/demo/"), CString("/m/demo/"));
    // A closing backslash already counts as a separator, so no slash is added. An empty folder
    // stays empty rather than becoming "/".
    EXPECT_EQ(vorn::folder_with_separator("c:\\m\\"), CString("c:\\m\\"));
    EXPECT_EQ(vorn::folder_with_separator(""), CString());
}

TEST(TypedArgs, AFileNameWithAFolderOfItsOwnMovesTheFolder) {
    struct Case {
        const char* typed;
        const char* folder;
        const char* name;
    } cases[] = {
        {"report.txt", "/model/", "report.txt"},
        {"/tmp/out/report.txt", "/tmp/out/", "report.txt"},
        {"sub/report.txt", "sub/", "report.txt"},
    };
    // Folder and name start from earlier values to show what is replaced. A bare "report.txt"
    // keeps "/model/", while "sub/report.txt" gives "sub/", not "/model/sub/": the typed folder
    // replaces the old one and is not joined to it.
    for (const Case& c : cases) {
        CString folder = "/model/", name = "old.txt";
        vorn::take_file_arg(c.typed, folder, name);
        EXPECT_EQ(folder, CString(c.folder)) << c.typed;
        EXPECT_EQ(name, CString(c.name)) << c.typed;
    }
}
