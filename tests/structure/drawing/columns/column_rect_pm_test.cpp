// The P-M curve of a rectangular drawn column: the capacity table of the
// bars as drawn against section points summed by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "CKT_DrawColumns_RECT.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_RebarTableCtl.h"
#include "MKT_Vector2d.h"
#include "column_strength.h"

namespace column_rect_pm_test {
namespace {

constexpr double kPi = 3.14159265358979323846;
const long kBar8 = REBAR_ID("#8");
const long kHoop4 = REBAR_ID("#4");

// 60 x 60, four bundles of one #8 on every face (12 bars), #4 hoops, so
// that the bar centres lie 2 (1.27 + 4 + 1.27) = 13.08 inside: ±23.46.
void section(CKT_DrawColumns_RECT& d, double b = 60, double h = 60) {
    d.set_dimension(b, h);
    d.get_end_bars().init_rebar(kBar8, 4);
    d.get_side_bars().init_rebar(kBar8, 4);
    for (long z = 0; z < 3; ++z) d.get_stirrup(z) = CVORN_Stirrup(1, kHoop4, 10);
}

// The twelve bars by hand.
std::vector<Column_Bar> hand_bars(double ex, double ey) {
    const double a = REBAR_AREA(kBar8);
    std::vector<Column_Bar> bars;
    for (int i = 0; i < 4; ++i) {
        const double x = -ex + 2 * ex * i / 3.0;
        bars.push_back({x, -ey, a});
        bars.push_back({x, ey, a});
    }
    for (int j = 1; j < 3; ++j) {
        const double y = -ey + 2 * ey * j / 3.0;
        bars.push_back({-ex, y, a});
        bars.push_back({ex, y, a});
    }
    return bars;
}

}  // namespace

TEST(ColumnRectPM, CurveMatchesTheSectionSummedByHand) {
    CKT_DrawColumns_RECT d;
    section(d);
    const double fc = 280, fy = 4200, cover = 4;
    const long n = 40;
    struct Case {
        double angle;
    } cases[] = {{0.0}, {kPi / 2}, {kPi / 6}, {kPi / 4}};
    const std::vector<Column_Bar> bars = hand_bars(23.46, 23.46);
    const double ast = 12 * REBAR_AREA(kBar8);
    const double po = 0.85 * fc * (3600 - ast) + fy * ast;
    Column_Material m{fc, fy, 2.04e6, 0.003};
    Column_Shape shape{false, 60, 60};
    for (const Case& c : cases) {
        std::vector<MKT_Vector2d> pm;
        std::vector<MKT_Vector3d> pts;
        d.cal_PM_curve(0, fc, fy, cover, c.angle, n, &pm, &pts);
        ASSERT_EQ(pts.size(), static_cast<size_t>(n + 2));
        ASSERT_EQ(pm.size(), pts.size());
        // Top: 0.80 Po (ACI 10.3.6.2), bottom: pure tension -fy Ast.
        EXPECT_NEAR(pts.front().z, 0.80 * po, 1e-6 * po);
        EXPECT_NEAR(pts.back().z, -fy * ast, 1e-6 * po);
        // Every depth as column_section_point gives it on the hand bars.
        const double depth = 2.0 * shape.extreme(std::cos(c.angle), std::sin(c.angle));
        for (long j = 0; j < n; ++j) {
            const double t = static_cast<double>(j) / static_cast<double>(n - 1);
            const double cdepth = depth * std::exp(std::log(5.0) + (std::log(0.02) - std::log(5.0)) * t);
            const Column_Point p = column_section_point(m, shape, bars, c.angle, cdepth, false);
            const MKT_Vector3d& q = pts[static_cast<size_t>(j + 1)];
            EXPECT_NEAR(q.x, p.Mx, 1e-6 * po * 60) << c.angle << " " << j;
            EXPECT_NEAR(q.y, p.My, 1e-6 * po * 60);
            EXPECT_NEAR(q.z, std::min(p.P, 0.80 * po), 1e-6 * po);
            EXPECT_NEAR(pm[static_cast<size_t>(j + 1)].x, std::hypot(p.Mx, p.My), 1e-6 * po * 60);
            EXPECT_DOUBLE_EQ(pm[static_cast<size_t>(j + 1)].y, q.z);
        }
    }
}

TEST(ColumnRectPM, DirectionsDesignStrengthsAndOutputs) {
    CKT_DrawColumns_RECT d;
    section(d);
    std::vector<MKT_Vector3d> along_b, along_h, design;
    d.cal_PM_curve(0, 280, 4200, 4, 0.0, 30, nullptr, &along_b);
    d.cal_PM_curve(0, 280, 4200, 4, kPi / 2, 30, nullptr, &along_h);
    d.cal_PM_curve(1, 280, 4200, 4, 0.0, 30, nullptr, &design);
    ASSERT_EQ(along_b.size(), 32u);
    // Compression toward +x bends about y; a square of symmetric bars gives
    // the same curve about x at 90°.
    double most = 0.0;
    for (size_t k = 0; k < along_b.size(); ++k) {
        EXPECT_NEAR(along_b[k].x, 0.0, 1e-6);
        EXPECT_NEAR(along_h[k].y, 0.0, 1e-6);
        EXPECT_NEAR(along_b[k].y, along_h[k].x, 1e-6 * std::max(1.0, std::fabs(along_b[k].y)));
        EXPECT_NEAR(along_b[k].z, along_h[k].z, 1e-6 * std::max(1.0, std::fabs(along_b[k].z)));
        most = std::max(most, along_b[k].y);
        // Design strengths: φ between 0.65 and 0.90 of the nominal ones.
        if (std::fabs(along_b[k].y) > 1.0) {
            const double phi = design[k].y / along_b[k].y;
            EXPECT_GE(phi, 0.65 - 1e-9);
            EXPECT_LE(phi, 0.90 + 1e-9);
        }
    }
    EXPECT_GT(most, 0.0);
    EXPECT_NEAR(design.front().z, 0.65 * along_b.front().z, 1e-6 * along_b.front().z);
    // Only one output, or none.
    std::vector<MKT_Vector2d> pm;
    d.cal_PM_curve(0, 280, 4200, 4, 0.0, 30, &pm, nullptr);
    EXPECT_EQ(pm.size(), 32u);
    d.cal_PM_curve(0, 280, 4200, 4, 0.0, 30, nullptr, nullptr);
}

TEST(ColumnRectPM, SurfaceOfSeveralAnglesAndARectangle) {
    // 60 x 80: the side bars take the depth; the table keeps the directions
    // as given and the precisions of the capacity control.
    CKT_DrawColumns_RECT d;
    section(d, 60, 80);
    const std::vector<double> angles = {0.0, kPi / 8, kPi / 4, 3 * kPi / 8, kPi / 2};
    std::unique_ptr<CVORN_Capacity_Table_RECT> t(d.PM_Surface_create(280, 4200, 4, 50, angles));
    ASSERT_TRUE(t->is_computed());
    EXPECT_EQ(t->inq_direction_count(), 5);
    EXPECT_EQ(t->inq_point_count(), 50);
    EXPECT_EQ(t->inq_precisions().size(), 4u);
    EXPECT_NEAR(t->get_key()[4], (60 - 13.08) / 60, 1e-12);
    EXPECT_NEAR(t->get_key()[5], (80 - 13.08) / 80, 1e-12);
    std::vector<MKT_Vector3d> p0, p4;
    t->get_points(0, 0, 1.0, 60, 80, p0);
    t->get_points(0, 4, 1.0, 60, 80, p4);
    std::vector<MKT_Vector3d> none;
    t->get_points(0, 5, 1.0, 60, 80, none);
    EXPECT_TRUE(none.empty());
    // The deeper direction is the stronger in moment.
    double m0 = 0, m4 = 0;
    for (auto& p : p0) m0 = std::max(m0, p.y);
    for (auto& p : p4) m4 = std::max(m4, p.x);
    EXPECT_GT(m4, m0);
    // The bars as drawn: against the hand bars at ±23.46 x ±33.46.
    const std::vector<Column_Bar> bars = hand_bars(23.46, 33.46);
    Column_Material m{280, 4200, 2.04e6, 0.003};
    Column_Shape shape{false, 60, 80};
    const double depth = 2.0 * shape.extreme(0.0, 1.0);
    const double c = depth * std::exp(std::log(5.0) + (std::log(0.02) - std::log(5.0)) * 25.0 / 49.0);
    const Column_Point q = column_section_point(m, shape, bars, kPi / 2, c, false);
    EXPECT_NEAR(p4[26].x, q.Mx, 1e-3);
    EXPECT_NEAR(p4[26].z, q.P, 1e-3);
}

TEST(ColumnRectPM, NoBarsGivesTheConcreteAlone) {
    CKT_DrawColumns_RECT d;
    d.set_dimension(40, 40);
    std::vector<MKT_Vector3d> pts;
    d.cal_PM_curve(0, 280, 4200, 4, 0.0, 10, nullptr, &pts);
    ASSERT_EQ(pts.size(), 12u);
    EXPECT_NEAR(pts.front().z, 0.80 * 0.85 * 280 * 1600, 1e-6);
    EXPECT_NEAR(pts.back().z, 0.0, 1e-9);
    for (const MKT_Vector3d& p : pts) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

}  // namespace column_rect_pm_test
