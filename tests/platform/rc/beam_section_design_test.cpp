// The section design functions against the worked examples of
// docs/engineering.md ("RC beam sections") and published examples.
#include <gtest/gtest.h>

#include <cmath>

#include "CKT_Beam_Section_Rebar.h"
#include "CKT_Beam_Section_Rebar_Core.h"
#include "CVORN_Code.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_rc_design.h"

namespace beam_section_design_test {

namespace {

constexpr double kEs = 2.04e6;
// Unit conversions of the published examples.
constexpr double kIn = 2.54;
constexpr double kLb = 0.45359237;
constexpr double kPsi = kLb / (kIn * kIn);

long bar(const char* name) { return REBAR_ID(name); }

bool finite(const CKT_Beam_Section_Rebar& r) {
    const double v[] = {r.md_Ast, r.md_Asb, r.md_Sv_Max, r.md_Av_s, r.md_At_s, r.md_St_Max, r.md_Avtt_s, r.md_Al};
    for (double x : v)
        if (!std::isfinite(x)) return false;
    return true;
}

TEST(BeamSection, Beta1FollowsTheStressBlockRule) {
    const struct {
        double fc, beta1;
    } cases[] = {{210, 0.85}, {280, 0.85}, {350, 0.80}, {420, 0.75}, {560, 0.65}, {700, 0.65}};
    for (const auto& c : cases) EXPECT_NEAR(beam_RC_cal_beta1(c.fc), c.beta1, 1e-12) << c.fc;
}

TEST(BeamSection, DepthOfTheBarCentre) {
    EXPECT_NEAR(cal_dP(4.0, bar("#8"), bar("#4")), 6.54, 1e-9);
    EXPECT_NEAR(cal_dP(4.0, bar("#7"), bar("#3")), 4.0 + 0.953 + 1.11, 1e-9);
}

TEST(BeamSection, SinglyReinforcedFlexure) {
    CKT_Beam_Section_Rebar r;
    ASSERT_EQ(design_moment_beam_RC_section_rectangle(4200, 280, 0.85, 0.375, 30, 54, 6, 6, 1.5e6, nullptr, r), 1);
    EXPECT_NEAR(r.md_Asb, 7.6689, 1e-3);
    EXPECT_EQ(r.md_Ast, 0.0);
    EXPECT_NEAR(r.md_As_Parts[0], 7.6689, 1e-3);
    EXPECT_EQ(r.md_As_Parts[1], 0.0);
    // A negative moment puts the same steel at the top.
    ASSERT_EQ(design_moment_beam_RC_section_rectangle(4200, 280, 0.85, 0.375, 30, 54, 6, 6, -1.5e6, nullptr, r), 1);
    EXPECT_NEAR(r.md_Ast, 7.6689, 1e-3);
    EXPECT_EQ(r.md_Asb, 0.0);
}

TEST(BeamSection, DoublyReinforcedFlexureOfTheSampleSections) {
    const struct {
        double Mu, Ast, Asb;
    } cases[] = {{12.3e6, 6.5107, 59.9905}, {13.3e6, 11.5127, 64.6382}, {14.3e6, 16.5148, 69.2860}};
    for (const auto& c : cases) {
        CKT_Beam_Section_Rebar r;
        ASSERT_EQ(design_moment_beam_RC_section_rectangle(4200, 350, 0.80, 0.375, 40, 63.46, 6.54, 6.54, c.Mu, nullptr,
                                                          r),
                  1)
            << r.mo_Message.GetString();
        EXPECT_NEAR(r.md_Ast, c.Ast, 2e-3) << c.Mu;
        EXPECT_NEAR(r.md_Asb, c.Asb, 2e-3) << c.Mu;
        EXPECT_NEAR(r.md_As_Parts[0] + r.md_As_Parts[1], r.md_Asb, 1e-9);
        EXPECT_NEAR(r.md_As_Parts[0], 53.941, 1e-3);
    }
}

TEST(BeamSection, MinimumSteelTakesTheLargerRatio) {
    // The larger of 14/fy and 0.8 √fc'/fy: 14 governs at 280, 0.8 √fc' at 350.
    const struct {
        double fc, As_min;
    } cases[] = {{280, 5.4}, {350, 5.7728}};
    for (const auto& c : cases) {
        const double As_min = beam_RC_cal_As_min(c.fc, 4200, 30, 54);
        EXPECT_NEAR(As_min, c.As_min, 1e-4);
        CKT_Beam_Section_Rebar r;
        ASSERT_EQ(design_moment_beam_RC_section_rectangle(4200, c.fc, beam_RC_cal_beta1(c.fc), 0.375, 30, 54, 6, 6,
                                                          3e5, &As_min, r),
                  1);
        EXPECT_NEAR(r.md_Asb, c.As_min, 1e-4);
        EXPECT_NE(r.mo_Message.Find("As.min"), -1);
    }
}

TEST(BeamSection, MinimumSteelOfNoSectionIsZero) {
    EXPECT_EQ(beam_RC_cal_As_min(280, 0, 30, 54), 0.0);
    EXPECT_EQ(beam_RC_cal_As_min(280, 4200, 0, 54), 0.0);
    EXPECT_EQ(beam_RC_cal_As_min(280, 4200, 30, -1), 0.0);
}

TEST(BeamSection, FlexureRefusesWhatTheSectionCannotCarry) {
    CKT_Beam_Section_Rebar r;
    r.md_Ast = r.md_Asb = 99.0;
    // Far beyond 4 % steel.
    EXPECT_EQ(design_moment_beam_RC_section_rectangle(4200, 280, 0.85, 0.375, 30, 54, 6, 6, 9e7, nullptr, r), 0);
    EXPECT_EQ(r.md_Ast, 0.0);
    EXPECT_EQ(r.md_Asb, 0.0);
    EXPECT_EQ(r.mo_Message.Left(2), "NG");
    // Zero or missing dimensions: a message, no inf or NaN.
    const double zero_cases[][3] = {{0, 54, 4200}, {30, 0, 4200}, {30, 54, 0}};
    for (const auto& z : zero_cases) {
        EXPECT_EQ(design_moment_beam_RC_section_rectangle(z[2], 280, 0.85, 0.375, z[0], z[1], 6, 6, 1e6, nullptr, r), 0);
        EXPECT_TRUE(finite(r));
        EXPECT_FALSE(r.mo_Message.IsEmpty());
    }
    // A compression bar below the neutral axis cannot help.
    EXPECT_EQ(design_moment_beam_RC_section_rectangle(4200, 280, 0.85, 0.375, 30, 54, 25, 25, 2.5e7, nullptr, r), 0);
}

TEST(BeamSection, MomentStrengthByStrainCompatibility) {
    double c = 0, M = 0;
    ASSERT_EQ(cal_rectangle_section_momentx(0.9, 1.0, 280, 4200, kEs, 0.003, 0.85, 35, 53, 6.5, 10.134, 20.268, c, M),
              1);
    EXPECT_NEAR(c, 9.5597, 1e-3);
    EXPECT_NEAR(M, 3710973.3, 5.0);
    // Probable moments, bottom then top bars in tension.
    ASSERT_EQ(cal_rectangle_section_momentx(1.0, 1.25, 280, 4200, kEs, 0.003, 0.85, 35, 53, 6.5, 10.134, 20.268, c, M),
              1);
    EXPECT_NEAR(c, 11.5423, 1e-3);
    EXPECT_NEAR(M, 5078238.5, 5.0);
    ASSERT_EQ(cal_rectangle_section_momentx(1.0, 1.25, 280, 4200, kEs, 0.003, 0.85, 35, 53, 6.5, 20.268, 10.134, c, M),
              1);
    EXPECT_NEAR(c, 6.7831, 1e-3);
    EXPECT_NEAR(M, 2647687.6, 5.0);
    // Equal bars give equal probable moments both ways.
    EXPECT_NEAR(cal_rectangle_section_moment(1.0, 1.25, 280, 4200, kEs, 0.003, 0.85, 35, 53, 6.5, 15, 15),
                cal_rectangle_section_moment(1.0, 1.25, 280, 4200, kEs, 0.003, 0.85, 35, 53, 6.5, 15, 15), 1e-6);
}

TEST(BeamSection, MomentStrengthLowersPhiInTheTransitionZone) {
    // Heavy steel: εt below 0.005, φ between 0.65 and 0.9.
    double c = 0, M = 0;
    ASSERT_EQ(cal_rectangle_section_momentx(0.9, 1.0, 280, 4200, kEs, 0.003, 0.85, 30, 54, 6, 0, 45, c, M), 1);
    const double et = 0.003 * (54 - c) / c;
    ASSERT_LT(et, 0.005);
    const double Mn = cal_rectangle_section_moment(1.0, 1.0, 280, 4200, kEs, 0.003, 0.85, 30, 54, 6, 0, 45);
    const double phi = 0.65 + 0.25 * (et - 4200 / kEs) / (0.005 - 4200 / kEs);
    EXPECT_NEAR(M, phi * Mn, 1.0);
}

TEST(BeamSection, MomentStrengthTextShowsTheSteps) {
    CString steps;
    ASSERT_EQ(cal_rectangle_section_moment(0.9, 1.0, 280, 4200, kEs, 0.003, 0.85, 35, 53, 6.5, 10.134, 20.268, steps),
              1);
    EXPECT_NE(steps.Find("c=9.560"), -1) << steps.GetString();
    EXPECT_NE(steps.Find("φMn=3710973"), -1) << steps.GetString();
    CString bad;
    EXPECT_EQ(cal_rectangle_section_moment(0.9, 1.0, 280, 4200, kEs, 0.003, 0.85, 35, 53, 60, 1, 1, bad), 0);
    EXPECT_EQ(bad.Left(2), "NG");
    double c = 1, M = 1;
    EXPECT_EQ(cal_rectangle_section_momentx(0.9, 1.0, 280, 4200, kEs, 0.003, 0.85, 0, 53, 6.5, 1, 1, c, M), 0);
    EXPECT_EQ(M, 0.0);
}

// A beam end's moment from its bars, every layer at its own depth
// (docs/engineering.md, "Beam end moments from the bars"): 40 x 70, fc' 280,
// fy 4200, #7 bars behind #4 stirrups and 4 cm covers. Outer layers at 6.38
// from their face, a second top layer at 6.38 + 2.22 + 2.5 = 11.10. Worked by
// hand; "before" is the old reading (all compression bars at the tension
// bars' cover, the tension bars at their centroid).
TEST(BeamSection, BeamEndMomentWithEachLayerAtItsDepth) {
    const long b7 = bar("#7"), b4 = bar("#4");
    struct Case {
        const char* name;
        long top[2], bottom;  // bars of the top layers and of the bottom
        bool bottom_pulls;
        double alpha;
        double c, d, M, before;
    } const cases[] = {
        // Sagging: the second top layer lies below c and pulls.
        {"6+2 / 3, Mn+", {6, 2}, 3, true, 1.0, 7.1997, 63.62, 3106442, 2980653},
        {"6+2 / 3, Mpr+", {6, 2}, 3, true, 1.25, 7.7230, 63.62, 3781201, 3680966},
        // Hogging: the tension bars at 63.62 and 58.90, the bottom bars at
        // 6.38 (before at 7.56, the top bars' centroid cover).
        {"6+2 / 3, Mn-", {6, 2}, 3, false, 1.0, 12.2182, 62.44, 7408863, 7357213},
        {"6+2 / 3, Mpr-", {6, 2}, 3, false, 1.25, 15.3103, 62.44, 9098629, 9028549},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CKT_Beam_Section_Rebar_Core core;
        core.mo_Group[0].ml_Size = core.mo_Group[1].ml_Size = b7;
        core.mo_Group[0].ml_Num[0] = k.top[0];
        core.mo_Group[0].ml_Num[1] = k.top[1];
        core.mo_Group[1].ml_Num[0] = k.bottom;
        core.mo_Stirrup = CVORN_Stirrup(1, b4, 15);
        Beam_End_Moment m;
        ASSERT_EQ(cal_beam_end_moment(core, k.bottom_pulls, 40, 70, 4, 4, 1.0, k.alpha, 280, 4200, kEs, 0.003, m), 1);
        EXPECT_NEAR(m.m.c, k.c, 1e-3);
        EXPECT_NEAR(m.d, k.d, 1e-9);
        EXPECT_NEAR(m.m.M, k.M, 2.0);
        EXPECT_NEAR(m.As_Top, 8 * 3.871, 1e-9);
        EXPECT_NEAR(m.As_Bot, 3 * 3.871, 1e-9);
        EXPECT_GT(m.m.M, k.before * 1.005);
    }
}

// One layer each face: the same as the two-bar section with the tension
// bars at d and the compression bars at d' (the story-shear and joint-shear
// worked beam, 40 x 60, 4-#7 top, 3-#7 bottom, 1.25 fy).
TEST(BeamSection, BeamEndMomentOfOneLayerIsTheTwoBarSection) {
    CKT_Beam_Section_Rebar_Core core;
    core.mo_Group[0].ml_Size = core.mo_Group[1].ml_Size = bar("#7");
    core.mo_Group[0].set_count(4);
    core.mo_Group[1].set_count(3);
    core.mo_Stirrup = CVORN_Stirrup(1, bar("#4"), 15);
    Beam_End_Moment m;
    ASSERT_EQ(cal_beam_end_moment(core, true, 40, 60, 4, 4, 1.0, 1.25, 280, 4200, kEs, 0.003, m), 1);
    EXPECT_NEAR(m.m.M, 3072200, 2.0);
    EXPECT_NEAR(m.m.M, cal_rectangle_section_moment(1.0, 1.25, 280, 4200, kEs, 0.003, 0.85, 40, 53.62, 6.38,
                                                    4 * 3.871, 3 * 3.871),
                1e-3);
    ASSERT_EQ(cal_beam_end_moment(core, false, 40, 60, 4, 4, 1.0, 1.25, 280, 4200, kEs, 0.003, m), 1);
    EXPECT_NEAR(m.m.M, 4031600, 2.0);
    // φ 0.9 lowered by the strain of the extreme tension layer, as the
    // two-bar form.
    ASSERT_EQ(cal_beam_end_moment(core, false, 40, 60, 4, 4, 0.9, 1.0, 280, 4200, kEs, 0.003, m), 1);
    EXPECT_NEAR(m.m.M, cal_rectangle_section_moment(0.9, 1.0, 280, 4200, kEs, 0.003, 0.85, 40, 53.62, 6.38,
                                                    3 * 3.871, 4 * 3.871),
                1e-3);
    // No bars in tension: no strength. Not a section: 0.
    core.mo_Group[1].set_count(0);
    ASSERT_EQ(cal_beam_end_moment(core, true, 40, 60, 4, 4, 1.0, 1.25, 280, 4200, kEs, 0.003, m), 1);
    EXPECT_EQ(m.m.M, 0.0);
    EXPECT_EQ(cal_beam_end_moment(core, false, 0, 60, 4, 4, 1.0, 1.25, 280, 4200, kEs, 0.003, m), 0);
    EXPECT_EQ(m.m.M, 0.0);
}

TEST(BeamSection, PublishedFlexureExample) {
    // b 18 in, d 26 in, 6 #9 bars (7.62 in²), fc' 4000 psi, fy 60 ksi:
    // Mn = 10 179 558 lb-in.
    double c = 0, M = 0;
    ASSERT_EQ(cal_rectangle_section_momentx(1.0, 1.0, 4000 * kPsi, 60000 * kPsi, kEs, 0.003, 0.85, 18 * kIn, 26 * kIn,
                                            2.5 * kIn, 0, 7.62 * kIn * kIn, c, M),
              1);
    EXPECT_NEAR(M / (kLb * kIn), 10179558.0, 10179558.0 * 2e-4);
    EXPECT_NEAR(0.85 * c / kIn, 7.47, 0.01);
}

TEST(BeamSection, ConcreteShear) {
    EXPECT_NEAR(cal_Vc_by_eq_4_5(280, 30, 54, 20000, 1.5e6, 8.5), 14631.0, 0.5);
    // Vu d / Mu is capped at 1, and a zero moment counts as 1.
    const double at_one = cal_Vc_by_eq_4_5(280, 30, 54, 1.5e6 / 54, 1.5e6, 8.5);
    EXPECT_NEAR(cal_Vc_by_eq_4_5(280, 30, 54, 90000, 1.5e6, 8.5), at_one, 1e-6);
    EXPECT_NEAR(cal_Vc_by_eq_4_5(280, 30, 54, 90000, 0.0, 8.5), at_one, 1e-6);
    // The upper limit 0.93 √fc' b d.
    EXPECT_NEAR(cal_Vc_by_eq_4_5(280, 30, 54, 90000, 0.0, 200), 0.93 * std::sqrt(280.0) * 1620, 1e-6);
    EXPECT_EQ(cal_Vc_by_eq_4_5(280, 0, 54, 1, 1, 1), 0.0);
}

TEST(BeamSection, ShearSteel) {
    const double Vc0 = 0.53 * std::sqrt(280.0) * 30 * 54;
    CKT_Beam_Section_Rebar r;
    ASSERT_EQ(design_shear_beam_RC_section_rectangle(2800, 280, 30, 54, 2.534, 0.75, -20000, Vc0, Vc0, r), 1);
    EXPECT_NEAR(r.md_Vs, 12299.54, 0.05);
    EXPECT_NEAR(r.md_Av_s, 0.081346, 1e-6);
    EXPECT_NEAR(r.md_Avtt_s, r.md_Av_s, 1e-12);
    EXPECT_NEAR(r.md_Sv_Max, 27.0, 1e-9);
    // Below φVc/2 no stirrups are needed; the spacing limit stays.
    ASSERT_EQ(design_shear_beam_RC_section_rectangle(2800, 280, 30, 54, 2.534, 0.75, 5000, Vc0, Vc0, r), 1);
    EXPECT_EQ(r.md_Av_s, 0.0);
    EXPECT_NEAR(r.md_Sv_Max, 27.0, 1e-9);
    // Between φVc/2 and φVc the least steel governs.
    ASSERT_EQ(design_shear_beam_RC_section_rectangle(2800, 280, 30, 54, 2.534, 0.75, 9000, Vc0, Vc0, r), 1);
    EXPECT_NEAR(r.md_Av_s, 0.0375, 1e-9);
    // Past 1.06 √fc' b d the spacing limit halves; past 2.12 the section is
    // too small.
    ASSERT_EQ(design_shear_beam_RC_section_rectangle(2800, 280, 30, 54, 2.534, 0.75, 0.75 * (Vc0 + 2.5 * Vc0), Vc0,
                                                     Vc0, r),
              1);
    EXPECT_NEAR(r.md_Sv_Max, std::min(2.534 / r.md_Av_s, 13.5), 1e-9);
    EXPECT_EQ(design_shear_beam_RC_section_rectangle(2800, 280, 30, 54, 2.534, 0.75, 0.75 * 5.1 * Vc0, Vc0, Vc0, r), 0);
    EXPECT_EQ(r.mo_Message.Left(2), "NG");
    EXPECT_EQ(r.md_Av_s, 0.0);
    EXPECT_EQ(design_shear_beam_RC_section_rectangle(2800, 280, 30, 0, 2.534, 0.75, 1000, Vc0, Vc0, r), 0);
    EXPECT_TRUE(finite(r));
}

TEST(BeamSection, PublishedShearExample) {
    // Hassoun & Al-Manaseer, Example 5.2: bw 14 in, d 22.5 in, fc' 3000 psi,
    // Vu 69.83 k, #3 U stirrups (0.22 in²), fy 60 ksi: Vs 58.6 k, s 5.07 in.
    const double b = 14 * kIn, d = 22.5 * kIn, fc = 3000 * kPsi, fy = 60000 * kPsi;
    const double Vc0 = 0.53 * std::sqrt(fc) * b * d;
    CKT_Beam_Section_Rebar r;
    ASSERT_EQ(design_shear_beam_RC_section_rectangle(fy, fc, b, d, 0.22 * kIn * kIn, 0.75, 69830 * kLb, Vc0, Vc0, r), 1);
    EXPECT_NEAR(r.md_Vs / kLb / 1000, 58.6, 0.1);
    EXPECT_NEAR(r.md_Sv_Max / kIn, 5.07, 0.02);
}

TEST(BeamSection, TorsionTube) {
    double Acp, Pcp, Aoh, Ph, Ao;
    ASSERT_EQ(cal_torsion_parameters(4, bar("#8"), bar("#4"), 40, 60, Acp, Pcp, Aoh, Ph, Ao), 1);
    EXPECT_NEAR(Acp, 2400, 1e-9);
    EXPECT_NEAR(Pcp, 200, 1e-9);
    EXPECT_NEAR(Aoh, 1558.9329, 1e-4);
    EXPECT_NEAR(Ph, 162.92, 1e-9);
    EXPECT_NEAR(Ao, 1325.0930, 1e-4);
    EXPECT_EQ(cal_torsion_parameters(20, bar("#8"), bar("#4"), 40, 60, Acp, Pcp, Aoh, Ph, Ao), 0);
    EXPECT_EQ(Aoh, 0.0);
}

TEST(BeamSection, TorsionSteel) {
    double Acp, Pcp, Aoh, Ph, Ao;
    cal_torsion_parameters(4, bar("#8"), bar("#4"), 40, 60, Acp, Pcp, Aoh, Ph, Ao);
    const double Vc0 = 0.53 * std::sqrt(280.0) * 40 * 54;
    CKT_Beam_Section_Rebar r;
    ASSERT_EQ(design_shear_beam_RC_section_rectangle(2800, 280, 40, 54, 2.534, 0.75, 15000, Vc0, Vc0, r), 1);
    EXPECT_NEAR(r.md_Av_s, 0.05, 1e-9);
    ASSERT_EQ(design_torsion_beam_RC_section_rectangle(2800, 2.534, 4200, 280, 40, 60, 54, Acp, Pcp, Aoh, Ph, Ao, 5e5,
                                                       r),
              1)
        << r.mo_Message_Torsion.GetString();
    EXPECT_NEAR(r.md_At_s, 0.089841, 1e-6);
    EXPECT_NEAR(r.md_Al, 9.7579, 1e-4);
    EXPECT_NEAR(r.md_Avtt_s, 0.229682, 1e-6);
    EXPECT_NEAR(r.md_St_Max, 20.365, 1e-9);
    // Below the threshold torsion is neglected.
    ASSERT_EQ(design_torsion_beam_RC_section_rectangle(2800, 2.534, 4200, 280, 40, 60, 54, Acp, Pcp, Aoh, Ph, Ao, 9e4,
                                                       r),
              1);
    EXPECT_EQ(r.md_At_s, 0.0);
    EXPECT_EQ(r.md_Al, 0.0);
    // Too much torsion for the section.
    EXPECT_EQ(design_torsion_beam_RC_section_rectangle(2800, 2.534, 4200, 280, 40, 60, 54, Acp, Pcp, Aoh, Ph, Ao, 2e6,
                                                       r),
              0);
    EXPECT_EQ(r.mo_Message_Torsion.Left(2), "NG");
    EXPECT_EQ(design_torsion_beam_RC_section_rectangle(2800, 2.534, 4200, 280, 40, 60, 54, 0, 0, 0, 0, 0, 5e5, r), 0);
    EXPECT_TRUE(finite(r));
}

TEST(BeamSection, PublishedTorsionThreshold) {
    // 8 × 51 in, fc' 3000 psi: φ 4 √fc' Acp²/pcp = 262 700 lb-in with φ 0.85,
    // the cracking torque, four times the threshold.
    CVORN_Code* code = CVORN_Code::get();
    const double saved = code->md_Phi_Torsion;
    code->md_Phi_Torsion = 0.85;
    const double b = 8 * kIn, h = 51 * kIn, fc = 3000 * kPsi;
    const double Tth = 262700.0 * kLb * kIn / 4.0;
    const double Acp = b * h, Pcp = 2 * (b + h), Aoh = (b - 10) * (h - 10), Ph = 2 * (b + h - 20), Ao = 0.85 * Aoh;
    CKT_Beam_Section_Rebar r;
    design_shear_beam_RC_section_rectangle(60000 * kPsi, fc, b, h - 6, 1.4, 0.75, 1000, 1e4, 1e4, r);
    design_torsion_beam_RC_section_rectangle(4200, 1.4, 4200, fc, b, h, h - 6, Acp, Pcp, Aoh, Ph, Ao, 0.97 * Tth, r);
    EXPECT_EQ(r.md_At_s, 0.0);
    design_torsion_beam_RC_section_rectangle(4200, 1.4, 4200, fc, b, h, h - 6, Acp, Pcp, Aoh, Ph, Ao, 1.03 * Tth, r);
    EXPECT_GT(r.md_At_s, 0.0);
    code->md_Phi_Torsion = saved;
}

TEST(BeamSection, DevelopmentLengths) {
    const struct {
        const char* bar;
        double ld, ldt, ldb;
    } cases[] = {{"#7", 105.871, 137.632, 156.020}, {"#5", 59.863, 77.822, 91.790}, {"#3", 35.880, 46.644, 55.016}};
    for (const auto& c : cases) {
        double ldb, ldt, ld;
        ASSERT_EQ(CVORN_Code::get()->cal_develop_length(bar(c.bar), 4200, 280, 2800, ldb, ldt, ld), 1);
        EXPECT_NEAR(ld, c.ld, 1e-3) << c.bar;
        EXPECT_NEAR(ldt, c.ldt, 1e-3) << c.bar;
        EXPECT_NEAR(ldb, c.ldb, 1e-3) << c.bar;
    }
    // Never below 30 cm.
    double ldb, ldt, ld;
    CVORN_Code::get()->cal_develop_length(bar("#3"), 2800, 420, 2800, ldb, ldt, ld);
    EXPECT_EQ(ld, 30.0);
    EXPECT_EQ(CVORN_Code::get()->cal_develop_length(99, 4200, 280, 2800, ldb, ldt, ld), 0);
    EXPECT_EQ(CVORN_Code::get()->cal_develop_length(bar("#7"), 4200, 0, 2800, ldb, ldt, ld), 0);
    EXPECT_EQ(ld, 0.0);
}

TEST(BeamSection, PublishedDevelopmentRatios) {
    // fc' 4000 psi, fy 60 ksi: ld/db = 47 for #7 and larger, 38 for #6 and
    // smaller.
    double ldb, ldt, ld;
    CVORN_Code::get()->cal_develop_length(bar("#8"), 60000 * kPsi, 4000 * kPsi, 2800, ldb, ldt, ld);
    EXPECT_NEAR(ld / REBAR_DIAMETER(bar("#8")), 47.4, 0.6);
    CVORN_Code::get()->cal_develop_length(bar("#6"), 60000 * kPsi, 4000 * kPsi, 2800, ldb, ldt, ld);
    EXPECT_NEAR(ld / REBAR_DIAMETER(bar("#6")), 37.9, 0.5);
}

TEST(BeamSection, ClearDistanceBetweenBars) {
    double s = 0;
    ASSERT_EQ(cal_rebar_net_distance(40, 4, bar("#8"), bar("#4"), 4, s), 1);
    EXPECT_NEAR(s, (40 - 8 - 2.54 - 4 * 2.54) / 3, 1e-9);
    EXPECT_EQ(cal_rebar_net_distance(40, 4, bar("#8"), bar("#4"), 1, s), 0);
    EXPECT_EQ(cal_rebar_net_distance(40, 4, bar("#8"), bar("#4"), 0, s), 0);
    EXPECT_EQ(s, 0.0);
}

}  // namespace

}  // namespace beam_section_design_test
