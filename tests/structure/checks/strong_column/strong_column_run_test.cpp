// The building's strong-column/weak-beam run around its frames: the log's
// first line under a progress dialog, the summary of a run without frames,
// and a frame that cannot be rated (its joint-shear working data freed, the
// run going on, the closing line).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "CKT_Building.h"
#include "frame_system.h"
#include "CKT_Database_Channel.h"
#include "CKT_ForceFile.h"
#include "CKT_Frame.h"
#include "CTALM_Ctl_Check_sColumn_wBeam.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "frame_fixtures.h"
#include "private_profile.h"
#include "strong_column.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A 2 x 1 bay grid of two stories with frame lines and a force file that
// names no seismic load: no frame axis has a seismic combination.
struct Strong_Column_Grid {
    Strong_Column_Grid() {
        frame_test::Grid grid;
        grid.bays_x = 2;
        grid.bays_y = 1;
        grid.stories = 2;
        building = frame_test::grid_building(grid);
        auto* file = new CKT_ForceFile;
        file->set_filename("grid.e2k");
        file->add_basic_load("DL");
        building->get_database_channel()->add_forcefile(file);
        std::vector<CKT_Frame*> made;
        frame_system_clear(*building);
        frame_system_update(*building, made);
        frames = building->get_Frames().get_list();
        ctl.mo_Frame_Dirs[0] = 1;
    }
    std::unique_ptr<CKT_Building> building;
    std::vector<CKT_Frame*> frames;
    CTALM_Ctl_Check_sColumn_wBeam ctl;
    CString report;
};

}  // namespace

// No frames, under a dialog: the log opens with the dialog's line, closes
// with "...計算成功", and the summary counts 0 frames between two dash lines.
TEST(StrongColumnRun, NoFramesUnderADialog) {
    Strong_Column_Grid g;
    std::vector<CKT_Frame*> none;
    CVORN_DLG_ProgressCtl_Std dialog(nullptr);
    dialog.set_title("強柱弱梁檢核");
    ASSERT_EQ(vorn::strong_column::run_frames(*g.building, g.ctl, &dialog, none, g.report), 1);
    const std::string s = g.report.str();
    const std::string opening = dialog.mo_Shown_Text.str() + "\n";
    ASSERT_FALSE(dialog.mo_Shown_Text.IsEmpty());
    EXPECT_EQ(s.compare(0, opening.size(), opening), 0) << s;
    EXPECT_TRUE(contains(s, opening + "...計算成功\n")) << s;
    const std::string dashes(30, '-');
    EXPECT_TRUE(contains(s, "\nFrame總數: 0\nFrame總表:\n" + dashes + "\n" + dashes + "\n")) << s;
}

// A frame that cannot be rated (no seismic combination of its axis) is
// logged "NG, <reason>", its joint-shear working data are freed, the run
// goes on through every frame and closes "...部份構架之計算尚未完成".
TEST(StrongColumnRun, FrameThatCannotBeRated) {
    Strong_Column_Grid g;
    ASSERT_GE(g.frames.size(), 2u);
    CKT_Frame* first = g.frames.front();
    std::vector<CKT_Beam*> beams;
    first->get_beams(beams);
    ASSERT_FALSE(beams.empty());
    ASSERT_NE(first->Check_BCShear_create_data(beams.front()), nullptr);
    ASSERT_EQ(vorn::strong_column::run_frames(*g.building, g.ctl, nullptr, g.frames, g.report), 1);
    EXPECT_EQ(first->Check_BCShear_get_data(beams.front()), nullptr);
    const std::string s = g.report.str();
    // Without a dialog the log starts with an empty line.
    EXPECT_EQ(s.compare(0, 1, "\n"), 0) << s;
    const long n = static_cast<long>(g.frames.size());
    for (long i = 0; i < n; ++i) {
        const std::string line = std::to_string(n) + "-" + std::to_string(i + 1) + " frame=" +
                                 g.frames[static_cast<size_t>(i)]->get_name().str() + "  ...NG, NG: ";
        EXPECT_TRUE(contains(s, line)) << line << "\n" << s;
    }
    EXPECT_TRUE(contains(s, "...部份構架之計算尚未完成\n")) << s;
    EXPECT_FALSE(contains(s, "normally completed")) << s;
}
