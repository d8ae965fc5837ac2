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
#include "archive_bytes.h"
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

using vorn_test::Bytes;
using vorn_test::load;
using vorn_test::store;

}  // namespace ushear_test
