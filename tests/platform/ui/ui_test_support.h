#pragma once
// A clean UI manager and message service for each test, a private profile,
// and the output pane captured instead of printed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Everything written to the output pane since SetUp.
    std::string output() const;

    std::unique_ptr<vorn_test::TempDir> m_dir;
    std::string m_profile;
};

}  // namespace ui_test
