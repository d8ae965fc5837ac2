#pragma once
// A private profile per test, the message boxes and error reports of the
// test kept for checking, and a builder of expected archive bytes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CArchive.h"
#include "CMemFile.h"
#include "MessageService.h"
#include "temp_dir.h"
#include "text_codec.h"

namespace ushear_test {

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_profile = m_dir.file("profile.ini");
        ::setenv("VORN_TALM_PROFILE", m_profile.c_str(), 1);
        vorn::MessageService::get().reset();
    }
    void TearDown() override {
        ::unsetenv("VORN_TALM_PROFILE");
        vorn::MessageService::get().reset();
    }
    std::string profile_text() const { return vorn_test::read_bytes(m_profile); }

    vorn_test::TempDir m_dir;
    std::string m_profile;
};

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

}  // namespace ushear_test
