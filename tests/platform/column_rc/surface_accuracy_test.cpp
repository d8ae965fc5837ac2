// The capacity ratio of the tables against a direct strain-compatibility
// computation written here on its own: for a load direction and P, the
// neutral axis (depth and angle) whose moment is parallel to the load's,
// φ from that point's own net tensile strain, the 0.80 φ Po cap of a tied
// column, bars as points, the Whitney block integrated in strips over the
// rotated outline. Non-square, square and circular sections, a scan of load
// directions and of axial levels from tension to high compression.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CVORN_Capacity_Table.h"
#include "column_strength.h"

namespace surface_accuracy_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// ---- the reference -----------------------------------------------------------

struct Ref_Section {
    bool circle = false;
    double b = 0, h = 0;  // rectangle b (along x) × h, or circle of diameter b
    std::vector<Column_Bar> bars;
    double fc = 280, fy = 4200, Es = 2.04e6, ecu = 0.003;
};

struct Ref_Point {
    double P, Mx, My, et;
};

// The half-width of the outline at x (y from -w to w).
double half_width(const Ref_Section& s, double x) {
    if (!s.circle) return s.h / 2;
    const double r = s.b / 2;
    return std::sqrt(std::max(r * r - x * x, 0.0));
}

// Nominal point of compression direction u = (cos α, sin α), 0 ≤ α ≤ π/2,
// neutral axis at depth c from the extreme compression fibre.
Ref_Point ref_point(const Ref_Section& s, double alpha, double c) {
    const double ux = std::cos(alpha), uy = std::sin(alpha);
    const double d0 = s.circle ? s.b / 2 : ux * s.b / 2 + uy * s.h / 2;
    const double beta1 = std::clamp(0.85 - 0.05 * (s.fc - 280.0) / 70.0, 0.65, 0.85);
    const double a = beta1 * c;
    const double t = d0 - a;  // the block: ux x + uy y >= t
    // Strips across the outline, along whichever axis the block's edge
    // crosses more steeply: within a strip the edge is a straight cut.
    const bool along_x = uy >= ux;
    const int n = 200;
    double area = 0, sx = 0, sy = 0;
    const double span = along_x || s.circle ? s.b : s.h;
    for (int k = 0; k < n; ++k) {
        const double v = -span / 2 + span * (k + 0.5) / n, dv = span / n;
        // v runs along x (along_x) or along y; w is the other coordinate.
        const double wmax = s.circle ? half_width(s, v) : (along_x ? s.h / 2 : s.b / 2);
        const double pu = along_x ? ux : uy, pw = along_x ? uy : ux;  // u·p = pu v + pw w
        double lo = -wmax, hi = wmax;
        if (pw > 1e-12) lo = std::max(lo, (t - pu * v) / pw);
        else if (pu * v < t) continue;
        if (hi <= lo) continue;
        const double da = dv * (hi - lo), dm = dv * (hi * hi - lo * lo) / 2;
        area += da;
        if (along_x) sx += v * da, sy += dm;
        else sy += v * da, sx += dm;
    }
    const double k85 = 0.85 * s.fc;
    Ref_Point p{k85 * area, k85 * sy, k85 * sx, 0};
    double dt = -1e9;
    for (const Column_Bar& bar : s.bars) {
        const double d = d0 - (ux * bar.x + uy * bar.y);
        double f = std::clamp(s.Es * s.ecu * (c - d) / c, -s.fy, s.fy);
        if (d < a) f -= k85;
        p.P += f * bar.area;
        p.Mx += f * bar.area * bar.y;
        p.My += f * bar.area * bar.x;
        dt = std::max(dt, d);
    }
    p.et = s.ecu * (dt - c) / c;
    return p;
}

double ref_phi(const Ref_Section& s, double et) {
    const double ey = s.fy / s.Es;
    if (et <= ey) return 0.65;
    if (et >= 0.005) return 0.90;
    return 0.65 + 0.25 * (et - ey) / (0.005 - ey);
}

// The point of depth c whose moment lies at ψ (radians from the Mx axis,
// 0..π/2): the angle α by halving.
Ref_Point ref_on_plane(const Ref_Section& s, double psi, double c) {
    double lo = 0, hi = kPi / 2;
    for (int k = 0; k < 40; ++k) {
        const double mid = (lo + hi) / 2;
        const Ref_Point p = ref_point(s, mid, c);
        // Compression toward x (α = 0) bends about y: moment at ψ = 90°.
        if (p.Mx * std::sin(psi) - p.My * std::cos(psi) < 0) lo = mid;
        else hi = mid;
    }
    return ref_point(s, (lo + hi) / 2, c);
}

// The design ratio of the load (P compression positive, Mx, My >= 0) along
// the ray from the origin: the nominal meridian point on the ray (depth by
// halving on the ray's angle), φ of that point, the tied cap.
double ref_ratio(const Ref_Section& s, double P, double Mx, double My) {
    const double M = std::hypot(Mx, My), psi = std::atan2(My, Mx), target = std::atan2(P, M);
    const double size = s.circle ? s.b : std::max(s.b, s.h);
    double lo = std::log(1e-4 * size), hi = std::log(1e3 * size);
    Ref_Point p{};
    for (int k = 0; k < 44; ++k) {
        const double mid = (lo + hi) / 2;
        p = ref_on_plane(s, psi, std::exp(mid));
        const double angle = std::atan2(p.P, std::hypot(p.Mx, p.My));
        if (angle < target) lo = mid;
        else hi = mid;
    }
    const double phi = ref_phi(s, p.et);
    const double along = std::hypot(P, M) / (phi * std::hypot(p.P, std::hypot(p.Mx, p.My)));
    double ast = 0;
    for (const Column_Bar& bar : s.bars) ast += bar.area;
    const double ag = s.circle ? kPi * s.b * s.b / 4 : s.b * s.h;
    const double po = 0.85 * s.fc * (ag - ast) + s.fy * ast;
    return std::max(along, P / (0.80 * 0.65 * po));
}

// ---- the sections ------------------------------------------------------------

// A rectangle b × h with nx bars on each face along b and ny on each face
// along h, of area ab, their centres inset by f from every face.
Ref_Section rect(double b, double h, long nx, long ny, double ab, double f) {
    Ref_Section s;
    s.b = b, s.h = h;
    s.bars = column_rect_bars(nx, ny, b - f, h - f, ab);
    return s;
}

double steel(const Ref_Section& s) {
    double ast = 0;
    for (const Column_Bar& bar : s.bars) ast += bar.area;
    return ast;
}

// The table of the section's bars as they lie, the check's kind: compression
// directions every 90/n degrees of the real section.
std::unique_ptr<CVORN_Capacity_Table_RECT> drawn_table(const Ref_Section& s, double f, long n = 18) {
    auto t = std::make_unique<CVORN_Capacity_Table_RECT>();
    t->cal_net_0_control_data(s.fc, s.fy, s.Es, s.ecu, (s.b - f) / s.b, (s.h - f) / s.h, 0, 0, 0, 0);
    std::vector<double> angles;
    for (long k = 0; k <= n; ++k) angles.push_back(kPi / 2 * k / n);
    t->compute(s.b, s.h, s.bars, 120, angles);
    return t;
}

// The table of a bar arrangement in unit space, the design's kind.
std::unique_ptr<CVORN_Capacity_Table_RECT> unit_table(const Ref_Section& s, double f, long nx, long ny) {
    const double e = s.b - f, sd = s.h - f;
    auto t = std::make_unique<CVORN_Capacity_Table_RECT>(
        std::vector<double>{s.fc, s.fy, s.Es, s.ecu, e / s.b, sd / s.h, e / (e + sd)}, 5);
    t->set_bar_arrangement(nx, ny);
    t->compute(18, 120);
    return t;
}

struct Load {
    double P, Mx, My;
};

// Loads all round the quadrant (every 7.5°) at axial levels from tension
// to high compression, set by the eccentricity e = M/P over the section's
// size along the moment's lever: tension, pure-bending side, the
// transition zone where φ changes, near balanced, high compression.
std::vector<Load> scan(const Ref_Section& s) {
    std::vector<Load> loads;
    const double ag = s.circle ? kPi * s.b * s.b / 4 : s.b * s.h;
    for (int k = 0; k <= 12; ++k) {
        const double psi = kPi / 2 * k / 12.0;
        // The lever: Mx bends over h, My over b.
        const double lever = s.circle ? s.b : std::hypot(s.h * std::cos(psi), s.b * std::sin(psi));
        for (double level : {-0.08, 0.04, 0.10, 0.20, 0.35, 0.55}) {
            const double P = level * s.fc * ag;
            // Eccentricity: large for small axial loads (the curve's nose),
            // small at high compression.
            const double e = (level < 0 ? 0.8 : level < 0.15 ? 1.2 : level < 0.3 ? 0.45 : 0.15) * lever;
            const double M = std::fabs(P) * e;
            loads.push_back({P, M * std::cos(psi), M * std::sin(psi)});
        }
    }
    return loads;
}

// The table's reduced ratio of a load on a b × h section with steel ratio rho.
double table_ratio(const CVORN_Capacity_Table& t, double rho, double b, double h, const Load& l) {
    return t.capacity(rho, l.P / (b * h), l.Mx / (b * h * h), l.My / (b * b * h), true).ratio;
}

}  // namespace

// Every ratio of the tables within 1 % of strain compatibility, over the
// quadrant and the axial levels: the table of the drawn bars (the check's)
// and the unit table of the arrangement (the design's).
TEST(SurfaceAccuracy, RatiosWithinOnePercentOfStrainCompatibility) {
    // #8 bars (5.067 cm²), centres 6.54 cm in from every face (cover 4, #4 ties).
    const double ab = 5.067, f = 2 * 6.54;
    struct Case {
        const char* name;
        double b, h;
        long nx, ny;
    } cases[] = {
        {"40x90 12-#8", 40, 90, 2, 6},  {"90x40 12-#8", 90, 40, 6, 2}, {"40x90 16-#8", 40, 90, 3, 7},
        {"60x60 12-#8", 60, 60, 4, 4},  {"60x60 20-#8", 60, 60, 6, 6}, {"40x60 8-#8", 40, 60, 3, 3},
    };
    for (const Case& c : cases) {
        const Ref_Section s = rect(c.b, c.h, c.nx, c.ny, ab, f);
        const double rho = steel(s) / (c.b * c.h);
        const auto drawn = drawn_table(s, f);
        const auto unit = unit_table(s, f, c.nx, c.ny);
        for (const Load& l : scan(s)) {
            const double ref = ref_ratio(s, l.P, l.Mx, l.My);
            const double got[2] = {table_ratio(*drawn, 1.0, c.b, c.h, l), table_ratio(*unit, rho, c.b, c.h, l)};
            for (int k = 0; k < 2; ++k) {
                EXPECT_NEAR(got[k] / ref, 1.0, 0.01) << c.name << (k ? " unit" : " drawn") << " P " << l.P
                                                     << " Mx " << l.Mx << " My " << l.My << " ref " << ref;
            }
        }
    }
}

TEST(SurfaceAccuracy, CircleWithinOnePercent) {
    const double d = 60, g = (d - 2 * 6.54) / d, ab = 5.067;
    const long n = 10;
    Ref_Section s;
    s.circle = true;
    s.b = d;
    s.bars = column_circle_bars(n, g * d, ab, kPi / n);
    const double rho = steel(s) / (kPi * d * d / 4);
    CVORN_Capacity_Table_CIRC t({s.fc, s.fy, s.Es, s.ecu, g}, 0, n);
    t.compute(18, 120);
    for (const Load& l : scan(s)) {
        // A circle's table reads the moment's size; its bars lie symmetric
        // about x, so the reference bends it about y.
        const double m = std::hypot(l.Mx, l.My), ref = ref_ratio(s, l.P, 0, m);
        const double got = t.capacity(rho, l.P / (d * d), m / (d * d * d), 0, true).ratio;
        EXPECT_NEAR(got / ref, 1.0, 0.01) << "P " << l.P << " M " << std::hypot(l.Mx, l.My) << " ref " << ref;
    }
}


// The worked case of docs/engineering.md: 40 × 90 with 12-#8 (2 on each
// 40 cm face, 6 on each 90 cm face, centres 6.54 cm in), compression toward
// u = (0.6, 0.8), c = 40: Pn = 202 962 kgf, Mnx = 11 928 941, Mny = 1 652 911
// kgf·cm, εt = 0.0035133, φ = 0.77363. The load of 0.8 φ times that point
// reads 0.800 by hand; its moment lies between two table planes. The same
// section turned 90° (90 × 40, bars turned) with the load turned reads the
// same.
TEST(SurfaceAccuracy, WorkedBiaxialCaseAndTheSectionTurned) {
    const double ab = 5.067, f = 13.08;
    const Load load{125614.1, 7382874, 1022994};
    const Ref_Section s = rect(40, 90, 2, 6, ab, f);
    EXPECT_NEAR(ref_ratio(s, load.P, load.Mx, load.My), 0.800, 0.001);
    const Ref_Section turned = rect(90, 40, 6, 2, ab, f);
    const Load turned_load{load.P, load.My, load.Mx};
    const double rho = steel(s) / 3600;
    const double drawn = table_ratio(*drawn_table(s, f), 1.0, 40, 90, load);
    const double unit = table_ratio(*unit_table(s, f, 2, 6), rho, 40, 90, load);
    EXPECT_NEAR(drawn, 0.800, 0.008);
    EXPECT_NEAR(unit, 0.800, 0.008);
    EXPECT_NEAR(table_ratio(*drawn_table(turned, f), 1.0, 90, 40, turned_load), drawn, 1e-6);
    EXPECT_NEAR(table_ratio(*unit_table(turned, f, 6, 2), rho, 90, 40, turned_load), unit, 1e-6);
    // The drawn table's planes are the given angles, more directions lying
    // between them inside: 19 planes, the first bending about y.
    const auto table = drawn_table(s, f);
    EXPECT_EQ(table->inq_direction_count(), 19);
    EXPECT_NEAR(table->inq_direction(0), kPi / 2, 1e-12);
    EXPECT_NEAR(table->inq_direction(18), 0.0, 1e-12);
}

}  // namespace surface_accuracy_test
