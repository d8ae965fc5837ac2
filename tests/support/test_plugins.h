#pragma once
// The command plug-ins a test loads from the build's plug-in folder
// (VORN_PLUGIN_DIR in the environment, as CTest sets it, else the folder the
// build gives the test, VORN_TEST_PLUGIN_DIR).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "plugin_loader.h"
#include "test_path.h"

namespace vorn_test {

#ifdef VORN_TEST_PLUGIN_DIR
inline std::filesystem::path plugin_dir() {
    const char* dir = std::getenv("VORN_PLUGIN_DIR");
    return dir && *dir ? std::filesystem::path(dir) : std::filesystem::path(VORN_TEST_PLUGIN_DIR);
}

// Loads the named plug-ins and sets up their modules; a missing one fails
// the test with the loader's report.
inline void load_command_plugins(const std::vector<std::string>& names) {
    vorn::PluginLoadResult r = vorn::load_plugins(plugin_dir(), names);
    ASSERT_TRUE(r.missing.empty()) << r.report;
    CKTUI_Manager::get()->setup_members();
}
#endif

}  // namespace vorn_test
