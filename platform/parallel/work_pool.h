#pragma once
// Threads kept for running works side by side (vorn::on_threads runs on the
// program's one pool): started when first needed and asleep between calls,
// so a command of several phases starts its threads once. The works of a
// call are taken one by one by whichever thread is free first, the caller
// included, so a call never waits for a thread that the machine has not yet
// run. One call uses a pool at a time; a call made meanwhile (from another
// thread, or from within a work) is refused and runs on threads of its own.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "std_unique_ptr.h"

namespace vorn {

class WorkPool {
public:
    // A pool of at most `most` threads, the caller's included (at least 1).
    explicit WorkPool(size_t most);
    // Wakes the threads and joins them.
    ~WorkPool();
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // The program's pool, of as many threads as the machine has cores.
    static WorkPool& shared();

    // Runs run(0) on the calling thread, then run(1) .. run(count - 1) on the
    // pool's threads and here, and returns when all have ended; false
    // (nothing run) when the pool is in use. run must not throw.
    bool try_run(size_t count, const std::function<void(size_t)>& run);

    // The threads the pool has started so far (not the caller).
    size_t threads() const;

private:
    // A kept thread sleeps until the caller gives it a pass to the call.
    // Each thread has a pass of its own, so that a call wakes only the
    // threads it has works for. Once the caller has taken the last work it
    // takes back the passes that no thread has taken yet: a thread woken too
    // late to help finds none and sleeps again, and the caller waits only for
    // the threads that joined. Passes, the call's job and the count of
    // threads that left the call are kept under one lock, so that a wake-up
    // is never lost between a thread's look and its sleep.
    struct Kept {
        bool pass = false;  // under m_lock
        std::condition_variable wake;
        std::thread thread;
    };
    void serve(Kept& kept);
    void take();

    const size_t m_most;
    std::mutex m_busy;  // held by the call that uses the pool
    std::vector<std::unique_ptr<Kept>> m_kept;  // changed only by the call that holds m_busy
    std::atomic<size_t> m_started{0};           // m_kept.size(), for threads()
    std::mutex m_lock;
    std::condition_variable m_back;  // the caller waits here for the threads that joined
    // Set by the caller, under m_lock, before it gives out the passes.
    const std::function<void(size_t)>* m_job = nullptr;
    size_t m_count = 0;
    bool m_stop = false;
    size_t m_done = 0;              // threads that joined the call and have left it (under m_lock)
    std::atomic<size_t> m_next{0};  // the next work of the call not yet taken
};

}  // namespace vorn
