#include "reading_threads.h"

#include "held_calls.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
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

// The futex calls the pool parks and wakes its threads with: waiting on a
// word needs no mutex, and a wake-up names how many threads it wakes.
static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t) && std::atomic<uint32_t>::is_always_lock_free);

// Parks the calling thread while `word` holds `seen` (it may also return early).
void park_while(std::atomic<uint32_t>& word, uint32_t seen) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, seen, nullptr, nullptr, 0);
}

// Wakes at most `threads` threads parked on `word`.
void wake_parked(std::atomic<uint32_t>& word, size_t threads) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE,
            static_cast<int>(std::min<size_t>(threads, INT_MAX)), nullptr, nullptr, 0);
}

// Threads kept for on_threads: started when first needed and parked between
// calls, so a command of several phases starts its threads once, and a call
// never waits for a thread that the machine has not yet run: the works are
// taken one by one by whichever thread is free, the caller included. One
// call uses the pool at a time; a call made meanwhile (from another thread,
// or from within a work) starts threads of its own. The pool keeps no more
// threads than the machine has cores, the caller's included: more would only
// take turns on them, and every later call would wake them all.
//
// Waking a parked thread costs the waker tens of microseconds on some
// machines, so the caller wakes two threads and each thread that joins the
// call wakes up to two more, as long as works are left: the wake-ups leave
// the caller's path and spread over the threads. A thread joins a call by
// counting itself in m_state, which holds whether a call is open and how
// many threads take its works; the caller closes the call once that count
// is back to naught, so a thread that wakes after the call has ended never
// touches it.
class WorkPool {
public:
    static WorkPool& get() {
        static WorkPool pool;
        return pool;
    }
    ~WorkPool() {
        m_stop.store(true);
        m_call.fetch_add(1);
        wake_parked(m_call, m_threads.size());
        for (std::thread& t : m_threads) t.join();
    }
    // Runs run(0) here, then run(1) .. run(count - 1) on the pool's threads
    // and here, and returns when all have ended; false (nothing run) when
    // the pool is in use. run must not throw.
    bool try_run(size_t count, const std::function<void(size_t)>& run) {
        // A call from within one of the works this thread runs for the pool
        // finds the pool in use without trying the lock it holds itself
        // (locking a mutex again on the thread that holds it is undefined).
        if (t_calling) return false;
        std::unique_lock<std::mutex> busy(m_busy, std::try_to_lock);
        if (!busy.owns_lock()) return false;
        const Calling calling;
        // A thread that cannot start leaves its share to the others.
        try {
            while (m_threads.size() + 1 < std::min(count, m_most)) m_threads.emplace_back([this] { serve(); });
        } catch (...) {
        }
        m_job = &run;
        m_count = count;
        m_next.store(1, std::memory_order_relaxed);
        // Only as many threads as the call has works for the others.
        m_unwoken.store(std::min(count - 1, m_threads.size()), std::memory_order_relaxed);
        m_state.store(OPEN);
        m_call.fetch_add(1);
        wake(CALLER_WAKES);
        run(0);
        take(run);
        close();
        return true;
    }

private:
    // Marks the thread that holds the pool for a call while the call lasts.
    static thread_local bool t_calling;
    struct Calling {
        Calling() { t_calling = true; }
        ~Calling() { t_calling = false; }
        Calling(const Calling&) = delete;
        Calling& operator=(const Calling&) = delete;
    };
    static constexpr size_t MOST_THREADS = 64;
    static constexpr uint32_t OPEN = 1u << 31;      // a call's works may be joined
    static constexpr uint32_t WAITING = 1u << 30;   // the caller sleeps until no thread takes works
    static constexpr uint32_t TAKING = WAITING - 1; // threads taking works of the open call
    static constexpr size_t CALLER_WAKES = 2, RELAY_WAKES = 2;
    static constexpr std::chrono::microseconds LOOK_BEFORE_SLEEP{50};
    WorkPool() : m_most(std::clamp<size_t>(std::thread::hardware_concurrency(), 1, MOST_THREADS)) {}

    void take(const std::function<void(size_t)>& run) {
        for (size_t i; (i = m_next.fetch_add(1)) < m_count;) run(i);
    }
    // Wakes up to `most` of the threads the open call still has to wake.
    void wake(size_t most) {
        size_t unwoken = m_unwoken.load(std::memory_order_relaxed);
        size_t now;
        do {
            now = std::min(unwoken, most);
            if (now == 0) return;
        } while (!m_unwoken.compare_exchange_weak(unwoken, unwoken - now, std::memory_order_relaxed));
        wake_parked(m_call, now);
    }
    bool join() {
        uint32_t state = m_state.load();
        do {
            if (!(state & OPEN)) return false;
        } while (!m_state.compare_exchange_weak(state, state + 1));
        return true;
    }
    void leave() {
        const uint32_t was = m_state.fetch_sub(1);
        if ((was & TAKING) == 1 && (was & WAITING)) wake_parked(m_state, 1);
    }
    // Waits until no thread takes works of the call, then closes it. The
    // last works of a call often end within microseconds of the caller's,
    // and being woken costs about as much as the wait: the caller looks
    // again for a short while, yielding its core to any thread that wants
    // it, before it sleeps.
    void close() {
        const auto until = std::chrono::steady_clock::now() + LOOK_BEFORE_SLEEP;
        while ((m_state.load() & TAKING) != 0 && std::chrono::steady_clock::now() < until) std::this_thread::yield();
        for (;;) {
            uint32_t state = m_state.load();
            if ((state & TAKING) == 0) {
                if (m_state.compare_exchange_strong(state, 0)) return;
                continue;
            }
            if (!(state & WAITING)) {
                if (!m_state.compare_exchange_strong(state, state | WAITING)) continue;
                state |= WAITING;
            }
            park_while(m_state, state);
        }
    }
    void serve() {
        for (;;) {
            const uint32_t seen = m_call.load();
            if (m_stop.load()) return;
            if (join()) {
                if (m_next.load(std::memory_order_relaxed) < m_count) wake(RELAY_WAKES);
                take(*m_job);
                leave();
            }
            park_while(m_call, seen);
        }
    }

    const size_t m_most;  // threads at most, the caller's included
    std::mutex m_busy;    // held by the call that uses the pool
    std::vector<std::thread> m_threads;
    // Set by the caller before it opens the call, read by the threads that join it.
    const std::function<void(size_t)>* m_job = nullptr;
    size_t m_count = 0;
    std::atomic<size_t> m_next{0};
    std::atomic<size_t> m_unwoken{0};  // threads the open call has still to wake
    std::atomic<uint32_t> m_state{0};  // OPEN, WAITING and the threads TAKING works
    std::atomic<uint32_t> m_call{0};   // changed for every call, and to stop: the threads park on it
    std::atomic<bool> m_stop{false};
};

thread_local bool WorkPool::t_calling = false;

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
