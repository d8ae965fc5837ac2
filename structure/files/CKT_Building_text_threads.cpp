#include "CKT_Building_text_threads.h"

#include "held_calls.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_text_write_threads{static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u))};

}  // namespace

int text_write_threads() { return g_text_write_threads.load(); }
void set_text_write_threads(int threads) { g_text_write_threads = std::max(1, threads); }

void format_blocks_in_order(size_t count, const std::function<void(size_t, std::string&)>& format,
                            const std::function<void(size_t, std::string&)>& write) {
    struct Block {
        std::string text;
        std::exception_ptr error;
        vorn::HeldCallList asked;  // reports and message boxes, made here before the block is written
        bool done = false;
    };
    std::vector<Block> blocks(count);
    std::atomic<size_t> next{0};
    std::mutex lock;
    std::condition_variable finished;
    // Texts already written, kept for the blocks still to come: a block's
    // text takes the memory of one before it instead of new memory, which
    // every thread would fault in and the system would take back again.
    std::vector<std::string> spare;

    // Formats block i.
    auto take = [&](size_t i) {
        std::string text;
        {
            const std::lock_guard<std::mutex> guard(lock);
            if (!spare.empty()) {
                text = std::move(spare.back());
                spare.pop_back();
            }
        }
        text.clear();
        std::exception_ptr error;
        vorn::HeldCallList asked;
        try {
            vorn::run_holding(asked, [&] { format(i, text); });
        } catch (...) {
            error = std::current_exception();
            next = count;  // blocks are taken in order: all before i are taken
        }
        {
            const std::lock_guard<std::mutex> guard(lock);
            blocks[i].text = std::move(text);
            blocks[i].error = error;
            blocks[i].asked = std::move(asked);
            blocks[i].done = true;
        }
        finished.notify_all();
    };
    auto work = [&] {
        for (size_t i = next++; i < count; i = next++) take(i);
    };

    std::vector<std::thread> pool;
    // Every thread stops and is joined however this ends.
    struct Joiner {
        std::vector<std::thread>& pool;
        std::atomic<size_t>& next;
        size_t count;
        ~Joiner() {
            next = count;
            for (std::thread& t : pool) t.join();
        }
    } joiner{pool, next, count};
    const size_t threads = std::min(static_cast<size_t>(text_write_threads()), count);
    for (size_t t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer do the work
        }
    }

    for (size_t w = 0; w < count; ++w) {
        std::unique_lock<std::mutex> guard(lock);
        while (!blocks[w].done) {
            guard.unlock();
            const size_t i = next++;
            if (i < count) {
                take(i);
                guard.lock();
                continue;
            }
            guard.lock();
            finished.wait(guard, [&] { return blocks[w].done; });
        }
        vorn::HeldCallList asked = std::move(blocks[w].asked);
        std::exception_ptr error = blocks[w].error;
        std::string text = std::move(blocks[w].text);
        guard.unlock();
        vorn::run_held(asked);
        if (error) std::rethrow_exception(error);
        write(w, text);
        guard.lock();
        spare.push_back(std::move(text));
    }
}
