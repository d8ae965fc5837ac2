#include "reading_threads.h"

#include "held_calls.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <mutex>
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

namespace {

// Threads kept for on_threads: started when first needed and parked between
// calls, so a command of several phases starts its threads once, and a call
// never waits for a thread that the machine has not yet run: the works are
// taken one by one by whichever thread is free, the caller included. One
// call uses the pool at a time; a call made meanwhile (from another thread,
// or from within a work) starts threads of its own. The pool keeps no more
// threads than the machine has cores, the caller's included: more would only
// take turns on them, and every later call would wake them all.
class WorkPool {
public:
    static WorkPool& get() {
        static WorkPool pool;
        return pool;
    }
    ~WorkPool() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }
    // Runs run(0) here, then run(1) .. run(count - 1) on the pool's threads
    // and here, and returns when all have ended; false (nothing run) when
    // the pool is in use. run must not throw.
    bool try_run(size_t count, const std::function<void(size_t)>& run) {
        std::unique_lock<std::mutex> busy(m_busy, std::try_to_lock);
        if (!busy.owns_lock()) return false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // A thread that cannot start leaves its share to the others.
            try {
                while (m_threads.size() + 1 < std::min(count, m_most)) m_threads.emplace_back([this] { serve(); });
            } catch (...) {
            }
            m_job = &run;
            m_count = count;
            m_next.store(1);
            ++m_generation;
        }
        // Only as many threads as the call has works for the others.
        if (count - 1 >= m_threads.size())
            m_wake.notify_all();
        else
            for (size_t k = 1; k < count; ++k) m_wake.notify_one();
        run(0);
        take(run);
        std::unique_lock<std::mutex> lock(m_mutex);
        m_finished.wait(lock, [this] { return m_active == 0; });
        m_job = nullptr;
        return true;
    }

private:
    static constexpr size_t MOST_THREADS = 64;
    WorkPool() : m_most(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, MOST_THREADS)) {}

    void take(const std::function<void(size_t)>& run) {
        for (size_t i; (i = m_next.fetch_add(1)) < m_count;) run(i);
    }
    void serve() {
        std::unique_lock<std::mutex> lock(m_mutex);
        uint64_t seen = m_generation;
        for (;;) {
            m_wake.wait(lock, [&] { return m_stop || m_generation != seen; });
            if (m_stop) return;
            seen = m_generation;
            // A call that ended before this thread woke is not joined.
            if (!m_job) continue;
            const std::function<void(size_t)>& run = *m_job;
            ++m_active;
            lock.unlock();
            take(run);
            lock.lock();
            if (--m_active == 0) m_finished.notify_all();
        }
    }

    const size_t m_most;  // threads at most, the caller's included
    std::mutex m_busy;    // held by the call that uses the pool
    std::mutex m_mutex;
    std::condition_variable m_wake, m_finished;
    std::vector<std::thread> m_threads;
    const std::function<void(size_t)>* m_job = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    size_t m_active = 0;  // threads taking works of the current call
    uint64_t m_generation = 0;
    bool m_stop = false;
};

// Each work's message boxes held and its exception caught while it runs;
// afterwards the boxes shown and the first exception thrown, in work order.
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

void vorn::on_threads(size_t threads, const std::function<void(size_t)>& work) {
    threads = std::max<size_t>(threads, 1);
    if (threads == 1) {
        work(0);
        return;
    }
    // What a work asks of the user is shown here afterwards, in work order.
    HeldWorks works(threads);
    const std::function<void(size_t)> guarded = [&](size_t t) { works.run(t, work); };
    if (!WorkPool::get().try_run(threads, guarded)) {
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

void vorn::on_threads_in_turn(size_t works, size_t threads, const std::function<void(size_t)>& work) {
    HeldWorks held(works);
    std::atomic<size_t> next{0};
    on_threads(std::min(works, threads), [&](size_t) {
        for (size_t w; (w = next.fetch_add(1)) < works;) held.run(w, work);
    });
    held.finish();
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
