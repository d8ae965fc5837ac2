// The demo building's beams after the import: girders, secondary beams and
// their supports, as Model_Summary shows them.
#include <gtest/gtest.h>

#include "CCmd3_Model_Summary.h"
#include "CKT_Building.h"
#include "etabs_import.h"
#include "temp_dir.h"
#include "test_path.h"

namespace {

// The model is copied and imported from the temporary folder, so what the import writes beside it
// stays out of the demo folder. The caller owns the folder and keeps it while the building is in
// use.
std::unique_ptr<CKT_Building> demo(vorn_test::TempDir& dir) {
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    auto building = std::make_unique<CKT_Building>();
    vorn::etabs::import_text_model_file(dir.file("demo.e2k").c_str(), *building);
    return building;
}

}  // namespace

TEST(BeamSummary, DemoGirdersAndSecondaryBeamsPerStory) {
    vorn_test::TempDir dir;
    auto building = demo(dir);
    const CString text = CCmd3_Model_Summary::summary(*building);
    EXPECT_NE(text.Find("    story         girders  secondary cantilevers\n"
                        "    RF                 17          6           0\n"),
              -1)
        << text.GetString();
    // The totals fit four stories like RF: 4 x 17 = 68 girders and 4 x 6 = 24 secondary beams.
    EXPECT_NE(text.Find("    all                68         24           0\n"), -1) << text.GetString();
}

TEST(BeamSummary, BeamsOfOneStoryWithNetLengthsAndSupports) {
    vorn_test::TempDir dir;
    auto building = demo(dir);
    CString list;
    // Fatal, since the lines below can only be looked for in a list that was made.
    ASSERT_EQ(CCmd3_Model_Summary::beam_list(*building, "2F", list), 1);
    // B1: 800 between 60 columns: 740. B18: 700 between 40-wide girders: 660.
    EXPECT_NE(list.Find("    B1           girder     G40X70           740.0  column C1          column C4\n"), -1)
        << list.GetString();
    EXPECT_NE(list.Find("    B18          beam       B30X50           660.0  girder B1          girder B4\n"), -1)
        << list.GetString();
    CString missing;
    // An unknown story gives 0, and the text then holds the message in place of a list.
    EXPECT_EQ(CCmd3_Model_Summary::beam_list(*building, "9F", missing), 0);
    EXPECT_EQ(missing, "NG: Model_Summary beams=9F: 查無樓層 (no such story)");
}
