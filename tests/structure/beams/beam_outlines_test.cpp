// Plan outlines, their cut at supports, solids of beams and columns.
#include <gtest/gtest.h>

#include <cmath>

#include "CKT_Brep.h"
#include "CKT_Joint.h"
#include "CKT_Polyline.h"
#include "CVORN_SolidModel_Extrude.h"
#include "MKT_RangeUVW.h"
#include "beam_fixtures.h"

using beam_test::Model;

namespace {

// The outline's two points in plan, as x0 y0 x1 y1.
std::vector<double> plan(CKT_Beam* beam, long which) {
    auto* c = dynamic_cast<CKT_Polyline*>(beam->get_Curve_2D(which));
    if (!c || c->get_count() != 2) return {};
    const MKT_Vector3d a = c->inq_data()[0], b = c->inq_data()[1];
    return {a.x, a.y, b.x, b.y};
}

void expect_plan(CKT_Beam* beam, long which, std::vector<double> want) {
    const std::vector<double> got = plan(beam, which);
    ASSERT_EQ(got.size(), 4u) << beam->get_name().GetString();
    for (size_t k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-6) << beam->get_name().GetString() << " " << k;
}

MKT_RangeUVW solid_box(CKT_Member* member) {
    MKT_RangeUVW box;
    box.set_empty();
    if (CVORN_SolidModel* solid = member->SolidModel_get()) solid->inq_bounding_box(box);
    return box;
}

void expect_box(const MKT_RangeUVW& box, MKT_Vector3d lo, MKT_Vector3d hi) {
    ASSERT_FALSE(box.is_empty());
    EXPECT_NEAR(box.get_low().x, lo.x, 1e-6);
    EXPECT_NEAR(box.get_low().y, lo.y, 1e-6);
    EXPECT_NEAR(box.get_low().z, lo.z, 1e-6);
    EXPECT_NEAR(box.get_high().x, hi.x, 1e-6);
    EXPECT_NEAR(box.get_high().y, hi.y, 1e-6);
    EXPECT_NEAR(box.get_high().z, hi.z, 1e-6);
}

}  // namespace

TEST(BeamOutlines, NewBeamHasNoOutlines) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    EXPECT_EQ(beam->get_Curve_2D(0), nullptr);
    EXPECT_EQ(beam->get_Curve_2D(1), nullptr);
    EXPECT_EQ(beam->inq_support(0, 0, 1).get_type(), CVORN_Support::TYPE_X);
}

TEST(BeamOutlines, RcBeamCutAtColumnFacesSteelBeamKeepsItsLength) {
    Model m;
    m.column("2F", 0, 0, 60, 60);
    m.column("2F", 600, 0, 60, 60);
    auto* rc = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* st = m.beam<CKT_Beam_ST>("3F", "S1", 0, 0, 600, 0);
    m.column("3F", 0, 0, 60, 60);
    m.column("3F", 600, 0, 60, 60);
    m.complete();
    // Upper on the left of I to J (+y), lower on the right.
    expect_plan(rc, 0, {30, 20, 570, 20});
    expect_plan(rc, 1, {30, -20, 570, -20});
    expect_plan(st, 0, {0, 20, 600, 20});
    expect_plan(st, 1, {0, -20, 600, -20});
    // The solid runs between the column faces, its top on the member line.
    expect_box(solid_box(rc), {30, -20, 720 - 70}, {570, 20, 720});
    // A steel beam's solid reaches the outline ends: the joints.
    expect_box(solid_box(st), {0, -20, 1040 - 70}, {600, 20, 1040});
}

TEST(BeamOutlines, NoCutWhileTrimmingIsOff) {
    Model m;
    m.column("2F", 0, 0, 60, 60);
    m.column("2F", 600, 0, 60, 60);
    auto* rc = m.beam("2F", "B1", 0, 0, 600, 0);
    CKT_Beam::mb_Update_trim_curves_2D = 0;
    m.complete();
    CKT_Beam::mb_Update_trim_curves_2D = 1;
    expect_plan(rc, 0, {0, 20, 600, 20});
}

TEST(BeamOutlines, SecondaryBeamCutAtGirderFaceAndExtendedToAGirderBeyond) {
    Model m;
    m.column("2F", 0, 0, 60, 60);
    m.column("2F", 0, 700, 60, 60);
    m.beam("2F", "G1", 0, 0, 0, 350);
    m.beam("2F", "G2", 0, 350, 0, 700);
    auto* b = m.beam("2F", "b1", 0, 350, 500, 350, 30, 60);
    // A short girder whose outline lies 30 beyond b2's free end.
    m.beam("2F", "G3", 950, 300, 950, 400);
    auto* b2 = m.beam("2F", "b2", 600, 200, 900, 200, 30, 60);
    m.beam("2F", "G4", 950, 150, 950, 250);
    m.complete();
    expect_plan(b, 0, {20, 365, 500, 365});
    expect_plan(b2, 0, {600, 215, 930, 215});
}

TEST(BeamOutlines, WallUnderTheEndShortensBothOutlines) {
    Model m;
    m.wall("2F", "W1", 600, -200, 600, 200, 20);
    m.column("2F", 0, 0, 40, 40);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.complete();
    expect_plan(beam, 0, {20, 20, 590, 20});
    expect_plan(beam, 1, {20, -20, 590, -20});
    EXPECT_EQ(beam->inq_support(0, 1, 1).get_type(), CVORN_Support::TYPE_W);
}

TEST(BeamOutlines, CrookedMemberLineGetsNoSolid) {
    Model m;
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    auto* crooked = new CKT_Polyline;
    crooked->init(3, {MKT_Vector3d(0, 0, 720), MKT_Vector3d(300, 50, 720), MKT_Vector3d(600, 0, 720)});
    beam->set_curve1(crooked);
    CVORN_Error::Capture capture;
    beam->update();
    EXPECT_EQ(beam->SolidModel_get(), nullptr);
    ASSERT_EQ(capture.count(), 1u);
    EXPECT_EQ(capture.reports()[0].function, "CKT_Beam::prepare_model");
    EXPECT_EQ(capture.reports()[0].line, 140);
}

TEST(MemberSolids, ColumnSolidAndPiecesOfABeam) {
    Model m;
    CKT_Column_RC* column = m.column("2F", 0, 0, 40, 60);
    // Rotation 0: width along y, depth along x.
    expect_box(solid_box(column), {-30, -20, 400}, {30, 20, 720});
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    std::unique_ptr<CKT_Brep> piece(beam->create_model(0.25, 0.75));
    ASSERT_NE(piece, nullptr);
    MKT_RangeUVW box;
    box.set_empty();
    piece->inq_bounding_box(box);
    expect_box(box, {150, -20, 650}, {450, 20, 720});
    EXPECT_EQ(piece->inq_triangles().size() % 3, 0u);
}

// A beam's solid follows its own section: beams of other sizes updated in
// turn, a section resized between updates, and a solid rebuilt alone after.
TEST(MemberSolids, BeamSolidFollowsItsOwnSectionFromUpdateToUpdate) {
    Model m;
    auto* deep = m.beam("2F", "B1", 0, 0, 600, 0, 40, 90);
    auto* shallow = m.beam("2F", "B2", 0, 500, 600, 500, 30, 50);
    shallow->update();
    deep->update();
    expect_box(solid_box(deep), {0, -20, 630}, {600, 20, 720});
    expect_box(solid_box(shallow), {0, 485, 670}, {600, 515, 720});
    auto* section = dynamic_cast<CKT_Frame_Section_Rectangle*>(deep->get_pFrame_Section());
    ASSERT_NE(section, nullptr);
    section->set_size(50, 60);
    deep->prepare_model();
    expect_box(solid_box(deep), {0, -25, 660}, {600, 25, 720});
    section->set_size(20, 80);
    shallow->update();
    deep->update();
    expect_box(solid_box(deep), {0, -10, 640}, {600, 10, 720});
    expect_box(solid_box(shallow), {0, 485, 670}, {600, 515, 720});
}

TEST(MemberSolids, JointSolidMergesTheEndsOfItsMembers) {
    // A joint at (0, 0, 720) with a 40 column below and above and a beam
    // starting there: the column top (150 down), the column foot (75 up)
    // and the beam's first 100 make one body.
    Model m;
    m.column("2F", 0, 0, 40, 40);
    m.column("3F", 0, 0, 40, 40);
    auto* beam = m.beam("2F", "B1", 0, 0, 600, 0);
    m.complete();
    CKT_Joint* joint = beam->get_endi();
    std::vector<CKT_Brep*> parts;
    joint->create_all_parts(parts);
    EXPECT_EQ(parts.size(), 3u);
    for (CKT_Brep* p : parts) delete p;
    joint->create_model();
    ASSERT_NE(joint->get_model(), nullptr);
    MKT_RangeUVW box;
    box.set_empty();
    joint->get_model()->inq_bounding_box(box);
    expect_box(box, {-20, -20, 720 - 150}, {100, 20, 720 + 75});
}

TEST(MemberSolids, BraceSolidRunsAlongTheBrace) {
    // A 30 x 30 brace from (0, 0, 400) to (300, 0, 720): its solid's box
    // spans the two ends, widened by the section across the axis.
    Model m;
    auto* brace = vorn_test::add_line_member<CKT_Brace>(m.story("2F"), "BR1", m.joint(0, 0, 400),
                                                        m.joint(300, 0, 720), m.rect(30, 30));
    m.complete();
    ASSERT_NE(brace->SolidModel_get(), nullptr);
    const MKT_RangeUVW box = solid_box(brace);
    const double len = std::hypot(300.0, 320.0);
    const double sx = 15.0 * 320.0 / len, sz = 15.0 * 300.0 / len;  // half-width seen in x and z
    expect_box(box, {-sx, -15, 400 - sz}, {300 + sx, 15, 720 + sz});
}
