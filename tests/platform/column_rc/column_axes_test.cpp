// The axes of a rectangular column (Column_Axes): M3 and V2 over the depth
// D, M2 and V3 over the width B, through the design of main bars and the
// capacity ratio of bars as they lie, against hand strain compatibility.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

#include "CVORN_Capacity_Control.h"
#include "CVORN_Force.h"
#include "CVORN_RebarTableCtl.h"
#include "column_axes.h"
#include "temp_dir.h"

namespace {

class ColumnAxes : public ::testing::Test {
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

CVORN_Force model_force(double pu, double m2, double m3) {
    CVORN_Force f;
    f.md_P = -pu;
    f.md_M2 = m2;
    f.md_M3 = m3;
    return f;
}

// fc' 280, fy 4200, #8 bars in #4 ties, clear cover 4 cm (the demo's).
constexpr double kFc = 280, kFy = 4200, kEs = 2.04e6, kEcu = 0.003, kCover = 4;

}  // namespace

// The rule itself: the table's Mux is M3 on the b h² scale, Muy is M2 on
// b² h; the shear of plane 0 (V2) runs along D with web B.
TEST_F(ColumnAxes, MapsTheLocalForcesOntoTheSection) {
    const Column_Axes axes(40, 90);
    const MKT_Vector3d u = axes.unit(model_force(150000, 6.0e6, 2.0e6));
    EXPECT_DOUBLE_EQ(u.x, 2.0e6 / (40.0 * 90 * 90));
    EXPECT_DOUBLE_EQ(u.y, 6.0e6 / (40.0 * 40 * 90));
    EXPECT_DOUBLE_EQ(u.z, 150000 / (40.0 * 90));
    EXPECT_EQ(axes.shear_web(Column_Axes::PLANE_12), 40);
    EXPECT_EQ(axes.shear_extent(Column_Axes::PLANE_12), 90);
    EXPECT_EQ(axes.shear_web(Column_Axes::PLANE_13), 90);
    EXPECT_EQ(axes.shear_extent(Column_Axes::PLANE_13), 40);
    EXPECT_EQ(Column_Axes::face_bars(Column_Axes::PLANE_12, 3, 8), 3);
    EXPECT_EQ(Column_Axes::face_bars(Column_Axes::PLANE_13, 3, 8), 8);
    CString why;
    for (auto [b, d] : {std::pair{0.0, 90.0}, {40.0, -90.0}, {std::nan(""), 90.0}}) {
        EXPECT_FALSE(Column_Axes(b, d).valid(&why));
        EXPECT_NE(why.Find("NG: 矩形斷面尺寸不合理"), -1) << why.GetString();
    }
    EXPECT_TRUE(axes.valid());
}

// Bars as they lie, P 150 t and one moment of 60 t-m, against hand strain
// compatibility (docs/engineering.md, "Column axes"): the weak-axis moment
// of a 40 × 90 (B × D) column is M2, of a 90 × 40 column M3, and the two
// read the same ratio.
TEST_F(ColumnAxes, RatioOfBarsAsTheyLieEqualsHandPM) {
    const long bar = REBAR_ID("#8"), tie = REBAR_ID("#4");
    const double ab = REBAR_AREA(bar), db = REBAR_DIAMETER(bar), dt = REBAR_DIAMETER(tie);
    struct Case {
        double B, D, M2, M3;
        long nx, ny;
        double hand;
    } cases[] = {
        // 8-#8: two bars on each 40 cm face, four on each 90 cm face.
        {40, 90, 6.0e6, 0, 2, 4, 1.6146},  // φMn across the 40 cm side 44.06 t-m: NG
        {90, 40, 0, 6.0e6, 4, 2, 1.6146},  // the same section turned, forces turned
        {40, 90, 0, 6.0e6, 2, 4, 0.6383},  // bending over the 90 cm depth
        {90, 40, 6.0e6, 0, 4, 2, 0.6383},
        // 18-#8: three on each 40 cm face, eight on each 90 cm face.
        {40, 90, 6.0e6, 0, 3, 8, 0.9666},
        {90, 40, 0, 6.0e6, 8, 3, 0.9666},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.B) + " x " + std::to_string(c.D) + " M2 " + std::to_string(c.M2));
        long governing = -1;
        const double r =
            control().layout_ratio_RECT(kFc, kFy, kEs, kEcu, c.B, c.D, ab, db, dt, kCover, c.nx, c.ny,
                                        {model_force(150000, c.M2, c.M3)}, governing);
        EXPECT_NEAR(r, c.hand, 0.01 * c.hand);
        EXPECT_EQ(governing, 0);
    }
}

// The design of the weak-axis moment puts its bars on the 90 cm faces:
// 18-#8 (3 + 8 per face pair) is the first arrangement whose hand ratio is
// at most 1 (16-#8, 3 × 7, reads 1.022); turned 90°, the same bars turned.
TEST_F(ColumnAxes, DesignPutsTheBarsOnTheFacesTheMomentStretches) {
    const long bar = REBAR_ID("#8"), tie = REBAR_ID("#4");
    const double ab = REBAR_AREA(bar), db = REBAR_DIAMETER(bar), dt = REBAR_DIAMETER(tie);
    struct Case {
        double B, D, M2, M3;
        long nx, ny;
    } cases[] = {{40, 90, 6.0e6, 0, 3, 8}, {90, 40, 0, 6.0e6, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.B) + " x " + std::to_string(c.D));
        CVORN_Column_Design d;
        control().RECT_design_major_rebar1(kFc, kFy, kEs, kEcu, c.B, c.D, ab, db, dt, kCover,
                                           model_force(150000, c.M2, c.M3), 0, d);
        EXPECT_EQ(d.count, 18);
        EXPECT_EQ(d.nx, c.nx);
        EXPECT_EQ(d.ny, c.ny);
        EXPECT_NEAR(d.ratio, 0.9666, 0.01 * 0.9666);
    }
}
