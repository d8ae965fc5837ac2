/*
 * Creates and removes a uniquely named folder per object, and reads and writes whole files in
 * binary mode.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace vorn_test {

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "vorn-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so tmpl then holds the real path.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("cannot create a temporary folder");
    m_path = tmpl;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload reports failure without throwing, as a destructor must not throw.
    std::filesystem::remove_all(m_path, ec);
}

std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    // A missing or empty file gives an empty string.
    ss << in.rdbuf();
    return ss.str();
}

void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::filesystem::path fixture_dir() {
    const char* dir = std::getenv("VORN_TEST_FIXTURES");
    return dir ? std::filesystem::path(dir) : std::filesystem::path("tests/fixtures");
}

}  // namespace vorn_test
