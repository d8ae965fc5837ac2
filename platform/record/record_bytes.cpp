#include "record_bytes.h"

#include <cstdint>

namespace record_bytes {

long put(std::vector<unsigned char>& out, const CString& text) {
    const auto length = static_cast<uint32_t>(text.GetLength());
    long n = put(out, length);
    out.insert(out.end(), text.GetString(), text.GetString() + length);
    return n + static_cast<long>(length);
}

long get(const unsigned char* data, CString& text) {
    uint32_t length = 0;
    long n = get(data, length);
    text = CString(reinterpret_cast<const char*>(data + n), static_cast<int>(length));
    return n + static_cast<long>(length);
}

}  // namespace record_bytes
