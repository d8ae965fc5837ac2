#include "reading_threads.h"

#include "held_calls.h"
#include "work_pool.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <thread>
#include <vector>

size_t vorn::reading_threads(size_t items, size_t few) {
    // A value refused here was said when the program started (talm stops on
    // it); the reading goes on with the machine's threads.
    std::string refused;
    if (const size_t asked = threads_asked("VORN_READ_THREADS", refused)) return asked;
    if (items < few) return 1;
    const unsigned cores = std::thread::hardware_concurrency();
    return std::clamp<size_t>(cores, 1, 8);
}

size_t vorn::threads_asked(const char* variable, std::string& refused) {
    refused.clear();
    const char* set = std::getenv(variable);
    if (!set || !*set) return 0;
    // Digits only: a sign, a space or a fraction is not a count of threads.
    const std::string value(set);
    const bool digits = value.find_first_not_of("0123456789") == std::string::npos;
    if (!digits || value.find_first_not_of('0') == std::string::npos) {
        refused = std::string(variable) + "=" + value + ": not a positive number of threads";
        return 0;
    }
    // Past eight the count is eight, however many digits it has.
    const std::string lead = value.substr(value.find_first_not_of('0'));
    if (lead.size() > 2) return 8;
    size_t n = 0;
    for (char c : lead) n = n * 10 + static_cast<size_t>(c - '0');
    return std::min<size_t>(n, 8);
}

namespace {

// Each work's reports and message boxes held and its exception caught while
// it runs; afterwards they are made and the first exception thrown, in work
// order.
class HeldWorks {
public:
    explicit HeldWorks(size_t works) : m_errors(works), m_held(works) {}
    void run(size_t w, const std::function<void(size_t)>& work) {
        try {
            vorn::run_holding(m_held[w], [&] { work(w); });
        } catch (...) {
            m_errors[w] = std::current_exception();
        }
    }
    void finish() {
        for (vorn::HeldCallList& calls : m_held) vorn::run_held(calls);
        for (const std::exception_ptr& e : m_errors)
            if (e) std::rethrow_exception(e);
    }

private:
    std::vector<std::exception_ptr> m_errors;
    std::vector<vorn::HeldCallList> m_held;
};

}  // namespace

namespace {

void (*g_begin_side_by_side)() = nullptr;
void (*g_end_side_by_side)() = nullptr;

// The hooks around one call, also when a work throws.
struct Side_By_Side {
    Side_By_Side() {
        if (g_begin_side_by_side) g_begin_side_by_side();
    }
    ~Side_By_Side() {
        if (g_end_side_by_side) g_end_side_by_side();
    }
    Side_By_Side(const Side_By_Side&) = delete;
    Side_By_Side& operator=(const Side_By_Side&) = delete;
};

}  // namespace

void vorn::set_side_by_side_hooks(void (*begin)(), void (*end)()) {
    g_begin_side_by_side = begin;
    g_end_side_by_side = end;
}

void vorn::on_threads(size_t threads, const std::function<void(size_t)>& work) {
    threads = std::max<size_t>(threads, 1);
    if (threads == 1) {
        work(0);
        return;
    }
    const Side_By_Side hooks;
    // What a work asks of the user is shown here afterwards, in work order.
    HeldWorks works(threads);
    const std::function<void(size_t)> guarded = [&](size_t t) { works.run(t, work); };
    if (!vorn::WorkPool::shared().try_run(threads, guarded)) {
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
    works.finish();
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
