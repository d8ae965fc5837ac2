// Times the text model file of a binary model file: writing it, and reading
// it back over the same model (indexing the sections included), each the
// best of five runs; and, for the same file, copying it and counting its
// lines in the same process, the raw baselines. The save syncs the file to
// disk before it replaces the old one, which `cp` does not: the copy synced
// the same way is timed too, so the two parts of the write can be told apart.
// The `cp` and `wc -l` commands themselves are timed as well, each run as a
// process of its own, the way the baselines are named and met at a prompt.
// The write is timed on one thread and on the default number of threads.
// With --reads N only the read is timed, the best of N (for profiling it).
//
//   bench_text_model_file model.TALM [folder for the files written] [--reads N]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_Building_text_threads.h"
#include "CKT_Building_update_threads.h"
#include "CKT_Joint_Locator.h"
#include "CKTUI_Manager.h"
#include "CKT_Database_Channel.h"
#include "CStdioFile.h"
#include "CVORN_Ctl_CStdioFile.h"

namespace {

double best_of(int runs, const std::function<void()>& f) {
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        f();
        best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

long count_lines(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> buf(1 << 16);
    long n = 0;
    while (in) {
        in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
        n += static_cast<long>(std::count(buf.data(), buf.data() + in.gcount(), '\n'));
    }
    return n;
}

// Runs a command (found on PATH) with its output thrown away; false when it
// could not be started or did not succeed.
bool run_command(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int started = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The best of runs of a command; 0 when it cannot be run.
double command_best_of(int runs, const std::vector<std::string>& args) {
    bool ran = true;
    const double best = best_of(runs, [&] { ran = ran && run_command(args); });
    return ran ? best : 0.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_text_model_file model.TALM [folder] [--reads N]\n");
        return 2;
    }
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const int reads_only = argc > 4 && std::string(argv[3]) == "--reads" ? std::max(1, std::atoi(argv[4])) : 0;
    const std::string text = (folder / "bench-model.txt").string();
    const std::string copy = (folder / "bench-copy.txt").string();

    // The modules set up as the program's start-up does (the members' display
    // names take their formats from it), on a fresh profile of the bench's
    // own so that no user's settings change what is timed.
    const std::string profile = (folder / "bench-profile.ini").string();
    std::filesystem::remove(profile);
    setenv("VORN_TALM_PROFILE", profile.c_str(), 1);
    CKTUI_Manager::get()->setup_members();

    CKT_Building building;
    CString model(argv[1]);
    if (!building.load_file(model)) return 1;
    // A full text file whatever the analysis program.
    if (building.get_database_channel()->get_program_id() == 0) building.get_database_channel()->set_program_id(6);

    const int threads = text_write_threads();
    set_text_write_threads(1);
    const double write_one = best_of(5, [&] { write_talm_file(building, text.c_str()); });
    set_text_write_threads(threads);
    const double write = best_of(5, [&] { write_talm_file(building, text.c_str()); });
    long lines = 0;
    auto read_once = [&] {
        CStdioFile file;
        if (!file.Open(text.c_str(), CFile::modeRead | CFile::typeText)) throw CString("cannot open");
        CVORN_Ctl_CStdioFile ctl;
        init_FileCtl(ctl, &file);
        ctl.scan_all_sections();
        building.read_talm(ctl);
    };
    // The members completed after the read on one thread, then on the default number.
    const int completing = update_threads();
    if (reads_only > 0) {
        const double read = best_of(reads_only, read_once);
        std::printf("read   %.4f s (best of %d)\n", read, reads_only);
        return 0;
    }
    set_update_threads(1);
    const double read_one = best_of(5, read_once);
    set_update_threads(completing);
    const double read = best_of(5, read_once);
    // The completion alone (the update pass the read ends with, with the
    // joint grid the read installs for it).
    CKT_Joint_Locator locator(building.get_JPoints(), 300.0);
    locator.install();
    set_update_threads(1);
    const double complete_one = best_of(5, [&] { building.update(); });
    set_update_threads(completing);
    const double complete = best_of(5, [&] { building.update(); });
    const double cp = best_of(5, [&] {
        std::filesystem::copy_file(text, copy, std::filesystem::copy_options::overwrite_existing);
    });
    const double cp_sync = best_of(5, [&] {
        std::filesystem::copy_file(text, copy, std::filesystem::copy_options::overwrite_existing);
        const int fd = ::open(copy.c_str(), O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    });
    const double wc = best_of(5, [&] { lines = count_lines(text); });
    const double cp_command = command_best_of(20, {"cp", text, copy});
    const double wc_command = command_best_of(20, {"wc", "-l", text});
    const auto size = std::filesystem::file_size(text);
    std::printf("file %s: %.1f MB, %ld lines\n", text.c_str(), static_cast<double>(size) / 1e6, lines);
    std::printf("write  %.3f s   cp     %.4f s   ratio %.0f\n", write, cp, write / cp);
    std::printf("write  %.3f s   cp + sync %.4f s   ratio %.1f\n", write, cp_sync, write / cp_sync);
    std::printf("write on 1 thread  %.3f s (%d threads: %.3f s)\n", write_one, threads, write);
    std::printf("read   %.3f s   wc -l  %.4f s   ratio %.0f\n", read, wc, read / wc);
    if (cp_command > 0 && wc_command > 0) {
        std::printf("write  %.3f s   `cp` command    %.4f s   ratio %.1f\n", write, cp_command, write / cp_command);
        std::printf("read   %.3f s   `wc -l` command %.4f s   ratio %.1f\n", read, wc_command, read / wc_command);
    }
    std::printf("read, members completed on 1 thread  %.3f s (%d threads: %.3f s)\n", read_one, completing, read);
    std::printf("members completed alone on 1 thread  %.3f s (%d threads: %.3f s)\n", complete_one, completing,
                complete);
    std::filesystem::remove(copy);
    return 0;
}
