// Section strength against the worked examples of docs/engineering.md
// (kgf, cm; fc' = 280, fy = 4200, Es = 2 040 000, εcu = 0.003, #8 = 5.067 cm²).
#include <gtest/gtest.h>

#include <cmath>

#include "column_strength.h"
#include "private_profile.h"

// The column design settings come from the profile: a private one.
VORN_TEST_PRIVATE_PROFILE();

namespace column_strength_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBar8 = 5.067;

Column_Material material(double fc = 280.0, double fy = 4200.0) { return Column_Material{fc, fy, 2.04e6, 0.003}; }

// 40 × 60, three #8 at 6 cm from the top and from the bottom face.
std::vector<Column_Bar> two_layers() {
    std::vector<Column_Bar> bars;
    for (double x : {-14.0, 0.0, 14.0}) {
        bars.push_back({x, 24.0, kBar8});
        bars.push_back({x, -24.0, kBar8});
    }
    return bars;
}

void expect_near_rel(double actual, double expected, double rel) {
    EXPECT_NEAR(actual, expected, std::fabs(expected) * rel) << "expected " << expected;
}

}  // namespace

TEST(ColumnStrength, Beta1AndPhiFollowTheCode) {
    struct Case {
        double fc, beta1;
    } cases[] = {{210, 0.85}, {280, 0.85}, {350, 0.80}, {420, 0.75}, {560, 0.65}, {700, 0.65}};
    for (const Case& c : cases) EXPECT_NEAR(column_beta1(c.fc), c.beta1, 1e-12) << c.fc;
    const double ey = 4200.0 / 2.04e6;
    EXPECT_DOUBLE_EQ(column_phi(0.001, ey, false), 0.65);
    EXPECT_DOUBLE_EQ(column_phi(0.001, ey, true), 0.75);
    EXPECT_DOUBLE_EQ(column_phi(0.006, ey, false), 0.90);
    // Half way between εy and 0.005.
    EXPECT_NEAR(column_phi((ey + 0.005) / 2, ey, false), 0.775, 1e-12);
    EXPECT_NEAR(column_phi((ey + 0.005) / 2, ey, true), 0.825, 1e-12);
}

TEST(ColumnStrength, PureAxialLoad) {
    // Po = 0.85 × 280 × (2400 - 40.536) + 4200 × 40.536 = 731 803.6 kgf.
    Column_Shape shape{false, 40.0, 60.0};
    std::vector<Column_Bar> bars = column_rect_bars(3, 3, 28.0, 48.0, kBar8);
    ASSERT_EQ(bars.size(), 8u);
    expect_near_rel(column_Po(material(), shape, bars), 731803.6, 1e-6);
    // A neutral axis far outside the section approaches Po.
    const Column_Point p = column_section_point(material(), shape, bars, kPi / 2, 1e6, false);
    expect_near_rel(p.P, 731803.6, 1e-3);
    EXPECT_NEAR(p.Mx, 0.0, 1.0);
}

TEST(ColumnStrength, BalancedPoint) {
    // cb = 0.003 / (0.003 + 4200 / 2.04e6) × 54 = 32.023 cm, a = 27.220 cm:
    // Cc = 259 132, Cs = (4200 - 238) × 15.201 = 60 226, T = 63 844 kgf,
    // Pb = 255 514 kgf, Mb = 7 224 900 kgf·cm, εt = εy so φ = 0.65.
    const double cb = 0.003 / (0.003 + 4200.0 / 2.04e6) * 54.0;
    const Column_Point p =
        column_section_point(material(), Column_Shape{false, 40.0, 60.0}, two_layers(), kPi / 2, cb, false);
    expect_near_rel(p.P, 255514.3, 1e-5);
    expect_near_rel(p.Mx, 7224900.1, 1e-5);
    EXPECT_NEAR(p.My, 0.0, 1e-6);
    EXPECT_NEAR(p.phi, 0.65, 1e-9);
}

TEST(ColumnStrength, TensionSidePoint) {
    // c = 10 cm: a = 8.5, Cc = 80 920, top bars 0.0012 × Es - 238 = 2210,
    // bottom bars yield in tension, εt = 0.0132 so φ = 0.90:
    // P = 50 670 kgf, M = 4 422 212 kgf·cm.
    const Column_Point p =
        column_section_point(material(), Column_Shape{false, 40.0, 60.0}, two_layers(), kPi / 2, 10.0, false);
    expect_near_rel(p.P, 50670.0, 1e-5);
    expect_near_rel(p.Mx, 4422211.8, 1e-5);
    EXPECT_NEAR(p.et, 0.0132, 1e-12);
    EXPECT_DOUBLE_EQ(p.phi, 0.90);
}

TEST(ColumnStrength, CircularSection) {
    // D = 50, eight #8 on a 36.92 cm circle (cover 4, #4 ties), c = 25:
    // a = 21.25, block segment 794.95 cm² with its centroid 12.664 cm from
    // the centre; P = 184 375 kgf, M = 4 028 569 kgf·cm.
    std::vector<Column_Bar> bars = column_circle_bars(8, 36.92, kBar8, kPi / 8);
    double force, mx, my;
    Column_Shape circle{true, 50.0, 0.0};
    column_block_resultant(circle, 1.0, 0.0, 21.25, 280.0, force, mx, my);
    expect_near_rel(force, 0.85 * 280 * 794.9532, 1e-6);
    expect_near_rel(my / force, 12.66375, 1e-6);
    const Column_Point p = column_section_point(material(), circle, bars, 0.0, 25.0, true);
    expect_near_rel(p.P, 184375.1, 1e-5);
    expect_near_rel(p.My, 4028569.0, 1e-5);
    EXPECT_NEAR(p.Mx, 0.0, 1.0);
}

TEST(ColumnStrength, BiaxialPoint) {
    // 40 × 40 with a #8 in each corner at (±14, ±14), compression toward the
    // corner (α = 45°), c = 20: the block is the corner triangle of legs
    // 24.042 (area a² = 289 cm²), centroid a third of the legs in;
    // P = 38 458.7 kgf, Mx = My = 1 355 436 kgf·cm.
    std::vector<Column_Bar> bars = column_rect_bars(2, 2, 28.0, 28.0, kBar8);
    const Column_Point p =
        column_section_point(material(), Column_Shape{false, 40.0, 40.0}, bars, kPi / 4, 20.0, false);
    expect_near_rel(p.P, 38458.69, 1e-5);
    expect_near_rel(p.Mx, 1355436.2, 1e-5);
    expect_near_rel(p.My, 1355436.2, 1e-5);
}

TEST(ColumnStrength, TextbookBalancedPoint) {
    // Nilson, Darwin & Dolan, Design of Concrete Structures, balanced point
    // of the 12 × 20 in tied column with two No. 10 bars in each face
    // (d' = 2.5 in, fc' = 4 ksi, fy = 60 ksi, Es = 29 000 ksi): cb = 10.36
    // in, Pb ≈ 350 kips, Mb ≈ 4 230 in-kips, converted to kgf and cm.
    const double in = 2.54, ksi = 70.307, kip = 453.592;
    Column_Material m{4 * ksi, 60 * ksi, 29000 * ksi, 0.003};
    const double As = 2 * 1.27 * in * in;
    std::vector<Column_Bar> bars = {{0.0, 7.5 * in, As}, {0.0, -7.5 * in, As}};
    const double cb = 0.003 / (0.003 + 60.0 / 29000.0) * 17.5 * in;
    EXPECT_NEAR(cb / in, 10.36, 0.01);
    const Column_Point p = column_section_point(m, Column_Shape{false, 12 * in, 20 * in}, bars, kPi / 2, cb, false);
    expect_near_rel(p.P / kip, 350.0, 0.01);
    expect_near_rel(p.Mx / (kip * in), 4230.0, 0.01);
}

}  // namespace column_strength_test
