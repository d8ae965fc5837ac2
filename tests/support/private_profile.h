#pragma once
// Buildings, modules and settings read and write the application profile.
// A test program registers this environment once (see VORN_TEST_PRIVATE_PROFILE)
// so its run gets a fresh profile of its own in a temporary folder and never
// touches the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "temp_dir.h"

namespace vorn_test {

class PrivateProfile : public ::testing::Environment {
public:
    void SetUp() override {
        m_dir = std::make_unique<TempDir>();
        ::setenv("VORN_TALM_PROFILE", m_dir->file("VORN_TALM.ini").c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("VORN_TALM_PROFILE");
        m_dir.reset();
    }

private:
    std::unique_ptr<TempDir> m_dir;
};

}  // namespace vorn_test

// Registers the private profile for the whole test program; use it once, in
// one source file of the program, at namespace scope. The variable takes a
// name of its own at each use, so that files compiled in one batch can each
// hold one.
#define VORN_TEST_PRIVATE_PROFILE_NAME2(n) vorn_test_private_profile_##n
#define VORN_TEST_PRIVATE_PROFILE_NAME(n) VORN_TEST_PRIVATE_PROFILE_NAME2(n)
#define VORN_TEST_PRIVATE_PROFILE()                                                                    \
    [[maybe_unused]] static ::testing::Environment* const VORN_TEST_PRIVATE_PROFILE_NAME(__COUNTER__) = \
        ::testing::AddGlobalTestEnvironment(new ::vorn_test::PrivateProfile)
