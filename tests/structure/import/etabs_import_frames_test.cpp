// The imported demo building comes with its frame lines: named, walls in
// them, every member in a line; the import report and "Model_Summary
// frames=yes" list them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "CCmd3_Model_Summary.h"
#include "CKT_Building.h"
#include "CKT_Wall.h"
#include "MessageService.h"
#include "etabs_import.h"
#include "temp_dir.h"
#include "etabs_text_reader.h"
#include "test_path.h"

namespace etabs_import_frames_test {

using namespace vorn::etabs;

namespace {

TEST(EtabsImportFrames, DemoBuildingHasNamedFrameLines) {
    vorn::MessageService::get().reset();
    const TextModel model = read_text_model((std::string(VORN_DEMO_DIR) + "/demo.e2k").c_str());
    auto building = std::make_unique<CKT_Building>();
    std::vector<ImportNote> notes;
    std::vector<CString> outside;
    build_building(model, *building, notes, &outside);

    std::vector<std::string> names;
    for (CKT_Frame* f : building->get_Frames().get_list()) names.push_back(f->get_name().str());
    const std::string summary = CCmd3_Model_Summary::frames_summary(*building).str();
    // Three lines along x over 4 columns and 3 bays; seven along y, the
    // girder lines over 3 columns (the end ones with the two walls of each
    // story), the secondary-beam lines between them without columns.
    EXPECT_EQ(names, (std::vector<std::string>{"XX-1", "XX-2", "XX-3", "YY-1", "YY-2", "YY-3", "YY-4", "YY-5",
                                               "YY-6", "YY-7"}));
    EXPECT_NE(summary.find("  frame lines: 10\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("    XX-1            -90.00     12       16       0      0\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("    YY-1              0.00      8       12       0      4\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("    YY-2              0.00      8        0       0      0\n"), std::string::npos) << summary;
    EXPECT_NE(summary.find("  members in no frame line: 0\n"), std::string::npos) << summary;
    EXPECT_EQ(building->get_FrameSystem_Done(), 1);
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
    for (CKT_Floor* story : building->get_Floors().get_list())
        for (CKT_Wall* wall : story->get_Walls().get_list()) EXPECT_NE(wall->get_frame(), nullptr) << wall->who_am_I();
    EXPECT_TRUE(outside.empty());

    // The secondary beams end on girders: their end joints are attached to
    // the girder through them.
    long attached = 0;
    for (CKT_Joint* joint : building->get_JPoints().get_list())
        if (CKT_Beam* girder = joint->get_girder()) {
            ++attached;
            const auto& middle = girder->get_middle_joints();
            EXPECT_NE(std::find(middle.begin(), middle.end(), joint), middle.end()) << joint->get_name();
        }
    // The 9 plan points without a column on each of the 4 levels.
    EXPECT_EQ(attached, 9 * 4);

    // Beam drawings and floor-group labels carry the stories' beam prefixes:
    // an imported story has its name cut before the F.
    for (const auto& [story, prefix] : std::vector<std::pair<const char*, const char*>>{
             {"RF", "R"}, {"4F", "4"}, {"3F", "3"}, {"2F", "2"}}) {
        CKT_Floor* floor = building->get_floor(story);
        ASSERT_NE(floor, nullptr) << story;
        EXPECT_EQ(floor->get_mpParameter_RC_Beam()->get_prevfix().str(), prefix) << story;
        EXPECT_EQ(floor->get_mpParameter_RC_Girder()->get_prevfix().str(), prefix) << story;
    }
}

TEST(EtabsImportFrames, ReportListsMembersInNoFrameLine) {
    vorn::MessageService::get().reset();
    vorn_test::TempDir dir;
    const std::string path = dir.file("lonely.e2k");
    vorn_test::write_bytes(path,
                           "$ PROGRAM INFORMATION\n"
                           "  PROGRAM \"ETABS\" VERSION \"9.7.4\"\n"
                           "$ CONTROLS\n"
                           "  UNITS \"TON\" \"M\"\n"
                           "$ STORIES - IN SEQUENCE FROM TOP\n"
                           "  STORY \"1F\" HEIGHT 4\n"
                           "  STORY \"BASE\" ELEV 0\n"
                           "$ MATERIAL PROPERTIES\n"
                           "  MATERIAL \"CONC\" DESIGNTYPE \"CONCRETE\" FY 42000 FC 2800 FYS 28000\n"
                           "$ FRAME SECTIONS\n"
                           "  FRAMESECTION \"C60\" MATERIAL \"CONC\" SHAPE \"Rectangular\" D 0.6 B 0.5\n"
                           "$ POINT COORDINATES\n"
                           "  POINT \"1\" 0 0\n"
                           "  POINT \"2\" 5 0\n"
                           "  POINT \"3\" 20 20\n"
                           "$ LINE CONNECTIVITIES\n"
                           "  LINE \"C1\" COLUMN \"1\" \"1\" 1\n"
                           "  LINE \"C2\" COLUMN \"2\" \"2\" 1\n"
                           "  LINE \"C3\" COLUMN \"3\" \"3\" 1\n"
                           "  LINE \"B1\" BEAM \"1\" \"2\" 0\n"
                           "$ LINE ASSIGNS\n"
                           "  LINEASSIGN \"C1\" \"1F\" SECTION \"C60\"\n"
                           "  LINEASSIGN \"C2\" \"1F\" SECTION \"C60\"\n"
                           "  LINEASSIGN \"C3\" \"1F\" SECTION \"C60\"\n"
                           "  LINEASSIGN \"B1\" \"1F\" SECTION \"C60\"\n"
                           "  END\n");
    CKT_Building building;
    const ImportResult result = import_text_model_file(CString(path), building);
    const std::string report = vorn_test::read_bytes(result.report_path.str());
    CKT_Column* lonely = building.get_floor("1F")->get_column("C3");
    ASSERT_NE(lonely, nullptr);
    EXPECT_NE(report.find("Members in no frame line (1):\n" + lonely->who_am_I().str() + "\n"), std::string::npos)
        << report;
    EXPECT_EQ(result.left_out, 0);  // outside every line is not left out
    EXPECT_EQ(building.get_Frames().get_count(), 1);
    vorn::MessageService::get().reset();
}

}  // namespace

}  // namespace etabs_import_frames_test
