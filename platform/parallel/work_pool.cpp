#include "work_pool.h"

#include <algorithm>

namespace {

// Marks the thread that holds a pool for a call while the call lasts: a call
// from within one of the works it runs finds the pool in use without trying
// the lock it holds itself (locking a mutex again on the thread that holds it
// is undefined).
thread_local bool t_calling = false;

struct Calling {
    Calling() { t_calling = true; }
    ~Calling() { t_calling = false; }
    Calling(const Calling&) = delete;
    Calling& operator=(const Calling&) = delete;
};

// More threads than this would only take turns on the cores.
constexpr size_t MOST_THREADS = 64;

}  // namespace

vorn::WorkPool::WorkPool(size_t most) : m_most(std::clamp<size_t>(most, 1, MOST_THREADS)) {}

vorn::WorkPool::~WorkPool() {
    // No call is open: every thread is asleep or on its way to sleep, and
    // sees the stop and ends.
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_stop = true;
    }
    for (auto& kept : m_kept) kept->wake.notify_one();
    for (auto& kept : m_kept) kept->thread.join();
}

vorn::WorkPool& vorn::WorkPool::shared() {
    static WorkPool pool(std::max<unsigned>(std::thread::hardware_concurrency(), 1));
    return pool;
}

size_t vorn::WorkPool::threads() const { return m_started.load(); }

void vorn::WorkPool::take() {
    for (size_t i; (i = m_next.fetch_add(1)) < m_count;) (*m_job)(i);
}

bool vorn::WorkPool::try_run(size_t count, const std::function<void(size_t)>& run) {
    if (t_calling) return false;
    std::unique_lock<std::mutex> busy(m_busy, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    const Calling calling;
    // A thread that cannot start leaves its share to the others.
    try {
        while (m_kept.size() + 1 < std::min(count, m_most)) {
            auto kept = std::make_unique<Kept>();
            kept->thread = std::thread([this, &k = *kept] { serve(k); });
            m_kept.push_back(std::move(kept));
            m_started.store(m_kept.size());
        }
    } catch (...) {
    }
    // Only as many threads as the call has works for the others.
    const size_t passes = count == 0 ? 0 : std::min(count - 1, m_kept.size());
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_job = &run;
        m_count = count;
        m_next.store(1);
        m_done = 0;
        for (size_t k = 0; k < passes; ++k) m_kept[k]->pass = true;
    }
    for (size_t k = 0; k < passes; ++k) m_kept[k]->wake.notify_one();
    if (count > 0) run(0);
    take();
    std::unique_lock<std::mutex> lock(m_lock);
    size_t joined = passes;
    for (size_t k = 0; k < passes; ++k)
        if (m_kept[k]->pass) {
            m_kept[k]->pass = false;
            --joined;
        }
    m_back.wait(lock, [&] { return m_done == joined; });
    m_job = nullptr;
    return true;
}

void vorn::WorkPool::serve(Kept& kept) {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        kept.wake.wait(lock, [&] { return kept.pass || m_stop; });
        if (m_stop) return;
        kept.pass = false;
        lock.unlock();
        take();
        lock.lock();
        ++m_done;
        m_back.notify_one();
    }
}
