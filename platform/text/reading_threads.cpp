#include "reading_threads.h"

#include <algorithm>
#include <cstdlib>
#include <thread>

size_t vorn::reading_threads(size_t items, size_t few) {
    if (const char* set = std::getenv("VORN_READ_THREADS"); set && *set) {
        char* end = nullptr;
        const long n = std::strtol(set, &end, 10);
        if (end && *end == '\0' && n >= 1) return static_cast<size_t>(std::min<long>(n, 8));
    }
    if (items < few) return 1;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores, 1, 8);
}
