#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "CKT_AdoMdbFile.h"
#include "model_heap.h"
#include "talm_runner.h"
#include "vorn_project_version.h"

namespace {

// The version block of the program: model files name the program that
// wrote them.
const bool g_version_block_registered = (vorn_register_version_block("", "talm"), true);

}  // namespace

int main(int argc, char** argv) {
    // The reader of an Access database for the program that started it (see
    // CKT_AdoMdbFile): its answer goes to the pipe on stdout.
    if (argc >= 2 && std::string(argv[1]) == "--read-mdb") {
        std::string answer;
        const int status = CKT_AdoMdbFile::reader_main(argc - 2, argv + 2, answer);
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        std::fflush(stdout);
        // No leak check or destructors: the answer is all the process is for.
        std::_Exit(status);
    }
    // Before the model is read: see model_heap.h.
    vorn::prepare_model_heap();
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // Without /proc the program's path is argv[0] only when it names a
    // folder: a bare name was found through PATH, and the current folder is
    // not the program's.
    if (ec) exe = std::string(argv[0]).find('/') != std::string::npos ? std::filesystem::absolute(argv[0])
                                                                  : std::filesystem::path();
    std::vector<std::string> args(argv + 1, argv + argc);
    const int status = talm::run(args, exe.parent_path(), std::cout, std::cerr);
#if defined(__SANITIZE_ADDRESS__)
    // The leak check runs when the process ends normally.
    return status;
#else
    // Everything the run keeps is written; ending here skips unloading the
    // plug-ins and the destructors of what the run left for the process end.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(nullptr);
    std::_Exit(status);
#endif
}
