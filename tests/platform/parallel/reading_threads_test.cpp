// Work shared out to threads: failures come back to the caller, and an input
// read in parts side by side answers what was read whole, also when it
// shrinks meanwhile.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "reading_threads.h"

TEST(ReadingThreads, AFailureOnAThreadIsThrownOnTheCaller) {
    for (size_t threads : {1u, 2u, 5u}) {
        std::vector<std::atomic<int>> ran(threads);
        EXPECT_THROW(vorn::on_threads(threads,
                                      [&](size_t t) {
                                          ++ran[t];
                                          if (t == threads - 1) throw std::bad_alloc();
                                      }),
                     std::bad_alloc)
            << threads;
        for (size_t t = 0; t < threads; ++t) EXPECT_EQ(ran[t], 1) << "every work runs once, " << threads;
    }
    // Two failing: the first by work number is thrown.
    try {
        vorn::on_threads(4, [](size_t t) {
            if (t == 3) throw std::runtime_error("three");
            if (t == 1) throw std::runtime_error("one");
        });
        FAIL() << "nothing thrown";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "one");
    }
}

// The threads are kept between calls: every work of every call runs once,
// also when a work shares out work of its own or two threads share out work
// at the same time.
TEST(ReadingThreads, EveryWorkRunsOnceAcrossCallsNestedAndSideBySide) {
    std::vector<std::atomic<int>> ran(8 * 8);
    for (int round = 0; round < 200; ++round) {
        std::vector<std::atomic<int>> once(5);
        vorn::on_threads(5, [&](size_t t) { ++once[t]; });
        for (size_t t = 0; t < once.size(); ++t) ASSERT_EQ(once[t], 1) << "round " << round << ", work " << t;
    }
    vorn::on_threads(8, [&](size_t outer) {
        vorn::on_threads(8, [&](size_t inner) { ++ran[outer * 8 + inner]; });
    });
    for (size_t i = 0; i < ran.size(); ++i) EXPECT_EQ(ran[i], 1) << "nested, work " << i;

    std::vector<std::atomic<int>> left(6), right(6);
    std::thread other([&] {
        for (int round = 0; round < 50; ++round) vorn::on_threads(6, [&](size_t t) { ++left[t]; });
    });
    for (int round = 0; round < 50; ++round) vorn::on_threads(6, [&](size_t t) { ++right[t]; });
    other.join();
    for (size_t t = 0; t < 6; ++t) {
        EXPECT_EQ(left[t], 50) << t;
        EXPECT_EQ(right[t], 50) << t;
    }
}

// A call may ask for more works than the machine has cores: each runs once,
// on no more threads than the cores, and the calls after it, close together
// or apart, find the threads as before.
TEST(ReadingThreads, ACallOfManyWorksLeavesNoMoreThreadsThanCores) {
    const size_t cores = std::max<unsigned>(std::thread::hardware_concurrency(), 1);
    auto distinct_threads = [](const std::vector<std::thread::id>& ids) {
        std::vector<std::thread::id> sorted(ids);
        std::sort(sorted.begin(), sorted.end());
        return static_cast<size_t>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    };
    for (int round = 0; round < 2; ++round) {
        std::vector<std::atomic<int>> ran(63);
        std::vector<std::thread::id> by(63);
        vorn::on_threads(63, [&](size_t w) {
            ++ran[w];
            by[w] = std::this_thread::get_id();
            // Long enough that every thread there is takes a work.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        for (size_t w = 0; w < ran.size(); ++w) ASSERT_EQ(ran[w], 1) << "round " << round << ", work " << w;
        EXPECT_LE(distinct_threads(by), cores) << "round " << round;
    }
    // Calls of a few works each, some straight after the last, some after
    // the threads have gone to sleep: every work runs once and what it wrote
    // is seen here.
    const std::chrono::microseconds pauses[] = {std::chrono::microseconds(0), std::chrono::microseconds(20),
                                                std::chrono::microseconds(300), std::chrono::microseconds(3000)};
    for (int round = 0; round < 120; ++round) {
        const size_t works = 2 + round % 9;
        std::vector<size_t> wrote(works, 0);
        vorn::on_threads(works, [&](size_t w) { wrote[w] += w + 1; });
        for (size_t w = 0; w < works; ++w) ASSERT_EQ(wrote[w], w + 1) << "round " << round << ", work " << w;
        std::this_thread::sleep_for(pauses[round % 4]);
    }
}

// Each thread that wakes for a call wakes others in turn: every thread the
// call has works for joins it, so works that wait for one another all run
// at once.
TEST(ReadingThreads, EveryThreadACallHasWorksForJoinsIt) {
    const size_t threads = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 16);
    for (int round = 0; round < 20; ++round) {
        std::atomic<size_t> arrived{0};
        std::vector<size_t> saw(threads, 0);
        vorn::on_threads(threads, [&](size_t t) {
            ++arrived;
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            while (arrived < threads && std::chrono::steady_clock::now() < until) std::this_thread::yield();
            saw[t] = arrived;
        });
        for (size_t t = 0; t < threads; ++t) ASSERT_EQ(saw[t], threads) << "round " << round << ", work " << t;
    }
}

// Calls of one work, of a few, of as many as the threads and of many more,
// made straight after one another: every work runs once and what it wrote is
// seen by the caller, also when a thread woken for one call wakes only after
// it has ended.
TEST(ReadingThreads, CallsOfAnySizeStraightAfterOneAnother) {
    const size_t cores = std::max<unsigned>(std::thread::hardware_concurrency(), 1);
    const size_t sizes[] = {1, 2, 3, cores, cores + 1, 4 * cores, 200};
    for (int round = 0; round < 300; ++round) {
        const size_t works = sizes[round % std::size(sizes)];
        std::vector<size_t> wrote(works, 0);
        vorn::on_threads(works, [&](size_t w) { wrote[w] += w + 1; });
        for (size_t w = 0; w < works; ++w) ASSERT_EQ(wrote[w], w + 1) << "round " << round << ", work " << w;
    }
}

// The program ends normally with the kept threads parked: they are joined.
TEST(ReadingThreadsDeathTest, TheProgramEndsWithTheThreadsParked) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::vector<std::atomic<int>> ran(8);
            for (int round = 0; round < 3; ++round) vorn::on_threads(8, [&](size_t t) { ++ran[t]; });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            std::exit(ran[7] == 3 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(ReadingThreads, AnInputReadInPartsAnswersItsBytesUpToWhereItEnds) {
    std::string input(1000, ' ');
    for (size_t i = 0; i < input.size(); ++i) input[i] = static_cast<char>('a' + i % 26);
    // The input as it stands when read: `now` bytes of it, `piece` at most a
    // call.
    auto reader = [&input](size_t now, size_t piece) {
        return [&input, now, piece](char* to, size_t count, size_t at) -> size_t {
            if (at >= now) return 0;
            const size_t n = std::min({count, piece, now - at});
            std::memcpy(to, input.data() + at, n);
            return n;
        };
    };
    struct Case {
        size_t size;   // the size told before the read
        size_t now;    // the bytes there when read
        size_t piece;  // the most a read call gives
        size_t read;   // bytes answered
    };
    const Case cases[] = {
        {1000, 1000, 1000, 1000},
        {1000, 1000, 7, 1000},  // short reads go on to the part's end
        {1000, 640, 1000, 640},  // shrunk: cut within a later part
        {1000, 10, 3, 10},      // shrunk into the first part
        {1000, 0, 1000, 0},
        {0, 0, 1000, 0},
    };
    for (size_t parts : {1u, 3u, 8u}) {
        for (const Case& c : cases) {
            std::vector<char> buf(std::max<size_t>(c.size, 1), '#');
            const size_t got = vorn::read_in_parts(buf.data(), c.size, parts, reader(c.now, c.piece));
            EXPECT_EQ(got, c.read) << parts << " parts, " << c.now << " of " << c.size;
            EXPECT_EQ(std::string(buf.data(), std::min(got, c.read)), input.substr(0, c.read));
        }
    }
    // A read error on a part's thread reaches the caller.
    std::vector<char> buf(1000);
    EXPECT_THROW(vorn::read_in_parts(buf.data(), 1000, 4,
                                     [](char*, size_t, size_t at) -> size_t {
                                         if (at >= 750) throw std::runtime_error("error reading");
                                         return 1;
                                     }),
                 std::runtime_error);
}

// A thread count set in the environment: unset or empty asks nothing, a whole
// number of at least 1 is taken (at most 8), anything else is refused with
// the variable and its value.
TEST(ReadingThreads, AThreadCountFromTheEnvironmentIsAPositiveNumberOrRefused) {
    const char* name = "VORN_TEST_THREADS_ASKED";
    struct Case {
        const char* value;  // null: unset
        size_t threads;
        bool refused;
    };
    const Case cases[] = {{nullptr, 0, false}, {"", 0, false},     {"1", 1, false},     {"3", 3, false},
                          {"8", 8, false},     {"64", 8, false},   {"007", 7, false},
                          {"99999999999999999999999", 8, false},   {"0", 0, true},      {"000", 0, true},
                          {"-2", 0, true},     {"+2", 0, true},    {"2.5", 0, true},    {" 3", 0, true},
                          {"3 ", 0, true},     {"abc", 0, true},   {"4x", 0, true}};
    for (const Case& c : cases) {
        if (c.value)
            setenv(name, c.value, 1);
        else
            unsetenv(name);
        std::string refused = "left over";
        EXPECT_EQ(vorn::threads_asked(name, refused), c.threads) << (c.value ? c.value : "unset");
        if (c.refused)
            EXPECT_EQ(refused, std::string(name) + "=" + c.value + ": not a positive number of threads");
        else
            EXPECT_EQ(refused, "") << c.value;
    }
    unsetenv(name);
}
