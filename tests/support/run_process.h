#pragma once
// Runs a program of the build as a process, as a user runs it: stdin from
// /dev/null, stdout and stderr caught in files of a test folder.
#include <sys/resource.h>

#include <string>
#include <vector>

#include "temp_dir.h"

namespace vorn_test {

struct ProcessRun {
    int status = -1;  // the exit status, 128 + the signal, or -1 when it did not start
    std::string out, err;
};

// argv[0] is the program's path. A file size limit, when given, makes every
// larger write of the program fail as on a full disk.
ProcessRun run_process(std::vector<std::string> argv, const TempDir& dir, rlim_t file_size_limit = 0);

}  // namespace vorn_test
