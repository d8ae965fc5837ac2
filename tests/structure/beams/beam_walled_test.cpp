// Beams along walls on story 2F of the beam tests' model: the walled test
// (one wall of at least 0.9 of the net length, on or under the beam; the
// end check), and the short walled beam that takes its neighbour's bars
// when it is shorter than the development length of those top bars plus the
// story's tolerance (hand values: #7 top bars, fc' 280, fy 4200: ldt =
// 1.3 × 0.19 × 4200 × 2.22 / √280 = 137.63 cm).
#include <gtest/gtest.h>

#include "CKT_Beam_Section_Rebar_Core.h"
#include "CKT_Frame.h"
#include "CKT_Material.h"
#include "CKT_Parameter_RC_Beam.h"
#include "CVORN_MemberRebar_BeamRC.h"
#include "CVORN_RebarTableCtl.h"
#include "beam_fixtures.h"

namespace beam_walled_test {

namespace {

using beam_test::Model;

// The beams of a line along x on 2F, on frame line F1 (where they find their
// neighbours and walls), with material C280 on their sections.
struct Line {
    Model m;
    CKT_Frame* frame = nullptr;
    CKT_Material* material = nullptr;

    Line() {
        material = m.c280();
        frame = new CKT_Frame;
        frame->set_name("F1");
        frame->init_data(MKT_Vector3d(0, 0, 0), MKT_Vector3d(1000, 0, 0));
        m.building->get_Frames().add_record(frame);
    }
    CKT_Beam_RC* beam(const char* name, double x1, double x2) {
        CKT_Beam_RC* b = m.beam("2F", name, x1, 0, x2, 0, 40, 60);
        b->get_pFrame_Section()->set_pMaterial(material);
        frame->add_record(b);
        return b;
    }
    CKT_Floor& story() { return m.story("2F"); }
    void consider_walls(double tolerance) {
        story().get_mpParameter_RC_Girder()->walled.mb_Consider_Wall = 1;
        story().get_mpParameter_RC_Girder()->walled.md_Tol_Ld = tolerance;
    }
};

// Every core of the beam: top and bottom bars of one size, n_top and
// n_bottom of them.
void set_bars(CKT_Beam_RC* beam, const char* size, long n_top, long n_bottom) {
    for (CKT_Beam_Section_Rebar_Core& core : beam->get_rebar()->mo_Core) {
        core.mo_Group[0].ml_Size = core.mo_Group[1].ml_Size = REBAR_ID(size);
        core.mo_Group[0].set_count(n_top);
        core.mo_Group[1].set_count(n_bottom);
        core.cal_area(0);
        core.cal_area(1);
    }
}

void expect_bars(CKT_Beam_RC* beam, long n_top, long n_bottom) {
    for (long i = 0; i < 3; ++i) {
        EXPECT_EQ(beam->get_rebar_design_012(i)->mo_Group[0].inq_count(), n_top) << beam->get_name() << " " << i;
        EXPECT_EQ(beam->get_rebar_design_012(i)->mo_Group[1].inq_count(), n_bottom) << beam->get_name() << " " << i;
    }
}

}  // namespace

TEST(WalledBeam, OneWallAlongNineTenthsOfTheNetLength) {
    // Net length 650 - 25 - 25 = 600 between two 50 x 50 columns. A wall
    // under it from x 25 (local) on: 540 long is walled, 530 not; two walls
    // of 300 are not one wall; a wall standing on the beam (3F) counts too.
    // With columns at both ends the end check says no.
    struct Case {
        const char* name;
        double from, to;
        const char* story;
        bool second;
        int walled;
    } cases[] = {
        {"540 under", 25, 565, "2F", false, 1},
        {"530 under", 25, 555, "2F", false, 0},
        {"two of 300", 25, 325, "2F", true, 0},
        {"540 on top", 25, 565, "3F", false, 1},
    };
    for (const Case& c : cases) {
        Line line;
        line.m.column("2F", 0, 0, 50, 50);
        line.m.column("2F", 650, 0, 50, 50);
        CKT_Beam_RC* beam = line.beam("B1", 0, 650);
        line.m.wall(c.story, "W1", c.from, 0, c.to, 0, 20);
        if (c.second) line.m.wall(c.story, "W2", 325, 0, 625, 0, 20);
        line.m.complete();
        ASSERT_NEAR(beam->inq_net_length(), 600.0, 1e-9) << c.name;
        EXPECT_EQ(beam->WalledBeam_is(0), c.walled) << c.name;
        EXPECT_EQ(beam->WalledBeam_is(1), 0) << c.name;
    }
}

TEST(WalledBeam, TheEndCheckWantsAColumnAtExactlyOneEnd) {
    for (int columns = 0; columns < 3; ++columns) {
        Line line;
        if (columns >= 1) line.m.column("2F", 0, 0, 50, 50);
        if (columns >= 2) line.m.column("2F", 600, 0, 50, 50);
        CKT_Beam_RC* beam = line.beam("B1", 0, 600);
        line.m.wall("2F", "W1", 0, 0, 600, 0, 20);
        line.m.complete();
        EXPECT_EQ(beam->WalledBeam_is(0), 1) << columns;
        EXPECT_EQ(beam->WalledBeam_is(1), columns == 1 ? 1 : 0) << columns;
    }
}

namespace {

// B1 0-185 along wall W1 with a column at x 0 only (net length 185 - 25 =
// 160); B2 185-785 with a column at its right end. B1 has 2-#7 top and
// bottom, B2 4-#7 top and 3-#7 bottom. Without wall W1 or without the
// switch nothing is walled.
struct Short_Walled {
    Line line;
    CKT_Beam_RC* b1 = nullptr;
    CKT_Beam_RC* b2 = nullptr;

    explicit Short_Walled(bool with_wall) {
        line.m.column("2F", 0, 0, 50, 50);
        line.m.column("2F", 785, 0, 50, 50);
        b1 = line.beam("B1", 0, 185);
        b2 = line.beam("B2", 185, 785);
        if (with_wall) line.m.wall("2F", "W1", 0, 0, 185, 0, 20);
        line.m.complete();
        set_bars(b1, "#7", 2, 2);
        set_bars(b2, "#7", 4, 3);
    }
};

}  // namespace

TEST(WalledBeam, AShortWalledBeamTakesItsNeighboursBarsBelowLdtPlusTheTolerance) {
    {
        Short_Walled s(true);
        ASSERT_NEAR(s.b1->inq_net_length(), 160.0, 1e-9);
        ASSERT_EQ(s.b1->get_beam_R(), static_cast<CKT_Beam*>(s.b2));
        EXPECT_EQ(s.b1->WalledBeam_is(1), 1);
        // Tolerance 0: 160 >= 137.63, long enough; nothing changes.
        s.line.consider_walls(0.0);
        EXPECT_EQ(s.line.story().WalledBeam_adjust(), 0);
        expect_bars(s.b1, 2, 2);
        // Tolerance 30: 160 < 167.63; every section of B1 takes B2's left
        // end bars; B2 (no wall) is left alone.
        s.line.consider_walls(30.0);
        EXPECT_EQ(s.line.story().WalledBeam_adjust(), 1);
        expect_bars(s.b1, 4, 3);
        expect_bars(s.b2, 4, 3);
        // Bars already enough: still adjusted, nothing taken away.
        set_bars(s.b1, "#7", 5, 5);
        EXPECT_EQ(s.b1->WalledBeam_adjust(), 1);
        expect_bars(s.b1, 5, 5);
        // The edge: 137.63 + 22.36 = 159.99 is not above 160, 160.01 is.
        s.line.consider_walls(22.36);
        EXPECT_EQ(s.b1->WalledBeam_adjust(), 0);
        s.line.consider_walls(22.38);
        EXPECT_EQ(s.b1->WalledBeam_adjust(), 1);
    }
    {
        // The switch off: nothing, whatever the tolerance.
        Short_Walled s(true);
        s.line.story().get_mpParameter_RC_Girder()->walled.md_Tol_Ld = 30.0;
        EXPECT_EQ(s.line.story().WalledBeam_adjust(), 0);
        EXPECT_EQ(s.b1->WalledBeam_adjust(), 0);
        expect_bars(s.b1, 2, 2);
    }
    {
        // No wall: B1 is no walled beam.
        Short_Walled s(false);
        s.line.consider_walls(30.0);
        EXPECT_EQ(s.b1->WalledBeam_is(1), 0);
        EXPECT_EQ(s.line.story().WalledBeam_adjust(), 0);
        expect_bars(s.b1, 2, 2);
    }
}

TEST(WalledBeam, TheNeighbourIsAcrossTheEndWithoutAColumn) {
    // The column at B1's right end (x 185) instead: the neighbour would be
    // on B1's left, and there is none; B2 is not walled either.
    Line line;
    line.m.column("2F", 185, 0, 50, 50);
    CKT_Beam_RC* b1 = line.beam("B1", 0, 185);
    CKT_Beam_RC* b2 = line.beam("B2", 185, 785);
    line.m.wall("2F", "W1", 0, 0, 185, 0, 20);
    line.m.complete();
    set_bars(b1, "#7", 2, 2);
    set_bars(b2, "#7", 4, 3);
    line.consider_walls(100.0);
    EXPECT_EQ(b1->WalledBeam_is(1), 1);
    EXPECT_EQ(line.story().WalledBeam_adjust(), 0);
    expect_bars(b1, 2, 2);
}

}  // namespace beam_walled_test
