// The drawing controllers of a building: emptying them from the menu, the
// links between drawn spans and RC beams and between column drawings and
// their members, the drawings' steps at the end of a text model file read,
// and sheets in the binary model file.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CKTUI_Manager.h"
#include "CKT_Beam_RC.h"
#include "CKT_Beam_ST.h"
#include "CKT_Brace_RC.h"
#include "CKT_Building.h"
#include "text_model_file.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawColumns.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawCtl_Column.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawGrid_Column.h"
#include "CKT_DrawSheet_Column.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Frame.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Group_Beam.h"
#include "CVORN_Error.h"
#include "CVORN_MenuItem.h"
#include "MessageService.h"
#include "binary_file_support.h"
#include "model_builder.h"
#include "temp_dir.h"
#include "text_model.h"

using namespace binary_file_test;

namespace {

// An RC column whose link to its drawing can be read.
class probe_column : public CKT_Column_RC {
public:
    CKT_DrawColumns* plot() { return plot_slot(); }
};

class probe_brace : public CKT_Brace_RC {
public:
    CKT_DrawColumns* plot() { return plot_slot(); }
};

// Stories 2F and 1F over the base. On each: RC beams B1, B2, B3 side by side
// and an RC column C1; on 2F also an RC brace BR1. On 2F the beam group G1
// holds B1 forward and B2 reversed.
struct model {
    std::unique_ptr<CKT_Building> building;
    CKT_Beam_RC* beam[2][3] = {};  // [story 0 = 2F, 1 = 1F][B1 .. B3]
    probe_column* column[2] = {};
    probe_brace* brace = nullptr;
    CKT_Group_Beam* group = nullptr;

    explicit model(bool grouped = true) {
        building = vorn_test::model_builder().story("2F", 320).story("1F", 400).dummy_base().build();
        CKT_Database_Channel* channel = building->get_database_channel();
        channel->set_program_id(6);
        channel->set_AnalyzingProgram_Name("ETABS");
        channel->set_filename_model("model.e2k");
        auto* girder = vorn_test::add_frame_section_rect(*building, "G40X70", 40, 70);
        auto* col = vorn_test::add_frame_section_rect(*building, "C60", 60, 60);
        const double levels[] = {720, 400, 0};
        std::map<std::string, CKT_Joint*> joints;
        auto joint = [&](double x, double z) {
            const std::string name = std::to_string(int(x)) + "-" + std::to_string(int(z));
            CKT_Joint*& j = joints[name];
            if (!j) j = vorn_test::add_joint_at(*building, name.c_str(), MKT_Vector3d(x, 0, z));
            return j;
        };
        for (int s = 0; s < 2; ++s) {
            CKT_Floor& story = *building->get_floor(story_name(s));
            for (int b = 0; b < 3; ++b) {
                const std::string name = "B" + std::to_string(b + 1);
                beam[s][b] = vorn_test::add_line_member<CKT_Beam_RC>(story, name.c_str(), joint(600.0 * b, levels[s]),
                                                                     joint(600.0 * (b + 1), levels[s]), girder);
            }
            column[s] = vorn_test::add_line_member<probe_column>(story, "C1", joint(0, levels[s + 1]),
                                                                 joint(0, levels[s]), col);
        }
        brace = vorn_test::add_line_member<probe_brace>(*building->get_floor("2F"), "BR1", joint(600, 400),
                                                        joint(1200, 720), col);
        if (!grouped) return;
        group = new CKT_Group_Beam;
        group->set_name("G1");
        EXPECT_TRUE(building->get_floor("2F")->add_record(group));
        beam[0][0]->set_group(group, 0);
        beam[0][1]->set_group(group, 1);
    }
    static std::string story_name(int s) { return s == 0 ? "2F" : "1F"; }

    // A beam sheet with one drawing from 2F over `stories` stories, one span
    // per model name.
    CKT_DrawSheet_Beam* add_beam_sheet(const char* name, std::vector<const char*> spans, long stories = 2) {
        auto* sheet = new CKT_DrawSheet_Beam;
        sheet->set_name(name);
        auto* drawing = new CKT_DrawBeams;
        drawing->set_floor_start(building->get_floor("2F"), stories);
        for (const char* model_name : spans) {
            auto* span = new CKT_DrawSpan;
            span->set_model_name(model_name);
            span->set_name(model_name);
            EXPECT_EQ(drawing->add_record(span), 1);
        }
        EXPECT_EQ(sheet->add_record(drawing), 1);
        building->get_DrawCtl_Beam()->add_record(sheet);
        return sheet;
    }
    CKT_DrawSheet_Column* add_column_sheet(const char* name, const char* column, long stories = 2) {
        auto* sheet = new CKT_DrawSheet_Column;
        sheet->set_name(name);
        auto* drawing = new CKT_DrawColumns;
        drawing->set_name(column);
        drawing->set_floor_start(building->get_floor("2F"), static_cast<short>(stories));
        auto* table = new CKT_DrawGrid_Column;
        EXPECT_EQ(sheet->add_record(table), 1);
        EXPECT_EQ(table->add_record(drawing), 1);
        building->get_DrawCtl_Column()->add_record(sheet);
        return sheet;
    }
    // The column table of a column sheet.
    static CKT_DrawGrid_Column* table_of(CKT_DrawSheet* sheet) {
        return dynamic_cast<CKT_DrawGrid_Column*>(sheet->get_children().front());
    }
    CKT_DrawSpan* span(long sheet, long drawing_index, long index) {
        std::vector<CKT_DrawSheet*> sheets;
        building->get_DrawCtl_Beam()->get_DrawSheets(sheets);
        auto* drawing = dynamic_cast<CKT_DrawBeams*>(sheets.at(static_cast<size_t>(sheet))->get_children().at(
            static_cast<size_t>(drawing_index)));
        return drawing ? drawing->get_DrawSpan(index) : nullptr;
    }
};

std::vector<CKT_DrawSpan*> spans_of(CKT_Beam_RC* beam) {
    std::vector<CKT_DrawSpan*> out;
    beam->get_DrawSpans_Exclusive(out);
    return out;
}

long sheets_of(CKT_DrawCtl* control) {
    std::vector<CKT_DrawSheet*> sheets;
    control->get_DrawSheets(sheets);
    return static_cast<long>(sheets.size());
}

class DrawCtl : public BinaryFileTest {
protected:
    void SetUp() override {
        BinaryFileTest::SetUp();
        CKTUI_Manager::get()->clear_records();
        CKTUI_Manager::get()->set_output_sink([](const std::string&) {});
    }
    void TearDown() override {
        CKTUI_Manager::get()->set_output_sink(nullptr);
        CKTUI_Manager::get()->clear_records();
        BinaryFileTest::TearDown();
    }
    static long run(CKT_Building& building, const char* command, const char* arguments) {
        CVORN_MenuItem item("清空", command, arguments);
        item.mp_Owner = &building;
        std::vector<CRecord*> selected;
        return building.Menuitem_execute(item, selected);
    }
    static long end_notifications() {
        long n = 0;
        for (const KTUI_Notification& note : CKTUI_Manager::get()->notifications())
            if (note.wparam == KTUI_NOTIFY_END_COMMAND && note.lparam == 0 && !note.posted) ++n;
        return n;
    }
    static std::vector<std::string> questions() {
        std::vector<std::string> out;
        for (const auto& r : vorn::MessageService::get().records()) out.push_back(r.text);
        return out;
    }
    // The small models here leave the display-name formats unset: their
    // reports are not what these tests look at.
    CVORN_Error::Capture m_quiet;
};

}  // namespace

// ---- emptying a controller from the menu -------------------------------------------------

TEST_F(DrawCtl, EmptyingAsksDeletesAllSheetsOfItsKindAndEndsTheCommand) {
    struct Case {
        const char* command;
        const char* arguments;
        int answer;  // 0: no question expected
        long sheets_before, sheets_after;
        const char* question;
    };
    const Case cases[] = {
        {"CKT_DrawCtl_Beam.empty", "confirm=yes;", IDNO, 2, 2, "delete 2張圖紙 ? (Y/N)"},
        {"CKT_DrawCtl_Beam.empty", "confirm=yes;", IDYES, 2, 0, "delete 2張圖紙 ? (Y/N)"},
        {"CKT_DrawCtl_Beam.empty", "", 0, 2, 0, nullptr},
        {"CKT_DrawCtl_Beam.empty", "confirm=no;", 0, 2, 0, nullptr},
        {"CKT_DrawCtl_Column.empty", "confirm=yes;", IDNO, 1, 1, "delete 1張圖紙 ? (Y/N)"},
        {"CKT_DrawCtl_Column.empty", "confirm = yes ; ", IDYES, 1, 0, "delete 1張圖紙 ? (Y/N)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " " + c.arguments);
        vorn::MessageService::get().reset();
        CKTUI_Manager::get()->clear_records();
        model m;
        m.add_beam_sheet("p-1", {"B1", "B2"});
        m.add_beam_sheet("p-2", {"B3"});
        m.add_column_sheet("c-1", "C1");
        m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
        m.building->get_DrawCtl_Column()->relate_plot_2_member();
        const bool beams = std::string(c.command) == "CKT_DrawCtl_Beam.empty";
        CKT_DrawCtl* control = beams ? static_cast<CKT_DrawCtl*>(m.building->get_DrawCtl_Beam())
                                     : static_cast<CKT_DrawCtl*>(m.building->get_DrawCtl_Column());
        CKT_DrawCtl* other = beams ? static_cast<CKT_DrawCtl*>(m.building->get_DrawCtl_Column())
                                   : static_cast<CKT_DrawCtl*>(m.building->get_DrawCtl_Beam());
        const long others = sheets_of(other);
        // A sheet is hidden: it goes all the same.
        std::vector<CKT_DrawSheet*> sheets;
        control->get_DrawSheets(sheets);
        sheets.front()->set_visible(0, 1);
        ASSERT_EQ(sheets_of(control), c.sheets_before);
        if (c.answer) vorn::MessageService::get().push_answer(c.answer);
        CKTUI_Manager::get()->clear_records();

        EXPECT_EQ(run(*m.building, c.command, c.arguments), 1);
        EXPECT_EQ(sheets_of(control), c.sheets_after);
        EXPECT_EQ(sheets_of(other), others);
        const bool deleted = c.sheets_after < c.sheets_before;
        EXPECT_EQ(end_notifications(), deleted ? 1 : 0);
        const std::vector<CString> texts = CKTUI_Manager::get()->command_texts();
        EXPECT_EQ(std::count(texts.begin(), texts.end(), CString("redraw")), deleted ? 1 : 0);
        EXPECT_EQ(questions(), c.question ? std::vector<std::string>{c.question} : std::vector<std::string>{});
        // No beam keeps a link to a span that went; a kept one stays linked.
        if (beams) {
            EXPECT_EQ(spans_of(m.beam[0][2]).size(), deleted ? 0u : 1u);
        } else if (deleted) {
            EXPECT_EQ(m.column[0]->plot(), nullptr);
        }
    }
}

TEST_F(DrawCtl, EmptyingAnEmptyControllerIsGreyedAndDeletesNothing) {
    model m;
    CKTUI_Manager::get()->clear_records();
    for (CKT_DrawCtl* control : {static_cast<CKT_DrawCtl*>(m.building->get_DrawCtl_Beam()),
                                 static_cast<CKT_DrawCtl*>(m.building->get_DrawCtl_Column())}) {
        std::vector<CVORN_MenuItem> items;
        m.building->Menuitem_child_append(nullptr, control, items);
        auto it = std::find_if(items.begin(), items.end(), [](const CVORN_MenuItem& i) { return i.mo_Label == "清空"; });
        ASSERT_NE(it, items.end());
        EXPECT_TRUE(it->is_grey());
        EXPECT_EQ(it->mp_Owner, m.building.get());
        vorn::MessageService::get().push_answer(IDYES);
        EXPECT_EQ(run(*m.building, it->mo_Command.GetString(), it->mo_Arguments.GetString()), 1);
        EXPECT_EQ(sheets_of(control), 0);
    }
    EXPECT_EQ(end_notifications(), 0);
    EXPECT_TRUE(CKTUI_Manager::get()->command_texts().empty());

    // With a sheet the item is offered.
    m.add_beam_sheet("p-1", {"B1"});
    std::vector<CVORN_MenuItem> items;
    m.building->Menuitem_child_append(nullptr, m.building->get_DrawCtl_Beam(), items);
    auto it = std::find_if(items.begin(), items.end(), [](const CVORN_MenuItem& i) { return i.mo_Label == "清空"; });
    ASSERT_NE(it, items.end());
    EXPECT_FALSE(it->is_grey());
    EXPECT_TRUE(m.building->Menuitem_runs_itself("CKT_DrawCtl_Beam.empty"));
    EXPECT_TRUE(m.building->Menuitem_runs_itself("RD.CKT_DrawCtl_Beam.relink"));
}

TEST_F(DrawCtl, AControllerTakesOnlySheetsAndASheetOnlyItsDrawings) {
    model m;
    CKT_DrawCtl_Beam* control = m.building->get_DrawCtl_Beam();
    CKT_DrawSpan stray;
    EXPECT_EQ(control->add_record(&stray), 1);
    EXPECT_EQ(sheets_of(control), 0);
    EXPECT_TRUE(control->get_children().empty());
    CKT_DrawSheet_Beam beams;
    CKT_DrawSheet_Column columns;
    CKT_DrawColumns column_drawing;
    CKT_DrawBeams beam_drawing;
    EXPECT_EQ(beams.add_record(&column_drawing), 0);
    EXPECT_EQ(columns.add_record(&beam_drawing), 0);
    EXPECT_EQ(beam_drawing.add_record(&column_drawing), 0);
    m.add_beam_sheet("p-1", {"B1"});
    m.add_beam_sheet("p-2", {"B2"});
    EXPECT_EQ(sheets_of(control), 2);
}

// ---- drawn spans and RC beams ----------------------------------------------------------------

TEST_F(DrawCtl, RelinkTiesEachSpanToItsBeamsOnEveryStoryItCovers) {
    model m;
    m.add_beam_sheet("p-1", {"B1", "B3", "B9"});
    CKT_DrawSpan* b1 = m.span(0, 0, 0);
    CKT_DrawSpan* b3 = m.span(0, 0, 1);
    CKT_DrawSpan* none = m.span(0, 0, 2);
    // A link left over from before is dropped by the relink.
    m.beam[1][1]->add_record(b3);
    std::vector<CRecord*> selected;
    CVORN_MenuItem item("重建模型跨與繪圖跨連結", "RD.CKT_DrawCtl_Beam.relink", "");
    EXPECT_EQ(m.building->Menuitem_execute(item, selected), 1);

    // 2F's B1 is in G1 with B2 reversed: the forward members first, then 1F's
    // B1 (no group), then the reversed member.
    EXPECT_EQ(b1->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beam[0][0], m.beam[1][0], m.beam[0][1]}));
    EXPECT_EQ(b3->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beam[0][2], m.beam[1][2]}));
    EXPECT_TRUE(none->inq_beam_RCs().empty());
    EXPECT_EQ(spans_of(m.beam[0][0]), std::vector<CKT_DrawSpan*>{b1});
    EXPECT_EQ(spans_of(m.beam[0][1]), std::vector<CKT_DrawSpan*>{b1});
    EXPECT_EQ(spans_of(m.beam[1][1]), std::vector<CKT_DrawSpan*>{});
    EXPECT_EQ(spans_of(m.beam[1][2]), std::vector<CKT_DrawSpan*>{b3});

    // The span now draws B2 alone: after a relink B1's beams let it go.
    b1->set_model_name("B2");
    m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    EXPECT_EQ(b1->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beam[0][0], m.beam[1][1], m.beam[0][1]}));
    EXPECT_EQ(spans_of(m.beam[1][0]), std::vector<CKT_DrawSpan*>{});
    EXPECT_EQ(spans_of(m.beam[1][1]), std::vector<CKT_DrawSpan*>{b1});

    // A drawing of one story reaches 2F only.
    m.add_beam_sheet("p-2", {"B3"}, 1);
    m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    EXPECT_EQ(m.span(1, 0, 0)->inq_beam_RCs(), std::vector<CKT_Beam_RC*>{m.beam[0][2]});
    EXPECT_EQ(spans_of(m.beam[0][2]), (std::vector<CKT_DrawSpan*>{b3, m.span(1, 0, 0)}));
}

TEST_F(DrawCtl, LeftoverLinksOfManyBeamsAreDropped) {
    // Thousands of beams, steel ones among them, links left over from
    // before on runs of beams, on single ones and at the ends: a relink
    // leaves each beam the links of its spans alone.
    model m;
    m.add_beam_sheet("p-1", {"B1", "B3"});
    CKT_DrawSpan* b1 = m.span(0, 0, 0);
    CKT_DrawSpan* b3 = m.span(0, 0, 1);
    CKT_Frame_Section* girder = m.beam[0][0]->get_pFrame_Section();
    CKT_Floor& story = *m.building->get_floor("1F");
    std::vector<CKT_Beam_RC*> extra;
    for (int k = 0; k < 3000; ++k) {
        const std::string name = "X" + std::to_string(k);
        CKT_Joint* i = vorn_test::add_joint_at(*m.building, (name + "i").c_str(), MKT_Vector3d(10.0 * k, 50, 400));
        CKT_Joint* j = vorn_test::add_joint_at(*m.building, (name + "j").c_str(), MKT_Vector3d(10.0 * k, 90, 400));
        if (k % 7 == 3) {
            vorn_test::add_line_member<CKT_Beam_ST>(story, name.c_str(), i, j, girder);
            continue;
        }
        auto* beam = vorn_test::add_line_member<CKT_Beam_RC>(story, name.c_str(), i, j, girder);
        if (k < 20 || k > 2980 || k % 5 == 0 || (k / 40) % 3 == 1) beam->add_record(k % 2 ? b1 : b3);
        extra.push_back(beam);
    }
    m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    for (CKT_Beam_RC* beam : extra) EXPECT_TRUE(spans_of(beam).empty()) << beam->get_name().GetString();
    EXPECT_EQ(b1->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beam[0][0], m.beam[1][0], m.beam[0][1]}));
    EXPECT_EQ(b3->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beam[0][2], m.beam[1][2]}));
    EXPECT_EQ(spans_of(m.beam[1][2]), std::vector<CKT_DrawSpan*>{b3});
}

TEST_F(DrawCtl, ABeamOrASpanThatGoesLeavesNoLinkBehind) {
    model m;
    m.add_beam_sheet("p-1", {"B3"});
    m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    CKT_DrawSpan* span = m.span(0, 0, 0);
    ASSERT_EQ(span->inq_beam_RCs().size(), 2u);
    EXPECT_EQ(CRecord::del_record(m.beam[1][2]), 1);
    EXPECT_EQ(span->inq_beam_RCs(), std::vector<CKT_Beam_RC*>{m.beam[0][2]});
    EXPECT_EQ(CRecord::del_record(span), 1);
    EXPECT_TRUE(spans_of(m.beam[0][2]).empty());

    // A drawing whose start story was deleted relates to nothing.
    m.add_beam_sheet("p-2", {"B1"});
    CKT_Floor* story = m.building->get_floor("2F");
    m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    ASSERT_FALSE(spans_of(m.beam[1][0]).empty());
    EXPECT_EQ(CRecord::del_record(story), 1);
    m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    EXPECT_TRUE(spans_of(m.beam[1][0]).empty());
}

// ---- column drawings and their members -----------------------------------------------------

// A member two drawings name is linked to the first, the one the lookup
// (search_DrawColumns) answers.
TEST_F(DrawCtl, ColumnDrawingsLinkTheirMembersTheFirstDrawingWinning) {
    model m;
    auto* sheet = m.add_column_sheet("c-1", "C1");
    auto* first = model::table_of(sheet)->DrawColumns_get().get_at(0);
    // A brace linked to a drawing that no longer names it loses the link.
    m.brace->set_plot(first);
    m.building->get_DrawCtl_Column()->relate_plot_2_member();
    EXPECT_EQ(m.column[0]->plot(), first);
    EXPECT_EQ(m.column[1]->plot(), first);
    EXPECT_EQ(m.brace->plot(), nullptr);

    // A second drawing of C1 on 1F only, and one of the brace.
    auto* later = new CKT_DrawColumns;
    later->set_name("C1");
    later->set_floor_start(m.building->get_floor("1F"), 1);
    ASSERT_EQ(model::table_of(sheet)->add_record(later), 1);
    auto* of_brace = new CKT_DrawColumns;
    of_brace->set_name("BR1");
    of_brace->set_floor_start(m.building->get_floor("2F"), 2);
    ASSERT_EQ(model::table_of(sheet)->add_record(of_brace), 1);
    m.building->get_DrawCtl_Column()->relate_plot_2_member();
    EXPECT_EQ(m.column[0]->plot(), first);
    EXPECT_EQ(m.column[1]->plot(), first);
    EXPECT_EQ(m.brace->plot(), of_brace);
    // The lookup, without the links, answers the same drawing.
    for (auto* column : {m.column[0], m.column[1]}) {
        column->set_plot(nullptr);
        EXPECT_EQ(column->search_DrawColumns(), first);
    }
    m.building->get_DrawCtl_Column()->relate_plot_2_member();

    // A drawing that goes takes its members' links with it; a member linked
    // to the first drawing keeps it.
    EXPECT_EQ(CRecord::del_record(later), 1);
    EXPECT_EQ(m.column[1]->plot(), first);
    EXPECT_EQ(m.column[0]->plot(), first);
    EXPECT_EQ(CRecord::del_record(first), 1);
    EXPECT_EQ(m.column[0]->plot(), nullptr);
    EXPECT_EQ(m.column[1]->plot(), nullptr);
}

// ---- the closing steps of a text model file read ---------------------------------------------

TEST_F(DrawCtl, ATextReadRelatesTheDrawingsAndUpdatesThemWithTheirSwitchesOff) {
    const int check = CKT_Frame::get_parameters().ml_Check_Member_Line;
    CKT_Frame::get_parameters().ml_Check_Member_Line = 0;
    vorn_test::TempDir dir;
    model m(false);
    const std::string path = dir.file("model.txt");
    write_talm_file(*m.building, path.c_str());
    m.add_beam_sheet("p-1", {"B1"});
    // A link that no span stands for is dropped by the read.
    m.beam[1][2]->add_record(m.span(0, 0, 0));
    CKT_DrawCtl_Beam* beams = m.building->get_DrawCtl_Beam();
    CKT_DrawCtl_Column* columns = m.building->get_DrawCtl_Column();
    beams->set_flag_ReCompute_Boundary(0);
    beams->set_flag_ReCompute_Group_Rebar(1);
    CKTUI_Manager::get()->clear_records();

    int answer = 0;
    EXPECT_EQ(vorn_test::read_text_model_over(*m.building, path, &answer), "");
    EXPECT_EQ(answer, 1);
    CKT_Frame::get_parameters().ml_Check_Member_Line = check;

    const std::vector<std::string> out = CKTUI_Manager::get()->outputs();
    const auto relate = std::find(out.begin(), out.end(), "relate model span to plot pan...");
    const auto collapse = std::find(out.begin(), out.end(), "collapse tree...");
    ASSERT_NE(relate, out.end());
    EXPECT_LT(relate, collapse);
    EXPECT_EQ(m.span(0, 0, 0)->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{m.beam[0][0], m.beam[1][0]}));
    EXPECT_TRUE(spans_of(m.beam[1][2]).empty());
    EXPECT_EQ(beams->inq_flag_ReCompute_Boundary(), 0);
    EXPECT_EQ(beams->inq_flag_ReCompute_Group_Rebar(), 1);
    EXPECT_EQ(columns->inq_flag_ReCompute_Boundary(), 0);
    EXPECT_EQ(columns->inq_flag_ReCompute_Group_Rebar(), 0);
}

// ---- sheets in the binary model file ----------------------------------------------------------

TEST_F(DrawCtl, SheetsDrawingsAndSpansComeBackFromTheBinaryFile) {
    model m;
    m.add_beam_sheet("p-1", {"B1", "B3"});
    m.add_column_sheet("c-1", "C1");
    m.building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    m.building->get_DrawCtl_Column()->relate_plot_2_member();
    const std::string first = file_bytes(*m.building);
    CKT_Building loaded;
    load_bytes(first, loaded);
    EXPECT_TRUE(file_bytes(loaded) == first);

    std::vector<CKT_DrawSheet*> sheets;
    loaded.get_DrawCtl_Beam()->get_DrawSheets(sheets);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_NE(dynamic_cast<CKT_DrawSheet_Beam*>(sheets[0]), nullptr);
    EXPECT_EQ(sheets[0]->get_name(), "p-1");
    ASSERT_EQ(sheets[0]->get_children().size(), 1u);
    auto* drawing = dynamic_cast<CKT_DrawBeams*>(sheets[0]->get_children()[0]);
    ASSERT_NE(drawing, nullptr);
    std::vector<CKT_DrawSpan*> spans;
    ASSERT_EQ(drawing->get_DrawSpans(spans), 2);
    EXPECT_EQ(spans[1]->get_name(), "B3");
    // The beams' links come back and the spans list their beams again.
    CKT_Beam_RC* b3 = dynamic_cast<CKT_Beam_RC*>(loaded.get_floor("1F")->get_beam("B3"));
    ASSERT_NE(b3, nullptr);
    EXPECT_EQ(spans_of(b3), std::vector<CKT_DrawSpan*>{spans[1]});
    EXPECT_EQ(spans[1]->inq_beam_RCs().size(), 2u);
    // In the order of the file: 2F's B1, 1F's B1, then 2F's B2, which runs
    // against its group.
    auto rc = [&](const char* floor, const char* name) {
        return dynamic_cast<CKT_Beam_RC*>(loaded.get_floor(floor)->get_beam(name));
    };
    EXPECT_EQ(spans[0]->inq_beam_RCs(), (std::vector<CKT_Beam_RC*>{rc("2F", "B1"), rc("1F", "B1"), rc("2F", "B2")}));

    loaded.get_DrawCtl_Column()->get_DrawSheets(sheets);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_NE(dynamic_cast<CKT_DrawSheet_Column*>(sheets[0]), nullptr);
    ASSERT_EQ(sheets[0]->get_children().size(), 1u);
    ASSERT_EQ(model::table_of(sheets[0])->DrawColumns_get().get_count(), 1);
    EXPECT_EQ(model::table_of(sheets[0])->DrawColumns_get().get_at(0)->get_name(), "C1");

    // Emptying the loaded controllers leaves no link to a freed span.
    loaded.get_DrawCtl_Beam()->empty();
    EXPECT_TRUE(spans_of(b3).empty());
}
