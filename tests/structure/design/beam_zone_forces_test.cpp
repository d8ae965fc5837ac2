// The governing forces of an RC beam by zone, against hand-computed values:
// the top, bottom and stirrup zones of a girder between two columns, the
// first case kept on a tie, and a wall under the span that leaves one
// stirrup zone.
#include <gtest/gtest.h>

#include <string>

#include "CVORN_ForceID.h"
#include "girder_fixture.h"

namespace {

// The girder's end stirrup zones run max(2 h, Ln / 4) = 137.5 cm past the
// column faces: bounds 162.5 and 437.5, so the stations 0, 300 and 600 cm
// fall one in each zone; the top and bottom middle zones (150-450, 90-510)
// hold station 1 only. With a wall under the span between the column faces
// one stirrup zone is left.
struct girder : girder_test::Girder {
    explicit girder(bool wall_under)
        : Girder(girder_test::forces(true), [wall_under](beam_test::Model& m) {
              if (wall_under) m.wall("2F", "W1", 25, 0, 575, 0, 20);
          }) {}
};

}  // namespace

TEST(BeamZoneForces, GoverningForcesOfEachZone) {
    girder g(false);
    ASSERT_NE(g.beam, nullptr);
    double top[3], bottom[3], shear[3];
    CString message;
    ASSERT_EQ(g.beam->inq_forces(top, bottom, shear, message), 1) << message.str();
    double bounds[4];
    EXPECT_EQ(g.beam->cal_stirrup_type(bounds), 0);
    // End zones of 0.25 Ln = 137.5 cm, rounded up to whole cm as the
    // drawing lays them: 25 + 138 and 575 - 138.
    EXPECT_DOUBLE_EQ(bounds[1], 163.0);
    EXPECT_DOUBLE_EQ(bounds[2], 437.0);
    // U1 and U2 both count: top takes the most negative, bottom the largest.
    const double e_top[3] = {-16e5, -12e5, -16e5}, e_bottom[3] = {16e5, 12e5, 16e5}, e_shear[3] = {12000, 560, 12000};
    for (int z = 0; z < 3; ++z) {
        SCOPED_TRACE(z);
        EXPECT_NEAR(top[z], e_top[z], 1e-6);
        EXPECT_NEAR(bottom[z], e_bottom[z], 1e-6);
        EXPECT_NEAR(shear[z], e_shear[z], 1e-6);
    }
    for (long s = 0; s < 3; ++s) EXPECT_EQ(g.beam->inq_loc_shear(s), s);

    // Equal magnitudes of U1 and U2: the first combination found stays.
    double m[3], v[3], t = -1;
    CVORN_ForceID mid[3], vid[3];
    ASSERT_EQ(g.beam->inq_forces2(m, mid, v, vid, t, message), 1);
    const double e_m[3] = {-16e5, 12e5, -16e5};
    for (int z = 0; z < 3; ++z) {
        SCOPED_TRACE(z);
        EXPECT_NEAR(m[z], e_m[z], 1e-6);
        EXPECT_NEAR(v[z], e_shear[z], 1e-6);
        EXPECT_EQ(mid[z].ml_Type, 1);
        EXPECT_EQ(mid[z].ml_File, 0);
        EXPECT_EQ(mid[z].ml_Load, 0);
        EXPECT_EQ(mid[z].ml_Loc, z);
        EXPECT_EQ(vid[z].ml_Load, 0);
        EXPECT_EQ(vid[z].ml_Loc, z);
    }
    EXPECT_EQ(t, 0.0);

    // Per basic load: D 6, 0.3, 6 tf and L 3, 0.125, 3 tf.
    double d[3], l[3];
    g.beam->inq_3_shear_BasicLoad(0, d);
    g.beam->inq_3_shear_BasicLoad(1, l);
    const double e_d[3] = {6000, 300, 6000}, e_l[3] = {3000, 125, 3000};
    for (int z = 0; z < 3; ++z) {
        EXPECT_NEAR(d[z], e_d[z], 1e-6) << z;
        EXPECT_NEAR(l[z], e_l[z], 1e-6) << z;
    }
}

TEST(BeamZoneForces, WallUnderTheSpanLeavesOneStirrupZone) {
    girder g(true);
    ASSERT_NE(g.beam, nullptr);
    // The basic-load shears are those the beam holds: read them first.
    long count = 0;
    CString message;
    ASSERT_EQ(g.beam->read_forces(count, message), 1) << message.str();
    double bounds[4];
    EXPECT_EQ(g.beam->cal_stirrup_type(bounds), 4);
    double d[3];
    g.beam->inq_3_shear_BasicLoad(0, d);
    EXPECT_NEAR(d[0], 6000, 1e-6);
    EXPECT_EQ(d[1], 0.0);
    EXPECT_EQ(d[2], 0.0);
    for (long s = 0; s < 3; ++s) EXPECT_EQ(g.beam->inq_loc_shear(s), 0);
}

TEST(BeamZoneForces, NoForcesNoAnswer) {
    beam_test::Model model;
    CKT_Beam_RC* beam = model.beam("2F", "B1", 0, 0, 600, 0);
    double top[3] = {1, 1, 1}, bottom[3] = {1, 1, 1}, shear[3] = {1, 1, 1};
    CString message;
    EXPECT_EQ(beam->inq_forces(top, bottom, shear, message), 0);
    EXPECT_FALSE(message.IsEmpty());
    for (int z = 0; z < 3; ++z) EXPECT_EQ(top[z] + bottom[z] + shear[z], 0.0);
}
