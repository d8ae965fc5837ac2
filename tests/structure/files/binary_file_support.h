#pragma once
// Shared pieces of the binary model file tests: a private profile and a
// fixed clock for every test, the file written for a building, a reader of
// the archive's primitive forms, and temporary replacements of registered
// version texts.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "COleDateTime.h"
#include "CString.h"

namespace binary_file_test {

// The fixed time of writing every test file carries.
COleDateTime fixed_time();

// The whole file that a save writes: header, then body.
std::string file_bytes(CKT_Building& building);
// The file as the save command writes it (write_binary_model_file): for
// this version the body packed; file_bytes is the plain form.
std::string packed_file_bytes(CKT_Building& building);
// The header alone.
std::string header_bytes(CKT_Building& building);
// Opens bytes that a save wrote into building, through a file as the open
// command does; the test fails when the load fails or reports an error.
void load_bytes(const std::string& bytes, CKT_Building& building);

// A building with stories (one with a Chinese name), a base story, floor
// groups, project texts, unit scales, switches and an analysis link.
std::unique_ptr<CKT_Building> sample_building();

// Replaces a registered version text while it lives.
class version_override {
public:
    version_override(const char* module, const char* key, const char* value);
    ~version_override();
    version_override(const version_override&) = delete;
    version_override& operator=(const version_override&) = delete;

private:
    std::string m_module, m_key;
    CString m_saved;
};

// Reads the archive's primitive forms from bytes; throws std::out_of_range
// past the end.
class byte_reader {
public:
    explicit byte_reader(const std::string& bytes) : m_bytes(bytes) {}
    std::string raw(size_t n);
    int32_t i32();
    double f64();
    // An archive string as UTF-8.
    std::string text();
    size_t position() const { return m_pos; }

private:
    const std::string& m_bytes;
    size_t m_pos = 0;
};

// Clean message records and error reports around each test.
class BinaryFileTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The texts of the message boxes shown since the test began.
    std::vector<std::string> boxes() const;
};

// The same, with the progress output of loading and saving silenced.
class QuietBinaryFileTest : public BinaryFileTest {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace binary_file_test
