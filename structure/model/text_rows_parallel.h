#pragma once
// Many independent rows of a text file read side by side: each thread reads
// its own consecutive part of the rows into its own slots, and the caller
// takes the results in file order afterwards.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <locale.h>
#include <system_error>
#include <thread>
#include <vector>

#include "held_calls.h"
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
    std::vector<std::exception_ptr> errors(threads);
    // What a part asks of the user is shown here afterwards, in part order.
    std::vector<HeldCallList> held(threads);
    auto work = [&](size_t part) {
        try {
            run_holding(held[part], [&] { read(start(part), start(part + 1)); });
        } catch (...) {
            errors[part] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> pool;
        size_t part = 1;
        for (; part < threads; ++part) {
            try {
                pool.emplace_back([&, part] {
                    uselocale(caller);
                    work(part);
                });
            } catch (const std::system_error&) {
                break;  // no more threads to be had: the calling thread reads the rest
            }
        }
        for (size_t rest = part; rest < threads; ++rest) work(rest);
        work(0);
    }
    for (HeldCallList& calls : held) run_held(calls);
    for (const std::exception_ptr& e : errors)
        if (e) std::rethrow_exception(e);
}

}  // namespace vorn
