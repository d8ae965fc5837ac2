// Least steel of the section values, side bars of deep beams and the
// stations of the stirrup zones.
#include <gtest/gtest.h>

#include "CVORN_DesignCtl_BeamRC.h"
#include "beam_design_rules.h"

using vorn::beam_rules::SectionSteel;

TEST(BeamDesignRules, MinimumSteelFourThirdsAndAll) {
    // fc' 280, fy 4200, b 30, d 54: As,min = 14/4200 x 30 x 54 = 5.40.
    const double As_min = 5.4;
    SectionSteel s{3.0, 3.0, 4.5, 4.5, 6.0, 0.0};
    vorn::beam_rules::apply_minimum_steel(As_min, 0, 1, 1, 0, s);
    EXPECT_NEAR(s.left_top, 3.99999, 1e-9);  // 4/3 x 3.0 is below 5.4
    EXPECT_DOUBLE_EQ(s.left_bottom, 5.4);    // no 4/3 rule for it
    EXPECT_DOUBLE_EQ(s.middle_top, 5.4);
    EXPECT_DOUBLE_EQ(s.middle_bottom, 5.4);  // 4/3 x 4.5 = 6.0 is not below 5.4
    EXPECT_DOUBLE_EQ(s.right_top, 6.0);
    EXPECT_DOUBLE_EQ(s.right_bottom, 5.4);
    // With the 4/3 rule on the other three too, a zero demand stays zero.
    SectionSteel t{0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    vorn::beam_rules::apply_minimum_steel(As_min, 0, 1, 1, 1, t);
    EXPECT_DOUBLE_EQ(t.left_bottom, 0.0);
    vorn::beam_rules::apply_minimum_steel(As_min, 1, 0, 0, 0, s);
    for (double v : {s.left_top, s.left_bottom, s.middle_top, s.middle_bottom, s.right_bottom}) EXPECT_DOUBLE_EQ(v, 5.4);
    EXPECT_DOUBLE_EQ(s.right_top, 6.0);
}

TEST(BeamDesignRules, SideBarsOfADeepBeamAndTheirReport) {
    CVORN_DesignCtl_BeamRC::reset_all();
    // 40 x 100 between slabs of 15, deep above 90, spacing 30, #5 (1.986):
    // Al 10 gives 5 bars, 3 a face; S = 70 gives 2; Ash = 0.0015 x 40 x 70 =
    // 4.2 gives floor(4.2/3.972 + 0.8) = 1. Three a face.
    auto s = vorn::beam_rules::side_bars(40, 100, 15, 15, 90, 30, 10, 1.986);
    EXPECT_TRUE(s.deep);
    EXPECT_EQ(s.by_Al, 3);
    EXPECT_DOUBLE_EQ(s.S, 70);
    EXPECT_EQ(s.by_spacing, 2);
    EXPECT_NEAR(s.Ash, 4.2, 1e-12);
    EXPECT_EQ(s.by_area, 1);
    EXPECT_EQ(s.per_face, 3);
    CString report;
    vorn::beam_rules::side_bars_report(s, 40, 100, 15, 15, 90, 30, "#5", report);
    EXPECT_NE(report.str().find("         單面支數 n1= 3\n"), std::string::npos) << report.str();
    EXPECT_NE(report.str().find("         單面支數 n2= 70/30= 2\n"), std::string::npos) << report.str();
    // The report shows what was designed.
    EXPECT_NE(report.str().find("         故配置= 3-#5 E.F\n"), std::string::npos) << report.str();
    // h equal to the deep-beam depth: no bars by depth; 7 bars give 4 a face.
    s = vorn::beam_rules::side_bars(40, 90, 15, 15, 90, 30, 7 * 1.986, 1.986);
    EXPECT_FALSE(s.deep);
    EXPECT_EQ(s.per_face, 4);
    report.Empty();
    vorn::beam_rules::side_bars_report(s, 40, 90, 15, 15, 90, 30, "#5", report);
    EXPECT_EQ(report.str().find("step2"), std::string::npos);
    // No torsion steel and no bar: nothing.
    EXPECT_EQ(vorn::beam_rules::side_bars(40, 60, 15, 15, 90, 30, 0, 1.986).per_face, 0);
    EXPECT_EQ(vorn::beam_rules::side_bars(40, 100, 15, 15, 90, 30, 10, 0).per_face, 0);
}

TEST(BeamDesignRules, StationsOfTheStirrupZones) {
    const std::vector<double> x = {0, 50, 100, 200, 300, 400, 500, 550, 600};
    const double bounds[4] = {0, 110, 490, 600};
    const struct {
        long type;
        long expected[6];
    } cases[] = {
        {0, {0, 2, 3, 5, 6, 8}},
        {2, {0, 2, -1, -1, 6, 8}},
        {3, {0, 2, -1, -1, 6, 8}},
        {4, {0, 8, -1, -1, -1, -1}},
    };
    for (const auto& c : cases) {
        long out[6] = {9, 9, 9, 9, 9, 9};
        vorn::beam_rules::shear_zone_stations(c.type, bounds, x, out);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(out[k], c.expected[k]) << "type " << c.type << " slot " << k;
    }
    // The first station already past the left bound: the left zone is
    // station 0 alone; no station at or past the right bound: the last.
    const double tight[4] = {0, -5, 700, 600};
    long out[6];
    vorn::beam_rules::shear_zone_stations(0, tight, x, out);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[4], 8);
    EXPECT_EQ(out[2], 1);
    EXPECT_EQ(out[3], 7);
    // Another type changes nothing.
    long kept[6] = {7, 7, 7, 7, 7, 7};
    vorn::beam_rules::shear_zone_stations(1, bounds, x, kept);
    EXPECT_EQ(kept[0], 7);
}

TEST(BeamDesignRules, StirrupZoneTypeByWalls) {
    // L 800, supports 60 wide, end zones 100: bounds (0, 130, 670, 800).
    using Walls = std::vector<std::pair<double, double>>;
    const struct {
        bool girder, on;
        Walls under, over;
        long type;
        double b1, b2;
    } cases[] = {
        {true, true, {}, {}, 0, 130, 670},
        {false, true, {{30, 770}}, {}, 0, 130, 670},   // not a girder
        {true, false, {{30, 770}}, {}, 0, 130, 670},   // setting off
        {true, true, {{30, 770}}, {}, 4, 130, 670},    // the whole span
        {true, true, {{30, 570}}, {}, 2, 550, 550},    // from the left face to 200 short of the right
        {true, true, {{230, 765}}, {}, 3, 250, 250},   // to the right face
        {true, true, {{42, 570}}, {}, 0, 130, 670},    // 12 cm from the left face: does not reach
        {true, true, {{30, 300}, {500, 770}}, {{30, 570}}, 2, 550, 550},  // two under: the one on decides
    };
    for (const auto& c : cases) {
        double bounds[4];
        EXPECT_EQ(vorn::beam_rules::stirrup_zone_type(c.girder, c.on, 800, 60, 60, 100, c.under, c.over, 20, bounds),
                  c.type);
        EXPECT_DOUBLE_EQ(bounds[1], c.b1);
        EXPECT_DOUBLE_EQ(bounds[2], c.b2);
        EXPECT_DOUBLE_EQ(bounds[3], 800);
    }
}

TEST(BeamDesignRules, StirrupBalancingRules) {
    const long B4 = 1, B5 = 2;
    auto cores = [&](CVORN_Stirrup l, CVORN_Stirrup m, CVORN_Stirrup r, CKT_Beam_Section_Rebar_Core* c) {
        c[0].mo_Stirrup = l;
        c[1].mo_Stirrup = m;
        c[2].mo_Stirrup = r;
    };
    CKT_Beam_Section_Rebar_Core c[3];
    // Ends alike: both take the stronger right end.
    cores({1, B4, 15}, {1, B4, 20}, {1, B4, 10}, c);
    EXPECT_EQ(vorn::beam_rules::stirrup_balance_LR(1, 0, c), 1);
    EXPECT_EQ(c[0].mo_Stirrup, CVORN_Stirrup(1, B4, 10));
    // Walls at one end (types 2, 3) or the switch off: nothing.
    for (long type : {2L, 3L}) EXPECT_EQ(vorn::beam_rules::stirrup_LR_GE_M(1, type, c), 0);
    EXPECT_EQ(vorn::beam_rules::stirrup_balance_LR(0, 0, c), 0);
    // Two hoops at both ends, one in the middle: the middle takes two.
    cores({2, B5, 10}, {1, B4, 20}, {2, B5, 12}, c);
    EXPECT_EQ(vorn::beam_rules::stirrup_balance_middle_num(1, 0, c), 1);
    EXPECT_EQ(c[1].mo_Stirrup, CVORN_Stirrup(2, B5, 20));
    // Ends at least the middle.
    cores({1, B4, 25}, {1, B4, 15}, {1, B4, 10}, c);
    EXPECT_EQ(vorn::beam_rules::stirrup_LR_GE_M(1, 0, c), 1);
    EXPECT_EQ(c[0].mo_Stirrup, CVORN_Stirrup(1, B4, 15));
    EXPECT_EQ(c[2].mo_Stirrup, CVORN_Stirrup(1, B4, 10));
    // Net length 300, h 100, ratio 3: 3 <= 3, the middle is raised to the
    // left; 301 is not short.
    cores({1, B4, 10}, {1, B4, 20}, {1, B4, 10}, c);
    EXPECT_EQ(vorn::beam_rules::stirrup_balance_middle_if_netlen_small(1, 3, 301, 100, 0, c), 0);
    EXPECT_EQ(vorn::beam_rules::stirrup_balance_middle_if_netlen_small(1, 3, 300, 100, 0, c), 1);
    EXPECT_EQ(c[1].mo_Stirrup, CVORN_Stirrup(1, B4, 10));
}

TEST(BeamDesignRules, AmplificationScalesACopyByItsOwnSwitches) {
    std::vector<CKT_Beam_Section_Rebar_Extreme> stations(3);
    for (auto& r : stations) {
        r.md_Ast = 10;
        r.md_Asb = 8;
        r.md_Av_s = 0.10;
        r.md_At_s = 0.02;
        r.md_Avtt_s = 0.2;
        r.md_Al = 4;
    }
    vorn::beam_rules::ZoneStations zones;
    zones.top[0][0] = zones.top[0][1] = 0;
    zones.bottom[1][0] = zones.bottom[1][1] = 1;
    zones.shear[0][0] = 0;
    zones.shear[0][1] = 2;
    CVORN_Amplify_Rebar_Beam_RC factors;
    factors.set(0, 1.2);  // left top
    factors.set(4, 1.5);  // middle bottom
    factors.set(9, 2.0);  // torsion bars
    // Longitudinal bars on, torsion bars off: the main bars scale, Al not.
    auto a = vorn::beam_rules::amplified(stations, 3, zones, factors, 1, 1, 0, 4, 0.5, 1.0);
    EXPECT_DOUBLE_EQ(a[0].md_Ast, 12);
    EXPECT_DOUBLE_EQ(a[1].md_Ast, 10);
    EXPECT_DOUBLE_EQ(a[1].md_Asb, 12);
    EXPECT_DOUBLE_EQ(a[0].md_Al, 4);
    // Program 4, torsion factor 0.5: Avtt/s = 0.10 + 2 x 0.02 x 0.5 = 0.12.
    EXPECT_NEAR(a[2].md_Avtt_s, 0.12, 1e-12);
    // The list given is untouched: a second amplification starts again.
    EXPECT_DOUBLE_EQ(stations[0].md_Ast, 10);
    a = vorn::beam_rules::amplified(stations, 3, zones, factors, 0, 0, 1, 1, 0.5, 1.25);
    EXPECT_DOUBLE_EQ(a[0].md_Ast, 10);
    EXPECT_DOUBLE_EQ(a[0].md_Avtt_s, 0.2);
    EXPECT_DOUBLE_EQ(a[2].md_Al, 10);  // 4 x 1.25 x 2
    // Program 1 scales Avtt/s with the others.
    factors.set(6, 2.0);
    a = vorn::beam_rules::amplified(stations, 3, zones, factors, 0, 1, 0, 1, 0.5, 1.0);
    EXPECT_DOUBLE_EQ(a[1].md_Avtt_s, 0.4);
    // A list of the wrong length comes back as it was.
    a = vorn::beam_rules::amplified(stations, 4, zones, factors, 1, 1, 1, 1, 0.5, 1.0);
    EXPECT_DOUBLE_EQ(a[0].md_Ast, 10);
}

TEST(BeamDesignRules, DeepBeamSideSteelAgainstTheStirrups) {
    CKT_Beam_Section_Rebar_Core c[3];
    // 40 wide, #4 (1.267) two legs: Asb = 1.267 a face. At 20 cm: Asv = 0.0025
    // x 40 x 20 / 2 = 1.0 OK; at 30 cm: 1.5 > 1.267 NG.
    c[0].mo_Stirrup = c[2].mo_Stirrup = CVORN_Stirrup(1, 1, 20);
    c[1].mo_Stirrup = CVORN_Stirrup(1, 1, 30);
    CString report;
    EXPECT_EQ(vorn::beam_rules::validate_deep_beam_stirrups(40, 90, 90, c, "  ", &report), 0);
    EXPECT_NE(report.str().find("  左區每側: Asv=0.0025 x 40 x 20/2 = 1.0000 採用: #4  Asb = 1.2670 ...OK \n"),
              std::string::npos)
        << report.str();
    EXPECT_NE(report.str().find("中區每側: Asv=0.0025 x 40 x 30/2 = 1.5000 採用: #4  Asb = 1.2670 ...NG \n"),
              std::string::npos);
    // Shallower than the deep-beam depth: nothing to check.
    EXPECT_EQ(vorn::beam_rules::validate_deep_beam_stirrups(40, 89, 90, c, "", nullptr), 1);
    c[1].mo_Stirrup = CVORN_Stirrup(1, 1, 20);
    EXPECT_EQ(vorn::beam_rules::validate_deep_beam_stirrups(40, 120, 90, c, "", nullptr), 1);
}

TEST(BeamDesignRules, SectionBarsAndStirrups) {
    CVORN_DesignCtl_BeamRC::reset_all();
    const long B4 = 1, B8 = 5;
    CKT_Beam_Section_Rebar_Core c[3];
    // #8 (5.067): 10 cm² gives 2 bars, 20 gives 4; the middle bottom 10 x 1.5
    // = 15 gives 3. A girder's end tops rise to their bottoms.
    const SectionSteel steel{10, 20, 10, 10, 10, 5};
    vorn::beam_rules::section_bars(steel, B8, B8, 1.5, true, c);
    EXPECT_EQ(c[0].mo_Group[0].inq_count(), 4);
    EXPECT_EQ(c[0].mo_Group[1].inq_count(), 4);
    EXPECT_EQ(c[1].mo_Group[1].inq_count(), 3);
    EXPECT_EQ(c[2].mo_Group[0].inq_count(), 2);
    vorn::beam_rules::section_bars(steel, B8, B8, 1.0, false, c);
    EXPECT_EQ(c[0].mo_Group[0].inq_count(), 2);

    vorn::beam_rules::StirrupRules rules;
    rules.size = B4;
    rules.cap = 1;
    rules.cap_end = 20;
    rules.cap_middle = 15;
    rules.middle_length = 400;
    const double s[3] = {10.4, 27, 10.4}, Avtt[3] = {0.24, 0.09, 0.24};
    vorn::beam_rules::section_stirrups(rules, s, Avtt, c);
    EXPECT_EQ(c[0].mo_Stirrup, CVORN_Stirrup(1, B4, 10));
    EXPECT_EQ(c[1].mo_Stirrup, CVORN_Stirrup(1, B4, 15));  // 27 capped at 15
    EXPECT_DOUBLE_EQ(c[1].md_Avtt_s, 0.09);
    // A short or walled beam: one stirrup throughout, the strongest.
    rules.short_or_walled = true;
    vorn::beam_rules::section_stirrups(rules, s, Avtt, c);
    EXPECT_EQ(c[1].mo_Stirrup, CVORN_Stirrup(1, B4, 10));
    // A middle spacing longer than its zone: the same.
    rules.short_or_walled = false;
    rules.middle_length = 12;
    vorn::beam_rules::section_stirrups(rules, s, Avtt, c);
    EXPECT_EQ(c[1].mo_Stirrup, CVORN_Stirrup(1, B4, 10));
}

// Torsion is carried by the outer closed hoop alone (ACI 318-11 11.5.3.6,
// R11.5.3.8): a 40 × 70 beam asks Av/s + 2 At/s = 0.3026 with At/s 0.1263.
// #4 two legs: 2.534/0.3026 = 8.37 a set, two sets at 16 (0.317 cm2/cm)
// carry the sum, but the outer hoop's leg gives 1.267/16 = 0.079 < 0.1263:
// s ≤ 1.267/0.1263 = 10.03 → two sets at 10 (outer leg 0.1267).
TEST(BeamDesignRules, TheOuterHoopAloneCarriesTorsion) {
    CVORN_DesignCtl_BeamRC::reset_all();
    const long B4 = 1;
    struct Case {
        const char* name;
        double torsion_spacing;  // Ab/(At/s), whole cm; 0 without torsion
        CVORN_Stirrup hoops;
    } const cases[] = {
        {"the sum alone", 0, CVORN_Stirrup(2, B4, 16)},
        {"the outer hoop's At/s", 10, CVORN_Stirrup(2, B4, 10)},
    };
    for (const Case& k : cases) {
        CKT_Beam_Section_Rebar_Core c[3];
        vorn::beam_rules::StirrupRules rules;
        rules.size = B4;
        rules.middle_length = 400;
        for (double& t : rules.torsion_spacing) t = k.torsion_spacing;
        const double s[3] = {2.534 / 0.3026, 2.534 / 0.3026, 2.534 / 0.3026}, Avtt[3] = {0.3026, 0.3026, 0.3026};
        vorn::beam_rules::section_stirrups(rules, s, Avtt, c);
        for (int z = 0; z < 3; ++z) {
            EXPECT_EQ(c[z].mo_Stirrup, k.hoops) << k.name << " " << z;
            EXPECT_GE(c[z].mo_Stirrup.inq_Av_s(), 0.3026) << k.name;
        }
    }
    // A cap of the story's limits or of the balancing rules never lifts
    // the spacing past the outer hoop's.
    CKT_Beam_Section_Rebar_Core c[3];
    vorn::beam_rules::StirrupRules rules;
    rules.size = B4;
    rules.middle_length = 400;
    rules.cap = 1;
    rules.cap_end = rules.cap_middle = 20;
    rules.torsion_spacing[1] = 12;
    const double s[3] = {10.4, 27, 10.4}, Avtt[3] = {0.24, 0.09, 0.24};
    vorn::beam_rules::section_stirrups(rules, s, Avtt, c);
    EXPECT_EQ(c[1].mo_Stirrup, CVORN_Stirrup(1, B4, 12));
}
