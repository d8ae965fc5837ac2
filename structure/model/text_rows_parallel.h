#pragma once
// Many independent rows of a text file read side by side: each thread reads
// its own consecutive part of the rows into its own slots, and the caller
// takes the results in file order afterwards.
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <locale.h>
#include <memory>
#include <new>
#include <type_traits>

#include "reading_threads.h"

namespace vorn {

// Calls read(begin, end) over [0, items) in consecutive parts, on up to
// reading_threads(items, few) threads (the calling thread among them), and
// returns when every part is done. read must write only what belongs to its
// own items. Each thread reads numbers in the calling thread's locale, so
// the rows read the same on any number of threads. An exception of a part
// is thrown again here.
template <class Read>
void read_rows_in_parts(size_t items, size_t few, const Read& read);

// How many parts read_rows_in_parts cuts items into.
inline size_t row_parts(size_t items, size_t few) {
    return std::min(reading_threads(items, few), std::max<size_t>(items, 1));
}

// How many parts read_rows_by_part cuts items into: a few for each reading
// thread (one where a single thread reads), so that a thread that starts
// late or a part that reads slowly leaves the parts after it to the others.
inline size_t turn_parts(size_t items, size_t few) {
    constexpr size_t kPartsPerThread = 4;
    const size_t threads = reading_threads(items, few);
    return std::min(threads == 1 ? 1 : threads * kPartsPerThread, std::max<size_t>(items, 1));
}

// Reads [0, items) in `parts` parts (from turn_parts), each told its number:
// read(part, begin, end); part p reads [items * p / parts, items * (p + 1) /
// parts). The reading threads take the parts in turn, each the next part not
// yet taken. What a part asks of the user is shown, and the first exception
// by part number thrown again, once every part is done: in part order, as on
// any number of threads.
template <class Read>
void read_rows_by_part(size_t items, size_t parts, const Read& read) {
    if (parts <= 1) {
        read(size_t{0}, size_t{0}, items);
        return;
    }
    auto start = [&](size_t part) { return items * part / parts; };
    const locale_t caller = uselocale(static_cast<locale_t>(0));
    on_threads_in_turn(parts, reading_threads(items, 0), [&](size_t part) {
        uselocale(caller);
        read(part, start(part), start(part + 1));
    });
}

template <class Read>
void read_rows_in_parts(size_t items, size_t few, const Read& read) {
    read_rows_by_part(items, row_parts(items, few), [&](size_t, size_t from, size_t to) { read(from, to); });
}

// A table of rows that the parts reading them make: each part makes its own
// rows (make) before it reads into them, so a large table is neither filled
// nor first touched by the calling thread. Every row must be made before
// the table is read from (a table left part made, by a read that failed
// before its parts ran, lets its storage go without ending rows).
template <class Row>
class PartRows {
public:
    explicit PartRows(size_t size) : m_rows(std::allocator<Row>().allocate(size)), m_size(size) {}
    ~PartRows() {
        if (m_made.load() == m_size) std::destroy_n(m_rows, m_size);
        std::allocator<Row>().deallocate(m_rows, m_size);
    }
    PartRows(const PartRows&) = delete;
    PartRows& operator=(const PartRows&) = delete;

    // Makes rows [from, to): a part's first step.
    void make(size_t from, size_t to) noexcept {
        static_assert(std::is_nothrow_default_constructible_v<Row>);
        for (size_t r = from; r < to; ++r) ::new (static_cast<void*>(m_rows + r)) Row();
        m_made.fetch_add(to - from);
    }
    size_t size() const { return m_size; }
    Row& operator[](size_t r) { return m_rows[r]; }
    const Row& operator[](size_t r) const { return m_rows[r]; }

private:
    Row* m_rows;
    size_t m_size;
    std::atomic<size_t> m_made{0};
};

}  // namespace vorn
