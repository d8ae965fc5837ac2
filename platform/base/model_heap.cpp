#include "model_heap.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define VORN_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VORN_HEAP_SANITIZED 1
#endif

#if defined(__linux__) && defined(__GLIBC__) && !defined(VORN_HEAP_SANITIZED)
#if __GLIBC_PREREQ(2, 33)  // mallinfo2
#define VORN_HEAP_PREPARED 1
#endif
#endif

#if defined(VORN_HEAP_PREPARED)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include "reading_threads.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace vorn {

namespace {

// Address space only: pages are backed when first written.
constexpr size_t kReserve = size_t(1) << 30;
constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
// Set once the heap is prepared (on the main thread, before others start).
bool g_prepared = false;
// Free memory at the top of a heap above which it goes back to the system:
// the main heap's reserve stays, save while threads work side by side.
constexpr int kTrimKeepingReserve = static_cast<int>(kReserve + kReserve / 2);
constexpr int kTrimSideBySide = 4 << 20;
// The runs side by side under way (they may nest, or run from two threads).
std::atomic<int> g_side_by_side{0};

// While threads work side by side, what they free at the top of their heaps
// goes back to the system: each thread keeps a heap of its own, and what a
// run's threads used and freed would otherwise stay with them, adding to
// every later step (100 MB at the peak of an 80-story job). The main heap's
// reserve may go meanwhile; the next command takes it again
// (top_up_model_heap).
void begin_side_by_side() {
    if (g_side_by_side++ == 0) mallopt(M_TRIM_THRESHOLD, kTrimSideBySide);
}

// Set when a run side by side ends: the reserve may have gone with it.
std::atomic<bool> g_ran_side_by_side{false};

void end_side_by_side() {
    if (--g_side_by_side == 0) {
        mallopt(M_TRIM_THRESHOLD, kTrimKeepingReserve);
        g_ran_side_by_side = true;
    }
}

// Advises [before, after) of the heap for huge pages, from its first whole
// huge page on: the bytes advised.
size_t advise(char* before, char* after) {
    const uintptr_t from = (reinterpret_cast<uintptr_t>(before) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = reinterpret_cast<uintptr_t>(after);
    if (after == reinterpret_cast<char*>(-1) || to <= from) return 0;
    // Without transparent huge pages (or with them turned off) the advice is
    // refused and the heap works as before.
    if (madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return 0;
    return to - from;
}

}  // namespace

size_t prepare_model_heap() {
    auto* const before = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1)) return 0;
    // Blocks up to 32 MB (tables, file buffers) come from the heap too, as
    // glibc's own sliding threshold would have it after the first such block
    // is freed: setting the heap's other parameters stops that slide.
    if (mallopt(M_MMAP_THRESHOLD, 32 << 20) == 0) return 0;
    // The next growth of the heap takes the whole reserve at once: a block
    // larger than the free top of the heap makes it grow...
    if (mallopt(M_TOP_PAD, static_cast<int>(kReserve)) == 0) return 0;
    void* volatile probe = std::malloc(mallinfo2().keepcost + 64 * 1024);
    std::free(probe);
    auto* const after = static_cast<char*>(sbrk(0));
    // ...and the reserve stays when memory at the top of the heap is freed
    // (returning it would leave the next growth without huge pages); later
    // growths take the usual small steps.
    mallopt(M_TRIM_THRESHOLD, kTrimKeepingReserve);
    mallopt(M_TOP_PAD, 128 * 1024);
    const size_t advised = advise(before, after);
    g_prepared = advised > 0;
    if (g_prepared) set_side_by_side_hooks(&begin_side_by_side, &end_side_by_side);
    return advised;
}

namespace {

// The process's resident bytes (0 when they cannot be read).
size_t resident_bytes() {
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long size = 0, resident = 0;
    const int got = std::fscanf(f, "%lu %lu", &size, &resident);
    std::fclose(f);
    return got == 2 ? static_cast<size_t>(resident) * static_cast<size_t>(sysconf(_SC_PAGESIZE)) : 0;
}

// The resident bytes when the heap's free top was last looked at.
size_t g_resident_at_look = 0;

}  // namespace

size_t top_up_model_heap() {
    if (!g_prepared) return 0;
    // Looking at the heap's free top walks every free block of every heap
    // (tens of milliseconds in a large, much-used model): it is looked at
    // again after a run side by side, and else only once the process holds
    // an eighth of a reserve more than then (what the heap takes from its
    // top it touches).
    const size_t resident = resident_bytes();
    const bool ran_side_by_side = g_ran_side_by_side.exchange(false);
    if (!ran_side_by_side && resident != 0 && g_resident_at_look != 0 &&
        resident < g_resident_at_look + kReserve / 8)
        return 0;
    g_resident_at_look = resident;
    const size_t free_top = mallinfo2().keepcost;
    if (free_top >= kReserve / 2) return 0;
    auto* const before = static_cast<char*>(sbrk(0));
    if (before == reinterpret_cast<char*>(-1)) return 0;
    // A block one page beyond the free top makes the heap grow by it and
    // the pad; blocks that large would be mapped on their own, which the
    // probe turns off while it runs.
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TOP_PAD, static_cast<int>(kReserve));
    void* volatile probe = std::malloc(free_top + 64 * 1024);
    std::free(probe);
    mallopt(M_TOP_PAD, 128 * 1024);
    mallopt(M_MMAP_MAX, 65536);
    auto* const after = static_cast<char*>(sbrk(0));
    // The heap could not grow in place (something is mapped above it): it
    // goes on as glibc grows it.
    if (after == reinterpret_cast<char*>(-1) || after <= before) return 0;
    return advise(before, after);
}

}  // namespace vorn

#else

namespace vorn {

size_t prepare_model_heap() { return 0; }

size_t top_up_model_heap() { return 0; }

}  // namespace vorn

#endif
