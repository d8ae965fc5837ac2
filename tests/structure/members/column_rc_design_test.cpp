// The RC column's own design: from forces (method 4) through the column
// design library, from the analysis program's rebar (method 3), readiness,
// the envelope, validation, section rebar edits, volume and the stored form.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "CKT_Brace_RC.h"
#include "CKT_Column_RC.h"
#include "CKT_Column_RC_Union.h"
#include "CKT_Drawing_Part.h"
#include "CKT_Floor.h"
#include "CKT_FloorFrame.h"
#include "CKT_Frame.h"
#include "model_builder.h"
#include "CKT_Structure_DisplayOption.h"
#include "display_sink.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CRecords.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Column.h"
#include "CVORN_ReadContext.h"
#include "CKT_SectionRebar_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Control.h"
#include "CVORN_Ctl_Material_Volume.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"
#include "MessageService.h"
#include "column_brace_design.h"
#include "line_member_fixtures.h"
#include "temp_dir.h"

using namespace m1_test;
using vorn::MessageRecord;
using vorn::MessageService;

namespace {

CVORN_Force force_at(long station, double pu, double m2, double m3) {
    CVORN_Force f;
    f.ml_Type = 1;
    f.ml_Load = 3;
    f.ml_Loc = static_cast<int32_t>(station);
    f.md_P = -pu;
    f.md_M2 = m2;
    f.md_M3 = m3;
    return f;
}

// An RC column 40 × 60 of fc' 350, fy 4200 in story 1F with stations 0, 150,
// 300; capacity tables in a folder of the test's own.
struct column_fixture {
    vorn_test::TempDir data;
    std::unique_ptr<CKT_Building> building = one_story_building();
    CKT_Material material;
    CKT_Frame_Section_Rectangle rect{40, 60};
    CKT_Parameter_RC_Column parameters;
    CKT_Column_RC* column = new CKT_Column_RC();
    column_fixture() {
        setenv("XDG_DATA_HOME", data.path().c_str(), 1);
        MessageService::get().reset();
        material.set_fc(350);
        material.set_fy(4200);
        material.set_fys(2800);
        rect.set_pMaterial(&material);
        column->set_name("C1");
        column->set_pFrame_Section(&rect);
        building->get_floor("1F")->add_record(column);
        *column->get_Loc_array() = {0, 150, 300};
    }
    ~column_fixture() {
        CVORN_Capacity_Control::get_control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
};

}  // namespace

TEST(ColumnRCDesign, ByForcesFillsTheDesignedSetPerStation) {
    column_fixture f;
    // M3 bends over the 60 cm depth, M2 over the 40 cm width (Column_Axes).
    std::vector<CVORN_Force> forces = {force_at(0, 60000, 1300000, 6300000), force_at(2, 80000, 0, 3000000)};
    std::vector<double> As, fai;
    CVORN_Capacity_Table* table = nullptr;
    CString text = "kept\n";
    ASSERT_EQ(f.column->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text), 1);
    EXPECT_EQ(text, "kept\n");  // no note
    EXPECT_EQ(f.column->get_design_method(nullptr), 4);
    EXPECT_EQ(f.column->get_design_result(), 0);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(As.size(), 2u);
    ASSERT_EQ(fai.size(), 2u);
    EXPECT_GT(As[0], As[1]);
    EXPECT_GE(As[1], 0.01 * 40 * 60);
    EXPECT_GT(fai[0], 0.6);
    std::vector<CKT_SectionRebar_Column>& set = f.column->get_SectionRebar_C();
    ASSERT_EQ(set.size(), 3u);
    EXPECT_DOUBLE_EQ(set[0].md_As, As[0]);
    EXPECT_EQ(set[1].md_As, 0.0);
    EXPECT_DOUBLE_EQ(set[2].md_As, As[1]);
    EXPECT_EQ(set[0].mo_ID[0].ml_Load, 3);
    CMemRebar_Column* rebar = f.column->ColumnBrace_get_rebar();
    ASSERT_NE(rebar, nullptr);
    EXPECT_DOUBLE_EQ(rebar->md_As_Required, As[0]);
    EXPECT_GE(rebar->inq_rebars_area(), As[0]);
    // 18-#8, four on each 40 cm face and seven on each 60 cm face: four legs
    // ∥ h confine across b, Ash/s = max(0.3 (2400/1664 − 1), 0.09) · 350/2800
    // · 32 = 0.5308, so s ≤ 4 · 1.267/0.5308 = 9.55: #4@9.
    EXPECT_EQ(rebar->ml_Bars_Edge[0], 4);
    EXPECT_EQ(rebar->ml_Bars_Edge[1], 7);
    EXPECT_EQ(rebar->mo_Stirrup_Text[1], "#4@9");
    EXPECT_EQ(f.column->is_designed(), 1);

    // The report names the table and the method.
    CString report;
    f.column->ColumnBrace_output_design(report, 350, 4200, 2800, 0, 0, 0, 0, 4, nullptr, table);
    EXPECT_NE(report.Find("配筋方法: VORN內力計算(以內力配主筋,以ETABS配箍筋)"), -1) << report.GetString();
    EXPECT_NE(report.Find(CString("柱表名稱: ") + table->inq_name()), -1) << report.GetString();

    // A second design resets the designed set's records.
    forces = {force_at(1, 60000, 0, 0)};
    ASSERT_EQ(f.column->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text), 1);
    EXPECT_EQ(f.column->get_SectionRebar_C()[0].md_As, 0.0);
    EXPECT_GT(f.column->get_SectionRebar_C()[1].md_As, 0.0);
}

TEST(ColumnRCDesign, AFailedDesignIsReportedAndKept) {
    column_fixture f;
    std::vector<CVORN_Force> forces = {force_at(0, 5.0e6, 0, 0)};
    std::vector<double> As, fai;
    CVORN_Capacity_Table* table = reinterpret_cast<CVORN_Capacity_Table*>(1);
    CString text;
    EXPECT_EQ(f.column->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text), 0);
    EXPECT_EQ(table, nullptr);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(f.column->get_design_result(), 1);
    EXPECT_EQ(f.column->get_design_method(nullptr), 4);
    const CString prefix = "柱設計失敗:\n" + f.column->who_am_I() + ", 因為NG: 超出柱表";
    EXPECT_EQ(f.column->get_status_text().Find(prefix), 0) << f.column->get_status_text().GetString();
    std::vector<MessageRecord> boxes = MessageService::get().records();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, f.column->get_status_text().str());
    EXPECT_EQ(boxes[0].type, static_cast<unsigned>(MB_OK));
}

TEST(ColumnRCDesign, ByAnalysisProgramTakesTheGoverningValues) {
    column_fixture f;
    f.column->get_Loc_array()->clear();
    f.column->SectionRebar_Column_add_main(0, 30.0);
    f.column->SectionRebar_Column_add_main(300, 45.0);
    f.column->SectionRebar_Column_add_shear(150, 0.05, 0.08);
    CString text;
    ASSERT_EQ(f.column->design_by_analyzing_program(f.material, f.parameters, 4.0, text), 1);
    EXPECT_EQ(f.column->get_design_method(nullptr), 3);
    CMemRebar_Column* rebar = f.column->ColumnBrace_get_rebar();
    EXPECT_DOUBLE_EQ(rebar->md_As_Required, 45.0);
    EXPECT_DOUBLE_EQ(rebar->md_Av_s_Required[1], 0.08);
    EXPECT_GE(rebar->inq_rebars_area(), 45.0);
    // 2 × #4 / 10 = 0.2534 cm²/cm: enough, so no note.
    EXPECT_TRUE(text.IsEmpty()) << text.GetString();

    // An analysis-program NG is thrown on, or passed with the stored area.
    f.column->get_SectionRebar_A()[1].ml_Check[0] = -1;
    f.column->set_As_stored(12.5);
    CVORN_DesignCtl_Column_RC::get()->mb_Pass_Failed_Takeover = 0;
    EXPECT_THROW(f.column->design_by_analyzing_program(f.material, f.parameters, 4.0, text), CString);
    CVORN_DesignCtl_Column_RC::get()->mb_Pass_Failed_Takeover = 1;
    EXPECT_EQ(f.column->design_by_analyzing_program(f.material, f.parameters, 4.0, text), 1);
    EXPECT_DOUBLE_EQ(f.column->ColumnBrace_get_rebar()->md_As_Required, 12.5);
    CVORN_DesignCtl_Column_RC::get()->mb_Pass_Failed_Takeover = 0;
}

TEST(ColumnRCDesign, ReadinessEnvelopeAndValidation) {
    CKT_Column_RC c;
    EXPECT_EQ(c.is_designed(), 0);
    for (long kind : {0L, 3L, 4L}) EXPECT_EQ(c.inq_rebars_ready(kind), 0);
    c.SectionRebar_Column_add_main(0, 10.0);
    c.SectionRebar_Column_add_shear(0, 0.02, 0.01);
    c.SectionRebar_Column_add_main(300, 8.0);
    EXPECT_EQ(c.inq_rebars_ready(0), 1);
    EXPECT_EQ(c.inq_rebars_ready(3), 0);
    EXPECT_EQ(c.is_designed(), 1);

    c.analyzing_program_cal_section_extreme();
    ASSERT_EQ(c.get_SectionRebar_B().size(), 1u);
    EXPECT_EQ(c.get_SectionRebar_B()[0].md_As, 10.0);
    EXPECT_EQ(c.get_SectionRebar_B()[0].md_Av_s22, 0.02);
    // Once filled it is not recomputed.
    c.SectionRebar_Column_add_main(150, 99.0);
    c.analyzing_program_cal_section_extreme();
    EXPECT_EQ(c.get_SectionRebar_B()[0].md_As, 10.0);

    struct Case {
        double minimum;
        const char* message;
        int result;
    } cases[] = {{0.01, "", 1}, {99.0, "NG= 無剪力筋量,無剪力筋量", 0}, {100.0, "NG= 無主筋量,無剪力筋量,無剪力筋量", 0}};
    for (const Case& k : cases) {
        CString message;
        EXPECT_EQ(c.validate_data_rebar(k.minimum, nullptr, message), k.result) << k.minimum;
        EXPECT_EQ(message, k.message);
    }
    CKT_Column_RC empty;
    CString message;
    EXPECT_EQ(empty.validate_data_rebar(0.5, nullptr, message), 0);
    EXPECT_EQ(message, "NG= 無主筋量,無剪力筋量,無剪力筋量");
}

TEST(ColumnRCDesign, CopyReportsNonEmptyListsAndCopiesAnyway) {
    CKT_Column_RC from, to;
    from.SectionRebar_Column_add_main(0, 5.0);
    from.SectionRebar_Column_add_main(300, 6.0);
    CVORN_Error::Capture capture;
    to.SectionRebar_Column_copy(&from);
    EXPECT_EQ(capture.count(), 0u);
    to.SectionRebar_Column_copy(&from);
    EXPECT_EQ(report_texts(capture), (std::vector<std::string>{"CKT_Column_RC::SectionRebar_Column_copy: NGS",
                                                                "CKT_Column_RC::SectionRebar_Column_copy: NGS"}));
    std::vector<CVORN_Error::Report> reports = capture.reports();
    EXPECT_EQ(reports[0].line, 192);
    EXPECT_EQ(reports[1].line, 195);
    EXPECT_EQ(*to.get_Loc_array(), (std::vector<double>{0, 300}));
    EXPECT_EQ(to.get_SectionRebar_A()[1].md_As, 6.0);
}

TEST(ColumnRCDesign, VolumeDeductsTheChosenSlabs) {
    column_fixture f;
    f.building->get_floor("1F")->get_mpParameter_RC_Slab()->set_Thickness(15);
    f.building->get_floor("1F")->get_mpParameter_RC_Slab()->set_Thickness_Lower(12);
    // A c-c length of 300 is what the member's update would give.
    CKT_Column_RC& c = *f.column;
    struct Case {
        int top, bottom;
        double length;
    } cases[] = {{0, 0, 300}, {1, 0, 285}, {1, 1, 273}};
    for (const Case& k : cases) {
        CVORN_Ctl_Material_Volume ctl;
        ctl.column.mb_RemoveSlabT = k.top;
        ctl.column.mb_RemoveSlabB = k.bottom;
        CString text;
        const double length0 = c.inq_c2c_length();
        const double expected = 2400.0 * (length0 - (300 - k.length));
        EXPECT_DOUBLE_EQ(c.cal_volume(ctl, text), expected);
        CString line;
        line.Format("L x A= %10.2lf x %10.5lf = %10.3lf", (length0 - (300 - k.length)) / 100, 0.24,
                    expected / 1e6);
        EXPECT_EQ(text, line);
    }
}

TEST(ColumnRCDesign, StoredFormRoundTrip) {
    xar_scope scope;
    CVORN_Error::Capture capture;  // the section is not in the file
    CKT_Column_RC c;
    c.set_design_result(1);
    c.set_As_stored(33.0);
    c.SectionRebar_Column_add_main(0, 10.0);
    c.analyzing_program_cal_section_extreme();
    c.get_SectionRebar_C().resize(2);
    c.get_SectionRebar_C()[1].md_As = 7.5f;
    CKT_Frame_Section_Rectangle rect(40, 60);
    c.set_pFrame_Section(&rect);
    c.init_rebars();
    c.ColumnBrace_get_rebar()->md_As_Required = 21.0;
    c.ColumnBrace_get_rebar()->ml_Bars_Edge[0] = 3;

    const std::string bytes = store_objects({&c});
    std::vector<CObject*> back = load_objects(bytes, 1);
    ASSERT_EQ(back.size(), 1u);
    std::unique_ptr<CKT_Column_RC> r(dynamic_cast<CKT_Column_RC*>(back[0]));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->get_design_result(), 1);
    EXPECT_EQ(r->get_As_stored(), 33.0);
    ASSERT_EQ(r->get_SectionRebar_A().size(), 1u);
    EXPECT_EQ(r->get_SectionRebar_A()[0].md_As, 10.0);
    EXPECT_EQ(r->get_SectionRebar_B().size(), 1u);
    ASSERT_EQ(r->get_SectionRebar_C().size(), 2u);
    EXPECT_EQ(r->get_SectionRebar_C()[1].md_As, 7.5);
    ASSERT_NE(r->ColumnBrace_get_rebar(), nullptr);
    EXPECT_TRUE(r->ColumnBrace_get_rebar()->IsKindOf(RUNTIME_CLASS(CMemRebar_Column_RECT)));
    EXPECT_EQ(r->ColumnBrace_get_rebar()->md_As_Required, 21.0);
    EXPECT_EQ(r->ColumnBrace_get_rebar()->ml_Bars_Edge[0], 3);
}

TEST(BraceRCDesign, DesignedLikeAColumnWithItsDifferences) {
    column_fixture f;
    auto* brace = new CKT_Brace_RC();
    brace->set_name("B1");
    brace->set_pFrame_Section(&f.rect);
    f.building->get_floor("1F")->add_record(brace);
    *brace->get_Loc_array() = {0, 150, 300};
    EXPECT_EQ(brace->is_designed(), 0);

    // An existing designed set keeps its records.
    brace->get_SectionRebar_C().resize(3);
    brace->get_SectionRebar_C()[1].md_As = 99.0;
    std::vector<CVORN_Force> forces = {force_at(0, 60000, 3000000, 0)};
    std::vector<double> As, fai;
    CVORN_Capacity_Table* table = nullptr;
    CString text;
    ASSERT_EQ(brace->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text), 1);
    EXPECT_EQ(brace->get_SectionRebar_C()[1].md_As, 99.0);
    EXPECT_GT(brace->get_SectionRebar_C()[0].md_As, 0.0);
    EXPECT_EQ(brace->get_design_method(nullptr), 4);
    EXPECT_EQ(brace->is_designed(), 1);

    // A failure reads as a column's.
    forces = {force_at(0, 5.0e6, 0, 0)};
    EXPECT_EQ(brace->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text), 0);
    EXPECT_EQ(brace->get_design_result(), 1);
    EXPECT_EQ(brace->get_status_text().Find("柱設計失敗:\n" + brace->who_am_I() + ", 因為"), 0);

    // A failed take-over that may pass copies nothing into the rebar.
    brace->get_Loc_array()->clear();
    brace->SectionRebar_Column_create(0)->ml_Check[0] = -1;
    CVORN_DesignCtl_Column_RC::get()->mb_Pass_Failed_Takeover = 1;
    EXPECT_EQ(brace->design_by_analyzing_program(f.material, f.parameters, 4.0, text), 1);
    EXPECT_EQ(brace->ColumnBrace_get_rebar()->md_As_Required, 0.0);
    CVORN_DesignCtl_Column_RC::get()->mb_Pass_Failed_Takeover = 0;
    EXPECT_THROW(brace->design_by_analyzing_program(f.material, f.parameters, 4.0, text), CString);
}

namespace {

// Two RC columns C1 (300 high) and C1A (200) on one column line of story
// 1F, both in the floor frame of frame F1.
struct stacked_columns {
    std::unique_ptr<CKT_Building> building = vorn_test::model_builder().story("1F", 500).build();
    CKT_Floor* story = building->get_floor("1F");
    CKT_Frame_Section_Rectangle* section = vorn_test::add_frame_section_rect(*building, "C40X60", 40, 60);
    CKT_Joint* j1 = vorn_test::add_joint_at(*building, "J1", {0, 0, 0});
    CKT_Joint* j2 = vorn_test::add_joint_at(*building, "J2", {0, 0, 300});
    CKT_Joint* j3 = vorn_test::add_joint_at(*building, "J3", {0, 0, 500});
    CKT_Column_RC* c1 = vorn_test::add_line_member<CKT_Column_RC>(*story, "C1", j1, j2, section);
    CKT_Column_RC* c1a = vorn_test::add_line_member<CKT_Column_RC>(*story, "C1A", j2, j3, section);
    CKT_Frame* frame = new CKT_Frame;
    stacked_columns() {
        frame->set_name("F1");
        frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1000, 0, 0));
        building->get_Frames().add_record(frame);
        frame->add_record(c1);
        frame->add_record(c1a);
    }
};

}  // namespace

TEST(ColumnRCUnion, StandsInForItsMembersAndGivesThemBack) {
    stacked_columns m;
    CKT_Floor* story = m.story;
    CKT_Column_RC *c1 = m.c1, *c1a = m.c1a;
    c1->SectionRebar_Column_add_main(0, 10);
    c1->SectionRebar_Column_add_main(150, 11);
    c1->SectionRebar_Column_add_main(300, 12);
    c1a->SectionRebar_Column_add_main(0, 20);
    c1a->SectionRebar_Column_add_main(200, 21);
    CKT_FloorFrame* ff = m.frame->inq_floor_frame(story);
    ASSERT_NE(ff, nullptr);
    ASSERT_EQ(ff->get_ColumnPs().get_count(), 2);

    auto* u = new CKT_Column_RC_Union;
    std::vector<CKT_Column*> columns{c1, c1a};
    u->set_columns(columns);
    ASSERT_EQ(story->add_record(u), 1);
    EXPECT_EQ(u->get_name(), "C1-C1A");
    EXPECT_EQ(u->get_endi(), m.j1);
    EXPECT_EQ(u->get_endj(), m.j3);
    EXPECT_EQ(story->get_Columns().get_list(), (std::vector<CKT_Column*>{u}));
    EXPECT_EQ(ff->get_ColumnPs().get_count(), 1);
    EXPECT_EQ(u->get_columns().get_list(), (std::vector<CKT_Column_RC*>{c1, c1a}));
    EXPECT_EQ(u->inq_source(), SOURCE_UNION);

    ASSERT_EQ(u->rebar_union_members(), 1);
    EXPECT_EQ(*u->get_Loc_array(), (std::vector<double>{0, 150, 300, 300, 500}));
    ASSERT_EQ(u->get_SectionRebar_A().size(), 5u);
    EXPECT_EQ(u->get_SectionRebar_A()[3].md_As, 20.0);

    // A steel column is not a member.
    CKT_Column other;
    EXPECT_EQ(u->add_record(&other), 1);
    EXPECT_EQ(u->get_columns().get_count(), 2);
    // Fewer than two columns: reported, nothing changes.
    {
        CVORN_Error::Capture capture;
        std::vector<CKT_Column*> one{c1};
        u->set_columns(one);
        ASSERT_EQ(capture.count(), 1u);
        EXPECT_EQ(capture.reports()[0].line, 75);
        EXPECT_EQ(u->get_name(), "C1-C1A");
    }

    // Deleting the union gives the members back to the story and the frame.
    story->get_Columns().del_child(u);
    EXPECT_EQ(story->get_Columns().get_list(), (std::vector<CKT_Column*>{c1, c1a}));
    EXPECT_EQ(ff->get_ColumnPs().get_count(), 2);
    std::vector<CKT_FloorFrame*> own;
    c1->inq_FloorFrames(own);
    EXPECT_EQ(own, std::vector<CKT_FloorFrame*>{ff});
}

TEST(ColumnRCUnion, ABuildingWithAUnionIsDeletedCleanly) {
    stacked_columns m;
    std::vector<CKT_Column*> columns{m.c1, m.c1a};
    auto* u = new CKT_Column_RC_Union;
    u->set_columns(columns);
    m.story->add_record(u);
    m.building.reset();  // under the sanitizers: no use after free, no leak
}

namespace {

// Records the texts drawn.
struct text_recorder : display_sink {
    std::vector<std::pair<std::string, MKT_Vector3d>> texts;
    void draw_points(CRecord&, const std::vector<MKT_Vector3d>&, double, long) override {}
    void draw_polyline(CRecord&, const std::vector<MKT_Vector3d>&) override {}
    void draw_text(CRecord&, const CString& text, const MKT_ReferencePlane& plane, double, double, long) override {
        texts.emplace_back(text.str(), plane.get_origin());
    }
};

}  // namespace

TEST(ColumnRCRebarDisplay, TextsPerStationEnvelopeAndNothing) {
    stacked_columns m;
    CKT_Column_RC* c = m.c1;  // from (0, 0, 0) up to (0, 0, 300)
    c->SectionRebar_Column_add_main(0, 10);
    c->SectionRebar_Column_add_main(150, 12.5);
    c->SectionRebar_Column_add_main(300, 11);
    c->analyzing_program_cal_section_extreme();
    c->get_SectionRebar_C().resize(3);
    c->get_SectionRebar_C()[2].md_As = 30;
    text_recorder sink;
    display_sink* before = set_display_sink(&sink);
    const long kept = CKT_Structure_DisplayOption::mn_Column_Rebar_Type;
    struct Case {
        long type;
        std::vector<double> heights;
        const char* last;
    } cases[] = {{0, {0, 150, 300}, "As=11.00 V22=0.0000 V33=0.0000"},
                 {1, {150}, "As=12.50 V22=0.0000 V33=0.0000"},
                 {2, {0, 150, 300}, "As=30.00 V22=0.0000 V33=0.0000"},
                 {3, {}, ""},
                 {4, {}, ""}};
    for (const Case& k : cases) {
        sink.texts.clear();
        CKT_Structure_DisplayOption::mn_Column_Rebar_Type = k.type;
        c->disp_rebar(nullptr);
        ASSERT_EQ(sink.texts.size(), k.heights.size()) << k.type;
        for (size_t i = 0; i < k.heights.size(); ++i) EXPECT_DOUBLE_EQ(sink.texts[i].second.z, k.heights[i]);
        if (!sink.texts.empty()) {
            EXPECT_EQ(sink.texts.back().first, k.last);
        }
    }
    CKT_Structure_DisplayOption::mn_Column_Rebar_Type = kept;
    set_display_sink(before);
}

// The default quantity "5.設計配筋量-支數": the bars the design chose (every
// bar counted, the confined and middle hoops) beside the column's top, in
// plan; nothing for a column not designed.
TEST(ColumnRCRebarDisplay, DesignedBarsWithTheDefaultQuantity) {
    stacked_columns m;
    CKT_Column_RC* c = m.c1;  // 40 x 60, from (0, 0, 0) up to (0, 0, 300)
    text_recorder sink;
    display_sink* before = set_display_sink(&sink);
    const long kept = CKT_Structure_DisplayOption::mn_Column_Rebar_Type;
    CKT_Structure_DisplayOption::mn_Column_Rebar_Type = 4;
    c->disp_rebar(nullptr);
    EXPECT_TRUE(sink.texts.empty());  // not designed

    c->init_rebars();
    CMemRebar_Column* designed = c->ColumnBrace_get_rebar();
    ASSERT_NE(designed, nullptr);
    designed->ml_Bar = 7;
    designed->ml_Bars_Edge[0] = 3;
    designed->ml_Bars_Edge[1] = 4;
    designed->mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED] = "#4@10";
    designed->mo_Stirrup_Text[CMemRebar_Column::ZONE_MIDDLE] = "#4@15";
    c->disp_rebar(nullptr);
    ASSERT_EQ(sink.texts.size(), 1u);
    EXPECT_EQ(sink.texts[0].first, "10-" + REBAR_NAME(7).str() + "\n#4@10/#4@15");
    // At the top, off the section's corner (half its diagonal, 36.06 cm).
    EXPECT_DOUBLE_EQ(sink.texts[0].second.z, 300);
    EXPECT_GT(sink.texts[0].second.x, 0.5 * std::hypot(40, 60) * std::sqrt(0.5));
    EXPECT_LT(sink.texts[0].second.y, -0.5 * std::hypot(40, 60) * std::sqrt(0.5));

    // Alike hoops are named once; a missing one leaves the other.
    EXPECT_EQ(column_hoops_text("#4@10", "#4@10", "/"), "#4@10");
    EXPECT_EQ(column_hoops_text("", "#4@15", "/"), "#4@15");
    EXPECT_EQ(column_hoops_text("#4@10", "", "/"), "#4@10");
    CKT_Structure_DisplayOption::mn_Column_Rebar_Type = kept;
    set_display_sink(before);
}

TEST(ColumnRCRebarDisplay, EnvelopeDiagnosticCurves) {
    stacked_columns m;
    CRecords<CRecord*> focus;
    CRecord* kept = CRecord::mpFocus_Input;
    CRecord::mpFocus_Input = &focus;
    std::vector<long> ids{10203, 5, 7}, counts{1, 3, 0};
    std::vector<MKT_Vector3d> points{{0.01, 0.02, 0}, {0, 0, 0}, {0.01, 0, 0}, {0.02, 0.01, 0}}, envelope{{0, 0, 0}, {0.05, 0.05, 0}};
    std::vector<MKT_Vector3d> unused;
    std::vector<int> none;
    m.c1->draw_envelope_curve(ids, unused, counts, none, points, unused, envelope, 1, 1, 1);
    ASSERT_EQ(focus.get_count(), 1);
    auto* plot = dynamic_cast<CRecords<CRecord*>*>(focus.get_list()[0]);
    ASSERT_NE(plot, nullptr);
    EXPECT_EQ(plot->get_name(), "Col 1F-C1");
    std::vector<std::string> names;
    for (CRecord* r : plot->get_list()) names.push_back(r->get_name().str());
    EXPECT_EQ(names, (std::vector<std::string>{"X-axis", "Y-axis", "STR", "CRV", "envelope"}));
    auto* curves = dynamic_cast<CRecords<CRecord*>*>(plot->get_list()[3]);
    ASSERT_EQ(curves->get_count(), 2);
    EXPECT_EQ(curves->get_list()[0]->get_name(), "2-3-4");
    auto* point = dynamic_cast<CKT_Point3d*>(curves->get_list()[0]);
    ASSERT_NE(point, nullptr);
    EXPECT_DOUBLE_EQ(point->get_y(), 20.0);  // drawn at the scale 1000
    EXPECT_EQ(dynamic_cast<CKT_Polyline*>(curves->get_list()[1])->get_count(), 3);
    // Neither curves nor envelope: nothing.
    m.c1->draw_envelope_curve(ids, unused, counts, none, points, unused, envelope, 1, 0, 0);
    EXPECT_EQ(focus.get_count(), 1);
    CRecord::mpFocus_Input = kept;
}

TEST(ColumnRCDesign, FilesBefore2017_3_15_1HaveNoExtremeSet) {
    // An old file: the member part without its text list (2017.3.24.1) and
    // no extreme set after set A. Made from today's bytes with a marked text
    // list and an empty set B, both cut out.
    CKT_Column_RC c;
    c.get_texts() = {"ZZMARK"};
    c.SectionRebar_Column_add_main(0, 10.0);
    c.get_SectionRebar_C().resize(1);
    c.get_SectionRebar_C()[0].md_As = 7.5;
    std::string bytes;
    {
        xar_scope scope;
        bytes = vorn_test::store(c);
    }
    // The text list: int32 count 1, then the text with its length byte.
    const size_t mark = bytes.find("ZZMARK");
    ASSERT_NE(mark, std::string::npos);
    bytes.erase(mark - 5, 4 + 1 + 6);
    // After set A (count 1 and one record of 84 bytes) the count of set B.
    std::string record_a;
    {
        CKT_SectionRebar_Column a = c.get_SectionRebar_A()[0];
        record_a = vorn_test::store(a);
    }
    const size_t at = bytes.find(record_a) + record_a.size();
    ASSERT_EQ(bytes.substr(at, 4), std::string(4, '\0'));
    bytes.erase(at, 4);
    xar_scope scope;
    CVORN_ReadContext old_file(CVORN_Version(2017, 3, 14, 1));
    CKT_Column_RC back;
    back.get_SectionRebar_B().resize(1);
    vorn_test::load(back, bytes, old_file);
    EXPECT_TRUE(back.get_SectionRebar_B().empty());
    ASSERT_EQ(back.get_SectionRebar_A().size(), 1u);
    EXPECT_EQ(back.get_SectionRebar_A()[0].md_As, 10.0);
    ASSERT_EQ(back.get_SectionRebar_C().size(), 1u);
    EXPECT_EQ(back.get_SectionRebar_C()[0].md_As, 7.5);
}

namespace {

// A force of one station with its shear.
CVORN_Force shear_force(long station, double pu, double v2, double v3) {
    CVORN_Force f = force_at(station, pu, 300000, 300000);
    f.md_V2 = v2;
    f.md_V3 = v3;
    return f;
}

// The column of the fixture at fc' 280, fyt 2800 (B 40 × D 60; V2 along D:
// bw 40, d 53.46).
struct shear_fixture : column_fixture {
    shear_fixture() {
        material.set_fc(280);
        material.set_fys(2800);
    }
    int design(std::vector<CVORN_Force> forces) {
        std::vector<double> As, fai;
        CVORN_Capacity_Table* table = nullptr;
        CString text;
        return column->design_by_forces(material, parameters, 4.0, forces, As, fai, table, text);
    }
    CMemRebar_Column& rebar() { return *column->ColumnBrace_get_rebar(); }
};

}  // namespace

TEST(ColumnRCDesign, ShearOfEveryForceWithItsAxialForce) {
    // The hand-worked cases of docs/engineering.md: V2 30 t along the depth D.
    struct Case {
        const char* what;
        double pu;        // compression positive
        double Vc, av_s;
    } cases[] = {
        {"compression raises Vc", 100000, 24608.8, 0.10282},
        {"tension lowers it", -50000, 7676.2, 0.21594},
    };
    for (const Case& k : cases) {
        shear_fixture f;
        ASSERT_EQ(f.design({shear_force(1, k.pu, 30000, 0)}), 1) << k.what << f.column->get_status_text().GetString();
        CMemRebar_Column& r = f.rebar();
        EXPECT_NEAR(r.md_Av_s_Required[0], k.av_s, 5e-5) << k.what;
        EXPECT_EQ(r.md_Av_s_Required[1], 0.0) << k.what;
        EXPECT_NEAR(r.mo_Checks.need[0].Vc, k.Vc, 0.1) << k.what;
        EXPECT_NEAR(r.mo_Checks.d[0], 53.46, 1e-9);
        EXPECT_EQ(r.mo_Checks.bw[0], 40.0);
        // Station 1 of the designed set carries it, with its force.
        EXPECT_NEAR(f.column->get_SectionRebar_C()[1].md_Av_s22, k.av_s, 5e-5);
        EXPECT_EQ(f.column->get_SectionRebar_C()[1].mo_ID[1].ml_Load, 3);
        // The hoops provided meet the shear and the confinement each way:
        // V2 (along D = h) on the legs ∥ h.
        ASSERT_TRUE(r.mo_Checks.hoops);
        for (int d = 0; d < 2; ++d) {
            EXPECT_GE(r.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, d) + 1e-12, r.md_Av_s_Required[d]);
            EXPECT_GE(r.mo_Checks.hoop.have[d] + 1e-12, r.mo_Checks.hoop.ash_s[1 - d]);
        }
        const Column_Hoops& h = r.mo_Checks.hoop;
        EXPECT_NEAR(r.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, 0), h.have[1], 1e-12);
        EXPECT_NEAR(r.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, 1), h.have[0], 1e-12);
        // The report prints them: required and provided in both directions.
        CString report;
        f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
        CString row;
        row.Format("  %6.4lf  %6.4lf\n實配值", r.md_Av_s_Required[0], r.md_Av_s_Required[1]);
        EXPECT_NE(report.Find(row), -1) << report.GetString();
        EXPECT_NE(report.Find("剪力設計"), -1);
        EXPECT_NE(report.Find("圍束箍筋: Lo="), -1);
        EXPECT_NE(report.Find("主筋配置檢核"), -1);
        CString message;
        EXPECT_EQ(f.column->validate_data_rebar(0.01, " ", message), 1) << message.GetString();
    }
}

// The hand-worked non-square column of docs/engineering.md ("Column
// axes"): P 150 t, fc' 280, fy 4200, fyt 2800, #8 bars in #4 hoops, cover 4.
// A 40 × 90 (B × D) column with M2 60 t-m and V3 60 t, and the same column
// turned (90 × 40 with M3 and V2): the moment bends over the 40 cm side, so
// the bars go on the 90 cm faces (18-#8: 8 on each, hand ratio 0.967; 8-#8
// would read 1.615); the shear runs along the 40 cm side: web 90, d = 40 -
// 6.54 = 33.46, Vc = 0.53 (1 + 150000 / (140 × 3600)) √280 × 90 × 33.46 =
// 34.66 t, Av/s = (80 - 34.66) t / (2800 × 33.46) = 0.4840 cm²/cm, carried
// by the hoop legs along that side.
TEST(ColumnRCDesign, BarsAndShearFollowTheLocalAxes) {
    struct Case {
        double B, D;
        CVORN_Force force;
        int plane;                 // the plane of the shear: 0 V2, 1 V3
        long bars_b, bars_h;       // on each face along B, along D
    } cases[] = {
        {40, 90, shear_force(1, 150000, 0, 60000), 1, 3, 8},
        {90, 40, shear_force(1, 150000, 60000, 0), 0, 8, 3},
    };
    cases[0].force.md_M2 = 6.0e6, cases[0].force.md_M3 = 0;
    cases[1].force.md_M2 = 0, cases[1].force.md_M3 = 6.0e6;
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.B) + " x " + std::to_string(k.D));
        shear_fixture f;
        f.rect.set_size(k.B, k.D);
        ASSERT_EQ(f.design({k.force}), 1) << f.column->get_status_text().GetString();
        CMemRebar_Column& r = f.rebar();
        EXPECT_EQ(r.ml_Bars_Edge[0], k.bars_b);
        EXPECT_EQ(r.ml_Bars_Edge[1], k.bars_h);
        EXPECT_NEAR(r.mo_Checks.ratio, 0.9666, 0.01 * 0.9666);
        const int j = k.plane;
        EXPECT_EQ(r.mo_Checks.bw[j], 90.0);
        EXPECT_NEAR(r.mo_Checks.d[j], 33.46, 1e-9);
        EXPECT_NEAR(r.mo_Checks.need[j].Vc, 34655.4, 0.5);
        EXPECT_NEAR(r.md_Av_s_Required[j], 0.48400, 5e-5);
        // The legs along the 40 cm side carry it: ∥ b of the 40 × 90
        // column, ∥ h of the turned one.
        const Column_Hoops& h = r.mo_Checks.hoop;
        const double legs = h.have[k.B < k.D ? 0 : 1];
        EXPECT_GE(legs + 1e-12, 0.48400);
        EXPECT_NEAR(r.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, j), legs, 1e-12);
    }
}

// A rectangle without size is NG, naming the column and the reason, with
// nothing designed.
TEST(ColumnRCDesign, ASectionWithoutSizeIsNotDesigned) {
    for (auto [b, d] : {std::pair{40.0, 0.0}, {-40.0, 60.0}}) {
        shear_fixture f;
        f.rect.set_size(b, d);
        EXPECT_EQ(f.design({shear_force(1, 100000, 0, 0)}), 0);
        EXPECT_EQ(f.column->get_design_result(), 1);
        const CString status = f.column->get_status_text();
        EXPECT_EQ(status.Find("柱設計失敗:\n" + f.column->who_am_I() + ", 因為NG: 矩形斷面尺寸不合理"), 0)
            << status.GetString();
        EXPECT_EQ(f.rebar().inq_rebars_area(), 0.0);
    }
}

TEST(ColumnRCDesign, BadForcesAndSectionsAreNGWithTheirReason) {
    struct Case {
        const char* what;
        std::vector<CVORN_Force> forces;
        double b;
        const char* reason;
    } cases[] = {
        {"a non-finite shear", {shear_force(1, 100000, std::nan(""), 0)}, 40, "內力不是有限數值"},
        {"a shear beyond the section", {shear_force(1, 100000, 0, 200000)}, 40, "剪力超過斷面上限"},
        {"a section too small for any hoop", {shear_force(1, 1000, 0, 0)}, 12, "無主筋心距"},
    };
    for (const Case& k : cases) {
        shear_fixture f;
        f.rect.set_size(k.b, k.b);
        EXPECT_EQ(f.design(k.forces), 0) << k.what;
        EXPECT_EQ(f.column->get_design_result(), 1) << k.what;
        EXPECT_NE(f.column->get_status_text().Find(k.reason), -1) << k.what << f.column->get_status_text().GetString();
        // The NG file lists it with the reason, on one line.
        CString message;
        EXPECT_EQ(f.column->validate_data_rebar(0.01, " ", message), 0) << k.what;
        EXPECT_EQ(message.Find("NG= 柱設計失敗: "), 0) << message.GetString();
        EXPECT_EQ(message.Find("\n"), -1);
    }
}

TEST(ColumnRCDesign, APureTensionColumnIsDesignedWithoutVc) {
    // 150 t of tension: As >= 150 000 / (0.9 × 4200) = 39.7 cm²; Vc = 0
    // (1 - 150 000 / (35 × 2400) < 0), V2 along D: Av/s = 10 000 / 0.75 /
    // (2800 × 53.46) = 0.08906.
    shear_fixture f;
    ASSERT_EQ(f.design({shear_force(1, -150000, 10000, 0)}), 1) << f.column->get_status_text().GetString();
    EXPECT_GE(f.rebar().inq_rebars_area(), 150000 / (0.9 * 4200));
    EXPECT_EQ(f.rebar().mo_Checks.need[0].Vc, 0.0);
    EXPECT_NEAR(f.rebar().md_Av_s_Required[0], 0.08906, 5e-5);
    EXPECT_LE(f.rebar().mo_Checks.ratio, 1.0);
}

namespace {

struct ductile_column : CKT_Column_RC {
    double net = 260;
    double inq_net_length() override { return net; }
};

}  // namespace

TEST(ColumnRCDesign, DuctileShearFromTheProbableMoments) {
    shear_fixture f;
    auto* column = new ductile_column();
    column->set_name("C2");
    column->set_pFrame_Section(&f.rect);
    f.building->get_floor("1F")->add_record(column);
    *column->get_Loc_array() = {0, 150, 300};
    std::vector<CVORN_Force> forces = {shear_force(1, 60000, 1000, 1000)};
    std::vector<double> As, fai;
    CVORN_Capacity_Table* table = nullptr;
    CString text;
    const Column_Design_Run ductile{true, false};
    ASSERT_EQ(column->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text, ductile), 1)
        << column->get_status_text().GetString();
    CMemRebar_Column& r = *column->ColumnBrace_get_rebar();
    const Column_Design_Checks& c = r.mo_Checks;
    ASSERT_TRUE(c.ductile);
    // Mpr of the bars in place (1.25 fy, φ 1) at Pu = 60 t, each way.
    const double edge = 2.0 * (4.0 + 1.27 + 1.27);
    const std::vector<Column_Bar> bars =
        column_rect_bars(r.ml_Bars_Edge[0], r.ml_Bars_Edge[1], 40 - edge, 60 - edge, 5.067);
    Column_Material m{280, 4200, 2.04e6, 0.003, -1.0};
    // V2 runs along the depth D = 60 with M3, whose compression side faces
    // +y (α = 90°).
    const double mpr3 = column_Mpr(m, Column_Shape{false, 40, 60}, bars, 3.14159265358979323846 / 2.0, 60000);
    EXPECT_NEAR(c.Mpr[0], mpr3, 1e-6 * mpr3);
    EXPECT_NEAR(c.Ve[0], 2.0 * mpr3 / 260.0, 1e-6 * mpr3);
    const double mpr2 = column_Mpr(m, Column_Shape{false, 40, 60}, bars, 0.0, 60000);
    EXPECT_NEAR(c.Mpr[1], mpr2, 1e-6 * mpr2);
    // Pu = 60 000 is above Ag fc' / 20 = 33 600: Vc stays (21.6.5.2).
    EXPECT_FALSE(c.vc_zero);
    EXPECT_NEAR(r.md_Av_s_Required[0],
                column_shear_need(280, 2800, 40, 53.46, 2400, c.Ve[0], 60000, false).av_s, 1e-9);
    EXPECT_NEAR(r.md_Av_s_Required[1],
                column_shear_need(280, 2800, 60, 33.46, 2400, c.Ve[1], 60000, false).av_s, 1e-9);
    // The middle zone takes the ductile limit, 6 db and 15 cm (21.6.4.5).
    EXPECT_EQ(c.middle_limit, 15.0);

    // Without a clear height the capacity shear cannot be worked out.
    column->net = 0;
    EXPECT_EQ(column->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text, ductile), 0);
    EXPECT_NE(column->get_status_text().Find("淨高"), -1);
}

// Slenderness is not checked (ACI 318-11 10.10): the report says so where
// k lu/r passes 22 (k = 1.0, lu the clear height, r = 0.3 of the smaller
// side). 40 × 60: lu 260 gives 260/12 = 21.7, no line; lu 300 gives 25.0.
TEST(ColumnRCDesign, TheReportNamesASlendernessItDoesNotCheck) {
    shear_fixture f;
    auto* column = new ductile_column();
    column->set_name("C2");
    column->set_pFrame_Section(&f.rect);
    f.building->get_floor("1F")->add_record(column);
    *column->get_Loc_array() = {0, 150, 300};
    std::vector<CVORN_Force> forces = {shear_force(1, 60000, 1000, 1000)};
    std::vector<double> As, fai;
    CVORN_Capacity_Table* table = nullptr;
    CString text;
    struct Case {
        double lu;
        const char* line;
    } const cases[] = {
        {260, nullptr},
        {300, "細長比 k lu/r = 1.0 x 300/(0.30 x 40) = 25.0 > 22: 細長效應未檢核 (ACI 318-11 10.10"},
    };
    for (const Case& c : cases) {
        column->net = c.lu;
        ASSERT_EQ(column->design_by_forces(f.material, f.parameters, 4.0, forces, As, fai, table, text), 1)
            << column->get_status_text().GetString();
        CString report;
        column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
        if (c.line)
            EXPECT_NE(report.Find(c.line), -1) << report.GetString();
        else
            EXPECT_EQ(report.Find("細長比"), -1) << report.GetString();
    }
}

TEST(ColumnRCDesign, AFirstLayoutThatFailsTheCheckGivesWayToTheNext) {
    // The capacity table spreads the steel over the faces; the bars of the
    // required area, as they lie, may carry less. A load for which they do
    // (found on a grid, so the case follows the tables): the member's first
    // layout, from the required area, fails the check against the load and
    // the next layout is taken.
    shear_fixture f;
    CVORN_Capacity_Control& control = CVORN_Capacity_Control::get_control();
    const double area = 5.067, db = 2.54, dt = 1.27;
    CVORN_Force found;
    long first = 0, needed = 0;
    for (int i = 1; i <= 12 && first == 0; ++i)
        for (int j = 0; j <= 12 && first == 0; ++j) {
            CVORN_Force force = force_at(1, 40000.0 * i, 4.5e5 * (12 - j), 9.0e5 * j);
            CVORN_Column_Design d;
            try {
                control.RECT_design_major_rebar1(280, 4200, f.material.get_Es(), f.material.get_ecu(), 40, 60, area, db,
                                                 dt, 4.0, force, 0, d);
            } catch (const CString&) {
                continue;
            }
            const long n = std::max<long>(static_cast<long>(std::ceil(d.As_required / area - 1e-9)), 4);
            long nx = 0, ny = 0;
            if (!CVORN_Capacity_Control::arrange_RECT(40 - 13.08, 60 - 13.08, db, false, n, nx, ny)) continue;
            if (d.count > 2 * nx + 2 * ny - 4) {
                found = force;
                first = 2 * nx + 2 * ny - 4;
                needed = d.count;
            }
        }
    ASSERT_GT(first, 0) << "no load on the grid whose first layout fails";
    ASSERT_EQ(f.design({found}), 1) << f.column->get_status_text().GetString();
    const Column_Design_Checks& c = f.rebar().mo_Checks;
    EXPECT_EQ(c.first_count, first);
    EXPECT_GT(c.first_ratio, 1.0);
    EXPECT_LE(c.ratio, 1.0);
    EXPECT_EQ(f.rebar().inq_rebars_area(), needed * area);
    // The ratio reported is that of the bars in place.
    long governing = -1;
    EXPECT_DOUBLE_EQ(control.layout_ratio_RECT(280, 4200, f.material.get_Es(), f.material.get_ecu(), 40, 60, area, db,
                                               REBAR_DIAMETER(c.hoop.bar), 4.0, f.rebar().ml_Bars_Edge[0],
                                               f.rebar().ml_Bars_Edge[1], {found}, governing),
                     c.ratio);
    CString report;
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
    CString line;
    line.Format("  原配置 %ld 支強度比=%.3lf > 1, 改用下一配置\n", first, c.first_ratio);
    EXPECT_NE(report.Find(line), -1) << report.GetString();
}

TEST(ColumnRCDesign, CircularColumnsByTheVolumetricRatio) {
    // D 80, fc' 280, fyt 2800, cover 4, #8 bars, #4 hoops: the confined zone
    // by ρs >= 0.12 fc'/fyt = 0.012 (21.6.4.4(a)): s <= 4 × 1.267 / (72 ×
    // 0.012) = 5.87 → #4 @ 5 (ρs 0.014078); Ash/s over Dc asked 0.648, #4
    // at 3.9 cm, and the design failed. The middle zone: shear and spacing
    // only (no ρs), d = 0.8 D = 64: min(16 × 2.54, 48 × 1.27, 80, 64 / 2) = 32
    // → the preferred 15 cm.
    shear_fixture f;
    CKT_Frame_Section_Circle circle(40);
    circle.set_pMaterial(&f.material);
    f.column->set_pFrame_Section(&circle);
    ASSERT_EQ(f.design({shear_force(1, 200000, 5000, 5000)}), 1) << f.column->get_status_text().GetString();
    EXPECT_EQ(f.column->get_design_result(), 0);
    CMemRebar_Column& r = f.rebar();
    ASSERT_TRUE(r.mo_Checks.hoops);
    EXPECT_NEAR(r.mo_Checks.hoop.ash_s[0], 0.012, 1e-9);
    EXPECT_EQ(r.mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED], "#4@5");
    EXPECT_NEAR(r.mo_Checks.hoop.rho_s, 0.0140778, 1e-6);
    EXPECT_EQ(r.mo_Stirrup_Text[CMemRebar_Column::ZONE_MIDDLE], "#4@15");
    EXPECT_NEAR(r.mo_Checks.middle_limit, 32.0, 1e-9);
    CString report;
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
    EXPECT_NE(report.Find("圓箍 #4@5"), -1) << report.GetString();
    EXPECT_NE(report.Find("ρs 需=0.01200 實配=0.01408 OK"), -1) << report.GetString();

    // A circle of no diameter: NG naming the column and the reason; the
    // next design goes on.
    for (double radius : {0.0, -10.0}) {
        CKT_Frame_Section_Circle none(radius);
        none.set_pMaterial(&f.material);
        f.column->set_pFrame_Section(&none);
        EXPECT_EQ(f.design({shear_force(1, 200000, 5000, 5000)}), 0) << radius;
        EXPECT_EQ(f.column->get_design_result(), 1);
        const CString status = f.column->get_status_text();
        EXPECT_NE(status.Find(f.column->who_am_I()), -1) << status.GetString();
        EXPECT_NE(status.Find("<= 0"), -1) << status.GetString();
    }
    f.column->set_pFrame_Section(&circle);
    EXPECT_EQ(f.design({shear_force(1, 200000, 5000, 5000)}), 1) << f.column->get_status_text().GetString();
}

// Shear spacing (ACI 318-11 11.4.5.1, 11.4.5.3): d/2, halved to d/4 where
// Vs > 1.06 √fc' bw d, in both zones. fc' 280, fyt 2800, #8 bars, #4
// hoops, cover 4, P 150 t, V3 along the 40 (30) cm side: 40 × 90: bw 90,
// d = 40 − 6.54 = 33.46, Vc = 0.53 (1 + 150000/(140 · 3600)) √280 · 90 ·
// 33.46 = 34 655 kgf, 1.06 √fc' bw d = 53 414 kgf; V3 78 t: Vs = 104 000 −
// 34 655 = 69 345 > 53 414, limit d/4 = 8.365 → @8 in both zones (before
// @10 / @12 within d/2 = 16.73); V3 63.5 t: Vs 50 011, d/2 stays. 30 × 120:
// bw 120, d 23.46, Vc 32 397, 1.06 √fc' bw d = 49 934; V3 65 t: Vs 54 269,
// d/4 = 5.865 → @5 in both zones.
TEST(ColumnRCDesign, HeavyShearHalvesTheSpacingLimitInBothZones) {
    struct Case {
        double B, D, V3, M2;
        bool quarter;
        double Vs, limit;
    } cases[] = {
        {40, 90, 78000, 6.0e6, true, 69344.6, 8.365},
        {40, 90, 63500, 6.0e6, false, 50011.3, 16.73},
        {30, 120, 65000, 1.0e6, true, 54269.2, 5.865},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.B) + " x " + std::to_string(k.D) + ", V3 " + std::to_string(k.V3));
        shear_fixture f;
        f.rect.set_size(k.B, k.D);
        CVORN_Force force = shear_force(1, 150000, 0, k.V3);
        force.md_M2 = k.M2, force.md_M3 = 0;
        ASSERT_EQ(f.design({force}), 1) << f.column->get_status_text().GetString();
        CMemRebar_Column& r = f.rebar();
        const Column_Design_Checks& c = r.mo_Checks;
        EXPECT_NEAR(c.need[1].Vs, k.Vs, 0.5);
        EXPECT_NEAR(c.vs_middle[1], k.Vs, 0.5);
        EXPECT_EQ(column_shear_halves_spacing(280, c.bw[1], c.d[1], c.need[1].Vs), k.quarter);
        EXPECT_NEAR(column_shear_spacing_limit(280, c.bw[1], c.d[1], c.need[1].Vs), k.limit, 1e-9);
        const double s_confined = r.md_Stirrup_Spacing[CMemRebar_Column::ZONE_CONFINED];
        const double s_middle = r.md_Stirrup_Spacing[CMemRebar_Column::ZONE_MIDDLE];
        EXPECT_LE(s_confined, k.limit + 1e-9);
        EXPECT_LE(s_middle, k.limit + 1e-9);
        EXPECT_NEAR(c.middle_limit, k.limit, 1e-9);
        if (k.quarter) {
            EXPECT_EQ(s_confined, std::floor(k.limit));
            EXPECT_EQ(s_middle, std::floor(k.limit));
        }
        // The hoops still carry the shear.
        EXPECT_GE(r.inq_Av_s_used(CMemRebar_Column::ZONE_CONFINED, 1) + 1e-12, r.md_Av_s_Required[1]);
        EXPECT_GE(r.inq_Av_s_used(CMemRebar_Column::ZONE_MIDDLE, 1) + 1e-12, c.av_s_middle[1]);
        CString report;
        f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
        CString line;
        line.Format("間距上限 d/4=%.2lfcm (圍束及中段, 11.4.5.3)", k.limit);
        EXPECT_EQ(report.Find(line) >= 0, k.quarter) << report.GetString();
    }
}

// A circle has no strong axis: its shear is the resultant √(V2² + V3²) at
// each station. D 80, fc' 280, fyt 2800, P 200 t, V2 = V3 = 60 t: bw 80, d
// 64, Vc = 0.53 (1 + 200000/(140 · 5026.55)) √280 · 80 · 64 = 58 312 kgf;
// the resultant 84.853 t: Vs = 113 137 − 58 312 = 54 825, Av/s = 54 825 /
// (2800 · 64) = 0.30594 (each direction alone: 0.12103); the middle zone's
// hoops (two legs of #4) at most 2 · 1.267/0.30594 = 8.28 → @8 (before:
// @15, 0.169, "OK" against 0.121).
TEST(ColumnRCDesign, CircularShearOnTheResultant) {
    shear_fixture f;
    CKT_Frame_Section_Circle circle(40);
    circle.set_pMaterial(&f.material);
    f.column->set_pFrame_Section(&circle);
    ASSERT_EQ(f.design({shear_force(1, 200000, 60000, 60000)}), 1) << f.column->get_status_text().GetString();
    CMemRebar_Column& r = f.rebar();
    for (int j = 0; j < 2; ++j) {
        EXPECT_NEAR(r.mo_Checks.need[j].Vu, 84852.8, 0.1);
        EXPECT_NEAR(r.mo_Checks.need[j].Vc, 58312.2, 0.5);
        EXPECT_NEAR(r.md_Av_s_Required[j], 0.30594, 5e-5);
        EXPECT_NEAR(f.column->get_SectionRebar_C()[1].value(CKT_SectionRebar_Column::ITEM_SHEAR22 + j), 0.30594,
                    5e-5);
    }
    EXPECT_EQ(r.mo_Stirrup_Text[CMemRebar_Column::ZONE_MIDDLE], "#4@8");
    EXPECT_GE(r.inq_Av_s_used(CMemRebar_Column::ZONE_MIDDLE, 0) + 1e-12, 0.30594);
    CString report;
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
    EXPECT_NE(report.Find("各站剪力取合力 Vu=√(V2²+V3²)"), -1) << report.GetString();
    EXPECT_NE(report.Find("  V: Vu=84.85t"), -1) << report.GetString();
}

// A circle set to spirals is designed as a spiral column with a spiral over
// the whole height (7.10.4.3 clear pitch 2.5 to 7.5 cm, 10.9.3 ratio): D 60,
// fc' 280, fyt 2800, cover 4: Dc 52, ρs ≥ max(0.45 · 0.33136, 0.12) · 0.1 =
// 0.014911, #4 s ≤ 4 · 1.267/(52 · 0.014911) = 6.54 → @6 (clear 4.73); the
// middle zone keeps the spiral: 10.9.3 asks the same 0.014911, @6 (a tie
// pitch of @15 there was credited as spiral before). Set to hoops: tied.
TEST(ColumnRCDesign, ASpiralColumnIsASpiralOverItsWholeHeight) {
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    const long kind = ctl->ml_Circle_Hoop_Kind;
    for (long spiral : {1L, 0L}) {
        SCOPED_TRACE(spiral);
        ctl->ml_Circle_Hoop_Kind = spiral;
        shear_fixture f;
        CKT_Frame_Section_Circle circle(30);
        circle.set_pMaterial(&f.material);
        f.column->set_pFrame_Section(&circle);
        ASSERT_EQ(f.design({shear_force(1, 300000, 5000, 5000)}), 1) << f.column->get_status_text().GetString();
        CMemRebar_Column& r = f.rebar();
        EXPECT_EQ(r.mo_Checks.spiral, spiral == 1);
        CString report;
        f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
        if (spiral) {
            EXPECT_EQ(r.mo_Stirrup_Text[CMemRebar_Column::ZONE_CONFINED], "#4@6");
            EXPECT_EQ(r.mo_Stirrup_Text[CMemRebar_Column::ZONE_MIDDLE], "#4@6");
            EXPECT_NE(report.Find("柱型式: 螺箍柱 (φ=0.75, φPn,max=0.85φPo), 全高螺箍 @6/@6"), -1)
                << report.GetString();
        } else {
            EXPECT_EQ(r.mo_Stirrup_Text[CMemRebar_Column::ZONE_MIDDLE], "#4@15");
            EXPECT_NE(report.Find("柱型式: 橫箍柱 (φ=0.65, φPn,max=0.80φPo)\n"), -1) << report.GetString();
        }
    }
    ctl->ml_Circle_Hoop_Kind = kind;
}
