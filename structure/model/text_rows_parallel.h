#pragma once
// Many independent rows of a text file read side by side: each thread reads
// its own consecutive part of the rows into its own slots, and the caller
// takes the results in file order afterwards.
#include <algorithm>
#include <cstddef>
#include <locale.h>

#include "reading_threads.h"

namespace vorn {

// Calls read(begin, end) over [0, items) in consecutive parts, on up to
// reading_threads(items, few) threads (the calling thread among them), and
// returns when every part is done. read must write only what belongs to its
// own items. Each thread reads numbers in the calling thread's locale, so
// the rows read the same on any number of threads. An exception of a part
// is thrown again here.
template <class Read>
void read_rows_in_parts(size_t items, size_t few, const Read& read) {
    const size_t threads = std::min(reading_threads(items, few), std::max<size_t>(items, 1));
    if (threads <= 1) {
        read(size_t{0}, items);
        return;
    }
    auto start = [&](size_t part) { return items * part / threads; };
    const locale_t caller = uselocale(static_cast<locale_t>(0));
    // The parts run through the common thread runner, which holds what a part
    // asks of the user and carries a part's exception back, both in part order.
    on_threads(threads, [&](size_t part) {
        uselocale(caller);
        read(start(part), start(part + 1));
    });
}

}  // namespace vorn
