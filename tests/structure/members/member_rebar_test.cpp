// The line member's rebar and design state: method names, rebar reading by
// program and kind, section rebar per station, the confined length and the
// column/brace design report.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CKT_Beam.h"
#include "CKT_Brace.h"
#include "CKT_Column_RC.h"
#include "CKT_Frame_Section_Circle.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Joint.h"
#include "CKT_Member_Line.h"
#include "CKT_SectionRebar_Column.h"
#include "CMemRebar_Column.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_RebarTableCtl.h"
#include "MessageService.h"
#include "line_member_fixtures.h"

using namespace m1_test;

namespace {

// Members whose readers say which was called.
template <class Base>
struct watched : Base {
    std::string called;
    int answer = 1;
    int read_rebars_ETABS7() override { return note("7"); }
    int read_rebars_ETABS8() override { return note("8"); }
    int read_rebars_ETABS9() override { return note("9"); }
    int read_rebars_ETABS2013() override { return note("2013"); }
    int read_rebars_ETABS6() override { return note("6"); }
    int read_rebars_QUBEX() override { return note("S3D"); }
    int note(const char* which) {
        // Appending instead of assigning makes a second reader call visible: two calls would leave
        // both marks in the text.
        called += which;
        return answer;
    }
};

// An RC column whose design is done and whose net length is given.
struct designed_column : CKT_Column_RC {
    // Plain fields replace the real checks, so a test can make the design fail or pick a net
    // length without building the geometry.
    int designed = 1;
    double net = 0.0;
    int is_designed() override { return designed; }
    double inq_net_length() override { return net; }
};

struct building_with_program {
    std::unique_ptr<CKT_Building> building = one_story_building();
    // The program number and name are set in any case; a force file with two basic loads and one
    // combination is added only when a class name is given.
    explicit building_with_program(long program, const char* file_class = nullptr) {
        building->get_database_channel()->ml_Program = program;
        building->get_database_channel()->set_AnalyzingProgram_Name("ETABS 9.7");
        if (file_class) {
            CKT_ForceFile* file = force_file_of_class(file_class);
            file->set_filename("f1");
            file->add_basic_load("D");
            file->add_basic_load("L");
            // Each term starts with a factor and the index of a basic load: 1.2 times load 0 (D)
            // plus 1.6 times load 1 (L).
            file->add_LoadingCombination_EQ("1.2D+1.6L", combination({{1.2, 0, 0}, {1.6, 1, 0}}));
            building->get_database_channel()->add_forcefile(file);
        }
    }
    // Returns the member with its own type, so a test can go on to fields such as called or net
    // that the base class lacks.
    template <class M>
    M* add(M* member, const char* name) {
        member->set_name(name);
        building->get_floor("1F")->add_record(member);
        return member;
    }
};

}  // namespace

TEST(LineMemberDesign, MethodNames) {
    building_with_program b(5);
    auto* c = b.add(new CKT_Column_RC(), "C1");
    // The index is the method number. Entry 3 is not a fixed text but the program name the fixture
    // gave the database channel.
    const char* names[] = {"未設計", "VORN非韌性設計", "VORN韌性設計", "ETABS 9.7",
                           "VORN內力計算(以內力配主筋,以ETABS配箍筋)"};
    for (long method = 0; method < 5; ++method) {
        c->begin_design(method);
        // The text starts out filled, so the check also shows that the old content is replaced.
        CString text = "x";
        EXPECT_EQ(c->get_design_method(&text), method);
        EXPECT_EQ(text, names[method]);
    }
    // A number past the table is still stored and returned, but the caller's text is left as it
    // was.
    c->begin_design(7);
    CString text = "kept";
    EXPECT_EQ(c->get_design_method(&text), 7);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(c->get_design_method(nullptr), 7);
}

TEST(LineMemberDesign, ProgramEightOnlyPreparesTheColumnRebar) {
    building_with_program b(8);
    CKT_Frame_Section_Rectangle rect(40, 40);
    auto* c = b.add(new watched<CKT_Column_RC>(), "C1");
    c->set_pFrame_Section(&rect);
    *c->get_Loc_array() = {0, 300};
    // No reader is called for program 8, yet the call succeeds and leaves a rebar object whose
    // class fits the section.
    EXPECT_EQ(c->read_rebars(), 1);
    EXPECT_TRUE(c->called.empty());
    ASSERT_NE(c->ColumnBrace_get_rebar(), nullptr);
    EXPECT_TRUE(c->ColumnBrace_get_rebar()->IsKindOf(RUNTIME_CLASS(CMemRebar_Column_RECT)));

    // Without stations there is nothing to hold rebar, so the same call now fails and says so in
    // the status text.
    c->get_Loc_array()->clear();
    EXPECT_EQ(c->read_rebars(), 0);
    EXPECT_EQ(c->get_status_text(), "無斷面配筋資料");

    CKT_Frame_Section_Circle circle(25);
    auto* round = b.add(new CKT_Column_RC(), "C2");
    round->set_pFrame_Section(&circle);
    // init_rebars picks the rebar class by the kind of section: one for rectangles, one for
    // circles, and none for a plain CKT_Frame_Section, where the pointer stays null.
    round->init_rebars();
    EXPECT_TRUE(round->ColumnBrace_get_rebar()->IsKindOf(RUNTIME_CLASS(CMemRebar_Column_CIRC)));
    CKT_Frame_Section other;
    auto* odd = b.add(new CKT_Column_RC(), "C3");
    odd->set_pFrame_Section(&other);
    odd->init_rebars();
    EXPECT_EQ(odd->ColumnBrace_get_rebar(), nullptr);
}

TEST(LineMemberDesign, RebarReadersAreChosenByFileClassProgramAndKind) {
    struct Case {
        long program;
        const char* file_class;
        int kind;  // 0 beam, 1 column, 2 brace
        const char* called;
        // The number of error reports expected. It is kept apart from result because a reader can
        // succeed and still leave a report, as programs 5 and 6 do.
        int reports;
        int result;
    };
    // The same program can lead to different readers: with an ETABS8 file, program 3 sends a beam
    // to "7" but a column to "8". Program 2 has no reader for beams and columns, which gives a
    // report and 0, while a brace goes to "8". A plain CKT_ForceFile gives 0 without a report.
    const Case cases[] = {
        {3, "CKT_ForceFile_ETABS8", 0, "7", 0, 1},   {4, "CKT_ForceFile_ETABS8", 0, "8", 0, 1},
        {5, "CKT_ForceFile_ETABS8", 0, "9", 1, 1},   {6, "CKT_ForceFile_ETABS8", 0, "2013", 1, 1},
        {2, "CKT_ForceFile_ETABS8", 0, "", 1, 0},    {3, "CKT_ForceFile_ETABS8", 1, "8", 0, 1},
        {5, "CKT_ForceFile_ETABS8", 1, "9", 1, 1},   {2, "CKT_ForceFile_ETABS8", 1, "", 1, 0},
        {2, "CKT_ForceFile_ETABS8", 2, "8", 0, 1},   {4, "CKT_ForceFile_ETABS6", 0, "6", 0, 1},
        {4, "CKT_ForceFile_QUBEX", 1, "S3D", 0, 1},  {4, "CKT_ForceFile", 1, "", 0, 0},
    };
    for (const Case& k : cases) {
        building_with_program b(k.program, k.file_class);
        std::string called;
        int result = -1;
        // A new capture for each case keeps the reports of one row out of the count of the next.
        CVORN_Error::Capture capture;
        // A generic lambda, because the watched members are separate template types and called is
        // not part of a common base.
        auto run = [&](auto* m) {
            // read_rebars returns 0 before it reaches a reader when this flag is missing, so it is
            // set together with two stations.
            m->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND, 1);
            *m->get_Loc_array() = {0, 300};
            result = m->read_rebars();
            // Copied out here because the typed member pointer is gone once the lambda returns.
            called = m->called;
        };
        if (k.kind == 0) run(b.add(new watched<CKT_Beam>(), "B1"));
        if (k.kind == 1) run(b.add(new watched<CKT_Column_RC>(), "C1"));
        if (k.kind == 2) run(b.add(new watched<CKT_Brace>(), "D1"));
        const std::string label = std::to_string(k.program) + " " + k.file_class + " " + std::to_string(k.kind);
        EXPECT_EQ(called, k.called) << label;
        EXPECT_EQ(result, k.result) << label;
        EXPECT_EQ(static_cast<int>(capture.count()), k.reports) << label;
    }
}

TEST(LineMemberDesign, RebarStatusAfterReading) {
    building_with_program b(4, "CKT_ForceFile_ETABS8");
    auto* beam = b.add(new watched<CKT_Beam>(), "B1");
    *beam->get_Loc_array() = {0, 300};
    EXPECT_EQ(beam->can_read_rebars(), 0);
    EXPECT_EQ(beam->read_rebars(), 0) << "without the longitudinal-found flag nothing is read";
    EXPECT_TRUE(beam->called.empty());
    EXPECT_EQ(beam->get_status_text(), "全部斷面配筋異常");

    beam->set_Rebar_Status(CKT_Member_Line::REBAR_LONGITUDINAL_FOUND, 1);
    beam->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG, 1);
    // The shear flag alone is enough to make the result 0, and the status now speaks of some
    // sections instead of all of them.
    EXPECT_EQ(beam->read_rebars(), 0);
    EXPECT_EQ(beam->get_status_text(), "部分斷面配筋異常");

    beam->set_Rebar_Status(CKT_Member_Line::REBAR_SHEAR_NG, 0);
    // A successful read must not touch the status text, so a marker is put in and looked for
    // afterwards.
    beam->set_status_text("kept");
    EXPECT_EQ(beam->read_rebars(), 1);
    EXPECT_EQ(beam->get_status_text(), "kept");

    // The flag is not set on this beam: with program 5 the answer is 1 without it.
    building_with_program b5(5, "CKT_ForceFile_ETABS8");
    auto* beam5 = b5.add(new watched<CKT_Beam>(), "B1");
    EXPECT_EQ(beam5->can_read_rebars(), 1) << "ETABS 9 and 2013 always offer their rebar";
}

TEST(LineMemberDesign, SectionRebarEntriesGoInWithTheirStations) {
    CKT_Member_Line m;
    CKT_SectionRebar_Column* at0 = m.SectionRebar_Column_create(0);
    at0->md_As = 1;
    m.SectionRebar_Column_create(100)->md_As = 3;
    // Created after station 100 but placed before it. The entry of 100 moves up together with its
    // As of 3, so stations and entries keep the same order.
    CKT_SectionRebar_Column* middle = m.SectionRebar_Column_create(50);
    middle->md_As = 2;
    EXPECT_EQ(*m.get_Loc_array(), (std::vector<double>{0, 50, 100}));
    ASSERT_EQ(m.get_SectionRebar_A().size(), 3u);
    EXPECT_EQ(&m.get_SectionRebar_A()[1], middle);
    EXPECT_EQ(m.get_SectionRebar_A()[2].md_As, 3);
    m.SectionRebar_Column_create(150);
    EXPECT_EQ(m.get_Loc_array()->back(), 150);
    // A station is found when it is near enough: 0.4 away still matches station 50, 0.7 away does
    // not.
    EXPECT_EQ(m.SectionRebar_Column_inquire(50.4), &m.get_SectionRebar_A()[1]);
    EXPECT_EQ(m.SectionRebar_Column_inquire(50.7), nullptr);
    // The first argument is the design method. Method 3 reads set A, whose fourth entry is station
    // 150; index 4 is past the end, and method 2 has no set, so both give null.
    EXPECT_EQ(m.ColumnBrace_get_rebar_loc(3, 3), &m.get_SectionRebar_A()[3]);
    EXPECT_EQ(m.ColumnBrace_get_rebar_loc(3, 4), nullptr);
    EXPECT_EQ(m.ColumnBrace_get_rebar_loc(3, -1), nullptr);
    EXPECT_EQ(m.ColumnBrace_get_rebar_loc(2, 0), nullptr);

    CVORN_Error::Capture capture;
    // A station added by hand makes five stations against four entries. Both calls below depend on
    // the two lists matching, so each of them leaves a report.
    m.get_Loc_array()->push_back(200);
    EXPECT_EQ(m.SectionRebar_Column_inquire(200), nullptr);
    m.SectionRebar_Column_create(300);
    const auto texts = report_texts(capture);
    ASSERT_EQ(texts.size(), 2u) << "stations and entries that differ in number are reported";
    EXPECT_NE(texts[0].find("SectionRebar_Column_inquire"), std::string::npos);
    EXPECT_NE(texts[1].find("SectionRebar_Column_create"), std::string::npos);
}

TEST(LineMemberDesign, FailedChecksAreCountedPerSet) {
    CKT_Member_Line m;
    for (double x : {0.0, 150.0, 300.0}) m.SectionRebar_Column_create(x);
    // A value of -1 marks a failed check. Places 0, 1 and 2 are counted into nl, n22 and n33.
    m.get_SectionRebar_A()[0].ml_Check[0] = -1;
    m.get_SectionRebar_A()[2].ml_Check[0] = -1;
    m.get_SectionRebar_A()[2].ml_Check[2] = -1;
    m.get_SectionRebar_C().resize(2);
    m.get_SectionRebar_C()[1].ml_Check[1] = -1;
    // Starting from -1 shows that all three counts are written, even where the answer is 0.
    long nl = -1, n22 = -1, n33 = -1;
    m.ColumnBrace_get_chk(3, nl, n22, n33);
    // Entries 0 and 2 fail the first check, which gives 2; none fails the second, and entry 2
    // fails the third, which gives 1.
    EXPECT_EQ(nl, 2);
    EXPECT_EQ(n22, 0);
    EXPECT_EQ(n33, 1);
    // Method 4 counts in set C, where only entry 1 fails its second check.
    m.ColumnBrace_get_chk(4, nl, n22, n33);
    EXPECT_EQ(nl, 0);
    EXPECT_EQ(n22, 1);
    CVORN_Error::Capture capture;
    // Method 2 has no set to count in: the counts are zeroed and one report is left.
    m.ColumnBrace_get_chk(2, nl, n22, n33);
    EXPECT_EQ(nl + n22 + n33, 0);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.reports()[0].text, "NGS");
}

TEST(LineMemberDesign, ConfinedLengths) {
    struct Case {
        // The expected value is the largest of net / 6, 45 and the larger section size, rounded up
        // to a multiple of 5. For the circle, 280 / 6 = 46.7 stays below the diameter of 50.
        double b, h, radius, net, expected;
    };
    const Case cases[] = {
        {40, 40, 0, 300, 50},  // Ln / 6 governs
        {40, 40, 0, 240, 45},  // 45 cm governs
        {60, 80, 0, 280, 80},  // the larger size governs
        {0, 0, 25, 280, 50},   // the diameter governs
        {40, 40, 0, 320, 55},  // 53.3 rounded up to the 5 cm step
    };
    vorn::MessageService::get().reset();
    for (const Case& k : cases) {
        CKT_Frame_Section_Rectangle rect(k.b, k.h);
        CKT_Frame_Section_Circle circle(k.radius);
        designed_column c;
        c.net = k.net;
        // The radius decides which section is used; the other is built with zero sizes and left
        // aside. The cast gives both branches one pointer type.
        c.set_pFrame_Section(k.radius > 0 ? static_cast<CKT_Frame_Section*>(&circle) : &rect);
        EXPECT_DOUBLE_EQ(c.cal_confined_length(), k.expected) << k.b << "x" << k.h << " r" << k.radius << " Ln" << k.net;
    }
    EXPECT_TRUE(vorn::MessageService::get().records().empty());
    CKT_Beam beam;
    // A beam is turned away with a message but still gets the 45 minimum, so a caller always has a
    // usable length.
    EXPECT_DOUBLE_EQ(beam.cal_confined_length(), 45.0) << "other kinds are refused but answered";
    ASSERT_EQ(vorn::MessageService::get().records().size(), 1u);
    EXPECT_EQ(vorn::MessageService::get().records()[0].text, "type denied: CKT_Beam");
    vorn::MessageService::get().reset();
}

namespace {

// A designed 40x60 RC column of 1F between two joints 300 apart, net length
// 240, rebar taken from the analysis program (method 3) at three stations.
struct report_fixture {
    // The joints and sections outlive the building and its column.
    CKT_Joint bottom{MKT_Vector3d(0, 0, 0)};
    CKT_Joint top{MKT_Vector3d(0, 0, 300)};
    CKT_Frame_Section_Rectangle rect{40, 60};
    CKT_Frame_Section_Circle circle{25};
    building_with_program b{5, "CKT_ForceFile"};
    designed_column* column = nullptr;

    report_fixture() {
        rect.set_name("C40X60");
        circle.set_name("C50");
        column = b.add(new designed_column(), "C1");
        column->net = 240;
        column->set_endi(&bottom);
        column->set_endj(&top);
        // The qualified name runs the line member's own update and bypasses overrides in the
        // derived kinds. It comes after both ends are set, since the length is taken from them.
        column->CKT_Member_Line::update();
        column->set_pFrame_Section(&rect);
        column->begin_design(3);
        const double as[] = {38.25, 30.4, 41.1};
        for (int k = 0; k < 3; ++k) {
            // Stations at 0, 150 and 300, the last one at the top joint.
            CKT_SectionRebar_Column* s = column->SectionRebar_Column_create(150.0 * k);
            s->md_As = as[k];
            s->md_Av_s22 = 0.05 + 0.01 * k;
            s->md_Av_s33 = 0.04 + 0.01 * k;
            for (int item = 0; item < 3; ++item) s->mo_ID[item].set(1, 0, 0, k);
        }
        // One failed check at the top station gives the report something to count.
        column->get_SectionRebar_A()[2].ml_Check[0] = -1;
        // This must follow set_pFrame_Section, which decides the rebar class, and come before
        // fill, which needs the object it creates.
        column->init_rebars();
        fill(*column->ColumnBrace_get_rebar());
        auto& rebar = *column->ColumnBrace_get_rebar();
        // The edge bars are set outside fill because they differ by shape: two counts for the
        // rectangle here, one count of 12 for the circle in the report test.
        rebar.ml_Bars_Edge[0] = 3;
        rebar.ml_Bars_Edge[1] = 4;
    }

    // Static and taking any column rebar, so the report test can fill a second, circular object
    // with the same numbers.
    static void fill(CMemRebar_Column& rebar) {
        rebar.md_As_Required = 41.1;
        rebar.md_Av_s_Required[0] = 0.07;
        rebar.md_Av_s_Required[1] = 0.06;
        rebar.ml_Bar = REBAR_ID("#8");
        const char* texts[] = {"#4@10", "#4@10", "#4@15"};
        const double spacings[] = {10, 10, 15};
        for (int z = 0; z < 3; ++z) {
            rebar.mo_Stirrup_Text[z] = texts[z];
            rebar.md_Stirrup_Spacing[z] = spacings[z];
        }
        // The first argument is the zone and the second the direction. The two values are swapped
        // between zones 1 and 2, so a mixed-up zone or direction would show in the report.
        rebar.set_Av_s_used(2, 0, 0.1689);
        rebar.set_Av_s_used(2, 1, 0.2534);
        // The report's provided row is the confined zone's.
        rebar.set_Av_s_used(1, 0, 0.2534);
        rebar.set_Av_s_used(1, 1, 0.1689);
        // The extremes are the largest values over the three stations: As 41.1, and 0.05 + 0.02 =
        // 0.07 and 0.04 + 0.02 = 0.06 for the shear rebar. They come from station index 2, as the
        // ids below say.
        rebar.mo_Extreme.md_As = 41.1;
        rebar.mo_Extreme.md_Av_s22 = 0.07;
        rebar.mo_Extreme.md_Av_s33 = 0.06;
        for (int item = 0; item < 3; ++item) rebar.mo_Extreme.mo_ID[item].set(1, 0, 0, 2);
    }
};

}  // namespace

TEST(LineMemberDesign, DesignReportOfColumns) {
    report_fixture f;
    CString report;
    CKT_Member_Line::ColumnBrace_output_design_convention(report);
    CString note = "rebar of the analysis program";
    // Each output call appends to the same report, so the golden text covers the conventions, both
    // designs and the force table in this order.
    EXPECT_EQ(f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, &note, nullptr), 1);

    // A circular column designed from forces (method 4), with its table.
    f.column->set_pFrame_Section(&f.circle);
    // The old rebar object is of the rectangular class and has to go before init_rebars can make a
    // circular one.
    f.column->ColumnBrace_del_rebar();
    f.column->init_rebars();
    report_fixture::fill(*f.column->ColumnBrace_get_rebar());
    f.column->ColumnBrace_get_rebar()->ml_Bars_Edge[0] = 12;
    f.column->begin_design(4);
    // Method 4 reads set C, which the fixture leaves empty; without this copy the report would be
    // the failure line.
    f.column->get_SectionRebar_C() = f.column->get_SectionRebar_A();
    CVORN_Capacity_Table table;
    table.set_name("CT-1");
    table.set_end_ratio(0.0125);
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, &table);

    std::vector<CVORN_Force> forces;
    // The force slots must exist before get_basic_force is asked for one, as its result is used at
    // once.
    f.column->init_forces();
    // The second index picks the basic load, D then L. With 1.2D + 1.6L the axial force is -24000
    // - 12800 = -36800, M3 is 600000 + 320000 = 920000 and M2 is -56000.
    f.column->get_basic_force(0, 0, 1)->md_P = -20000;
    f.column->get_basic_force(0, 0, 1)->md_M3 = 500000;
    f.column->get_basic_force(0, 1, 1)->md_P = -8000;
    f.column->get_basic_force(0, 1, 1)->md_M3 = 200000;
    f.column->get_basic_force(0, 1, 1)->md_M2 = -35000;
    f.column->cal_combination_forces(forces);
    std::vector<double> as = {30.2, 41.1, 35.0};
    std::vector<double> fai = {0.65, 0.7};
    f.column->ColumnBrace_output_force_As(report, forces, as, fai);
    expect_golden("column_design_report.txt", report.GetString());
}

TEST(LineMemberDesign, AReportWithoutDesignIsTheFailureLineAfterTheHeader) {
    report_fixture f;
    f.column->designed = 0;
    CString report = "earlier text";
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
    EXPECT_EQ(report.Find("earlier text"), -1) << "the failure replaces the text";
    EXPECT_NE(report.Find("樓層柱位: 1F C1\n"), -1);
    // Both sides are cut to the same length, so the check holds the end of the report to the
    // failure line and leaves open what stands before it.
    EXPECT_EQ(report.Right(20), CString("  chk# or 設計失敗\n").Right(20));

    f.column->designed = 1;
    // The design flag is back on, but only set A has entries, so switching to method 4 makes the
    // report fail again.
    f.column->begin_design(4);
    report.Empty();
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
    EXPECT_NE(report.Find("設計失敗"), -1) << "method 4 needs its own set";
}

TEST(LineMemberDesign, ReducedOutputAndSwitches) {
    report_fixture f;
    // The control object is shared, so each switch turned off below is set back to 1 before the
    // test ends.
    CVORN_DesignCtl_Column_RC* ctl = CVORN_DesignCtl_Column_RC::get();
    f.rect.get_ETABS6_Redefinition().set_data("C40X60", 1, 1);
    CString report;
    // Reduced output is on at this point: the table per station is left out and the extremes of
    // the whole column are printed.
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
    EXPECT_EQ(report.Find("各斷面配筋極值"), -1);
    EXPECT_EQ(report.Find("chk#"), -1) << "reduced output does not count the failed checks";
    EXPECT_NE(report.Find("全柱之配筋極值"), -1);

    ctl->mb_Output_Reduced = 0;
    ctl->mb_Output_Code = 0;
    ctl->mb_Output_Method = 0;
    ctl->mb_Output_Whole = 0;
    // Emptied because the output is appended; text from the first run would otherwise be found by
    // the checks below.
    report.Empty();
    f.column->ColumnBrace_output_design(report, 280, 4200, 2800, 0, 0, 0, 0, 4, nullptr, nullptr);
    EXPECT_NE(report.Find("各斷面配筋極值"), -1);
    EXPECT_EQ(report.Find("全柱之配筋極值"), -1);
    EXPECT_EQ(report.Find("設計規範"), -1);
    EXPECT_EQ(report.Find("配筋方法"), -1);
    ctl->mb_Output_Reduced = ctl->mb_Output_Code = ctl->mb_Output_Method = ctl->mb_Output_Whole = 1;

    ctl->mb_Output_Schematic = 0;
    ctl->mb_Output_Force_Table = 0;
    report.Empty();
    CKT_Member_Line::ColumnBrace_output_design_convention(report);
    // One force with no As or fai values beside it is enough, because the force table is switched
    // off and nothing is to be written.
    std::vector<CVORN_Force> forces(1);
    std::vector<double> none;
    f.column->ColumnBrace_output_force_As(report, forces, none, none);
    // With both switches off, neither the conventions nor the force table may add a character.
    EXPECT_TRUE(report.IsEmpty());
    ctl->mb_Output_Schematic = ctl->mb_Output_Force_Table = 1;
}
