#pragma once
// Records lie apart in memory and are cold when a pass reaches them: asking
// for them some steps ahead lets the loads overlap.
#include <cstddef>

namespace vorn {

// Asks for the bytes from p on into the cache, a line at a time, the last
// byte's line too; reads nothing (a prefetch never faults).
inline void touch(const void* p, size_t bytes) {
    for (size_t at = 0; at < bytes; at += 64) __builtin_prefetch(static_cast<const char*>(p) + at);
    if (bytes > 0) __builtin_prefetch(static_cast<const char*>(p) + bytes - 1);
}

}  // namespace vorn
