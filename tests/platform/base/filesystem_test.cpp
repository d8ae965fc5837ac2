// The registry of file settings and its profile hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "CVORN_Error.h"
#include "CVORN_FileSystem.h"

namespace {

// Runs the registry of file settings against a profile held in memory, a static map that fake_read
// and fake_write share. The registry is reached through get() and its hooks are static, so the
// fixture clears both around each test. Values start as the items' defaults, are replaced by
// loading from the profile, and go back to it on saving.
std::map<std::string, std::string>& fake_profile() {
    static std::map<std::string, std::string> p;
    return p;
}

std::string profile_key(const char* section, const char* key) {
    std::string k = std::string(section) + "/" + key;
    // Lower case makes keys match whatever their case: "FILES" and "Path.Other" give
    // "files/path.other". The cast is needed because tolower is undefined for negative char
    // values, such as UTF-8 bytes.
    for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return k;
}

CString fake_read(const char* section, const char* key, const char* default_value) {
    auto it = fake_profile().find(profile_key(section, key));
    return it == fake_profile().end() ? CString(default_value) : CString(it->second);
}

void fake_write(const char* section, const char* key, const char* value) {
    fake_profile()[profile_key(section, key)] = value;
}

class FileSystemTest : public testing::Test {
protected:
    void SetUp() override {
        fake_profile().clear();
        CVORN_FileSystem::set_profile_functions(nullptr, nullptr);
        ASSERT_EQ(fs.init_data(nullptr), 1);
    }
    void TearDown() override {
        CVORN_FileSystem::set_profile_functions(nullptr, nullptr);
        fs.init_data(nullptr);
    }

    CVORN_FileSystem& fs = CVORN_FileSystem::get();
};

TEST_F(FileSystemTest, ExecutableDirectoryIsTheFolderOfTheRunningProgram) {
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(fs.inq_EXE_Directory(), exe.parent_path().string());
    EXPECT_NE(fs.inq_EXE_Directory().Right(1), "/");
}

TEST_F(FileSystemTest, ItemsTakeTheirValuesFromTheProfile) {
    fs.add_FileItem(CVORN_FileItem(1, "模版檔目錄", "", "", "files", "path.Template.folder", "/opt/vorn"));
    fs.add_FileItem(CVORN_FileItem(2, "other", "", "", "files", "path.Other", "x"));
    // The same number, 2, replaces the item, so the default expected further down is "y" and not
    // "x".
    EXPECT_EQ(fs.add_FileItem(CVORN_FileItem(2, "other", "", "", "files", "path.Other", "y")), 1);  // replaced

    // Without profile functions loading keeps the defaults and saving is refused.
    EXPECT_EQ(fs.profile_io_FileItems(0), 1);
    CVORN_FileItem item;
    ASSERT_EQ(fs.get_FileItem(1, item), 1);
    EXPECT_EQ(item.mo_Value, "/opt/vorn");
    {
        // The refused save makes one error report; the capture counts it and keeps it off stderr.
        CVORN_Error::Capture capture;
        EXPECT_EQ(fs.profile_io_FileItems(1), 0);
        EXPECT_EQ(capture.count(), 1u);
    }

    CVORN_FileSystem::set_profile_functions(fake_read, fake_write);
    fake_write("files", "path.Template.folder", "/home/me/templates");
    EXPECT_EQ(fs.profile_io_FileItems(0), 1);
    EXPECT_EQ(fs.inq_value("FILES", "Path.Template.Folder", ""), "/home/me/templates");
    EXPECT_EQ(fs.inq_value("files", "path.Other", ""), "y");
    EXPECT_EQ(fs.inq_value("files", "path.Unregistered", "dflt"), "dflt");
    // The name is still not registered, yet the new profile entry now wins over the default passed
    // in.
    fake_write("files", "path.Unregistered", "from profile");
    EXPECT_EQ(fs.inq_value("files", "path.Unregistered", "dflt"), "from profile");

    EXPECT_EQ(fs.profile_io_FileItems(1), 1);
    // Nothing wrote this key directly, so "y" can only have come from the save.
    EXPECT_EQ(fake_profile()[profile_key("files", "path.Other")], "y");
    EXPECT_EQ(fs.get_FileItem(3, item), 0);
}

}  // namespace
