// The dialogs of the two column check commands: the column picked for the
// check of one column (its highlight, the hoops of its drawing, the force
// choice rows, the middle button and a column handed over), and the rows of
// the check over stories that only show the report's place.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CAttribute.h"
#include "CCmd3_ColumnCheck_Column_RC.h"
#include "CCmd3_ColumnCheck_Column_RC_1.h"
#include "CCmd3_Ductile_Column_RC_Export_Info.h"
#include "CKTUI_Manager.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_DrawColumns_RECT.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_DLGx.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "tick_lists.h"
#include "model_builder.h"
#include "private_profile.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

template <class T>
T* start(const char* name) {
    CKTUI_Manager::get()->call_UIM_CMD(name);
    return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
}

const CVORN_DlgRow* row_named(CVORN_DLGx& dialog, const std::string& caption) {
    for (const CVORN_DlgRow& r : dialog.dlg_rows())
        if (r.caption == caption.c_str()) return &r;
    return nullptr;
}

// One story with two RC columns, 50 x 60; C1 has a drawing with its three
// hoop zones.
class ColumnCheckDialog : public ::testing::Test {
protected:
    void SetUp() override {
        vorn::MessageService::get().reset();
        building = vorn_test::model_builder().story("2F", 300).dummy_base().build();
        CKT_Floor* story = building->get_Floors().get_list().front();
        auto* section = vorn_test::add_frame_section_rect(*building, "C50X60", 50, 60);
        CKT_Joint* a = vorn_test::add_joint_at(*building, "a", MKT_Vector3d(0, 0, 0));
        CKT_Joint* b = vorn_test::add_joint_at(*building, "b", MKT_Vector3d(0, 0, 300));
        CKT_Joint* c = vorn_test::add_joint_at(*building, "c", MKT_Vector3d(600, 0, 0));
        CKT_Joint* d = vorn_test::add_joint_at(*building, "d", MKT_Vector3d(600, 0, 300));
        c1 = vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", a, b, section);
        c2 = vorn_test::add_line_member<CKT_Column_RC>(*story, "C2", c, d, section);
        ASSERT_NE(c1, nullptr);
        ASSERT_NE(c2, nullptr);
        drawing.set_dimension(50.0, 60.0);
        ASSERT_EQ(drawing.get_stirrup(0).init("#4@10"), 1);
        ASSERT_EQ(drawing.get_stirrup(1).init("2-#4@10"), 1);
        ASSERT_EQ(drawing.get_stirrup(2).init("#4@15"), 1);
        c1->set_plot(&drawing);
        CKTUI_Manager::get()->set_database(building.get());
    }
    void TearDown() override {
        CKTUI_Manager::get()->end_all_commands();
        c1->set_plot(nullptr);
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    std::string last_box() const {
        const auto boxes = vorn::MessageService::get().records();
        return boxes.empty() ? std::string() : boxes.back().text;
    }

    std::unique_ptr<CKT_Building> building;
    CKT_DrawColumns_RECT drawing;
    CKT_Column_RC* c1 = nullptr;
    CKT_Column_RC* c2 = nullptr;
    vorn::DialogDriver driver;
};

TEST_F(ColumnCheckDialog, OneColumnPickedShownHighlightedAndLetGo) {
    auto* cmd = start<CCmd3_ColumnCheck_Column_RC_1>("CCmd3_ColumnCheck_Column_RC_1");
    ASSERT_NE(cmd, nullptr);
    ASSERT_TRUE(cmd->dlg_is_displayed());
    // No column yet: the check asks for one.
    EXPECT_EQ(driver.press("計算"), "");
    EXPECT_EQ(last_box(), "點選桿件 或輸入名稱");

    CAttribute* own1 = c1->get_attribute();
    CAttribute* own2 = c2->get_attribute();
    cmd->pick(c1);
    EXPECT_EQ(cmd->mp_Column, c1);
    ASSERT_NE(c1->get_attribute(), own1) << "the picked column shows a highlighted copy";
    EXPECT_FLOAT_EQ(c1->get_attribute()->get_mfRed(), 1.0f);
    EXPECT_FLOAT_EQ(c1->get_attribute()->get_mfGreen(), 0.5f);
    EXPECT_FLOAT_EQ(c1->get_attribute()->get_mfBlue(), 0.0f);
    // The rows of the drawing's hoops, by zone, and the section.
    struct Row {
        const char* caption;
        const char* text;
    } rows[] = {{"2.5 B.C.", "#4@10"}, {"2.6 圍束", "2-#4@10"}, {"2.7 中段", "#4@15"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.caption);
        const CVORN_DlgRow* row = row_named(*cmd, r.caption);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->enabled) << "shown only";
        EXPECT_EQ(cmd->dlg_row_value_text(row->id), r.text);
    }
    EXPECT_NE(cmd->mo_Section.Find("60x 50"), -1) << cmd->mo_Section.GetString();
    EXPECT_EQ(cmd->mo_Name, "2F  ?, C1");

    // A second pick moves the highlight: the first column shows its own
    // attribute again; the one without a drawing shows no hoops.
    cmd->pick(c2);
    EXPECT_EQ(c1->get_attribute(), own1);
    EXPECT_NE(c2->get_attribute(), own2);
    EXPECT_EQ(cmd->dlg_row_value_text(row_named(*cmd, "2.5 B.C.")->id), "");
    // The middle button takes the highlight back.
    EXPECT_EQ(cmd->MBD(0, nullptr), 0);
    EXPECT_EQ(c2->get_attribute(), own2);
    // A column handed over (a find command's answer) is chosen and lit.
    EXPECT_EQ(cmd->aux_notify(1, reinterpret_cast<long>(static_cast<CObject*>(c1))), 1);
    EXPECT_EQ(cmd->mp_Column, c1);
    EXPECT_NE(c1->get_attribute(), own1);
    // Leaving the command puts the column's look back.
    CKTUI_Manager::get()->end_all_commands();
    EXPECT_EQ(c1->get_attribute(), own1);
}

TEST_F(ColumnCheckDialog, ForceChoiceRowsFollowTheirSwitch) {
    auto* cmd = start<CCmd3_ColumnCheck_Column_RC_1>("CCmd3_ColumnCheck_Column_RC_1");
    ASSERT_NE(cmd, nullptr);
    cmd->pick(c1);
    const char* lists[] = {"--內力檔案", "--載重序號", "--載重位置"};
    for (const char* list : lists) EXPECT_FALSE(row_named(*cmd, list)->enabled) << list;
    EXPECT_EQ(driver.set("指定內力:", "1"), "");
    for (const char* list : lists) EXPECT_TRUE(row_named(*cmd, list)->enabled) << list;
    EXPECT_EQ(driver.set("指定內力:", "0"), "");
    for (const char* list : lists) EXPECT_FALSE(row_named(*cmd, list)->enabled) << list;
}

// The check over stories shows where its report goes without letting it be
// typed; an empty building says "No data!" once.
TEST_F(ColumnCheckDialog, StoriesCheckShowsItsReportPlaceOnly) {
    auto cmd = std::make_unique<CCmd3_ColumnCheck_Column_RC>();
    cmd->DLG();
    vorn::DialogDriver own(cmd.get());
    for (const char* caption : {"FilePath", "FileName"}) {
        SCOPED_TRACE(caption);
        const CVORN_DlgRow* row = row_named(*cmd, caption);
        ASSERT_NE(row, nullptr);
        EXPECT_FALSE(row->enabled);
        EXPECT_NE(own.set(caption, "elsewhere.txt"), "");
    }
    EXPECT_EQ(cmd->mo_File, "tmp-Check-Column.txt");
    cmd.reset();

    auto empty = vorn_test::model_builder().build();
    CKTUI_Manager::get()->set_database(empty.get());
    vorn::MessageService::get().reset();
    CKTUI_Manager::get()->clear_records();
    EXPECT_EQ(CKTUI_Manager::get()->call_UIM_CMD("CCmd3_ColumnCheck_Column_RC"), KTUI_CMD_FINISHED);
    long said = 0;
    for (const auto& box : vorn::MessageService::get().records()) said += box.text == "No data!";
    for (const CString& error : CKTUI_Manager::get()->errors()) said += error == "No data!";
    EXPECT_EQ(said, 1);
    CKTUI_Manager::get()->set_database(building.get());
}

// The checking-rebar export started on a story ticks that story; started
// elsewhere nothing; a story whose columns have no drawing cannot be ticked.
TEST_F(ColumnCheckDialog, ExportStartedOnAStoryTicksIt) {
    CKT_Floor* story = building->get_Floors().get_list().front();
    for (CObject* start : {static_cast<CObject*>(story), static_cast<CObject*>(building.get())}) {
        CKTUI_Manager::get()->set_current_record(start);
        auto cmd = std::make_unique<CCmd3_Ductile_Column_RC_Export_Info>();
        ASSERT_EQ(cmd->DoCmd(), KTUI_CMD_STAY);
        ASSERT_EQ(cmd->mo_Rows.size(), 1u);
        EXPECT_EQ(cmd->mo_Rows[0].label, "2F-2-1");
        EXPECT_EQ(cmd->mo_Rows[0].flag, start == story ? 1 : 0);
    }
    c1->set_plot(nullptr);
    CKTUI_Manager::get()->set_current_record(story);
    auto cmd = std::make_unique<CCmd3_Ductile_Column_RC_Export_Info>();
    ASSERT_EQ(cmd->DoCmd(), KTUI_CMD_STAY);
    EXPECT_EQ(cmd->mo_Rows[0].label, "2F-2-0 (無配筋資料)");
    EXPECT_EQ(cmd->mo_Rows[0].flag, 0);
    vorn::DialogDriver own(cmd.get());
    EXPECT_NE(own.set("2F-2-0 (無配筋資料)", "1"), "");
    EXPECT_EQ(own.press("全選"), "");
    EXPECT_EQ(cmd->mo_Rows[0].flag, 0);
    CKTUI_Manager::get()->set_current_record(nullptr);
}

// "全選" and "反相" of a list whose items may not all be ticked (stories
// without RC columns).
TEST(Ticks, SelectAllAndInvertSkipWhatCannotBeTicked) {
    CCmd3_Ductile_Column_RC_Export_Info dialog;
    const long all = 7, invert = 8;
    std::vector<int> flags{1, 1, 0};
    const std::vector<long> counts{2, 0, 3};
    EXPECT_EQ(ticks_button(dialog, all, all, invert, flags, &counts), 1);
    EXPECT_EQ(flags, (std::vector<int>{1, 0, 1}));
    EXPECT_EQ(ticks_button(dialog, invert, all, invert, flags, &counts), 1);
    EXPECT_EQ(flags, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(ticks_button(dialog, invert, all, invert, flags), 1);
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(ticks_button(dialog, 9, all, invert, flags, &counts), 0) << "another row";
    EXPECT_EQ(ticks_button(dialog, -1, -1, -1, flags, &counts), 0) << "no buttons yet";
    EXPECT_EQ(flags, (std::vector<int>{1, 1, 1}));
}

}  // namespace
