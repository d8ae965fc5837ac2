// Regrouping crowded faces of a rectangular drawn column: the worked cases
// of docs/engineering.md and a property test over many sections that the
// bar area and the equal corners survive.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "CKT_DrawColumns_RECT.h"
#include "CVORN_DesignCtl_Column_RC.h"
#include "CVORN_Diagnostics.h"
#include "CVORN_RebarTableCtl.h"

namespace column_rect_bundling_test {
namespace {

const long kBar6 = REBAR_ID("#6");
const long kBar8 = REBAR_ID("#8");
const long kBar10 = REBAR_ID("#10");
const long kHoop4 = REBAR_ID("#4");

// The design control's bundle limits for one test.
struct limits {
    long corner, inner;
    limits(long j, long k) {
        auto* c = CVORN_DesignCtl_Column_RC::get();
        corner = c->ml_Bundle_Corner;
        inner = c->ml_Bundle_Inner;
        c->ml_Bundle_Corner = j;
        c->ml_Bundle_Inner = k;
    }
    ~limits() {
        auto* c = CVORN_DesignCtl_Column_RC::get();
        c->ml_Bundle_Corner = corner;
        c->ml_Bundle_Inner = inner;
    }
};

// B x H without a story (cover 4), single bars, #4 hoops.
void section(CKT_DrawColumns_RECT& d, double b, double h, long nEnd, long nSide, long size = kBar8) {
    d.set_dimension(b, h);
    d.get_end_bars().init_rebar(size, nEnd);
    d.get_side_bars().init_rebar(size, nSide);
    for (long z = 0; z < 3; ++z) d.get_stirrup(z) = CVORN_Stirrup(1, kHoop4, 10);
}

std::vector<long> counts(const CEdge_Rebar& edge) {
    std::vector<long> out;
    for (const CBundle_Rebar& b : edge.mo_Bundles) out.push_back(b.inq_count());
    return out;
}

double area(CKT_DrawColumns_RECT& d) {
    double required = 0, provided = 0;
    d.inq_rebars_area(required, provided);
    return provided;
}

}  // namespace

// 60 wide with #8: 46.92 cm between the corner bars, single bars 6.54 cm
// apart at least (2.54 + 4): 8 fit; 80 deep: 66.92 cm, 11 fit.
TEST(ColumnRectBundling, AllowedBundles) {
    EXPECT_EQ(CKT_DrawColumns_RECT::allowed_bundles(46.92, 2.54), 8);
    EXPECT_EQ(CKT_DrawColumns_RECT::allowed_bundles(66.92, 2.54), 11);
    EXPECT_EQ(CKT_DrawColumns_RECT::allowed_bundles(1.0, 2.54), 2);
    EXPECT_EQ(CKT_DrawColumns_RECT::allowed_bundles(0.0, 2.54), 2);
}

TEST(ColumnRectBundling, WorkedCases) {
    struct Case {
        const char* what;
        long J, K;
        long nEnd, nSide;
        int result;
        std::vector<long> end, side;
        const char* report;  // a text the report holds, or "" for none
    } cases[] = {
        {"no surplus", 3, 3, 4, 4, 0, {1, 1, 1, 1}, {1, 1, 1, 1}, ""},
        // One surplus list bundle: the pool takes it; odd, so the closer
        // face pair (the end bars, 6.70 apart against 16.73) gives one more
        // and each corner gets one bar.
        {"one into the corners", 3, 3, 9, 5, 1, {2, 1, 1, 1, 1, 1, 2}, {2, 1, 1, 1, 2}, ""},
        // Four surplus: two to the pool, then bundles 1 and 6 (n = 8).
        {"corners then inner", 2, 2, 12, 5, 1, {2, 2, 1, 1, 1, 1, 2, 2}, {2, 1, 1, 1, 2}, ""},
        // Seven surplus, six inner places on the end bars (K = 2, no
        // corner bundles): the side bars' existing bundles 1, 2 and 3 take
        // the rest; the other names lie beyond that list and are skipped.
        {"over to the other face", 1, 2, 15, 5, 1, {1, 2, 2, 2, 2, 2, 2, 1}, {1, 2, 1, 1, 1}, ""},
        // Nowhere to go: reported, the bars stay.
        {"too many", 1, 1, 10, 5, 0, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, "端筋太密"},
    };
    for (const Case& c : cases) {
        limits l(c.J, c.K);
        CKT_DrawColumns_RECT d;
        section(d, 60, 80, c.nEnd, c.nSide);
        const double before = area(d);
        CVORN_Diagnostics::Capture capture;
        EXPECT_EQ(d.use_bundles_if_too_close(), c.result) << c.what;
        EXPECT_EQ(counts(d.get_end_bars()), c.end) << c.what;
        EXPECT_EQ(counts(d.get_side_bars()), c.side) << c.what;
        EXPECT_NEAR(area(d), before, 1e-9) << c.what;
        const auto reports = capture.reports();
        if (*c.report) {
            ASSERT_EQ(reports.size(), 1u) << c.what;
            EXPECT_NE(reports[0].text.find(c.report), std::string::npos) << reports[0].text;
            EXPECT_NE(reports[0].text.find("\t w x h = 60 x 80\n"), std::string::npos) << reports[0].text;
            EXPECT_NE(reports[0].text.find("\t 初始根數= 10\n\t 允許束數= 8\n"), std::string::npos);
        } else {
            EXPECT_TRUE(reports.empty()) << c.what << ": " << (reports.empty() ? "" : reports[0].text);
        }
    }
}

TEST(ColumnRectBundling, RefusedInput) {
    limits l(3, 3);
    CKT_DrawColumns_RECT none;
    EXPECT_EQ(none.use_bundles_if_too_close(), 0);
    CKT_DrawColumns_RECT mixed;
    section(mixed, 60, 80, 12, 5);
    mixed.get_side_bars().mo_Bundles[2].mo_Bars = {kBar10};
    const CEdge_Rebar end = mixed.get_end_bars();
    CVORN_Diagnostics::Capture capture;
    EXPECT_EQ(mixed.use_bundles_if_too_close(), 0);
    EXPECT_EQ(mixed.get_end_bars(), end);
    ASSERT_EQ(capture.reports().size(), 1u);
    EXPECT_EQ(capture.reports()[0].text, "NGS:必需為同號且單根配置");
}

// Any section, any limits: the area stays, the four corners stay equal, no
// bundle holds more than its limit, every list keeps its two corners.
TEST(ColumnRectBundling, KeepsAreaAndEqualCorners) {
    std::mt19937 random(46);
    const long sizes[] = {kBar6, kBar8, kBar10};
    for (int trial = 0; trial < 300; ++trial) {
        const long J = 1 + static_cast<long>(random() % 3), K = 1 + static_cast<long>(random() % 3);
        limits l(J, K);
        CKT_DrawColumns_RECT d;
        const double b = 30 + 5 * static_cast<double>(random() % 15), h = 30 + 5 * static_cast<double>(random() % 15);
        const long nEnd = 2 + static_cast<long>(random() % 18), nSide = 2 + static_cast<long>(random() % 18);
        section(d, b, h, nEnd, nSide, sizes[random() % 3]);
        const double before = area(d);
        CVORN_Diagnostics::Capture capture;
        d.use_bundles_if_too_close();
        const std::string what = std::to_string(b) + " x " + std::to_string(h) + " " + std::to_string(nEnd) + "/" +
                                 std::to_string(nSide) + " J" + std::to_string(J) + " K" + std::to_string(K);
        EXPECT_NEAR(area(d), before, 1e-6) << what;
        const CEdge_Rebar& e = d.get_end_bars();
        const CEdge_Rebar& s = d.get_side_bars();
        ASSERT_GE(e.inq_bundles(), 2) << what;
        ASSERT_GE(s.inq_bundles(), 2) << what;
        EXPECT_EQ(e.mo_Bundles.front().mo_Bars, e.mo_Bundles.back().mo_Bars) << what;
        EXPECT_EQ(e.mo_Bundles.front().mo_Bars, s.mo_Bundles.front().mo_Bars) << what;
        EXPECT_EQ(s.mo_Bundles.front().mo_Bars, s.mo_Bundles.back().mo_Bars) << what;
        EXPECT_LE(e.mo_Bundles.front().inq_count(), J) << what;
        for (const CEdge_Rebar* edge : {&e, &s})
            for (long i = 1; i + 1 < edge->inq_bundles(); ++i)
                EXPECT_LE(edge->mo_Bundles[static_cast<size_t>(i)].inq_count(), K) << what;
        for (const auto& r : capture.reports()) EXPECT_EQ(r.text.find("area 不相等"), std::string::npos) << r.text;
    }
}

}  // namespace column_rect_bundling_test
