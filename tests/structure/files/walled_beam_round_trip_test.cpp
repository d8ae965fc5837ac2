// The walled-beam settings of the stories' girder and beam parameters in the
// model file: kept by a save and a load; files of the program's first two
// versions carry none and read with the defaults (off, 0 cm).
#include <gtest/gtest.h>

#include "CKT_Parameter_RC_Beam.h"
#include "binary_file_support.h"
#include "temp_dir.h"

using namespace binary_file_test;

namespace {

class WalledBeamSettings : public QuietBinaryFileTest {
protected:
    // Story 2F considers walls with a tolerance of 12.5 cm (girders) and
    // -3 cm (beams).
    std::unique_ptr<CKT_Building> building() {
        auto b = sample_building();
        CKT_Floor* story = b->get_floor("2F");
        story->get_mpParameter_RC_Girder()->walled = {1, 12.5};
        story->get_mpParameter_RC_Beam()->walled = {1, -3.0};
        return b;
    }
    // The bytes written, read back into loaded.
    void load(const std::string& bytes, CKT_Building& loaded) {
        vorn_test::write_bytes(dir.file("m.TALM"), bytes);
        CString path(dir.file("m.TALM"));
        ASSERT_EQ(loaded.load_file(path), 1);
    }
    vorn_test::TempDir dir;
};

}  // namespace

TEST_F(WalledBeamSettings, ASaveAndALoadKeepThem) {
    auto b = building();
    const std::string bytes = file_bytes(*b);
    CKT_Building loaded;
    load(bytes, loaded);
    CKT_Floor* story = loaded.get_floor("2F");
    ASSERT_NE(story, nullptr);
    EXPECT_EQ(story->get_mpParameter_RC_Girder()->walled, (CWalledBeam{1, 12.5}));
    EXPECT_EQ(story->get_mpParameter_RC_Beam()->walled, (CWalledBeam{1, -3.0}));
    EXPECT_TRUE(story->is_WalledBeam());
    // The other stories keep theirs off.
    for (CKT_Floor* other : loaded.get_Floors().get_list()) {
        if (other != story) {
            EXPECT_FALSE(other->is_WalledBeam()) << other->get_name().GetString();
        }
    }
    EXPECT_TRUE(file_bytes(loaded) == bytes);
}

TEST_F(WalledBeamSettings, FilesOfTheFirstVersionsReadWithTheDefaults) {
    auto b = building();
    std::string plain;
    {
        version_override file_version("KTDLL_Structure", "FileVersion", "2026.12.12.2");
        plain = file_bytes(*b);
    }
    // Without them: a switch and a tolerance (4 + 8 bytes) per parameter
    // record, two per story; and the ductility load choices of later files
    // (five empty names and two empty lists: 5 + 8 bytes).
    const size_t stories = b->get_Floors().get_list().size();
    EXPECT_EQ(file_bytes(*b).size(), plain.size() + stories * 2 * 12 + 13);
    CKT_Building loaded;
    load(plain, loaded);
    for (CKT_Floor* story : loaded.get_Floors().get_list()) {
        EXPECT_EQ(story->get_mpParameter_RC_Girder()->walled, CWalledBeam());
        EXPECT_EQ(story->get_mpParameter_RC_Beam()->walled, CWalledBeam());
        EXPECT_FALSE(story->is_WalledBeam());
    }
}
