#pragma once
// The heap of a program that holds a whole building in memory.
//
// A building is read as hundreds of thousands of records, curves and tables,
// allocated one by one and kept until the model closes: reading an 80-story
// building touches some 170 MB of fresh heap, and with 4 KB pages that is
// more than 40 000 page faults, the better part of the import's and the
// load's time. prepare_model_heap() makes the heap grow in one large step of
// address space that the kernel may back with 2 MB pages (transparent huge
// pages, advised): the same reads then fault a few hundred times.
//
// Call it first thing in main(), before anything big is allocated. It does
// nothing in a sanitizer build (the sanitizers have their own allocator) or
// away from glibc 2.33 or later on Linux. Memory freed at the top of the
// heap stays with the process (up to the reserve) for the next model rather
// than going back to the system, save while threads work side by side
// (vorn::on_threads): their heaps then give back what they free. Returns the
// bytes of heap advised for huge pages (0 when nothing was done).
#include <cstddef>

namespace vorn {

size_t prepare_model_heap();

// Keeps the reserve ahead of the model: once less than half of it is left
// free at the top of the heap, the heap takes another reserve's worth of
// address space at once and advises it for huge pages too, so that a model
// larger than the first reserve (a building of 160 stories outgrows 1 GB)
// does not go on in 4 KB pages. Cheap when nothing is to be done: the heap's
// top is looked at after a run side by side and when the process grew by an
// eighth of a reserve since the last look; the command dispatch calls it
// before every command. Nothing happens unless prepare_model_heap prepared the heap.
// Returns the bytes newly advised.
size_t top_up_model_heap();

}  // namespace vorn
