// The stirrup cover command: the beams picked by name or in a view get the
// covers, bad picks and bad numbers change nothing, the middle button takes
// an apply back, the groups' menu edits and adds covers, and the covers
// survive a save and a load.
#include <gtest/gtest.h>

#include "CCmd.h"
#include "CCmd3_Beam_RC_Set_Cover.h"
#include "CHit.h"
#include "CVORN_HighlightCtl.h"
#include "KTUI_popup_menu.h"
#include "KTUI_view_events.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "MKT_Vector3d.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"

namespace {

// Each test builds its own model: RC beams B1 (x 0 to 800), B2 (800 to 1600) and B3 (0 to 1600) on
// story 2F, and an RC column C1 on the same story for the wrong-type case. The command manager and
// the message service are singletons, so the constructor points them at this model and the
// destructor clears them again, or one test's command and boxes would reach the next.
struct cover_fixture {
    std::unique_ptr<CKT_Building> building = binary_file_test::sample_building();
    cover_fixture() {
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        CKT_Floor* story = building->get_floor("2F");
        auto j = [&](const char* n, double x, double z) {
            return vorn_test::add_joint_at(*building, n, MKT_Vector3d(x, 0, z));
        };
        auto* a = j("1", 0, 400);
        auto* b = j("2", 800, 400);
        auto* c = j("3", 1600, 400);
        vorn_test::add_line_member<CKT_Beam_RC>(*story, "B1", a, b, section);
        vorn_test::add_line_member<CKT_Beam_RC>(*story, "B2", b, c, section);
        vorn_test::add_line_member<CKT_Beam_RC>(*story, "B3", a, c, section);
        vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", a, j("4", 0, 720), section);
        // B3 differs from the other beams by 0.005 in the top cover only: close enough to share
        // their group, yet an exact comparison still tells whether a command has written to B3.
        beam("B3")->set_cover_TBLR(4.005, 4, 4, 4);
        CKTUI_Manager::get()->set_database(building.get());
        vorn::MessageService::get().reset();
    }
    ~cover_fixture() {
        // The building member is destroyed after this body, so the command ends and the manager
        // lets go of the model while the beams still exist.
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    // The cast gives null for a member that is not an RC beam, and cover() uses the result
    // unchecked, so pass it only names of RC beams on 2F.
    CKT_Beam_RC* beam(const char* name) { return dynamic_cast<CKT_Beam_RC*>(building->get_floor("2F")->get_beam(name)); }
    // Copies the four values in the order top, bottom, left, right, so a result kept by a test
    // does not follow later changes of the beam.
    std::vector<double> cover(const char* name) {
        const double* c = beam(name)->get_cover_TBLR();
        return {c[0], c[1], c[2], c[3]};
    }
    long run(const std::string& text) { return CKTUI_Manager::get()->call_UIM_CMD(text.c_str()); }
    // Goes through all records since the last reset and keeps the last box, or gives an empty
    // string when there was none. An older box is still found if the latest step showed none.
    std::string last_box() const {
        std::string out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out = r.text;
        return out;
    }
};

// The covers B1 and B2 have when nobody sets them; the fixture changes only B3.
const std::vector<double> kDefault = {4, 4, 4, 4};

}  // namespace

TEST(BeamCover, NamedBeamsGetTheCoversAndTheMiddleButtonTakesThemBack) {
    cover_fixture f;
    // Read after the fixture has built the model, so only what the command does can raise the
    // count.
    const unsigned long changes = CKTUI_Manager::get()->model_change_count();
    // No answer is queued for the question, and the covers still go in: here an unanswered
    // question counts as Yes. A test that wants No has to queue IDNO first.
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1, 2F B2; cover=5,6,4.5,4.5;"), KTUI_CMD_STAY);
    EXPECT_EQ(f.last_box(), "要異動2梁的保護層嗎");
    EXPECT_EQ(f.cover("B1"), (std::vector<double>{5, 6, 4.5, 4.5}));
    EXPECT_EQ(f.cover("B2"), (std::vector<double>{5, 6, 4.5, 4.5}));
    EXPECT_EQ(f.cover("B3")[0], 4.005);
    // The table: B3 (4.005) groups with nothing now; listed by bottom cover.
    auto* cmd = dynamic_cast<CCmd3_Beam_RC_Set_Cover*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->mo_Table.mo_Groups.size(), 2u);
    EXPECT_EQ(cmd->mo_Table.caption(0), "A: 4.005,4,4,4,num=1");
    EXPECT_EQ(cmd->mo_Table.caption(1), "B: 5,6,4.5,4.5,num=2");
    // The first press takes the apply back and returns 1; the second finds no apply left and
    // returns 0.
    EXPECT_EQ(cmd->MBD(0, nullptr), 1);
    EXPECT_EQ(f.cover("B1"), kDefault);
    EXPECT_EQ(cmd->MBD(0, nullptr), 0) << "nothing left to take back";
    CKTUI_Manager::get()->end_all_commands();
    // Taking the covers back does not take back the count: it stays above the starting value
    // although B1 has its old covers again.
    EXPECT_GT(CKTUI_Manager::get()->model_change_count(), changes) << "the model is marked changed";
}

TEST(BeamCover, CoversWithinTheToleranceShareAGroup) {
    cover_fixture f;
    // Against B1 (4) the top cover is off by 0.02 and B2 gets a group of its own, while B3 is off
    // by 0.005 and joins B1. The caption of the shared group shows 4, not 4.005.
    f.beam("B2")->set_cover_TBLR(4.02, 4, 4, 4);
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1;"), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3_Beam_RC_Set_Cover*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->mo_Table.mo_Groups.size(), 2u);
    EXPECT_EQ(cmd->mo_Table.caption(0), "A: 4,4,4,4,num=2");
    EXPECT_EQ(cmd->mo_Table.caption(1), "B: 4.02,4,4,4,num=1");
    EXPECT_EQ(f.cover("B1"), kDefault) << "no cover given: nothing applied";
}

TEST(BeamCover, RefusedInputsChangeNothing) {
    // The bad numbers cover a missing fourth value, text, and values just outside 0 to 100 on both
    // sides. The nan case matters because every ordered comparison with it is false, so a test
    // such as "below 0 or above 100" would let it through.
    const struct {
        const char* args;
        const char* box;
        const char* missing = "";
    } cases[] = {
        {"members=2F B9, 9F B1;", "NG: no data", "沒有此構材 (樓層 名稱): 2F B9, 9F B1"},
        {"members=2F B1, 2F B9; cover=5,5,5,5;", "NG: no data", "沒有此構材 (樓層 名稱): 2F B9"},
        {"members=2F C1, 2F B1; cover=5,5,5,5;", "NG: 非RC梁"},
        {"members=2F B1; cover=5,5,5;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=5,5,5,abc;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=5,5,5,101;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=-1,5,5,5;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
        {"members=2F B1; cover=nan,5,5,5;", "NG: 梁箍淨保護層,依序為上下左右: 需4個0到100的數值"},
    };
    for (const auto& c : cases) {
        // A new model and an emptied message service for each case, so a box or a cover left by
        // one case cannot satisfy the next.
        cover_fixture f;
        EXPECT_EQ(f.run(std::string("CCmd3_Beam_RC_Set_Cover ") + c.args), KTUI_CMD_NOTHING) << c.args;
        EXPECT_EQ(f.last_box(), c.box) << c.args;
        // A member named that the model lacks fails the statement by name,
        // whatever else was named.
        if (std::string(c.box) == "NG: no data")
            EXPECT_NE(CKTUI_Manager::get()->last_error().Find(c.missing), -1)
                << c.args << ": " << CKTUI_Manager::get()->last_error().GetString();
        // B1 is a valid beam in most of the cases, so this also shows that a refused statement is
        // not applied in part: with "2F B1, 2F B9" B1 keeps its covers too.
        EXPECT_EQ(f.cover("B1"), kDefault) << c.args;
        EXPECT_EQ(f.cover("B2"), kDefault) << c.args;
    }
    // Answering No leaves the beams as they were.
    cover_fixture f;
    // The question is asked inside run(), so the answer has to be queued before it. The command
    // stays active after a No.
    vorn::MessageService::get().push_answer(IDNO);
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1; cover=5,5,5,5;"), KTUI_CMD_STAY);
    EXPECT_EQ(f.cover("B1"), kDefault);
}

TEST(BeamCover, CoversSurviveASaveAndALoad) {
    cover_fixture f;
    // Four different values, so a file that swapped two sides would be noticed.
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1, 2F B2; cover=5,6,4.5,3.5;"), KTUI_CMD_STAY);
    CKTUI_Manager::get()->end_all_commands();
    vorn_test::TempDir dir;
    vorn_test::write_bytes(dir.file("cover.TALM"), binary_file_test::file_bytes(*f.building));
    // A second building, so the covers checked below can come only from the file.
    CKT_Building loaded;
    CString path(dir.file("cover.TALM"));
    ASSERT_EQ(loaded.load_file(path), 1);
    for (const char* name : {"B1", "B2"}) {
        auto* beam = dynamic_cast<CKT_Beam_RC*>(loaded.get_floor("2F")->get_beam(name));
        ASSERT_NE(beam, nullptr);
        const double* c = beam->get_cover_TBLR();
        EXPECT_EQ(std::vector<double>(c, c + 4), (std::vector<double>{5, 6, 4.5, 3.5})) << name;
    }
    auto* b3 = dynamic_cast<CKT_Beam_RC*>(loaded.get_floor("2F")->get_beam("B3"));
    // The exact comparison needs the full double in the file: 4.005 stored as a float would come
    // back as a slightly different number.
    EXPECT_EQ(b3->get_cover_TBLR()[0], 4.005);
}

namespace {

// Hits the records it holds, nearest first in the order given: the view
// under the mouse, without a view.
class listed_hits : public record_pick_tester {
public:
    // The records are only pointed to, not owned, so they must outlive the tester.
    explicit listed_hits(std::vector<CRecord*> hits) : m_hits(std::move(hits)) {}
    bool test(CRecord& record, CHit& hit) override {
        for (size_t k = 0; k < m_hits.size(); ++k)
            if (m_hits[k] == &record) {
                // The position in the list serves as the distance: the first record gets 0, the
                // second 1, so the earlier one is the nearer hit.
                hit.md_Distance = static_cast<double>(k);
                return true;
            }
        return false;
    }

private:
    std::vector<CRecord*> m_hits;
};

// Sends one mouse event with the given record as the only thing under the mouse. For a click on
// nothing pass null: the list then holds a null pointer, which equals no record's address. The
// scope is declared after the tester and so ends before it.
long click(KTUI_Mouse button, CRecord* under) {
    listed_hits tester({under});
    pick_tester_scope scope(&tester);
    return KTUI_mouse_event(button, 0, nullptr);
}

// The dialog asks for a row by the group's id, not by its index, so tests look the id up again for
// each request. The index must be below the number of groups.
long group_row(CCmd3_Beam_RC_Set_Cover& cmd, size_t k) { return cmd.mo_Table.mo_Groups[k].id; }

}  // namespace

TEST(BeamCover, BeamsPickedInTheViewGetTheActiveCoversWhenThePickEnds) {
    cover_fixture f;
    // Set before the command starts, so its first table already has two groups: B1 with B3, and B2
    // alone.
    f.beam("B2")->set_cover_TBLR(5, 6, 4.5, 4.5);
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover"), 0) << CKTUI_Manager::get()->last_error().str();
    auto* cmd = dynamic_cast<CCmd3_Beam_RC_Set_Cover*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    // From the menu the table is there before any pick.
    ASSERT_EQ(cmd->mo_Table.mo_Groups.size(), 2u);
    EXPECT_EQ(cmd->mo_Table.caption(1), "B: 5,6,4.5,4.5,num=1");
    // The right button on group B's row: "1.set active".
    KTUI_reset_menus();
    // The menu opens inside dlg_request_row, so the choice is queued before the call.
    KTUI_push_menu_choice(1);
    EXPECT_EQ(cmd->dlg_request_row(group_row(*cmd, 1)), "");
    ASSERT_EQ(KTUI_menu_records().size(), 1u);
    EXPECT_EQ(KTUI_menu_records()[0].caption, "B: 5,6,4.5,4.5,num=1");
    EXPECT_EQ(KTUI_menu_records()[0].items, (std::vector<std::string>{"1.set active", "2.edit", "3.add"}));
    EXPECT_EQ(cmd->mo_Table.ml_Active, 1);
    KTUI_push_menu_choice(1);
    EXPECT_EQ(cmd->dlg_request_row(group_row(*cmd, 1)), "");
    EXPECT_EQ(f.last_box(), "already active");
    // B1 and B3 picked with the left button (a click on nothing beeps), then
    // the right button ends the pick with the apply.
    EXPECT_EQ(click(KTUI_Mouse::LBD, f.beam("B1")), KTUI_CMD_STAY);
    EXPECT_EQ(click(KTUI_Mouse::LBD, nullptr), 0);
    EXPECT_EQ(click(KTUI_Mouse::LBD, f.beam("B3")), KTUI_CMD_STAY);
    // The picks are kept in click order, and the click on nothing neither added a record nor ended
    // the pick.
    EXPECT_EQ(cmd->get_highlight(), (std::vector<CRecord*>{f.beam("B1"), f.beam("B3")}));
    float lit[3];
    f.beam("B1")->get_color(lit[0], lit[1], lit[2]);
    const CTALM_Entity_Attribute& look = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    EXPECT_EQ(std::vector<float>(lit, lit + 3), (std::vector<float>{look.mf_Red, look.mf_Green, look.mf_Blue}));
    // Both picked beams get the covers of group B, made active above; no covers were typed in this
    // test.
    EXPECT_EQ(click(KTUI_Mouse::RBD, nullptr), 1);
    EXPECT_EQ(f.last_box(), "要異動2梁的保護層嗎");
    EXPECT_EQ(f.cover("B1"), (std::vector<double>{5, 6, 4.5, 4.5}));
    EXPECT_EQ(f.cover("B3"), (std::vector<double>{5, 6, 4.5, 4.5}));
    EXPECT_TRUE(cmd->get_highlight().empty());
    float own[3];
    f.beam("B1")->get_color(own[0], own[1], own[2]);
    EXPECT_NE(std::vector<float>(own, own + 3), std::vector<float>(lit, lit + 3)) << "the highlight is gone";
    // Enter ends a pick too; with nothing picked it applies nothing.
    EXPECT_EQ(KTUI_key_event(0x0D, 1, 0), 0);
    EXPECT_EQ(f.last_box(), "NG: no data");
}

TEST(BeamCover, TheGroupMenuEditsAndAddsCovers) {
    cover_fixture f;
    ASSERT_EQ(f.run("CCmd3_Beam_RC_Set_Cover members=2F B1;"), KTUI_CMD_STAY);
    auto* cmd = dynamic_cast<CCmd3_Beam_RC_Set_Cover*>(CKTUI_Manager::get()->active_command());
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(cmd->mo_Table.mo_Groups.size(), 1u);  // 4 and 4.005 share group A
    vorn::MessageService& boxes = vorn::MessageService::get();
    // "2.edit", refused values, then Cancel: nothing changes.
    KTUI_reset_menus();
    KTUI_push_menu_choice(2);
    // An empty optional plays the part of Cancel at the prompt.
    boxes.push_input(std::nullopt);
    EXPECT_EQ(cmd->dlg_request_row(group_row(*cmd, 0)), "");
    EXPECT_EQ(f.cover("B1"), kDefault);
    std::string prompt;
    for (const auto& r : boxes.records())
        if (r.kind == vorn::MessageRecord::prompt) prompt = r.text + "|" + r.title;
    EXPECT_EQ(prompt, "梁箍淨保護層,依序為上下左右|上下左右");
    // "2.edit" with new covers and No: the group's beams keep theirs.
    KTUI_push_menu_choice(2);
    // The input goes to the prompt for the covers and the answer to the question that follows it.
    boxes.push_input("5,5,5,5");
    boxes.push_answer(IDNO);
    EXPECT_EQ(cmd->dlg_request_row(group_row(*cmd, 0)), "");
    // The menu edits the whole group, so the question counts B1, B2 and B3 although the command
    // was started with B1 alone.
    EXPECT_EQ(f.last_box(), "要異動3梁的保護層嗎");
    EXPECT_EQ(f.cover("B1"), kDefault);
    EXPECT_EQ(cmd->mo_Table.caption(0), "A: 4,4,4,4,num=3") << "rebuilt from the beams";
    // "2.edit" and Yes: every beam of the group.
    KTUI_push_menu_choice(2);
    boxes.push_input("3,4,5,6");
    boxes.push_answer(IDYES);
    EXPECT_EQ(cmd->dlg_request_row(group_row(*cmd, 0)), "");
    EXPECT_EQ(f.cover("B1"), (std::vector<double>{3, 4, 5, 6}));
    EXPECT_EQ(f.cover("B3"), (std::vector<double>{3, 4, 5, 6}));
    // "3.add": a new group, sorted by bottom cover, becomes the active one.
    KTUI_push_menu_choice(3);
    // The new bottom cover 2 sorts before the 4 of the existing group, so the added group takes
    // index 0 and the old one moves to 1. It counts no beams, since adding a group changes none.
    boxes.push_input("2,2,2,2");
    EXPECT_EQ(cmd->dlg_request_row(group_row(*cmd, 0)), "");
    ASSERT_EQ(cmd->mo_Table.mo_Groups.size(), 2u);
    EXPECT_EQ(cmd->mo_Table.caption(0), "A: 2,2,2,2,num=0");
    EXPECT_EQ(cmd->mo_Table.ml_Active, 0);
    // Closing the menu does nothing.
    KTUI_push_menu_choice(0);
    EXPECT_EQ(cmd->dlg_request_row(group_row(*cmd, 1)), "");
    EXPECT_EQ(cmd->mo_Table.mo_Groups.size(), 2u);
    // The apply takes the added group's covers.
    boxes.push_answer(IDYES);
    // The selection is still B1 from the start of the command, and the active group is the added
    // one, so B1 goes from 3,4,5,6 to 2,2,2,2.
    EXPECT_EQ(cmd->apply_selection(), 1);
    EXPECT_EQ(f.cover("B1"), (std::vector<double>{2, 2, 2, 2}));
    // The fixture's destructor does not clear the menu records and queued choices, so the test
    // does it itself.
    KTUI_reset_menus();
}
