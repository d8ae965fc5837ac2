// Capacity tables: the ratio along the ray against direct section points,
// the cap on axial strength, the file cache and the design of main bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "CVORN_Capacity_Control.h"
#include "CVORN_Capacity_Table.h"
#include "CVORN_Force.h"
#include "CVORN_RebarTableCtl.h"
#include "column_axes.h"
#include "column_strength.h"
#include "temp_dir.h"

namespace capacity_table_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Every test gets its own data folder and an empty table list.
class CapacityTable : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_DATA_HOME", dir.path().c_str(), 1);
        control().empty_tables();
    }
    void TearDown() override {
        control().empty_tables();
        unsetenv("XDG_DATA_HOME");
    }
    static CVORN_Capacity_Control& control() { return CVORN_Capacity_Control::get_control(); }
    vorn_test::TempDir dir;
};

// A force of Mux (about the section's x axis, lever arm along h) and Muy:
// the model's M3 and M2 (Column_Axes).
CVORN_Force force(double pu, double mux, double muy) {
    CVORN_Force f;
    f.md_P = -pu;
    f.md_M2 = Column_Axes::M2_of(mux, muy);
    f.md_M3 = Column_Axes::M3_of(mux, muy);
    return f;
}

}  // namespace

TEST_F(CapacityTable, RatioAlongTheRayMatchesDirectSectionPoints) {
    // A unit table and the same steel spread over a real 40 × 60 section:
    // half of a direct nominal point reads as ratio 0.5, in the bending
    // planes and between them (points below the cap of 0.80 Po).
    const double gx = 0.7, gy = 0.8, end = 28.0 / (28.0 + 48.0);
    CVORN_Capacity_Table_RECT table({280, 4200, 2.04e6, 0.003, gx, gy, end}, 5);
    table.compute(18, 120);
    const double rho = 0.02, b = 40, h = 60;
    std::vector<Column_Bar> bars = CVORN_Capacity_Table_RECT::layout_bars(gx * b, gy * h, end, 5, rho * b * h);
    Column_Material m{280, 4200, 2.04e6, 0.003};
    struct Case {
        double alpha, c;
    } cases[] = {{kPi / 2, 40.0}, {kPi / 2, 20.0}, {0.0, 30.0}, {kPi / 4, 35.0}, {kPi / 3, 25.0}, {kPi / 6, 40.0}, {kPi / 2, 55.0}};
    for (const Case& c : cases) {
        const Column_Point p = column_section_point(m, Column_Shape{false, b, h}, bars, c.alpha, c.c, false);
        const auto cap = table.capacity(rho, 0.5 * p.P / (b * h), 0.5 * p.Mx / (b * h * h), 0.5 * p.My / (b * b * h),
                                        false);
        EXPECT_NEAR(cap.ratio, 0.5, 0.01) << c.alpha << " " << c.c;
    }
}

TEST_F(CapacityTable, AxialCapIsTheTiedOrSpiralLimit) {
    CVORN_Capacity_Table_RECT rect({280, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.5}, 5);
    rect.compute(6, 60);
    const double rho = 0.02;
    const double po = 0.85 * 280 * (1 - rho) + 4200 * rho;
    // φ Pn,max = 0.80 × 0.65 × Po (tied); unreduced 0.80 Po.
    EXPECT_NEAR(rect.capacity(rho, 0.80 * 0.65 * po, 0, 0, true).ratio, 1.0, 1e-9);
    EXPECT_NEAR(rect.capacity(rho, 0.80 * po, 0, 0, false).ratio, 1.0, 1e-9);
    CVORN_Capacity_Table_CIRC spiral({280, 4200, 2.04e6, 0.003, 0.7}, 1, 20);
    spiral.compute(6, 60);
    const double ag = kPi / 4;
    const double po_c = 0.85 * 280 * ag * (1 - rho) + 4200 * rho * ag;
    EXPECT_NEAR(spiral.capacity(rho, 0.85 * 0.75 * po_c, 0, 0, true).ratio, 1.0, 1e-9);
    // Pure tension: 0.9 fy As.
    EXPECT_NEAR(rect.capacity(rho, -0.9 * 4200 * rho, 0, 0, true).ratio, 1.0, 1e-9);
    EXPECT_EQ(rect.capacity(rho, 0, 0, 0, true).ratio, 0.0);
}

TEST_F(CapacityTable, CircleMatchesDirectPoints) {
    const double g = 36.92 / 50.0, rho = 0.03, d = 50.0;
    CVORN_Capacity_Table_CIRC table({280, 4200, 2.04e6, 0.003, g}, 0, 20);
    table.compute(18, 120);
    const double ag = kPi * d * d / 4;
    std::vector<Column_Bar> bars = column_circle_bars(20, g * d, rho * ag / 20, kPi / 20);
    for (double c : {10.0, 25.0, 45.0}) {
        const Column_Point p =
            column_section_point(Column_Material{280, 4200, 2.04e6, 0.003}, Column_Shape{true, d, 0}, bars, 0.0, c,
                                 false);
        // The moment direction does not matter for a circle.
        const double m = 0.5 * std::hypot(p.Mx, p.My) / (d * d * d);
        const auto cap = table.capacity(rho, 0.5 * p.P / (d * d), m * std::cos(0.3), m * std::sin(0.3), false);
        EXPECT_NEAR(cap.ratio, 0.5, 0.01) << c;
    }
}

// The search keeps what it found for the next call (the ratio bisection asks
// again and again in one direction): a result never depends on what was
// asked before, in this thread or another. Loads all round the quadrant, in
// order, reversed and on a fresh thread, give the same bits; so do the
// reduced and nominal searches and the curve drawn for a plane.
TEST_F(CapacityTable, ResultsDoNotDependOnTheCallsBefore) {
    CVORN_Capacity_Table_RECT table({280, 4200, 2.04e6, 0.003, 0.75, 0.8, 0.45}, 5);
    table.compute(18, 120);
    struct Load {
        double rho, p, mx, my;
        bool reduce;
    };
    std::vector<Load> loads;
    for (int k = 0; k < 40; ++k) {
        const double a = kPi / 2 * k / 39.0;
        loads.push_back({0.01 + 0.001 * (k % 7), 40.0 * (k % 5) - 30.0, 25.0 * std::cos(a), 25.0 * std::sin(a), k % 2 == 0});
    }
    auto run = [&](const std::vector<size_t>& order) {
        std::vector<CVORN_Capacity_Table::Capacity> out(loads.size());
        for (size_t i : order) {
            const Load& l = loads[i];
            out[i] = table.capacity(l.rho, l.p, l.mx, l.my, l.reduce);
            // A bisection in between, as the design does.
            table.required_ratio(0.01, 0.08, l.p, l.mx, l.my, l.reduce);
        }
        return out;
    };
    std::vector<size_t> order(loads.size()), reversed;
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    reversed.assign(order.rbegin(), order.rend());
    const auto first = run(order);
    const auto second = run(reversed);
    std::vector<CVORN_Capacity_Table::Capacity> fresh;
    std::thread([&] { fresh = run(order); }).join();
    for (size_t i = 0; i < loads.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<CVORN_Capacity_Table::Capacity>* others[] = {&second, &fresh};
        for (const auto* other : others) {
            EXPECT_EQ(std::memcmp(&first[i].ratio, &(*other)[i].ratio, sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&first[i].phi, &(*other)[i].phi, sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&first[i].P, &(*other)[i].P, sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(&first[i].M, &(*other)[i].M, sizeof(double)), 0);
        }
        EXPECT_GT(first[i].ratio, 0.0);
    }
    // The reduced search's φ is the reduced point over the nominal one met
    // along the same ray.
    const Load& l = loads[10];
    const auto reduced = table.capacity(l.rho, l.p, l.mx, l.my, true);
    const auto nominal = table.capacity(l.rho, l.p, l.mx, l.my, false);
    EXPECT_EQ(nominal.phi, 1.0);
    EXPECT_DOUBLE_EQ(reduced.phi, std::hypot(reduced.M, reduced.P) / std::hypot(nominal.M, nominal.P));
    std::vector<double> M1, P1, M2, P2;
    table.curve(0.02, 0.3, true, M1, P1);
    table.capacity(0.05, 10, 1, 20, true);
    table.curve(0.02, 0.3, true, M2, P2);
    EXPECT_EQ(M1, M2);
    EXPECT_EQ(P1, P2);
    ASSERT_EQ(M1.size(), 122u);  // the top, one point per depth, the bottom
}

// Drawn sections repeat, and a section computed again copies the cells of
// the first: every input that changes the cells must tell two sections
// apart (a variant that differs in one input from the base gets cells of
// its own), and a section met again, on this thread or on others side by
// side, gets exactly the cells computed the first time.
TEST_F(CapacityTable, DrawnSectionComputedAgainIsTheSameAndEveryInputCounts) {
    struct Section {
        const char* what;
        double fc, fy, Es, ecu, b, h;
        long points;
        std::vector<double> angles;
        std::vector<Column_Bar> bars;
    };
    std::vector<Column_Bar> bars;
    for (double x : {-14.0, 0.0, 14.0})
        for (double y : {-24.0, 24.0}) bars.push_back({x, y, 5.067});
    const Section base{"base", 280, 4200, 2.04e6, 0.003, 40, 60, 40, {0.0, kPi / 4, kPi / 2}, bars};
    std::vector<Section> variants(10, base);
    variants[0].what = "fc'", variants[0].fc = 350;
    variants[1].what = "fy", variants[1].fy = 2800;
    variants[2].what = "Es", variants[2].Es = 2.0e6;
    variants[3].what = "εcu", variants[3].ecu = 0.0035;
    variants[4].what = "b", variants[4].b = 45;
    variants[5].what = "h", variants[5].h = 65;
    variants[6].what = "points", variants[6].points = 41;
    variants[7].what = "angles", variants[7].angles = {0.0, kPi / 2};
    variants[8].what = "a bar's place", variants[8].bars[2].x = -13.0;
    variants[9].what = "a bar's area", variants[9].bars[5].area = 7.942;
    auto compute = [](const Section& s) {
        CVORN_Capacity_Table_RECT table;
        table.cal_net_0_control_data(s.fc, s.fy, s.Es, s.ecu, 28.0 / 40.0, 48.0 / 60.0, 0, 0, 0, 0);
        table.compute(s.b, s.h, s.bars, s.points, s.angles);
        // The grid, the axial strengths and the cells (the key line above
        // them and the sum below tell the materials apart whatever the
        // cells).
        const std::string text = table.to_text();
        const size_t grid = text.find("grid ");
        return text.substr(grid, text.rfind("sum ") - grid);
    };
    const std::string first = compute(base);
    std::vector<std::string> own;
    for (const Section& v : variants) {
        own.push_back(compute(v));
        EXPECT_NE(own.back(), first) << v.what;
    }
    EXPECT_EQ(compute(base), first);
    std::vector<std::thread> threads;
    std::vector<std::vector<std::string>> seen(4);
    for (size_t t = 0; t < seen.size(); ++t)
        threads.emplace_back([&, t] {
            for (size_t k = 0; k < variants.size(); ++k) seen[t].push_back(compute(variants[(k + t) % variants.size()]));
        });
    for (std::thread& t : threads) t.join();
    for (size_t t = 0; t < seen.size(); ++t)
        for (size_t k = 0; k < variants.size(); ++k)
            EXPECT_EQ(seen[t][k], own[(k + t) % variants.size()]) << t << " " << variants[(k + t) % variants.size()].what;
}

TEST_F(CapacityTable, TablesAreCachedAndRecomputedWhenDamaged) {
    CVORN_Capacity_Table_RECT* t = control().new_table_RECT(350, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.4);
    std::vector<CVORN_Capacity_Table*> list{t};
    EXPECT_EQ(control().is_ready(), 0);
    control().compute_and_write_tables_step1(list);
    EXPECT_EQ(control().is_ready(), 1);
    const std::filesystem::path file = CVORN_Capacity_Control::table_path(*t);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(file.parent_path(), dir.path() / "VORN_TALM" / "column_tables");
    const double ratio = t->capacity(0.02, 100.0, 20.0, 5.0, true).ratio;

    // Forgotten in memory, read back from its file with the same surface.
    control().delete_table(t);
    CVORN_Capacity_Table_RECT* again = control().inq_table_RECT(350, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.4);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->is_computed());
    EXPECT_DOUBLE_EQ(again->capacity(0.02, 100.0, 20.0, 5.0, true).ratio, ratio);

    // A damaged file counts as missing; the design computes and rewrites it.
    control().delete_table(again);
    std::string bytes = vorn_test::read_bytes(file.string());
    bytes[bytes.size() / 2] ^= 1;
    vorn_test::write_bytes(file.string(), bytes);
    EXPECT_EQ(control().inq_table_RECT(350, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.4), nullptr);
    vorn_test::write_bytes(file.string(), bytes.substr(0, 100));
    EXPECT_EQ(control().inq_table_RECT(350, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.4), nullptr);

    // A file of the first version (no strain per cell), whole and with its
    // checksum, is not a table of this one: missing too.
    CVORN_Capacity_Table_RECT fresh({350, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.4}, control().ml_Bar_Count);
    fresh.compute(control().ml_Direction_Steps, control().ml_Curve_Points);
    // The file lists the cells direction by direction, each from the
    // deepest neutral axis up (the order of every file written so far).
    {
        std::istringstream text(fresh.to_text());
        std::string line;
        long k = 0;
        const long points = fresh.inq_point_count();
        std::vector<MKT_Vector3d> surface;
        while (std::getline(text, line)) {
            if (line.rfind("c ", 0) != 0) continue;
            std::istringstream numbers(line.substr(2));
            double pc, mxc, myc, ps, mxs, mys;
            numbers >> pc >> mxc >> myc >> ps >> mxs >> mys;
            if (k % points == 0) fresh.get_points(0, k / points, 1.0, 1.0, 1.0, surface);
            ASSERT_EQ(surface.size(), static_cast<size_t>(points) + 2) << k;
            const MKT_Vector3d& at = surface[static_cast<size_t>(k % points) + 1];
            EXPECT_EQ(at.x, mxc + mxs) << k;
            EXPECT_EQ(at.y, myc + mys) << k;
            ++k;
        }
        EXPECT_EQ(k, fresh.inq_direction_count() * points);
    }
    std::istringstream lines(fresh.to_text());
    std::string old, line;
    while (std::getline(lines, line)) {
        if (line.rfind("sum ", 0) == 0) break;
        if (line.rfind("VORN_TALM column capacity table", 0) == 0) line = "VORN_TALM column capacity table 1";
        if (line.rfind("c ", 0) == 0) line = line.substr(0, line.rfind(' '));  // the strain dropped
        old += line + "\n";
    }
    uint64_t sum = 1469598103934665603ull;
    for (unsigned char ch : old) sum = (sum ^ ch) * 1099511628211ull;
    char tail[40];
    std::snprintf(tail, sizeof tail, "sum %016llx\n", static_cast<unsigned long long>(sum));
    vorn_test::write_bytes(file.string(), old + tail);
    EXPECT_EQ(control().inq_table_RECT(350, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.4), nullptr);
}

TEST_F(CapacityTable, DesignChoosesTheFewestBarsThatCarryTheLoad) {
    // 40 × 60, fc' 350, #8 bars, #4 ties, cover 4: e = 40 - 2 (4 + 1.27 +
    // 1.27) = 26.92, s = 46.92.
    const long bar = REBAR_ID("#8"), tie = REBAR_ID("#4");
    const double ab = REBAR_AREA(bar), db = REBAR_DIAMETER(bar), dt = REBAR_DIAMETER(tie);
    CVORN_Column_Design d;
    control().RECT_design_major_rebar1(350, 4200, 2.04e6, 0.003, 40, 60, ab, db, dt, 4, force(60000, 6300000, 1300000),
                                       0, d);
    ASSERT_NE(d.table, nullptr);
    EXPECT_EQ(d.count, 2 * d.nx + 2 * d.ny - 4);
    EXPECT_GE(d.As, d.As_required);
    EXPECT_GE(d.As, 0.01 * 40 * 60);
    EXPECT_LE(d.ratio, 1.0);
    EXPECT_GT(d.ratio, 0.5);
    // Two bars fewer would not do (unless at the 1 % minimum).
    const double fewer = (d.count - 2) * ab / (40.0 * 60.0);
    if (fewer >= 0.01) {
        EXPECT_GT(d.table->capacity(fewer, 60000 / 2400.0, 6300000 / (40.0 * 3600), 1300000 / (1600.0 * 60), true).ratio,
                  1.0);
    }
    // A ductile load is not reduced, so it needs no more steel.
    CVORN_Column_Design ductile;
    control().RECT_design_major_rebar1(350, 4200, 2.04e6, 0.003, 40, 60, ab, db, dt, 4,
                                       force(60000, 6300000, 1300000), 1, ductile);
    EXPECT_LE(ductile.As, d.As);
}

TEST_F(CapacityTable, DesignRefusesWhatNoTableCarries) {
    const long bar = REBAR_ID("#8"), tie = REBAR_ID("#4");
    const double ab = REBAR_AREA(bar), db = REBAR_DIAMETER(bar), dt = REBAR_DIAMETER(tie);
    CVORN_Column_Design d;
    struct Case {
        double b, h, cover, pu;
        const char* reason;
    } cases[] = {
        {40, 60, 4, 5.0e6, "超出柱表"},       // far beyond 8 % steel
        {40, 60, 19, 1000, "無主筋心距"},     // the cover leaves no core
        {40, -60, 4, 1000, "須為正數"},        // a negative size
        {40, 60, 4, std::nan(""), "不是有限數值"},  // a force that is no number
    };
    for (const Case& c : cases) {
        try {
            control().RECT_design_major_rebar1(350, 4200, 2.04e6, 0.003, c.b, c.h, ab, db, dt, c.cover,
                                               force(c.pu, 0, 0), 0, d);
            ADD_FAILURE() << c.reason;
        } catch (const CString& text) {
            EXPECT_NE(text.Find(c.reason), -1) << text.GetString();
        }
    }
}

TEST_F(CapacityTable, CircularDesign) {
    const long bar = REBAR_ID("#8"), tie = REBAR_ID("#4");
    CVORN_Column_Design d;
    control().CIRC_design_major_rebar1(350, 4200, 2.04e6, 0.003, 70, 1, REBAR_AREA(bar), REBAR_DIAMETER(bar),
                                       REBAR_DIAMETER(tie), 4, force(60000, 10300000, 2300000), 0, d);
    EXPECT_GE(d.count, 6);  // spiral: at least six bars
    EXPECT_LE(d.ratio, 1.0);
    EXPECT_GE(d.As, 0.01 * kPi * 70 * 70 / 4);
}

TEST_F(CapacityTable, ReportedRatioMatchesTheActualBarsSweptDirectly) {
    // 40 × 70, fc' 350, #8 with #4 ties, cover 4; Pu 60 t, Mux 83 t-m: the
    // design's bars, then the ratio along the ray found by a direct sweep of
    // the neutral axis over the real section with those bars.
    const long bar = REBAR_ID("#8"), tie = REBAR_ID("#4");
    const double ab = REBAR_AREA(bar), db = REBAR_DIAMETER(bar), dt = REBAR_DIAMETER(tie);
    const double b = 40, h = 70, pu = 60000, mu = 8300000;
    CVORN_Column_Design d;
    control().RECT_design_major_rebar1(350, 4200, 2.04e6, 0.003, b, h, ab, db, dt, 4, force(pu, mu, 0), 0, d);
    ASSERT_GT(d.count, 0);
    const double f = 2 * (4 + dt + db / 2);
    const std::vector<Column_Bar> bars = column_rect_bars(d.nx, d.ny, b - f, h - f, ab);
    const Column_Material m{350, 4200, 2.04e6, 0.003};
    const Column_Shape shape{false, b, h};
    const double cap = 0.80 * 0.65 * column_Po(m, shape, bars);
    // Points (φ Mn, min(φ Pn, cap)) from deep to shallow neutral axes; the
    // ray through (Mu, Pu) crosses the curve where Mn/Pn = Mu/Pu.
    double previous_e = -1, previous_M = 0, previous_P = 0, capacity_M = -1, capacity_P = 0;
    for (double c = 500; c > 1; c *= 0.995) {
        const Column_Point p = column_section_point(m, shape, bars, kPi / 2, c, false);
        const double P = std::min(p.phi * p.P, cap), M = p.phi * p.Mx;
        const double e = M / P;
        if (P > 0 && previous_e >= 0 && previous_e <= mu / pu && e >= mu / pu) {
            const double t = (mu / pu - previous_e) / (e - previous_e);
            capacity_M = previous_M + t * (M - previous_M);
            capacity_P = previous_P + t * (P - previous_P);
            break;
        }
        previous_e = e, previous_M = M, previous_P = P;
    }
    ASSERT_GT(capacity_M, 0);
    EXPECT_NEAR(d.ratio, std::hypot(mu, pu) / std::hypot(capacity_M, capacity_P), 0.01);
}

// The question before making missing tables: counts, every needed table with
// its state, then the sections of another shape, numbered from 1.
TEST_F(CapacityTable, TablesNeededTextListsTablesAndOtherShapes) {
    CVORN_Capacity_Table* rect = control().new_table_RECT(350, 4200, 2.04e6, 0.003, 0.7, 0.8, 0.4);
    CVORN_Capacity_Table* circ = control().new_table_CIRC(280, 4200, 2.04e6, 0.003, 0.75, 2);
    const std::string dashes(60, '-');
    const std::string head =
        "柱表總數: 2 \n已有柱表: 1 \n尚需新增: 1 \n\n所有柱表資料如下:\ne: 底邊主筋心距\ns: 側邊主筋心距\n"
        "fc' .fy....gx....gy....e/(e+s)\n" +
        dashes + "\nRECT 350 4200 0.7000 0.8000 0.4000   尚未計算\nCIRC 280 4200 0.7500 hoop   尚未計算\n";

    EXPECT_EQ(CVORN_Capacity_Control::tables_needed_text("本棟建築須用柱表資料:", {rect, circ}, {circ}, {}).str(),
              "本棟建築須用柱表資料:\n" + head);
    EXPECT_EQ(CVORN_Capacity_Control::tables_needed_text("計算需用柱表資料:", {rect, circ}, {circ}, {"C9", "C10"}).str(),
              "計算需用柱表資料:\n" + head + "\n*** 其他形狀,無法處理之柱數: 2 \n1 C9\n2 C10\n\n");
}

}  // namespace capacity_table_test
