// The structure library's module: registered while the library loads; its
// set-up reads the story formats of display names from the profile and fills
// the format tables afresh each time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Frame.h"
#include "CKT_Group_BeamCtl.h"
#include "CKT_Group_ColumnCtl.h"
#include "CKTUI_Manager.h"
#include "CKTUI_Member_Structure.h"
#include "KTUI_profile.h"
#include "temp_dir.h"

namespace {

// Each test gets its own profile file, in a temporary folder of the fixture. The module itself is
// not made here: it is looked up in the manager and shared by the tests, so whatever a test
// changes in class-wide settings has to be put back.
class StructureModule : public ::testing::Test {
protected:
    // The profile path goes into the environment before any test calls the module's set-up or
    // close, so both work on the temporary file.
    void SetUp() override {
        ::setenv("VORN_TALM_PROFILE", m_dir.file("profile.ini").c_str(), 1);
        // The cast gives null both for a name that is not registered and for a member of another
        // class. The assertion then fails in SetUp, and the test body is not run on a null module.
        module = dynamic_cast<CKTUI_Member_Structure*>(CKTUI_Manager::get()->find_member("CKTUI_Member_Structure"));
        ASSERT_NE(module, nullptr);
    }
    // The story formats are static members and outlive the fixture, so a format set by one test
    // would otherwise reach the next.
    void TearDown() override {
        ::unsetenv("VORN_TALM_PROFILE");
        CKT_Beam::mo_DisplayName_Format_Floor = "%floor%,";
        CKT_Column::mo_DisplayName_Format_Floor = "%floor%,";
    }
    vorn_test::TempDir m_dir;
    CKTUI_Member_Structure* module = nullptr;
};

TEST_F(StructureModule, IsRegisteredUnderItsClassName) { EXPECT_EQ(module->get_name(), "CKTUI_Member_Structure"); }

TEST_F(StructureModule, SetUpFillsSevenFormatsAndTitlesEachTimeItRuns) {
    // Values no set-up would produce, so the default seen in the first run must have been written
    // by the set-up. The profile has no entry for them yet.
    CKT_Beam::mo_DisplayName_Format_Floor = "changed";
    CKT_Column::mo_DisplayName_Format_Floor = "changed";
    // The second run tells filling afresh from appending: appended tables would hold 14 entries
    // instead of 7.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        EXPECT_EQ(module->setup_cmds_and_enviroment(), 1);
        EXPECT_EQ(CKT_Beam::mo_DisplayName_Format_Floor, "%floor%,");
        EXPECT_EQ(CKT_Column::mo_DisplayName_Format_Floor, "%floor%,");
        EXPECT_EQ(CKT_Beam::mo_DisplayName_Formats,
                  (std::vector<CString>{"%name%", "%name%(%section%)", "%group%%direction%",
                                        "%group%(%section%)%direction%", "%section%", "%group%%direction%,%name%",
                                        "%group%(%section%)%direction%,%name%"}));
        EXPECT_EQ(CKT_Beam::mo_DisplayName_Titles,
                  (std::vector<CString>{"1梁名", "2梁名(斷面)", "3群組", "4群組(斷面)", "5斷面", "6群組,梁名",
                                        "7群組(斷面),梁名"}));
        EXPECT_EQ(CKT_Column::mo_DisplayName_Formats,
                  (std::vector<CString>{"%name%", "%name%(%section%)", "%group%", "%group%(%section%)", "%section%",
                                        "%group%,%name%", "%group%(%section%),%name%"}));
        EXPECT_EQ(CKT_Column::mo_DisplayName_Titles,
                  (std::vector<CString>{"1柱名", "2柱名(斷面)", "3群組", "4群組(斷面)", "5斷面", "6群組,柱名",
                                        "7群組(斷面),柱名"}));
    }
}

TEST_F(StructureModule, SetUpReadsTheStoryFormatsTheBuildingSaved) {
    {
        CKT_Building building;
        CKT_Beam::mo_DisplayName_Format_Floor = "[%floor%] ";
        CKT_Column::mo_DisplayName_Format_Floor = "樓%floor%:";
        building.profile_io(1);
    }
    // The saved formats are overwritten in memory first, so the values expected after the set-up
    // can come only from the profile.
    CKT_Beam::mo_DisplayName_Format_Floor = "%floor%,";
    CKT_Column::mo_DisplayName_Format_Floor = "%floor%,";
    module->setup_cmds_and_enviroment();
    EXPECT_EQ(CKT_Beam::mo_DisplayName_Format_Floor, "[%floor%]");  // the profile trims values
    EXPECT_EQ(CKT_Column::mo_DisplayName_Format_Floor, "樓%floor%:");

    // An empty format, which hides the story name, stays empty.
    ini_write("CKT_Beam::mo_DisplayName", "Format_Floor", nullptr, "%s", " ");
    // The lone blank written above is trimmed to an empty text. The result must be that empty text
    // and not the default "%floor%,", which would mean the entry was taken as missing.
    module->setup_cmds_and_enviroment();
    EXPECT_EQ(CKT_Beam::mo_DisplayName_Format_Floor, "");
}

TEST_F(StructureModule, ClosingSavesTheSettingsButNoFormat) {
    module->setup_cmds_and_enviroment();
    // Changed after the set-up, so that the close has a format differing from the default which it
    // could save.
    CKT_Beam::mo_DisplayName_Format_Floor = "%floor%-";
    module->on_close();
    const std::string text = vorn_test::read_bytes(m_dir.file("profile.ini"));
    EXPECT_NE(text.find("[CKT_Frame]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[CKT_Group_BeamCtl]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[CKT_Group_ColumnCtl]\n"), std::string::npos) << text;
    // The beams' section name itself contains this text, so a saved format would show up here even
    // if its value were trimmed or changed.
    EXPECT_EQ(text.find("mo_DisplayName"), std::string::npos) << text;
}

TEST_F(StructureModule, SettingsSavedAtCloseComeBackAtSetUp) {
    CKT_Parameters_Frame& frames = CKT_Frame::mo_Parameters;
    CKT_Group_BeamCtl* beams = CKT_Group_BeamCtl::get();
    CKT_Group_ColumnCtl* columns = CKT_Group_ColumnCtl::get();
    // A copy of the whole settings object, not a reference, so it keeps the old values while the
    // test changes the shared ones.
    const CKT_Parameters_Frame frames_before = frames;
    const double beam_tol = beams->md_Tol_VeryClose;
    const CString column_prefix = columns->prefix.mo_Name;
    frames.md_Zero_Length = 0.25;
    beams->md_Tol_VeryClose = 2.5;
    columns->prefix.mo_Name = "KC";
    module->on_close();
    // Each setting gets a value other than the saved one. If the set-up read nothing, 9.0, 0.0 and
    // "?" would remain and the checks would fail.
    frames.md_Zero_Length = 9.0;
    beams->md_Tol_VeryClose = 0.0;
    columns->prefix.mo_Name = "?";
    frames.ml_Loaded = 0;  // the frame settings are read once a process: as in a new one
    module->setup_cmds_and_enviroment();
    EXPECT_EQ(frames.md_Zero_Length, 0.25);
    EXPECT_EQ(beams->md_Tol_VeryClose, 2.5);
    EXPECT_EQ(columns->prefix.mo_Name, "KC");
    // The checks above are EXPECTs, so these lines run even when one fails. Assigning the whole
    // object also puts back ml_Loaded.
    frames = frames_before;
    beams->md_Tol_VeryClose = beam_tol;
    columns->prefix.mo_Name = column_prefix;
}

}  // namespace
