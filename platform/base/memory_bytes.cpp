/*
 * Appends raw bytes to a string and copies them back from a moving position, so reads must repeat
 * the order and sizes of the writes.
 */
#include "memory_bytes.h"

#include <cstring>

#include "CString.h"

long memory_write(std::string& out, const void* data, size_t size) {
    if (size > 0) out.append(static_cast<const char*>(data), size);
    return static_cast<long>(size);
}

long memory_read(std::string_view data, size_t& pos, void* dest, size_t size) {
    // Subtracting, rather than adding pos and size, keeps a huge size from wrapping past the
    // check.
    if (pos > data.size() || size > data.size() - pos) {
        CString e;
        e.Format("NG: memory snapshot too short: %zu bytes wanted at %zu of %zu", size, pos, data.size());
        throw e;
    }
    if (size > 0) std::memcpy(dest, data.data() + pos, size);
    pos += size;
    return static_cast<long>(size);
}
