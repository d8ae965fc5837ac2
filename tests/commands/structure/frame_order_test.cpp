// Frame order and orientation of the structure plug-in, driven by script
// statements as talm drives them.
#include <gtest/gtest.h>

#include "CCmd.h"
#include "CKTUI_Manager.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "MessageService.h"
#include "model_builder.h"
#include "private_profile.h"
#include "test_plugins.h"

VORN_TEST_PRIVATE_PROFILE();

namespace frame_order_test {

class FrameOrder : public ::testing::Test {
protected:
    static void SetUpTestSuite() { vorn_test::load_command_plugins({"KTDLL_Structure_Cmd.DLL"}); }
    void SetUp() override {
        m_building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        double y = 0;
        for (const char* name : {"A", "B", "C", "D"}) {
            auto* frame = new CKT_Frame;
            frame->set_name(name);
            frame->set_ends({0, y, 0}, {800, y, 0});
            ASSERT_EQ(m_building->get_Frames().add_record(frame), 1);
            frame->new_floor_frame(m_building->get_floor("1F"));
            frame->new_floor_frame(m_building->get_floor("2F"));
            y += 500;
        }
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->set_database(m_building.get());
        ui->set_output_sink([](const std::string&) {});
        ui->clear_records();
        vorn::MessageService::get().reset();
        KTUI_set_selection({});
    }
    void TearDown() override {
        CKTUI_Manager* ui = CKTUI_Manager::get();
        ui->end_all_commands();
        ui->set_database(nullptr);
        ui->set_output_sink({});
        vorn::MessageService::get().reset();
        KTUI_set_selection({});
    }
    std::string run(const std::string& script) { return m_driver.run_script(script); }
    CCmd* active() { return CKTUI_Manager::get()->active_command(); }
    std::string order() {
        std::string s;
        for (CKT_Frame* f : m_building->get_Frames().get_list()) s += f->get_name().str();
        return s;
    }
    // The entry rows as the dialog shows them: "caption = value" a row.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const CVORN_DlgRow& r : active()->dlg_rows())
            if (r.kind == DlgRowKind::long_value)
                out.push_back(r.caption.str() + " = " + active()->dlg_row_value_text(r.id).str());
        return out;
    }
    std::vector<std::string> boxes() const {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }

    std::unique_ptr<CKT_Building> m_building;
    vorn::DialogDriver m_driver;
};

TEST_F(FrameOrder, MovesAndTheirUndoFollowTheFramesInTheRows) {
    ASSERT_EQ(run("run CCmd3_Frame_Order"), "");
    ASSERT_NE(active(), nullptr);
    EXPECT_EQ(rows(), (std::vector<std::string>{"A, 2F~1F = 0", "B, 2F~1F = 1", "C, 2F~1F = 2", "D, 2F~1F = 3"}));
    struct Case {
        const char* script;
        const char* frames;  // the rows' frames, in order
        long moves;
    };
    const Case cases[] = {
        {"focus C, 2F~1F\npress Top", "CABD", 1},
        {"press Dn", "ACBD", 2},
        {"press Botom", "ABDC", 3},
        {"focus A, 2F~1F\npress Up", "ABDC", 3},       // first row: a beep, nothing recorded
        {"focus C, 2F~1F\npress Dn", "ABDC", 3},       // last row
        {"focus B, 2F~1F\npress Help", "ABDC", 3},
        {"press Up", "BADC", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_EQ(run(c.script), "");
        std::string shown;
        for (const std::string& r : rows()) shown += r.substr(0, 1);
        EXPECT_EQ(shown, c.frames);
        EXPECT_EQ(active()->DBM_Counter(), c.moves);
    }
    // The captions follow the frames, each with its position from the start.
    EXPECT_EQ(rows(), (std::vector<std::string>{"B, 2F~1F = 1", "A, 2F~1F = 0", "D, 2F~1F = 3", "C, 2F~1F = 2"}));
    EXPECT_EQ(order(), "ABCD") << "nothing changes before the save";
    // Undo one by one, then all at once.
    active()->MBD(0, nullptr);
    std::string shown;
    for (const std::string& r : rows()) shown += r.substr(0, 1);
    EXPECT_EQ(shown, "ABDC");
    ASSERT_EQ(run("press 還原"), "");
    shown.clear();
    for (const std::string& r : rows()) shown += r.substr(0, 1);
    EXPECT_EQ(shown, "ABCD");
    EXPECT_EQ(active()->DBM_Counter(), 0);
    vorn::MessageService::get().reset();
    ASSERT_EQ(run("press 還原"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"No data to recorver"});

    // Moves, one taken back, more moves: 還原 leaves the rows and the
    // current row as taking every move back in turn does (the first frame
    // moved is the current one).
    ASSERT_EQ(run("focus D, 2F~1F\npress Top\npress Dn"), "");
    active()->MBD(0, nullptr);
    ASSERT_EQ(run("press Botom\nfocus B, 2F~1F\npress Up"), "");
    shown.clear();
    for (const std::string& r : rows()) shown += r.substr(0, 1);
    EXPECT_EQ(shown, "BACD");
    ASSERT_EQ(run("press 還原"), "");
    shown.clear();
    for (const std::string& r : rows()) shown += r.substr(0, 1);
    EXPECT_EQ(shown, "ABCD");
    EXPECT_EQ(rows(), (std::vector<std::string>{"A, 2F~1F = 0", "B, 2F~1F = 1", "C, 2F~1F = 2", "D, 2F~1F = 3"}));
    // The current row is the first frame moved: D goes up.
    ASSERT_EQ(run("press Up"), "");
    shown.clear();
    for (const std::string& r : rows()) shown += r.substr(0, 1);
    EXPECT_EQ(shown, "ABDC");
}

TEST_F(FrameOrder, SaveAsksThenReordersTheCollectionInPlace) {
    ASSERT_EQ(run("run CCmd3_Frame_Order"), "");
    vorn::MessageService::get().reset();
    ASSERT_EQ(run("press 存檔"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"No data changed !"});
    std::vector<CKT_Frame*> frames = m_building->get_Frames().get_list();
    // The last frame to the top; No keeps the collection and the moves.
    ASSERT_EQ(run("press Top\nanswer no\npress 存檔"), "");
    EXPECT_EQ(order(), "ABCD");
    EXPECT_EQ(active()->DBM_Counter(), 1);
    ASSERT_EQ(run("answer yes\npress 存檔"), "");
    EXPECT_EQ(order(), "DABC");
    EXPECT_EQ(active()->DBM_Counter(), 0);
    EXPECT_EQ(active()->inq_model_changed(), 1);
    // The same frames, still the collection's, each with its floor frames.
    for (CKT_Frame* f : frames) {
        EXPECT_EQ(f->get_father(), &m_building->get_Frames());
        EXPECT_EQ(f->get_FloorFrames().get_count(), 2);
        EXPECT_EQ(m_building->get_Frames().search_name(f->get_name()), f);
    }
    // The command's list is back in the old order.
    std::string shown;
    for (const std::string& r : rows()) shown += r.substr(0, 1);
    EXPECT_EQ(shown, "ABCD");
}

TEST_F(FrameOrder, AFrameWithARepeatedNameDoesNotDropOutOfTheSave) {
    // A frame whose name another frame bears (as an old file may hold):
    // adding it back by name would have refused it.
    CKT_Frame* twin = m_building->get_Frames().get_list()[1];
    twin->set_name("A");
    ASSERT_EQ(run("run CCmd3_Frame_Order\nfocus D, 2F~1F\npress Top\nanswer yes\npress 存檔"), "");
    ASSERT_EQ(m_building->get_Frames().get_count(), 4);
    EXPECT_EQ(order(), "DAAC");
}

TEST_F(FrameOrder, NoFrameAndAMoveWithoutARow) {
    m_building->get_Frames().del_all_records();
    EXPECT_EQ(run("run CCmd3_Frame_Order"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"尚無構架資料 !"});
    EXPECT_EQ(active(), nullptr);
}

TEST_F(FrameOrder, OrientPicksAreCountedAndUndoneArgumentObjectsAreNot) {
    CKT_Frame* a = m_building->get_Frames().search_name("A");
    CKT_Frame* b = m_building->get_Frames().search_name("B");
    ASSERT_EQ(run("run CKT_Frame.Orient picks=A, B;"), "");
    EXPECT_EQ(a->get_start().x, 800.0);
    EXPECT_EQ(b->get_start().x, 800.0);
    EXPECT_EQ(active()->dlg_row_value_text(m_driver.find_row("1.1 異動數")), "2");
    vorn::MessageService::get().reset();
    ASSERT_EQ(run("press DETAILS"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"異動構架數= 2\n" + std::string(50, '-') + "\n  1 A\n  2 B\n"});
    active()->MBD(0, nullptr);
    EXPECT_EQ(b->get_start().x, 0.0);
    EXPECT_EQ(active()->dlg_row_value_text(m_driver.find_row("1.1 異動數")), "1");
    // Save forgets the list: undo has nothing left.
    ASSERT_EQ(run("press 存檔"), "");
    EXPECT_EQ(active()->UNDO(), 0);
    EXPECT_EQ(a->get_start().x, 800.0);
    vorn::MessageService::get().reset();
    ASSERT_EQ(run("press 存檔"), "");
    EXPECT_EQ(active()->DBM(), 1);
    EXPECT_EQ(boxes(), (std::vector<std::string>{"no change!", "套用:impossible"}));
    ASSERT_EQ(run("end"), "");

    // As argument objects: reversed, neither counted nor undone.
    std::vector<CObject*> objects = {b};
    EXPECT_EQ(CKTUI_Manager::get()->run_command("CKT_Frame.Orient", objects), KTUI_CMD_STAY);
    EXPECT_EQ(b->get_start().x, 800.0);
    EXPECT_EQ(active()->DBM_Counter(), 0);
    EXPECT_EQ(active()->UNDO(), 0);
    ASSERT_EQ(run("abort"), "");
    EXPECT_EQ(b->get_start().x, 800.0);
}

TEST_F(FrameOrder, OrientRefusesAPickOfANameTheModelLacks) {
    CKT_Frame* a = m_building->get_Frames().search_name("A");
    const std::string result = run("run CKT_Frame.Orient picks=A, X9;");
    EXPECT_NE(result.find("選不到物件!"), std::string::npos) << result;
    EXPECT_EQ(a->get_start().x, 0.0) << "nothing taken before the names are checked";
    EXPECT_EQ(active(), nullptr);
}

// picks=all, as --list-commands offers it: every frame picked in the
// model's frame order, each counted and undone like a click; with no frame
// the statement fails.
TEST_F(FrameOrder, OrientPicksAllTakesEveryFrame) {
    const std::vector<CKT_Frame*> frames = m_building->get_Frames().get_list();
    ASSERT_EQ(frames.size(), 4u);
    std::vector<double> ends;
    for (CKT_Frame* f : frames) ends.push_back(f->get_end().x);
    ASSERT_EQ(run("run CKT_Frame.Orient picks=all;"), "");
    for (size_t i = 0; i < frames.size(); ++i) EXPECT_EQ(frames[i]->get_start().x, ends[i]) << i;
    EXPECT_EQ(active()->DBM_Counter(), 4);
    vorn::MessageService::get().reset();
    ASSERT_EQ(run("press DETAILS"), "");
    EXPECT_EQ(boxes(), std::vector<std::string>{"異動構架數= 4\n" + std::string(50, '-') +
                                               "\n  1 A\n  2 B\n  3 C\n  4 D\n"});
    ASSERT_EQ(run("abort"), "");

    m_building->get_Frames().del_all_records();
    const std::string result = run("run CKT_Frame.Orient picks=all;");
    EXPECT_NE(result.find("選不到物件!: all"), std::string::npos) << result;
    EXPECT_EQ(active(), nullptr);
}

}  // namespace frame_order_test
