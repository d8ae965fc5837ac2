// The profile snapshot answers every key as ini_read does, from the file as
// it was when it was taken.
#include <gtest/gtest.h>

#include <string>

#include "KTUI_profile.h"
#include "profile_snapshot.h"
#include "temp_dir.h"
#include "text_codec.h"
#include "ui_test_support.h"

namespace {

using ui_test::UiTest;
using vorn_test::write_bytes;

class ProfileSnapshotTest : public UiTest {};

TEST_F(ProfileSnapshotTest, AnswersAsIniReadDoes) {
    const std::string utf8 = m_dir->file("utf8.ini");
    // The text gathers what could make two readers differ: CRLF line ends, a semicolon and a
    // second "=" inside values, an empty value, tabs around a value, and a key and a section given
    // twice.
    write_bytes(utf8,
                "; a comment\r\n"
                "[General]\r\n"
                "Name = Tower A ; east wing\r\n"
                "Formula=a=b+c\r\n"
                "Empty=\r\n"
                "name=a second key of the same name is not read\r\n"
                "[樓層]\r\n"
                "高度=\t320\t\r\n"
                "[general]\r\n"
                "Other=a second section of the same name is not read\r\n");
    const std::string big5 = m_dir->file("big5.ini");
    write_bytes(big5, vorn::utf8_to_cp950("[樓層]\n名稱=一樓\n"));
    struct Case {
        const std::string* file;
        const char* section;
        const char* key;
        const char* def;
    } cases[] = {
        {&utf8, "GENERAL", "name", "x"},   {&utf8, "general", "FORMULA", "x"}, {&utf8, "General", "Empty", "x"},
        {&utf8, "General", "Missing", "d"}, {&utf8, "General", "Other", "d"},   {&utf8, "Nowhere", "Name", "d"},
        {&utf8, "樓層", "高度", ""},        {&utf8, "General", "Missing", nullptr}, {&big5, "樓層", "名稱", ""},
        {&big5, "樓層", "高度", "none"},
    };
    // Both snapshots are taken once, before the loop, and answer all its cases.
    const vorn::Profile_Snapshot a(utf8.c_str()), b(big5.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.file + " " + c.section + "/" + c.key);
        const vorn::Profile_Snapshot& s = c.file == &utf8 ? a : b;
        // ini_read gives the expected answer, so the two readers are held to each other, a null
        // default included. The fixed values after the loop are needed as well, since both could
        // be wrong in the same way.
        EXPECT_EQ(s.read(c.section, c.key, c.def), ini_read(c.section, c.key, c.def, c.file->c_str()));
    }
    EXPECT_EQ(a.read("樓層", "高度"), "320");
    EXPECT_EQ(b.read("樓層", "名稱"), "一樓");
    // A file that is not there makes a usable snapshot that answers with the defaults.
    const vorn::Profile_Snapshot missing(m_dir->file("missing.ini").c_str());
    EXPECT_EQ(missing.read("General", "Name", "dflt"), "dflt");
}

TEST_F(ProfileSnapshotTest, KeepsTheFileAsItWasWhenTaken) {
    const std::string file = m_dir->file("data.ini");
    write_bytes(file, "[ROWS]\ncount=2\nN1=a\nN2=b\n");
    const vorn::Profile_Snapshot s(file.c_str());
    // Rewritten between two keys of a read: the read still sees one file.
    write_bytes(file, "[ROWS]\ncount=3\nN1=x\nN2=y\nN3=z\n");
    // Shows that the new content is on disk and that a direct read sees it, so the old answers
    // below come from the snapshot.
    EXPECT_EQ(ini_read("ROWS", "count", "", file.c_str()), "3");
    EXPECT_EQ(s.read("ROWS", "count"), "2");
    EXPECT_EQ(s.read("ROWS", "N2"), "b");
    // N3 exists only in the rewritten file. Mixing the new count of 3 with the old rows would ask
    // for a row the old file does not have.
    EXPECT_EQ(s.read("ROWS", "N3", "none"), "none");
}

}  // namespace
