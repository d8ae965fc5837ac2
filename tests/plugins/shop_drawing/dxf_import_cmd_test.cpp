// The import command in process on a small building: the target it aims
// at (the focus-input record, else the building's "Else"), a block's
// collection closed by its end, and a refused drawing that leaves the
// model as it was.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CCmd3File_OpenDXF_TEST.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CRecords.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

// A block "PAIR" of a point and a line, then a point, in the entities.
const char* const kBlockThenPoint =
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\nPAIR\n70\n0\n10\n0\n20\n0\n30\n0\n"
    "0\nPOINT\n8\n0\n10\n1\n20\n2\n30\n0\n"
    "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n5\n21\n0\n31\n0\n"
    "0\nENDBLK\n8\n0\n"
    "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n"
    "0\nPOINT\n8\n0\n10\n7\n20\n8\n30\n0\n"
    "0\nENDSEC\n0\nEOF\n";

struct cmd_fixture {
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("2F", 320).dummy_base().build();
    vorn_test::TempDir dir;

    cmd_fixture() {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(building.get());
        ui->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
        CRecord::mpFocus_Input = nullptr;
    }
    ~cmd_fixture() {
        CRecord::mpFocus_Input = nullptr;
        CKTUI_Manager::get()->set_database(nullptr);
    }
    std::string file(const char* name, const std::string& text) {
        const std::string path = dir.file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    long run(const std::string& path) {
        CCmd3File_OpenDXF_TEST cmd;
        return cmd.import(path);
    }
};

}  // namespace

TEST(DxfImportCommand, BlockClosedByItsEndUnderTheFocusOrTheBuilding) {
    cmd_fixture f;
    const std::string path = f.file("b.dxf", kBlockThenPoint);
    // Under the focus-input record.
    CRecords<CRecord*> holder;
    CRecord::mpFocus_Input = &holder;
    ASSERT_EQ(f.run(path), KTUI_CMD_NOTHING) << CKTUI_Manager::get()->last_error().str();
    ASSERT_EQ(holder.get_list().size(), 2u);
    auto* block = dynamic_cast<CRecords<CRecord*>*>(holder.get_list()[0]);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->get_name().str(), "PAIR");
    EXPECT_EQ(block->get_TreeNodeType(), 16386);
    ASSERT_EQ(block->get_list().size(), 2u);
    EXPECT_TRUE(dynamic_cast<CKT_Point3d*>(block->get_list()[0]));
    EXPECT_TRUE(dynamic_cast<CKT_Polyline*>(block->get_list()[1]));
    // The point after the block's end stands beside it, not in it.
    auto* after = dynamic_cast<CKT_Point3d*>(holder.get_list()[1]);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->get_x(), 7);
    EXPECT_TRUE(f.building->get_Collections().get_list().empty());
    // Without a focus: the building's "Else".
    CRecord::mpFocus_Input = nullptr;
    ASSERT_EQ(f.run(path), KTUI_CMD_NOTHING);
    EXPECT_EQ(f.building->get_Collections().get_list().size(), 2u);
}

TEST(DxfImportCommand, RefusedDrawingsLeaveTheModelAsItWas) {
    cmd_fixture f;
    std::string bad_spline = kBlockThenPoint;
    // A spline of degree 0 after the block: the block and the point are
    // made, then the spline refused; none of it may stay.
    bad_spline.replace(bad_spline.find("0\nENDSEC\n0\nEOF"), 0,
                       "0\nSPLINE\n8\n0\n70\n8\n71\n0\n72\n3\n73\n2\n74\n0\n40\n0\n40\n0\n40\n1\n"
                       "10\n0\n20\n0\n30\n0\n10\n1\n20\n0\n30\n0\n");
    struct Case {
        const char* what;
        std::string text;
        const char* says;
    } cases[] = {
        {"no DXF", "hello\n", "line 1: \"hello\" where a group code stands"},
        {"cut short", std::string(kBlockThenPoint).substr(0, 100), "ends without its closing \"EOF\""},
        {"a spline of order 1", bad_spline, "1 entities make no record, nothing imported\nentity 6 (Spline): order 1"},
        // Nothing to import was "0 records", done.
        {"only EOF", "0\nEOF\n", "\"EOF\" before any section"},
        {"an empty section", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n", "no entity to import"},
        {"only an insert", "0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nPAIR\n0\nENDSEC\n0\nEOF\n",
         "no entity to import"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = f.file("bad.dxf", c.text);
        EXPECT_EQ(f.run(path), KTUI_CMD_FAILED);
        const std::string error = CKTUI_Manager::get()->last_error().str();
        EXPECT_NE(error.find("bad.dxf"), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(f.building->get_Collections().get_list().empty());
    }
}
