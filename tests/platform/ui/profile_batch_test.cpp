// Many keys written in one batch: reads see them at once, the file is
// replaced once when the batch closes, with the same content key-by-key
// writes give; a file that cannot be written keeps what it had.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "KTUI_profile.h"
#include "temp_dir.h"
#include "text_codec.h"
#include "ui_test_support.h"

namespace {

using ui_test::UiTest;
using vorn_test::read_bytes;
using vorn_test::write_bytes;

const char* const kStart = "; by hand\n[General]\nName=Tower A\n\n[Other]\nx=1\n";

ino_t inode(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The same writes as a settings object's save: changed keys, new keys of a
// section, new sections, a removed key.
void write_settings(const std::string& file) {
    const char* f = file.c_str();
    ASSERT_EQ(ini_write("General", "Name", f, "%s", "Tower B"), 1);
    for (int i = 0; i < 50; ++i) {
        ASSERT_EQ(ini_write("General", ("k" + std::to_string(i)).c_str(), f, "%d", i * i), 1);
        ASSERT_EQ(ini_write(("S" + std::to_string(i % 7)).c_str(), "v", f, "%d", i), 1);
    }
    const double pt[3] = {1.5, 2, -3};
    ASSERT_EQ(ini_writePt("Points", "p", pt, 3, "%.1lf", f), 1);
    ASSERT_EQ(ini_write_ifndef(f, "General", "Name", "not written"), 0);
    ASSERT_EQ(WritePrivateProfileStringKT("Other", "x", nullptr, f), TRUE);
}

class ProfileBatchTest : public UiTest {};

TEST_F(ProfileBatchTest, TheFileIsReplacedOnceWithWhatKeyByKeyWritesGive) {
    const std::string single = m_dir->file("single.ini"), batched = m_dir->file("batched.ini");
    write_bytes(single, kStart);
    write_bytes(batched, kStart);
    write_settings(single);

    const ino_t before = inode(batched);
    {
        vorn::ProfileBatch batch;
        write_settings(batched);
        // Nothing on disk yet; every read answers the written values.
        EXPECT_EQ(inode(batched), before);
        EXPECT_EQ(read_bytes(batched), kStart);
        EXPECT_EQ(ini_read("general", "NAME", "", batched.c_str()), "Tower B");
        EXPECT_EQ(ini_read("General", "k49", "", batched.c_str()), "2401");
        EXPECT_EQ(ini_read("Other", "x", "gone", batched.c_str()), "gone");
        {
            // A batch inside another writes nothing when it closes.
            vorn::ProfileBatch inner;
            ASSERT_EQ(ini_write("S0", "w", batched.c_str(), "%s", "inner"), 1);
            EXPECT_TRUE(inner.close());
        }
        EXPECT_EQ(read_bytes(batched), kStart);
        ASSERT_EQ(WritePrivateProfileStringKT("S0", "w", nullptr, batched.c_str()), TRUE);
        EXPECT_TRUE(batch.close());
        EXPECT_TRUE(batch.close()) << "closing twice writes once";
    }
    EXPECT_NE(inode(batched), before);
    EXPECT_EQ(read_bytes(batched), read_bytes(single));
    // Read back from the file, not from what the batch held.
    write_bytes(batched, read_bytes(single) + "[Late]\nz=9\n");
    EXPECT_EQ(ini_read("Late", "z", "", batched.c_str()), "9");
}

TEST_F(ProfileBatchTest, WhatCannotBeWrittenLeavesTheFileAsItWas) {
    // A code page 950 file: a character it cannot hold refuses that write at
    // once, the others of the batch reach the file.
    const std::string big5 = m_dir->file("big5.ini");
    write_bytes(big5, vorn::utf8_to_cp950("[樓層]\n名稱=一樓\n"));
    // A file in no known encoding is neither read nor written over.
    const std::string odd = m_dir->file("odd.ini");
    const std::string odd_bytes = "[A]\nk=\xFF\xFF\x80\n";
    write_bytes(odd, odd_bytes);
    // A file whose folder is missing cannot be written when the batch closes.
    const std::string lost = m_dir->file("no/such/folder/x.ini");
    {
        vorn::ProfileBatch batch;
        EXPECT_EQ(ini_write("樓層", "名稱", big5.c_str(), "%s", "😀"), 0);
        EXPECT_EQ(ini_write("樓層", "名稱", big5.c_str(), "%s", "二樓"), 1);
        EXPECT_EQ(ini_write("A", "k", odd.c_str(), "1"), 0);
        EXPECT_EQ(ini_write("General", "k", lost.c_str(), "1"), 1);
        EXPECT_EQ(ini_read("General", "k", "", lost.c_str()), "1");
        EXPECT_FALSE(batch.close());
    }
    EXPECT_EQ(read_bytes(big5), vorn::utf8_to_cp950("[樓層]\n名稱=二樓\n"));
    EXPECT_EQ(read_bytes(odd), odd_bytes);
    EXPECT_EQ(ini_read("General", "k", "none", lost.c_str()), "none");
    // Outside a batch a write goes to the file at once, as before.
    ASSERT_EQ(ini_write("樓層", "名稱", big5.c_str(), "%s", "三樓"), 1);
    EXPECT_EQ(read_bytes(big5), vorn::utf8_to_cp950("[樓層]\n名稱=三樓\n"));
}

}  // namespace
