#include "reading_threads.h"

#include "held_calls.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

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

void vorn::on_threads(size_t threads, const std::function<void(size_t)>& work) {
    threads = std::max<size_t>(threads, 1);
    if (threads == 1) {
        work(0);
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    // What a work asks of the user is shown here afterwards, in work order.
    std::vector<HeldCallList> held(threads);
    auto guarded = [&](size_t t) {
        try {
            run_holding(held[t], [&] { work(t); });
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> pool;
        try {
            pool.reserve(threads - 1);
            for (size_t t = 1; t < threads; ++t) pool.emplace_back(guarded, t);
        } catch (...) {
            // A thread that cannot start: its work is done here instead.
            for (size_t t = pool.size() + 1; t < threads; ++t) guarded(t);
        }
        guarded(0);
    }
    for (HeldCallList& calls : held) run_held(calls);
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

size_t vorn::read_in_parts(char* buf, size_t size, size_t parts,
                           const std::function<size_t(char*, size_t, size_t)>& read) {
    parts = std::max<size_t>(parts, 1);
    std::vector<size_t> got(parts, 0);
    on_threads(parts, [&](size_t p) {
        const size_t from = size * p / parts, to = size * (p + 1) / parts;
        while (from + got[p] < to) {
            const size_t n = read(buf + from + got[p], to - from - got[p], from + got[p]);
            if (n == 0) break;
            got[p] += n;
        }
    });
    size_t whole = 0;
    for (size_t p = 0; p < parts; ++p) {
        whole += got[p];
        if (whole < size * (p + 1) / parts) break;
    }
    return whole;
}
