#pragma once
// How many threads the text model file writer formats its stories and
// frames on (by default as many as the machine has). With 1 everything is
// formatted on the calling thread; the file written is the same byte for
// byte whatever the number.
#include <cstddef>
#include <string>

#include "std_function.h"

int text_write_threads();
void set_text_write_threads(int threads);  // below 1 counts as 1

// The blocks 0 .. count-1 of a section: each formatted by `format(i, text)`
// on up to text_write_threads() threads, and handed to `write(i, text)` on
// the calling thread in order, as soon as it and the ones before it are
// done (the calling thread formats too while it waits). The first error
// stops the taking of further blocks; the earliest block's error is thrown
// again here once every thread has stopped, as one thread would have met it.
// A block's message boxes are shown on the calling thread before it is
// written (or its error thrown).
void format_blocks_in_order(size_t count, const std::function<void(size_t, std::string&)>& format,
                            const std::function<void(size_t, std::string&)>& write);
