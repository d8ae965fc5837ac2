// The RC beam's rebar texts, its drawn span's rebar and the elevation hooks
// that draw the beams framing in and the columns standing on it.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "CKT_Draw.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Frame.h"
#include "CKT_Parameter_RC.h"
#include "CKT_Structure_DisplayOption.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_fixtures.h"

using beam_test::Model;
using beam_test::give_bars;

namespace {

struct Shown {
    CString text;
    MKT_Vector3d at;
    long placement;
};
std::vector<Shown> g_shown;

void collect(void* record) {
    auto* text = static_cast<CKT_String*>(record);
    g_shown.push_back({text->get_string(), text->get_plane().get_origin(), text->get_placement()});
}

// A beam of 2F with a frame, and the display options in force while it
// lives.
struct FramedBeam {
    explicit FramedBeam(Model& m) {
        beam = m.beam("2F", "B1", 0, 0, 300, 0);
        m.complete();
        std::map<CKT_Beam*, double> degrees;
        beam->update_frame(frames, degrees);
        beam->cal_FrameDirection();
        saved = CVORN_DisplayOption::mp_Active;
        CVORN_DisplayOption::mp_Active = &options;
        saved_type = CKT_Structure_DisplayOption::mn_Beam_Rebar_Type;
        g_shown.clear();
    }
    ~FramedBeam() {
        CVORN_DisplayOption::mp_Active = saved;
        CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = saved_type;
        for (CKT_Frame* f : frames) delete f;
    }
    CKT_Beam_RC* beam = nullptr;
    std::vector<CKT_Frame*> frames;
    CKT_Structure_DisplayOption options;
    CVORN_DisplayOption* saved = nullptr;
    long saved_type = 0;
};

}  // namespace

// The areas of each station read along the beam at the station: the top
// steel above the beam's outline, the bottom and shear steel under it (the
// torsion steel too where there is any), never strung across the beam.
TEST(BeamRCRebarTexts, StationAreasStandAtTheirStationsAboveAndBelowTheBeam) {
    Model m;
    FramedBeam f(m);
    *f.beam->get_Loc_array() = {0, 100, 200, 300};
    f.beam->mo_Extreme_Program.assign(4, CKT_Beam_Section_Rebar_Extreme());
    f.beam->mo_Extreme_Program[2].md_Ast = 12.5;
    f.beam->mo_Extreme_Program[2].md_Asb = 6.25;
    f.beam->mo_Extreme_Program[2].md_Av_s = 0.07;
    f.beam->mo_Extreme_Program[3].md_At_s = 0.02;
    CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 0;
    f.beam->disp_rebar(collect);
    ASSERT_EQ(g_shown.size(), 4u * 2u);
    const double h = CKT_Beam_RC::mo_String_Rebar.get_text_height();
    double b = 0, depth = 0;
    f.beam->get_bh(b, depth);
    const double clear = b / 2 + 0.3 * h;
    const double positions[4] = {10, 90, 200, 300};
    for (int k = 0; k < 4; ++k) {
        const Shown& top = g_shown[2 * k];
        const Shown& below = g_shown[2 * k + 1];
        EXPECT_DOUBLE_EQ(top.at.x, positions[k]) << k;
        EXPECT_DOUBLE_EQ(below.at.x, positions[k]) << k;
        EXPECT_DOUBLE_EQ(top.at.y, clear) << k;
        EXPECT_DOUBLE_EQ(below.at.y, -clear) << k;
        EXPECT_EQ(top.placement, 4);    // centred, standing on its point
        EXPECT_EQ(below.placement, 6);  // centred, hanging from it
    }
    EXPECT_EQ(g_shown[4].text, "12.50");
    EXPECT_EQ(g_shown[5].text, "6.25\n0.070");
    EXPECT_EQ(g_shown[7].text, "0.00\n0.000\n0.020");

    // More records than stations: those beyond are not shown.
    f.beam->mo_Extreme_Program.resize(6);
    g_shown.clear();
    f.beam->disp_rebar(collect);
    EXPECT_EQ(g_shown.size(), 4u * 2u);

    // The three sections at 0.166 L, L / 2, L - 0.166 L, with the titles
    // beyond the right end in the rows of the values.
    f.options.mbBeam_Rebar_Title = 1;
    f.beam->mo_Extreme_Program_LMR.assign(3, CKT_Beam_Section_Rebar_Extreme());
    CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 1;
    g_shown.clear();
    f.beam->disp_rebar(collect);
    ASSERT_EQ(g_shown.size(), 2u + 6u);
    EXPECT_EQ(g_shown[0].text, "Top");
    EXPECT_EQ(g_shown[1].text, "Btm\nAv/s\nTor");
    EXPECT_DOUBLE_EQ(g_shown[0].at.x, 300 + 3 * h);
    EXPECT_DOUBLE_EQ(g_shown[2].at.x, 0.166 * 300);
    EXPECT_DOUBLE_EQ(g_shown[4].at.x, 150);
    EXPECT_DOUBLE_EQ(g_shown[6].at.x, 300 - 0.166 * 300);

    // Type 3 shows nothing, nor does a beam without frame.
    CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 3;
    g_shown.clear();
    f.beam->disp_rebar(collect);
    EXPECT_TRUE(g_shown.empty());
    auto* loose = m.beam("2F", "B9", 0, 500, 300, 500);
    loose->mo_Extreme_Program.resize(2);
    CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 0;
    loose->disp_rebar(collect);
    EXPECT_TRUE(g_shown.empty());
}

TEST(BeamRCRebarTexts, DrawnBarsOfEqualSectionsShowTheStirrupInTheMiddleOnly) {
    Model m;
    FramedBeam f(m);
    CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 4;
    f.beam->disp_rebar(collect);
    EXPECT_TRUE(g_shown.empty());  // neither drawn nor designed
    CKT_DrawSpan span;
    for (CKT_Beam_Section_Rebar_Core& c : span.get_rebar().mo_Core) give_bars(c, 4, 3);
    f.beam->add_record(&span);
    f.beam->disp_rebar(collect);
    ASSERT_EQ(g_shown.size(), 3u);
    const CString stirrup = span.get_rebar().mo_Core[1].mo_Stirrup.inq_text();
    EXPECT_EQ(g_shown[0].text, "4-#7\n.\n3-#7");
    EXPECT_EQ(g_shown[1].text, "4-#7\n" + stirrup + "\n3-#7\n" + f.beam->get_Display_Name()->get_string() + " 配筋圖");
    EXPECT_EQ(g_shown[2].text, "4-#7\n.\n3-#7");
    EXPECT_EQ(g_shown[0].placement, 2);
    EXPECT_EQ(g_shown[1].placement, 5);
    EXPECT_EQ(g_shown[2].placement, 8);
    const double h = CKT_Beam_RC::mo_String_Rebar.get_text_height();
    EXPECT_DOUBLE_EQ(g_shown[0].at.x, 2 * h);
    EXPECT_DOUBLE_EQ(g_shown[2].at.x, 300 - 2 * h);

    // A left section unlike the others: every section shows its stirrup.
    give_bars(span.get_rebar().mo_Core[0], 6, 3);
    g_shown.clear();
    f.beam->disp_rebar(collect);
    ASSERT_EQ(g_shown.size(), 3u);
    EXPECT_EQ(g_shown[2].text, "4-#7\n" + stirrup + "\n3-#7");
    f.beam->record_notify1(1, &span);
}

// Designed but not yet drawn: the label shows the bars the design chose,
// each section as three lines (top bars, stirrups, bottom bars), left to
// right whichever way the beam runs; a drawn span then wins.
TEST(BeamRCRebarTexts, DesignedBarsShowUntilADrawingShowsTheBeam) {
    Model m;
    FramedBeam f(m);
    CKT_Structure_DisplayOption::mn_Beam_Rebar_Type = 4;
    CVORN_MemberRebar_BeamRC* designed = f.beam->get_MemberRebar();
    ASSERT_NE(designed, nullptr);
    give_bars(designed->mo_Core[0], 6, 3);
    give_bars(designed->mo_Core[1], 2, 3);
    give_bars(designed->mo_Core[2], 5, 3);
    const CString stirrup = designed->mo_Core[0].mo_Stirrup.inq_text();
    ASSERT_FALSE(stirrup.IsEmpty());
    f.beam->disp_rebar(collect);
    ASSERT_EQ(g_shown.size(), 3u);
    const CString left = g_shown[0].text, right = g_shown[2].text;
    const bool i_left = f.beam->inq_FrameDirection() != 0;
    EXPECT_EQ(i_left ? left : right, "6-#7\n" + stirrup + "\n3-#7");
    EXPECT_EQ(i_left ? right : left, "5-#7\n" + designed->mo_Core[2].mo_Stirrup.inq_text() + "\n3-#7");
    EXPECT_TRUE(g_shown[1].text.Find("2-#7\n") == 0) << g_shown[1].text.GetString();
    // The name line says whose bars these are: the beam's own design.
    EXPECT_TRUE(g_shown[1].text.Find("\n" + f.beam->get_Display_Name()->get_string() + " 設計") > 0)
        << g_shown[1].text.GetString();

    CKT_DrawSpan span;
    for (CKT_Beam_Section_Rebar_Core& c : span.get_rebar().mo_Core) give_bars(c, 4, 3);
    f.beam->add_record(&span);
    g_shown.clear();
    f.beam->disp_rebar(collect);
    ASSERT_EQ(g_shown.size(), 3u);
    EXPECT_EQ(g_shown[0].text, "4-#7\n.\n3-#7");
    EXPECT_TRUE(g_shown[1].text.Find(" 配筋圖") > 0) << g_shown[1].text.GetString();
    f.beam->record_notify1(1, &span);
}

TEST(BeamRCDrawnSpan, RebarOfTheDrawnSpanAndOfADrawingOfTheBeam) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 300, 0);
    double top[3], bottom[3], stir[3];
    CString top_text[3], bottom_text[3], stir_text[3];
    top[0] = 9;
    top_text[0] = "x";
    beam->inq_rebar_DrawSpan(top, bottom, stir, top_text, bottom_text, stir_text);
    EXPECT_EQ(top[0], 0.0);
    EXPECT_TRUE(top_text[0].IsEmpty());

    give_bars(*beam->get_rebar_design_012(0), 5, 2);
    beam->get_rebar_design_012(0)->md_As_Top = 19.35;
    beam->get_rebar_design_012(2)->md_Avtt_s = 0.12;
    // No drawn span: a drawing takes the beam's own rebar, reversed for a
    // beam against its frame.
    CKT_DrawSpan drawn;
    beam->set_FrameDirection(1);
    EXPECT_EQ(beam->get_DrawSpan_data(drawn), 1);
    EXPECT_EQ(drawn.get_rebar().mo_Core[0].mo_Group[0].inq_count(), 5);
    EXPECT_EQ(drawn.is_ready_rebar(1), 1);
    beam->set_FrameDirection(0);
    beam->get_DrawSpan_data(drawn);
    EXPECT_EQ(drawn.get_rebar().mo_Core[2].mo_Group[0].inq_count(), 5);
    EXPECT_EQ(drawn.get_rebar().mo_Core[0].mo_Group[0].inq_count(), 0);
    beam->set_FrameDirection(1);

    CKT_DrawSpan span;
    EXPECT_EQ(span.is_ready_rebar(1), 0);
    give_bars(span.get_rebar().mo_Core[0], 4, 3);
    span.get_rebar().mo_Core[0].mo_Group[0].ml_Num[1] = 2;
    beam->add_record(&span);
    beam->inq_rebar_DrawSpan(top, bottom, stir, top_text, bottom_text, stir_text);
    EXPECT_EQ(top[0], 19.35);
    EXPECT_EQ(stir[2], 0.12);
    EXPECT_EQ(top_text[0], "4-#7,2-#7");
    EXPECT_EQ(bottom_text[0], "3-#7");
    EXPECT_EQ(stir_text[0], span.get_rebar().mo_Core[0].mo_Stirrup.inq_text());

    // With a linked span a drawing copies its rebar; a beam without group
    // is reported.
    CVORN_Error::Capture capture;
    beam->get_DrawSpan_data(drawn);
    EXPECT_EQ(drawn.get_rebar().mo_Core[0].mo_Group[0].inq_count(), 6);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.reports()[0].line, 887);
    beam->record_notify1(1, &span);
}

TEST(BeamRCElevation, SectionsOfTheLargestRCBeamFramingIntoEachMiddleJoint) {
    Model m;
    auto* girder = m.beam("2F", "G1", 0, 0, 600, 0);
    m.beam("2F", "B2", 250, 0, 250, 500, 30, 60);
    m.beam("2F", "B3", 250, 0, 250, -400, 35, 50);
    m.beam<CKT_Beam_ST>("2F", "S1", 250, 0, 400, -400, 50, 90);  // steel: not drawn
    m.beam("2F", "B4", 450, 0, 450, 300, 25, 45);
    girder->get_middle_joints() = {m.joint(250, 0, m.top("2F")), m.joint(450, 0, m.top("2F")),
                                   m.joint(0, 900, m.top("2F"))};
    CKT_Draw draw;
    draw.push_attribute(3);
    girder->draw_beam_section_along_girder(1, 100, 400, 1.0, &draw);
    const auto& p = draw.get_primitives();
    ASSERT_EQ(p.size(), 2u);  // the joint without beams gets nothing
    EXPECT_EQ(p[0].kind, CKT_Draw::KIND_RECTX);
    EXPECT_EQ(p[0].flag, 1);
    EXPECT_EQ(p[0].attribute, 3);
    // 35 wide (B3), 60 deep (B2), centred 250 + 100 from the left end.
    EXPECT_DOUBLE_EQ(p[0].points[0].x, 332.5);
    EXPECT_DOUBLE_EQ(p[0].points[0].y, 340.0);
    EXPECT_DOUBLE_EQ(p[0].points[1].x, 367.5);
    EXPECT_DOUBLE_EQ(p[0].points[1].y, 400.0);
    EXPECT_DOUBLE_EQ(p[1].points[0].x, 537.5);
    EXPECT_DOUBLE_EQ(p[1].points[0].y, 355.0);
}

TEST(BeamRCElevation, ColumnsStandingOnTheBeamRiseWithABreakMark) {
    Model m;
    auto* girder = m.beam("2F", "G1", 0, 0, 900, 0);
    m.column("3F", 300, 0, 40, 60);       // stands on the beam, 60 along it
    m.column("3F", 600, 0, 40, 60, 90);   // turned: 40 along the beam
    m.column("3F", 800, 0, 40, 40);
    m.column("2F", 800, 0, 40, 40);       // a column below: not standing on it
    const double z = m.top("2F");
    girder->get_middle_joints() = {m.joint(300, 0, z), m.joint(600, 0, z), m.joint(800, 0, z)};
    CKT_DrawBeams_Parameters& p = m.building->get_DrawCtl_Beam()->get_Parameters();
    p.md_Column_Extension = 50;
    p.md_Cutting_Wave_W = 36;
    p.md_Cutting_Wave_H = 12;
    p.md_Cutting_Extension = 30;
    CKT_Draw draw;
    girder->draw_Supported_Column_InBetween(0, 100, 400, 1.0, &draw);
    const auto& d = draw.get_primitives();
    ASSERT_EQ(d.size(), 6u);
    // 60 wide at 300 + 100: faces at 370 and 430 from 400 up to 450.
    EXPECT_EQ(d[0].kind, CKT_Draw::KIND_SEG);
    EXPECT_DOUBLE_EQ(d[0].points[0].x, 370);
    EXPECT_DOUBLE_EQ(d[0].points[0].y, 400);
    EXPECT_DOUBLE_EQ(d[0].points[1].y, 450);
    EXPECT_DOUBLE_EQ(d[1].points[0].x, 430);
    ASSERT_EQ(d[2].kind, CKT_Draw::KIND_PLY);
    const std::vector<MKT_Vector2d> mark{{340, 450}, {382, 450}, {382, 462}, {418, 438}, {418, 450}, {460, 450}};
    ASSERT_EQ(d[2].points.size(), mark.size());
    for (size_t i = 0; i < mark.size(); ++i) {
        EXPECT_NEAR(d[2].points[i].x, mark[i].x, 1e-9) << i;
        EXPECT_NEAR(d[2].points[i].y, mark[i].y, 1e-9) << i;
    }
    // The turned column: 40 along the beam.
    EXPECT_NEAR(d[3].points[0].x, 680, 1e-9);
    EXPECT_NEAR(d[4].points[0].x, 720, 1e-9);
}

TEST(BeamRCDrawnSpan, DataCheckReportsSectionsWhoseDrawnBarsFallShort) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 300, 0);
    CKT_DrawSpan span;
    for (CKT_Beam_Section_Rebar_Core& c : span.get_rebar().mo_Core) give_bars(c, 3, 3);
    CKT_Beam_Section_Rebar_Core& left = span.get_rebar().mo_Core[0];
    left.mo_Group[0].ml_Size = CKT_Parameter_RC::BAR_8;
    left.mo_Group[0].set_count(2);
    const double provided = 2 * REBAR_AREA(CKT_Parameter_RC::BAR_8);
    ASSERT_NEAR(provided, 10.14, 0.01);
    beam->add_record(&span);
    CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    const double saved = ctl->md_Round_Threshold;
    struct Case {
        double threshold, required;
        int ok;
    } cases[] = {
        {0.05, 10.4, 0},                                            // 10.14 + 0.25 = 10.39 < 10.4
        {0.10, 10.4, 1},                                            // 10.14 + 0.51 = 10.65
        {0.05, provided + 0.05 * REBAR_AREA(CKT_Parameter_RC::BAR_8), 1},  // exactly the allowance
    };
    for (const Case& c : cases) {
        ctl->md_Round_Threshold = c.threshold;
        left.md_As_Top = c.required;
        CString report;
        EXPECT_EQ(beam->validate_data(0, nullptr, report), c.ok) << c.threshold << " " << c.required;
        if (!c.ok) {
            CString line;
            line.Format("左主筋實配量(%.3lf) < 需求量(%.3lf)\n", provided, 10.4);
            EXPECT_EQ(report, line);
        }
    }
    // The right section's bottom falls short too; a short beam says so first.
    ctl->md_Round_Threshold = 0.05;
    span.get_rebar().mo_Core[2].md_As_Bot = 20.0;
    auto* shortie = m.beam("2F", "B2", 0, 100, 3, 100);
    shortie->add_record(&span);
    CString report;
    EXPECT_EQ(shortie->validate_data(0, nullptr, report), 0);
    EXPECT_EQ(report.Find("梁長極短,3.0"), 0);
    EXPECT_NE(report.Find("右主筋實配量"), -1);
    ctl->md_Round_Threshold = saved;
    beam->record_notify1(1, &span);
    shortie->record_notify1(1, &span);
}
