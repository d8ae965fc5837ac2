#pragma once
// How many threads read a large input side by side.
#include <cstddef>
#include <string>

#include "std_function.h"

namespace vorn {

// The threads for `items` pieces of work: the environment variable
// VORN_READ_THREADS when set (1 to 8; 1 reads on the calling thread alone),
// else 1 under `few` items and the machine's cores (at most 8) from there.
size_t reading_threads(size_t items, size_t few);

// The threads the environment variable `variable` asks for: 0 when it is not
// set or empty, else its whole number of at least 1 (more than 8 taken as 8).
// Any other value is refused: 0, with `refused` set to
// "<variable>=<value>: not a positive number of threads".
size_t threads_asked(const char* variable, std::string& refused);

// Runs work(0) on the calling thread and work(1) .. work(threads - 1) side
// by side on the program's kept threads (work_pool.h; threads of their own
// when those are in use) and on the calling thread, each taken by whichever thread is free
// first, and returns when all have ended. An exception that
// leaves a work is carried to the calling thread: the first, by work number,
// is thrown again once every thread has ended. With more than one thread,
// the message boxes and beeps of each work are held (held_calls.h) and shown
// here in work order once every thread has ended.
void on_threads(size_t threads, const std::function<void(size_t)>& work);

// What the program does around every on_threads call of more than one
// thread, on the calling thread: begin before the works start, end once all
// have ended (nothing unless set; set once at start-up, before any call).
// The model heap lets the threads' heaps give back what they free meanwhile
// (model_heap.h).
void set_side_by_side_hooks(void (*begin)(), void (*end)());

// Reads an input of `size` bytes into buf (room for size bytes) in as many
// parts, side by side, each straight into its place: read(to, count, at)
// reads at most count bytes from offset at (0 at the input's end; it may
// throw). Answers the bytes read from the start up to the first part that
// came short (an input that shrank meanwhile).
size_t read_in_parts(char* buf, size_t size, size_t parts,
                     const std::function<size_t(char*, size_t, size_t)>& read);

}  // namespace vorn
