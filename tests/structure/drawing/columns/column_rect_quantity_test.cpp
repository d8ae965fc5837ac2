// Quantities of a rectangular drawn column over one storey: hoop sets per
// storey, main bars by splice type against the column below (laps,
// couplers, anchored bars, dowels), hoop and tie records, bad input.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CKT_DrawColumns_RECT.h"
#include "CVORN_Code.h"
#include "CVORN_Ctl_Material_Column.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUse.h"

namespace {

const long k4 = REBAR_ID("#4");
const long k8 = REBAR_ID("#8");
const long k10 = REBAR_ID("#10");

// B x H with nEnd bundles along the width and nSide along the depth, one
// bar of size each (2 nEnd + 2 nSide - 4 bars), hoops #4 at s0/s1/s2.
std::unique_ptr<CKT_DrawColumns_RECT> column(double B, double H, long nEnd, long nSide, long size, double s0 = 10,
                                             double s1 = 10, double s2 = 15, double Lo = 70) {
    auto d = std::make_unique<CKT_DrawColumns_RECT>();
    d->set_dimension(B, H);
    d->get_end_bars().init_rebar(size, nEnd);
    d->get_side_bars().init_rebar(size, nSide);
    d->get_stirrup(0) = CVORN_Stirrup(1, k4, s0);
    d->get_stirrup(1) = CVORN_Stirrup(1, k4, s1);
    d->get_stirrup(2) = CVORN_Stirrup(1, k4, s2);
    d->set_confined_length(static_cast<float>(Lo));
    return d;
}

struct Uses {
    std::vector<CVORN_RebarUse*> list;
    ~Uses() { delete_rebar_uses(list); }
    std::vector<CVORN_RebarUse_Major_Column*> mains() const {
        std::vector<CVORN_RebarUse_Major_Column*> out;
        for (auto* u : list)
            if (auto* m = dynamic_cast<CVORN_RebarUse_Major_Column*>(u)) out.push_back(m);
        return out;
    }
    long count(const char* cls) const {
        long n = 0;
        for (auto* u : list) n += CString(u->get_class_name()) == cls;
        return n;
    }
};

TEST(ColumnRectQuantity, HoopSetsPerStorey) {
    struct Case {
        double storey, clear, Lo, s0, s1, s2;
        long q0, q1, q2, expected;
    } const cases[] = {
        // c = int(70/10 + 0.95) = 7: 2 x 7 = 14; middle int((330 - 140)/15 + 0.95) - 1 = 12;
        // joint int(70/10 + 0.95) + 1 = 8; 34.
        {400, 330, 70, 10, 10, 15, 1, 1, 1, 34},
        // c = 6: 12; middle int(140/15 + 0.95) - 1 = 9; joint int(6.95) + 1 = 7; 28.
        {320, 260, 60, 10, 10, 15, 1, 1, 1, 28},
        // Two hoops per set in the ends and the joint: 2 x 14 + 12 + 2 x 8.
        {400, 330, 70, 10, 10, 15, 2, 2, 1, 56},
        // Ends longer than the clear height: no middle hoops (never negative).
        {300, 100, 70, 10, 10, 15, 1, 1, 1, 14 + 0 + (static_cast<long>(200 / 10 + 0.95) + 1)},
        // A storey of zero height counts nothing.
        {0, 0, 70, 10, 10, 15, 1, 1, 1, 0},
    };
    for (const Case& c : cases) {
        auto d = column(60, 60, 4, 4, k8, c.s0, c.s1, c.s2, c.Lo);
        d->get_stirrup(0).ml_Num = c.q0;
        d->get_stirrup(1).ml_Num = c.q1;
        d->get_stirrup(2).ml_Num = c.q2;
        EXPECT_EQ(d->material_cal_stirrup_count(c.storey, c.clear), c.expected) << c.storey << " " << c.clear;
    }
    // An empty zone (no spacing) adds nothing and divides by nothing.
    auto d = column(60, 60, 4, 4, k8, 0, 10, 0, 70);
    EXPECT_EQ(d->material_cal_stirrup_count(400, 330), 14);
}

TEST(ColumnRectQuantity, MainBarsAgainstTheColumnBelow) {
    const double fc = 280, fy = 4200, fyh = 2800, storey = 400, clear = 330, beam = 70;
    const double lap8 = CVORN_Code::get()->inq_splice_length(k8, fy, fc, fyh);
    double ldc = 0, ld = 0;
    CVORN_Code::get()->inq_dowel_length(k8, fy, fc, fyh, ldc, ld);
    struct Case {
        const char* what;
        long type;
        double lowerB, lowerH;
        long lowerEnd, lowerSide;  // 0: no column below
        long continuing, anchored, dowels;
    } const cases[] = {
        // 12 bars on 16 of a column 10 cm larger both ways: n = 12 - 6 (type 1) or
        // 12 - max(6, 4) (type 2) = 6; m = int(0.5 x 16 - 6) = 2.
        {"larger below, type 1", 1, 70, 70, 5, 5, 6, 6, 2},
        {"larger below, type 2", 2, 70, 70, 5, 5, 6, 6, 2},
        // Same section and bars: all continue.
        {"same below", 1, 60, 60, 4, 4, 12, 0, 0},
        // Only one side differs: type 1 n = min(12 - 12/4, 16) = 9, m = int(12 - 9) = 3.
        {"wider below", 1, 70, 60, 5, 5, 9, 3, 3},
        // Type 2: t = max(3, 4) = 4, n = 8, m = int(12 - 8) = 4.
        {"wider below, type 2", 2, 70, 60, 5, 5, 8, 4, 4},
        // Within 5 cm: n = min(12, 16), m = 4.
        {"slightly larger below", 1, 64, 64, 5, 5, 12, 0, 4},
        // The lowest storey: everything anchored.
        {"no column below", 1, 0, 0, 0, 0, 0, 12, 0},
    };
    for (const Case& c : cases) {
        auto d = column(60, 60, 4, 4, k8);
        std::unique_ptr<CKT_DrawColumns_RECT> lower;
        if (c.lowerEnd) lower = column(c.lowerB, c.lowerH, c.lowerEnd, c.lowerSide, k8);
        CVORN_Ctl_Material_Column settings;
        settings.ml_SpliceType = c.type;
        Uses uses;
        d->material_calculate(fc, fy, fyh, settings, lower.get(), storey, clear, beam, uses.list);
        long cont = 0, anch = 0, dow = 0, groups = 0;
        for (auto* m : uses.mains()) {
            ++groups;
            if (m->get_size_other() >= 0) {
                cont += m->get_num();
                EXPECT_EQ(m->get_length(), storey) << c.what;
                if (c.type == 1) {
                    EXPECT_NEAR(m->get_splice_length(), lap8, 1e-9) << c.what;
                    EXPECT_EQ(m->has_coupler(), 0);
                } else {
                    EXPECT_EQ(m->get_splice_length(), 0.0);
                    EXPECT_EQ(m->get_coupler(0), k8);
                    EXPECT_EQ(m->get_coupler(1), k8);
                }
            } else if (m->get_end_length() > 0) {
                anch += m->get_num();
                EXPECT_EQ(m->get_length(), beam - 10 + storey) << c.what;
                EXPECT_NEAR(m->get_end_length(), 12 * 2.54, 1e-9);
            } else {
                dow += m->get_num();
                EXPECT_NEAR(m->get_length(), ld - beam, 1e-9) << c.what;
            }
        }
        EXPECT_EQ(cont, c.continuing) << c.what;
        EXPECT_EQ(anch, c.anchored) << c.what;
        EXPECT_EQ(dow, c.dowels) << c.what;
        // One size throughout: at most one record per group.
        EXPECT_EQ(groups, (c.continuing > 0) + (c.anchored > 0) + (c.dowels > 0)) << c.what;
    }
}

TEST(ColumnRectQuantity, SplicesMatchPairsOfSizes) {
    // This storey's bars: four #8 corners and eight #10 (the ids ascending:
    // 4 x #8 then 8 x #10); below the same section with all #8.
    auto d = column(60, 60, 4, 4, k10);
    d->get_end_bars().mo_Bundles[0].mo_Bars = {k8};
    d->get_end_bars().mo_Bundles[3].mo_Bars = {k8};
    auto lower = column(60, 60, 4, 4, k8);
    CVORN_Ctl_Material_Column settings;
    settings.ml_SpliceType = 1;
    Uses uses;
    d->material_calculate(280, 4200, 2800, settings, lower.get(), 400, 330, 70, uses.list);
    auto mains = uses.mains();
    ASSERT_EQ(mains.size(), 2u);
    EXPECT_EQ(mains[0]->get_size_own(), k8);
    EXPECT_EQ(mains[0]->get_num(), 4);
    EXPECT_EQ(mains[1]->get_size_own(), k10);
    EXPECT_EQ(mains[1]->get_size_other(), k8);
    EXPECT_EQ(mains[1]->get_num(), 8);
    // The lap of a #10 on a #8 is the #10's, the longer.
    EXPECT_NEAR(mains[1]->get_splice_length(), CVORN_Code::get()->inq_splice_length(k10, 4200, 280, 2800), 1e-9);
}

TEST(ColumnRectQuantity, NoSplicesOrAnUnknownType) {
    auto d = column(60, 60, 4, 4, k8);
    CVORN_Ctl_Material_Column settings;
    settings.ml_SpliceType = 0;
    Uses uses;
    d->material_calculate(280, 4200, 2800, settings, nullptr, 400, 330, 70, uses.list);
    auto mains = uses.mains();
    ASSERT_EQ(mains.size(), 1u);
    EXPECT_EQ(mains[0]->get_num(), 12);
    EXPECT_EQ(mains[0]->get_length(), 400.0);
    settings.ml_SpliceType = 5;
    Uses other;
    d->material_calculate(280, 4200, 2800, settings, nullptr, 400, 330, 70, other.list);
    EXPECT_TRUE(other.mains().empty());
    EXPECT_EQ(other.count("CVORN_RebarUse_Hoop"), 1);
}

TEST(ColumnRectQuantity, HoopsAndTiesFromTheTieMarks) {
    // 60 x 60, #8 bars, #4 hoops: hx = 30 - 4 - 0.635.
    auto d = column(60, 60, 4, 4, k8);
    d->get_end_bars().mo_Bundles[1].ml_Tie = 1;
    d->get_end_bars().mo_Bundles[2].ml_Tie = 1;
    d->get_side_bars().mo_Bundles[1].ml_Tie = 2;
    d->get_side_bars().mo_Bundles[2].ml_Tie = 2;
    CVORN_Ctl_Material_Column settings;
    Uses uses;
    d->material_calculate(280, 4200, 2800, settings, nullptr, 400, 330, 70, uses.list);
    EXPECT_EQ(uses.count("CVORN_RebarUse_Hoop"), 2);  // outer and one inner
    EXPECT_EQ(uses.count("CVORN_RebarUse_Tie"), 2);
    const double hx = 30 - 4 - 1.27 / 2, bend = (1.27 + 2.54) / 2, hook = 7.62, tail = 6 * 1.27;
    const double pi = 3.14159265358979323846;
    for (auto* u : uses.list) {
        if (dynamic_cast<CVORN_RebarUse_Major_Column*>(u)) continue;
        EXPECT_EQ(u->get_id(), k4);
        EXPECT_EQ(u->get_num(), 34);
        if (CString(u->get_class_name()) == "CVORN_RebarUse_Tie") {
            EXPECT_NEAR(u->cal_length(), 2 * hx + 0.75 * pi * bend + hook + pi / 2 * bend + tail, 1e-9);
        }
    }
    auto* outer = uses.list[1];
    ASSERT_STREQ(outer->get_class_name(), "CVORN_RebarUse_Hoop");
    EXPECT_NEAR(outer->cal_length(), 8 * hx - 4 * (2 - pi / 2) * bend + 2 * (0.75 * pi * bend + hook), 1e-9);
    // All three hoops empty: no outer hoop; the tie marks still give ties.
    for (int z = 0; z < 3; ++z) d->get_stirrup(z).reset();
    Uses bare;
    d->material_calculate(280, 4200, 2800, settings, nullptr, 400, 330, 70, bare.list);
    EXPECT_EQ(bare.count("CVORN_RebarUse_Hoop"), 1);
    EXPECT_EQ(bare.count("CVORN_RebarUse_Tie"), 2);
}

TEST(ColumnRectQuantity, BadInputAddsNothingAndDoesNotCrash) {
    CVORN_Ctl_Material_Column settings;
    settings.ml_SpliceType = 1;
    // A storey of zero or not-a-number height.
    auto d = column(60, 60, 4, 4, k8);
    for (double storey : {0.0, -10.0, std::nan("")}) {
        Uses uses;
        d->material_calculate(280, 4200, 2800, settings, nullptr, storey, 330, 70, uses.list);
        EXPECT_TRUE(uses.list.empty());
    }
    // No bars: hoops only. A column below that is not rectangular counts as
    // none (no bar continues, no dowel).
    CKT_DrawColumns_RECT empty;
    empty.set_dimension(60, 60);
    empty.get_stirrup(2) = CVORN_Stirrup(1, k4, 15);
    CKT_DrawColumns not_rect;
    Uses uses;
    empty.material_calculate(280, 4200, 2800, settings, &not_rect, 400, 330, 70, uses.list);
    EXPECT_TRUE(uses.mains().empty());
    EXPECT_EQ(uses.list.size(), 1u);
    // Bars of a size outside the table: records that weigh nothing.
    auto odd = column(60, 60, 4, 4, 99);
    Uses oddly;
    odd->material_calculate(280, 4200, 2800, settings, nullptr, 400, 330, 70, oddly.list);
    ASSERT_FALSE(oddly.mains().empty());
    EXPECT_EQ(oddly.mains()[0]->cal_weight(), 0.0);
}

TEST(ColumnRectQuantity, TheWorkedStoreyOfTheEngineeringBasis) {
    // docs/engineering.md, "Rebar quantities": 133.12 + 117.13 + 4.07 + 75.66 = 329.98 kg.
    auto d = column(60, 60, 4, 4, k8);
    auto lower = column(70, 70, 5, 5, k8);
    CVORN_Ctl_Material_Column settings;
    settings.ml_SpliceType = 1;
    Uses uses;
    d->material_calculate(280, 4200, 2800, settings, lower.get(), 400, 330, 70, uses.list);
    double total = 0;
    for (auto* u : uses.list) total += u->cal_weight();
    EXPECT_NEAR(total, 329.98, 0.01);
    ASSERT_EQ(uses.list.size(), 4u);
    EXPECT_NEAR(uses.list[0]->cal_weight(), 133.12, 0.01);
    EXPECT_NEAR(uses.list[1]->cal_weight(), 117.13, 0.01);
    EXPECT_NEAR(uses.list[2]->cal_weight(), 4.07, 0.01);
    EXPECT_NEAR(uses.list[3]->cal_weight(), 75.66, 0.01);
}

}  // namespace
