// Beam edit: a beam renamed and given another section keeps its look, a
// continuous beam gives the section to every member, a start without a beam
// waits for a pick, picks replace the beam, and every bad name is refused
// with the model as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "CCmd3_Beam_Cmd_Edit.h"
#include "CHit.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC_Union.h"
#include "DialogDriver.h"
#include "KTUI_selection.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "private_profile.h"

namespace beam_edit_test {

VORN_TEST_PRIVATE_PROFILE();

namespace {

using Color = std::array<float, 3>;

// 2F: B1 0 -> 600 and B2 600 -> 1200 on columns, B3 across at y = 600, all
// 40 x 70; a 30 x 50 section G30X50 besides. B1 is drawn in a colour and a
// width of its own.
struct edit_fixture {
    beam_test::Model m;
    CKT_Beam_RC *b1, *b2, *b3;
    vorn::DialogDriver driver;

    edit_fixture() {
        for (double x : {0.0, 600.0, 1200.0}) m.column("2F", x, 0, 40, 40);
        b1 = m.beam("2F", "B1", 0, 0, 600, 0);
        b2 = m.beam("2F", "B2", 600, 0, 1200, 0);
        b3 = m.beam("2F", "B3", 0, 600, 600, 600);
        vorn_test::add_frame_section_rect(*m.building, "G30X50", 30, 50);
        m.complete();
        b1->set_color(0.1f, 0.2f, 0.3f);
        b1->set_mmLineWidth(5);
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(m.building.get());
        vorn::MessageService::get().reset();
    }
    ~edit_fixture() {
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CKTUI_Manager::get()->set_database(nullptr);
        vorn::MessageService::get().reset();
    }
    std::string run(const std::string& script) { return driver.run_script(script); }
    CCmd3_Beam_Cmd_Edit* cmd() {
        return dynamic_cast<CCmd3_Beam_Cmd_Edit*>(CKTUI_Manager::get()->active_command());
    }
    CKT_Floor& story() { return m.story("2F"); }
    CKT_Beam* beam(const char* name) { return story().get_beam(name); }
    void select(CRecord* r) { KTUI_set_selection({{r, r->get_serial()}}); }
    // The value a row of the running command shows.
    std::string row(const char* caption) {
        for (const CVORN_DlgRow& r : cmd()->dlg_rows())
            if (r.caption == caption) return cmd()->dlg_row_value_text(r.id).str();
        return "<no row>";
    }
    std::string last_box() const {
        std::string out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out = r.text;
        return out;
    }
};

Color color_of(const CRecord* r) {
    Color c{};
    r->get_color(c[0], c[1], c[2]);
    return c;
}

Color highlight() {
    const CTALM_Entity_Attribute& look = CVORN_HighlightCtl::get()->get_entity_attribute(0);
    return {look.mf_Red, look.mf_Green, look.mf_Blue};
}

// Hits the record given, as the view under the mouse would.
class hit_one : public record_pick_tester {
public:
    explicit hit_one(CRecord* record) : m_record(record) {}
    bool test(CRecord& record, CHit& hit) override {
        hit.md_Distance = 0;
        return &record == m_record;
    }

private:
    CRecord* m_record;
};

long click(CRecord* under) {
    hit_one tester(under);
    pick_tester_scope scope(&tester);
    return KTUI_mouse_event(KTUI_Mouse::LBD, 0, nullptr);
}

}  // namespace

TEST(BeamEdit, RenamedAndGivenASectionTheBeamKeepsItsLook) {
    edit_fixture f;
    const CString own_section = f.b1->get_pFrame_Section()->get_name();
    f.select(f.b1);
    ASSERT_EQ(f.run("run CCmd3_Beam_Cmd_Edit"), "");
    ASSERT_NE(f.cmd(), nullptr);
    EXPECT_EQ(f.row("名稱"), "B1");
    EXPECT_EQ(f.row("斷面"), own_section.str());
    EXPECT_EQ(f.row("樓層"), "2F");
    // Held, the beam is drawn with the highlight; nothing has changed yet.
    EXPECT_EQ(color_of(f.b1), highlight());
    EXPECT_FALSE(f.cmd()->inq_model_changed());
    // "存檔" does not apply the edits.
    ASSERT_EQ(f.run("set 名稱=G1\nset 斷面=G30X50\npress 存檔"), "");
    EXPECT_EQ(f.b1->get_name(), "B1");

    ASSERT_EQ(f.run("press 修改"), "");
    EXPECT_EQ(f.beam("G1"), f.b1);
    EXPECT_EQ(f.beam("B1"), nullptr);
    EXPECT_EQ(f.b1->get_pFrame_Section()->get_name(), "G30X50");
    EXPECT_TRUE(f.cmd()->inq_model_changed());
    EXPECT_EQ(f.row("名稱"), "G1");
    EXPECT_EQ(f.row("斷面"), "G30X50");
    // The beam's outline follows the section: 30 wide now.
    EXPECT_EQ(f.b1->get_pFrame_Section()->get_Width(), 30);
    EXPECT_EQ(color_of(f.b1), highlight());
    ASSERT_EQ(f.run("end"), "");
    // Its own colour and width, as they were before the update.
    EXPECT_EQ(color_of(f.b1), (Color{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(f.b1->get_mmLineWidth(), 5);
    // The other beams are as they were.
    EXPECT_EQ(f.b2->get_name(), "B2");
    EXPECT_NE(f.b2->get_pFrame_Section()->get_name(), "G30X50");
}

TEST(BeamEdit, AContinuousBeamGivesTheSectionToEveryMemberAndKeepsItsMembersName) {
    edit_fixture f;
    CString name = "B1-B2";
    CKT_Beam_RC_Union* chain = f.story().create_1_union_beam(name);
    ASSERT_NE(chain, nullptr);
    // The chain's update draws it 3 wide and solid: the look given it stays.
    chain->set_mmLineWidth(5);
    chain->set_mmLinePattern(2);
    f.select(chain);
    ASSERT_EQ(f.run("run CCmd3_Beam_Cmd_Edit\nset 斷面=G30X50\npress 修改"), "");
    for (CKT_Beam_RC* member : {f.b1, f.b2}) {
        EXPECT_EQ(member->get_pFrame_Section()->get_name(), "G30X50") << member->get_name().str();
        EXPECT_EQ(member->inq_my_union(), chain);
    }
    EXPECT_EQ(chain->get_pFrame_Section()->get_name(), "G30X50");
    EXPECT_EQ(f.beam("B1-B2"), chain);
    EXPECT_EQ(f.b1->get_name(), "B1");
    EXPECT_EQ(f.b2->get_name(), "B2");
    ASSERT_EQ(f.run("end"), "");
    EXPECT_EQ(chain->get_mmLineWidth(), 5);
    EXPECT_EQ(chain->get_mmLinePattern(), 2);
    // A pick of a member edits its continuous beam.
    KTUI_set_selection({});
    ASSERT_EQ(f.run("run CCmd3_Beam_Cmd_Edit"), "");
    EXPECT_EQ(click(f.b2), KTUI_CMD_STAY);
    EXPECT_EQ(f.cmd()->get_beam(), chain);
    EXPECT_EQ(f.row("名稱"), "B1-B2");
    EXPECT_EQ(f.row("斷面"), "G30X50");
}

TEST(BeamEdit, BadInputIsRefusedWithTheModelAsItWas) {
    struct Case {
        bool chain;  // the continuous beam B1-B2 edited, else B3
        const char* script;
        const char* said;
    } cases[] = {
        {false, "set 名稱=\npress 修改", "NG: 名稱不可空白"},
        {false, "set 名稱=B 1\npress 修改", "NG: 名稱不可含分隔字元"},
        {false, "set 名稱=B,1\npress 修改", "NG: 名稱不可含分隔字元"},
        {false, "set 名稱=B\xF0\x9F\x98\x80\npress 修改", "NG: 名稱無 Big5 字形"},
        {false, "set 名稱=B1-B2\npress 修改", "NG: 名稱重複: 2F B1-B2"},
        // A member comes back to the story when its chain is taken apart.
        {false, "set 名稱=B2\npress 修改", "NG: 名稱重複: 2F B2"},
        {false, "set 斷面=NOPE", "no choice \"NOPE\""},
        {true, "set 名稱=CB1\npress 修改", "NG: 串接梁以其成員命名,不可更名"},
    };
    for (const Case& c : cases) {
        edit_fixture f;
        CString chain_name = "B1-B2";
        CKT_Beam_RC_Union* chain = f.story().create_1_union_beam(chain_name);
        ASSERT_NE(chain, nullptr);
        CKT_Beam_RC* edited = c.chain ? chain : f.b3;
        const CString own_name = edited->get_name();
        const CKT_Frame_Section* own_section = edited->get_pFrame_Section();
        f.select(edited);
        ASSERT_EQ(f.run("run CCmd3_Beam_Cmd_Edit"), "");
        const unsigned long changes = CKTUI_Manager::get()->model_change_count();
        const std::string said = f.run(c.script);
        EXPECT_NE(said.find(c.said), std::string::npos) << c.script << ": " << said;
        EXPECT_EQ(edited->get_name(), own_name) << c.script;
        EXPECT_EQ(edited->get_pFrame_Section(), own_section) << c.script;
        EXPECT_EQ(f.beam(own_name.GetString()), edited) << c.script;
        EXPECT_FALSE(f.cmd()->inq_model_changed()) << c.script;
        EXPECT_EQ(CKTUI_Manager::get()->model_change_count(), changes) << c.script;
    }
}

TEST(BeamEdit, StartedWithoutABeamTheRowsStayEmptyUntilAPick) {
    edit_fixture f;
    KTUI_set_selection({});
    ASSERT_EQ(f.run("run CCmd3_Beam_Cmd_Edit"), "");
    ASSERT_NE(f.cmd(), nullptr);
    EXPECT_EQ(f.row("名稱"), "");
    EXPECT_EQ(f.row("斷面"), "");
    EXPECT_NE(f.run("set 名稱=X1"), "");
    // "修改" does nothing.
    ASSERT_EQ(f.run("press 修改"), "");
    EXPECT_FALSE(f.cmd()->inq_model_changed());
    EXPECT_EQ(f.row("名稱"), "");

    // A click on nothing keeps the dialog as it is.
    EXPECT_EQ(click(nullptr), KTUI_CMD_STAY);
    EXPECT_EQ(f.cmd()->get_beam(), nullptr);
    EXPECT_EQ(click(f.b1), KTUI_CMD_STAY);
    EXPECT_EQ(f.cmd()->get_beam(), f.b1);
    EXPECT_EQ(f.row("名稱"), "B1");
    EXPECT_EQ(color_of(f.b1), highlight());
    // The beam edited picked again changes nothing; another replaces it.
    ASSERT_EQ(f.run("set 名稱=Z1"), "");
    EXPECT_EQ(click(f.b1), KTUI_CMD_STAY);
    EXPECT_EQ(f.row("名稱"), "Z1");
    EXPECT_EQ(click(f.b3), KTUI_CMD_STAY);
    EXPECT_EQ(f.cmd()->get_beam(), f.b3);
    EXPECT_EQ(f.row("名稱"), "B3");
    EXPECT_EQ(color_of(f.b1), (Color{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(color_of(f.b3), highlight());
    EXPECT_EQ(f.b1->get_name(), "B1");
    EXPECT_FALSE(f.cmd()->inq_model_changed());
}

TEST(BeamEdit, TheHighlightLookRowsRestyleTheBeam) {
    edit_fixture f;
    f.select(f.b3);
    ASSERT_EQ(f.run("run CCmd3_Beam_Cmd_Edit\nset 顏色=0,0,1\nset 線寬=7"), "");
    EXPECT_EQ(color_of(f.b3), (Color{0, 0, 1}));
    EXPECT_EQ(f.b3->get_mmLineWidth(), 7);
    // Kept through "修改".
    ASSERT_EQ(f.run("set 名稱=B9\npress 修改"), "");
    EXPECT_EQ(color_of(f.b3), (Color{0, 0, 1}));
    EXPECT_TRUE(f.cmd()->inq_model_changed());
}

TEST(BeamEdit, AStartOnAnythingButOneBeamIsRefused) {
    edit_fixture f;
    f.select(&f.story());
    EXPECT_NE(f.run("run CCmd3_Beam_Cmd_Edit").find("NG: 沒有選到任何梁"), std::string::npos);
    EXPECT_EQ(f.cmd(), nullptr);
    KTUI_set_selection({{f.b1, f.b1->get_serial()}, {f.b2, f.b2->get_serial()}});
    EXPECT_NE(f.run("run CCmd3_Beam_Cmd_Edit").find("NG: 一次只能編輯一根梁"), std::string::npos);
    EXPECT_EQ(f.cmd(), nullptr);
    // The beams are drawn with their own colour.
    EXPECT_EQ(color_of(f.b1), (Color{0.1f, 0.2f, 0.3f}));
}

}  // namespace beam_edit_test
