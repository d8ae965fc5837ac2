// Beam sheets arranged by hand: "NewSheet.B" (adds with the name clash
// offer, renames, their undo by the middle button, emptying), the two
// re-nestings (the sheets handed over, the in-grid compute, the places
// given back, the old sheets kept when nothing new could be made).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CCmd3_DrawBeams_Change_Format.h"
#include "CVORN_HighlightCtl.h"
#include "CCmd3_DrawSheet_Edit.h"
#include "CCmd3_DrawSheet_ReNesting.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CVORN_Error.h"
#include "DialogDriver.h"
#include "MessageService.h"
#include "dialog_codes.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "text_model_file.h"

VORN_TEST_PRIVATE_PROFILE();

namespace {

// Story 2F over the base with RC beams B1, B2 of 600 cm; sheets made by
// the test hold drawings of spans named after model beams or not.
struct sheets_fixture {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    CVORN_Error::Capture quiet;

    sheets_fixture() {
        building = vorn_test::model_builder().story("2F", 320).dummy_base().build();
        auto* section = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
        CKT_Floor& story = *building->get_floor("2F");
        auto* a = vorn_test::add_joint_at(*building, "A", MKT_Vector3d(0, 0, 320));
        auto* b = vorn_test::add_joint_at(*building, "B", MKT_Vector3d(600, 0, 320));
        auto* c = vorn_test::add_joint_at(*building, "C", MKT_Vector3d(1200, 0, 320));
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B1", a, b, section);
        vorn_test::add_line_member<CKT_Beam_RC>(story, "B2", b, c, section);
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
    }
    ~sheets_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        CKTUI_Manager::get()->set_output_sink(nullptr);
        vorn::MessageService::get().reset();
    }
    CKT_DrawCtl_Beam& control() { return *building->get_DrawCtl_Beam(); }
    CKT_DrawBeams* drawing(std::vector<const char*> spans, double x, double y) {
        auto* d = new CKT_DrawBeams;
        d->set_floor_start(building->get_floor("2F"), 1);
        d->set_starting_point(x, y);
        for (const char* name : spans) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(name);
            span->set_name(name);
            span->set_Length_C2C(600);
            span->set_dimension(40, 70);
            d->add_record(span);
        }
        return d;
    }
    CKT_DrawSheet_Beam* sheet(const char* name, std::vector<CKT_DrawBeams*> drawings = {}) {
        auto* s = new CKT_DrawSheet_Beam;
        s->set_name(name);
        for (CKT_DrawBeams* d : drawings) s->add_record(d);
        control().add_record(s);
        return s;
    }
    std::vector<std::string> names() {
        std::vector<CKT_DrawSheet_Beam*> sheets;
        control().get_DrawSheets_Beam(sheets);
        std::vector<std::string> out;
        for (CKT_DrawSheet_Beam* s : sheets) out.push_back(s->get_name().str());
        return out;
    }
    template <class T>
    T* start(const char* name, std::vector<CObject*> objects = {}) {
        const long status = CKTUI_Manager::get()->run_command(name, objects);
        if (status == KTUI_CMD_FAILED) return nullptr;
        return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
};

// The key flag the middle button carries.
constexpr unsigned kMiddle = 0x0010;

// The id of a button of a buttons row by its label.
long button(CCmd& cmd, const char* label) {
    for (const CVORN_DlgRow& r : cmd.dlg_rows())
        if (r.caption == label && r.parent != 0) return r.id;
    ADD_FAILURE() << "no button " << label;
    return -1;
}

}  // namespace

// ---- NewSheet.B ---------------------------------------------------------------------------

TEST(NewSheetB, ANameClashOffersTheNextSheetNumber) {
    const struct {
        const char* typed;
        int answer;
        std::vector<std::string> after;
        long steps;
    } cases[] = {
        {"SHEET-2", IDYES, {"Sheet-1", "sheet-2", "Sheet-3"}, 1},
        {"sheet-1", IDYES, {"Sheet-1", "sheet-2", "Sheet-3"}, 1},
        {"Sheet-2", IDNO, {"Sheet-1", "sheet-2"}, 0},
        {"  ", IDYES, {"Sheet-1", "sheet-2"}, 0},
        {"RF-1", IDYES, {"Sheet-1", "sheet-2", "RF-1"}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sheets_fixture f;
        f.sheet("Sheet-1");
        f.sheet("sheet-2");
        auto* cmd = f.start<CCmd3_DrawSheet_Edit>("CCmd3_DrawSheet_Edit");
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->mo_New_Name, "Sheet-3");
        cmd->mo_New_Name = c.typed;
        vorn::MessageService::get().push_answer(c.answer);
        cmd->CBS();
        EXPECT_EQ(f.names(), c.after);
        EXPECT_EQ(cmd->steps(), c.steps);
        // The row shows the default name again after an add.
        if (c.steps) {
            EXPECT_EQ(cmd->mo_New_Name, "Sheet-4");
        }
    }
}

TEST(NewSheetB, RenameAndAddAreTakenBackLastFirst) {
    sheets_fixture f;
    for (const char* n : {"A", "B", "C", "D"}) f.sheet(n);
    auto* cmd = f.start<CCmd3_DrawSheet_Edit>("CCmd3_DrawSheet_Edit");
    ASSERT_NE(cmd, nullptr);
    cmd->CBS();  // Sheet-5
    cmd->mo_Rename_Base = "S";
    ASSERT_EQ(cmd->rename_sheets(), 1);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"S-1", "S-2", "S-3", "S-4", "S-5"}));
    // The middle button without its key flag does nothing.
    EXPECT_EQ(cmd->MBD(0, nullptr), 0);
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 1);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"A", "B", "C", "D", "Sheet-5"}));
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 1);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(cmd->mo_New_Name, "Sheet-5");
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 0);
}

// The steps taken back leave the text model file as it was before them,
// byte for byte; the file shows each step while it stands.
TEST(NewSheetB, TheStepsTakenBackGiveTheTextModelFileBack) {
    sheets_fixture f;
    f.sheet("RF-1", {f.drawing({"B1", "B2"}, 100, 1000), f.drawing({"B2"}, 100, 300)});
    f.sheet("RF-2", {f.drawing({"B1"}, 100, 1000)});
    auto text = [&](const char* name) {
        const std::string path = f.dir.file(name);
        write_talm_file(*f.building, path.c_str());
        return vorn_test::read_bytes(path);
    };
    const std::string before = text("before.txt");
    auto* cmd = f.start<CCmd3_DrawSheet_Edit>("CCmd3_DrawSheet_Edit");
    ASSERT_NE(cmd, nullptr);
    vorn::DialogDriver driver;
    // An add, a rename with a base, an add of a name already there (taken
    // as the next sheet number), as a script gives them.
    ASSERT_EQ(driver.run_script("press 新增圖紙\nset 新圖名=S\npress 重編圖名\nset 圖紙名稱=s-1\nanswer yes\n"
                                "press 新增圖紙"),
              "");
    EXPECT_EQ(f.names(), (std::vector<std::string>{"S-1", "S-2", "S-3", "Sheet-4"}));
    const std::string after = text("after.txt");
    EXPECT_NE(after.find("S-3"), std::string::npos);
    EXPECT_EQ(after.find("RF-1"), std::string::npos);
    // The middle button, once a step.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 1);
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 0);
    EXPECT_EQ(text("undone.txt"), before);
}

TEST(NewSheetB, AnAddThatAddedNothingIsNoStepAndUndoDeletesOnlyTheSheetAdded) {
    sheets_fixture f;
    f.sheet("RF-1");
    auto* cmd = f.start<CCmd3_DrawSheet_Edit>("CCmd3_DrawSheet_Edit");
    ASSERT_NE(cmd, nullptr);
    cmd->CBS();  // Sheet-2, a step
    cmd->mo_New_Name = "";
    cmd->CBS();  // refused: no step
    EXPECT_EQ(f.boxes().back(), "請輸入圖紙名稱！");
    // A sheet added after it by another hand stays when the add is undone.
    f.sheet("X");
    EXPECT_EQ(cmd->undo_step(), 1);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"RF-1", "X"}));
    EXPECT_EQ(cmd->undo_step(), 0);
    EXPECT_EQ(f.names(), (std::vector<std::string>{"RF-1", "X"}));
}

TEST(NewSheetB, EmptyingForgetsTheStepsAndAnEmptyListOnlyBeeps) {
    sheets_fixture f;
    f.sheet("RF-1", {f.drawing({"B1"}, 100, 1000)});
    auto* cmd = f.start<CCmd3_DrawSheet_Edit>("CCmd3_DrawSheet_Edit");
    ASSERT_NE(cmd, nullptr);
    cmd->CBS();
    cmd->mo_Rename_Base = "S";
    cmd->rename_sheets();
    size_t beeps = 0;
    vorn::MessageService::get().set_beep_handler([&](unsigned) { ++beeps; });
    vorn::MessageService::get().push_answer(IDYES);
    EXPECT_EQ(cmd->delete_sheets(), 2);
    EXPECT_TRUE(f.names().empty());
    EXPECT_EQ(cmd->steps(), 0);
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 0);
    EXPECT_EQ(cmd->delete_sheets(), 0);
    EXPECT_EQ(cmd->rename_sheets(), 0);
    EXPECT_EQ(beeps, 2u);
    vorn::MessageService::get().set_beep_handler({});
}

TEST(NewSheetB, AnEmptyBuildingEndsTheCommand) {
    sheets_fixture f;
    auto empty = vorn_test::model_builder().build();
    CKTUI_Manager::get()->set_database(empty.get());
    EXPECT_EQ(CKTUI_Manager::get()->run_command("CCmd3_DrawSheet_Edit", {}), KTUI_CMD_FAILED);
    EXPECT_EQ(f.boxes(), std::vector<std::string>{"無樓層資料"});
    CKTUI_Manager::get()->set_database(f.building.get());
}

// ---- re-nesting ---------------------------------------------------------------------------

TEST(ReNesting, TheSheetsHandedOverAreChecked) {
    sheets_fixture f;
    auto* one = f.sheet("S-1", {f.drawing({"B1"}, 100, 300)});
    f.sheet("S-2", {f.drawing({"B2"}, 100, 300)});
    f.sheet("S-3");
    const struct {
        const char* name;
        std::vector<CObject*> objects;
        std::vector<int> marks;
    } cases[] = {
        {"sheet", {one}, {1, 0, 0}},
        {"controller", {&f.control()}, {1, 1, 1}},
        {"nothing", {}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* cmd = f.start<CCmd3_DrawSheet_ReNesting1>("CCmd3_DrawSheet_ReNesting1", c.objects);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->mo_Marks, c.marks);
        CKTUI_Manager::get()->end_all_commands();
    }
    // A record it cannot use.
    EXPECT_EQ(CKTUI_Manager::get()->run_command("CCmd3_DrawSheet_ReNesting1", {f.building->get_floor("2F")}),
              KTUI_CMD_FAILED);
    EXPECT_EQ(f.boxes().back(), "NG: select ?");
}

TEST(ReNesting, TwoComputesAndOneMiddleButtonGiveTheStartBack) {
    sheets_fixture f;
    auto* d1 = f.drawing({"B1"}, 100, 300);
    auto* d2 = f.drawing({"B2"}, 100, 900);
    auto* s = f.sheet("S-1", {d1, d2});
    s->update();
    auto* cmd = f.start<CCmd3_DrawSheet_ReNesting1>("CCmd3_DrawSheet_ReNesting1", {s});
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->compute(), 1);
    cmd->md_SpanTop_SpanBtm = 400;
    ASSERT_EQ(cmd->compute(), 1);
    EXPECT_NE(d1->get_starting_point().y, 300.0);
    EXPECT_EQ(cmd->DBM_Counter(), 2);
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 1);
    EXPECT_DOUBLE_EQ(d1->get_starting_point().y, 300.0);
    EXPECT_DOUBLE_EQ(d2->get_starting_point().y, 900.0);
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 0);
    // Nothing checked: refused.
    cmd->mo_Marks.assign(cmd->mo_Marks.size(), 0);
    EXPECT_EQ(cmd->compute(), 0);
    EXPECT_EQ(f.boxes().back(), "No data");
}

TEST(ReNesting, TheInGridComputeWaitsForACheckedSheet) {
    sheets_fixture f;
    auto* s = f.sheet("S-1", {f.drawing({"B1"}, 100, 300)});
    f.sheet("S-2");
    auto* cmd = f.start<CCmd3_DrawSheet_ReNesting1>("CCmd3_DrawSheet_ReNesting1");
    ASSERT_NE(cmd, nullptr);
    const long compute = button(*cmd, "計算");
    const CVORN_DlgRow* row = cmd->dlg_find_row(compute);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->enabled);
    cmd->OnGridNotify(kGridButtonsItem, button(*cmd, "全選"));
    EXPECT_EQ(cmd->marked().size(), 2u);
    EXPECT_TRUE(cmd->dlg_find_row(compute)->enabled);
    (void)s;
}

// Both computes are captioned "計算": a script reaches button 200 by the
// caption or its number, the in-grid one as "計算#2".
TEST(ReNesting, AScriptReachesBothComputes) {
    sheets_fixture f;
    auto* d1 = f.drawing({"B1"}, 100, 300);
    auto* s = f.sheet("S-1", {d1});
    s->update();
    auto* one = f.start<CCmd3_DrawSheet_ReNesting1>("CCmd3_DrawSheet_ReNesting1");
    ASSERT_NE(one, nullptr);
    vorn::DialogDriver driver;
    // Nothing checked yet: the in-grid compute is disabled.
    EXPECT_NE(driver.run_line("press 計算#2"), "");
    ASSERT_EQ(driver.run_script("press 全選\npress 計算#2"), "");
    EXPECT_EQ(one->DBM_Counter(), 1);
    EXPECT_NE(d1->get_starting_point().y, 300.0);
    // Button 200 keeps the places reached: the middle button finds no step.
    const double reached = d1->get_starting_point().y;
    ASSERT_EQ(driver.run_line("press 計算"), "");
    EXPECT_EQ(one->DBM_Counter(), 0);
    EXPECT_EQ(one->MBD(kMiddle, nullptr), 0);
    EXPECT_DOUBLE_EQ(d1->get_starting_point().y, reached);
    CKTUI_Manager::get()->end_all_commands();

    auto* two = f.start<CCmd3_DrawSheet_ReNesting2>("CCmd3_DrawSheet_ReNesting2", {s});
    ASSERT_NE(two, nullptr);
    // Button 200 is disabled here; the in-grid compute acts.
    EXPECT_NE(driver.run_line("press 計算"), "");
    ASSERT_EQ(driver.run_line("press 計算#2"), "");
    EXPECT_GT(f.names().size(), 1u);
    EXPECT_EQ(f.names().front(), "S-1");
}

TEST(ReNesting, ReNesting2KeepsTheOldSheetsWhenNothingNewIsMade) {
    sheets_fixture f;
    // Spans that draw no model beam: nothing can be drawn again.
    auto* s = f.sheet("S-1", {f.drawing({"X1"}, 100, 300)});
    auto* cmd = f.start<CCmd3_DrawSheet_ReNesting2>("CCmd3_DrawSheet_ReNesting2", {s});
    ASSERT_NE(cmd, nullptr);
    cmd->mb_Delete_Original = 1;
    EXPECT_EQ(cmd->compute(), 0);
    EXPECT_EQ(f.names(), std::vector<std::string>{"S-1"});
    EXPECT_EQ(f.boxes().front(), "Note: 此功能僅適用於依樓層排版的若干梁配筋圖,\n重排後將新增梁配筋圖");
}

TEST(ReNesting, AControllerWithoutSheetsEndsTheCommand) {
    sheets_fixture f;
    EXPECT_EQ(CKTUI_Manager::get()->run_command("CCmd3_DrawSheet_ReNesting1", {}), KTUI_CMD_FAILED);
    EXPECT_EQ(f.boxes(), std::vector<std::string>{"無梁圖設定"});
}

// ---- format change ------------------------------------------------------------------------

TEST(ChangeFormat, HeldDrawingsTakeTheFormatOnce) {
    sheets_fixture f;
    auto* d1 = f.drawing({"B1"}, 100, 300);
    auto* d2 = f.drawing({"B2"}, 100, 900);
    auto* d3 = f.drawing({"B1"}, 100, 300);
    f.sheet("S-1", {d1, d2});
    f.sheet("S-2", {d3});
    auto* cmd = f.start<CCmd3_DrawBeams_Change_Format>("CCmd3_DrawBeams_Change_Format", {d1});
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->ml_Selected, 1);
    // Picked again: held once.
    EXPECT_EQ(cmd->push({d1, d2, d3, d2}), 2);
    EXPECT_EQ(cmd->ml_Selected, 3);
    // The held drawings are the highlight manager's packs, one a pick step.
    EXPECT_EQ(CVORN_HighlightCtl::get()->get_packs_num(), 2);
    EXPECT_TRUE(CVORN_HighlightCtl::get()->hitest(d3));
    f.control().get_Parameters().mo_Format_Drawing.set_value(CKT_DrawBeams::FORMAT_SECTION1);
    ASSERT_EQ(cmd->change_format(), 1);
    for (CKT_DrawBeams* d : {d1, d2, d3}) EXPECT_EQ(d->get_format_drawing(), CKT_DrawBeams::FORMAT_SECTION1);
    // The last step let go, then all: a change then holds nothing.
    EXPECT_EQ(cmd->MBD(kMiddle, nullptr), 1);
    EXPECT_EQ(cmd->ml_Selected, 1);
    cmd->ABORT();
    EXPECT_EQ(cmd->ml_Selected, 0);
    EXPECT_EQ(cmd->change_format(), 0);
    EXPECT_EQ(f.boxes().back(), "NG: 沒有選取到任何物件");
    // Ending the command any way lets every drawing go.
    EXPECT_EQ(cmd->push({d2}), 1);
    CKTUI_Manager::get()->end_all_commands();
    EXPECT_EQ(CVORN_HighlightCtl::get()->get_objects_num(), 0);
}

TEST(ChangeFormat, ARecordThatIsNoDrawingIsRefused) {
    sheets_fixture f;
    auto* s = f.sheet("S-1", {f.drawing({"B1"}, 100, 300)});
    EXPECT_EQ(CKTUI_Manager::get()->run_command("CCmd3_DrawBeams_Change_Format", {s}), KTUI_CMD_FAILED);
    EXPECT_EQ(f.boxes().back(), "NG: select ?");
}
