// Replacing files: complete content or none, protected files refused, no
// temporary file left by a killed save, links written through, devices and
// FIFOs refused, a full disk or a folder without write right failing the
// save with the old file kept.
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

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

// A save through a symbolic link replaces the file the link points to (a
// link to a link, a relative or an absolute one, one to a file not there
// yet); the link stays a link and the temporary file was beside the target.
TEST(AtomicWrite, ALinkIsWrittenThrough) {
    vorn_test::TempDir dir;
    std::filesystem::create_directory(dir.path() / "data");
    std::filesystem::create_directory(dir.path() / "out");
    const std::string real = dir.file("data/model.TALM");
    write_bytes(real, "old");
    std::filesystem::create_symlink("../data/model.TALM", dir.path() / "out/relative.TALM");
    std::filesystem::create_symlink(real, dir.path() / "out/absolute.TALM");
    std::filesystem::create_symlink("relative.TALM", dir.path() / "out/chain.TALM");
    std::filesystem::create_symlink("../data/new.TALM", dir.path() / "out/dangling.TALM");
    for (const char* link : {"relative.TALM", "absolute.TALM", "chain.TALM"}) {
        SCOPED_TRACE(link);
        std::string error;
        ASSERT_TRUE(vorn::write_file_atomically(dir.path() / "out" / link, link, &error)) << error;
        EXPECT_EQ(read_bytes(real), link);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "out" / link));
    }
    std::string error;
    ASSERT_TRUE(vorn::write_file_atomically(dir.path() / "out/dangling.TALM", "new", &error)) << error;
    EXPECT_EQ(read_bytes(dir.file("data/new.TALM")), "new");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "out/dangling.TALM"));
    EXPECT_EQ(names_in(dir.path() / "data"), (std::set<std::string>{"model.TALM", "new.TALM"}));
    EXPECT_EQ(names_in(dir.path() / "out"),
              (std::set<std::string>{"relative.TALM", "absolute.TALM", "chain.TALM", "dangling.TALM"}));

    // A loop of links is refused, naming the path.
    std::filesystem::create_symlink("loop-b", dir.path() / "loop-a");
    std::filesystem::create_symlink("loop-a", dir.path() / "loop-b");
    EXPECT_FALSE(vorn::write_file_atomically(dir.file("loop-a"), "x", &error));
    EXPECT_NE(error.find(dir.file("loop-a")), std::string::npos) << error;
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "loop-a"));
}

// A FIFO or a device node, named or behind a link, is refused: never opened
// (a FIFO would hang the save), never replaced by a plain file. The device
// is a null device made in the test folder, never one of the system's.
TEST(AtomicWrite, DevicesAndFifosAreRefused) {
    vorn_test::TempDir dir;
    ASSERT_EQ(::mkfifo(dir.file("fifo").c_str(), 0644), 0);
    std::filesystem::create_symlink("fifo", dir.path() / "fifo-link");
    std::vector<std::pair<std::string, std::string>> cases{{"fifo", "a FIFO"}, {"fifo-link", "a FIFO"}};
    if (::mknod(dir.file("null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        std::filesystem::create_symlink("null", dir.path() / "null-link");
        cases.insert(cases.end(), {{"null", "a device"}, {"null-link", "a device"}});
    }
    for (const auto& [name, kind] : cases) {
        SCOPED_TRACE(name);
        const std::string path = dir.file(name);
        const auto before = std::filesystem::symlink_status(path).type();
        std::string error;
        EXPECT_FALSE(vorn::write_file_atomically(path, "new", &error));
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(kind), std::string::npos) << error;
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), before);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path() / "fifo"));
}

// Runs the save in a child process made for it (its limits and rights its
// own) and answers the save's error; "" when it succeeded.
std::string save_in_child(const std::function<void()>& prepare, const std::string& path, const std::string& bytes) {
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0) return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipe_fds[0]);
        prepare();
        std::string error;
        if (vorn::write_file_atomically(path, bytes, &error)) error.clear();
        else if (error.empty()) error = "failed without a message";
        (void)!::write(pipe_fds[1], error.data(), error.size());
        ::_exit(0);
    }
    ::close(pipe_fds[1]);
    std::string error;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;) error.append(buffer, static_cast<size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child did not finish";
    return error;
}

// A full disk (the file size limit, and a small tmpfs where the machine
// lets a test mount one) and a folder without write right fail the save,
// named, through a link too; the old file stays whole and nothing is left
// beside it.
TEST(AtomicWrite, AFullDiskOrAReadOnlyFolderFailsTheSaveAndKeepsTheOldFile) {
    vorn_test::TempDir dir;
    const std::string old(3000, 'o');
    const std::string big(20000, 'n');
    const std::string path = dir.file("report.txt");
    write_bytes(path, old);
    std::filesystem::create_symlink("report.txt", dir.path() / "link.txt");
    const auto full = [] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    };
    for (const char* name : {"report.txt", "link.txt"}) {
        SCOPED_TRACE(name);
        const std::string error = save_in_child(full, dir.file(name), big);
        EXPECT_NE(error.find(dir.file(name)), std::string::npos) << error;
        EXPECT_NE(error.find("File too large"), std::string::npos) << error;
        EXPECT_EQ(read_bytes(path), old);
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"report.txt", "link.txt"}));
    }

    // A folder its user may not write into (root may: the save runs as nobody).
    std::filesystem::create_directory(dir.path() / "locked");
    const std::string locked = dir.file("locked/report.txt");
    write_bytes(locked, old);
    ::chmod(locked.c_str(), 0666);
    ::chmod(dir.path().c_str(), 0755);
    ::chmod((dir.path() / "locked").c_str(), 0555);
    const auto as_user = [] {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    };
    const std::string denied = save_in_child(as_user, locked, "new");
    ::chmod((dir.path() / "locked").c_str(), 0755);
    EXPECT_NE(denied.find(locked), std::string::npos) << denied;
    EXPECT_NE(denied.find("Permission denied"), std::string::npos) << denied;
    EXPECT_EQ(read_bytes(locked), old);
    EXPECT_EQ(names_in(dir.path() / "locked"), std::set<std::string>{"report.txt"});

    // A real full disk: a 64 KB tmpfs in a mount namespace of a child's own
    // (4: the machine lets no test mount one).
    const std::string mounted = dir.file("small");
    std::filesystem::create_directory(mounted);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", mounted.c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(4);
        const std::string file = mounted + "/report.txt";
        write_bytes(file, old);
        std::string error;
        const bool saved = vorn::write_file_atomically(file, std::string(200000, 'n'), &error);
        const bool kept = read_bytes(file) == old && names_in(mounted) == std::set<std::string>{"report.txt"};
        const bool said = error.find(file) != std::string::npos && error.find("No space left") != std::string::npos;
        ::_exit(saved ? 1 : !kept ? 2 : !said ? 3 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 4) GTEST_SKIP() << "no tmpfs may be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: saved, 2: the old file changed, 3: the error names no file or reason";
}

}  // namespace

