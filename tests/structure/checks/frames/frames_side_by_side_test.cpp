// The frame checks with their frames side by side: the demo building with
// its S3D forces, its columns and beams designed and drawn (or its beams
// neither), checked for joint shear and for strong column / weak beam on
// four threads and then on one. The reports, the joints entered OK and NG
// and the column ends marked are the same. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CCmd.h"
#include "CKT_Beam.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Frame.h"
#include "CTALM_Ctl_Check_sColumn_wBeam.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Ctl_Check_BCShear.h"
#include "CVORN_FloorGroup.h"
#include "CVORN_Frame_Joint.h"
#include "MessageService.h"
#include "building_drawings.h"
#include "design_run_command.h"
#include "etabs_import.h"
#include "floor_groups.h"
#include "frames_side_by_side.h"
#include "joint_shear_run.h"
#include "member_forces_read.h"
#include "private_profile.h"
#include "strong_column.h"
#include "temp_dir.h"
#include "test_path.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

struct design_threads_scope {
    explicit design_threads_scope(const char* threads) { setenv("VORN_DESIGN_THREADS", threads, 1); }
    ~design_threads_scope() { unsetenv("VORN_DESIGN_THREADS"); }
};

// The demo's columns designed and drawn on sheets and, with beams, its
// beams too: the main job up to the checks.
void designed_demo(const vorn_test::TempDir& dir, CKT_Building& building, bool beams) {
    const design_threads_scope scope("4");
    vorn::etabs::import_text_model_file(dir.file("demo.e2k").c_str(), building);
    auto* forces = new CKT_ForceFile_QUBEX;
    CString path(dir.file("demo.s3d").c_str());
    forces->read_Load_Combinations(path);
    building.get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
    building.get_database_channel()->set_filename_force("demo.s3d");
    CString report;
    ASSERT_TRUE(member_read_forces_swap(building, {forces}, report, [] {})) << report.str();
    ASSERT_EQ(run_design_command(&building, Design_Run_Kind::columns, "calc=c.txt;log=cl.txt;ng=cn.txt;").status,
              KTUI_CMD_FINISHED);
    if (beams) {
        ASSERT_EQ(run_design_command(&building, Design_Run_Kind::beams, "method=2;calc=b.txt;log=bl.txt;ng=bn.txt;")
                      .status,
                  KTUI_CMD_FINISHED);
    }
    // The floor groups of a model just imported are built as the sheet
    // commands build them; every group drawn.
    for (const CRuntimeClass* members : {RUNTIME_CLASS(CKT_Column), RUNTIME_CLASS(CKT_Beam)}) {
        if (members == RUNTIME_CLASS(CKT_Beam) && !beams) break;
        std::vector<CVORN_FloorGroup>* groups = floorgroup_get(building, members);
        ASSERT_TRUE(groups);
        if (groups->empty()) floorgroup_update(building, members);
        ASSERT_FALSE(groups->empty());
        std::vector<CVORN_FloorGroup> drawn = *groups;
        for (CVORN_FloorGroup& group : drawn) group.set_drawn(1);
        if (members == RUNTIME_CLASS(CKT_Column)) {
            std::vector<CKT_Frame*> frames = building.get_Frames().get_list();
            create_drawing_column(building, drawn, frames);
        } else {
            ASSERT_EQ(create_drawing_beam(building, drawn), 1);
        }
    }
}

long story_index(CKT_Building& building, const char* name) {
    for (CKT_Floor* story : building.get_Floors().get_list())
        if (story->get_name() == name) return story->get_fieldid();
    return -1;
}

// What the two checks leave: their reports, the joints entered OK and NG
// (by their columns: story and name) and the column ends marked.
struct checks_output {
    std::string joint_shear, strong_column;
    std::vector<std::string> ok, ng;
    std::set<std::pair<const CKT_Column*, int>> marked;
};

std::string joint_text(const CVORN_Frame_Joint* joint) {
    std::string text = joint->mp_Floor ? joint->mp_Floor->get_name().str() : std::string("?");
    for (const CKT_Column* column : {joint->mp_Column_Up, joint->mp_Column_Down})
        text += " " + (column ? column->get_name().str() : std::string("-"));
    return text;
}

// The two checks on `threads` threads (side_by_side expected), under the
// progress dialog's worker when with_dialog.
checks_output check(CKT_Building& building, std::vector<CKT_Frame*>& frames, CTALM_Ctl_Check_sColumn_wBeam& sc,
                    const char* threads, size_t side_by_side, bool with_dialog) {
    const design_threads_scope scope(threads);
    EXPECT_EQ(vorn::frame_checks::threads_for(building, frames), side_by_side);
    checks_output out;

    CVORN_Ctl_Check_BCShear& js = *building.Check_BCShear_get_ctl();
    js.ml_Floor_Top = static_cast<int32_t>(story_index(building, "RF"));
    js.ml_Floor_Btm = static_cast<int32_t>(story_index(building, "2F"));
    js.ml_Direction_ID = 1;
    js.column.method = 0;
    const std::vector<CString>& loads = building.get_database_channel()->get_forcefile(0)->get_moLoadNames_Basic();
    const char* seismic[2] = {"EQX", "EQY"};
    for (int axis = 0; axis < 2; ++axis)
        for (size_t k = 0; k < loads.size(); ++k)
            if (loads[k] == seismic[axis]) {
                js.mo_Seismic_Loads[axis].ml_File = 0;
                js.mo_Seismic_Loads[axis].ml_Load = static_cast<long>(k);
            }
    CString report;
    const vorn::joint_shear::Run_Result result = vorn::joint_shear::run_check(building, js, with_dialog ? 1 : 0, frames, report);
    EXPECT_EQ(result.refused, 0) << result.errors.str();
    out.joint_shear = report.str();
    // (the lists point into the frames' joint lists, which the strong
    // column check makes again)
    for (const CVORN_Frame_Joint* joint : js.mo_Joints_OK) out.ok.push_back(joint_text(joint));
    for (const CVORN_Frame_Joint* joint : js.mo_Joints_NG) out.ng.push_back(joint_text(joint));

    report.Empty();
    EXPECT_EQ(vorn::strong_column::run_check(building, sc, with_dialog ? 1 : 0, frames, report), 1);
    out.strong_column = report.str();
    out.marked = sc.mo_Marked;
    return out;
}

// The demo designed and drawn, checked on four threads, then on one.
struct checked_demo {
    checked_demo(bool beams, bool with_dialog) {
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        vorn::MessageService::get().reset();
        vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
        vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.s3d"));
        designed_demo(dir, building, beams);
        frames = building.get_Frames().get_list();
        sc.mo_Frame_Dirs[0] = sc.mo_Frame_Dirs[1] = 1;
        if (frames.size() < 4) return;
        // Four threads first: they meet the model as a first check does
        // (with what is made on first use not made yet).
        four = check(building, frames, sc, "4", 4, with_dialog);
        one = check(building, frames, sc, "1", 1, with_dialog);
    }
    ~checked_demo() {
        CVORN_Capacity_Control::get_control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
    void expect_the_same() const {
        ASSERT_GE(frames.size(), 4u);
        EXPECT_EQ(four.joint_shear, one.joint_shear);
        EXPECT_EQ(four.strong_column, one.strong_column);
        EXPECT_EQ(four.ok, one.ok);
        EXPECT_EQ(four.ng, one.ng);
        EXPECT_EQ(four.marked, one.marked);
    }
    vorn_test::TempDir dir;
    CKT_Building building;
    std::vector<CKT_Frame*> frames;
    CTALM_Ctl_Check_sColumn_wBeam sc;
    checks_output one, four;
};

}  // namespace

TEST(FramesSideBySide, ChecksGiveTheReportsAndMarksOfOneThread) {
    // (under the progress dialog: its worker runs the frames on the pool,
    // the frames' lines in frame order)
    const checked_demo demo(true, true);
    demo.expect_the_same();
    // The checks went through frames and rated joints.
    EXPECT_NE(demo.one.joint_shear.find("normally completed"), std::string::npos)
        << demo.one.joint_shear.substr(0, 2000);
    EXPECT_FALSE(demo.one.ok.empty() && demo.one.ng.empty());
    EXPECT_NE(demo.one.strong_column.find("ΣMnc/1.2ΣMnb="), std::string::npos)
        << demo.one.strong_column.substr(0, 2000);
}

// Without beams designed and drawn every frame with joints stops at its
// first beam, on any number of threads alike (the drawn spans' index, empty, is made before
// the frames go side by side).
TEST(FramesSideBySide, FramesStoppedWithoutBeamDrawingsAsOnOneThread) {
    const checked_demo demo(false, false);
    demo.expect_the_same();
    EXPECT_NE(demo.one.joint_shear.find("...NG, beam: RF B1無繪圖梁\n"), std::string::npos)
        << demo.one.joint_shear.substr(0, 2000);
    EXPECT_NE(demo.one.joint_shear.find("...梁柱接頭 總數 = 0\n"), std::string::npos);
    EXPECT_TRUE(demo.one.ok.empty() && demo.one.ng.empty());
}
