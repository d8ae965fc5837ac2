// Replacing files: complete content or none, protected files refused, no
// temporary file left by a killed save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>

#include "atomic_write.h"
#include "temp_dir.h"

namespace {

using vorn_test::read_bytes;
using vorn_test::write_bytes;

std::set<std::string> names_in(const std::filesystem::path& dir) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

TEST(AtomicWrite, ReplacesTheContentAndKeepsThePermissions) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.TALM");
    write_bytes(path, "old");
    ::chmod(path.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(vorn::write_file_atomically(path, "new content", &error)) << error;
    EXPECT_EQ(read_bytes(path), "new content");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"model.TALM"});
}

// Bytes written over ones already written (a count filled in after its
// records) land in place; past the end is refused and drops the content. A
// content of several megabytes, whose first parts go to disk while the rest
// is written, commits whole.
TEST(AtomicWrite, WritesOverWrittenBytesAndCommitsLargeContentWhole) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.txt");
    write_bytes(path, "old");
    std::string error;
    std::string expected;
    {
        vorn::AtomicFile file;
        ASSERT_TRUE(file.open(path, &error)) << error;
        ASSERT_TRUE(file.write("xxxxx rows\n", 11, &error)) << error;
        expected = "   42 rows\n";
        const std::string row(1000, 'r');
        for (int i = 0; i < 5000; ++i) {  // 5 MB
            ASSERT_TRUE(file.write(row.data(), row.size(), &error)) << error;
            expected += row;
        }
        ASSERT_TRUE(file.write_at(0, "   42", 5, &error)) << error;
        ASSERT_TRUE(file.write_at(expected.size() - 2, "RR", 2, &error)) << error;
        expected.replace(expected.size() - 2, 2, "RR");
        ASSERT_TRUE(file.commit(&error)) << error;
    }
    EXPECT_EQ(read_bytes(path), expected);

    vorn::AtomicFile file;
    ASSERT_TRUE(file.open(path, &error)) << error;
    ASSERT_TRUE(file.write("abc", 3, &error)) << error;
    EXPECT_FALSE(file.write_at(2, "xy", 2, &error));
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_FALSE(file.is_open());
    EXPECT_EQ(read_bytes(path), expected);
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"model.txt"});
}

size_t open_files() {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) ++n;
    return n;
}

// The replaced file is let go after the save (on a thread of its own): many
// saves leave no file open.
TEST(AtomicWrite, ReplacedFilesAreLetGo) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.txt");
    write_bytes(path, "old");
    const size_t before = open_files();
    std::string error;
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(vorn::write_file_atomically(path, std::to_string(i), &error)) << error;
    EXPECT_EQ(read_bytes(path), "19");
    for (int wait = 0; wait < 200 && open_files() > before; ++wait) ::usleep(10000);
    EXPECT_EQ(open_files(), before);
}

TEST(AtomicWrite, ARefusedTargetKeepsItsContent) {
    vorn_test::TempDir dir;
    const std::string read_only = dir.file("read-only.TALM");
    write_bytes(read_only, "protected");
    ::chmod(read_only.c_str(), 0444);
    std::filesystem::create_directory(dir.path() / "folder.TALM");
    const struct {
        std::string path;
        const char* why;
    } cases[] = {
        {read_only, "the file is read-only"},
        {dir.file("folder.TALM"), "Is a directory"},
        {dir.file("no-folder/model.TALM"), "No such file or directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string error;
        EXPECT_FALSE(vorn::write_file_atomically(c.path, "new", &error));
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
    }
    EXPECT_EQ(read_bytes(read_only), "protected");
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"folder.TALM", "read-only.TALM"}));
}

TEST(AtomicWrite, ContentNeverCommittedLeavesNothingBehind) {
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.TALM");
    write_bytes(path, "old");
    {
        vorn::AtomicFile file;
        ASSERT_TRUE(file.open(path));
        ASSERT_TRUE(file.write("half", 4));
    }
    EXPECT_EQ(read_bytes(path), "old");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"model.TALM"});

    // A save killed midway: nothing but the old file afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        vorn::AtomicFile file;
        if (file.open(path)) file.write("half of a model", 15);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    std::string error;
    ASSERT_TRUE(vorn::write_file_atomically(path, "saved again", &error)) << error;
    EXPECT_EQ(read_bytes(path), "saved again");
    EXPECT_EQ(names_in(dir.path()), std::set<std::string>{"model.TALM"});
}

TEST(AtomicWrite, StaleTemporaryFilesOfGoneProcessesAreCleared) {
    // Where the file system gives no unnamed files, a killed save leaves a
    // named one; the next save to the target clears those of gone processes.
    vorn_test::TempDir dir;
    const std::string path = dir.file("model.TALM");
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0) ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string stale = "model.TALM.tmp-" + std::to_string(gone) + "-abcdef";
    const std::string live = "model.TALM.tmp-" + std::to_string(::getpid()) + "-abcdef";
    const std::string other = "other.TALM.tmp-" + std::to_string(gone) + "-abcdef";
    for (const std::string& name : {stale, live, other}) write_bytes(dir.file(name), "x");
    ASSERT_TRUE(vorn::write_file_atomically(path, "new"));
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"model.TALM", live, other}));
}

}  // namespace
