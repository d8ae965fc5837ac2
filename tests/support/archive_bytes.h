#pragma once
// Archive helpers for tests of stored forms: the expected bytes written by
// hand, and one object stored and loaded through its Serialize.
#include <cstdint>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "text_codec.h"

class CVORN_ReadContext;

namespace vorn_test {

// Little-endian numbers and MFC texts (code page 950, one length byte for
// texts shorter than 255 bytes), as the archive writes them.
class Bytes {
public:
    Bytes& i32(int32_t v) { return raw(&v, 4); }
    Bytes& f64(double v) { return raw(&v, 8); }
    Bytes& text(const char* utf8) {
        std::string cp950 = vorn::utf8_to_cp950(utf8);
        m_s += static_cast<char>(cp950.size());
        m_s += cp950;
        return *this;
    }
    const std::string& str() const { return m_s; }

private:
    Bytes& raw(const void* p, size_t n) {
        m_s.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string m_s;
};

template <class T>
std::string store(T& object) {
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        object.Serialize(ar);
    }
    return file.data();
}

template <class T>
void load(T& object, const std::string& bytes) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    object.Serialize(ar);
}

// The same, read as a file of the context's version.
template <class T>
void load(T& object, const std::string& bytes, CVORN_ReadContext& context) {
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetReadContext(&context);
    object.Serialize(ar);
}

}  // namespace vorn_test
