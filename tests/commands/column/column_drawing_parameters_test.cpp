// "RC.DrawColumns.Edit.Parameters" built into the test from its source and
// driven as talm drives it: the rows of a line and of a text kind, the
// tenth kind's base point, the change counter that decides whether the
// settings are saved, the attribute file written and read back, a refused
// value.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CCmd3_DrawColumns_Edit_Parameters.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawColumns_Parameters.h"
#include "CKT_DrawCtl_Column.h"
#include "CVORN_Error.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

struct column_fixture {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    CVORN_Error::Capture quiet;
    column_fixture() {
        building = vorn_test::model_builder().story("2F", 320).dummy_base().build();
        building->get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
    }
    ~column_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        CKTUI_Manager::get()->set_output_sink(nullptr);
        vorn::MessageService::get().reset();
    }
    CKT_DrawCtl_Column& control() { return *building->get_DrawCtl_Column(); }
    CCmd3_DrawColumns_Edit_Parameters* start() {
        if (CKTUI_Manager::get()->run_command("CCmd3_DrawColumns_Edit_Parameters", {}) == KTUI_CMD_FAILED) return nullptr;
        return dynamic_cast<CCmd3_DrawColumns_Edit_Parameters*>(CKTUI_Manager::get()->active_command());
    }
};

bool has_row(CCmd& cmd, const char* caption) {
    for (const CVORN_DlgRow& r : cmd.dlg_rows())
        if (r.caption == caption) return true;
    return false;
}

}  // namespace

TEST(ColumnDrawingParameters, RowsOfTheKindAndTheTenthBasePoint) {
    column_fixture f;
    auto& table = f.control().get_array_entity_attribute();
    ASSERT_EQ(table.size(), 16u);
    ASSERT_EQ(table[9].ml_Kind, 0);
    auto* cmd = f.start();
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    long line = -1, text = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].ml_Kind == 1 && line < 0) line = static_cast<long>(i);
        if (table[i].ml_Kind == 0 && text < 0 && i != 9) text = static_cast<long>(i);
    }
    ASSERT_GE(line, 0);
    ASSERT_GE(text, 0);
    ASSERT_EQ(driver.run_line("set 2.1 項目=#" + std::to_string(line)), "");
    EXPECT_TRUE(has_row(*cmd, "2.4 線寬"));
    EXPECT_TRUE(has_row(*cmd, "2.5 線性"));
    EXPECT_FALSE(has_row(*cmd, "2.6 基點"));
    ASSERT_EQ(driver.run_line("set 2.1 項目=#" + std::to_string(text)), "");
    for (const char* caption : {"2.4 字寬", "2.5 字高", "2.6 基點", "2.7 TrueType\n0=單線字體,1=TrueType",
                                "2.8 字型名稱\nex:txt,romant,VERDANA", "2.9 大字名稱\nex:chineset.shx, china.shx"})
        EXPECT_TRUE(has_row(*cmd, caption)) << caption;
    ASSERT_EQ(driver.run_line("set 2.6 基點=#2"), "");
    EXPECT_EQ(table[static_cast<size_t>(text)].ml_Placement, 3);
    // The tenth kind keeps its own base point.
    ASSERT_EQ(driver.run_line("set 2.1 項目=#9"), "");
    const long before = table[9].ml_Placement;
    EXPECT_NE(driver.run_line("set 2.6 基點=#0"), "");
    EXPECT_EQ(table[9].ml_Placement, before);
    // A value outside its limits is refused and kept.
    const double scale = f.control().get_Parameters().md_Tie_Extent_1_End;
    EXPECT_NE(driver.run_line("set 3.2.6 繫筋外延長度倍數=2.5"), "");
    EXPECT_EQ(f.control().get_Parameters().md_Tie_Extent_1_End, scale);
}

TEST(ColumnDrawingParameters, OnlyAChangedCommandSavesTheSettings) {
    // A value the controller holds but the profile does not shows whether
    // the settings were written.
    auto saved_tie = [] {
        double tie = -1;
        ini_read("DrawColumns Parameters", "md_Tie_Extent_1_End", "-1", nullptr, "%lf", &tie);
        return tie;
    };
    {
        column_fixture f;
        f.control().get_Parameters().md_Tie_Extent_1_End = 1.5;
        ASSERT_NE(f.start(), nullptr);
        vorn::DialogDriver driver;
        ASSERT_EQ(driver.run_line("end"), "");
        EXPECT_NE(saved_tie(), 1.5);
    }
    {
        column_fixture f;
        f.control().get_Parameters().md_Tie_Extent_1_End = 1.25;
        auto* cmd = f.start();
        ASSERT_NE(cmd, nullptr);
        vorn::DialogDriver driver;
        // Choosing another kind is a change.
        ASSERT_EQ(driver.run_line("set 2.1 項目=#1"), "");
        EXPECT_EQ(cmd->get_changes(), 1);
        ASSERT_EQ(driver.run_line("end"), "");
        long item = -1;
        ini_read(CCmd3_DrawColumns_Edit_Parameters::kSection, "ItemActive", "-1", nullptr, "%ld", &item);
        EXPECT_EQ(item, 1);
        EXPECT_EQ(saved_tie(), 1.25);
    }
}

TEST(ColumnDrawingParameters, AttributeFileWrittenAndReadBackChangesNothing) {
    column_fixture f;
    ASSERT_NE(f.start(), nullptr);
    vorn::DialogDriver driver;
    auto& table = f.control().get_array_entity_attribute();
    ASSERT_EQ(driver.run_line("set 2.1 項目=#0"), "");
    ASSERT_EQ(driver.run_line("set 2.2 圖層=COL-NEW"), "");
    EXPECT_EQ(table[0].mo_Layer, CString("COL-NEW"));
    const std::string before = CTALM_Entity_Attribute::array_file_text(table);
    ASSERT_EQ(driver.run_line("press 匯出"), "");
    EXPECT_EQ(vorn_test::read_bytes(f.dir.file("柱繪圖參數.txt")), before);
    ASSERT_EQ(driver.run_line("press 匯入"), "");
    EXPECT_EQ(CTALM_Entity_Attribute::array_file_text(table), before);
    // The beam table's file is of another kind: refused, nothing changed.
    std::vector<CTALM_Entity_Attribute> beams(37, table[0]);
    vorn_test::write_bytes(f.dir.file("柱繪圖參數.txt"), CTALM_Entity_Attribute::array_file_text(beams));
    EXPECT_NE(driver.run_line("press 匯入"), "");
    EXPECT_EQ(CTALM_Entity_Attribute::array_file_text(table), before);
}

// A hoop format that would read a second text it is not given (printf
// reading what is not there) takes its default; a sound one is kept.
TEST(ColumnDrawingParameters, HoopFormatThatDoesNotFitTakesItsDefault) {
    column_fixture f;
    ASSERT_NE(f.start(), nullptr);
    vorn::DialogDriver driver;
    CKT_DrawColumns_Parameters& p = f.control().get_Parameters();
    ASSERT_EQ(driver.run_line("set 5.9.6 格式=%s 中段"), "");
    EXPECT_EQ(p.stirrup.mo_Formats[2], CString("%s 中段"));
    ASSERT_EQ(driver.run_line("set 5.9.6 格式=%s%s"), "");
    EXPECT_NE(p.stirrup.mo_Formats[2], CString("%s%s"));
    EXPECT_EQ(p.stirrup.mo_Formats[2].Find("%s"), 0) << p.stirrup.mo_Formats[2].str();
}
