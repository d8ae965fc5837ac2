#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "temp_dir.h"

extern char** environ;

namespace {

struct Result {
    int status = -1;
    std::string out, err;
};

// Runs talm with the test plug-in folder and a private profile.
Result talm(std::vector<std::string> args, const vorn_test::TempDir& dir, bool test_plugins = true) {
    std::vector<std::string> argv{TALM_EXE, "--profile", dir.file("talm.ini")};
    if (test_plugins) {
        argv.push_back("--plugin-dir");
        argv.push_back(TALM_TEST_PLUGIN_DIR);
    }
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    Result r;
    if (posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), environ) == 0) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = vorn_test::read_bytes(out);
    r.err = vorn_test::read_bytes(err);
    return r;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST(Talm, ListsTheCommandsOfTheLoadedPlugins) {
    vorn_test::TempDir dir;
    Result r = talm({"--list-commands"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "CKTUI_Member_TalmTest")) << r.out;
    EXPECT_TRUE(contains(r.out, "talm.test.ask  (CCmd3_TalmTest_Ask, CKTUI_Member_TalmTest, TalmTest.htm)")) << r.out;
    EXPECT_TRUE(contains(r.out, "commands: 3")) << r.out;
    // The other 19 libraries of the start-up list are reported once, in list order.
    EXPECT_TRUE(contains(r.err, "[message] NG: 19 lost modules\n*** KTDLL_Import_Cmd.dll\n*** KTDLL_Export_Cmd.dll\n"))
        << r.err;
    EXPECT_EQ(r.err.find("lost modules"), r.err.rfind("lost modules"));
}

TEST(Talm, RunsCommandsInOrderWithTheirArgumentsAndAnswers) {
    vorn_test::TempDir dir;
    Result yes = talm({"--answer", "yes", "--run", "talm.test.ask first", "--run", "TALM.TEST.ASK second"}, dir);
    EXPECT_EQ(yes.status, 0) << yes.err;
    EXPECT_EQ(yes.out, "yes first\nyes second\n");
    EXPECT_TRUE(contains(yes.err, "[message] continue?\n[answer] yes\n")) << yes.err;

    Result no = talm({"--answer", "no", "--run", "CCmd3_TalmTest_Ask by class"}, dir);
    EXPECT_EQ(no.status, 0) << no.err;
    EXPECT_EQ(no.out, "no by class\n");
}

TEST(Talm, FailedOrUnknownCommandStopsWithStatusOne) {
    vorn_test::TempDir dir;
    Result failed = talm({"--answer", "yes", "--run", "talm.test.fail", "--run", "talm.test.ask never"}, dir);
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(contains(failed.err, "NG: the test command fails")) << failed.err;
    EXPECT_FALSE(contains(failed.out, "never"));

    Result unknown = talm({"--run", "no.such.command"}, dir);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_TRUE(contains(unknown.err, "no.such.command")) << unknown.err;
}

TEST(Talm, ScriptAnswersADialog) {
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("s.txt"),
                           "# set the number of stories and apply\n"
                           "run talm.test.grid\n"
                           "set 樓層數=12\n"
                           "press 200\n"
                           "set 樓層數=999\n");
    Result r = talm({"--script", dir.file("s.txt")}, dir);
    EXPECT_EQ(r.out, "floors=12\n");
    // 999 lies outside the row's limits: refused, naming the script line.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(contains(r.err, "line 5")) << r.err;
}

TEST(Talm, UsageErrorsExitWithTwo) {
    vorn_test::TempDir dir;
    EXPECT_EQ(talm({"--no-such-option"}, dir).status, 2);
    EXPECT_EQ(talm({"--answer", "maybe"}, dir).status, 2);
    EXPECT_EQ(talm({"--script", dir.file("missing.txt")}, dir).status, 2);
    Result help = talm({"--help"}, dir);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(contains(help.out, "--list-commands"));
}

TEST(Talm, PrintsTheTreeOfTheNewBuilding) {
    vorn_test::TempDir dir;
    Result r = talm({"--print-tree"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Building\n"
              "  Materials 0\n"
              "  Floors 0\n"
              "  Frames 0\n"
              "  Joints 0\n"
              "  Frame Sections 0\n"
              "  Shell Sections 0\n"
              "  梁配筋圖\n"
              "  柱配筋圖\n"
              "  工作平面 0\n"
              "  Else 0\n");
}
