// The span rebar editors on a small typed fixture: story 2F with beams B1,
// B2, B3 (groups G1, G2, G3) drawn as two drawings (B1 B2; B3) on one
// sheet. The texts of the rows, the geometry limits, the undo records
// (every step taken back whole, spans of other drawings included), the
// rebar file round trip, the anchorage and waist-bar clicks.
#include <gtest/gtest.h>

#include <regex>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "CCmd3_DrawBeams_Edit_Rebar.h"
#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawBeams_Editor.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CKT_Structure_DisplayOption.h"
#include "CMemFile.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "DialogDriver.h"
#include "KTUI_profile.h"
#include "KTUI_selection.h"
#include "KTUI_view_events.h"
#include "MessageService.h"
#include "beam_drawing_arrange.h"
#include "binary_model_file.h"
#include "display_pick.h"
#include "floor_groups.h"
#include "model_builder.h"
#include "private_profile.h"
#include "temp_dir.h"
#include "text_model_file.h"

// Runs the span rebar editor, the short geometry dialog, and the anchorage and waist-bar click
// commands against a small model built afresh by the fixture. A test starts a command on a span,
// drawing or beam, feeds it script lines or plan-view clicks, and reads the result back from the
// spans, the dialog rows, the message boxes and the step counter. Most checks that nothing changed
// compare whole text model files, so a stray change elsewhere in the written model shows too. The
// fixture swaps program-wide state such as the manager's database and the active display option,
// and its destructor puts that back before the building is freed.
VORN_TEST_PRIVATE_PROFILE();

namespace span_rebar_editor_test {
namespace {

// Member order matters: the temporary folder is declared first and so destroyed last, after the
// building whose file path points into it. d12 and d3 are plain pointers into the building's
// drawings, not owners; a test that loads another model file into the building has to fetch them
// again.
struct fixture {
    vorn_test::TempDir dir;
    std::unique_ptr<CKT_Building> building;
    vorn::DialogDriver driver;
    CKT_Structure_DisplayOption options;
    // Initialised before the constructor body runs, so it holds the display option that was active
    // before the fixture's own is installed. The destructor puts it back; otherwise mp_Active
    // would point into a destroyed fixture.
    CVORN_DisplayOption* active = CVORN_DisplayOption::mp_Active;
    CVORN_Error::Capture quiet;
    CKT_DrawBeams* d12 = nullptr;
    CKT_DrawBeams* d3 = nullptr;

    fixture() {
        building = vorn_test::model_builder()
                       .story("2F", 320)
                       .dummy_base()
                       .floor_group_ids(RUNTIME_CLASS(CKT_Beam), {1})
                       .build();
        // The rebar file tests find tmp-Beam-Rebar.txt in this folder after a write, so the path
        // has to be set before a command writes. The slash is appended because the path is handed
        // over as a folder.
        building->get_database_channel()->set_filepath((dir.path().string() + "/").c_str());
        // A command left running by an earlier test is ended before the manager is given the new
        // database, so it does not carry on into this model.
        CKTUI_Manager::get()->end_all_commands();
        CKTUI_Manager::get()->set_database(building.get());
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
        vorn::MessageService::get().reset();
        // The list is sized before it is indexed, and only the beam drawing entry is switched on.
        // The options object is a member, so its address stays good for as long as mp_Active
        // points at it.
        options.mo_DrawCtl.resize(4, 0);
        options.mo_DrawCtl[CKT_Structure_DisplayOption::DrawCtl_Beam] = 1;
        CVORN_DisplayOption::mp_Active = &options;
        // The design control is reached through a static get(), so its flag can carry over from
        // one test to the next. With the check on, an edit may stop at a warning box that wants an
        // answer; it starts off here and the tests that need it turn it on.
        if (CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get()) design->mb_Rebar_Edit_Check = 0;
        auto* section = vorn_test::add_frame_section_rect(*building, "B40X70", 40, 70);
        CKT_Floor* f = building->get_floor("2F");
        const double z = f->get_mdElevation();
        auto* j0 = vorn_test::add_joint_at(*building, "J0", MKT_Vector3d(0, 0, z));
        auto* j1 = vorn_test::add_joint_at(*building, "J1", MKT_Vector3d(600, 0, z));
        auto* j2 = vorn_test::add_joint_at(*building, "J2", MKT_Vector3d(1200, 0, z));
        auto* j3 = vorn_test::add_joint_at(*building, "J3", MKT_Vector3d(0, 900, z));
        auto* j4 = vorn_test::add_joint_at(*building, "J4", MKT_Vector3d(600, 900, z));
        // B1 and B2 share joint J1 and run on in line, which gives a two-span drawing with three
        // supports. B3 stands alone at y 900, with one span and two supports. The list lengths and
        // label counts expected below follow from this.
        CKT_Beam_RC* beams[] = {
            vorn_test::add_line_member<CKT_Beam_RC>(*f, "B1", j0, j1, section),
            vorn_test::add_line_member<CKT_Beam_RC>(*f, "B2", j1, j2, section),
            vorn_test::add_line_member<CKT_Beam_RC>(*f, "B3", j3, j4, section),
        };
        int n = 0;
        for (CKT_Beam_RC* b : beams) {
            // One group for each beam, G1 to G3, so that an edit of one span does not reach
            // another through a shared number. Tests about sharing join the beams themselves.
            auto* g = new CKT_Group_Beam;
            g->set_name(("G" + std::to_string(++n)).c_str());
            f->add_record(g);
            b->set_group(g, 0);
        }
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        control()->add_record(sheet);
        control()->cal_sheet_location(sheet);
        d12 = new CKT_DrawBeams;
        sheet->add_record(d12);
        d12->init_data(100, 2000, f, 1, std::vector<CString>{"B1", "B2"});
        d3 = new CKT_DrawBeams;
        sheet->add_record(d3);
        d3->init_data(100, 1000, f, 1, std::vector<CString>{"B3"});
        // A deeper span in the second drawing, for the depth ranges.
        d3->get_DrawSpan(0)->set_dimension(40, 90);
        control()->relate_DrawSpan_2_BeamRC();
        control()->set_visible(1, 0);
    }
    ~fixture() {
        // The commands are ended while the building still exists, and the manager lets go of the
        // database afterwards. The building itself is freed only after this body, when the members
        // are destroyed.
        CKTUI_Manager::get()->end_all_commands();
        KTUI_set_selection({});
        CKTUI_Manager::get()->set_database(nullptr);
        CKTUI_Manager::get()->set_output_sink(nullptr);
        vorn::MessageService::get().reset();
        CVORN_DisplayOption::mp_Active = active;
    }
    CKT_DrawCtl_Beam* control() { return building->get_DrawCtl_Beam(); }
    CKT_DrawSpan* span(CKT_DrawBeams* d, long i) { return d->get_DrawSpan(i); }
    std::string run(const std::string& script) { return driver.run_script(script); }
    template <class T>
    T* cmd() {
        // Gives null both when no command is active and when the active one is of another type, so
        // a test can check for a refused start by expecting null.
        return dynamic_cast<T*>(CKTUI_Manager::get()->active_command());
    }
    // Starts the command with a span handed over.
    template <class T>
    T* start(const char* line, CRecord* record) {
        CKTUI_Manager::get()->run_command(line, {record});
        return cmd<T>();
    }
    std::string text_model() {
        // The same path is written on each call, so an earlier state lives on only in the string
        // returned then. Tests keep that string and compare it with a later one.
        const std::string path = dir.file("model.talm");
        write_talm_file(*building, path.c_str());
        return vorn_test::read_bytes(path);
    }
    std::vector<std::string> boxes() const {
        // Collects the texts of message boxes only, in the order of the records, since the service
        // was last reset. Other kinds of record, such as beeps, are left out.
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records())
            if (r.kind == vorn::MessageRecord::box) out.push_back(r.text);
        return out;
    }
    // Whether a box said text (the drawings' own warnings come between).
    bool said(const std::string& text) const {
        // Looks for a part of the text in the boxes since the last reset, so a box from an earlier
        // step also counts. Where that could hide a failure the test resets the service first, or
        // checks that the text is absent before the step that should bring it.
        for (const std::string& b : boxes())
            if (b.find(text) != std::string::npos) return true;
        return false;
    }
    std::string last_box() const {
        const auto b = boxes();
        return b.empty() ? std::string() : b.back();
    }
};

// The row's text as the dialog shows it.
std::string row(CCmd& cmd, const char* caption) {
    // The caption has to match in full, and the first such row is used. A missing row is recorded
    // as a failure but does not stop the test; the empty text returned then usually fails the
    // caller's comparison as well.
    for (const CVORN_DlgRow& r : cmd.dlg_rows())
        if (r.caption == caption) return cmd.dlg_row_value_text(r.id).str();
    ADD_FAILURE() << "no row " << caption;
    return "";
}

std::string waist(CKT_DrawSpan* s) {
    // The span keeps size and count apart, so they are put into a CTeam_Rebar to be worded as the
    // dialog words them. A count of 0 reads "0" whatever the size, which is why untouched spans
    // are compared with "0".
    CTeam_Rebar t;
    t.ml_Size = s->get_rebar().ml_Torsion_Size;
    t.ml_Num = s->get_rebar().ml_Torsion_Num;
    return t.inq_text0("", 1).str();
}

// A pick tester that sees the plane from above, one pixel a cm.
struct plan_view {
    // The tester has to be declared before the scope, because members are built in this order and
    // the scope is given the tester's address. On the way out the scope goes first, while the
    // tester is still there.
    display_pick_tester tester;
    pick_tester_scope scope;
    plan_view(double x, double y)
        : tester(
              [](const MKT_Vector3d& w, double& px, double& py, double& depth) {
                  px = w.x;
                  // Pixel y runs down while model y runs up. The click position is negated in the
                  // same way in the initialiser, so a click at (x, y) falls on what is drawn at
                  // (x, y).
                  py = -w.y;
                  depth = w.z;
                  return true;
              },
              x, -y, 5),
          scope(&tester) {}
};

void click(double x, double y) {
    // The view has to stay alive until the mouse event returns, as the pick made during the event
    // uses its tester.
    plan_view view(x, y);
    const double at[3] = {x, y, 0};
    KTUI_mouse_event(KTUI_Mouse::LBD, 0, at);
}

// A point on the drawn line of span i of a drawing, at fraction of the way
// from its left support to its right one.
MKT_Vector3d on_span(CKT_DrawBeams* d, size_t i, double fraction = 0.5) {
    // Span i lies between supports i and i + 1, and the point is interpolated in x and y alike.
    // Supports at x 700 and 1300 with fraction 0.2 would give 700 + 600 * 0.2 = 820. An index past
    // the last span gives the origin and reports no failure, so the caller has to pass a valid
    // one.
    std::vector<MKT_Vector3d> p;
    beam_drawing_support_points(*d, p);
    if (i + 1 >= p.size()) return MKT_Vector3d(0, 0, 0);
    return MKT_Vector3d(p[i].x + (p[i + 1].x - p[i].x) * fraction, p[i].y + (p[i + 1].y - p[i].y) * fraction, 0);
}

}  // namespace

// ---- the waist-bar text -----------------------------------------------------------------

TEST(SpanRebarTexts, WaistBarTextsReadAsCountAndBarOfTheActiveTable) {
    // Counts from 0 to 255 are taken and 256 is refused. Blanks around the text are allowed, but
    // trailing letters, a missing count, a missing bar and a size outside the table are not. "0#3"
    // is taken and reads back as "0", as a count of none drops the bar size.
    const struct {
        const char* text;
        int taken;
        const char* shown;
    } cases[] = {
        {"2#4", 1, "2#4"},  {" 3#8 ", 1, "3#8"}, {"0#3", 1, "0"},    {"0", 1, "0"},      {"255#4", 1, "255#4"},
        {"256#4", 0, "1#3"}, {"2#99", 0, "1#3"},  {"#4", 0, "1#3"},   {"2", 0, "1#3"},    {"", 0, "1#3"},
        {"a#4", 0, "1#3"},   {"-1#4", 0, "1#3"},  {"2#4x", 0, "1#3"},
    };
    for (const auto& c : cases) {
        CTeam_Rebar t;
        // Starts from a valid value that differs from the refused texts, so the "1#3" expected for
        // them shows that a refusal leaves the old value whole and not half overwritten.
        ASSERT_EQ(t.init_data("1#3"), 1);
        EXPECT_EQ(t.init_data(c.text), c.taken) << c.text;
        EXPECT_EQ(t.inq_text0("", 1).str(), c.shown) << c.text;
    }
}

// ---- rows 2 to 5 ----------------------------------------------------------------------------

TEST(SpanRebarEditor, TheRowTextsAreTakenOrRefusedAndRefusedOnesChangeNothing) {
    // One count stands for left, middle and right, so "#8, 4" reads back as "#8, 4, 4, 4", while
    // two counts are refused. The inner rows take several layers of a bar and three counts each;
    // five layers are too many. For stirrups the bar size carries over to the spacings after it:
    // "#4@12, 15, 12" shows as "#4@12, #4@15, #4@12".
    const struct {
        const char* line;   // a set statement
        bool taken;         // the span changed
        const char* row;    // the row to read back
        const char* shown;  // what it shows then ("" not checked)
    } cases[] = {
        {"set 2.1 Top外=#8, 4", true, "2.1 Top外", "#8, 4, 4, 4"},
        {"set 2.1 Top外=#8, 4,3,4", true, "2.1 Top外", "#8, 4, 3, 4"},
        {"set 2.1 Top外=#7,2,4", false, "2.1 Top外", ""},
        {"set 2.1 Top外=#8, 256", false, "2.1 Top外", ""},
        {"set 2.1 Top外=#99, 4", false, "2.1 Top外", ""},
        {"set 2.3 Btm內=#7,2,4,2, #7,0,3,0", true, "2.3 Btm內", "#7, 2, 4, 2, #7, 0, 3, 0"},
        // The help's example: an inner layer of smaller bars.
        {"set 2.3 Btm內=#7,2,4,2, #6,0,3,0", true, "2.3 Btm內", "#7, 2, 4, 2, #6, 0, 3, 0"},
        {"set 2.2 Top內=#7,2,2,2, #6,1,1,1, #6,1,1,1, #6,1,1,1, #6,1,1,1", false, "2.2 Top內", ""},
        {"set 2.2 Top內=#7,2,2,2, #66,1,1,1", false, "2.2 Top內", ""},
        {"set LMR (左,中,右)=#4@12, 15, 12", true, "LMR (左,中,右)", "#4@12, #4@15, #4@12"},
        {"set LMR (左,中,右)=#4@12, 15", false, "LMR (左,中,右)", ""},
        {"set LMR (左,中,右)=#4@12, 15, 12, 1", false, "LMR (左,中,右)", ""},
        {"set 腰E.F=2#4", true, "腰E.F", "2#4"},
        {"set 腰E.F=300#4", false, "腰E.F", ""},
        {"set 5.2 斷面=40 x 60", true, "5.2 斷面", "40 x 60"},
        {"set 5.2 斷面=40", false, "5.2 斷面", ""},
        {"set 5.2 斷面=40 x -60", false, "5.2 斷面", ""},
        {"set 5.3 X,Y=150, 2100", true, "5.3 X,Y", "150.00, 2100.00"},
        {"set 5.3 X,Y=a,b", false, "5.3 X,Y", ""},
    };
    for (const auto& c : cases) {
        fixture f;
        // Taken before the command starts, whereas the later text named before is taken after. The
        // edit is measured against the second and the abort against the first, so anything the
        // start itself changed in the model has to be given back too.
        const std::string pristine = f.text_model();
        CKT_DrawSpan* s = f.span(f.d12, 0);
        auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar life=long;ViewMethod=0;", s);
        ASSERT_NE(cmd, nullptr) << c.line;
        ASSERT_EQ(cmd->current_span(), s);
        const std::string before = f.text_model();
        // A refused text fails its statement, naming the row.
        const std::string said = f.run(c.line);
        // run_script gives back an empty text when the statements went through and the failure
        // text otherwise, so being empty has to agree with being taken.
        EXPECT_EQ(said.empty(), c.taken) << c.line << ": " << said;
        if (!c.taken) EXPECT_NE(said.find(std::string("NG: ") + c.row + " \""), std::string::npos) << said;
        const std::string after = f.text_model();
        EXPECT_EQ(after != before, c.taken) << c.line;
        if (*c.shown) {
            EXPECT_EQ(row(*cmd, c.row), c.shown) << c.line;
        }
        if (!c.taken) {
            // The shown text is the span's again; the open record undoes nothing.
            ASSERT_EQ(f.run("abort"), "");
            EXPECT_EQ(f.text_model(), pristine) << c.line;
        }
    }
}

TEST(SpanRebarEditor, AbortGivesTheTextModelFileBackAfterEditsInTwoDrawings) {
    fixture f;
    const std::string before = f.text_model();
    CKT_DrawSpan* s = f.span(f.d12, 0);
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar life=long;ViewMethod=0;", s);
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(f.run("set 2.1 Top外=#8, 4\nset LMR (左,中,右)=#4@12, 15, 12\nset 5.2 斷面=40 x 70\n"
                    "set 6.2 各跨心長=500, 700\nset 2.3 Btm內=#7,2,4,2, #6,0,3,0"),
              "");
    // Side 1 is the bottom and layer 0 the outer row, so the inner text "#7,2,4,2, #6,0,3,0" fills
    // layers 1 and 2, and the #6 is found in layer 2.
    EXPECT_EQ(s->get_rebar_id(1, 2), REBAR_ID("#6"));
    // A refused bar text changes nothing and leaves no step.
    f.run("set 2.1 Top外=#7,2,4");
    // The waist bars with a depth range reach the span of the other drawing.
    ASSERT_EQ(f.run("set 腰E.F=2#4 85 95"), "");
    // The range 85 to 95 takes in the 90 deep span of the second drawing. The current span is only
    // 70 deep but is changed as the one being edited, while its neighbour, also 70 deep and not
    // current, keeps "0".
    EXPECT_EQ(waist(f.span(f.d3, 0)), "2#4");
    EXPECT_EQ(waist(s), "2#4");
    EXPECT_EQ(waist(f.span(f.d12, 1)), "0");
    EXPECT_EQ(f.span(f.d12, 0)->get_Length_C2C(), 500);
    EXPECT_NE(f.text_model(), before);
    // A single abort has to take back the edits of both drawings, the section and the span lengths
    // together, not just the newest step.
    ASSERT_EQ(f.run("abort"), "");
    EXPECT_EQ(f.text_model(), before);
}

TEST(SpanRebarEditor, ARefusedTextLeavesNoStepAndOneUndoTakesBackTheNextEdit) {
    fixture f;
    const std::string before = f.text_model();
    CKT_DrawSpan* s = f.span(f.d12, 0);
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar life=long;ViewMethod=0;", s);
    ASSERT_NE(cmd, nullptr);
    // A refused text leaves no step behind: there is nothing to take back.
    f.run("set 2.1 Top外=#7,2,4");
    // DBM_Counter is the number of steps that can be taken back. A refused text that still left an
    // empty step would make the next UNDO appear to do nothing.
    EXPECT_EQ(cmd->DBM_Counter(), 0);
    EXPECT_EQ(f.text_model(), before);
    // Another span, then a good edit: one step.
    ASSERT_EQ(f.run("press Next"), "");
    EXPECT_EQ(cmd->current_span(), f.span(f.d12, 1));
    ASSERT_EQ(f.run("set 2.4 Btm外=#7, 3"), "");
    EXPECT_EQ(cmd->DBM_Counter(), 1);
    // The undo is shown at once: the views are redrawn (the pane's UNDO and
    // the program's 復原 call it alike).
    const auto redraws = [] {
        // Counts redraw commands in the manager's list of command texts. Earlier steps may have
        // put some there, so the test compares the count before and after the undo instead of
        // expecting a fixed number.
        const std::vector<CString> texts = CKTUI_Manager::get()->command_texts();
        return std::count_if(texts.begin(), texts.end(), [](const CString& t) { return t == "redraw 1 all"; });
    };
    const auto redrawn = redraws();
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(redraws(), redrawn + 1);
    EXPECT_EQ(f.text_model(), before);
    // With no step left UNDO gives 0 and not 1, which tells a caller that nothing was taken back.
    EXPECT_EQ(cmd->UNDO(), 0);
}

TEST(SpanRebarEditor, ADepthRangeTheOtherWayShowsTheMessageAndSetsTheScopeOnly) {
    // The first range has its minimum above its maximum and the second a minimum below zero. In
    // both cases the bar text is still applied to the current span, but the 90 deep span of the
    // other drawing is not reached, though 90 lies between -10 and 95.
    for (const char* text : {"2#3 95 85", "2#3 -10 95"}) {
        fixture f;
        CKT_DrawSpan* s = f.span(f.d12, 0);
        ASSERT_NE(f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", s), nullptr);
        f.run(std::string("set 腰E.F=") + text);
        EXPECT_TRUE(f.said("NG: 最小深度 > 最大深度 或深度太小\n\tgood samples : \n\t 2#4 \n\t 2#4 90 150"));
        EXPECT_EQ(waist(s), "2#3") << text;
        EXPECT_EQ(waist(f.span(f.d3, 0)), "0") << text;
    }
}

TEST(SpanRebarEditor, ANumberTakenMovesTheBeamAndUndoPutsItBack) {
    fixture f;
    const std::string before = f.text_model();
    CKT_DrawSpan* s = f.span(f.d12, 0);
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", s);
    ASSERT_NE(cmd, nullptr);
    // The bars are raised before the beam is renumbered, so that B1 brings more steel into G2 than
    // B2 has there. Without this edit the envelope check on B2's span would have nothing to show.
    f.run("set 2.1 Top外=#8, 5");
    ASSERT_EQ(f.run("set 5.1 編號=G2"), "");
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B1"));
    CKT_Group_Beam* g = nullptr;
    int reverse = 0;
    b1->get_group(g, reverse);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->get_name(), "G2");
    // The group's spans carry the envelope: B2's span has the 5 #8 too.
    CString top;
    f.span(f.d12, 1)->inq_rebar3_text(0, 0, 0, ", ", top);
    EXPECT_EQ(top, "#8, 5, 5, 5");
    // A new number makes a group; abort deletes it and gives all back.
    ASSERT_EQ(f.run("set 5.1 編號=G9"), "");
    // Takes back this command's edits in one go: the five bars, the move to G2 and the new number
    // G9. The text compared with was taken before the command started.
    ASSERT_EQ(f.run("abort"), "");
    EXPECT_EQ(f.text_model(), before);
}

TEST(SpanRebarEditor, RenumberingToAGroupWithMoreSteelSaysSoAndGivesTheEnvelope) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 1));
    ASSERT_NE(cmd, nullptr);
    // Sets up a mixed case: B2 gets more top steel here, and B1 more bottom steel below. Neither
    // span is larger throughout, which is what brings up the question when the numbers are joined.
    ASSERT_EQ(f.run("set 2.1 Top外=#8, 6\npress Prev"), "");
    ASSERT_EQ(cmd->current_span(), f.span(f.d12, 0));
    ASSERT_EQ(f.run("set 2.4 Btm外=#7, 3\nset 7.2 異常警告,y=1"), "");
    // Declined: nothing changes.
    const std::string before = f.text_model();
    // The answer is given ahead of the statement that opens the box, because the box is answered
    // while that statement is still running.
    ASSERT_EQ(f.run("answer no\nset 5.1 編號=G2"), "");
    EXPECT_TRUE(f.said("Note:\n現有配筋量部份較大部份較小"));
    EXPECT_EQ(f.text_model(), before);
    ASSERT_EQ(f.run("answer yes\nset 5.1 編號=G2"), "");
    CString top, bottom;
    // Each layer is read from the span that lacked it: the six top bars came from B2 and are read
    // on B1's span, and the three bottom bars came from B1 and are read on B2's.
    f.span(f.d12, 0)->inq_rebar3_text(0, 0, 0, ", ", top);
    f.span(f.d12, 1)->inq_rebar3_text(1, 0, 0, ", ", bottom);
    EXPECT_EQ(top, "#8, 6, 6, 6");
    EXPECT_EQ(bottom, "#7, 3, 3, 3");
    if (CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get()) design->mb_Rebar_Edit_Check = 0;
}

// Bars below their need, declined at the warning: nothing changes and the
// refusal says it was declined, not that the text is of a wrong form; a
// text of a wrong form still says its form.
TEST(SpanRebarEditor, BarsDeclinedAtTheWarningAreNotCalledAWrongText) {
    fixture f;
    // The check is turned on after the fixture's constructor, which turns it off, and before the
    // edit that should meet the warning.
    if (CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get()) design->mb_Rebar_Edit_Check = 1;
    CKT_DrawSpan* span = f.span(f.d12, 0);
    for (auto& core : span->get_rebar().mo_Core) core.md_As_Top = 30.0;  // cm2, more than 2-#4
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", span);
    ASSERT_NE(cmd, nullptr);
    const std::string before = f.text_model();
    const std::string declined = f.run("answer no\nset 2.1 Top外=#4, 2");
    EXPECT_NE(declined.find("未修改"), std::string::npos) << declined;
    // The two refusals are worded differently: one says the bars were left as they were, the other
    // that the text was not accepted. A user who declined a warning must not be told to correct
    // the form of a valid text.
    EXPECT_EQ(declined.find("不接受"), std::string::npos) << declined;
    EXPECT_TRUE(f.said("主筋實配量"));
    EXPECT_EQ(f.text_model(), before);
    const std::string wrong = f.run("set 2.1 Top外=#4, x");
    EXPECT_NE(wrong.find("不接受 (號數與左,中,右支數"), std::string::npos) << wrong;
    CKTUI_Manager::get()->end_all_commands();
    if (CVORN_DesignCtl_BeamRC* design = CVORN_DesignCtl_BeamRC::get()) design->mb_Rebar_Edit_Check = 0;
}

// A beam that joins a group names its drawn span and drawing at once, as
// the next drawing of them would.
TEST(SpanRebarEditor, ABeamJoiningAGroupNamesItsSpanAndDrawingAtOnce) {
    fixture f;
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B1"));
    auto* b2 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B2"));
    CKT_Group_Beam* g1 = nullptr;
    int reverse = 0;
    b1->get_group(g1, reverse);
    ASSERT_NE(g1, nullptr);
    CKT_DrawSpan* s2 = f.span(f.d12, 1);
    ASSERT_EQ(s2->get_model_name(), "B2");
    // Copies of the names are kept, because joining the group renames the span and its drawing in
    // place.
    const CString old_span = s2->get_name(), old_drawing = f.d12->get_name();
    b2->set_group(g1, 0);
    const CString span_now = s2->get_name(), drawing_now = f.d12->get_name();
    EXPECT_NE(span_now, old_span);
    EXPECT_NE(drawing_now, old_drawing);
    f.d12->update();
    // A full update must give the same names again. This shows that the names set on joining are
    // the ones the drawing would work out for itself, not an interim form.
    EXPECT_EQ(s2->get_name(), span_now);
    EXPECT_EQ(f.d12->get_name(), drawing_now);
}

TEST(SpanRebarEditor, TheEditScopeReachesTheGroupOrMakesANewNumber) {
    fixture f;
    // B2 joins B1's group G1.
    auto* b1 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B1"));
    auto* b2 = dynamic_cast<CKT_Beam_RC*>(f.building->get_floor("2F")->get_beam("B2"));
    CKT_Group_Beam* g1 = nullptr;
    int reverse = 0;
    b1->get_group(g1, reverse);
    b2->set_group(g1, 0);
    f.d12->update();
    // Taken after B2 has joined G1, so the abort at the end has to return to the shared group and
    // not to the fixture's separate ones.
    const std::string pristine = f.text_model();
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    auto top = [&](long i) {
        CString t;
        f.span(f.d12, i)->inq_rebar3_text(0, 0, 0, ", ", t);
        return t.str();
    };
    // Scope 1: every span of the number.
    ASSERT_EQ(f.run("set 7.3 異動配筋與編號=1.不新增編號\nset 2.1 Top外=#8, 4"), "");
    EXPECT_EQ(top(0), "#8, 4, 4, 4");
    EXPECT_EQ(top(1), "#8, 4, 4, 4");
    // A refused text with scope 2 makes no new number: the model is as it was.
    const std::string scope1 = f.text_model();
    ASSERT_EQ(f.run("set 7.3 異動配筋與編號=2.要新增編號"), "");
    f.run("set 2.1 Top外=#99, 5");
    EXPECT_EQ(f.text_model(), scope1);
    CKT_Group_Beam* kept = nullptr;
    // The beam still being in G1 shows that the new number is not left behind when the bar text is
    // refused, even though the scope asks for one.
    b1->get_group(kept, reverse);
    EXPECT_EQ(kept, g1);
    // Scope 2: a new number G1-1 for this span's beam, this span alone.
    ASSERT_EQ(f.run("set 7.3 異動配筋與編號=2.要新增編號\nset 2.1 Top外=#8, 5"), "");
    // Only the edited span goes to five bars. The other stays in G1 with the four given under
    // scope 1, although both belonged to the same number until this edit.
    EXPECT_EQ(top(0), "#8, 5, 5, 5");
    EXPECT_EQ(top(1), "#8, 4, 4, 4");
    CKT_Group_Beam* now = nullptr;
    b1->get_group(now, reverse);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->get_name(), "G1-1");
    EXPECT_NE(f.span(f.d12, 0)->get_name().Find("G1-1"), -1) << f.span(f.d12, 0)->get_name();
    // The span's row names it by its new number.
    EXPECT_NE(row(*cmd, "1.3 配筋").find("G1-1"), std::string::npos) << row(*cmd, "1.3 配筋");
    EXPECT_EQ(cmd->current_span(), f.span(f.d12, 0));
    ASSERT_EQ(f.run("set 7.3 異動配筋與編號=1.不新增編號\nabort"), "");
    EXPECT_EQ(f.text_model(), pristine);
}

// ---- geometry rows --------------------------------------------------------------------------

TEST(SpanRebarEditor, GeometryListsOfTheWrongLengthOrOutOfLimitsAreRefused) {
    // The drawing has two spans and three supports, so 6.2 wants two lengths and the support rows
    // want three values, while 6.1 and 6.3 take a length and a depth. The limits are tried close
    // by: a length of 20 is refused and 20.5 taken, and 2000 is too long.
    const struct {
        const char* line;
        bool taken;
    } cases[] = {
        {"set 6.2 各跨心長=500, 700", true},   {"set 6.2 各跨心長=500", false},
        {"set 6.2 各跨心長=20, 700", false},   {"set 6.2 各跨心長=20.5, 700", true},
        {"set 6.2 各跨心長=500, 2000", false}, {"set 6.1 左外跨心長,梁深=600, 70", true},
        {"set 6.1 左外跨心長,梁深=600", false}, {"set 6.3 右外跨心長,梁深=2000, 70", false},
        {"set 6.4 各跨頂高程=0, 10, 0", true},  {"set 6.4 各跨頂高程=0, 0", false},
        {"set 6.5 上柱寬度=40, 40, 40", true}, {"set 6.5 上柱寬度=40, 40", false},
        {"set 6.6 支撐寬度=40, 40, 400", false}, {"set 6.7 支撐深度=0, 10, -1", false},
        {"set 6.8 支撐類型,CGBX=C, G, B", true}, {"set 6.8 支撐類型,CGBX=C, G", false},
    };
    for (const auto& c : cases) {
        fixture f;
        auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
        ASSERT_NE(cmd, nullptr);
        const std::string before = f.text_model();
        // The span lengths are watched for each refused case, including those of other rows, so a
        // refused support list must not disturb them either.
        const std::string shown = row(*cmd, "6.2 各跨心長");
        f.run(c.line);
        EXPECT_EQ(f.text_model() != before, c.taken) << c.line;
        if (!c.taken) {
            EXPECT_EQ(row(*cmd, "6.2 各跨心長"), shown) << c.line;
        }
        ASSERT_EQ(f.run("abort"), "");
        EXPECT_EQ(f.text_model(), before) << c.line;
    }
}

TEST(SpanRebarEditor, TheLowerColumnButtonSetsEverySupportOfTheVisibleDrawings) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    const std::string before = f.text_model();
    // Declined first: the box already names one sheet and two drawings, yet the model must stay as
    // it was, so the counting has to come before any change.
    ASSERT_EQ(f.run("answer no\npress 6.9.2 指定支撐類型為下柱"), "");
    EXPECT_TRUE(f.said("將異動之圖紙數: 1\n將異動連續梁數: 2\n"));
    EXPECT_EQ(f.text_model(), before);
    ASSERT_EQ(f.run("answer yes\npress 6.9.2 指定支撐類型為下柱"), "");
    for (CKT_DrawBeams* d : {f.d12, f.d3}) {
        CString kinds;
        // The kinds are read through a temporary editor on each drawing, one letter for each
        // support: three for the two-span drawing and two for the single span.
        CKT_DrawBeams_Editor(*d).get_supports_type("%c", ", ", kinds);
        EXPECT_EQ(kinds, d == f.d12 ? "C, C, C" : "C, C");
    }
    EXPECT_TRUE(f.said("完成異動"));
}

TEST(SpanRebarEditor, TheCurrentSpansBeamIsShownInTheMainSpanLookAndGivenBackAtTheEnd) {
    fixture f;
    auto* b1 = f.building->get_floor("2F")->get_beam("B1");
    // Read before the command starts, because the command puts its own line width on the current
    // span's beam. A later reading would compare the highlight with itself.
    const BYTE own = b1->get_mmLineWidth();
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(f.run("set 主跨 線寬=7"), "");
    EXPECT_EQ(b1->get_mmLineWidth(), 7);
    ASSERT_EQ(f.run("end"), "");
    EXPECT_EQ(b1->get_mmLineWidth(), own);
    // Ending the command stores the chosen look in the profile, and 7 is found there between
    // commas as one field of the attribute text. The profile is the tests' private one.
    EXPECT_NE(ini_read("CCmd3_DrawBeams_Edit_Rebar", "attribute.3").Find(",7,"), -1)
        << ini_read("CCmd3_DrawBeams_Edit_Rebar", "attribute.3");
}

TEST(EndMoment, TheShortDialogEditsGeometryAndKeepsItsOwnSettings) {
    fixture f;
    auto* cmd = f.start<CCmd3_BeamRC_Set_Factor_Reduction_End_Moment>(
        "CCmd3_BeamRC_Set_Factor_Reduction_End_Moment ViewMethod=2;", f.span(f.d12, 1));
    ASSERT_NE(cmd, nullptr);
    // The short dialog is expected to fail a statement for the bar row, so bars cannot be edited
    // through it, while the geometry row below works as in the full editor.
    EXPECT_NE(f.run("set 2.1 Top外=#8, 4"), "");
    ASSERT_EQ(f.run("set 6.2 各跨心長=550, 650"), "");
    EXPECT_EQ(f.d12->get_DrawSpan(1)->get_Length_C2C(), 650);
    EXPECT_EQ(cmd->last_view_text(), "view.adjust 4 0.7");
    ASSERT_EQ(f.run("end"), "");
    // The view index is kept under the command's own section name. The full editor's section must
    // not pick up the 2, or one dialog would change how the other opens.
    EXPECT_EQ(ini_read("CCmd3_BeamRC_Set_Factor_Reduction_End_Moment", "ml_Which_ViewMethod"), "2");
    EXPECT_NE(ini_read("CCmd3_DrawBeams_Edit_Rebar", "ml_Which_ViewMethod"), "2");
}

// ---- selection ------------------------------------------------------------------------------

TEST(SpanRebarEditor, SelectionByRecordListsAndBadRecords) {
    fixture f;
    // A record that is no beam, span nor drawing.
    EXPECT_EQ(f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.building->get_floor("2F")),
              nullptr);
    const auto boxes = f.boxes();
    // Compares whole box texts, unlike said(), so a longer message that merely contains this one
    // would not do.
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "NG: select ?"), boxes.end());
    // A view index that is no whole number is refused, not read as its first digits.
    auto* beam = f.building->get_floor("2F")->get_beam("B3");
    EXPECT_EQ(f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=1x;", beam), nullptr);
    const auto refused = f.boxes();
    EXPECT_NE(std::find(refused.begin(), refused.end(), "NG: ViewMethod=1x: 不是整數 (0, 1 或 2)"), refused.end());
    // A beam: its first drawn span; a view index outside 0 .. 2 is 0.
    auto* b3 = f.building->get_floor("2F")->get_beam("B3");
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=7;", b3);
    ASSERT_NE(cmd, nullptr);
    EXPECT_EQ(cmd->current_span(), f.span(f.d3, 0));
    EXPECT_EQ(cmd->view_index(), 0);
    EXPECT_EQ(cmd->span_labels().size(), 3u);
    // Past the last span: a beep and no change.
    const size_t beeps = vorn::MessageService::get().beeps().size();
    // B3 is the only span of the last drawing, so there is nowhere further to go. The beeps are
    // compared with the number before, as earlier steps may have beeped.
    f.run("press Next");
    EXPECT_EQ(vorn::MessageService::get().beeps().size(), beeps + 1);
    EXPECT_EQ(cmd->current_span(), f.span(f.d3, 0));
}

TEST(SpanRebarEditor, AnAnalysisModelWithoutBeamFloorGroupGivesEmptyLists) {
    fixture f;
    f.building->get_database_channel()->set_program_id(1);
    floorgroup_get(*f.building, RUNTIME_CLASS(CKT_Beam))->clear();
    CKT_DrawSpan* s = f.span(f.d12, 1);
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", s);
    ASSERT_NE(cmd, nullptr);
    EXPECT_TRUE(cmd->floor_group_names().empty());
    EXPECT_TRUE(cmd->span_labels().empty());
    EXPECT_TRUE(cmd->beam_labels().empty());
    // The span handed over is still the one edited.
    EXPECT_EQ(cmd->current_span(), s);
    ASSERT_EQ(f.run("set 2.1 Top外=#8, 4"), "");
    CString top;
    s->inq_rebar3_text(0, 0, 0, ", ", top);
    EXPECT_EQ(top, "#8, 4, 4, 4");
}

// ---- rebar file -----------------------------------------------------------------------------

TEST(SpanRebarFile, WrittenAndReadBackWithEachOption) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    // The bars are put in place and 計算 then keeps them, which clears the steps so far. The counter
    // of 1 expected after the first read therefore belongs to that read alone.
    ASSERT_EQ(f.run("set 2.1 Top外=#8, 4\nset 2.4 Btm外=#7, 3\nset LMR (左,中,右)=#4@12, 15, 12\npress 計算"), "");
    const std::string before = f.text_model();
    ASSERT_EQ(f.run("set 8.1.2 輸出範圍=全部梁圖\npress 8.1 Write"), "");
    const std::string path = f.dir.file("tmp-Beam-Rebar.txt");
    const std::string written = vorn_test::read_bytes(path);
    ASSERT_FALSE(written.empty());
    // Read back as it is with 取代: every span listed, nothing changes.
    ASSERT_EQ(f.run("set 8.2.1 Read Option=取代\ninput " + path + "\nanswer yes\npress 8.2 Read"), "");
    EXPECT_TRUE(f.said("即將異動之跨數= 3 :"));
    EXPECT_EQ(f.text_model(), before);
    EXPECT_EQ(cmd->DBM_Counter(), 1);
    // With 取大值 a file of the same bars has no difference.
    ASSERT_EQ(f.run("set 8.2.1 Read Option=取大值\ninput " + path + "\npress 8.2 Read"), "");
    EXPECT_TRUE(f.said(" No difference"));
    // A file of larger bars read with 取代 changes them; UNDO takes it back.
    std::string larger = written;
    // Both texts are two characters long, so replacing in place leaves the positions after it
    // unchanged and the search can simply go on past the spot.
    for (size_t at = larger.find("#8"); at != std::string::npos; at = larger.find("#8", at + 3)) larger.replace(at, 2, "#9");
    const std::string path2 = f.dir.file("larger.txt");
    vorn_test::write_bytes(path2, larger);
    // 取大值 keeps the larger of the model's bars and the file's, so the #9 replaces the #8 while the
    // counts stay at 4. The same option found no difference in the unaltered file above.
    ASSERT_EQ(f.run("set 8.2.1 Read Option=取大值\ninput " + path2 + "\nanswer yes\npress 8.2 Read"), "");
    CString top;
    f.span(f.d12, 0)->inq_rebar3_text(0, 0, 0, ", ", top);
    EXPECT_EQ(top, "#9, 4, 4, 4");
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(f.text_model(), before);
    // Refused reads change nothing and fail the statement.
    for (const char* name : {"bad.xls", "bad.doc"}) {
        const std::string p = f.dir.file(name);
        vorn_test::write_bytes(p, "x");
        EXPECT_NE(f.run("input " + p + "\npress 8.2 Read"), "") << name;
        EXPECT_EQ(f.text_model(), before) << name;
    }
    EXPECT_TRUE(f.said("NG: 未定義資料格式"));
}

// A file of spans named as no drawn span is on their stories compares
// nothing: refused and named, never "No difference". Spans named without
// the floor group in front (as a workbook names them) pair with the drawn
// spans of their stories.
TEST(SpanRebarFile, AFileOfOtherNamesIsRefusedAndNamesWithoutTheFloorGroupPair) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(f.run("set 8.1.2 輸出範圍=全部梁圖\npress 8.1 Write"), "");
    const std::string written = vorn_test::read_bytes(f.dir.file("tmp-Beam-Rebar.txt"));
    const std::string before = f.text_model();
    // Every span name ("()G1"( 40* 70)) made one the model has not.
    const std::string other = std::regex_replace(written, std::regex("\"\\(\\)G"), "\"()Q");
    ASSERT_NE(other, written);
    const std::string path = f.dir.file("other.txt");
    vorn_test::write_bytes(path, other);
    EXPECT_NE(f.run("set 8.2.1 Read Option=取大值\ninput " + path + "\npress 8.2 Read"), "");
    EXPECT_TRUE(f.said("未比對"));
    EXPECT_FALSE(f.said(" No difference"));
    EXPECT_EQ(f.text_model(), before);
    // Names without the floor group in front ("G1"): the same spans.
    const std::string prefixed = std::regex_replace(written, std::regex("\"\\(\\)G"), "\"G");
    // Guards the replacement: if the pattern found nothing, the file as written would be read and
    // the checks below would pass without trying names that lack the floor group.
    ASSERT_NE(prefixed, written);
    vorn_test::write_bytes(path, prefixed);
    ASSERT_EQ(f.run("set 8.2.1 Read Option=取大值\ninput " + path + "\npress 8.2 Read"), "");
    EXPECT_TRUE(f.said("比對梁跨數: 3, 無對應梁跨數: 0"));
    // The earlier check found no such box after the refused read, so this one can only come from
    // the second read.
    EXPECT_TRUE(f.said(" No difference"));
}

TEST(SpanRebarFile, TheGroupTableFollowsTheBarsWhenAsked) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    const std::string path = f.dir.file("tmp-Beam-Rebar.txt");
    // Only the current drawing is written, so the table asked for next counts two groups, G1 and
    // G2, and leaves out G3 of the other drawing.
    ASSERT_EQ(f.run("set 8.1.2 輸出範圍=本台(連續梁)\nset 8.1.3 編號對照表=0\npress 8.1 Write"), "");
    EXPECT_EQ(vorn_test::read_bytes(path).find("群組編號與分析編號對照表"), std::string::npos);
    ASSERT_EQ(f.run("set 8.1.3 編號對照表=1\npress 8.1 Write"), "");
    const std::string text = vorn_test::read_bytes(path);
    EXPECT_NE(text.find("群組編號與分析編號對照表\n" + std::string(80, '=') + "\n"), std::string::npos);
    EXPECT_NE(text.find("beam.group.num=2\n"), std::string::npos) << text;
    EXPECT_NE(text.find("beam.group=G1;members=B1;\n"), std::string::npos) << text;
    ASSERT_EQ(f.run("set 8.1.3 編號對照表=0"), "");
}

TEST(SpanRebarFile, ATextModelFileIsReadAsItsOwnFloorGroupsDrawings) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(f.run("set 2.1 Top外=#8, 4\npress 計算"), "");
    const std::string saved = f.dir.file("saved.talm");
    // Saved under a name of its own, because text_model() writes to model.talm each time and would
    // overwrite a copy kept there.
    write_talm_file(*f.building, saved.c_str());
    const std::string before = f.text_model();
    // Unchanged: every span listed, nothing changes.
    ASSERT_EQ(f.run("set 8.2.1 Read Option=取代\ninput " + saved + "\nanswer yes\npress 8.2 Read"), "");
    EXPECT_TRUE(f.said("即將異動之跨數= 3 :"));
    EXPECT_EQ(f.text_model(), before);
    // Then a smaller bar in the model: the file's larger one is taken.
    ASSERT_EQ(f.run("set 2.1 Top外=#8, 2\npress 計算"), "");
    ASSERT_EQ(f.run("set 8.2.1 Read Option=取大值\ninput " + saved + "\nanswer yes\npress 8.2 Read"), "");
    CString top;
    f.span(f.d12, 0)->inq_rebar3_text(0, 0, 0, ", ", top);
    EXPECT_EQ(top, "#8, 4, 4, 4");
}

TEST(SpanRebarFile, RefusedReadsChangeNothing) {
    // The reads fail for different reasons: drawing data without what is needed around it, a text
    // file with nothing to compare, an old workbook format, a workbook whose content is not one,
    // and an extension that is not known.
    const struct {
        const char* name;
        const char* content;
        const char* said;
    } cases[] = {
        {"no-control.talm", "$VORN_TALM DRAWING_FLOORS_BEAMS\n5\n 1.0 4205.0 2970.0\n", "NG"},
        {"empty.txt", "", "NG: 無連續梁比對"},
        {"book.xls", "x", "NG: 不支援 .xls"},
        {"book.xlsx", "not a workbook", "NG"},
        {"notes.doc", "x", "NG: 未定義資料格式"},
    };
    for (const auto& c : cases) {
        fixture f;
        auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
        ASSERT_NE(cmd, nullptr);
        const std::string before = f.text_model();
        const std::string path = f.dir.file(c.name);
        vorn_test::write_bytes(path, c.content);
        // Cleared just before the read, because two of the cases look for no more than "NG", which
        // a box from an earlier step could also contain.
        vorn::MessageService::get().reset();
        f.run("input " + path + "\npress 8.2 Read");
        EXPECT_TRUE(f.said(c.said)) << c.name;
        EXPECT_EQ(f.text_model(), before) << c.name;
        EXPECT_EQ(cmd->DBM_Counter(), 0) << c.name;
    }
}

TEST(SpanRebarFile, ATypeKBlockOfAnUnknownFloorGroupMatchesNothing) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    ASSERT_EQ(f.run("set 8.1.2 輸出範圍=全部梁圖\npress 8.1 Write"), "");
    std::string text = vorn_test::read_bytes(f.dir.file("tmp-Beam-Rebar.txt"));
    ASSERT_NE(text.find(" 2F "), std::string::npos) << text;
    // The blanks on both sides keep the match to the story name standing alone. The replacement
    // has the same four characters, so the columns stay in place and the search can go on 4
    // further.
    for (size_t at = text.find(" 2F "); at != std::string::npos; at = text.find(" 2F ", at + 4))
        text.replace(at, 4, " 9F ");
    const std::string path = f.dir.file("other.txt");
    vorn_test::write_bytes(path, text);
    const std::string before = f.text_model();
    // Nothing compared: refused, the spans named, never "No difference".
    EXPECT_NE(f.run("set 8.2.1 Read Option=取代\ninput " + path + "\npress 8.2 Read"), "");
    EXPECT_TRUE(f.said("部分資料異常"));
    EXPECT_TRUE(f.said("未比對"));
    EXPECT_TRUE(f.said("? ()G1"));
    EXPECT_FALSE(f.said(" No difference"));
    EXPECT_EQ(f.text_model(), before);
}

// The read's summary names the model the drawings are in: the file it was
// opened from, not the analysis model it was first read from; a model never
// opened from a file goes by its analysis model.
TEST(SpanRebarFile, TheSummaryNamesTheModelFileThatIsOpen) {
    fixture f;
    f.building->get_database_channel()->set_filename_model("demo.e2k");
    const std::string folder = f.dir.path().string() + "/";
    // A failed ASSERT inside the lambda leaves only the lambda, not the test. The command is ended
    // at the close of each call, so the second call starts a new one on the model loaded in
    // between.
    auto read_back = [&f](const std::string& model) {
        auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
        ASSERT_NE(cmd, nullptr);
        ASSERT_EQ(f.run("set 8.1.2 輸出範圍=全部梁圖\npress 8.1 Write"), "");
        ASSERT_EQ(f.run("set 8.2.1 Read Option=取大值\ninput " + f.dir.file("tmp-Beam-Rebar.txt") + "\npress 8.2 Read"),
                  "");
        EXPECT_TRUE(f.said(" No difference"));
        EXPECT_TRUE(f.said("基本連續梁數:      2, " + model + "\n")) << f.last_box();
        CKTUI_Manager::get()->end_all_commands();
    };
    read_back(folder + "demo.e2k");

    const std::string day = f.dir.file("day.TALM");
    {
        CMemFile memory;
        CRecord::XAR_clear();
        write_binary_model_file(*f.building, memory);
        CRecord::XAR_clear();
        // Written to a file of its own in the temporary folder, so that the load below gives the
        // building a file name different from demo.e2k.
        vorn_test::write_bytes(day, memory.Detach());
    }
    CString path(day.c_str());
    ASSERT_EQ(f.building->load_file(path), 1);
    std::vector<CKT_DrawBeams*> drawings;
    f.control()->get_DrawBeams(drawings);
    ASSERT_EQ(drawings.size(), 2u);
    // The load replaces the building's content, so the pointers set by the constructor no longer
    // serve. read_back starts from d12 and needs the drawing that was just loaded.
    f.d12 = drawings[0];
    f.d3 = drawings[1];
    f.control()->set_visible(1, 0);
    // Without this the boxes of the first read, which do name demo.e2k, would fail the last check
    // of the test.
    vorn::MessageService::get().reset();
    read_back(day);
    EXPECT_FALSE(f.said("demo.e2k"));
}

TEST(SpanRebarFile, NothingToWriteAndAModelWithoutFolder) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar>("CCmd3_DrawBeams_Edit_Rebar ViewMethod=0;", f.span(f.d12, 0));
    ASSERT_NE(cmd, nullptr);
    // Takes away the folder set by the constructor, so the output file cannot be opened. The write
    // is called directly here, without a script, to see that it gives 0 as well as showing the
    // box.
    f.building->get_database_channel()->set_filepath("");
    EXPECT_EQ(cmd->write_rebar_file(), 0);
    EXPECT_TRUE(f.said("開檔失敗"));
}

// ---- anchorage and waist bars by click -------------------------------------------------------

TEST(SpanAnchor, AClickTogglesTheNearerEndAndAbortGivesAllBack) {
    fixture f;
    const std::string before = f.text_model();
    CKT_DrawSpan* s = f.span(f.d12, 1);
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar_Anchor>("CCmd3_DrawBeams_Edit_Rebar_Anchor", f.d12);
    ASSERT_NE(cmd, nullptr);
    // Points at 0.2 and 0.8 of the second span's length lie clearly nearer its left and right
    // ends. End 0 is the left one and end 1 the right.
    const MKT_Vector3d left = on_span(f.d12, 1, 0.2), right = on_span(f.d12, 1, 0.8);
    click(left.x, left.y);
    EXPECT_EQ(s->get_rebar_end(0), 1);
    EXPECT_EQ(s->get_rebar_end(1), 0);
    click(right.x, right.y);
    EXPECT_EQ(s->get_rebar_end(1), 1);
    click(right.x, right.y);
    EXPECT_EQ(s->get_rebar_end(1), 0);
    // Three clicks make three steps, even though the third only reverses the second; a toggle back
    // counts as an edit and does not cancel the one before.
    EXPECT_EQ(cmd->DBM_Counter(), 3);
    ASSERT_EQ(f.run("abort"), "");
    EXPECT_EQ(f.text_model(), before);
}

TEST(SpanTorsion, AClickWithADepthRangeReachesEveryDrawingAndUndoTakesAllBack) {
    fixture f;
    const std::string before = f.text_model();
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar_Torsion>("CCmd3_DrawBeams_Edit_Rebar_Torsion", f.d12);
    ASSERT_NE(cmd, nullptr);
    // Typing the new value only stores it for the next click, so the spans still read "0" below. A
    // minimum equal to the maximum is a valid range that includes its limit: 90 90 reaches the
    // span 90 deep.
    ASSERT_EQ(f.run("set 腰E.F-新值=2#4 90 90"), "");
    EXPECT_EQ(waist(f.span(f.d3, 0)), "0");
    const MKT_Vector3d p = on_span(f.d12, 0);
    click(p.x, p.y);
    EXPECT_EQ(waist(f.span(f.d12, 0)), "2#4");
    EXPECT_EQ(waist(f.span(f.d12, 1)), "0");
    EXPECT_EQ(waist(f.span(f.d3, 0)), "2#4");
    // The click changed spans in two drawings, yet it is one step, so a single UNDO must restore
    // both.
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(f.text_model(), before);
    // A refused text changes nothing.
    ASSERT_EQ(f.run("set 腰E.F-新值=2#99"), "");
    click(p.x, p.y);
    EXPECT_EQ(f.text_model(), before);
}

TEST(SpanTorsion, TwoTokensChangeTheClickedSpanOnlyAndAClickAgainIsAStepOfItsOwn) {
    fixture f;
    auto* cmd = f.start<CCmd3_DrawBeams_Edit_Rebar_Torsion>("CCmd3_DrawBeams_Edit_Rebar_Torsion", f.d12);
    ASSERT_NE(cmd, nullptr);
    // One number after the bar is not a range, so the 90 deep span of the other drawing stays as
    // it is although its depth matches.
    ASSERT_EQ(f.run("set 腰E.F-新值=2#4 90"), "");
    const MKT_Vector3d p = on_span(f.d12, 1);
    click(p.x, p.y);
    EXPECT_EQ(waist(f.span(f.d12, 1)), "2#4");
    EXPECT_EQ(waist(f.span(f.d3, 0)), "0");
    EXPECT_EQ(cmd->DBM_Counter(), 1);
    // The same span again: said, and applied once more.
    ASSERT_EQ(f.run("set 腰E.F-新值=3#4"), "");
    click(p.x, p.y);
    EXPECT_EQ(waist(f.span(f.d12, 1)), "3#4");
    EXPECT_EQ(cmd->DBM_Counter(), 2);
    EXPECT_EQ(cmd->UNDO(), 1);
    EXPECT_EQ(waist(f.span(f.d12, 1)), "2#4");
    // 計算 keeps what is left; nothing to keep says so.
    ASSERT_EQ(f.run("press 計算"), "");
    // 計算 keeps the changes and empties the list of steps, so they can no longer be undone.
    // Pressing it again with nothing pending only says that no data changed.
    EXPECT_EQ(cmd->DBM_Counter(), 0);
    ASSERT_EQ(f.run("press 計算"), "");
    EXPECT_TRUE(f.said("No data changed"));
}

}  // namespace span_rebar_editor_test
