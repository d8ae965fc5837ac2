// The seismic types of the basic loads through the binary model file: an
// imported model saved and opened again proposes the loads the fresh import
// proposed (the checks' dead, live and quake loads), also where the loads
// that are neither dead nor live are more than the quakes. A model whose
// types say nothing more than that fallback is saved byte for byte as files
// without the types are, and a file of before opens with the fallback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "etabs_import.h"
#include "temp_dir.h"
#include "test_path.h"

using binary_file_test::file_bytes;
using binary_file_test::load_bytes;

namespace {

// The demo's model, with a wind load between the live load and the quakes
// when asked.
std::string demo_text(bool wind) {
    std::string text = vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k");
    if (wind) {
        const size_t at = text.find("LOADCASE \"LL\"");
        const size_t end = at == std::string::npos ? at : text.find('\n', at);
        EXPECT_NE(end, std::string::npos);
        if (end != std::string::npos) text.insert(end + 1, "  LOADCASE \"WX\"  TYPE  \"WIND\"  SELFWEIGHT  0\n");
    }
    return text;
}

struct imported {
    vorn_test::TempDir dir;
    CKT_Building building;
    explicit imported(bool wind) {
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        vorn::MessageService::get().reset();
        vorn_test::write_bytes(dir.file("demo.e2k"), demo_text(wind));
        vorn::etabs::import_text_model_file(dir.file("demo.e2k").c_str(), building);
    }
    ~imported() { unsetenv("XDG_DATA_HOME"); }
};

CKT_ForceFile* first_file(CKT_Building& building) {
    CKT_Database_Channel* channel = building.get_database_channel();
    return channel ? channel->get_forcefile(0) : nullptr;
}

// The proposed loads by name: dead, live, X and Y quake.
std::vector<std::string> proposed(CKT_Building& building) {
    CKT_ForceFile* file = first_file(building);
    if (!file) return {};
    const CKT_ForceFile::Proposed_Loads p = file->propose_loads();
    return {file->basic_load_name(p.dead).str(), file->basic_load_name(p.live).str(),
            file->basic_load_name(p.eqx).str(), file->basic_load_name(p.eqy).str()};
}

}  // namespace

TEST(SeismicTypesKept, AReopenedModelProposesTheLoadsOfTheFreshImport) {
    imported m(true);
    ASSERT_NE(first_file(m.building), nullptr);
    const std::vector<std::string> fresh = proposed(m.building);
    ASSERT_EQ(fresh, (std::vector<std::string>{"DL", "LL", "EQX", "EQY"}));

    const std::string bytes = file_bytes(m.building);
    CKT_Building reopened;
    load_bytes(bytes, reopened);
    EXPECT_EQ(proposed(reopened), fresh);
    EXPECT_TRUE(file_bytes(reopened) == bytes) << "saved again, the same bytes";

    // A file of before (no types stored): the wind load, neither dead nor
    // live and named with an X, stands for the X quake, as it did.
    first_file(m.building)->get_loads_seismic().clear();
    const std::string before = file_bytes(m.building);
    EXPECT_TRUE(before != bytes);
    CKT_Building old;
    load_bytes(before, old);
    EXPECT_EQ(proposed(old), (std::vector<std::string>{"DL", "LL", "WX", "EQY"}));
}

TEST(SeismicTypesKept, TypesThatSayNoMoreThanTheFallbackLeaveTheFileAsItWas) {
    // The demo: its quakes are all its loads that are neither dead nor live.
    imported m(false);
    ASSERT_NE(first_file(m.building), nullptr);
    const std::vector<std::string> fresh = proposed(m.building);
    ASSERT_EQ(fresh, (std::vector<std::string>{"DL", "LL", "EQX", "EQY"}));
    const std::string bytes = file_bytes(m.building);
    first_file(m.building)->get_loads_seismic().clear();
    EXPECT_TRUE(file_bytes(m.building) == bytes);
    CKT_Building reopened;
    load_bytes(bytes, reopened);
    EXPECT_EQ(proposed(reopened), fresh);
}
