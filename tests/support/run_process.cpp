/*
 * Starts a program with its standard streams redirected, waits for it and returns its status with
 * both captured outputs, passing the redirections as spawn file actions but the size limit by
 * inheritance from this process.
 */
#include "run_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

extern char** environ;

namespace vorn_test {

ProcessRun run_process(std::vector<std::string> argv, const TempDir& dir, rlim_t file_size_limit) {
    std::vector<char*> cargv;
    // The pointers refer into argv's own strings, so argv must stay unchanged until the spawn.
    for (auto& a : argv) cargv.push_back(a.data());
    cargv.push_back(nullptr);

    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    pid_t pid = 0;
    ProcessRun r;
    // The limit and the ignored signal pass to the child; this process
    // writes nothing while they hold.
    rlimit saved_limit{};
    getrlimit(RLIMIT_FSIZE, &saved_limit);
    // With the signal ignored, a write past the limit fails with an error instead of killing the
    // child.
    auto saved_signal = std::signal(SIGXFSZ, file_size_limit ? SIG_IGN : SIG_DFL);
    if (file_size_limit) {
        rlimit limit{file_size_limit, saved_limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int spawned = posix_spawn(&pid, cargv[0], &fa, nullptr, cargv.data(), environ);
    setrlimit(RLIMIT_FSIZE, &saved_limit);
    std::signal(SIGXFSZ, saved_signal);
    if (spawned == 0) {
        int ws = 0;
        waitpid(pid, &ws, 0);
        // An exit code passes unchanged, while death by signal 9 gives 137.
        r.status = WIFEXITED(ws) ? WEXITSTATUS(ws) : 128 + WTERMSIG(ws);
    }
    posix_spawn_file_actions_destroy(&fa);
    r.out = read_bytes(out);
    r.err = read_bytes(err);
    return r;
}

}  // namespace vorn_test
