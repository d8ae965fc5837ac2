// Column shear and hoops against the hand-worked cases of docs/engineering.md
// ("Column shear and confinement"): Vc with the axial force, Av/s, the
// probable moment, Ash and the hoops chosen for the confined length.
#include <gtest/gtest.h>

#include <cmath>

#include "CVORN_RebarTableCtl.h"
#include "column_shear.h"

TEST(ColumnShear, VcWithTheAxialForceAndAvS) {
    // 40 × 60, fc' 280, fyt 2800, V3 along h: bw 40, d = 60 - (4 + 1.27 +
    // 1.27) = 53.46, Ag 2400; Vu 30 t.
    struct Case {
        double Nu, Vc, av_s;
    } cases[] = {
        {100000, 24608.8, 0.10282},   // compression: 1 + Nu/(140 Ag) = 1.29762 (11.2.1.2)
        {0, 18964.6, 0.14053},
        {-50000, 7676.2, 0.21594},    // tension: 1 + Nu/(35 Ag) = 0.40476 (11.2.2.3)
        {-100000, 0.0, 0.26722},      // 1 - 1.19 < 0: Vc = 0
    };
    for (const Case& k : cases) {
        const Column_Shear_Need n = column_shear_need(280, 2800, 40, 53.46, 2400, 30000, k.Nu, false);
        EXPECT_NEAR(n.Vc, k.Vc, 0.1) << k.Nu;
        EXPECT_NEAR(n.av_s, k.av_s, 5e-5) << k.Nu;
        EXPECT_FALSE(n.over);
    }
    // A small shear takes the least steel, max(0.2 √fc', 3.5) bw / fyt =
    // 3.5 × 40 / 2800 = 0.05 (11.4.6.3); none while Vu <= φ Vc / 2 = 7 112.
    EXPECT_NEAR(column_shear_need(280, 2800, 40, 53.46, 2400, 8000, 0, false).av_s, 0.05, 1e-9);
    EXPECT_EQ(column_shear_need(280, 2800, 40, 53.46, 2400, 7000, 0, false).av_s, 0.0);
    // Vc taken as 0 (21.6.5.2): Av/s = 40000 / (2800 × 53.46) = 0.26722.
    EXPECT_NEAR(column_shear_need(280, 2800, 40, 53.46, 2400, 30000, 100000, true).av_s, 0.26722, 5e-5);
    // Vs above 2.1 √fc' bw d = 75 142.8 kgf: the section is too small.
    EXPECT_TRUE(column_shear_need(280, 2800, 40, 53.46, 2400, 80000, 0, false).over);
}

TEST(ColumnShear, ProbableMomentOfTheBars) {
    // 40 × 40, a #8 in each corner at ±13.46, fc' 280, 1.25 fy = 5250, P = 0:
    // c = 6.556, a = 5.573; Cc = 53 052, top bars +15 kgf/cm², bottom bars
    // yield; Mpr = 1 631 377 kgf·cm. Ve = 2 Mpr / 260 = 12 549 kgf.
    Column_Material m{280, 4200, 2.04e6, 0.003, -1.0};
    Column_Shape shape{false, 40, 40};
    const std::vector<Column_Bar> bars = column_rect_bars(2, 2, 26.92, 26.92, 5.067);
    const double mpr = column_Mpr(m, shape, bars, 3.14159265358979323846 / 2.0, 0.0);
    EXPECT_NEAR(mpr, 1631377, 50);
    EXPECT_NEAR(column_Mpr(m, shape, bars, 0.0, 0.0), mpr, 50) << "a square section is the same each way";
    EXPECT_EQ(column_Mpr(m, shape, bars, 0.0, 1e9), 0.0) << "beyond the axial strength";
    EXPECT_EQ(column_Mpr(m, shape, bars, 0.0, -1e9), 0.0);
}

namespace {

Column_Hoop_Demand demand_40x60() {
    // 40 × 60, fc' 280, fyt 2800, cover 4, 10 #8: 3 bars a face along b, 4
    // along h; a crosstie at every bar.
    Column_Hoop_Demand d;
    d.b = 40;
    d.h = 60;
    d.cover = 4;
    d.fc = 280;
    d.fyt = 2800;
    d.db = REBAR_DIAMETER(REBAR_ID("#8"));
    d.nx = 3;
    d.ny = 4;
    d.least_legs[0] = 4;
    d.least_legs[1] = 3;
    d.sizes = {REBAR_ID("#4")};
    d.spacings = {10, 12, 15};
    return d;
}

}  // namespace

TEST(ColumnShear, HoopsOfTheConfinedLength) {
    // Ash/s = 0.0132692 × 32 = 0.4246 across b, × 52 = 0.6900 across h
    // (Ag/Ach = 2400/1664 = 1.4423). so = min(40/4, 6 × 2.54, 10 + (35 -
    // 15.64)/3 → 15) = 10; legs ∥ b (4) need 0.69: s <= 4 × 1.267 / 0.69 =
    // 7.35; legs ∥ h (3) need 0.4246: s <= 8.95; no preferred spacing fits,
    // so 7 cm: #4 (4, 3) @ 7 gives 0.7240 and 0.5430.
    struct Case {
        const char* what;
        double av2, av3;
        long increment;
        const char* bar;
        long legs0, legs1;
        double s;
    } cases[] = {
        {"confinement governs", 0.0, 0.21594, 0, "#4", 4, 3, 7},
        {"a larger hoop costs more steel", 0.0, 0.21594, 1, "#4", 4, 3, 7},
        // Av/s 0.9 on the legs ∥ b: #4 needs 5.63 cm → 5; #5 4 × 1.986 / 0.9
        // = 8.83 → 8: 7 × 1.986 / 8 = 1.738 against 7 × 1.267 / 5 = 1.774.
        {"the shear takes a larger hoop", 0.9, 0.0, 1, "#5", 4, 3, 8},
    };
    for (const Case& k : cases) {
        Column_Hoop_Demand d = demand_40x60();
        d.av_s[0] = k.av2;
        d.av_s[1] = k.av3;
        if (k.increment) d.sizes.push_back(REBAR_ID("#5"));
        Column_Hoops h;
        CString why;
        ASSERT_TRUE(column_design_hoops_RECT(d, h, why)) << k.what << ": " << why.GetString();
        EXPECT_EQ(REBAR_NAME(h.bar), CString(k.bar)) << k.what;
        EXPECT_EQ(h.legs[0], k.legs0) << k.what;
        EXPECT_EQ(h.legs[1], k.legs1) << k.what;
        EXPECT_EQ(h.s, k.s) << k.what;
        EXPECT_NEAR(h.ash_s[0], 0.42462, 5e-5);
        EXPECT_NEAR(h.ash_s[1], 0.69000, 5e-5);
        EXPECT_GE(h.have[0] + 1e-12, std::max(k.av2, h.ash_s[1])) << k.what;
        EXPECT_GE(h.have[1] + 1e-12, std::max(k.av3, h.ash_s[0])) << k.what;
    }
    Column_Hoop_Demand d = demand_40x60();
    Column_Hoops h;
    CString why;
    ASSERT_TRUE(column_design_hoops_RECT(d, h, why));
    EXPECT_NEAR(h.so, 10.0, 1e-9);
    EXPECT_NEAR(h.hx, 15.64, 1e-9);
    EXPECT_NEAR(h.have[0], 4 * 1.267 / 7.0, 1e-3);
    // The middle zone with the same hoops: the least of 16 db, 48 dt and the
    // least size (40), no shear steel beyond 0.05: 15 cm.
    const double middle[2] = {0.05, 0.05};
    EXPECT_EQ(column_middle_spacing(h, REBAR_AREA(h.bar), middle, 40.0, d.spacings), 15.0);
}

TEST(ColumnShear, HoopsThatCannotServe) {
    struct Case {
        const char* what;
        double b, h, av2;
        const char* reason;
    } cases[] = {
        {"no core", 8, 8, 0.0, "無核心"},
        {"shear beyond the hoops allowed", 40, 60, 2.0, "圍束箍筋不足"},
    };
    for (const Case& k : cases) {
        Column_Hoop_Demand d = demand_40x60();
        d.b = k.b;
        d.h = k.h;
        d.av_s[0] = k.av2;
        Column_Hoops h;
        CString why;
        EXPECT_FALSE(column_design_hoops_RECT(d, h, why)) << k.what;
        EXPECT_NE(why.Find(k.reason), -1) << k.what << ": " << why.GetString();
        EXPECT_EQ(h.bar, -1);
    }
}

TEST(ColumnShear, SpiralOfACircle) {
    // D 60, fc' 350, fyt 2800, cover 4: Dc = 52, ρs >= 0.45 × 0.3314 × 0.125
    // = 0.01864; #4: s <= 4 × 1.267 / (52 × 0.01864) = 5.23 → 5 cm, ρs =
    // 0.019492.
    Column_Hoop_Demand d;
    d.b = d.h = 60;
    d.cover = 4;
    d.fc = 350;
    d.fyt = 2800;
    d.db = REBAR_DIAMETER(REBAR_ID("#8"));
    d.sizes = {REBAR_ID("#4")};
    d.spacings = {10, 12, 15};
    Column_Hoops h;
    CString why;
    ASSERT_TRUE(column_design_hoops_CIRC(d, true, h, why)) << why.GetString();
    EXPECT_EQ(h.s, 5.0);
    EXPECT_NEAR(h.rho_s, 0.019492, 1e-6);
    EXPECT_NEAR(h.ash_s[0], 0.01864, 1e-5);
}

TEST(ColumnShear, CircularHoopsByTheVolumetricRatio) {
    // Circular hoops as spirals: ρs = 4 Ab / (Dc s) >= max(0.45 (Ag/Ach - 1),
    // 0.12) fc'/fyt (21.6.4.4(a)), Dc = D - 2 cover; fc' 280, cover 4, #8
    // bars, #4 hoops (Ab 1.267). so = min(D/4, 6 db = 15.24, 10 + (35 -
    // hx)/3 in 10..15), hx the chord between neighbouring bars on the
    // circle D - 2 (4 + 1.27 + 1.27).
    struct Case {
        const char* what;
        double D, fyt;
        long bars;
        double av_s;
        double rho_need, s, rho_have, so;
    } cases[] = {
        // Dc 72, Ag/Ach 1.23457: 0.45 × 0.23457 = 0.1056 < 0.12, ρs 0.008;
        // s <= 5.068 / (72 × 0.008) = 8.80 → 8. hx = 66.92 sin(π/32) =
        // 6.56: so = 15.
        {"D 80, 0.12 governs", 80, 4200, 32, 0.0, 0.008, 8, 0.0087986, 15},
        // fyt 2800: ρs 0.012, s <= 5.87 → 5 (Ash/s over Dc asked 3.9 cm).
        {"D 80, fyt 2800", 80, 2800, 32, 0.0, 0.012, 5, 0.0140778, 15},
        // Dc 32, Ag/Ach 1.5625: 0.45 × 0.5625 × 280/4200 = 0.016875; s <=
        // 9.385 within so = 40/4 = 10 → 9.
        {"D 40, (10-5) governs", 40, 4200, 8, 0.0, 0.016875, 9, 0.0175972, 10},
        // Av/s 0.4 on two legs: s <= 2.534 / 0.4 = 6.34 → 6.
        {"D 80, the shear governs", 80, 4200, 32, 0.4, 0.008, 6, 0.0117315, 15},
    };
    for (const Case& k : cases) {
        Column_Hoop_Demand d;
        d.b = d.h = k.D;
        d.cover = 4;
        d.fc = 280;
        d.fyt = k.fyt;
        d.db = REBAR_DIAMETER(REBAR_ID("#8"));
        d.nx = d.ny = k.bars;
        d.av_s[0] = d.av_s[1] = k.av_s;
        d.sizes = {REBAR_ID("#4")};
        d.spacings = {10, 12, 15};
        double rho = 0.0;
        ASSERT_TRUE(column_rho_s_CIRC(k.D, 4, 280, k.fyt, rho)) << k.what;
        EXPECT_NEAR(rho, k.rho_need, 1e-6) << k.what;
        Column_Hoops h;
        CString why;
        ASSERT_TRUE(column_design_hoops_CIRC(d, false, h, why)) << k.what << ": " << why.GetString();
        EXPECT_EQ(REBAR_NAME(h.bar), CString("#4")) << k.what;
        EXPECT_EQ(h.s, k.s) << k.what;
        EXPECT_NEAR(h.ash_s[0], k.rho_need, 1e-6) << k.what;
        EXPECT_NEAR(h.rho_s, k.rho_have, 1e-6) << k.what;
        EXPECT_GE(h.rho_s, h.ash_s[0]) << k.what;
        EXPECT_GE(h.have[0] + 1e-12, k.av_s) << k.what;
        EXPECT_NEAR(h.so, k.so, 1e-9) << k.what;
    }
    // What cannot be designed: NG with the reason.
    struct Bad {
        const char* what;
        double D, av_s;
        const char* reason;
    } bad[] = {
        {"no diameter", 0, 0.0, "D=0 <= 0"},
        {"a negative diameter", -80, 0.0, "D=-80 <= 0"},
        {"no core", 8, 0.0, "無核心"},
        // Av/s 1.0: s <= 2.534 cm, closer than 5.
        {"shear beyond the hoops allowed", 80, 1.0, "ρs=0.00800"},
    };
    for (const Bad& k : bad) {
        Column_Hoop_Demand d;
        d.b = d.h = k.D;
        d.cover = 4;
        d.fc = 280;
        d.fyt = 4200;
        d.db = REBAR_DIAMETER(REBAR_ID("#8"));
        d.nx = 32;
        d.av_s[0] = k.av_s;
        d.sizes = {REBAR_ID("#4")};
        d.spacings = {10, 12, 15};
        Column_Hoops h;
        CString why;
        for (bool spiral : {false, true}) {
            EXPECT_FALSE(column_design_hoops_CIRC(d, spiral, h, why)) << k.what;
            EXPECT_NE(why.Find(k.reason), -1) << k.what << ": " << why.GetString();
            EXPECT_EQ(h.bar, -1) << k.what;
        }
    }
}

TEST(ColumnShear, MiddleZoneSpacingLimit) {
    // Outside lo no confinement steel: the spacing limit, and the middle
    // zone's shear (column_middle_spacing).
    struct Case {
        const char* what;
        bool ductile;
        const char* bar;
        double least, d0, d1, limit;
    } cases[] = {
        // 21.6.4.5: min(6 × 2.54, 15) = 15; d/2 = 16.73 does not govern.
        {"ductile 40 × 60", true, "#8", 40, 33.46, 53.46, 15},
        // 6 × 2.22 = 13.32.
        {"ductile, #7 bars", true, "#7", 40, 33.46, 53.46, 13.32},
        // 7.10.5.2: min(16 × 2.54, 48 × 1.27, 40) = 40; d/2 = 16.73.
        {"not ductile 40 × 60", false, "#8", 40, 33.46, 53.46, 16.73},
        // A circle D 80: d = 0.8 D = 64, d/2 = 32 below 16 db = 40.64.
        {"not ductile D 80", false, "#8", 80, 64, 64, 32},
    };
    for (const Case& k : cases) {
        const double d[2] = {k.d0, k.d1};
        EXPECT_NEAR(column_middle_limit(k.ductile, REBAR_DIAMETER(REBAR_ID(k.bar)), 1.27, k.least, d), k.limit, 1e-9)
            << k.what;
    }
}
