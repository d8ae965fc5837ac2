// Rebar usage records of the quantity take-off: lengths, weights against
// the CNS 560 unit weights, the code's lap, anchorage and hook lengths worked
// by hand, detail lines, the lap rows of stock-length bars and the owning
// list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CVORN_Code.h"
#include "CVORN_RebarTableCtl.h"
#include "CVORN_RebarUse.h"

namespace {

constexpr long k4 = 1, k8 = 5, k10 = 7;
constexpr double kPi = 3.14159265358979323846;

TEST(RebarUseCode, LengthsOfTheQuantityRulesWorkedByHand) {
    const CVORN_Code* code = CVORN_Code::get();
    // #8, fy 4200, fc' 280: ld = 0.19 x 4200 x 2.54 / √280 = 121.132 cm.
    EXPECT_NEAR(code->inq_splice_length(k8, 4200, 280, 2800), 1.3 * 121.1316, 1e-3);  // 157.471
    double ldc = 0, ld = 0;
    EXPECT_EQ(code->inq_dowel_length(k8, 4200, 280, 2800, ldc, ld), 1);
    // ldc = max(0.075 x 4200 x 2.54 / √280, 0.0043 x 4200 x 2.54) = max(47.815, 45.87).
    EXPECT_NEAR(ldc, 47.8151, 1e-3);
    EXPECT_NEAR(ld, 121.1316, 1e-3);
    EXPECT_NEAR(code->inq_anchor_length(k8), 12 * 2.54, 1e-9);
    double e = 0;
    // #4: inside bend 4 db, centre line radius (4 + 1) x 1.27 / 2; e = max(6 x 1.27, 7.5).
    EXPECT_NEAR(code->inq_radius_stirrup_135(k4, 1.0, e), 3.175, 1e-9);
    EXPECT_NEAR(e, 7.62, 1e-9);
    // #10 (3.22 cm): 8 db inside.
    EXPECT_NEAR(code->inq_radius_stirrup_135(k10, 1.0, e), 9 * 3.22 / 2, 1e-9);
    // Bad input: unknown bar, fc' 0.
    EXPECT_EQ(code->inq_splice_length(99, 4200, 280, 2800), 0.0);
    EXPECT_EQ(code->inq_dowel_length(k8, 4200, 0, 2800, ldc, ld), 0);
    EXPECT_EQ(ldc, 0.0);
    EXPECT_EQ(code->inq_anchor_length(-1), 0.0);
    EXPECT_EQ(code->inq_radius_stirrup_135(99, 1.0, e), 0.0);
}

TEST(RebarUse, WeightIsUnitWeightTimesLengthTimesCountAndBooksUnderItsSize) {
    CVORN_RebarUse_Major_Column use;
    use.set_id_num(k4, 6);
    use.set_length(400);
    // #4 weighs 0.994 kgf/m: 0.00994 x 400 x 6.
    EXPECT_NEAR(use.cal_weight(), 23.856, 1e-9);
    use.set_end_length(20);
    use.set_splice_length(30);
    EXPECT_NEAR(use.cal_length(), 450, 1e-12);
    std::vector<double> weights(CVORN_RebarTableCtl::get()->get_active_table()->get_count(), 0.0);
    EXPECT_NEAR(use.cal_weight(weights), 0.00994 * 450 * 6, 1e-9);
    EXPECT_NEAR(use.cal_weight(weights), 0.00994 * 450 * 6, 1e-9);
    EXPECT_NEAR(weights[k4], 2 * 0.00994 * 450 * 6, 1e-9);
    for (size_t k = 0; k < weights.size(); ++k) EXPECT_EQ(k == static_cast<size_t>(k4) ? 0.0 : weights[k], 0.0);
}

TEST(RebarUse, BadRecordsWeighNothingAndTouchNoSlot) {
    struct Case {
        long size, count;
        double length;
    } const cases[] = {
        {99, 4, 300},         // size outside the table
        {-1, 4, 300},         // no size
        {k4, 0, 300},         // no bars
        {k4, -3, 300},        // a negative count
        {k4, 4, -10},         // a negative length
        {k4, 4, std::nan("")} // a length that is not a number
    };
    for (const Case& c : cases) {
        CVORN_RebarUse_Torsion use;
        use.set_id_num(c.size, c.count);
        use.set_length(c.length);
        std::vector<double> weights(3, 0.0);
        EXPECT_EQ(use.cal_weight(weights), 0.0) << c.size << " " << c.count;
        for (double w : weights) EXPECT_EQ(w, 0.0);
        CString line;
        use.inq_details(0, "      ", line);  // still lists
        EXPECT_FALSE(line.IsEmpty());
    }
}

TEST(RebarUse, BeamBarAnchorsAndLap) {
    CVORN_RebarUse_Major_Beam bar;
    bar.set_id_num(k8, 1);
    bar.set_type(7);
    bar.set_face(0, 0);
    bar.set_length(500);
    // ldh = max(0.075 x 4200 x 2.54 / √280, 8 x 2.54, 15) = 47.815; + 12 db.
    bar.set_anchor(0, 280, 4200);
    EXPECT_NEAR(bar.get_anchor(0), 47.8151 + 30.48, 1e-3);
    EXPECT_EQ(bar.get_anchor(1), 0.0);
    bar.set_anchor(2, 280, 4200);  // no such end
    bar.set_anchor(1, 0, 4200);    // no fc'
    EXPECT_EQ(bar.get_anchor(1), 0.0);
    EXPECT_NEAR(bar.cal_length(), 500 + 78.2951, 1e-3);
    bar.add_length(25);
    EXPECT_NEAR(bar.cal_length(), 525 + 78.2951, 1e-3);
    // Top bar: 1.3 x ldt = 1.3 x 1.3 x ld; bottom: 1.3 x ld.
    bar.cal_splice_length(4200, 280, 2800);
    EXPECT_NEAR(bar.get_splice_length(), 1.69 * 121.1316, 1e-3);
    bar.set_face(1, 0);
    bar.cal_splice_length(4200, 280, 2800);
    EXPECT_NEAR(bar.get_splice_length(), 1.3 * 121.1316, 1e-3);
    // The column record keeps the lap the drawing gave it.
    CVORN_RebarUse_Major_Column col;
    col.set_id_num(k8, 1);
    col.set_splice_length(88);
    col.cal_splice_length(4200, 280, 2800);
    EXPECT_EQ(col.get_splice_length(), 88.0);
}

TEST(RebarUse, HoopAndTieLengthsWorkedByHand) {
    const double r = 3.175, e = 7.62;  // #4
    const double saving = (2 - kPi / 2) * r, hook = 0.75 * kPi * r + e;
    CVORN_RebarUse_Hoop hoop;
    hoop.set_id_num(k4, 34);
    hoop.init(-25, -25, 25, 25, r, e);
    EXPECT_NEAR(hoop.cal_length(), 200 - 4 * saving + 2 * hook, 1e-9);  // 224.751
    EXPECT_NEAR(hoop.cal_length(), 224.7509, 1e-3);
    EXPECT_NEAR(hoop.cal_weight(), 0.00994 * 224.7509 * 34, 1e-3);
    CVORN_RebarUse_HoopU u;
    u.init(4, 4, 36, 56, r, e);
    EXPECT_NEAR(u.cal_length(), 32 + 2 * 52 - 2 * saving + 2 * hook, 1e-9);
    CVORN_RebarUse_Tie tie;
    tie.init(-25, 0, 25, 0, r, e, 6 * 1.27);
    EXPECT_NEAR(tie.cal_length(), 50 + hook + kPi / 2 * r + 7.62, 1e-9);
    CVORN_RebarUse_TieD tied;
    tied.init(0, -25, 0, 25, r, e);
    EXPECT_NEAR(tied.cal_length(), 50 + 2 * hook, 1e-9);
    EXPECT_STREQ(tied.get_class_name(), "CVORN_RebarUse_TieD");
    EXPECT_NE(dynamic_cast<CVORN_RebarUse_Hoop*>(&tied), nullptr);
}

TEST(RebarUse, DetailLines) {
    CVORN_RebarUse_Major_Column col;
    col.set_id_num(k8, 6);
    col.set_length(400);
    col.set_end_length(30.48);
    col.set_splice_length(157.47);
    CString line;
    col.inq_details(1, "      ", line);
    EXPECT_EQ(line, "      柱主筋           #8   0.03980 (     0.0    400.0   30.5  157.5) x   6 = "
                    "  140.40");  // 0.0398 x 587.95 x 6
    col.set_coupler(k8, k10);
    EXPECT_EQ(col.has_coupler(), 1);
    col.inq_details(1, "", line);
    EXPECT_NE(line.Find(" #8-#10"), -1);
    CVORN_RebarUse_Major_Beam bar;
    bar.set_id_num(k8, 1);
    bar.set_type(6);
    bar.set_face(1, 0);
    bar.set_length(450);
    bar.inq_details(0, "      ", line);
    EXPECT_EQ(line, "      主筋             #8   0.03980 x     450.0 x   1 =     17.91    下   LM    0.0  450.0    0.0");
}

TEST(RebarUse, LapsOfARowOfStockLengthBars) {
    // Three spans of 600 cm, #8 with Ls 100, 12 m bars:
    // Lt = 1800, laps = ceil((1800 - 1200) / (1200 - 100)) = 1.
    std::vector<std::unique_ptr<CVORN_RebarUse_Major_Beam>> bars;
    std::vector<CVORN_RebarUse_Major_Beam*> places(5, nullptr);
    for (int k = 1; k <= 3; ++k) {
        bars.push_back(std::make_unique<CVORN_RebarUse_Major_Beam>());
        bars.back()->set_id_num(k8, 1);
        bars.back()->set_length(600);
        bars.back()->set_splice_length(100);
        places[k] = bars.back().get();
    }
    std::vector<double> weights(9, 0.0);
    CString report;
    const double w = CVORN_RebarUse_Major_Beam::cal_splices(1200, places, 1, &weights, &report);
    EXPECT_NEAR(w, 100 * 0.0398, 1e-9);
    EXPECT_NEAR(weights[k8], w, 1e-12);
    EXPECT_EQ(report, CString("                                 1800    1  100.0    100.0    4.0\n"));
    // The row stops at the first empty place; a short row has no lap.
    places[2] = nullptr;
    EXPECT_EQ(CVORN_RebarUse_Major_Beam::cal_splices(1200, places, 1, nullptr, nullptr), 0.0);
    // 6 m bars over 1800: ceil(1200 / 500) = 3 laps.
    places[2] = bars[1].get();
    EXPECT_NEAR(CVORN_RebarUse_Major_Beam::cal_splices(600, places, 1, nullptr, nullptr), 300 * 0.0398, 1e-9);
    // A stock length not above the lap: no laps, no division by zero.
    EXPECT_EQ(CVORN_RebarUse_Major_Beam::cal_splices(100, places, 1, nullptr, nullptr), 0.0);
    EXPECT_EQ(CVORN_RebarUse_Major_Beam::cal_splices(std::nan(""), places, 1, nullptr, nullptr), 0.0);
}

TEST(RebarUse, OwningListsDeleteTheirRecords) {
    // Under the leak checker: replacing and dropping lists frees the records.
    CVORN_Objects<CVORN_RebarUse*> list;
    list.push_back(new CVORN_RebarUse_Hoop);
    list.push_back(new CVORN_RebarUse_Major_Beam);
    CVORN_Objects<CVORN_RebarUse*> other;
    other.push_back(new CVORN_RebarUse_Torsion);
    list = std::move(other);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(other.empty());
    std::vector<CVORN_RebarUse*> plain{new CVORN_RebarUse_Tie, new CVORN_RebarUse_Major_Column};
    delete_rebar_uses(plain);
    EXPECT_TRUE(plain.empty());
    CVORN_Coupler c;
    EXPECT_EQ(c.get_size(0), -1);
    c.init_data(k8, k10);
    EXPECT_EQ(c.get_size(1), k10);
}

}  // namespace
