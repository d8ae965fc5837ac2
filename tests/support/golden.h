#pragma once
// Compares a text with a golden file of a folder (expect_golden: of
// tests/golden, VORN_GOLDEN_DIR); with VORN_UPDATE_GOLDEN=1 in the
// environment the file is written instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "test_path.h"

namespace vorn_test {

inline void expect_golden_in(const std::string& dir, const std::string& name, const std::string& text) {
    const std::string path = dir + "/" + name;
    if (const char* update = std::getenv("VORN_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        std::ofstream(path, std::ios::binary) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no golden " << path;
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(text, golden.str()) << "golden " << name;
}

#ifdef VORN_GOLDEN_DIR
inline void expect_golden(const std::string& name, const std::string& text) {
    expect_golden_in(VORN_GOLDEN_DIR, name, text);
}
#endif

}  // namespace vorn_test
