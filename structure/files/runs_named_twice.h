#pragma once
// Whether sorted runs of addresses (what each part of a section's rows is
// taken into) name one twice: in two runs, or twice in one. The runs are
// each part's own, sorted on the part's thread; the check is cut by address
// into ranges, checked side by side on the reading threads.
#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "reading_threads.h"

namespace vorn {

using Run = std::vector<const void*>;

// Whether some address lies twice in the runs between lo (from) and hi
// (before; null: no bound).
inline bool named_twice_between(const std::vector<const Run*>& runs, const void* lo, const void* hi) {
    auto slice = [&](const Run& run) {
        const auto from = lo ? std::lower_bound(run.begin(), run.end(), lo, std::less<>()) : run.begin();
        const auto to = hi ? std::lower_bound(from, run.end(), hi, std::less<>()) : run.end();
        return std::pair(from, to);
    };
    if (runs.size() == 1) {
        const auto [from, to] = slice(*runs[0]);
        return std::adjacent_find(from, to) != to;
    }
    // The runs' slices merged one after the other.
    Run all;
    for (const Run* run : runs) {
        const auto [from, to] = slice(*run);
        const auto middle = static_cast<std::ptrdiff_t>(all.size());
        all.insert(all.end(), from, to);
        std::inplace_merge(all.begin(), all.begin() + middle, all.end(), std::less<>());
    }
    return std::adjacent_find(all.begin(), all.end()) != all.end();
}

// Whether the runs (each sorted by std::less) name an address twice. An
// address named twice is named twice within whichever range of addresses
// holds it: the addresses are cut into as many ranges as runs (at most one
// for each reading thread), at addresses drawn evenly from every run, and the
// ranges are checked side by side.
// Where the cuts fall changes only which range finds it.
inline bool named_twice(const std::vector<const Run*>& runs) {
    if (runs.empty()) return false;
    if (runs.size() == 1) return named_twice_between(runs, nullptr, nullptr);
    constexpr size_t kDrawn = 32;
    Run drawn;
    for (const Run* run : runs) {
        const size_t n = run->size();
        for (size_t k = 1; k <= kDrawn && n > 0; ++k) drawn.push_back((*run)[(n - 1) * k / kDrawn]);
    }
    if (drawn.empty()) return false;
    std::sort(drawn.begin(), drawn.end(), std::less<>());
    const size_t ranges = std::min(runs.size(), reading_threads(drawn.size(), 0));
    // Range r: from cuts[r] to before cuts[r + 1]; the first and last are
    // open at their outer ends.
    Run cuts(ranges + 1, nullptr);
    for (size_t r = 1; r < ranges; ++r) cuts[r] = drawn[drawn.size() * r / ranges];
    std::vector<char> twice(ranges, 0);
    on_threads(ranges, [&](size_t r) { twice[r] = named_twice_between(runs, cuts[r], cuts[r + 1]) ? 1 : 0; });
    return std::find(twice.begin(), twice.end(), 1) != twice.end();
}

}  // namespace vorn
