// The column sheets written a file a sheet, side by side: the designed demo
// laid out on A3 at 1:50 (several sheets), written on one thread and on
// four, and laid out with its drawings drawn on one thread and on four;
// every file the same byte for byte. A file that cannot be written
// names itself and leaves the others written; two paths that reach one file
// leave it as one thread does. Run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CCmd.h"
#include "CKT_Building.h"
#include "CKT_Column.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_Floor.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_Frame.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_FloorGroup.h"
#include "MessageService.h"
#include "building_drawings.h"
#include "column_sheet_files.h"
#include "design_run_command.h"
#include "etabs_import.h"
#include "member_forces_read.h"
#include "private_profile.h"
#include "s3d_forces.h"
#include "temp_dir.h"
#include "test_path.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

struct read_threads_scope {
    explicit read_threads_scope(const char* threads) { setenv("VORN_READ_THREADS", threads, 1); }
    ~read_threads_scope() { unsetenv("VORN_READ_THREADS"); }
};

// The sheets' files in folder `sub` of dir, written on `threads` threads:
// their bytes, or the reason one was not written.
std::vector<std::string> write_all(CKT_DrawCtl_Column& control, const std::vector<CKT_DrawSheet_Column*>& sheets,
                                   const vorn_test::TempDir& dir, const std::string& sub, const char* threads) {
    const read_threads_scope scope(threads);
    std::filesystem::create_directories(dir.file(sub));
    std::vector<Column_Sheet_File> files(sheets.size());
    for (size_t i = 0; i < sheets.size(); ++i) {
        files[i].sheet = sheets[i];
        files[i].path = dir.file(sub + "/c" + std::to_string(i + 1) + ".dxf").c_str();
    }
    EXPECT_EQ(write_column_sheet_files(control, files, Column_Sheet_DXF{}), 0);
    std::vector<std::string> out;
    for (const Column_Sheet_File& f : files) {
        EXPECT_EQ(f.written, f.path);
        out.push_back(f.error.IsEmpty() ? vorn_test::read_bytes(f.path.str()) : f.error.str());
    }
    return out;
}

}  // namespace

// The designed demo with its column sheets created on `threads` threads
// (their drawings drawn side by side): every floor group and frame line on
// A3 at 1:50.
struct demo_sheets {
    CKT_Building building;
    CKT_DrawCtl_Column* control = nullptr;
    std::vector<CKT_DrawSheet_Column*> sheets;

    demo_sheets(const vorn_test::TempDir& dir, const char* threads) {
        vorn::etabs::import_text_model_file(dir.file("demo.e2k").c_str(), building);
        auto* forces = new CKT_ForceFile_QUBEX;
        CString path(dir.file("demo.s3d").c_str());
        forces->read_Load_Combinations(path);
        building.get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
        building.get_database_channel()->set_filename_force("demo.s3d");
        CString report;
        EXPECT_TRUE(member_read_forces_swap(building, {forces}, report, [] {})) << report.str();
        EXPECT_EQ(run_design_command(&building, Design_Run_Kind::columns, "calc=c.txt;log=cl.txt;ng=cn.txt;").status,
                  KTUI_CMD_FINISHED);
        control = building.get_DrawCtl_Column();
        if (!control) return;
        CString error;
        EXPECT_TRUE(control->set_scale_paper(50, 420, 297, &error)) << error.str();
        // A story a floor group, as the sheet creation takes a building
        // without column floor groups.
        std::vector<CVORN_FloorGroup> groups;
        std::vector<CKT_Floor*> stories;
        building.get_FloorVector_No_Dummy_Base(stories);
        for (CKT_Floor* story : stories) {
            CVORN_FloorGroup& g = groups.emplace_back();
            g.set_floor_open(story);
            g.get_floors().push_back(story);
            g.update_names(RUNTIME_CLASS(CKT_Column));
            g.set_drawn(1);
        }
        std::vector<CKT_Frame*> frames;
        for (long i = 0; i < building.get_Frames().get_count(); ++i) frames.push_back(building.get_Frames().get_at(i));
        {
            const read_threads_scope scope(threads);
            create_drawing_column(building, groups, frames);
        }
        for (CKT_DrawSheet* s : control->get_DrawSheets())
            if (auto* sheet = dynamic_cast<CKT_DrawSheet_Column*>(s)) sheets.push_back(sheet);
        for (CKT_DrawSheet_Column* sheet : sheets) sheet->update_frame();
    }
};

TEST(ColumnSheetFiles, SideBySideTheFilesOfOneThread) {
    vorn_test::TempDir dir;
    setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
    vorn::MessageService::get().reset();
    vorn_test::write_bytes(dir.file("demo.e2k"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.e2k"));
    vorn_test::write_bytes(dir.file("demo.s3d"), vorn_test::read_bytes(std::string(VORN_DEMO_DIR) + "/demo.s3d"));
    demo_sheets demo(dir, "1");
    ASSERT_NE(demo.control, nullptr);
    CKT_DrawCtl_Column* control = demo.control;
    const std::vector<CKT_DrawSheet_Column*>& sheets = demo.sheets;
    ASSERT_GE(sheets.size(), 3u);

    const std::vector<std::string> one = write_all(*control, sheets, dir, "t1", "1");
    const std::vector<std::string> four = write_all(*control, sheets, dir, "t4", "4");
    ASSERT_EQ(four.size(), one.size());
    for (size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].rfind("999\nVORN_TALM\n", 0), 0u) << i << ": " << one[i].substr(0, 200);
        EXPECT_GT(one[i].size(), 10000u) << i;
        EXPECT_TRUE(four[i] == one[i]) << "sheet " << i + 1 << " differs on four threads";
    }

    // A file whose folder is missing gives its reason, naming it; the others
    // are written as on one thread.
    {
        const read_threads_scope scope("4");
        std::filesystem::create_directories(dir.file("t4b"));
        std::vector<Column_Sheet_File> files(sheets.size());
        for (size_t i = 0; i < sheets.size(); ++i) {
            files[i].sheet = sheets[i];
            files[i].path = dir.file((i == 1 ? "missing/c" : "t4b/c") + std::to_string(i + 1) + ".dxf").c_str();
        }
        EXPECT_EQ(write_column_sheet_files(*control, files, Column_Sheet_DXF{}), 1);
        EXPECT_TRUE(files[1].written.IsEmpty());
        EXPECT_NE(files[1].error.Find("missing/c2.dxf"), -1) << files[1].error.str();
        EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
        for (size_t i = 0; i < files.size(); ++i) {
            if (i == 1) continue;
            EXPECT_TRUE(files[i].error.IsEmpty()) << files[i].error.str();
            EXPECT_TRUE(vorn_test::read_bytes(files[i].path.str()) == one[i]) << "sheet " << i + 1;
        }
    }

    // Two paths that reach one file (the second a link to the first): the
    // file ends with the second sheet, as on one thread, the link kept.
    {
        const read_threads_scope scope("4");
        std::filesystem::create_directories(dir.file("t4l"));
        std::filesystem::create_symlink("c1.dxf", dir.file("t4l/c2.dxf"));
        std::vector<Column_Sheet_File> files(sheets.size());
        for (size_t i = 0; i < sheets.size(); ++i) {
            files[i].sheet = sheets[i];
            files[i].path = dir.file("t4l/c" + std::to_string(i + 1) + ".dxf").c_str();
        }
        EXPECT_EQ(write_column_sheet_files(*control, files, Column_Sheet_DXF{}), 0);
        EXPECT_TRUE(std::filesystem::is_symlink(dir.file("t4l/c2.dxf")));
        EXPECT_TRUE(vorn_test::read_bytes(dir.file("t4l/c1.dxf")) == one[1]);
        for (size_t i = 2; i < files.size(); ++i)
            EXPECT_TRUE(vorn_test::read_bytes(files[i].path.str()) == one[i]) << "sheet " << i + 1;
    }
    // The sheets created with their drawings drawn on four threads: the
    // same files.
    {
        demo_sheets side_by_side(dir, "4");
        ASSERT_EQ(side_by_side.sheets.size(), sheets.size());
        const std::vector<std::string> again = write_all(*side_by_side.control, side_by_side.sheets, dir, "s4", "1");
        for (size_t i = 0; i < one.size(); ++i)
            EXPECT_TRUE(again[i] == one[i]) << "sheet " << i + 1 << " differs when its drawings are drawn on four threads";
    }
    CVORN_Capacity_Control::get_control().empty_tables();
    unsetenv("XDG_DATA_HOME");
}
