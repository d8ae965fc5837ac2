// Drawn spans checked: the controller's span check and its report file, the
// pairing of new drawings' spans with the existing ones, a span's
// validation against its requirements and floor limits, and the office
// rebar rules (whether a span breaks each, and what the edit changes).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CRebarRule.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_Error.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_fixtures.h"
#include "s3d_forces.h"
#include "span_audit.h"
#include "temp_dir.h"

namespace {

const long k4 = REBAR_ID("#4");
const long k8 = REBAR_ID("#8");

// A span 40 x 70, 600 long, on a support of the kind given (C makes it a
// girder, B a beam), top #8 4/4/4, bottom #8 3/3/3, stirrups #4 @15.
CKT_DrawSpan* new_span(unsigned char support = CVORN_Support::TYPE_C, const char* name = "B1") {
    auto* span = new CKT_DrawSpan;
    span->set_name(name);
    span->set_Length_C2C(600);
    span->set_dimension(40, 70);
    span->get_support_LD().set(support, nullptr, support == CVORN_Support::TYPE_C ? 60 : 30, 70);
    span->set_UpColumn_Width_L(0);
    span->set_rebars(0, 0, k8, 4, 4, 4);
    span->set_rebars(1, 0, k8, 3, 3, 3);
    for (auto& core : span->get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, k4, 15);
    return span;
}

// A drawing of n spans on supports of one kind, the right end the same.
std::unique_ptr<CKT_DrawBeams> new_drawing(int n, unsigned char support) {
    auto drawing = std::make_unique<CKT_DrawBeams>();
    drawing->set_UpColumn_Width_R(0);
    for (int i = 0; i < n; ++i) drawing->add_record(new_span(support, ("B" + std::to_string(i + 1)).c_str()));
    drawing->get_support_RD().set(support, nullptr, support == CVORN_Support::TYPE_C ? 60 : 30, 70);
    return drawing;
}

std::vector<long> counts(const CKT_DrawSpan& span, int face, int layer) {
    return {span.get_rebar(face, layer, 0), span.get_rebar(face, layer, 1), span.get_rebar(face, layer, 2)};
}

// A building with 2F's girder B1 and a beam sheet holding the drawing of
// it; the model folder a temporary folder.
struct Drawn : beam_test::Model {
    vorn_test::TempDir dir;
    CKT_DrawBeams* drawing = nullptr;
    CKT_DrawSheet_Beam* sheet = nullptr;
    CKT_Beam_RC* b1 = nullptr;
    Drawn() {
        b1 = girder_2f();
        complete();
        vorn_test::use_model_folder(*building, dir);
        sheet = new CKT_DrawSheet_Beam;
        sheet->set_name("p-1");
        drawing = new CKT_DrawBeams;
        drawing->set_name("2F B1");
        drawing->set_floor_start(building->get_floor("2F"), 1);
        auto* span = new_span();
        span->set_model_name("B1");
        drawing->add_record(span);
        drawing->get_support_RD().set(CVORN_Support::TYPE_C, nullptr, 60, 70);
        EXPECT_EQ(sheet->add_record(drawing), 1);
        building->get_DrawCtl_Beam()->add_record(sheet);
        building->get_DrawCtl_Beam()->relate_DrawSpan_2_BeamRC();
    }
    CKT_DrawSpan* span() { return drawing->get_DrawSpan(0); }
    CKT_DrawCtl_Beam& control() { return *building->get_DrawCtl_Beam(); }
};

}  // namespace

// ---- span check --------------------------------------------------------------------------------

// The audit of a drawn span on the beam it stands for: a failed design is NG
// with its reason, side bars under the beam's Al are NG (2 x 2 #4 = 5.07 <
// 17.68 cm2, 2 x 7 #4 = 17.74 holds it); NG3 of the span check counts them.
TEST(SpanCheck, AuditMarksSpansShortOfTheirBeams) {
    struct Case {
        const char* what;
        bool failed;
        long side_bars;  // a face
        const char* ng;  // the sheet's text; "" when OK
    };
    const Case cases[] = {
        {"side bars meet Al", false, 7, ""},
        {"side bars under Al", false, 2, "NG腰筋不足"},
        {"design failed", true, 7, "NG設計失敗"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drawn d;
        d.b1->init_rebars();
        if (c.failed) d.b1->begin_design(1);
        ASSERT_NE(d.b1->get_rebar(), nullptr);
        d.b1->get_rebar()->md_Al = 17.68;
        if (c.failed) d.b1->set_status_text("failure in torsion design: 剪扭應力 41.81 > 33.26, 斷面不足");
        d.span()->get_rebar().ml_Torsion_Size = k4;
        d.span()->get_rebar().ml_Torsion_Num = c.side_bars;
        CString shown;
        const CString why = vorn::beam_drawings::span_audit(*d.span(), &shown);
        EXPECT_EQ(shown, CString(c.ng)) << why.GetString();
        CString text;
        ASSERT_EQ(d.control().check_spans(&text), 1);
        const bool ok = *c.ng == 0;
        EXPECT_NE(text.Find(ok ? "NG3 數目= 0 OK" : "NG3 數目= 1 ***"), -1) << text.GetString();
        if (ok) continue;
        EXPECT_NE(why.Find("2F B1"), -1) << why.GetString();
        EXPECT_NE(why.Find(c.failed ? "斷面不足" : "5.07 < 17.68"), -1) << why.GetString();
    }
}

// NG lists name a span once: spans of one name (a floor group's drawings of
// several stories) make one line, each reason once, in the order first met.
TEST(SpanCheck, NgSpansAreListedOnceAName) {
    const struct {
        std::vector<std::pair<CString, CString>> spans;
        std::vector<std::string> lines;
    } cases[] = {
        {{}, {}},
        {{{"(2~3)GX01", "NG 2F B1 設計失敗: a"}, {"(2~3)GX01", "NG 2F B1 設計失敗: a; NG 3F B1 設計失敗: b"},
          {"(2~3)GY01", "NG 腰筋不足"}, {"(2~3)GX01", "NG 3F B1 設計失敗: b"}},
         {"(2~3)GX01: NG 2F B1 設計失敗: a; NG 3F B1 設計失敗: b", "(2~3)GY01: NG 腰筋不足"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines;
        for (const CString& line : vorn::beam_drawings::ng_spans_once_a_name(c.spans)) lines.push_back(line.str());
        EXPECT_EQ(lines, c.lines);
    }
}

TEST(SpanCheck, NoDrawingWritesNothing) {
    beam_test::Model m;
    vorn_test::TempDir dir;
    vorn_test::use_model_folder(*m.building, dir);
    CString text = "kept";
    EXPECT_EQ(m.building->get_DrawCtl_Beam()->check_spans(&text), 0);
    EXPECT_EQ(text, CString("kept"));
    EXPECT_EQ(m.building->get_DrawCtl_Beam()->check_spans(nullptr), 0);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "tmp_Beam_Plot.txt"));
}

TEST(SpanCheck, CountsListsAndTheReportInTheModelFolder) {
    Drawn d;
    // A second drawing: a span without stirrups (NG1) whose second top
    // layer holds more than the first at the middle (NG2).
    auto* other = new CKT_DrawBeams;
    other->set_floor_start(d.building->get_floor("2F"), 1);
    auto* bad = new_span(CVORN_Support::TYPE_C, "2F X9");
    for (auto& core : bad->get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup();
    bad->set_rebars(0, 1, k8, 0, 5, 0);
    other->add_record(bad);
    ASSERT_EQ(d.sheet->add_record(other), 1);

    std::vector<CKT_DrawSpan*> all, ng1, ng2;
    d.control().check_spans(all, ng1, ng2);
    EXPECT_EQ(all.size(), 2u);
    ASSERT_EQ(ng1.size(), 1u);
    ASSERT_EQ(ng2.size(), 1u);
    EXPECT_EQ(ng1[0], bad);
    EXPECT_EQ(ng2[0], bad);

    CString text = "log\n";
    EXPECT_EQ(d.control().check_spans(&text), 1);
    const std::string s = text.str();
    EXPECT_EQ(s.rfind("log\n圖紙數目= 1\n連續梁數= 2\n梁跨數目= 2\nNG1 數目= 1 ***\nNG2 數目= 1 ***\n", 0), 0u) << s;
    EXPECT_NE(s.find("\nNG1: 尚無配筋之梁跨數目= 1\n序號 圖紙       樓群        編號名稱   對應梁跨\n" +
                     std::string(60, '=') + "\n   1    1 "),
              std::string::npos)
        << s;
    EXPECT_NE(s.find("\nNG2: 主筋太多,雙層無法容納之梁跨數目= 1\n"), std::string::npos) << s;

    // Without a text: the file goes to the model folder, not the current one.
    const auto cwd_file = std::filesystem::current_path() / "tmp_Beam_Plot.txt";
    const bool was_there = std::filesystem::exists(cwd_file);
    EXPECT_EQ(d.control().check_spans(nullptr), 1);
    const std::string path = d.dir.file("tmp_Beam_Plot.txt");
    EXPECT_EQ(d.control().check_spans_path(), CString(path.c_str()));
    const std::string file = vorn_test::read_bytes(path);
    EXPECT_EQ(file.rfind("Data File: ", 0), 0u);
    EXPECT_NE(file.find(s.substr(4)), std::string::npos);
    EXPECT_EQ(std::filesystem::exists(cwd_file), was_there);
}

TEST(SpanCheck, AllGoodSaysOK) {
    Drawn d;
    CString text;
    d.control().check_spans(&text);
    EXPECT_NE(text.str().find("NG1 數目= 0 OK\nNG2 數目= 0 OK\n"), std::string::npos) << text.str();
}

// ---- drawing comparison ----------------------------------------------------------------------------

TEST(DrawingComparison, PairsSameNamedSpansOnCommonFloors) {
    beam_test::Model m;
    CKT_Floor* f3 = m.building->get_floor("3F");
    CKT_Floor* f2 = m.building->get_floor("2F");
    CKT_Floor* f1 = m.building->get_floor("1F");
    // Existing: a drawing over 3F and 2F with spans A, A, B (A twice: a
    // new span pairs with one of them, the first, never with both).
    auto* sheet = new CKT_DrawSheet_Beam;
    auto* old = new CKT_DrawBeams;
    old->set_floor_start(f3, 2);
    old->add_record(new_span(CVORN_Support::TYPE_C, "A"));
    old->add_record(new_span(CVORN_Support::TYPE_C, "A"));
    old->add_record(new_span(CVORN_Support::TYPE_C, "B"));
    sheet->add_record(old);
    m.building->get_DrawCtl_Beam()->add_record(sheet);

    auto fresh = std::make_unique<CKT_DrawBeams>();
    fresh->add_record(new_span(CVORN_Support::TYPE_C, "A"));
    fresh->add_record(new_span(CVORN_Support::TYPE_C, "C"));
    std::vector<CKT_DrawBeams*> drawings = {fresh.get()};
    std::vector<CVORN_T_Object<CKT_DrawSpan*, CKT_DrawSpan*>> pairs;
    std::vector<CKT_DrawBeams*> touched;

    struct Case {
        std::vector<CKT_Floor*> floors;
        long mode, option;
        bool greater;  // the new span carries more bars
        size_t pairs;
    } cases[] = {
        {{f2, f1}, 0, 0, false, 1},  // {3F, 2F} and {2F, 1F} share 2F
        {{f1}, 0, 0, false, 0},      // no floor in common
        {{f2}, 1, 0, false, 0},      // mode 1: the new span is not greater
        {{f2}, 1, 0, true, 1},       // ... now it is
        {{f2}, 2, 0, true, 0},       // mode 2: the existing one is not greater
        {{f2}, 1, 1, false, 1},      // an option other than 0 and 2 pairs as mode 0
        {{f2}, 5, 0, true, 0},       // any other mode pairs nothing
    };
    for (const Case& c : cases) {
        fresh->get_DrawSpan(0)->set_rebars(0, 0, k8, 4, c.greater ? 5 : 4, 4);
        std::vector<std::vector<CKT_Floor*>> floors = {c.floors};
        m.building->get_DrawCtl_Beam()->compare_DrawBeams(static_cast<_EditOption::mode>(c.mode), c.option, floors,
                                                          drawings, pairs, touched);
        EXPECT_EQ(pairs.size(), c.pairs) << c.mode << " " << c.option;
        EXPECT_EQ(touched.size(), c.pairs ? 1u : 0u);
        for (const auto& p : pairs) {
            EXPECT_EQ(p.mo_B, fresh->get_DrawSpan(0));
            EXPECT_EQ(p.mo_A, old->get_DrawSpan(0));
        }
        if (!touched.empty()) {
            EXPECT_EQ(touched[0], old);
        }
    }
}

// A numbered building: two drawings of the same groups on the same floors.
// A file of both, the second with one span edited, pairs each span with the
// one at its place, and the edit is the only span a "take the larger" read
// changes.
TEST(DrawingComparison, NumberedDrawingsPairOneToOneByPlace) {
    beam_test::Model m;
    CKT_Floor* f3 = m.building->get_floor("3F");
    auto* sheet = new CKT_DrawSheet_Beam;
    CKT_DrawBeams* old[2];
    for (auto*& d : old) {
        d = new CKT_DrawBeams;
        d->set_floor_start(f3, 2);
        d->add_record(new_span(CVORN_Support::TYPE_C, "GX01"));
        d->add_record(new_span(CVORN_Support::TYPE_C, "GX02"));
        sheet->add_record(d);
    }
    m.building->get_DrawCtl_Beam()->add_record(sheet);
    std::unique_ptr<CKT_DrawBeams> fresh[2];
    for (auto& d : fresh) {
        d = std::make_unique<CKT_DrawBeams>();
        d->add_record(new_span(CVORN_Support::TYPE_C, "GX01"));
        d->add_record(new_span(CVORN_Support::TYPE_C, "GX02"));
    }
    fresh[1]->get_DrawSpan(1)->set_rebars(1, 0, k8, 3, 5, 3);
    std::vector<CKT_DrawBeams*> drawings = {fresh[0].get(), fresh[1].get()};
    std::vector<std::vector<CKT_Floor*>> floors = {{f3}, {f3}};
    std::vector<CVORN_T_Object<CKT_DrawSpan*, CKT_DrawSpan*>> pairs;
    std::vector<CKT_DrawBeams*> touched;
    auto* control = m.building->get_DrawCtl_Beam();
    control->compare_DrawBeams(static_cast<_EditOption::mode>(0), 0, floors, drawings, pairs, touched);
    ASSERT_EQ(pairs.size(), 4u);
    std::vector<CKT_DrawSpan*> answered;
    for (const auto& p : pairs) answered.push_back(p.mo_A);
    // Which existing drawing lies first on the sheet decides which new
    // drawing it answers; each existing span answers once.
    std::sort(answered.begin(), answered.end());
    EXPECT_EQ(std::unique(answered.begin(), answered.end()), answered.end());
    for (const auto& p : pairs) {
        EXPECT_EQ(p.mo_A->get_name(), p.mo_B->get_name());
        EXPECT_EQ(p.mo_A->get_DrawBeams()->get_DrawSpan(0) == p.mo_A,
                  p.mo_B->get_DrawBeams()->get_DrawSpan(0) == p.mo_B);
    }
    EXPECT_EQ(touched.size(), 2u);
    control->compare_DrawBeams(static_cast<_EditOption::mode>(1), 0, floors, drawings, pairs, touched);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].mo_B, fresh[1]->get_DrawSpan(1));
    EXPECT_EQ(pairs[0].mo_A->get_name(), CString("GX02"));
    EXPECT_EQ(touched.size(), 1u);
}

// ---- validation ------------------------------------------------------------------------------------

TEST(SpanValidate, MainBarsStirrupsAndNumbering) {
    Drawn d;
    CKT_Floor& floor = d.story("2F");
    floor.get_mpParameter_RC_Beam()->set_Stirrup_Max_LR(15);
    floor.get_mpParameter_RC_Beam()->set_Stirrup_Max_M(20);
    CKT_DrawSpan& span = *d.span();
    // Requirements met: 4 #8 = 20.27 top, 3 #8 = 15.20 bottom, Av/s of
    // #4 @15 = 2 x 1.267 / 15 = 0.1689.
    auto meet = [&] {
        for (auto& core : span.get_rebar().mo_Core) {
            core.md_As_Top = 20.0;
            core.md_As_Bot = 15.0;
            core.md_Av_s = 0.15;
            core.mo_Stirrup = CVORN_Stirrup(1, k4, 15);
        }
    };
    meet();
    CString report = "x";
    EXPECT_EQ(span.validate(report, 1, 1, 1, 0, 0, 0), 0);
    EXPECT_EQ(report, CString("x"));

    // Left top provided 9.9 against 10.0 (two #8 = 10.13: requirement 10.03).
    span.set_rebars(0, 0, k8, 2, 4, 4);
    span.get_rebar().mo_Core[0].md_As_Top = 2 * REBAR_AREA(k8) + 0.1;
    EXPECT_EQ(span.validate(report, 1, 0, 0, 0.2, 0, 0), 0);
    report = "";
    EXPECT_EQ(span.validate(report, 1, 0, 0, 0.0, 0, 0), 1);
    EXPECT_NE(report.str().find("1.左主筋上層用量: NG, 實用量(10.134) < 需求量(10.234)\n"), std::string::npos)
        << report.str();
    EXPECT_EQ(report.str().rfind("圖紙: p-1  配筋: 2F B1  梁跨: B1:\n\n", 0), 0u) << report.str();
    EXPECT_EQ(report.str().substr(report.str().size() - 101), std::string(100, '-') + "\n");

    // A zero requirement is always NG, on either face; the stirrup lines
    // number from 1 again; spacing 16 against 15 passes with tolerance 1.
    meet();
    span.set_rebars(0, 0, k8, 4, 4, 4);
    span.get_rebar().mo_Core[1].md_As_Top = 0.0;
    span.get_rebar().mo_Core[2].md_As_Bot = 0.0;
    span.get_rebar().mo_Core[0].mo_Stirrup = CVORN_Stirrup(1, k4, 16);
    report = "";
    EXPECT_EQ(span.validate(report, 1, 1, 1, 0, 0, 1), 2);
    EXPECT_NE(report.str().find("1.中主筋上層用量: NG, 設計需求量為0\n2.右主筋下層用量: NG, 設計需求量為0\n\n"),
              std::string::npos)
        << report.str();
    span.get_rebar().mo_Core[0].mo_Stirrup = CVORN_Stirrup(1, k4, 16.5);
    report = "";
    EXPECT_EQ(span.validate(report, 1, 1, 1, 0, 0, 1), 3);
    EXPECT_NE(report.str().find("1.左箍筋間距: NG,間距太大,實配間距(16) > 樓層參數間距上限(15)\n"), std::string::npos)
        << report.str();
    // Amounts: #4 @16.5 gives 0.154 against 0.16 (NG), a zero need NG.
    span.get_rebar().mo_Core[0].md_Av_s = 0.16;
    span.get_rebar().mo_Core[2].md_Av_s = 0.0;
    report = "";
    EXPECT_EQ(span.validate(report, 0, 1, 0, 0, 0, 0), 2);
    EXPECT_NE(report.str().find("1.左箍筋用量: NG, 實用量(0.154) < 需求量(0.160)\n2.右箍筋用量: NG, 設計需求量為0\n"),
              std::string::npos)
        << report.str();
    // Torsion counts: the stirrups must carry Avtt/s (Av/s + 2·At/s·f), not Av/s
    // alone. #4 @16.5 (0.154) passes an Av/s of 0.10 but not an Avtt/s of 0.20;
    // an Avtt/s below Av/s (a record holding Av/s only) leaves Av/s the need.
    struct Need { double av, avtt; bool ok; const char* line; };
    const Need needs[] = {
        {0.10, 0.0, true, ""},
        {0.10, 0.20, false, "1.左箍筋用量: NG, 實用量(0.154) < 需求量(0.200)\n"},
        {0.16, 0.05, false, "1.左箍筋用量: NG, 實用量(0.154) < 需求量(0.160)\n"},
        {0.10, 0.15, true, ""},
    };
    for (const Need& n : needs) {
        for (auto& core : span.get_rebar().mo_Core) core.md_Av_s = 0.05, core.md_Avtt_s = 0.0;
        span.get_rebar().mo_Core[0].md_Av_s = n.av;
        span.get_rebar().mo_Core[0].md_Avtt_s = n.avtt;
        for (auto& core : span.get_rebar().mo_Core) core.mo_Stirrup = CVORN_Stirrup(1, k4, 16.5);
        report = "";
        EXPECT_EQ(span.validate(report, 0, 1, 0, 0, 0, 0), n.ok ? 0 : 1) << n.av << " " << n.avtt << report.str();
        if (!n.ok) { EXPECT_NE(report.str().find(n.line), std::string::npos) << report.str(); }
    }
}

TEST(SpanValidate, WithoutRelatedBeamOnlyMainBars) {
    auto drawing = new_drawing(1, CVORN_Support::TYPE_C);
    CKT_DrawSpan& span = *drawing->get_DrawSpan(0);
    for (auto& core : span.get_rebar().mo_Core) {
        core.md_As_Top = 20.0;
        core.md_As_Bot = 15.0;
        core.md_Av_s = 0.0;  // would be NG with a floor
    }
    CString report;
    EXPECT_EQ(span.validate(report, 1, 1, 1, 0, 0, 0), 0);
    EXPECT_TRUE(report.IsEmpty());
}

// ---- rebar rules -----------------------------------------------------------------------------------

TEST(RebarRules, Rule434) {
    CRebarRule_DrawSpan_434 rule;
    rule.ml_N = 2;
    struct Case {
        long L, M, R, inner_M;
        int broken;
    } cases[] = {
        {4, 3, 4, 2, 1},  // n, n-1, n with two inner bars at the middle
        {4, 3, 4, 1, 0},  // too few inner bars
        {4, 2, 4, 2, 0},  // not one bar short
        {4, 3, 5, 2, 0},  // ends differ
        {4, 4, 4, 2, 0},
    };
    for (const Case& c : cases) {
        auto drawing = new_drawing(1, CVORN_Support::TYPE_C);
        CKT_DrawSpan& span = *drawing->get_DrawSpan(0);
        span.set_rebars(0, 0, k8, c.L, c.M, c.R);
        span.set_rebars(0, 1, k8, 0, c.inner_M, 0);
        CString report;
        EXPECT_EQ(span.RebarRule_compare(&rule, "", report), c.broken) << c.L << c.M << c.R << c.inner_M;
        EXPECT_EQ(span.RebarRule_edit(&rule), c.broken);
        if (c.broken) {
            EXPECT_EQ(counts(span, 0, 0), (std::vector<long>{4, 4, 4}));
            EXPECT_EQ(span.RebarRule_compare(&rule, "", report), 0);
        }
        EXPECT_TRUE(report.IsEmpty());
    }
    rule.mb_Active = 0;
    auto drawing = new_drawing(1, CVORN_Support::TYPE_C);
    drawing->get_DrawSpan(0)->set_rebars(0, 0, k8, 4, 3, 4);
    drawing->get_DrawSpan(0)->set_rebars(0, 1, k8, 0, 2, 0);
    CString report;
    EXPECT_EQ(drawing->get_DrawSpan(0)->RebarRule_compare(&rule, "", report), 0);
    EXPECT_EQ(drawing->get_DrawSpan(0)->RebarRule_edit(&rule), 0);
}

TEST(RebarRules, GirderEndTopAtLeastBottomLessOneTenth) {
    CRebarRule_DrawSpan_Girder_EndNegAs_Greater rule;
    struct Case {
        unsigned char support;
        long top_L, bottom_L, top_R, bottom_R;
        int broken;
        long top_L_after, top_R_after;
    } cases[] = {
        {CVORN_Support::TYPE_C, 3, 4, 4, 4, 1, 4, 4},  // 3 x 5.07 + 0.1 < 4 x 5.07 at L
        {CVORN_Support::TYPE_C, 4, 4, 2, 5, 1, 4, 5},  // at R
        {CVORN_Support::TYPE_C, 4, 4, 4, 4, 0, 4, 4},  // equal areas keep the rule
        {CVORN_Support::TYPE_B, 3, 4, 3, 4, 0, 3, 3},  // a beam: not a girder's rule
    };
    for (const Case& c : cases) {
        auto drawing = new_drawing(1, c.support);
        CKT_DrawSpan& span = *drawing->get_DrawSpan(0);
        span.set_rebars(0, 0, k8, c.top_L, 4, c.top_R);
        span.set_rebars(1, 0, k8, c.bottom_L, 3, c.bottom_R);
        CString report;
        EXPECT_EQ(span.RebarRule_compare(&rule, "", report), c.broken) << c.top_L << " " << c.top_R;
        EXPECT_EQ(span.RebarRule_edit(&rule), c.broken);
        EXPECT_EQ(span.get_rebar6(0, 0), c.top_L_after);
        EXPECT_EQ(span.get_rebar6(0, 2), c.top_R_after);
        EXPECT_EQ(span.RebarRule_compare(&rule, "", report), 0);
    }
}

// Layers of their own sizes: the top's area is each layer's own (3-#8 +
// 2-#6 = 15.2 + 5.73 = 20.93 cm2 over 4-#8 = 20.27 cm2 keeps the rule), and
// a face whose layers differ in size is not laid anew in one size: the rule
// stays broken and its check says so.
TEST(RebarRules, GirderEndTopOfLayersOfTheirOwnSizes) {
    CRebarRule_DrawSpan_Girder_EndNegAs_Greater rule;
    const long k6 = REBAR_ID("#6");
    auto drawing = new_drawing(1, CVORN_Support::TYPE_C);
    CKT_DrawSpan& span = *drawing->get_DrawSpan(0);
    span.set_rebars(0, 0, k8, 3, 3, 3);
    span.set_rebars(0, 1, k6, 2, 0, 2);
    span.set_rebars(1, 0, k8, 4, 3, 4);
    CString report;
    EXPECT_EQ(span.RebarRule_compare(&rule, "", report), 0);
    span.set_rebars(1, 0, k8, 5, 3, 4);
    EXPECT_EQ(span.RebarRule_compare(&rule, "", report), 1);
    const CKT_Beam_Rebar_Group before = span.get_rebar().mo_Core[0].mo_Group[0];
    EXPECT_EQ(span.RebarRule_edit(&rule), 0);
    EXPECT_EQ(span.get_rebar_id(0, 1), k6);
    EXPECT_TRUE(span.get_rebar().mo_Core[0].mo_Group[0] == before);
}

TEST(RebarRules, GirderMinimumCounts) {
    CRebarRule_DrawSpan_Girder_TLTRB1 big;
    big.md_Min_Width = 40;
    big.md_Min_Depth = 70;
    big.md_Min_Length = 540;
    big.ml_N = 5;
    CRebarRule_DrawSpan_Girder_345 beams;
    beams.ml_Type = 1;
    beams.ml_N = 4;
    struct Case {
        const CRebarRule* rule;
        unsigned char support;
        double width;
        int broken;
        std::vector<long> top, bottom;  // after the edit, all layers L, M, R
    } cases[] = {
        {&big, CVORN_Support::TYPE_C, 40, 1, {5, 4, 5}, {3, 5, 3}},
        {&big, CVORN_Support::TYPE_C, 39.4, 0, {4, 4, 4}, {3, 3, 3}},  // narrower than 40 - 0.5
        {&big, CVORN_Support::TYPE_B, 40, 0, {4, 4, 4}, {3, 3, 3}},    // not a girder
        {&beams, CVORN_Support::TYPE_B, 40, 1, {4, 4, 4}, {4, 4, 4}},
        {&beams, CVORN_Support::TYPE_C, 40, 0, {4, 4, 4}, {3, 3, 3}},  // a girder, rule for beams
    };
    for (const Case& c : cases) {
        auto drawing = new_drawing(1, c.support);
        CKT_DrawSpan& span = *drawing->get_DrawSpan(0);
        span.set_dimension(c.width, 70);
        CString report;
        EXPECT_EQ(span.RebarRule_compare(c.rule, "", report), c.broken) << c.rule->get_class_name();
        EXPECT_EQ(span.RebarRule_edit(c.rule), c.broken);
        EXPECT_EQ((std::vector<long>{span.get_rebar6(0, 0), span.get_rebar6(0, 1), span.get_rebar6(0, 2)}), c.top);
        EXPECT_EQ((std::vector<long>{span.get_rebar6(1, 0), span.get_rebar6(1, 1), span.get_rebar6(1, 2)}), c.bottom);
    }
}

TEST(RebarRules, BeamEndBarsComputed) {
    // compute_02 and compute_35 (tolerance 0.05): 8 #8 in the middle's
    // bottom, 40.54 cm²: top 0.20 x 40.54 / 5.067 = 1.6 -> 2; bottom 0.35
    // x 40.54 / 5.067 = 2.8 -> 3. 12 #8: 2.4 -> 3 and 4.2 -> 5.
    CRebarRule_DrawSpan_Beam_Adjust1 one;
    CRebarRule_DrawSpan_Beam_AdjustN many;
    const double a8 = REBAR_AREA(k8);
    EXPECT_EQ(one.compute_02(8 * a8, k8, 500, 0.05), 2);
    EXPECT_EQ(one.compute_35(8 * a8, k8, 0.05), 3);
    EXPECT_EQ(many.compute_02(12 * a8, k8, 0.05), 3);
    EXPECT_EQ(many.compute_35(12 * a8, k8, 0.05), 5);
    EXPECT_EQ(one.compute_02(8 * a8, k8, 0, 0.05), 0);  // no clear length
    EXPECT_EQ(one.compute_35(0.0, k8, 0.05), 0);
    EXPECT_EQ(one.compute_35(8 * a8, 99, 0.05), 0);  // not a bar of the table
    // 2.04 bars with tolerance 0.05 round down: 2, not 3.
    EXPECT_EQ(RebarRule_end_count(1.0, 2.04 * a8, k8, 0.05), 2);
    EXPECT_EQ(RebarRule_end_count(1.0, 2.06 * a8, k8, 0.05), 3);

    // A single beam span with 2 top and 2 bottom bars at its ends, 8 in
    // the middle's bottom: the bottom ends need 3.
    {
        auto drawing = new_drawing(1, CVORN_Support::TYPE_B);
        CKT_DrawSpan& span = *drawing->get_DrawSpan(0);
        span.set_rebars(0, 0, k8, 2, 2, 2);
        span.set_rebars(1, 0, k8, 2, 8, 2);
        CString report;
        EXPECT_EQ(span.RebarRule_compare(&one, "", report), 1);
        EXPECT_EQ(span.RebarRule_compare(&many, "", report), 0);  // no neighbour span
        EXPECT_EQ(span.RebarRule_edit(&one), 1);
        EXPECT_EQ(counts(span, 1, 0), (std::vector<long>{3, 8, 3}));
        EXPECT_EQ(counts(span, 0, 0), (std::vector<long>{2, 2, 2}));
        EXPECT_EQ(span.RebarRule_compare(&one, "", report), 0);
    }
    // Two beam spans: the first's left bottom below compute_35 breaks the
    // rule (no span before it); its right end follows the next span's 4
    // top bars.
    {
        auto drawing = new_drawing(2, CVORN_Support::TYPE_B);
        CKT_DrawSpan& first = *drawing->get_DrawSpan(0);
        CKT_DrawSpan& second = *drawing->get_DrawSpan(1);
        first.set_rebars(0, 0, k8, 2, 2, 2);
        first.set_rebars(1, 0, k8, 2, 8, 3);
        second.set_rebars(0, 0, k8, 4, 2, 2);
        second.set_rebars(1, 0, k8, 3, 3, 3);
        CString report;
        EXPECT_EQ(first.RebarRule_compare(&many, "", report), 1);
        EXPECT_EQ(first.RebarRule_compare(&one, "", report), 0);
        EXPECT_EQ(first.RebarRule_edit(&many), 1);
        EXPECT_EQ(counts(first, 0, 0), (std::vector<long>{2, 2, 4}));
        EXPECT_EQ(counts(first, 1, 0), (std::vector<long>{3, 8, 3}));
        EXPECT_EQ(first.RebarRule_compare(&many, "", report), 0);
    }
}

TEST(RebarRules, LayerPatternAndSizes) {
    CRebarRule_DrawSpan_Adjust_1Layer_LMR pattern;
    pattern.mb_Face[0] = 0;  // bottom only
    pattern.ml_Pattern[0] = 3, pattern.ml_Pattern[1] = 3, pattern.ml_Pattern[2] = 3;
    pattern.ml_Replace[0] = 4, pattern.ml_Replace[1] = 3, pattern.ml_Replace[2] = 4;
    auto drawing = new_drawing(1, CVORN_Support::TYPE_C);
    CKT_DrawSpan& span = *drawing->get_DrawSpan(0);
    span.set_rebars(0, 0, k8, 3, 3, 3);  // the top would match: switched off
    CString report;
    EXPECT_EQ(span.RebarRule_compare(&pattern, "", report), 1);
    EXPECT_EQ(span.RebarRule_edit(&pattern), 1);
    EXPECT_EQ(counts(span, 1, 0), (std::vector<long>{4, 3, 4}));
    EXPECT_EQ(counts(span, 0, 0), (std::vector<long>{3, 3, 3}));
    EXPECT_EQ(span.RebarRule_compare(&pattern, "", report), 0);

    CRebarRule_DrawSpan_RebarSizeNG sizes;
    EXPECT_EQ(span.RebarRule_compare(&sizes, "", report), 0);
    span.get_rebar().mo_Core[1].mo_Group[1].ml_Size = REBAR_ID("#7");
    EXPECT_EQ(span.RebarRule_compare(&sizes, "", report), 1);
    CVORN_Diagnostics::Capture capture;
    EXPECT_EQ(span.RebarRule_edit(&sizes), 0);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].text, CString("note: 需另以更改配筋-1改正之"));
    EXPECT_TRUE(report.IsEmpty());
}

TEST(RebarRules, DeepBeamSideSteelAndUnknownRules) {
    Drawn d;
    CKT_DrawSpan& span = *d.span();
    CRebarRule_DeepBeam_Shear_Avv deep;
    deep.md_Depth_Limit = 100;
    deep.md_Ratio = 0.0025;
    CString report;
    // Depth 70 below the limit: the span line, its model span and "not deep".
    EXPECT_EQ(span.RebarRule_compare(&deep, "  ", report), 0);
    EXPECT_NE(report.str().find(", 對應之模型跨:2F B1\n  h=70, 非深梁,不計算\n"), std::string::npos) << report.str();
    EXPECT_EQ(report.str().rfind("  繪圖跨: ", 0), 0u) << report.str();
    // 120 deep: Asv = 0.0025 x 40 x 15 / 2 = 0.75, Asb = 2 x 1.267 / 2 = 1.267: OK;
    // the middle at @40: Asv 2.0 > 1.267: NG.
    span.set_dimension(40, 120);
    span.get_rebar().mo_Core[1].mo_Stirrup = CVORN_Stirrup(1, k4, 40);
    report = "";
    EXPECT_EQ(span.RebarRule_compare(&deep, "", report), 1);
    EXPECT_NE(report.str().find("左區每側: Asv=0.00250 x 40 x 15/2 = 0.7500 採用: #4  Asb = 1.2670 ...OK \n"),
              std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("中區每側: Asv=0.00250 x 40 x 40/2 = 2.0000 採用: #4  Asb = 1.2670 ...NG \n"),
              std::string::npos)
        << report.str();
    span.get_rebar().mo_Core[1].mo_Stirrup = CVORN_Stirrup(1, k4, 15);
    report = "";
    EXPECT_EQ(span.RebarRule_compare(&deep, "", report), 0);

    // The deep beam rule cannot be applied; an unknown rule is neither.
    CVORN_Error::Capture errors;
    CRebarRule unknown;
    EXPECT_EQ(span.RebarRule_edit(&deep), 0);
    EXPECT_EQ(span.RebarRule_compare(&unknown, "", report), 0);
    EXPECT_EQ(span.RebarRule_edit(&unknown), 0);
    ASSERT_EQ(errors.reports().size(), 3u);
    EXPECT_EQ(errors.reports()[0].function, CString("CKT_DrawSpan::RebarRule_edit"));
    EXPECT_EQ(errors.reports()[1].function, CString("CKT_DrawSpan::RebarRule_compare"));
    EXPECT_EQ(errors.reports()[1].text, CString("undefined"));
}
