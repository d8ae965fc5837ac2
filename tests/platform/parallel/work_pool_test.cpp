// The kept threads: a pool of its own, many calls, a call refused while the
// pool is in use, held calls made on the caller in work order, and the pool
// stopped with its threads asleep or just after a call.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "held_calls.h"
#include "reading_threads.h"
#include "work_pool.h"

TEST(WorkPool, ManyCallsRunEveryWorkOnceOnNoMoreThreadsThanItMayHave) {
    for (size_t most : {1u, 2u, 5u}) {
        vorn::WorkPool pool(most);
        for (int round = 0; round < 500; ++round) {
            const size_t works = 1 + round % 12;
            std::vector<size_t> wrote(works, 0);
            ASSERT_TRUE(pool.try_run(works, [&](size_t w) { wrote[w] += w + 1; }));
            for (size_t w = 0; w < works; ++w) ASSERT_EQ(wrote[w], w + 1) << most << ", round " << round;
        }
        EXPECT_EQ(pool.threads(), most - 1) << "the caller is one of them";
    }
}

TEST(WorkPool, ACallMadeWhileThePoolIsInUseIsRefused) {
    vorn::WorkPool pool(4);
    std::atomic<int> refused{0}, inner{0};
    ASSERT_TRUE(pool.try_run(4, [&](size_t) {
        // From within a work, on the caller's thread or on one of the pool's.
        if (!pool.try_run(2, [&](size_t) { ++inner; })) ++refused;
    }));
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(inner, 0);
    // From another thread while a call lasts.
    std::atomic<bool> started{false}, release{false};
    std::thread holder([&] {
        pool.try_run(2, [&](size_t w) {
            if (w != 0) return;
            started = true;
            while (!release) std::this_thread::yield();
        });
    });
    while (!started) std::this_thread::yield();
    EXPECT_FALSE(pool.try_run(2, [](size_t) {}));
    release = true;
    holder.join();
    EXPECT_TRUE(pool.try_run(2, [](size_t) {}));
}

// Stopped right after a call, after its threads fell asleep, and never used.
TEST(WorkPool, StopsWithItsThreadsAsleepOrJustBack) {
    for (int pause_ms : {0, 5}) {
        for (int round = 0; round < 20; ++round) {
            std::atomic<int> ran{0};
            {
                vorn::WorkPool pool(6);
                ASSERT_TRUE(pool.try_run(6, [&](size_t) { ++ran; }));
                std::this_thread::sleep_for(std::chrono::milliseconds(pause_ms));
            }
            EXPECT_EQ(ran, 6);
        }
    }
    vorn::WorkPool unused(8);
    EXPECT_EQ(unused.threads(), 0u);
}

// Works that throw, and works whose message boxes are held: the caller gets
// the first exception by work number after every work has run, and the held
// calls in work order whatever thread made them.
TEST(OnThreads, HeldCallsAndErrorsComeBackInWorkOrder) {
    for (size_t threads : {1u, 3u, 16u}) {
        std::vector<std::string> shown;
        std::atomic<int> ran{0};
        try {
            vorn::on_threads(threads, [&](size_t w) {
                ++ran;
                const std::string text = "work " + std::to_string(w);
                if (!vorn::HeldCalls::hold([&shown, text] { shown.push_back(text); })) shown.push_back(text);
                if (w % 2 == 1) throw std::runtime_error("failed " + std::to_string(w));
            });
            EXPECT_EQ(threads, 1u) << "nothing thrown";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "failed 1") << threads;
        }
        EXPECT_EQ(ran, static_cast<int>(threads));
        ASSERT_EQ(shown.size(), threads);
        for (size_t w = 0; w < threads; ++w) EXPECT_EQ(shown[w], "work " + std::to_string(w)) << threads;
    }
}

// A holder nested in another holds what is asked within it; the outer one
// gets what is asked after it ends.
TEST(HeldCalls, TheInnermostHolderHolds) {
    std::vector<int> made;
    vorn::HeldCallList outer, inner;
    vorn::run_holding(outer, [&] {
        vorn::HeldCalls::hold([&] { made.push_back(1); });
        vorn::run_holding(inner, [&] { vorn::HeldCalls::hold([&] { made.push_back(2); }); });
        vorn::HeldCalls::hold([&] { made.push_back(3); });
    });
    EXPECT_FALSE(vorn::HeldCalls::hold([] {})) << "no holder left on this thread";
    ASSERT_EQ(outer.size(), 2u);
    ASSERT_EQ(inner.size(), 1u);
    vorn::run_held(inner);
    vorn::run_held(outer);
    EXPECT_EQ(made, (std::vector<int>{2, 1, 3}));
    EXPECT_TRUE(outer.empty());
}
