// An RC beam of a small building designed from its S3D forces: the beam
// gathers its section, settings, stations and every combination of every
// force file, designs, and keeps the design and its bars.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CKT_Beam_RC.h"
#include "CKT_Building.h"
#include "CKT_Column_RC.h"
#include "CKT_Database_Channel.h"
#include "CKT_DrawBeams.h"
#include "CKT_DrawCtl_Beam.h"
#include "CKT_DrawSheet_Beam.h"
#include "CKT_DrawSpan.h"
#include "CKT_Floor.h"
#include "CKT_Group_Beam.h"
#include "CKT_Group_BeamCtl.h"
#include "CKT_ForceFile.h"
#include "CKT_ForceFile_QUBEX.h"
#include "CKT_LoadingCombination.h"
#include "CKT_Frame_Section_Rectangle.h"
#include "CKT_Material.h"
#include "CVORN_ForceID.h"
#include "MessageService.h"
#include "beam_fixtures.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_design.h"
#include "golden.h"
#include "s3d_forces.h"
#include "temp_dir.h"

namespace {

// U1 = 1.2 D + 1.6 L (tonf, m) at 0, 3 and 6 m: M3 −16, +12, −16 tf·m and
// V2 12, 0.56, −12 tf.
std::string forces(double dead_end_moment) {
    char dead[64];
    std::snprintf(dead, sizeof dead, "%g", dead_end_moment);
    const std::string d = dead;
    return "[Load Combinations]\nbasic.names = D L\ndead.names = D\nlive.names = L\ncombo.title = U\n"
           "combo.start = 1\ncombo.stop = 1\nU1 = 1.2 1.6\n\n[BEAM FORCES]\nLoc = 3\n\n[COLUMN FORCES]\nLoc = 2\n\n"
           "[BEAM FORCES.2F]\n"
           "B1.D.0 = 0, " + d + ", 6, 0, 0, 0, 0\n"
           "B1.D.1 = 3, 6, 0.3, 0, 0, 0, 0\n"
           "B1.D.2 = 6, " + d + ", -6, 0, 0, 0, 0\n"
           "B1.L.0 = 0, -4, 3, 0, 0, 0, 0\n"
           "B1.L.1 = 3, 3, 0.125, 0, 0, 0, 0\n"
           "B1.L.2 = 6, -4, -3, 0, 0, 0, 0\n";
}

// Story 2F (320, over 1F) of the beam fixtures' model: columns 50 × 50 at
// x 0 and 600 and beam B1 (40 × 60) between their tops; fc' 280, fy 4200,
// fys 2800; tonf and m.
struct beam_fixture {
    vorn_test::TempDir dir;
    beam_test::Model model;
    CKT_Building* building = model.building.get();
    CKT_Beam_RC* beam = nullptr;

    beam_fixture() {
        vorn::MessageService::get().reset();
        beam = model.girder_2f();
        model.complete();
        vorn_test::use_model_folder(*building, dir);
    }
    void attach(const char* name, const std::string& text) { vorn_test::attach_s3d_text(*building, dir, name, text); }
};

// A drawing named name of one span drawn for B1 (40 x 60, 600 long, between
// columns 50 wide) from story over one story, on a new sheet of the
// building's beam drawings, linked to its beams and taken as changed.
CKT_DrawSpan* draw_b1(CKT_Building& building, CKT_Floor* story, const char* name) {
    CKT_DrawCtl_Beam* control = building.get_DrawCtl_Beam();
    auto* sheet = new CKT_DrawSheet_Beam;
    sheet->set_name("p-1");
    auto* drawing = new CKT_DrawBeams;
    drawing->set_name(name);
    drawing->set_floor_start(story, 1);
    drawing->get_support_RD().init("C", "50", "50");
    auto* span = new CKT_DrawSpan;
    span->set_model_name("B1");
    span->set_dimension(40, 60);
    span->set_Length_C2C(600);
    span->get_support_LD().init("C", "50", "50");
    drawing->add_record(span);
    EXPECT_EQ(sheet->add_record(drawing), 1);
    control->add_record(sheet);
    control->relate_DrawSpan_2_BeamRC();
    control->set_changed_members(1);
    return span;
}

}  // namespace

TEST(BeamDesignFromForces, NonDuctileBeamKeepsItsDesign) {
    beam_fixture f;
    ASSERT_NE(f.beam, nullptr);
    f.attach("f1.s3d", forces(-8));
    CString text;
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    const vorn::beam_design::BeamDesignSummary* d = f.beam->inq_design();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->method, 1);
    const CKT_Beam_Section_Rebar_Extreme* s = f.beam->mo_Extreme_LMR;
    EXPECT_EQ(f.beam->get_design_method(nullptr), 1);
    // d = 60 − (4 + 1.27 + 2.222/2) = 53.62; As,min = 14/4200 · 40 · 53.62
    // = 7.149. Ends: Mu 1.6e6, Rn = 15.458, As = 8.169; middle Mu 1.2e6
    // needs 6.07, raised to As,min.
    EXPECT_NEAR(d->As_Min, 7.149, 1e-3);
    EXPECT_NEAR(s[0].md_Ast, 8.169, 0.01);
    EXPECT_NEAR(s[2].md_Ast, 8.169, 0.01);
    EXPECT_NEAR(s[1].md_Asb, 7.149, 1e-3);
    // The by-combination records and the section extremes are kept once, in
    // the beam's record; the whole design takes them back from there.
    EXPECT_TRUE(d->Rebar_ByForce.empty());
    vorn::beam_design::BeamDesign whole;
    ASSERT_EQ(f.beam->whole_design(whole), 1);
    ASSERT_EQ(whole.Rebar_ByForce.size(), 3u);
    EXPECT_NEAR(whole.Rebar_ByForce[2].md_Ast, 8.169, 0.01);
    ASSERT_EQ(whole.Extreme_Stations.size(), 3u);
    EXPECT_EQ(whole.Extreme_LMR[0].md_Ast, s[0].md_Ast);
    EXPECT_EQ(whole.Extreme_LMR[1].md_Asb, s[1].md_Asb);
    // Ends: Vu 12 000 is above φVc/2 = 7 133 but below φVc: the least
    // steel 3.5 b/fyt = 0.05, s = d/2 = 26.81; 3 #7 on top (8.169/3.871).
    EXPECT_NEAR(s[0].md_Avtt_s, 0.05, 1e-9);
    EXPECT_NEAR(s[0].md_s, 26.81, 1e-9);
    EXPECT_EQ(d->rebar.mo_Core[0].mo_Group[0].inq_count(), 3);
    // The beam's record keeps the design.
    CKT_Beam_RC& b = *f.beam;
    EXPECT_NEAR(b.mo_Extreme_LMR[0].md_Ast, 8.169, 0.01);
    EXPECT_NEAR(b.md_As_Min[1], 7.149, 1e-3);
    EXPECT_EQ(b.ml_Fail_Moment, 0);
    ASSERT_EQ(b.mo_Extreme_Stations.size(), 3u);
    ASSERT_NE(b.get_pRebar_byforce(0, 0, 2), nullptr);
    EXPECT_NEAR(b.get_pRebar_byforce(0, 0, 2)->md_Ast, 8.169, 0.01);
    ASSERT_NE(b.get_rebar(), nullptr);
    EXPECT_EQ(b.get_rebar()->mo_Core[0].mo_Group[0].inq_count(), d->rebar.mo_Core[0].mo_Group[0].inq_count());
    EXPECT_EQ(b.is_designed(), 1);
    // The first core holds bars.
    EXPECT_GT(d->rebar.mo_Core[0].mo_Group[0].inq_count(), 0);
    EXPECT_GT(d->rebar.mo_Core[0].mo_Stirrup.md_Spacing, 0.0f);
    // Ductile: the beam spans between two columns, a girder.
    ASSERT_TRUE(f.beam->is_girder());
    ASSERT_EQ(f.beam->design(2, text), 1) << text.str();
    EXPECT_EQ(f.beam->inq_design()->method, 2);
    EXPECT_EQ(f.beam->get_design_method(nullptr), 2);
    EXPECT_GT(f.beam->inq_design()->seismic.Shear_Seismic_CCW, 0.0);
    EXPECT_DOUBLE_EQ(b.md_Shear_Seismic_CCW, f.beam->inq_design()->seismic.Shear_Seismic_CCW);
    EXPECT_EQ(b.mo_Vp_CW.size(), 3u);
    // The gravity shears of the ends come from the dead and live loads.
    EXPECT_GT(f.beam->inq_design()->seismic.Vu_CCW_I, f.beam->inq_design()->seismic.Shear_Seismic_CCW);
}

// Bars a step after the design changed (here the right end takes 4+4+4+4
// #7 top over its 2 bottom bars, as bars made alike across a support may)
// are checked again on the beam's own forces: the end's εt falls below
// 0.004, so bars go to its pressed face until it holds; the report prints
// the bars the beam holds. Bars the design checked are not checked again.
TEST(BeamDesignFromForces, BarsAStepChangedAreCheckedAgain) {
    beam_fixture f;
    f.attach("f1.s3d", forces(-8));
    CString text;
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    EXPECT_EQ(f.beam->check_bars_again("相鄰跨配筋一致", text), 0);
    CKT_Beam_Section_Rebar_Core& right = f.beam->get_rebar()->mo_Core[2];
    const double required = right.md_As_Top;
    right.mo_Group[0].set_count(16);
    right.cal_longitude_rebar_multi_layerTB(0, 4);
    right.md_As_Top = required;
    const vorn::beam_design::BeamDesignSummary* d = f.beam->inq_design();
    ASSERT_NE(d, nullptr);
    vorn::beam_design::FaceCheck faces[3][2];
    EXPECT_EQ(vorn::beam_design::check_section_bars(d->input, f.beam->get_rebar()->mo_Core, faces), 0);
    EXPECT_LT(faces[2][0].et, 0.004);
    ASSERT_EQ(f.beam->check_bars_again("相鄰跨配筋一致", text), 2) << text.str();
    EXPECT_EQ(vorn::beam_design::check_section_bars(d->input, f.beam->get_rebar()->mo_Core, faces), 1);
    EXPECT_GE(faces[2][0].et, 0.004);
    EXPECT_GE(faces[2][0].phiMn, faces[2][0].Mu);
    EXPECT_GT(right.mo_Group[1].inq_count(), d->rebar.mo_Core[2].mo_Group[1].inq_count());
    EXPECT_EQ(right.md_As_Top, required);
    EXPECT_EQ(f.beam->ml_Fail_Moment, 0);
    EXPECT_TRUE(f.beam->get_status_text().IsEmpty());
    // The report prints the bars held: 4 + 4 + 4 + 4 on the right.
    std::string report;
    f.beam->output_report(report);
    EXPECT_NE(report.find("   3- #7    2- #7   4- #7\n   0- #7    0- #7   4- #7\n"), std::string::npos) << report;
}

// The bars a drawing gives a beam after its design are checked on the
// beam's own design as every step that changes bars: B1 (40 × 60, #7, Mu
// −16 tf·m at its ends) drawn with "2.1 配筋先歸零" off keeps bars set by hand
// at its right end where they carry more, 4+4+4+4 #7 top over 2 #7: εt
// falls below 0.004, so the drawing takes bottom bars there until the end
// holds, and says so naming the beam; the beam's own bars stay. Bars that
// cannot be mended (5 layers of 6 #10 on top: the pressed face would need
// more than As,max) make the beam NG naming the step, the section, Mu and
// φMn, in its status (the NG file) and design message (its report), once.
TEST(BeamDesignFromForces, DrawnBarsAreCheckedOnTheBeamsOwnDesign) {
    beam_fixture f;
    f.attach("f1.s3d", forces(-8));
    CString text;
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    CKT_DrawCtl_Beam* control = f.building->get_DrawCtl_Beam();
    ASSERT_NE(control, nullptr);
    CKT_DrawSpan* span = draw_b1(*f.building, f.building->get_floor("2F"), "2F B1");
    const vorn::beam_design::BeamDesignSummary* d = f.beam->inq_design();
    ASSERT_NE(d, nullptr);
    CVORN_MemberRebar_BeamRC own;
    own.copy_rebar(*f.beam->get_rebar());

    // The beam's own bars drawn: nothing to check again.
    control->mb_Rebar_Reset = 1;
    span->update_rebar();
    EXPECT_TRUE(span->get_rebar().mo_Core[2].is_equal(own.mo_Core[2], 0));
    EXPECT_TRUE(control->take_bar_checks().IsEmpty());

    // Hand-set bars at the right end, kept with the reset switch off.
    const long bar7 = f.beam->get_rebar()->mo_Core[2].mo_Group[0].ml_Size;
    auto set_right = [&](long top_size, long per_layer, long layers, long bottom) {
        CKT_Beam_Section_Rebar_Core& right = span->get_rebar().mo_Core[2];
        right.mo_Group[0] = CKT_Beam_Rebar_Group();
        right.mo_Group[0].ml_Size = top_size;
        for (long k = 0; k < layers; ++k) right.mo_Group[0].ml_Num[k] = per_layer;
        right.mo_Group[1] = CKT_Beam_Rebar_Group();
        right.mo_Group[1].ml_Size = bar7;
        right.mo_Group[1].ml_Num[0] = bottom;
    };
    set_right(bar7, 4, 4, 2);
    vorn::beam_design::FaceCheck faces[3][2];
    EXPECT_EQ(vorn::beam_design::check_section_bars(d->input, span->get_rebar().mo_Core, faces), 0);
    EXPECT_LT(faces[2][0].et, 0.004);
    control->mb_Rebar_Reset = 0;
    EXPECT_EQ(span->update_rebar(), 1);
    const CKT_Beam_Section_Rebar_Core& right = span->get_rebar().mo_Core[2];
    EXPECT_EQ(right.mo_Group[0].inq_count(), 16);
    // By hand (docs/engineering.md): 2, 3, 4 bottom bars give εt 0.00314,
    // 0.00341, 0.00369; 5 give c 22.67, εt 0.00410.
    EXPECT_EQ(right.mo_Group[1].inq_count(), 5);
    EXPECT_EQ(vorn::beam_design::check_section_bars(d->input, span->get_rebar().mo_Core, faces), 1);
    EXPECT_NEAR(faces[2][0].c, 22.67, 0.01);
    EXPECT_NEAR(faces[2][0].et, 0.00410, 1e-5);
    EXPECT_GE(faces[2][0].phiMn, faces[2][0].Mu);
    std::string lines = control->take_bar_checks().str();
    EXPECT_NE(lines.find("2F, B1: 保留原配筋 (2.1 配筋先歸零 關閉)後 梁配筋圖"), std::string::npos) << lines;
    EXPECT_NE(lines.find("加筋"), std::string::npos) << lines;
    EXPECT_NE(lines.find("右端 上層筋 4-#7,4-#7,4-#7,4-#7"), std::string::npos) << lines;
    EXPECT_TRUE(f.beam->get_rebar()->mo_Core[2].is_equal(own.mo_Core[2], 0));
    EXPECT_EQ(f.beam->ml_Fail_Moment, 0);
    // Checked once: the next update keeps the bars and has nothing to say.
    EXPECT_EQ(span->update_rebar(), 0);
    EXPECT_TRUE(control->take_bar_checks().IsEmpty());

    // Bars that cannot be kept safe: NG naming the beam, once.
    const long bar10 = REBAR_ID("#10");
    ASSERT_GE(bar10, 0);
    set_right(bar10, 6, 5, 2);
    span->update_rebar();
    lines = control->take_bar_checks().str();
    EXPECT_NE(lines.find("2F, B1: NG: 保留原配筋 (2.1 配筋先歸零 關閉)後 右端 上層筋 6-#10,6-#10,6-#10,6-#10,6-#10 "
                         "φMn = "),
              std::string::npos)
        << lines;
    EXPECT_NE(lines.find("Mu = 16.000 tf-m"), std::string::npos) << lines;
    EXPECT_NE(lines.find("εt = "), std::string::npos) << lines;
    EXPECT_EQ(f.beam->ml_Fail_Moment, 1);
    EXPECT_NE(f.beam->get_status_text().str().find("NG: 保留原配筋"), std::string::npos);
    EXPECT_NE(f.beam->inq_design()->message.str().find("NG: 保留原配筋"), std::string::npos);
    span->update_rebar();
    EXPECT_EQ(f.beam->ml_Fail_Moment, 1);
}

// A drawn span of a numbering group is checked on every member, each in
// its own direction: B2 runs against B1 (its end I at B1's end J), so bars
// set by hand at the span's left end are B1's left end and B2's right end.
TEST(BeamDesignFromForces, DrawnGroupBarsAreCheckedOnEachMemberInItsDirection) {
    beam_fixture f;
    f.model.column("2F", 0, 800, 50, 50);
    f.model.column("2F", 600, 800, 50, 50);
    CKT_Beam_RC* b2 = f.model.beam("2F", "B2", 600, 800, 0, 800, 40, 60);
    b2->get_pFrame_Section()->set_pMaterial(f.model.c280());
    f.model.complete();
    std::string text2 = forces(-8);
    for (const char* row : {"B1.D.0", "B1.D.1", "B1.D.2", "B1.L.0", "B1.L.1", "B1.L.2"}) {
        const size_t at = text2.find(row);
        const std::string line = text2.substr(at, text2.find('\n', at) + 1 - at);
        text2 += "B2" + line.substr(2);
    }
    f.attach("f1.s3d", text2);
    CString text;
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    ASSERT_EQ(b2->design(1, text), 1) << text.str();
    CKT_Floor* story = f.building->get_floor("2F");
    auto* group = new CKT_Group_Beam;
    group->set_name("G1");
    story->add_record(group);
    f.beam->set_group(group, 0);
    b2->set_group(group, 1);
    CKT_DrawCtl_Beam* control = f.building->get_DrawCtl_Beam();
    CKT_DrawSpan* span = draw_b1(*f.building, story, "2F G1");
    std::vector<std::pair<CKT_Beam_RC*, bool>> served;
    span->get_Beam_RCs_directed(served, false);
    ASSERT_EQ(served.size(), 2u);
    for (const auto& [beam, reversed] : served) EXPECT_EQ(reversed, beam == b2) << beam->get_name().str();

    control->mb_Rebar_Reset = 1;
    span->update_rebar();
    control->take_bar_checks();
    // 4+4+4+4 #7 over 2 set by hand at the span's left end, kept.
    CKT_Beam_Section_Rebar_Core& left = span->get_rebar().mo_Core[0];
    const long bar7 = left.mo_Group[0].ml_Size;
    left.mo_Group[0] = CKT_Beam_Rebar_Group();
    left.mo_Group[0].ml_Size = bar7;
    for (long k = 0; k < 4; ++k) left.mo_Group[0].ml_Num[k] = 4;
    left.mo_Group[1] = CKT_Beam_Rebar_Group();
    left.mo_Group[1].ml_Size = bar7;
    left.mo_Group[1].ml_Num[0] = 2;
    control->mb_Rebar_Reset = 0;
    EXPECT_EQ(span->update_rebar(), 1);
    const std::string lines = control->take_bar_checks().str();
    EXPECT_NE(lines.find("2F, B1: 群組包絡、保留原配筋 (2.1 配筋先歸零 關閉)後 梁配筋圖"), std::string::npos) << lines;
    EXPECT_NE(lines.find("加筋 (bars added, each layer at its own depth): 左端 上層筋 4-#7,4-#7,4-#7,4-#7"),
              std::string::npos)
        << lines;
    // B2 then finds the span's left end held for B1, its own right end.
    vorn::beam_design::FaceCheck faces[3][2];
    for (CKT_Beam_RC* beam : {f.beam, b2}) {
        CKT_Beam_Section_Rebar_Core cores[3];
        for (int z = 0; z < 3; ++z) cores[z] = span->get_rebar().mo_Core[beam == b2 ? 2 - z : z];
        EXPECT_EQ(vorn::beam_design::check_section_bars(beam->inq_design()->input, cores, faces), 1) << beam->get_name().str();
        EXPECT_GE(faces[beam == b2 ? 2 : 0][0].et, 0.004);
    }
    EXPECT_EQ(span->get_rebar().mo_Core[0].mo_Group[1].inq_count(), 5);
    EXPECT_EQ(span->get_rebar().mo_Core[2].mo_Group[1].inq_count(), f.beam->get_rebar()->mo_Core[2].mo_Group[1].inq_count());
}

TEST(BeamDesignFromForces, EveryForceFileIsDesigned) {
    beam_fixture f;
    f.attach("f1.s3d", forces(-8));
    // The second file's dead load hogs more: U1 −18.4 tf·m at the ends.
    f.attach("f2.s3d", forces(-10));
    CString text;
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    const CKT_Beam_Section_Rebar_Extreme* s = f.beam->mo_Extreme_LMR;
    vorn::beam_design::BeamDesign whole;
    ASSERT_EQ(f.beam->whole_design(whole), 1);
    ASSERT_EQ(whole.Rebar_ByForce.size(), 6u);
    // The second file's records follow the first file's.
    EXPECT_EQ(whole.input.cases[3].file, 1);
    EXPECT_DOUBLE_EQ(whole.Rebar_ByForce[3].md_Ast, f.beam->get_pRebar_byforce(1, 0, 0)->md_Ast);
    // A third force file attached after the design: the record is laid out
    // for two, so the whole design takes none of it.
    f.attach("f3.s3d", forces(-8));
    ASSERT_EQ(f.beam->whole_design(whole), 1);
    EXPECT_TRUE(whole.Rebar_ByForce.empty());
    // The record's by-combination records cleared after the design: the
    // whole design has none, and the report is still written.
    f.beam->clear_rebars_byforce();
    ASSERT_EQ(f.beam->whole_design(whole), 1);
    EXPECT_TRUE(whole.Rebar_ByForce.empty());
    EXPECT_TRUE(whole.Extreme_Stations.empty());
    CString report;
    f.beam->output_report(report);
    EXPECT_FALSE(report.IsEmpty());
    const CVORN_ForceID& id = s[0].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AST];
    EXPECT_EQ(id.ml_File, 1);
    EXPECT_GT(s[0].md_Ast, 9.0);
}

TEST(BeamDesignFromForces, BeamsThatCannotBeDesignedSayWhy) {
    // No force file: the reader's reason, nothing designed.
    beam_fixture f;
    CString text;
    EXPECT_EQ(f.beam->design(1, text), 0);
    EXPECT_NE(text.str().find("無法設計:此桿件無內力資料 或 內力資料不完整"), std::string::npos) << text.str();
    EXPECT_EQ(f.beam->inq_design(), nullptr);
    // Another method: not designed here.
    EXPECT_EQ(f.beam->design(5, text), 0);
    // A section too small for its forces: NG naming the case.
    beam_fixture g;
    g.attach("f1.s3d", forces(-400));
    text = "";
    EXPECT_EQ(g.beam->design(1, text), 0);
    EXPECT_NE(text.str().find("U1"), std::string::npos) << text.str();
    ASSERT_NE(g.beam->inq_design(), nullptr);
    EXPECT_GT(g.beam->inq_design()->Fail_Moment, 0);
}

namespace {

// The report of a beam's last design, with every report option on or every
// one off (the active control's options are put back afterwards).
std::string report_of(CKT_Beam_RC& beam, bool all_on = true) {
    CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    const std::vector<int> kept = ctl->mo_Output_Option.mb_Options;
    ctl->mo_Output_Option.turn_all(all_on ? 1 : 0);
    // Every beam is written (the beam is in no group and unmarked).
    ctl->mo_Output_Option.mb_Options[0] = ctl->mo_Output_Option.mb_Options[1] = 0;
    CString out;
    EXPECT_EQ(beam.output_report(out), 1);
    ctl->mo_Output_Option.mb_Options = kept;
    return out.str();
}

// The report of the fixture's beam after a design by method.
std::string report(beam_fixture& f, long method, bool all_on) {
    CString text;
    EXPECT_EQ(f.beam->design(method, text), 1) << text.str();
    return report_of(*f.beam, all_on);
}

}  // namespace

TEST(BeamDesignReport, NonDuctileReportAllOptionsOnAndOff) {
    beam_fixture f;
    f.attach("f1.s3d", forces(-8));
    const std::string on = report(f, 1, true);
    // The hand-worked values of the beam show in the report.
    EXPECT_NE(on.find("Top As   8.17 (    U1)"), std::string::npos) << on;
    EXPECT_NE(on.find("Min As   7.15"), std::string::npos) << on;
    vorn_test::expect_golden("beam_design_report_method1_on.txt", on);
    // All off: the combination line and the side-bar lines only.
    const std::string off = report(f, 1, false);
    EXPECT_EQ(off.find("begin of beam"), std::string::npos);
    EXPECT_EQ(off.rfind(" Load Comb =", 0), 0u) << off;
    vorn_test::expect_golden("beam_design_report_method1_off.txt", off);
}

TEST(BeamDesignReport, DuctileReportAllOptionsOnAndOff) {
    beam_fixture f;
    f.attach("f1.s3d", forces(-8));
    const std::string on = report(f, 2, true);
    EXPECT_NE(on.find("核算seismic shear (耐震設計) 2F B1 :"), std::string::npos) << on;
    vorn_test::expect_golden("beam_design_report_method2_on.txt", on);
    vorn_test::expect_golden("beam_design_report_method2_off.txt", report(f, 2, false));
}

TEST(BeamDesignReport, UndesignedAndFailedBeams) {
    beam_fixture f;
    CString out;
    // No design yet: the two lines, the beam's name written as it is.
    f.beam->set_name("B%d");
    EXPECT_EQ(f.beam->output_report(out), 1);
    EXPECT_EQ(out.str(), "begin of beam = 2F B%d  "
                         "************************************************************************************\n"
                         "  chk#設計失敗\n");
    EXPECT_EQ(f.beam->output_to_file(nullptr), 0);
    // A failed design ends the report with its reason, and no bars.
    f.beam->set_name("B1");
    f.attach("f1.s3d", forces(-400));
    CString text;
    EXPECT_EQ(f.beam->design(1, text), 0);
    out = "";
    EXPECT_EQ(f.beam->output_report(out), 0);
    EXPECT_NE(out.str().find("非耐震設計 ***failure in moment design"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("nan"), std::string::npos);
    EXPECT_EQ(out.str().find("inf"), std::string::npos);
}

TEST(BeamDesignReport, ACopiedBeamReportsItsOwnLastDesign) {
    beam_fixture f;
    f.attach("f1.s3d", forces(-8));
    // A second beam of the story takes the designed girder (ductile: the
    // extremes before the bar rules are reported too).
    auto* copy = f.model.beam("2F", "B2", 0, 300, 600, 300, 40, 60);
    ASSERT_NE(copy, nullptr);
    CString text;
    ASSERT_EQ(f.beam->design(2, text), 1) << text.str();
    const std::string ductile = report_of(*f.beam);
    ASSERT_NE(ductile.find("核算seismic shear"), std::string::npos) << ductile;
    *copy = *f.beam;
    ASSERT_NE(copy->inq_design(), nullptr);
    EXPECT_NE(copy->inq_design(), f.beam->inq_design());
    EXPECT_EQ(report_of(*copy), ductile);
    // Designing either one again leaves the other's report as it was.
    ASSERT_EQ(f.beam->design(1, text), 1) << text.str();
    const std::string non_ductile = report_of(*f.beam);
    ASSERT_NE(non_ductile, ductile);
    EXPECT_EQ(report_of(*copy), ductile);
    // The copy designed on its own (its frame is its own: its report may
    // differ from the source's); the source designed again leaves it.
    ASSERT_EQ(copy->design(1, text), 1) << text.str();
    const std::string own = report_of(*copy);
    ASSERT_NE(own, ductile);
    ASSERT_EQ(f.beam->design(2, text), 1) << text.str();
    EXPECT_EQ(report_of(*f.beam), ductile);
    EXPECT_EQ(report_of(*copy), own);
    // Copied back, then the source deleted: the copy keeps its report.
    *copy = *f.beam;
    CRecord::del_record(f.beam);
    f.beam = nullptr;
    EXPECT_EQ(report_of(*copy), ductile);
    // A beam never designed copied over a designed one: no design left.
    auto* fresh = f.model.beam("2F", "B3", 0, 600, 600, 600, 40, 60);
    *copy = *fresh;
    EXPECT_EQ(copy->inq_design(), nullptr);
}

TEST(BeamDesignFromProgram, AmplifiesACopyAndReports) {
    beam_fixture f;
    CKT_Beam_RC& b = *f.beam;
    *b.get_Loc_array() = {0, 300, 600};
    b.mo_Extreme_Program.assign(3, CKT_Beam_Section_Rebar_Extreme());
    b.mo_Extreme_Program[0].md_Ast = b.mo_Extreme_Program[2].md_Ast = 9.0;
    b.mo_Extreme_Program[1].md_Asb = 8.0;
    for (int k : {0, 2}) b.mo_Extreme_Program[k].md_Avtt_s = b.mo_Extreme_Program[k].md_Av_s = 0.08;
    // The story scales the left top bars by 1.2.
    f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().set(0, 1.2);
    CString text;
    ASSERT_EQ(b.design(3, text), 1) << text.str();
    EXPECT_NEAR(b.mo_Extreme_LMR[0].md_Ast, 10.8, 1e-9);
    // Designed twice, amplified once each time: the rebar read stays.
    ASSERT_EQ(b.design(3, text), 1) << text.str();
    EXPECT_NEAR(b.mo_Extreme_LMR[0].md_Ast, 10.8, 1e-9);
    EXPECT_EQ(b.mo_Extreme_Program[0].md_Ast, 9.0);
    EXPECT_EQ(b.get_design_method(nullptr), 3);
    EXPECT_GT(b.get_rebar()->mo_Core[0].mo_Group[0].inq_count(), 0);
    for (bool on : {true, false})
        vorn_test::expect_golden(on ? "beam_design_report_method3_on.txt" : "beam_design_report_method3_off.txt",
                                 report_of(b, on));
    // No rebar from the program: the reason, no bars.
    b.mo_Extreme_Program.clear();
    EXPECT_EQ(b.design(3, text), 0);
    EXPECT_NE(text.str().find("skipped...無配筋資料 或 配筋資料不完整"), std::string::npos) << text.str();
}

// The program's steel of the three sections, as the beam groups compare
// it: the largest of each zone's stations, amplified by the story on a copy
// (twice asked, amplified once), and gathered again when the stations are
// read again.
TEST(BeamGroupsFromProgram, SectionExtremesOfTheProgramsSteel) {
    beam_fixture f;
    CKT_Beam_RC& b = *f.beam;
    *b.get_Loc_array() = {0, 300, 600};
    b.mo_Extreme_Program.assign(3, CKT_Beam_Section_Rebar_Extreme());
    b.mo_Extreme_Program[0].md_Ast = b.mo_Extreme_Program[2].md_Ast = 9.0;
    b.mo_Extreme_Program[1].md_Asb = 6.0;
    b.mo_Extreme_Program[0].md_Al = 1.5;
    for (int k : {0, 2}) b.mo_Extreme_Program[k].md_Avtt_s = b.mo_Extreme_Program[k].md_Av_s = 0.08;
    f.building->get_floor("2F")->get_Amplify_Rebar_Beam_RC().set(0, 1.2);
    double top = 0, bottom = 0, av_s = 0, al = 0;
    for (int twice = 0; twice < 2; ++twice) {
        b.analyzing_program_cal_section_extreme();
        // Left: 9.0 x 1.2 = 10.8 on top.
        ASSERT_EQ(b.inq_extreme_program(0, top, bottom, av_s, al), 1);
        EXPECT_NEAR(top, 10.8, 1e-9);
        EXPECT_NEAR(av_s, 0.08, 1e-9);
        EXPECT_NEAR(al, 1.5, 1e-9);
        ASSERT_EQ(b.inq_extreme_program(1, top, bottom, av_s, al), 1);
        EXPECT_NEAR(bottom, 6.0, 1e-9);
        ASSERT_EQ(b.inq_extreme_program(2, top, bottom, av_s, al), 1);
        EXPECT_NEAR(top, 9.0, 1e-9);
    }
    EXPECT_EQ(b.mo_Extreme_Program[0].md_Ast, 9.0);
    b.mo_Extreme_Program[2].md_Ast = 24.0;
    b.analyzing_program_cal_section_extreme();
    ASSERT_EQ(b.inq_extreme_program(2, top, bottom, av_s, al), 1);
    EXPECT_NEAR(top, 24.0, 1e-9);
    EXPECT_EQ(b.inq_extreme_program(3, top, bottom, av_s, al), 0);
    // No steel from the program: zeros.
    b.mo_Extreme_Program.clear();
    b.analyzing_program_cal_section_extreme();
    ASSERT_EQ(b.inq_extreme_program(0, top, bottom, av_s, al), 1);
    EXPECT_EQ(top, 0.0);
}

// Two girders alike but for the program's steel: an edge girder (9 / 6 cm²)
// and an inner one (24 / 14 cm²) make two groups; the same steel one.
TEST(BeamGroupsFromProgram, GirdersOfDifferentSteelStayApart) {
    beam_fixture f;
    f.model.column("2F", 0, 800, 50, 50);
    f.model.column("2F", 600, 800, 50, 50);
    CKT_Beam_RC* inner = f.model.beam("2F", "B2", 0, 800, 600, 800, 40, 60);
    ASSERT_NE(inner, nullptr);
    inner->get_pFrame_Section()->set_pMaterial(f.model.c280());
    f.model.complete();
    auto steel = [](CKT_Beam_RC& b, double ends, double middle) {
        *b.get_Loc_array() = {0, 300, 600};
        b.mo_Extreme_Program.assign(3, CKT_Beam_Section_Rebar_Extreme());
        b.mo_Extreme_Program[0].md_Ast = b.mo_Extreme_Program[2].md_Ast = ends;
        b.mo_Extreme_Program[1].md_Asb = middle;
    };
    ASSERT_EQ(f.beam->is_girder() != 0, inner->is_girder() != 0);
    CKT_Floor* story = f.building->get_floor("2F");
    struct Case {
        double ends, middle;
        int joins;
    } cases[] = {{24, 14, 0}, {9, 6, 1}, {11.5, 6, 1}, {11.6, 6, 0}};
    for (const Case& c : cases) {
        steel(*f.beam, 9, 6);
        steel(*inner, c.ends, c.middle);
        CKT_Group_BeamCtl ctl;
        auto* group = new CKT_Group_Beam;
        story->add_record(group);
        ASSERT_EQ(group->try_add_one(&ctl, f.beam), 1);
        EXPECT_EQ(group->try_add_one(&ctl, inner), c.joins) << c.ends << " / " << c.middle;
    }
}

// The torsion details list every combination of the file and every station
// (one not chosen for design says so), or, with the torsion check off, one
// line; the balanced steel takes the control's ρb factor.
TEST(BeamDesignReport, TorsionRowsAndTheControlsSettings) {
    beam_fixture f;
    std::string text = forces(-8);
    const std::string one = "combo.stop = 1\nU1 = 1.2 1.6\n";
    text.replace(text.find(one), one.size(), "combo.stop = 2\nU1 = 1.2 1.6\nU2 = 1.4 0\n");
    f.attach("f1.s3d", text);
    CKT_ForceFile* file = f.building->get_database_channel()->get_forcefile_array()[0];
    ASSERT_EQ(file->get_LoadingCombination_EQ_count(), 2);
    // Only U1 is chosen.
    file->get_LoadingCombination_EQ(0)->mb_Design = 1;
    file->get_LoadingCombination_EQ(1)->mb_Design = 0;
    CVORN_DesignCtl_BeamRC* ctl = CVORN_DesignCtl_BeamRC::get();
    const CVORN_DesignCtl_BeamRC kept = *ctl;
    std::string on = report(f, 1, true);
    const size_t block = on.find("RC梁扭力計算細項");
    ASSERT_NE(block, std::string::npos) << on;
    const std::string rows = on.substr(block);
    EXPECT_NE(rows.find(" U1- 0.00========\nOK Tu <= φ0.27√fc'Acp²/Pcp="), std::string::npos) << rows;
    EXPECT_NE(rows.find(" U2- 3.00========\n未設計 (此載重組合未選用)\n"), std::string::npos) << rows;
    EXPECT_NE(rows.find(" U2- 6.00========\n"), std::string::npos) << rows;
    // ρb = 0.028564 (docs/engineering.md), d = 53.62: As.bal = 0.028564 x
    // 0.75 x 40 x 53.62 = 45.948; with a factor of 0.5, 30.632.
    EXPECT_NE(on.find("As.bal=  45.948"), std::string::npos) << on;
    EXPECT_NE(on.find("ρb factor=0.750"), std::string::npos) << on;
    ctl->md_Rho_b_Factor = 0.5;
    ctl->mb_Torsion_Check_4_7_5 = 0;
    on = report(f, 1, true);
    *ctl = kept;
    EXPECT_NE(on.find("As.bal=  30.632"), std::string::npos) << on;
    EXPECT_NE(on.find("ρb factor=0.500"), std::string::npos) << on;
    EXPECT_NE(on.find("=======\n不檢討土木401-96 4.7.5\n"), std::string::npos) << on;
    EXPECT_EQ(on.find(" U1- 0.00========"), std::string::npos) << on;
}

TEST(BeamDesign, EffectiveDepthOfTheBeam) {
    beam_fixture f;
    // 60 − (4 bottom cover + 1.27 (#4) + 2.22/2 (#7, the top bar size)).
    EXPECT_NEAR(f.beam->get_d(), 53.62, 1e-2);
}
