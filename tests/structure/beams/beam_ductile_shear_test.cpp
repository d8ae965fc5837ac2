// The seismic design shear of a ductile girder and the hinge-zone hoop
// spacing, against the hand-worked girder of docs/engineering.md.
#include <gtest/gtest.h>

#include <cmath>

#include "CKT_Beam.h"
#include "CKT_Parameter_RC.h"
#include "beam_ductile_shear.h"
#include "beam_rc_design.h"

namespace beam_ductile_shear_test {

namespace {

// 35 x 60 girder, d 53, d' 6.5, fc' 280, fy 4200, 2-#8 top and 4-#8 bottom
// at both ends, clear span 600 cm.
vorn::ductile::SeismicShearInput girder(double Vw_I, double Vw_J) {
    vorn::ductile::SeismicShearInput in;
    in.Ast_I = in.Ast_J = 10.134;
    in.Asb_I = in.Asb_J = 20.268;
    in.fc = 280;
    in.fy = 4200;
    in.beta1 = beam_RC_cal_beta1(280);
    in.b = 35;
    in.d = 53;
    in.dP = 6.5;
    in.Ln = 600;
    in.Vw_I = Vw_I;
    in.Vw_J = Vw_J;
    in.Vg = {Vw_I, 0.0, Vw_J};
    return in;
}

}  // namespace

TEST(DuctileSeismicShear, ProbableMomentsAndEndShearsOfTheHandWorkedGirder) {
    vorn::ductile::SeismicShear s;
    CString reason;
    ASSERT_EQ(vorn::ductile::cal_seismic_shear(girder(8000, -7000), s, reason), 1) << reason.str();
    // Top bars in tension at the hogging end, bottom bars at the sagging one.
    EXPECT_NEAR(s.Mpr1_CCW, 2647688, 2);
    EXPECT_NEAR(s.Mpr2_CCW, 5078239, 2);
    EXPECT_NEAR(s.Mpr1_CW, 5078239, 2);
    EXPECT_NEAR(s.Mpr2_CW, 2647688, 2);
    EXPECT_NEAR(s.Shear_Seismic_CCW, 12876.5, 0.1);
    EXPECT_NEAR(s.Shear_Seismic_CW, 12876.5, 0.1);
    EXPECT_NEAR(s.Vu_CCW_I, 20876.5, 0.1);
    EXPECT_NEAR(s.Vu_CCW_J, 5876.5, 0.1);
    EXPECT_NEAR(s.Vu_CW_I, 4876.5, 0.1);
    EXPECT_NEAR(s.Vu_CW_J, 19876.5, 0.1);
    EXPECT_EQ(s.Vc0_CCW_I + s.Vc0_CCW_J + s.Vc0_CW_I + s.Vc0_CW_J, 4);
    ASSERT_EQ(s.Vp_CCW.size(), 3u);
    EXPECT_NEAR(s.Vp_CCW[0], 8000 - 12876.5, 0.1);
    EXPECT_NEAR(s.Vp_CW[2], -7000 + 12876.5, 0.1);
}

TEST(DuctileSeismicShear, VcStaysWhereGravityShearIsHalfOrMore) {
    vorn::ductile::SeismicShear s;
    CString reason;
    ASSERT_EQ(vorn::ductile::cal_seismic_shear(girder(15000, -7000), s, reason), 1);
    // 12 876.5 < 0.5 x 27 876.5 at the I end swaying CCW: Vc is kept there.
    EXPECT_NEAR(s.Vu_CCW_I, 27876.5, 0.1);
    EXPECT_EQ(s.Vc0_CCW_I, 0);
    // The opposite sway: the seismic shear outweighs the gravity shear.
    EXPECT_NEAR(s.Vu_CW_I, -2123.5, 0.1);
    EXPECT_EQ(s.Vc0_CW_I, 1);
    EXPECT_EQ(s.Vc0_CCW_J, 1);
    EXPECT_EQ(s.Vc0_CW_J, 1);
}

TEST(DuctileSeismicShear, NoClearSpanOrNoSectionIsNGWithItsReason) {
    for (double Ln : {0.0, -5.0}) {
        auto in = girder(8000, -7000);
        in.Ln = Ln;
        vorn::ductile::SeismicShear s;
        s.Shear_Seismic_CCW = 99;
        CString reason;
        EXPECT_EQ(vorn::ductile::cal_seismic_shear(in, s, reason), 0);
        EXPECT_NE(reason.str().find("Ln"), std::string::npos) << reason.str();
        EXPECT_EQ(s.Shear_Seismic_CCW, 0);
        EXPECT_TRUE(s.Vp_CCW.empty());
    }
    auto in = girder(8000, -7000);
    in.b = 0;
    vorn::ductile::SeismicShear s;
    CString reason;
    EXPECT_EQ(vorn::ductile::cal_seismic_shear(in, s, reason), 0);
    EXPECT_NE(reason.str().find("Mpr"), std::string::npos) << reason.str();
}

TEST(DuctileSeismicShear, HingeZoneHoopSpacing) {
    // d/4 = 13.25 governs over 8 x 2.54, 24 x 1.27 and 30.
    EXPECT_NEAR(vorn::ductile::hinge_hoop_spacing(53, CKT_Parameter_RC::BAR_8, CKT_Parameter_RC::BAR_4, 0), 13.25,
                1e-9);
    // A deep girder: 8 db of #6 (1.91 in the table) = 15.28 governs over d/4 = 25.
    EXPECT_NEAR(vorn::ductile::hinge_hoop_spacing(100, CKT_Parameter_RC::BAR_6, CKT_Parameter_RC::BAR_4, 0), 15.28,
                1e-9);
    EXPECT_NEAR(vorn::ductile::hinge_hoop_spacing(53, CKT_Parameter_RC::BAR_8, CKT_Parameter_RC::BAR_4, 1.5), 14.75,
                1e-9);
    EXPECT_EQ(vorn::ductile::hinge_hoop_spacing(0, CKT_Parameter_RC::BAR_8, CKT_Parameter_RC::BAR_4, 0), 0);
    EXPECT_EQ(vorn::ductile::hinge_hoop_spacing(53, -1, CKT_Parameter_RC::BAR_4, 0), 0);
}

TEST(DuctileSeismicShear, StationsOfTheEndZonesWithVcZeroWhereTheSeismicShearGoverns) {
    vorn::ductile::SeismicShear s;
    CString reason;
    auto g = girder(8000, -7000);
    // Stations at the joints, 100 in, the middle and 100 from the J end of a
    // 660 c/c girder on 60-wide columns (clear span 600).
    g.Vg = {8000, 6000, 500, -5000, -7000};
    ASSERT_EQ(vorn::ductile::cal_seismic_shear(g, s, reason), 1);
    vorn::ductile::SeismicStationsInput in;
    in.fys = 2800;
    in.fc = 280;
    in.b = 35;
    in.d = 53;
    in.Av = 2.534;
    in.wI = in.wJ = 60;
    in.h = 60;
    in.L = 660;
    in.end_factor = 0;
    in.middle_factor = 1;
    in.middle = 0;
    in.x = {0, 100, 330, 560, 660};
    std::vector<CKT_Beam_Section_Rebar> ccw, cw;
    ASSERT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), 0);
    // End zones reach 30 + 120 = 150 and 660 − 150 = 510: the middle station
    // is left out.
    EXPECT_EQ(ccw[2].md_Av_s, 0);
    EXPECT_EQ(ccw[2].md_Vc, 0);
    // I end swaying CCW: Vp = 8000 − 12 876.5, |Vp| = 4 876.5 with Vc = 0:
    // Av/s = 4 876.5/(0.75 x 2800 x 53) = 0.043814.
    EXPECT_NEAR(ccw[0].md_Av_s, 0.043814, 1e-6);
    EXPECT_DOUBLE_EQ(ccw[0].md_Avtt_s, ccw[0].md_Av_s);
    // J end swaying CW: Vp = −7000 + 12 876.5 = 5 876.5, Vc = 0: 0.052799.
    EXPECT_NEAR(cw[4].md_Av_s, 0.052799, 1e-6);
    // I end swaying CW: Vp = 8 000 + 12 876.5 = 20 876.5, the larger shear
    // of the zone; 12 876.5 > 10 438.3, so Vc = 0 there too, whichever sign
    // the gravity shear has: 20 876.5/(0.75 x 2800 x 53) = 0.18757.
    EXPECT_EQ(cw[0].md_Vc, 0.0);
    EXPECT_NEAR(cw[0].md_Av_s, 0.187570, 1e-6);
    // No torsion given: the hoops are the shear's.
    EXPECT_DOUBLE_EQ(cw[0].md_Avtt_s, cw[0].md_Av_s);
    EXPECT_EQ(cw[0].md_At_s, 0.0);
    // The middle, when designed, takes the middle factor.
    in.middle = 1;
    ASSERT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), 0);
    EXPECT_GT(ccw[2].md_Vc, 0);
}

TEST(DuctileSeismicShear, VcIsKeptWhereTheZonesLargerShearIsMostlyGravity) {
    vorn::ductile::SeismicShear s;
    CString reason;
    // Gravity shear 15 000 at I: CW gives 27 876.5 there and 12 876.5 is
    // below its half (13 938.3): the full Vc, 0.53 √280 x 35 x 53 = 16 451.2.
    auto g = girder(15000, -7000);
    g.Vg = {15000, -7000};
    ASSERT_EQ(vorn::ductile::cal_seismic_shear(g, s, reason), 1);
    vorn::ductile::SeismicStationsInput in;
    in.fys = 2800;
    in.fc = 280;
    in.b = 35;
    in.d = 53;
    in.Av = 2.534;
    in.wI = in.wJ = 60;
    in.h = 60;
    in.L = 660;
    in.end_factor = 0;
    in.middle = 0;
    in.x = {0, 660};
    std::vector<CKT_Beam_Section_Rebar> ccw, cw;
    ASSERT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), 0);
    EXPECT_NEAR(cw[0].md_Vc, 16451.2, 0.1);
    EXPECT_NEAR(cw[0].md_Av_s, (27876.545 / 0.75 - 16451.246) / (2800 * 53), 1e-6);
    // The same girder with the analysis program's other sign (negative at
    // I): the larger shear comes with CCW, and so does its Vc.
    g.Vw_I = -15000;
    g.Vg = {-15000, 7000};
    ASSERT_EQ(vorn::ductile::cal_seismic_shear(g, s, reason), 1);
    ASSERT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), 0);
    EXPECT_NEAR(ccw[0].md_Av_s, (27876.545 / 0.75 - 16451.246) / (2800 * 53), 1e-6);
}

TEST(DuctileSeismicShear, TheVcZeroTestTakesTheSeismicCombinationsGravity) {
    // 45 x 90 girder, d = 90 - 4 - 1.27 - 3.226/2 = 83.117, fc' 280, fyt
    // 2800, #4 hoops, Ln 1 140 between 60 cm columns, 5-#10 / 3-#10 ends:
    // Mpr 164.34 and 100.63 t-m, Ve = 264.97/11.4 = 23 243.0 kgf both ways.
    // Dead 12 000 and live 7 220 kgf at the faces.
    const CKT_Beam::GravityShearFactors& g = CKT_Beam::mo_Gravity_Shear_Factors;
    const double Vw = g.a * (g.b * 12000 + g.c * 7220);
    // 1.2 D + 1.0 L = 21 620 (1.2 D + 1.6 L would give 25 952).
    ASSERT_NEAR(Vw, 21620.0, 1e-9);
    const double Ve = (164.34 + 100.63) / 11.4 * 1e3;
    vorn::ductile::SeismicShear s;
    s.Shear_Seismic_CCW = s.Shear_Seismic_CW = Ve;
    s.Vu_CCW_I = Vw + Ve;
    s.Vu_CW_J = Vw + Ve;
    s.Vp_CCW = {Vw - Ve, -Vw - Ve};
    s.Vp_CW = {Vw + Ve, -Vw + Ve};
    vorn::ductile::SeismicStationsInput in;
    in.fys = 2800;
    in.fc = 280;
    in.b = 45;
    in.d = 83.117;
    in.Av = 2.534;
    in.wI = in.wJ = 60;
    in.h = 90;
    in.L = 1200;
    in.end_factor = 0;
    in.middle = 0;
    in.x = {0, 1200};
    std::vector<CKT_Beam_Section_Rebar> ccw, cw;
    ASSERT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), 0);
    // Vu = 21 620 + 23 243.0 = 44 863.0, Ve/Vu = 0.518 > 0.5: Vc = 0;
    // Av/s = 44 863.0/(0.75 x 2800 x 83.117) = 0.25703, s = 9.86: #4@9.
    // #4@11 would give φVn = 0.75 x 2.534 x 2800 x 83.117/11 = 40 209 < Vu.
    EXPECT_EQ(cw[0].md_Vc, 0.0);
    EXPECT_NEAR(cw[0].md_Av_s, 0.257027, 1e-6);
    EXPECT_NEAR(cw[0].md_s, 9.8589, 1e-4);
    EXPECT_NEAR(ccw[1].md_Av_s, 0.257027, 1e-6);
    // With the live load at 1.6 the gravity part (25 952) would keep Vc
    // (23 243.0 < 49 195.0/2) and ask for half the hoops: (49 195.0/0.75 -
    // 33 170.9)/(2800 x 83.117) = 0.13931.
    s.Vu_CCW_I = s.Vu_CW_J = 25952 + Ve;
    s.Vp_CW = {25952 + Ve, -25952 + Ve};
    s.Vp_CCW = {25952 - Ve, -25952 - Ve};
    ASSERT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), 0);
    EXPECT_NEAR(cw[0].md_Vc, 33170.9, 0.1);
    EXPECT_NEAR(cw[0].md_Av_s, 0.139315, 1e-6);
}

TEST(DuctileSeismicShear, HingeZoneHoopsCarryTheStationsTorsion) {
    vorn::ductile::SeismicShear s;
    CString reason;
    auto g = girder(8000, -7000);
    g.Vg = {8000, -7000};
    ASSERT_EQ(vorn::ductile::cal_seismic_shear(g, s, reason), 1);
    vorn::ductile::SeismicStationsInput in;
    in.fys = in.fyl = 2800;
    in.fc = 280;
    in.b = 35;
    in.h = 60;
    in.d = 53;
    in.Av = 2.534;
    in.wI = in.wJ = 60;
    in.L = 660;
    in.end_factor = 0;
    in.middle = 0;
    in.x = {0, 660};
    // Cover 4, #4 hoops: Aoh = 25.73 x 50.73, Ph = 152.92, Ao = 0.85 Aoh.
    ASSERT_EQ(cal_torsion_parameters(4, CKT_Parameter_RC::BAR_8, CKT_Parameter_RC::BAR_4, 35, 60, in.Acp, in.Pcp,
                                     in.Aoh, in.Ph, in.Ao),
              1);
    std::vector<CKT_Beam_Section_Rebar> ccw, cw;
    struct Case {
        double Tu, At_s, Avtt_s, s;
        long failed;
    } const cases[] = {
        // At/s = 300 000/(2 x 0.75 x 1 109.49 x 2800) = 0.064380;
        // 0.18757 + 0.12876 = 0.31633, s = 2.534/0.31633 = 8.01 (Ph/8 = 19.1).
        {300000, 0.064380, 0.316329, 8.0106, 0},
        // Tu 500 000: crushing check 28.70 within 0.75 (16 451.2/1855 +
        // 2.12 x 16.733) = 33.26 (the concrete's Vc, not the 0 of the hoops).
        {500000, 0.107299, 0.402168, 6.3008, 0},
        // Tu 800 000: √(11.254² + 42.24²) = 43.7 > 33.26, the section is too
        // small, swaying either way.
        {800000, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        in.Tu = {c.Tu, 0};
        ASSERT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), c.failed) << c.Tu;
        if (c.failed) {
            EXPECT_EQ(cw[0].mo_Message.str().rfind("NG:ductile shear design Vp CW x=0.0 cm", 0), 0u)
                << cw[0].mo_Message.str();
            EXPECT_NE(cw[0].mo_Message_Torsion.str().find("NG"), std::string::npos);
            continue;
        }
        EXPECT_NEAR(cw[0].md_At_s, c.At_s, 1e-6) << c.Tu;
        EXPECT_NEAR(cw[0].md_Avtt_s, c.Avtt_s, 1e-6) << c.Tu;
        EXPECT_NEAR(cw[0].md_s, c.s, 1e-3) << c.Tu;
        EXPECT_EQ(cw[0].md_Vc, 0.0);
        EXPECT_NEAR(cw[0].md_St_Max, 19.115, 1e-3);
        // The J end has no torsion given: its hoops are the shear's.
        EXPECT_EQ(ccw[1].md_At_s, 0.0);
    }
}

// A station whose capacity shear the section cannot carry is refused with
// its sway, station, Vp, Vs and the limit (ACI 318-11 11.4.7.9): never
// skipped for a station further in. A 40 x 70 girder (d 63.62, fc' 280,
// fyt 2800, #4 two legs) on 60 cm columns, c/c 800, gravity shear ±62 000
// at the faces and ±43 400 a metre in, Ve 25 500 both ways: Vc =
// 0.53 √280 · 40 · 63.62 = 22 568.8 stays (Ve ≤ Vp/2), the limit is
// 4 Vc = 90 275.2. At the face Vp = 87 500: Vs = 87 500/0.75 − 22 568.8 =
// 94 097.9 > 90 275.2 (it would need Av/s 0.5282); a metre in Vp = 68 900:
// Vs = 69 297.9, Av/s = 0.38902 (#4@13, 0.390, was all the run designed).
// A 25 x 90 girder (d 83.62): Vc = 18 539.8, limit 74 159.2; Vu 99 800 at
// the face asks Vs = 114 526.9.
TEST(DuctileSeismicShear, AStationThatCannotCarryItsShearIsRefusedByName) {
    struct Case {
        const char* name;
        double b, h, d, V_face, V_in;
        long failed;
        const char* says;  // the I end's refusal
        double Av_s_in;    // the station a metre in
    } const cases[] = {
        {"40 x 70 at 62 t", 40, 70, 63.62, 62000, 43400, 2,
         "NG:ductile shear design Vp CW x=30.0 cm: Vp=87.500 tf, Vs=94.098 tf, 2.12√fc'bw d=90.275 tf: NG: Vs=94098 > "
         "2.12√fc'bd=90275",
         0.389017},
        {"25 x 90 at 74.3 t", 25, 90, 83.62, 74300, 40000, 2,
         "NG:ductile shear design Vp CW x=30.0 cm: Vp=99.800 tf, Vs=114.527 tf, 2.12√fc'bw d=74.159 tf", -1},
        {"40 x 70 at 40 t", 40, 70, 63.62, 40000, 30000, 0, nullptr, -1},
    };
    for (const Case& c : cases) {
        vorn::ductile::SeismicShear s;
        s.Shear_Seismic_CCW = s.Shear_Seismic_CW = 25500;
        for (double v : {c.V_face, c.V_in, 0.0, -c.V_in, -c.V_face}) {
            s.Vp_CCW.push_back(v - 25500);
            s.Vp_CW.push_back(v + 25500);
        }
        vorn::ductile::SeismicStationsInput in;
        in.fys = 2800;
        in.fc = 280;
        in.b = c.b;
        in.d = c.d;
        in.h = c.h;
        in.Av = 2 * 1.267;
        in.wI = in.wJ = 60;
        in.L = 800;
        in.end_factor = 0;
        in.middle = 0;
        in.x = {30, 130, 400, 670, 770};
        std::vector<CKT_Beam_Section_Rebar> ccw, cw;
        EXPECT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), c.failed) << c.name;
        if (c.says) {
            EXPECT_EQ(cw[0].mo_Message.str().rfind(c.says, 0), 0u) << c.name << "\n" << cw[0].mo_Message.str();
            EXPECT_EQ(cw[0].md_Av_s, 0.0) << c.name;
            // The J end swaying the other way alike.
            EXPECT_NE(ccw[4].mo_Message.str().find("NG:ductile shear design Vp CCW x=770.0 cm"), std::string::npos)
                << c.name << ccw[4].mo_Message.str();
        }
        if (c.Av_s_in > 0) {
            EXPECT_NEAR(cw[1].md_Av_s, c.Av_s_in, 1e-5) << c.name;
        }
    }
}

// The hinge zone is designed for the largest shear over it: where the
// stations start inside the span, the station nearest each support carries
// the support's design shear (Vu1 = |Vw,I| + Ve,CCW at I, Vu2 at J). The
// 40 x 70 girder with stations from 130 on: Vu1 = 62 000 + 25 500 = 87 500
// at the support asks Vs = 94 097.9 > 90 275.2 (NG), where the station alone
// (68 900) needed Av/s 0.38902; under 40 000 + 25 500 = 65 500 the station
// at 130 is designed for it: (65 500/0.75 − 22 568.8)/(2800 · 63.62) =
// 0.36357 (its own 51 900 would need 0.26177).
TEST(DuctileSeismicShear, TheStationNearestTheSupportCarriesTheSupportsShear) {
    struct Case {
        double Vw, V_in;
        long failed;
        double Av_s;  // the station at 130, sway CW
    } const cases[] = {{62000, 43400, 2, 0}, {40000, 26400, 0, 0.363565}};
    for (const Case& c : cases) {
        vorn::ductile::SeismicShear s;
        s.Shear_Seismic_CCW = s.Shear_Seismic_CW = 25500;
        s.Vu_CCW_I = c.Vw + 25500;
        s.Vu_CW_J = c.Vw + 25500;
        for (double v : {c.V_in, 0.0, -c.V_in}) {
            s.Vp_CCW.push_back(v - 25500);
            s.Vp_CW.push_back(v + 25500);
        }
        vorn::ductile::SeismicStationsInput in;
        in.fys = 2800;
        in.fc = 280;
        in.b = 40;
        in.d = 63.62;
        in.h = 70;
        in.Av = 2 * 1.267;
        in.wI = in.wJ = 60;
        in.L = 800;
        in.end_factor = 0;
        in.middle = 0;
        in.x = {130, 400, 670};
        std::vector<CKT_Beam_Section_Rebar> ccw, cw;
        EXPECT_EQ(vorn::ductile::design_seismic_stations(in, s, ccw, cw), c.failed) << c.Vw;
        if (c.failed) {
            EXPECT_EQ(cw[0].mo_Message.str().rfind("NG:ductile shear design Vp CW x=130.0 cm: Vp=87.500 tf, Vs=94.098 tf",
                                                   0),
                      0u)
                << cw[0].mo_Message.str();
            continue;
        }
        EXPECT_NEAR(cw[0].md_Vu, c.Vw + 25500, 1e-6);
        EXPECT_NEAR(cw[0].md_Av_s, c.Av_s, 1e-5);
        // The other sway keeps its own shear.
        EXPECT_NEAR(ccw[0].md_Vu, std::fabs(c.V_in - 25500), 1e-6);
        EXPECT_NEAR(ccw[2].md_Vu, c.Vw + 25500, 1e-6);
    }
}

}  // namespace beam_ductile_shear_test
