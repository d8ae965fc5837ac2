// The design of one RC beam from its forces, on values: the hand-worked
// beams of docs/engineering.md ("RC beam sections", "Ductile girders")
// carried through flexure, least steel, shear, stirrup zones and rules,
// side bars and, for a girder, the 15.4.2 rules, probable moments, Ve and
// the hinge zones.
#include <gtest/gtest.h>

#include <cmath>

#include "CKT_Parameter_RC.h"
#include "CVORN_DesignCtl_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_design.h"
#include "beam_design_report.h"
#include "beam_ductile_shear.h"
#include "beam_rc_design.h"

namespace beam_design_test {

using vorn::beam_design::BeamDesign;
using vorn::beam_design::BeamDesignInput;
constexpr long BAR_4 = CKT_Parameter_RC::BAR_4, BAR_7 = CKT_Parameter_RC::BAR_7, BAR_8 = CKT_Parameter_RC::BAR_8;

namespace {

// 30 × 60, cover 4, #7 main, #4 stirrups, fc' 280, fy 4200, fys 2800:
// d' = 6.38, d = 53.62 (the "B30x60" beams of the section design example).
// L 600 between supports of 0 width, end zones of 150 cm; stations at 0,
// 300 and 600 of one combination: Mu −1.5e6, +1.5e6, −1.5e6 and Vu 20 000,
// 3 000, −20 000.
BeamDesignInput beam_30x60() {
    BeamDesignInput in;
    in.fc = 280;
    in.fy = 4200;
    in.fys = 2800;
    in.fyl = 2800;
    in.beta1 = 0.85;
    in.b = 30;
    in.h = 60;
    in.dP_top = in.dP_bot = 6.38;
    in.d = 53.62;
    in.rebar_top = in.rebar_bottom = BAR_7;
    in.stirrup = in.torsion = BAR_4;
    in.Av = 2 * REBAR_AREA(BAR_4);
    in.top_per_layer = in.bottom_per_layer = 5;
    in.L = 600;
    in.net_length = 600;
    in.end_length = 150;
    in.limit_end = 20;
    in.limit_middle = 15;
    in.x = {0, 300, 600};
    for (long z = 0; z < 3; ++z) {
        in.top_zone[z][0] = in.top_zone[z][1] = z;
        in.bottom_zone[z][0] = in.bottom_zone[z][1] = z;
    }
    const double Mu[3] = {-1500000, 1500000, -1500000}, Vu[3] = {20000, 3000, -20000};
    for (long k = 0; k < 3; ++k) in.cases.push_back({0, 0, k, "U1", in.x[k], Mu[k], Vu[k], 0});
    return in;
}

}  // namespace

TEST(BeamDesign, NonDuctileBeamFromItsForces) {
    const CVORN_DesignCtl_BeamRC ctl;
    BeamDesign out;
    ASSERT_EQ(vorn::beam_design::design_non_ductile(beam_30x60(), ctl, out), 1) << out.message.str();
    // As,min = 14/4200 · 30 · 53.62 = 5.362 (14/fy the larger ratio).
    EXPECT_NEAR(out.As_Min, 5.362, 1e-3);
    // Ends: top 7.73 by Mu, bottom raised to As,min (7.1); middle the other way.
    EXPECT_NEAR(out.Extreme_LMR[0].md_Ast, 7.73, 0.01);
    EXPECT_NEAR(out.Extreme_LMR[0].md_Asb, 5.362, 1e-3);
    EXPECT_NEAR(out.Extreme_LMR[1].md_Asb, 7.73, 0.01);
    EXPECT_NEAR(out.Extreme_LMR[1].md_Ast, 5.362, 1e-3);
    EXPECT_NEAR(out.Extreme_LMR[2].md_Ast, 7.73, 0.01);
    // #7 = 3.871 cm²: 7.73 takes 2 bars (1.997), As,min 2 bars as well.
    for (int z = 0; z < 3; ++z) {
        EXPECT_EQ(out.rebar.mo_Core[z].mo_Group[0].inq_count(), 2) << z;
        EXPECT_EQ(out.rebar.mo_Core[z].mo_Group[1].inq_count(), 2) << z;
    }
    // Shear: Vs = 12 400.6, Av/s = 0.0826 at both ends (the sign of Vu does
    // not matter), none needed in the middle (Vu < φVc/2); s = d/2 = 26.81.
    EXPECT_NEAR(out.Extreme_LMR[0].md_Av_s, 0.0826, 1e-4);
    EXPECT_NEAR(out.Extreme_LMR[2].md_Av_s, 0.0826, 1e-4);
    EXPECT_NEAR(out.Extreme_LMR[1].md_Av_s, 0.0, 1e-9);
    EXPECT_NEAR(out.Extreme_LMR[0].md_s, 26.81, 0.01);
    EXPECT_EQ(out.Extreme_LMR[0].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AV_S].ml_Loc, 0);
    EXPECT_EQ(out.Extreme_LMR[2].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AV_S].ml_Loc, 2);
    // #4 stirrups at 26 cm (whole cm), then the story's limits: 20 at the
    // ends, 15 in the middle.
    EXPECT_FLOAT_EQ(out.rebar.mo_Core[0].mo_Stirrup.md_Spacing, 20.0f);
    EXPECT_FLOAT_EQ(out.rebar.mo_Core[1].mo_Stirrup.md_Spacing, 15.0f);
    EXPECT_FLOAT_EQ(out.rebar.mo_Core[2].mo_Stirrup.md_Spacing, 20.0f);
    EXPECT_EQ(out.rebar.mo_Core[0].mo_Stirrup.ml_Size, BAR_4);
    // Stirrup zones: (0, 150, 450, 600), one station each.
    EXPECT_EQ(out.Stirrup_Type, 0);
    EXPECT_EQ(out.shear_zone[1][0], 1);
    EXPECT_EQ(out.shear_zone[1][1], 1);
    // No torsion, 60 < 90: no side bars; the torsion bar size is kept.
    EXPECT_EQ(out.rebar.ml_Torsion_Num, 0);
    EXPECT_EQ(out.rebar.ml_Torsion_Size, BAR_4);
    // One record per case, with its flexural and its shear steel.
    ASSERT_EQ(out.Rebar_ByForce.size(), 3u);
    EXPECT_NEAR(out.Rebar_ByForce[0].md_Ast, 7.73, 0.01);
    EXPECT_NEAR(out.Rebar_ByForce[0].md_Av_s, 0.0826, 1e-4);
}

TEST(BeamDesign, SwitchesOfTheDesignControl) {
    CVORN_DesignCtl_BeamRC ctl;
    BeamDesign out;
    // Longitudinal bars only: no stirrups designed.
    ctl.mb_Design_Stirrup = 0;
    ASSERT_EQ(vorn::beam_design::design_non_ductile(beam_30x60(), ctl, out), 1);
    EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 2);
    EXPECT_TRUE(out.Rebar_ByForce.empty());
    EXPECT_NEAR(out.Extreme_LMR[0].md_Av_s, 0.0, 1e-12);
    // Stirrups only: no bars.
    ctl.mb_Design_Stirrup = 1;
    ctl.mb_Design_Longitude = 0;
    ASSERT_EQ(vorn::beam_design::design_non_ductile(beam_30x60(), ctl, out), 1);
    EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 0);
    EXPECT_NEAR(out.Extreme_LMR[0].md_Av_s, 0.0826, 1e-4);
    // 7.2 with 7.3: the 4/3 rule instead of As,min for the left top, middle
    // bottom and right top: 4/3 · 7.73 = 10.31 > 5.362, so they keep 7.73;
    // the other three (7.4 off) take As,min.
    ctl.mb_Design_Longitude = 1;
    ctl.mb_As_Min_Check = 1;
    ctl.mb_As_Min_14_fy = 0;
    ASSERT_EQ(vorn::beam_design::design_non_ductile(beam_30x60(), ctl, out), 1);
    EXPECT_NEAR(out.Extreme_LMR[0].md_Ast, 7.73, 0.01);
    EXPECT_NEAR(out.Extreme_LMR[0].md_Asb, 5.362, 1e-3);
}

TEST(BeamDesign, FailuresNameTheCasesAndBadBeamsAreReported) {
    const CVORN_DesignCtl_BeamRC ctl;
    // Mu 12 000 000 in the middle is too much for 30 × 60 (As > 0.04 b d):
    // the pass goes on, the failure count and the message name the case.
    BeamDesignInput in = beam_30x60();
    in.cases[1].Mu = 12000000;
    BeamDesign out;
    EXPECT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 0);
    EXPECT_EQ(out.Fail_Moment, 1);
    EXPECT_NE(out.message.str().find("U1  station 2 (x = 300.0 cm)"), std::string::npos) << out.message.str();
    // A shear beyond the section stops at the first failed case.
    in = beam_30x60();
    in.cases[0].Vu = 200000;
    EXPECT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 0);
    EXPECT_EQ(out.Fail_Shear, 1);
    EXPECT_NE(out.message.str().find("failure in shear design"), std::string::npos);
    // No section, no length, no stations: NG with the reason, nothing
    // designed, no numbers from a division by zero.
    const struct {
        void (*spoil)(BeamDesignInput&);
        const char* reason;
    } bad[] = {
        {[](BeamDesignInput& b) { b.b = 0; }, "斷面尺寸"},
        {[](BeamDesignInput& b) { b.fc = 0; }, "材料強度"},
        {[](BeamDesignInput& b) { b.L = 0; }, "梁長度為 0"},
        {[](BeamDesignInput& b) { b.x.clear(); }, "no force data !"},
    };
    for (const auto& c : bad) {
        in = beam_30x60();
        c.spoil(in);
        EXPECT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 0) << c.reason;
        EXPECT_NE(out.message.str().find(c.reason), std::string::npos) << out.message.str();
        EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 0);
        EXPECT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out), 0) << c.reason;
    }
}

namespace {

// The worked girder of "Ductile girders": 35 × 60, d 53, d' 6.5, fc' 280,
// fy 4200, #8 main bars, #4 hoops, on 50 cm columns, c-c 650, Ln 600,
// Vw,I = 8 000, Vw,J = −7 000. Two combinations: U1 sags everywhere
// (Mu 3.0e6: 4 #8 bottom), U2 hogs a little (Mu −1.0e6, under As,min: 2 #8
// top), so the ends hold 2-#8 top and 4-#8 bottom.
BeamDesignInput girder_35x60() {
    BeamDesignInput in;
    in.fc = 280;
    in.fy = 4200;
    in.fys = in.fyl = 2800;
    in.beta1 = 0.85;
    in.b = 35;
    in.h = 60;
    in.d = 53;
    in.dP_top = in.dP_bot = 6.5;
    in.rebar_top = in.rebar_bottom = BAR_8;
    in.stirrup = in.torsion = BAR_4;
    in.Av = 2 * REBAR_AREA(BAR_4);
    in.top_per_layer = in.bottom_per_layer = 5;
    in.girder = true;
    in.L = 650;
    in.net_length = 600;
    in.wL = in.wR = in.wI = in.wJ = 50;
    in.end_length = 150;
    in.limit_end = 20;
    in.limit_middle = 20;
    in.x = {25, 325, 625};
    for (long z = 0; z < 3; ++z) {
        in.top_zone[z][0] = in.top_zone[z][1] = z;
        in.bottom_zone[z][0] = in.bottom_zone[z][1] = z;
    }
    for (long c = 0; c < 2; ++c)
        for (long k = 0; k < 3; ++k)
            in.cases.push_back({0, c, k, c == 0 ? "U1" : "U2", in.x[k], c == 0 ? 3000000.0 : -1000000.0,
                                k == 0 ? 8000.0 : k == 2 ? -7000.0 : 500.0, 0});
    in.Vw_I = 8000;
    in.Vw_J = -7000;
    in.Vg = {8000, 500, -7000};
    return in;
}

}  // namespace

TEST(BeamDesign, DuctileGirderProbableMomentsVeAndHingeZones) {
    const CVORN_DesignCtl_BeamRC ctl;
    BeamDesign out;
    ASSERT_EQ(vorn::beam_design::ductile_design(girder_35x60(), ctl, 1.0, 1.25, out), 1) << out.message.str();
    for (int z : {0, 2}) {
        EXPECT_EQ(out.rebar.mo_Core[z].mo_Group[0].inq_count(), 2) << z;
        EXPECT_EQ(out.rebar.mo_Core[z].mo_Group[1].inq_count(), 4) << z;
    }
    // Mpr: 2 647 688 with the top bars in tension, 5 078 239 with the
    // bottom; Ve = 7 725 927/600 = 12 876.5 both ways.
    EXPECT_NEAR(out.seismic.Mpr1_CCW, 2647688, 5);
    EXPECT_NEAR(out.seismic.Mpr2_CCW, 5078239, 5);
    EXPECT_NEAR(out.seismic.Mpr1_CW, 5078239, 5);
    EXPECT_NEAR(out.seismic.Shear_Seismic_CCW, 12876.5, 0.1);
    EXPECT_NEAR(out.seismic.Vu_CCW_I, 20876.5, 0.1);
    EXPECT_NEAR(out.seismic.Vu_CW_J, 19876.5, 0.1);
    EXPECT_EQ(out.seismic.Vc0_CCW_I, 1);
    EXPECT_EQ(out.seismic.Vc0_CW_J, 1);
    // Hinge zones: min(53/4, 8 · 2.54, 24 · 1.27, 30) = 13.25 plus the
    // allowance; the end hoops keep below it, the middle does not.
    EXPECT_NEAR(out.hinge_spacing, 13.25 + ctl.md_Ductile_Increment, 1e-9);
    EXPECT_LE(out.rebar.mo_Core[0].mo_Stirrup.md_Spacing, out.hinge_spacing);
    EXPECT_LE(out.rebar.mo_Core[2].mo_Stirrup.md_Spacing, out.hinge_spacing);
    // The seismic shear designed the end stations only (6.2.3 off): the
    // middle records stay reset.
    ASSERT_EQ(out.Rebar_Vp_CW.size(), 3u);
    EXPECT_GT(out.Rebar_Vp_CW[0].md_Av_s, 0.0);
    EXPECT_EQ(out.Rebar_Vp_CW[1].md_Av_s, 0.0);
    // The section extremes before the 15.4.2 rules are kept.
    EXPECT_NEAR(out.Extreme_Before_Ductile[0].md_Ast, out.Extreme_LMR[0].md_Ast, 1e-9);
}

TEST(BeamDesign, DuctileGirderNGCases) {
    const CVORN_DesignCtl_BeamRC ctl;
    BeamDesign out;
    // No clear span: NG with the reason, no seismic values.
    BeamDesignInput in = girder_35x60();
    in.net_length = 0;
    EXPECT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out), 0);
    EXPECT_NE(out.message.str().find("淨跨 Ln"), std::string::npos) << out.message.str();
    EXPECT_EQ(out.seismic.Shear_Seismic_CCW, 0.0);
    // More tension steel than As,max = min(380/16 800, 0.025) · 35 · 53 =
    // 41.96 (9 #8): Mu 9.0e6 needs some 11 #8, NG by 15.4.2.1, the count raised.
    in = girder_35x60();
    for (auto& c : in.cases)
        if (c.combination == 0) c.Mu = 9000000;
    EXPECT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out), 0);
    EXPECT_EQ(out.Ductile_Fail_Moment, 1);
    EXPECT_NE(out.Ductile_Message.str().find("15.4.2.1"), std::string::npos) << out.Ductile_Message.str();
}

namespace {

// The analysis program's required steel at the three stations of the
// 30 × 60 beam: 7.73 top at the ends, 7.73 bottom in the middle, Avtt/s
// 0.0826 at the ends and 0.01 in the middle.
std::vector<CKT_Beam_Section_Rebar_Extreme> program_steel() {
    std::vector<CKT_Beam_Section_Rebar_Extreme> p(3);
    p[0].md_Ast = p[2].md_Ast = 7.73;
    p[1].md_Asb = 7.73;
    p[0].md_Avtt_s = p[2].md_Avtt_s = p[0].md_Av_s = p[2].md_Av_s = 0.0826;
    p[1].md_Avtt_s = p[1].md_Av_s = 0.01;
    return p;
}

}  // namespace

TEST(BeamDesign, FromTheAnalysisProgramsRebar) {
    CVORN_DesignCtl_BeamRC ctl;
    BeamDesignInput in = beam_30x60();
    in.cases.clear();
    BeamDesign out;
    ASSERT_EQ(vorn::beam_design::design_by_program(in, program_steel(), false, ctl, out), 1) << out.message.str();
    EXPECT_EQ(out.method, 3);
    // As the design from forces: 7.73 top at the ends, As,min elsewhere.
    EXPECT_NEAR(out.Extreme_LMR[0].md_Ast, 7.73, 1e-9);
    EXPECT_NEAR(out.Extreme_LMR[0].md_Asb, 5.362, 1e-3);
    EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 2);
    // s = min(60, 0.5 d = 26.81, Av/(Avtt/s) = 30.68) at the ends; in the
    // middle 2.534/0.01 = 253 is capped at 26.81 too.
    EXPECT_NEAR(out.Extreme_LMR[0].md_s, 26.81, 1e-9);
    EXPECT_NEAR(out.Extreme_LMR[1].md_s, 26.81, 1e-9);
    EXPECT_NEAR(out.rebar.mo_Core[0].md_Avtt_s, 0.0826, 1e-9);
    // 4.5.2 = 0.5: the middle Avtt/s less 0.53 √280 · 30/2800 · 0.5 =
    // 0.04751, not below 0.
    ctl.md_ETABS_Mid_Reduction = 0.5;
    std::vector<CKT_Beam_Section_Rebar_Extreme> p = program_steel();
    p[1].md_Avtt_s = 0.1;
    ASSERT_EQ(vorn::beam_design::design_by_program(in, p, false, ctl, out), 1);
    EXPECT_NEAR(out.Extreme_LMR[1].md_Avtt_s, 0.1 - 0.047513, 1e-5);
    p[1].md_Avtt_s = 0.01;
    ASSERT_EQ(vorn::beam_design::design_by_program(in, p, false, ctl, out), 1);
    EXPECT_EQ(out.Extreme_LMR[1].md_Avtt_s, 0.0);
    // No main-bar amount anywhere: no bars unless 3.2.7 asks for the least.
    ctl.md_ETABS_Mid_Reduction = 0;
    for (auto& e : p) e.md_Ast = e.md_Asb = 0;
    ASSERT_EQ(vorn::beam_design::design_by_program(in, p, false, ctl, out), 1);
    EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 0);
    ctl.mb_NG_Use_Min = 1;
    ASSERT_EQ(vorn::beam_design::design_by_program(in, p, false, ctl, out), 1);
    EXPECT_NEAR(out.Extreme_LMR[1].md_Ast, 5.362, 1e-3);
    EXPECT_EQ(out.rebar.mo_Core[1].mo_Group[0].inq_count(), 2);
}

TEST(BeamDesign, DuctileGirderWithBarsNotDesignedTakesTheDrawnBars) {
    CVORN_DesignCtl_BeamRC ctl;
    ctl.mb_Design_Longitude = 0;
    BeamDesign out;
    // No bars and none drawn: no probable moments, no seismic shear.
    ASSERT_EQ(vorn::beam_design::ductile_design(girder_35x60(), ctl, 1.0, 1.25, out), 1) << out.message.str();
    EXPECT_EQ(out.seismic.Shear_Seismic_CCW, 0.0);
    // The drawing's 2-#8 top and 4-#8 bottom at both ends: the worked
    // girder's Mpr and Ve.
    BeamDesignInput in = girder_35x60();
    in.end_bars_given = true;
    in.Ast_I = in.Ast_J = 2 * REBAR_AREA(BAR_8);
    in.Asb_I = in.Asb_J = 4 * REBAR_AREA(BAR_8);
    ASSERT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out), 1) << out.message.str();
    EXPECT_NEAR(out.seismic.Mpr1_CCW, 2647688, 5);
    EXPECT_NEAR(out.seismic.Shear_Seismic_CW, 12876.5, 0.1);
}

// The hinge-zone hoops of the worked girder with and without torsion
// (docs/engineering.md, "Hinge-zone hoops with torsion"): the larger sway's
// design shear with Vc = 0, plus 2 At/s of the station's largest torsion,
// within the hinge spacing; the hoops chosen cover it.
TEST(BeamDesign, DuctileHingeZonesCarryTheCapacityShearAndTheTorsion) {
    const CVORN_DesignCtl_BeamRC ctl;
    struct Case {
        const char* name;
        double Tu;               // at both end stations (U1; U2 a third of it, reversed)
        double left, right;      // (Av + 2At)/s of the two hinge zones
        double At_s;             // at the ends
    } const cases[] = {
        {"no torsion", 0, 0.18757, 0.17859, 0.0},
        // Below φ 0.27 √fc' Acp²/Pcp = 78 648: torsion does not count.
        {"torsion below the threshold", 70000, 0.18757, 0.17859, 0.0},
        {"Tu 300 000", 300000, 0.31633, 0.30734, 0.064380},
    };
    for (const Case& c : cases) {
        BeamDesignInput in = girder_35x60();
        for (auto& k : in.cases)
            if (k.station != 1) k.Tu = k.combination == 0 ? c.Tu : -c.Tu / 3;
        BeamDesign out;
        ASSERT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out), 1) << c.name << out.message.str();
        // The larger sway at each end: CW at I (8 000 + 12 876.5), CCW at J
        // (7 000 + 12 876.5); the seismic shear is more than half: Vc = 0.
        EXPECT_EQ(out.Rebar_Vp_CW[0].md_Vc, 0.0) << c.name;
        EXPECT_EQ(out.Rebar_Vp_CCW[2].md_Vc, 0.0) << c.name;
        EXPECT_NEAR(out.Rebar_Vp_CW[0].md_Av_s, 0.18757, 1e-5) << c.name;
        EXPECT_NEAR(out.Rebar_Vp_CCW[2].md_Av_s, 0.17859, 1e-5) << c.name;
        EXPECT_NEAR(out.Rebar_Vp_CW[0].md_At_s, c.At_s, 1e-6) << c.name;
        EXPECT_NEAR(out.Extreme_LMR[0].md_Avtt_s, c.left, 1e-5) << c.name;
        EXPECT_NEAR(out.Extreme_LMR[2].md_Avtt_s, c.right, 1e-5) << c.name;
        // The governing case is the seismic one (kind 2).
        EXPECT_EQ(out.Extreme_LMR[0].mo_ID[CKT_Beam_Section_Rebar_Extreme::ID_AVTT_S].ml_Type, 2) << c.name;
        // The hoops chosen provide it, within the hinge spacing.
        for (int z : {0, 2}) {
            const CVORN_Stirrup& st = out.rebar.mo_Core[z].mo_Stirrup;
            EXPECT_GE(st.inq_Av_s(), out.Extreme_LMR[z].md_Avtt_s * (1 - 1e-9)) << c.name << " " << z;
            EXPECT_LE(st.md_Spacing, out.hinge_spacing) << c.name << " " << z;
        }
    }
}

// Al around the perimeter (ACI 318-11 11.5.6.2; docs/engineering.md,
// "Torsion on the outer closed hoop"): a quarter on the top and a quarter
// on the bottom of each section, added to its flexural steel. The 30 × 60
// beam, Tu 300 000 kgf·cm everywhere: x0 20.73, y0 50.73, Ph 142.92, Ao
// 893.89; At/s = 300 000/(2 · 0.75 · 893.89 · 2800) = 0.079907, Al =
// 0.079907 · 142.92 = 11.420 (Al,min 14.307 − 11.420 = 2.887), Al/4 = 2.855.
// The ends' top: As 7.729 (2-#7, 7.742) + 2.855 = 10.584: 3-#7 (11.613).
TEST(BeamDesign, TorsionsLongitudinalSteelGoesAroundThePerimeter) {
    CVORN_DesignCtl_BeamRC ctl;
    ctl.mb_Design_Torsion = 1;
    BeamDesignInput in = beam_30x60();
    BeamDesign plain;
    ASSERT_EQ(vorn::beam_design::design_non_ductile(in, ctl, plain), 1) << plain.message.str();
    EXPECT_NEAR(plain.Extreme_LMR[0].md_Ast, 7.729, 1e-3);
    EXPECT_EQ(plain.rebar.mo_Core[0].mo_Group[0].inq_count(), 2);
    for (auto& k : in.cases) k.Tu = 300000;
    BeamDesign out;
    ASSERT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 1) << out.message.str();
    EXPECT_NEAR(out.Extreme_LMR[0].md_At_s, 0.079907, 1e-6);
    EXPECT_NEAR(out.Extreme_LMR[0].md_Al, 11.420, 1e-3);
    for (int z = 0; z < 3; ++z) {
        const CKT_Beam_Section_Rebar_Core& c = out.rebar.mo_Core[z];
        const double share = out.Extreme_LMR[z].md_Al / 4;
        // The sections ask for their flexural steel and the share ...
        EXPECT_NEAR(c.md_As_Top, out.Extreme_LMR[z].md_Ast + share, 1e-9) << z;
        EXPECT_NEAR(c.md_As_Bot, out.Extreme_LMR[z].md_Asb + share, 1e-9) << z;
        // ... and their bars carry it.
        EXPECT_GE(c.mo_Group[0].inq_area(), c.md_As_Top) << z;
        EXPECT_GE(c.mo_Group[1].inq_area(), c.md_As_Bot) << z;
    }
    EXPECT_NEAR(out.rebar.mo_Core[0].md_As_Top, 10.584, 1e-3);
    EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 3);
    // The outer hoop carries At/s alone: s ≤ 1.267/0.079907 = 15.86 → 15.
    for (int z = 0; z < 3; ++z) EXPECT_LE(out.rebar.mo_Core[z].mo_Stirrup.md_Spacing, 15.0f) << z;
}

// A deep beam's stirrups are its vertical web steel too: each section's
// spacing within Av / (0.0025 b).
TEST(BeamDesign, DeepBeamStirrupsKeepTheWebSteel) {
    CVORN_DesignCtl_BeamRC ctl;
    BeamDesignInput in = beam_30x60();
    in.b = 60;
    BeamDesign out;
    // Not deep (60 < 90): the story's limits, 20 at the ends, 15 in the middle.
    ASSERT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 1) << out.message.str();
    EXPECT_FLOAT_EQ(out.rebar.mo_Core[0].mo_Stirrup.md_Spacing, 20.0f);
    // Deep from 60 on: #4 two legs, 2.534/(0.0025 x 60) = 16.9, 16 cm.
    ctl.md_Side_Bar_Depth = 60;
    ASSERT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 1) << out.message.str();
    EXPECT_FLOAT_EQ(out.rebar.mo_Core[0].mo_Stirrup.md_Spacing, 16.0f);
    EXPECT_FLOAT_EQ(out.rebar.mo_Core[1].mo_Stirrup.md_Spacing, 15.0f);
    EXPECT_FLOAT_EQ(out.rebar.mo_Core[2].mo_Stirrup.md_Spacing, 16.0f);
    EXPECT_EQ(vorn::beam_rules::validate_deep_beam_stirrups(in.b, in.h, 60, out.rebar.mo_Core, "", nullptr), 1);
    // The ductile design of a deep girder alike: a 120 wide girder (two
    // hoops, 5.068 cm²) keeps within 5.068/0.3 = 16.9.
    BeamDesignInput g = girder_35x60();
    g.b = 120;
    ASSERT_EQ(vorn::beam_design::ductile_design(g, ctl, 1.0, 1.25, out), 1) << out.message.str();
    for (int z = 0; z < 3; ++z) {
        const CVORN_Stirrup& st = out.rebar.mo_Core[z].mo_Stirrup;
        EXPECT_LE(st.md_Spacing, std::floor(st.inq_Av() / (0.0025 * 120)) + 1e-6) << z;
    }
    EXPECT_EQ(vorn::beam_rules::validate_deep_beam_stirrups(g.b, g.h, 60, out.rebar.mo_Core, "", nullptr), 1);

}

namespace {

// A girder like 2F B5 of the demo: 40 × 70, fc' 280, fy 4200, fys 2800,
// #7 main bars behind #4 hoops, cover 4 (d' 6.38, d 63.62, six #7 a layer),
// on 60 cm columns, c-c 800, Ln 740, gravity shears −26 494 at I and
// +26 494 at J. One combination hogs at the ends and sags in the middle.
BeamDesignInput girder_40x70() {
    BeamDesignInput in;
    in.fc = 280;
    in.fy = 4200;
    in.fys = in.fyl = 2800;
    in.beta1 = 0.85;
    in.b = 40;
    in.h = 70;
    in.dP_top = in.dP_bot = 6.38;
    in.d = 63.62;
    in.rebar_top = in.rebar_bottom = BAR_7;
    in.stirrup = in.torsion = BAR_4;
    in.Av = 2 * REBAR_AREA(BAR_4);
    in.top_per_layer = in.bottom_per_layer = 6;
    in.girder = true;
    in.L = 800;
    in.net_length = 740;
    in.wL = in.wR = in.wI = in.wJ = 60;
    in.end_length = 140;
    in.limit_end = 20;
    in.limit_middle = 20;
    in.x = {30, 400, 770};
    for (long z = 0; z < 3; ++z) {
        in.top_zone[z][0] = in.top_zone[z][1] = z;
        in.bottom_zone[z][0] = in.bottom_zone[z][1] = z;
    }
    const double Mu[3] = {-6000000, 2500000, -6000000}, Vu[3] = {-26494, 0, 26494};
    for (long k = 0; k < 3; ++k) in.cases.push_back({0, 0, k, "U1", in.x[k], Mu[k], Vu[k], 0});
    in.Vw_I = -26494;
    in.Vw_J = 26494;
    in.Vg = {-26494, 0, 26494};
    return in;
}

// Bars of the three sections: ends top outer + inner layer over bottom,
// the middle 3 over 5, all #7.
void bars(CKT_Beam_Section_Rebar_Core core[3], long outer, long inner, long bottom) {
    for (int z = 0; z < 3; ++z) {
        core[z].reset();
        for (int g = 0; g < 2; ++g) core[z].mo_Group[g].ml_Size = BAR_7;
        const bool end = z != 1;
        core[z].mo_Group[0].ml_Num[0] = end ? outer : 3;
        core[z].mo_Group[0].ml_Num[1] = end ? inner : 0;
        core[z].mo_Group[1].ml_Num[0] = end ? bottom : 5;
    }
}

}  // namespace

// The hinge zones follow the bars the girder ended with (docs/engineering.md,
// "Ductile girders", hinge-zone hoops after the bars changed): before and
// after its bars were made to agree with its neighbours', by hand. Mpr with
// each layer at its own depth (top layers 6.38 and 11.10 from the top,
// bottom 6.38 from the bottom), 1.25 fy, φ 1; Ve = ΣMpr/740; Vp = 26 494 +
// Ve; Vc = 0.53 √280 · 40 · 63.62 = 22 568.8 stays (Ve ≤ Vp/2); Av/s =
// (Vp/0.75 − Vc)/(2800 · 63.62); #4 two legs (2.534) at a whole cm.
TEST(BeamDesign, DuctileHingeZonesFollowTheFinalBars) {
    const CVORN_DesignCtl_BeamRC ctl;
    struct Case {
        const char* name;
        long outer, inner, bottom;
        double Mpr_top, Mpr_bottom, Ve, Av_s, spacing;
    } const cases[] = {
        {"as designed 6+2 / 4", 6, 2, 4, 9157391, 4916139, 19018.3, 0.21396, 11},
        {"balanced 6+3 / 5", 6, 3, 5, 10190908, 6061954, 21963.3, 0.23600, 10},
    };
    for (const Case& c : cases) {
        CKT_Beam_Section_Rebar_Core final_bars[3];
        bars(final_bars, c.outer, c.inner, c.bottom);
        BeamDesign out;
        ASSERT_EQ(vorn::beam_design::ductile_design(girder_40x70(), ctl, 1.0, 1.25, out, final_bars), 1)
            << c.name << out.message.str();
        // The bars stay those given.
        for (int z = 0; z < 3; ++z)
            for (int g = 0; g < 2; ++g) EXPECT_EQ(out.rebar.mo_Core[z].mo_Group[g], final_bars[z].mo_Group[g]) << c.name;
        // CCW: I hogs (top bars pull), J sags.
        EXPECT_NEAR(out.seismic.Mpr1_CCW, c.Mpr_top, 5) << c.name;
        EXPECT_NEAR(out.seismic.Mpr2_CCW, c.Mpr_bottom, 5) << c.name;
        EXPECT_NEAR(out.seismic.Mpr1_CW, c.Mpr_bottom, 5) << c.name;
        EXPECT_NEAR(out.seismic.Shear_Seismic_CCW, c.Ve, 0.1) << c.name;
        EXPECT_NEAR(out.seismic.Shear_Seismic_CW, c.Ve, 0.1) << c.name;
        EXPECT_NEAR(out.Rebar_Vp_CCW[0].md_Vc, 22568.8, 0.1) << c.name;
        EXPECT_NEAR(out.Rebar_Vp_CCW[0].md_Av_s, c.Av_s, 1e-5) << c.name;
        EXPECT_NEAR(out.Rebar_Vp_CW[2].md_Av_s, c.Av_s, 1e-5) << c.name;
        for (int z : {0, 2}) {
            const CVORN_Stirrup& st = out.rebar.mo_Core[z].mo_Stirrup;
            EXPECT_EQ(st.ml_Size, BAR_4) << c.name;
            EXPECT_FLOAT_EQ(st.md_Spacing, c.spacing) << c.name << " " << z;
            EXPECT_GE(st.inq_Av_s(), c.Av_s) << c.name << " " << z;
        }
    }
    // The hoops of the bars as designed (#4@11, 0.2304) fall 2.4 % short of
    // the balanced bars' need.
    EXPECT_LT(2 * REBAR_AREA(BAR_4) / 11, 0.23600);
}

// Final bars the section cannot hold: NG naming the section, the face and
// why; no hoops designed on them.
TEST(BeamDesign, FinalBarsTheSectionCannotHoldAreNG) {
    const CVORN_DesignCtl_BeamRC ctl;
    struct Case {
        const char* name;
        long outer, inner, bottom;
        const char* says;
    } const cases[] = {
        // Seven #7 in one layer of a 40 cm girder that takes six.
        {"a layer wider than the girder", 7, 2, 4, "do not fit the width"},
        // 6 + 6 + 3 #7 = 58.07 > As,max = 380/16 800 · 40 · 63.62 = 57.56.
        {"more than As,max", 6, 6, 4, "15.4.2.1"},
    };
    for (const Case& c : cases) {
        CKT_Beam_Section_Rebar_Core final_bars[3];
        bars(final_bars, c.outer, c.inner, c.bottom);
        if (c.inner == 6) final_bars[0].mo_Group[0].ml_Num[2] = final_bars[2].mo_Group[0].ml_Num[2] = 3;
        BeamDesign out;
        EXPECT_EQ(vorn::beam_design::ductile_design(girder_40x70(), ctl, 1.0, 1.25, out, final_bars), 0) << c.name;
        EXPECT_EQ(out.Ductile_Fail_Moment, 1) << c.name;
        EXPECT_NE(out.message.str().find(c.says), std::string::npos) << c.name << out.message.str();
        EXPECT_NE(out.message.str().find("左端 上層筋"), std::string::npos) << c.name << out.message.str();
        EXPECT_EQ(out.seismic.Shear_Seismic_CCW, 0.0) << c.name;
        EXPECT_TRUE(out.rebar.mo_Core[0].mo_Stirrup.is_empty()) << c.name;
    }
}

// A girder whose capacity shear at the support is more than its section
// carries is NG, the station named with Vs and the limit, in its message
// and its report; nothing further is designed (docs/engineering.md,
// "Ductile girders", shear the section cannot carry). The 40 x 70 girder
// with its balanced bars 6+3 / 5 (Mpr 101.91 and 60.62 t-m, Ve 21 963.3)
// under a gravity shear of ±65 000: Vp = 86 963.3 at the face (x 30), Ve ≤
// Vp/2 so Vc = 22 568.8 stays, Vs = 86 963.3/0.75 − 22 568.8 = 93 382.3 >
// 2.12 √280 · 40 · 63.62 = 90 275.2. Under ±60 000 (Vs 86 715.6) it passes.
TEST(BeamDesign, DuctileGirderWhoseSupportShearExceedsTheSectionIsNG) {
    const CVORN_DesignCtl_BeamRC ctl;
    struct Case {
        const char* name;
        double Vw;
        int ok;
    } const cases[] = {{"±65 t", 65000, 0}, {"±60 t", 60000, 1}};
    for (const Case& c : cases) {
        BeamDesignInput in = girder_40x70();
        in.Vw_I = -c.Vw;
        in.Vw_J = c.Vw;
        in.Vg = {-c.Vw, 0, c.Vw};
        for (auto& k : in.cases) k.Vu = in.Vg[static_cast<size_t>(k.station)];
        CKT_Beam_Section_Rebar_Core final_bars[3];
        bars(final_bars, 6, 3, 5);
        BeamDesign out;
        EXPECT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out, final_bars), c.ok) << c.name;
        EXPECT_NEAR(out.seismic.Shear_Seismic_CCW, 21963.3, 0.1) << c.name;
        if (c.ok) continue;
        EXPECT_EQ(out.Ductile_Fail_Shear, 2) << c.name;
        EXPECT_EQ(out.Fail_Shear, 2) << c.name;
        const std::string m = out.message.str();
        EXPECT_NE(m.find("NG:ductile shear design Vp CCW x=30.0 cm: Vp=86.963 tf, Vs=93.382 tf, 2.12√fc'bw d=90.275 tf"),
                  std::string::npos)
            << m;
        EXPECT_NE(m.find("NG:ductile shear design Vp CW x=770.0 cm"), std::string::npos) << m;
        // No hoops chosen for the stations further in.
        for (int z = 0; z < 3; ++z) EXPECT_TRUE(out.rebar.mo_Core[z].mo_Stirrup.is_empty()) << c.name << z;
        // The report names it.
        vorn::beam_design::ReportBeam beam;
        beam.title = "2F B2";
        std::string report;
        vorn::beam_design::beam_report(beam, &out, ctl, report);
        EXPECT_NE(report.find("NG:ductile shear design Vp CCW x=30.0 cm"), std::string::npos) << report;
    }
}

// Ductile girders outside the size limits of ACI 318-11 21.5.1 (bw ≥ 0.3 h,
// bw ≥ 25 cm, ln ≥ 4 d) are NG with the limit and values; none is designed.
TEST(BeamDesign, DuctileGirdersOutsideTheSizeLimitsAreNG) {
    const CVORN_DesignCtl_BeamRC ctl;
    struct Case {
        const char* name;
        double b, h, L, net_length;
        const char* says;  // empty: within the limits
    } const cases[] = {
        // 25/90 = 0.278 < 0.3.
        {"25 x 90", 25, 90, 800, 740, "bw/h = 25.0/90.0 = 0.278 < 0.3"},
        // d = 200 − 6.38 = 193.62, 4 d = 774.5 > 740 (ln/d 3.82).
        {"40 x 200", 40, 200, 800, 740, "Ln = 740.0 cm < 4d = 4 x 193.62 = 774.5 cm (Ln/d = 3.82)"},
        // 20 wide: below 25 cm, and 20/60 = 0.333 passes.
        {"20 x 60", 20, 60, 800, 740, "bw = 20.0 cm < 25 cm"},
        {"40 x 70", 40, 70, 800, 740, ""},
    };
    for (const Case& c : cases) {
        BeamDesignInput in = girder_40x70();
        in.b = c.b;
        in.h = c.h;
        in.d = c.h - in.dP_top;
        in.L = c.L;
        in.net_length = c.net_length;
        CString message;
        EXPECT_EQ(vorn::beam_design::ductile_size_limits(in, message), *c.says ? 0 : 1) << c.name;
        if (!*c.says) continue;
        EXPECT_NE(message.str().find(c.says), std::string::npos) << c.name << message.str();
        EXPECT_NE(message.str().find("21.5.1"), std::string::npos) << c.name;
        BeamDesign out;
        EXPECT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out), 0) << c.name;
        EXPECT_EQ(out.Ductile_Fail_Moment, 1) << c.name;
        EXPECT_NE(out.message.str().find(c.says), std::string::npos) << c.name << out.message.str();
        EXPECT_NE(out.Ductile_Message.str().find(c.says), std::string::npos) << c.name;
        EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 0) << c.name;
    }
}

// Bars laid out in layers after a doubly reinforced design carry the moment
// with every layer at its own depth (docs/engineering.md, "RC beam design
// from the forces", bars in layers): 30 x 60, #7 behind #4 stirrups, cover
// 4, four bars a layer; top layers at 6.38, 11.10 and 15.82 from the top,
// the bottom bars at 6.38 (a fifth at 11.10) from the bottom. The design's
// own layout (9, 10, 11 top over 2, 3, 4 bottom) carries 56.20, 61.63 and
// 67.07 t-m; a bar goes to the tension face while εt ≥ 0.005, else to the
// pressed face, until φMn ≥ Mu.
TEST(BeamDesign, BarsInLayersCarryTheMomentWithEachLayerAtItsDepth) {
    const CVORN_DesignCtl_BeamRC ctl;
    struct Case {
        double Mu;
        long top, bottom;  // the bars the design ends with at the ends
        double phiMn;      // theirs, t-m
        double As;         // the top steel the section design asked for
    } const cases[] = {
        {6000000, 10, 3, 61.629, 34.93},
        {6500000, 11, 4, 67.067, 37.73},
        {7000000, 12, 5, 70.881, 40.53},
    };
    for (const Case& c : cases) {
        BeamDesignInput in = beam_30x60();
        in.top_per_layer = in.bottom_per_layer = 4;
        for (auto& k : in.cases) k.Mu = k.station == 1 ? 1500000 : -c.Mu;
        BeamDesign out;
        ASSERT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 1) << c.Mu << out.message.str();
        for (int z : {0, 2}) {
            const CKT_Beam_Section_Rebar_Core& core = out.rebar.mo_Core[z];
            EXPECT_EQ(core.mo_Group[0].inq_count(), c.top) << c.Mu << " " << z;
            EXPECT_EQ(core.mo_Group[0].ml_Num[0], 4) << c.Mu;
            EXPECT_EQ(core.mo_Group[0].ml_Num[2], c.top - 8) << c.Mu;
            EXPECT_EQ(core.mo_Group[1].inq_count(), c.bottom) << c.Mu << " " << z;
            // The strength of the bars laid out, as every check reads it.
            Beam_End_Moment m;
            ASSERT_EQ(cal_beam_end_moment(core, false, in.b, in.h, 4, 4, 0.9, 1.0, in.fc, in.fy, in.Es, in.ecu, m), 1);
            EXPECT_NEAR(m.m.M / 1e5, c.phiMn, 0.002) << c.Mu;
            EXPECT_GE(m.m.M, c.Mu) << c.Mu;
            // The section keeps the area the design asked for (the drawings'
            // "TOP.req"), not that of the bars: 34.93, 37.73, 40.53 top.
            EXPECT_NEAR(core.md_As_Top, out.Extreme_LMR[z].md_Ast, 1e-9) << c.Mu;
            EXPECT_NEAR(core.md_As_Top, c.As, 0.01) << c.Mu;
            EXPECT_LT(core.md_As_Top, core.mo_Group[0].inq_area()) << c.Mu;
        }
    }
    // What the design laid out before, each short of its Mu.
    struct Short {
        long top, bottom;
        double phiMn;
    } const before[] = {{9, 2, 56.200}, {10, 3, 61.629}, {11, 4, 67.067}};
    for (const Short& b : before) {
        CKT_Beam_Section_Rebar_Core core;
        core.mo_Group[0].ml_Size = core.mo_Group[1].ml_Size = BAR_7;
        core.mo_Group[0].set_count(b.top);
        core.mo_Group[1].set_count(b.bottom);
        core.cal_longitude_rebar_multi_layerTB(0, 4);
        core.cal_longitude_rebar_multi_layerTB(1, 4);
        core.mo_Stirrup = CVORN_Stirrup(1, BAR_4, 15);
        Beam_End_Moment m;
        ASSERT_EQ(cal_beam_end_moment(core, false, 30, 60, 4, 4, 0.9, 1.0, 280, 4200, 2.04e6, 0.003, m), 1);
        EXPECT_NEAR(m.m.M / 1e5, b.phiMn, 0.002) << b.top;
    }
    // Bars that cannot be added (the story allows at most 10 top bars): NG,
    // naming the section, the bars, φMn and Mu.
    BeamDesignInput in = beam_30x60();
    in.top_per_layer = in.bottom_per_layer = 4;
    for (auto& k : in.cases) k.Mu = k.station == 1 ? 1500000 : -6500000.0;
    in.use_limits = true;
    for (int z = 0; z < 3; ++z) in.limits[6 + z] = 10;
    BeamDesign out;
    EXPECT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 0);
    EXPECT_EQ(out.Fail_Moment, 1);
    EXPECT_NE(out.message.str().find("NG: 多層配筋後 左端 上層筋 4-#7,4-#7,2-#7 φMn = 61.629 tf-m < Mu = 65.000 tf-m"),
              std::string::npos)
        << out.message.str();
}

// Deep beams (ACI 318-11 11.7: ln ≤ 4 h) and every stirrup zone's least
// steel (11.4.6.1): the end zones of a deep span reach past each other and
// leave the middle zone without a station; it still gets stirrups, never a
// spacing of 0. Vertical web steel Av ≥ 0.0025 bw s with s ≤ min(d/5, 30),
// horizontal 0.0015 bw s2 with s2 ≤ min(d/5, 30) (side bars a face).
// 40 x 200 on 8 m (ln 740 ≤ 800): Vu 40 000 > φVc/2 = 25 757.1, least steel
// 3.5 · 40/2800 = 0.05, s = 2.534/0.05 = 50.7; web limit 2.534/(0.0025 ·
// 40) = 25.3 → 25 (d/5 = 38.7, 30). Side bars: S = 200, ⌊200/30⌋ = 6 a
// face (Ash = 0.0015 · 40 · 200 = 12, 5 a face). 40 x 80, ln 300 ≤ 320
// (not deep by the 90 cm depth): d/5 = 14.72 → 14; side bars at most 14.72
// apart: ⌊80/14.724⌋ = 5 a face.
TEST(BeamDesign, DeepBeamsHaveWebSteelInEveryZone) {
    CVORN_DesignCtl_BeamRC ctl;
    struct Case {
        const char* name;
        double h, L, net_length, end_length, Vu;
        std::vector<double> x;
        float s;
        long side;
    } const cases[] = {
        {"40 x 200", 200, 800, 740, 400, 40000, {30, 400, 770}, 25, 6},
        {"40 x 80", 80, 360, 300, 160, 20000, {30, 180, 330}, 14, 5},
    };
    for (const Case& c : cases) {
        BeamDesignInput in = beam_30x60();
        in.b = 40;
        in.h = c.h;
        in.d = c.h - in.dP_top;
        in.L = c.L;
        in.net_length = c.net_length;
        in.wL = in.wR = 60;
        in.end_length = c.end_length;
        in.limit_end = in.limit_middle = 0;
        in.x = c.x;
        in.cases.clear();
        const double Mu[3] = {-1000000, 1000000, -1000000}, Vu[3] = {c.Vu, 0, -c.Vu};
        for (long k = 0; k < 3; ++k) in.cases.push_back({0, 0, k, "U1", in.x[k], Mu[k], Vu[k], 0});
        BeamDesign out;
        ASSERT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 1) << c.name << out.message.str();
        // No station lies in the middle zone.
        EXPECT_EQ(out.shear_zone[1][0], -1) << c.name;
        for (int z = 0; z < 3; ++z) {
            const CVORN_Stirrup& st = out.rebar.mo_Core[z].mo_Stirrup;
            EXPECT_FALSE(st.is_empty()) << c.name << " " << z;
            EXPECT_FLOAT_EQ(st.md_Spacing, c.s) << c.name << " " << z;
            EXPECT_GE(st.inq_Av(), 0.0025 * in.b * st.md_Spacing) << c.name << " " << z;
        }
        EXPECT_EQ(out.side.per_face, c.side) << c.name;
        std::string report;
        vorn::beam_design::ReportBeam beam;
        beam.title = c.name;
        vorn::beam_design::beam_report(beam, &out, ctl, report);
        EXPECT_NE(report.find("ACI 318-11 11.7"), std::string::npos) << report;
        EXPECT_NE(report.find(vorn_format("step2. 深梁 (Ln <= 4h, ACI 318-11 11.7.4.2): 間距 <= %.2lf\n",
                                          std::min(in.d / 5, 30.0))),
                  std::string::npos)
            << report;
        EXPECT_EQ(report.find("...NG"), std::string::npos) << report;
    }
    // A section left without stirrups is NG, never passed on a spacing of 0.
    CKT_Beam_Section_Rebar_Core core[3];
    core[0].mo_Stirrup = core[2].mo_Stirrup = CVORN_Stirrup(1, BAR_4, 25);
    CString report;
    EXPECT_EQ(vorn::beam_rules::validate_deep_beam_stirrups(40, 200, 90, core, "", &report, 740, 193.62), 0);
    EXPECT_NE(report.str().find("中區每側: 無箍筋"), std::string::npos) << report.str();
    // A wall under the span (zone type 4) has its left zone only.
    EXPECT_EQ(vorn::beam_rules::validate_deep_beam_stirrups(40, 200, 90, core, "", nullptr, 740, 193.62, 4), 1);
}

namespace {

// A girder of 30 × 60 on 8 m (stations 0, 400 and 800), #4 stirrups behind
// a cover of 4, main bars of one size, four bars a layer; Mu at the ends
// (t-m, hogging) and +30 t-m in the middle.
BeamDesignInput girder_30x60_8m(double left, double right, long bar) {
    BeamDesignInput in = beam_30x60();
    in.rebar_top = in.rebar_bottom = bar;
    in.dP_top = in.dP_bot = 4 + REBAR_DIAMETER(BAR_4) + REBAR_DIAMETER(bar) / 2;
    in.d = in.h - in.dP_top;
    in.top_per_layer = in.bottom_per_layer = 4;
    in.girder = true;
    in.L = in.net_length = 800;
    in.x = {0, 400, 800};
    in.cases.clear();
    const double Mu[3] = {left * 1e5, 3000000, right * 1e5}, Vu[3] = {15000, 0, -15000};
    for (long k = 0; k < 3; ++k) in.cases.push_back({0, 0, k, "COMB1", in.x[k], Mu[k], Vu[k], 0});
    return in;
}

// Every face that carries a moment holds it on the bars: φMn ≥ Mu, εt ≥ 0.004.
void expect_faces_hold(const BeamDesignInput& in, const CKT_Beam_Section_Rebar_Core core[3], const char* name) {
    vorn::beam_design::FaceCheck faces[3][2];
    EXPECT_EQ(vorn::beam_design::check_section_bars(in, core, faces), 1) << name;
    for (int z = 0; z < 3; ++z)
        for (int f = 0; f < 2; ++f) {
            if (!(faces[z][f].Mu > 0)) continue;
            EXPECT_GE(faces[z][f].phiMn, faces[z][f].Mu) << name << " " << z << " " << f;
            EXPECT_GE(faces[z][f].et, 0.004) << name << " " << z << " " << f;
        }
}

}  // namespace

// Every step that changes a section's bars after the design checks them
// again, each layer at its own depth, φ by εt, εt ≥ 0.004 (ACI 318-11
// 10.3.5), against the section's own Mu (docs/engineering.md, "Bars
// checked again after every step"). 3F B8 of 30 × 60 on 8 m, #8, Mu −78 at
// both ends, its right neighbour B9 −86: the design lays 4+4+2 / 4+1 at
// the right end (φMn 79.24, c 20.10, εt 0.00498); made alike across the
// support the end takes B9's 4+4+4 top bars: c 25.94, εt 0.00318, φ 0.746,
// φMn 73.41 < 78. The check adds bottom bars (εt < 0.005): 4+2 gives 79.01
// with εt 0.00369 still short, 4+3 gives c 22.13, εt 0.00425, φMn 84.46.
TEST(BeamDesign, EveryStepThatChangesBarsChecksThemAgain) {
    const CVORN_DesignCtl_BeamRC ctl;
    using vorn::beam_design::FaceCheck;
    // B9: its own design carries −86 at both ends.
    BeamDesign b9;
    const BeamDesignInput in9 = girder_30x60_8m(-86, -86, BAR_8);
    ASSERT_EQ(vorn::beam_design::design_non_ductile(in9, ctl, b9), 1) << b9.message.str();
    expect_faces_hold(in9, b9.rebar.mo_Core, "B9");
    EXPECT_EQ(b9.rebar.mo_Core[0].mo_Group[0].inq_count(), 12);

    BeamDesign b8;
    const BeamDesignInput in8 = girder_30x60_8m(-78, -78, BAR_8);
    ASSERT_EQ(vorn::beam_design::design_non_ductile(in8, ctl, b8), 1) << b8.message.str();
    CKT_Beam_Section_Rebar_Core* core = b8.rebar.mo_Core;
    EXPECT_EQ(core[2].inq_text_rebar_summary(0, ",", "-"), "4-#8,4-#8,2-#8");
    EXPECT_EQ(core[2].inq_text_rebar_summary(1, ",", "-"), "4-#8,1-#8");
    FaceCheck faces[3][2];
    EXPECT_EQ(vorn::beam_design::check_section_bars(in8, core, faces), 1);
    EXPECT_NEAR(faces[2][0].Mu / 1e5, 78.0, 1e-9);
    EXPECT_NEAR(faces[2][0].phiMn / 1e5, 79.24, 0.01);
    EXPECT_NEAR(faces[2][0].et, 0.00498, 1e-5);

    // Bars made alike across the support: B8's right end takes B9's top bars.
    CKT_Beam_Section_Rebar_Core right = core[2];
    right.update_critical1(0, b9.rebar.mo_Core[0]);
    CKT_Beam_Section_Rebar_Core balanced[3] = {core[0], core[1], right};
    EXPECT_EQ(balanced[2].inq_text_rebar_summary(0, ",", "-"), "4-#8,4-#8,4-#8");
    EXPECT_EQ(vorn::beam_design::check_section_bars(in8, balanced, faces), 0);
    EXPECT_FALSE(faces[2][0].ok);
    EXPECT_NEAR(faces[2][0].c, 25.94, 0.01);
    EXPECT_NEAR(faces[2][0].et, 0.00318, 1e-5);
    EXPECT_NEAR(faces[2][0].phi, 0.746, 1e-3);
    EXPECT_NEAR(faces[2][0].phiMn / 1e5, 73.41, 0.01);
    EXPECT_TRUE(faces[0][0].ok);

    // Bars given, not added to: NG naming the step, the section, the bars,
    // φMn, the section's own Mu and εt.
    {
        CKT_Beam_Section_Rebar_Core given[3] = {balanced[0], balanced[1], balanced[2]};
        CString why;
        EXPECT_EQ(vorn::beam_design::check_stored_bars(in8, given, false, false, "相鄰跨配筋一致", why), 0);
        EXPECT_NE(why.str().find("NG: 相鄰跨配筋一致後 右端 上層筋 4-#8,4-#8,4-#8 φMn = 73.413 tf-m < Mu = 78.000 "
                                 "tf-m, εt = 0.00318 < 0.004 (ACI 318-11 10.3.5)"),
                  std::string::npos)
            << why.str();
    }
    // Mended: two more bottom bars at the right end.
    CString why;
    bool added = false;
    ASSERT_EQ(vorn::beam_design::check_stored_bars(in8, balanced, true, false, "相鄰跨配筋一致", why, &added), 1)
        << why.str();
    EXPECT_TRUE(added);
    EXPECT_EQ(balanced[2].inq_text_rebar_summary(0, ",", "-"), "4-#8,4-#8,4-#8");
    EXPECT_EQ(balanced[2].inq_text_rebar_summary(1, ",", "-"), "4-#8,3-#8");
    EXPECT_EQ(vorn::beam_design::check_section_bars(in8, balanced, faces), 1);
    EXPECT_NEAR(faces[2][0].c, 22.13, 0.01);
    EXPECT_NEAR(faces[2][0].et, 0.00425, 1e-5);
    EXPECT_NEAR(faces[2][0].phiMn / 1e5, 84.46, 0.01);
    // The other sections are as they were.
    EXPECT_TRUE(balanced[0].is_equal(core[0], 0));
    EXPECT_TRUE(balanced[1].is_equal(core[1], 0));

    // A table of (left Mu, right Mu, bar size, step): after each step and
    // its check every face holds.
    enum Step { ALIKE, TOP_GE_BOTTOM, ROUNDING, DUCTILE_RULES, LIMITS };
    struct Case {
        const char* name;
        double left, right;
        long bar;
        Step step;
    } const cases[] = {
        {"-78/-86 #8 alike", -78, -86, BAR_8, ALIKE},
        {"-60/-70 #7 alike", -60, -70, BAR_7, ALIKE},
        {"+45/-20 #8 top >= bottom", 45, -20, BAR_8, TOP_GE_BOTTOM},
        {"-22.245/-22.245 #7 rounding", -22.245, -22.245, BAR_7, ROUNDING},
        {"-60/-60 #8 ductile rules", -60, -60, BAR_8, DUCTILE_RULES},
        {"-70/-40 #8 least bars 6", -70, -40, BAR_8, LIMITS},
    };
    for (const Case& c : cases) {
        BeamDesignInput in = girder_30x60_8m(c.left, c.left, c.bar);
        if (c.step == TOP_GE_BOTTOM || c.step == LIMITS) in = girder_30x60_8m(c.left, c.right, c.bar);
        if (c.step == LIMITS) {
            in.use_limits = true;
            for (int z = 0; z < 3; ++z) in.limits[z] = 6;
        }
        BeamDesign out;
        if (c.step == DUCTILE_RULES) {
            in.wI = in.wJ = 50;
            in.net_length = 750;
            in.Vw_I = 15000;
            in.Vw_J = -15000;
            in.Vg = {15000, 0, -15000};
            ASSERT_EQ(vorn::beam_design::ductile_design(in, ctl, 1.0, 1.25, out), 1) << c.name << out.message.str();
        } else {
            ASSERT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 1) << c.name << out.message.str();
        }
        // The design's own steps (rounding, top at least bottom, the
        // rules, the limits) end checked.
        expect_faces_hold(in, out.rebar.mo_Core, c.name);
        // 3.03 bars rounded to 3 carry 22.04 < 22.245: a fourth.
        if (c.step == ROUNDING) EXPECT_EQ(out.rebar.mo_Core[0].mo_Group[0].inq_count(), 4) << c.name;
        if (c.step != ALIKE) continue;
        // The neighbour's design, then its bars across the support.
        const BeamDesignInput next_in = girder_30x60_8m(c.right, c.right, c.bar);
        BeamDesign next;
        ASSERT_EQ(vorn::beam_design::design_non_ductile(next_in, ctl, next), 1) << c.name;
        out.rebar.mo_Core[2].update_critical2(0, next.rebar.mo_Core[0]);
        out.rebar.mo_Core[2].update_critical2(1, next.rebar.mo_Core[0]);
        CString message;
        ASSERT_EQ(vorn::beam_design::check_stored_bars(in, out.rebar.mo_Core, true, false, "相鄰跨配筋一致", message), 1)
            << c.name << message.str();
        ASSERT_EQ(vorn::beam_design::check_stored_bars(next_in, next.rebar.mo_Core, true, false, "相鄰跨配筋一致",
                                                       message),
                  1)
            << c.name << message.str();
        expect_faces_hold(in, out.rebar.mo_Core, c.name);
        expect_faces_hold(next_in, next.rebar.mo_Core, c.name);
    }
}

// A ductile girder's bars keep 21.5.2 after every step that changes them
// (docs/engineering.md, "Ductile girders", the ends' counts and strengths):
// 40 × 70, fc' 280, fy 4200, #8 behind #4 hoops and a cover of 4 (layers at
// 6.54 from their face, d 63.46), six #8 a layer, Mu −40 t-m at the ends and
// +30 t-m in the middle. The end sections, as bars made alike across a
// support leave them, by hand (strain compatibility, φ 0.9):
//   6-#8 over 2-#8: φMn- 66.547, φMn+ 23.573 t-m (0.354); 2 < (6 + 1)/2 = 3.
//   6-#8 over 3-#8: φMn- 66.830, φMn+ 34.516 (0.516): holds.
//   6-#8 over 3-#6: counts hold, φMn+ 20.349 < 0.5 × 66.535; 4-#6 26.575 (0.398),
//   5-#6 32.796 (0.490), 6-#6 39.012 ≥ 0.5 × 67.063 (0.582).
TEST(BeamDesign, ADuctileGirdersEndsKeepTheirCountsStrengthsAndAsMax) {
    auto girder = [] {
        BeamDesignInput in = girder_30x60_8m(-40, -40, BAR_8);
        in.b = 40;
        in.h = 70;
        in.dP_top = in.dP_bot = 4 + 1.27 + 2.54 / 2;
        in.d = 63.46;
        in.top_per_layer = 6;
        in.bottom_per_layer = 7;
        return in;
    };
    auto cores = [](long ends_bottom, long bottom_size, CKT_Beam_Section_Rebar_Core core[3]) {
        for (int z = 0; z < 3; ++z) {
            core[z] = CKT_Beam_Section_Rebar_Core();
            core[z].mo_Group[0].ml_Size = BAR_8;
            core[z].mo_Group[0].set_count(z == 1 ? 2 : 6);
            core[z].mo_Group[1].ml_Size = z == 1 ? BAR_8 : bottom_size;
            core[z].mo_Group[1].set_count(z == 1 ? 4 : ends_bottom);
            core[z].cal_area(core[z].md_As_Top, core[z].md_As_Bot);
        }
    };
    const BeamDesignInput in = girder();
    struct Case {
        const char* name;
        long bottom, size;
        bool add;
        long bottom_after;      // the ends' bottom bars afterwards (0: NG)
        const char* ng;         // a part of the NG line
    } const cases[] = {
        {"6 over 2 made 6 over 3", 2, BAR_8, true, 3, nullptr},
        {"6 over 2 given: NG by the counts", 2, BAR_8, false, 0, "少於 上層筋 6 支之半, 需 (m+1)/2 = 3 支"},
        {"6 over 3 #6 made 6 over 6 #6", 3, CKT_Parameter_RC::BAR_6, true, 6, nullptr},
        {"6 over 3 #6 given: NG by the strengths", 3, CKT_Parameter_RC::BAR_6, false, 0,
         "φMn+ = 20.349 tf-m < 0.5 φMn- = 0.5 x 66.535 tf-m"},
    };
    for (const Case& c : cases) {
        CKT_Beam_Section_Rebar_Core core[3];
        cores(c.bottom, c.size, core);
        CString why;
        bool added = false;
        const int ok = vorn::beam_design::check_stored_bars(in, core, c.add, true, "相鄰跨配筋一致", why, &added);
        if (!c.bottom_after) {
            EXPECT_EQ(ok, 0) << c.name;
            EXPECT_NE(why.str().find(c.ng), std::string::npos) << c.name << ": " << why.str();
            EXPECT_NE(why.str().find("NG: 相鄰跨配筋一致後 左端 下層筋"), std::string::npos) << why.str();
            continue;
        }
        ASSERT_EQ(ok, 1) << c.name << ": " << why.str();
        EXPECT_TRUE(added) << c.name;
        for (int z : {0, 2}) {
            EXPECT_EQ(core[z].mo_Group[1].inq_count(), c.bottom_after) << c.name;
            EXPECT_EQ(core[z].mo_Group[0].inq_count(), 6) << c.name;
        }
        EXPECT_EQ(core[1].mo_Group[1].inq_count(), 4) << c.name;
        // Not a ductile girder: the same bars hold as they are.
        cores(c.bottom, c.size, core);
        EXPECT_EQ(vorn::beam_design::check_stored_bars(in, core, c.add, false, "相鄰跨配筋一致", why, &added), 1);
        EXPECT_FALSE(added) << c.name;
    }

    // Bars set by hand above As,max: 12-#8 (60.80 cm2) on top of a 40 × 65
    // (d 58.46): As,max = 380/16 800 × 40 × 58.46 = 52.89. The face carries
    // its moment, yet the girder is NG, whether or not bars may be added.
    BeamDesignInput in65 = girder();
    in65.h = 65;
    in65.d = 58.46;
    for (bool add : {true, false}) {
        CKT_Beam_Section_Rebar_Core core[3];
        cores(4, BAR_8, core);
        core[2].mo_Group[0].set_count(12);
        core[2].cal_longitude_rebar_multi_layerTB(0, 6);
        core[2].cal_area(core[2].md_As_Top, core[2].md_As_Bot);
        // 12 over 4: the counts ask for 6 bottom bars first.
        core[2].mo_Group[1].set_count(6);
        core[2].cal_area(core[2].md_As_Top, core[2].md_As_Bot);
        CString why;
        EXPECT_EQ(vorn::beam_design::check_stored_bars(in65, core, add, true, "保留原配筋", why), 0) << add;
        EXPECT_NE(why.str().find("NG: 保留原配筋後 右端 上層筋 6-#8,6-#8 As = 60.80 cm2 > As,max = 52.89 cm2 (ACI "
                                 "318-11 21.5.2.1"),
                  std::string::npos)
            << why.str();
    }
}

// The NG of the check names the section's own Mu, not what the bars would
// carry at the design's depth: with the story's most top bars at 10, the
// 30 × 60 #8 girder of Mu −78 cannot take its design's bars.
TEST(BeamDesign, TheLayeredCheckNamesTheSectionsOwnMu) {
    const CVORN_DesignCtl_BeamRC ctl;
    BeamDesignInput in = girder_30x60_8m(-78, -78, BAR_8);
    in.use_limits = true;
    for (int z = 0; z < 3; ++z) in.limits[6 + z] = 9;
    for (int z = 0; z < 3; ++z) in.limits[9 + z] = 4;
    BeamDesign out;
    EXPECT_EQ(vorn::beam_design::design_non_ductile(in, ctl, out), 0);
    EXPECT_NE(out.message.str().find("Mu = 78.000 tf-m"), std::string::npos) << out.message.str();
    EXPECT_NE(out.message.str().find("NG: 多層配筋後 左端 上層筋"), std::string::npos) << out.message.str();
}

}  // namespace beam_design_test
