#pragma once
// VORN_READ_THREADS set for a scope (the number of threads large inputs are
// read on), restored on leaving.
#include <cstdlib>
#include <string>

namespace vorn_test {

struct reading_threads_scope {
    explicit reading_threads_scope(const char* threads) {
        if (const char* v = std::getenv("VORN_READ_THREADS")) {
            had = true;
            old = v;
        }
        setenv("VORN_READ_THREADS", threads, 1);
    }
    ~reading_threads_scope() {
        if (had)
            setenv("VORN_READ_THREADS", old.c_str(), 1);
        else
            unsetenv("VORN_READ_THREADS");
    }
    reading_threads_scope(const reading_threads_scope&) = delete;
    reading_threads_scope& operator=(const reading_threads_scope&) = delete;
    std::string old;
    bool had = false;
};

}  // namespace vorn_test
