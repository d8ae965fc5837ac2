#pragma once
// How many threads read a large input side by side.
#include <cstddef>

namespace vorn {

// The threads for `items` pieces of work: the environment variable
// VORN_READ_THREADS when set (1 to 8; 1 reads on the calling thread alone),
// else 1 under `few` items and the machine's cores (at most 8) from there.
size_t reading_threads(size_t items, size_t few);

}  // namespace vorn
