// Every input kept for a fuzz target, run through the target's body under the
// sanitizers of the test build: the seeds still load, and each input that
// once broke a reader (kept beside the seeds) stays harmless.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "test_path.h"

namespace fs = std::filesystem;

namespace {

struct Target {
    const char* name;
    int (*body)(const uint8_t*, size_t);
};

const Target kTargets[] = {
    {"codec", vorn_fuzz::codec},
    {"sectioned_text", vorn_fuzz::sectioned_text},
    {"profile", vorn_fuzz::profile},
    {"etabs_text", vorn_fuzz::etabs_text},
    {"model_file", vorn_fuzz::model_file},
    {"text_model", vorn_fuzz::text_model},
    {"s3d", vorn_fuzz::s3d},
    {"etabs6", vorn_fuzz::etabs6},
    {"drawing", vorn_fuzz::drawing},
    {"dxf", vorn_fuzz::dxf},
    {"dxf_import", vorn_fuzz::dxf_import},
    {"beam_typek", vorn_fuzz::beam_typek},
    {"beam_sketra", vorn_fuzz::beam_sketra},
    {"xlsx", vorn_fuzz::xlsx},
    {"beam_vandex", vorn_fuzz::beam_vandex},
    {"column_drawings", vorn_fuzz::column_drawings},
    {"story_forces", vorn_fuzz::story_forces},
    {"entity_attributes", vorn_fuzz::entity_attributes},
    {"steel_tables", vorn_fuzz::steel_tables},
    {"mother_file", vorn_fuzz::mother_file},
};

std::vector<fs::path> inputs_of(const char* target) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(VORN_FUZZ_CORPORA) / target))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class FuzzCorpora : public ::testing::TestWithParam<Target> {
protected:
    static void SetUpTestSuite() { vorn_fuzz::setup(); }
};

}  // namespace

TEST_P(FuzzCorpora, EveryKeptInputRunsClean) {
    const auto files = inputs_of(GetParam().name);
    ASSERT_FALSE(files.empty()) << "no seed for " << GetParam().name;
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string bytes = bytes_of(file);
        EXPECT_EQ(GetParam().body(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpora, ::testing::ValuesIn(kTargets),
                         [](const ::testing::TestParamInfo<Target>& info) { return std::string(info.param.name); });
