/*
 * Hand-worked points and round trips pin down CMatrix and MKT_ReferencePlane. The matrix tests
 * settle the conventions first: degrees, right-handed turns, and the right factor applied first.
 * The plane tests then build on them, since a plane can be carried through a matrix, give itself
 * as one, and map points between its own coordinates and global ones. Refused input shows up in
 * two ways: a returned 0 that leaves the target as it was, or an exception. The tests share no
 * state, so they can run in any order.
 */
#include <cmath>
#include <stdexcept>

#include <gtest/gtest.h>

#include "CMatrix.h"
#include "MKT_ReferencePlane.h"
#include "geometry_test_util.h"

namespace {

// The tolerance is absolute, so it suits elements near 1 in size; a failure prints the row and
// column of the element that differs.
void expect_matrix_near(const CMatrix& a, const CMatrix& b, double tol = 1e-12) {
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(a.get(r, c), b.get(r, c), tol) << r << "," << c;
    }
}

TEST(CMatrixTest, RotationsByHand) {
    expect_vec_near(CMatrix::rotation(90, MKT_Vector3d::kZAxis).map_pt({1, 0, 0}), {0, 1, 0});
    expect_vec_near(CMatrix::rotation(90, MKT_Vector3d::kXAxis).map_pt({0, 1, 0}), {0, 0, 1});
    expect_vec_near(CMatrix::rotation(-90, MKT_Vector3d::kYAxis).map_pt({0, 0, 1}), {-1, 0, 0});
    // A third of a turn about the space diagonal cycles the axes.
    CMatrix r = CMatrix::rotation(120, {1, 1, 1});
    // The axis (1, 1, 1) is not of unit length, so this also needs rotation to normalise it;
    // otherwise the turn would stretch the point.
    expect_vec_near(r.map_pt({1, 0, 0}), {0, 1, 0});
    expect_vec_near(r.map_pt({0, 1, 0}), {0, 0, 1});
    EXPECT_THROW(CMatrix::rotation(10, {0, 0, 0}), std::invalid_argument);
}

TEST(CMatrixTest, CompositionAppliesRightFactorFirst) {
    CMatrix t = CMatrix::translation({10, 20, 30});
    CMatrix r = CMatrix::rotation(90, MKT_Vector3d::kZAxis);
    // Here r acts first: (1, 0, 0) turns to (0, 1, 0), then moves to (10, 21, 30). With r * t the
    // point moves to (11, 20, 30) before it turns to (-20, 11, 30).
    expect_vec_near((t * r).map_pt({1, 0, 0}), {10, 21, 30});
    expect_vec_near((r * t).map_pt({1, 0, 0}), {-20, 11, 30});
    // Directions ignore the translation.
    expect_vec_near((t * r).map_vector({1, 0, 0}), {0, 1, 0});
    CMatrix m = t;
    // The in-place product also puts the new factor on the right, so scaling comes before the
    // move: (2, 3, 4) + (10, 20, 30). The other order would give (22, 63, 136).
    m *= CMatrix::scaling(2, 3, 4);
    expect_vec_near(m.map_pt({1, 1, 1}), {12, 23, 34});
}

TEST(CMatrixTest, InverseUndoesTheTransform) {
    // The unequal scale factors make this more than a rigid motion, so transposing the rotation
    // part would not be enough to invert it.
    CMatrix m = CMatrix::translation({5, -2, 7}) * CMatrix::rotation(30, {1, 2, 3}) * CMatrix::scaling(2, 0.5, 4);
    CMatrix inv;
    ASSERT_EQ(m.get_inverse(inv), 1);
    for (const MKT_Vector3d& p : {MKT_Vector3d(0, 0, 0), MKT_Vector3d(100, -50, 320), MKT_Vector3d(-1, 2, -3)})
        expect_vec_near(inv.map_pt(m.map_pt(p)), p);
    expect_matrix_near(m * inv, CMatrix());

    // A drawing scale of 1:100000 is small, not singular.
    CMatrix small = CMatrix::scaling(1e-5, 1e-5, 1e-5);
    // The determinant is about 1e-15 here, so a singularity test against a fixed absolute limit
    // such as 1e-12 would wrongly refuse this matrix.
    ASSERT_EQ(small.get_inverse(inv), 1);
    expect_vec_near(inv.map_pt({1e-5, 2e-5, 0}), {1, 2, 0});
}

TEST(CMatrixTest, SingularMatrixHasNoInverse) {
    CMatrix out = CMatrix::translation({1, 2, 3});
    // The copy lets the end of the test show that neither refused inversion wrote to its output.
    const CMatrix before = out;
    EXPECT_EQ(CMatrix::scaling(1, 0, 1).get_inverse(out), 0);
    CMatrix flat;
    // The third row becomes the sum of the first two. No row is zero, yet the determinant is, so
    // looking for a zero row would not find this case.
    flat.set(2, 0, 1);
    flat.set(2, 1, 1);
    flat.set(2, 2, 0);  // z' = x + y: a plane
    EXPECT_EQ(flat.get_inverse(out), 0);
    EXPECT_EQ(out, before);
}

TEST(CMatrixTest, ElementsAndBottomRow) {
    CMatrix m = CMatrix::translation({4, 5, 6});
    // Translation sits in the last column: row 1, column 3 is the y offset.
    EXPECT_EQ(m.get(1, 3), 5);
    EXPECT_EQ(m.get(3, 0), 0);
    EXPECT_EQ(m.get(3, 3), 1);
    // The indices (3, 0) are valid for reading, as above, but the bottom row cannot be set, which
    // keeps the matrix affine.
    EXPECT_THROW(m.set(3, 0, 1), std::out_of_range);
    EXPECT_THROW(m.get(4, 0), std::out_of_range);
    EXPECT_THROW(m.get(0, -1), std::out_of_range);
}

TEST(ReferencePlane, DefaultIsGlobal) {
    MKT_ReferencePlane p;
    EXPECT_EQ(p.get_origin(), MKT_Vector3d::kOrigin);
    EXPECT_EQ(p.get_xaxis(), MKT_Vector3d::kXAxis);
    EXPECT_EQ(p.get_yaxis(), MKT_Vector3d::kYAxis);
    EXPECT_EQ(p.get_zaxis(), MKT_Vector3d::kZAxis);
}

TEST(ReferencePlane, SetMakesAxesOrthonormal) {
    MKT_ReferencePlane p;
    // The x axis keeps its direction and loses its length. The y axis loses its part along x, (1,
    // 3, 0) - (1, 0, 0) = (0, 3, 0), and is then made unit.
    ASSERT_EQ(p.set({1, 2, 3}, {2, 0, 0}, {1, 3, 0}), 1);
    EXPECT_EQ(p.get_origin(), MKT_Vector3d(1, 2, 3));
    expect_vec_near(p.get_xaxis(), {1, 0, 0});
    expect_vec_near(p.get_yaxis(), {0, 1, 0});
    expect_vec_near(p.get_zaxis(), {0, 0, 1});

    // A column label plane: x global, y along the (vertical) member.
    ASSERT_EQ(p.set_oxy({0, 0, 0}, MKT_Vector3d::kXAxis, {0, 0, 320}), 1);
    expect_vec_near(p.get_zaxis(), {0, -1, 0});
}

TEST(ReferencePlane, SetRefusesAxesThatSpanNoPlane) {
    MKT_ReferencePlane p({5, 5, 5}, {0, 1, 0}, {-1, 0, 0});
    // Opposite axes, a zero x axis and a zero y axis are each refused. The first two calls also
    // pass a new origin, which must not be stored when the axes fail.
    EXPECT_EQ(p.set({0, 0, 0}, {1, 0, 0}, {-3, 0, 0}), 0);
    EXPECT_EQ(p.set({0, 0, 0}, {0, 0, 0}, {0, 1, 0}), 0);
    EXPECT_EQ(p.set_axes({1, 1, 0}, {0, 0, 0}), 0);
    EXPECT_EQ(p.get_origin(), MKT_Vector3d(5, 5, 5));
    expect_vec_near(p.get_xaxis(), {0, 1, 0});
    expect_vec_near(p.get_yaxis(), {-1, 0, 0});
    // A constructor has no status to return, so the same kind of input throws here.
    EXPECT_THROW(MKT_ReferencePlane({0, 0, 0}, {1, 0, 0}, {2, 0, 0}), std::invalid_argument);
}

TEST(ReferencePlane, RotateTurnsAxesAboutTheOrigin) {
    // A column's section plane: global axes turned by rotation + 90 degrees
    // about the vertical, then moved to the point along the member.
    MKT_ReferencePlane p;
    ASSERT_EQ(p.rotate(90, MKT_Vector3d::kZAxis), 1);
    p.set_origin({100, 200, 0});
    // The move adds to the origin, giving (100, 200, 320), and leaves the turned axes alone.
    p.move({0, 0, 320});
    EXPECT_EQ(p.get_origin(), MKT_Vector3d(100, 200, 320));
    expect_vec_near(p.get_xaxis(), {0, 1, 0});
    expect_vec_near(p.get_yaxis(), {-1, 0, 0});
    expect_vec_near(p.get_zaxis(), {0, 0, 1});

    // A quarter turn about the plane's own z axis takes x to y and y to -x,
    // also for a plane standing upright.
    MKT_ReferencePlane t({0, 0, 0}, {1, 0, 0}, {0, 0, 1});  // z = (0, -1, 0)
    // The rotation axis is given in global coordinates, which is how get_zaxis returns it.
    ASSERT_EQ(t.rotate(90, t.get_zaxis()), 1);
    expect_vec_near(t.get_xaxis(), {0, 0, 1});
    expect_vec_near(t.get_yaxis(), {-1, 0, 0});
    // A zero axis is reported by status here, whereas CMatrix::rotation throws for it.
    EXPECT_EQ(t.rotate(45, {0, 0, 0}), 0);
}

TEST(ReferencePlane, FramePlaneMapsModelPointsToDrawing) {
    // Frame line from (300, 0, 0) to (300, 600, 0): U = +y, V up.
    MKT_ReferencePlane frame({300, 0, 0}, {0, 1, 0}, {0, 0, 1});
    // Relative to the origin the point is (0, 450, 320); its components along x, y and z of the
    // plane are 450, 320 and 0.
    expect_vec_near(frame.inverse_map_pt({300, 450, 320}), {450, 320, 0});
    expect_vec_near(frame.inverse_map_pt({310, 450, 320}), {450, 320, 10});  // z = x × y = +x here
    expect_vec_near(frame.map_pt({450, 320, 0}), {300, 450, 320});
    expect_vec_near(frame.inverse().map_pt({300, 450, 320}), {450, 320, 0});
}

TEST(ReferencePlane, TransformsRoundTripOnASkewPlane) {
    MKT_ReferencePlane p({12.5, -3, 7}, {1, 2, 2}, {-2, 1, 0});
    const MKT_ReferencePlane inv = p.inverse();
    const CMatrix m = p.get_matrix();
    for (const MKT_Vector3d& q : {MKT_Vector3d(0, 0, 0), MKT_Vector3d(1, 0, 0), MKT_Vector3d(-40, 25.5, 310)}) {
        // Round trips alone would still pass if both directions shared a mistake, so the inverse
        // plane, the matrix and a hand-worked point are compared as well.
        expect_vec_near(p.inverse_map_pt(p.map_pt(q)), q);
        expect_vec_near(p.map_pt(p.inverse_map_pt(q)), q);
        expect_vec_near(inv.map_pt(q), p.inverse_map_pt(q));
        expect_vec_near(m.map_pt(q), p.map_pt(q));
        expect_vec_near(p.inverse_map_vector(p.map_vector(q)), q);
    }
    // Local (3, 0, 0) lies three units along the unit x axis (1, 2, 2) / 3.
    expect_vec_near(p.map_pt({3, 0, 0}), {13.5, -1, 9});
    expect_vec_near(inv.inverse().get_origin(), p.get_origin());
}

TEST(ReferencePlane, CarriedThroughAMatrix) {
    MKT_ReferencePlane p;
    // The turn comes first and leaves the origin at zero, then the move takes it to (10, 0, 0).
    // The reverse order would end at (0, 10, 0).
    ASSERT_EQ(p.transform(CMatrix::translation({10, 0, 0}) * CMatrix::rotation(90, MKT_Vector3d::kZAxis)), 1);
    expect_vec_near(p.get_origin(), {10, 0, 0});
    expect_vec_near(p.get_xaxis(), {0, 1, 0});
    expect_vec_near(p.get_yaxis(), {-1, 0, 0});
    // A drawing scale keeps the axes unit.
    ASSERT_EQ(p.transform(CMatrix::scaling(0.01, 0.01, 0.01)), 1);
    expect_vec_near(p.get_origin(), {0.1, 0, 0});
    expect_vec_near(p.get_xaxis(), {0, 1, 0});
    // A transform that flattens the plane's axes changes nothing.
    EXPECT_EQ(p.transform(CMatrix::scaling(0, 0, 1)), 0);
    expect_vec_near(p.get_origin(), {0.1, 0, 0});
}

TEST(ReferencePlane, ListToString) {
    MKT_ReferencePlane p({1, 2, 3}, {0, 1, 0}, {-1, 0, 0});
    CString text = "class=CVORN_RebarUseX;";
    // The text is appended to what the string holds: origin, x axis, y axis. The z axis is left
    // out, as it follows from x × y.
    p.list_2_string(text, "plane.2D=", "%.6lf");
    EXPECT_EQ(text,
              "class=CVORN_RebarUseX;plane.2D=1.000000, 2.000000, 3.000000, "
              "0.000000, 1.000000, 0.000000, -1.000000, 0.000000, 0.000000;\n");
    CString shorter;
    MKT_ReferencePlane().list_2_string(shorter, "plane=", "%.1f");
    EXPECT_EQ(shorter, "plane=0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0;\n");
    CString kept = "kept";
    // The format must hold exactly one floating-point conversion, and a bad one must throw before
    // the string is touched.
    EXPECT_THROW(p.list_2_string(kept, "plane=", "%d"), std::invalid_argument);
    EXPECT_THROW(p.list_2_string(kept, "plane=", "%lf,%lf"), std::invalid_argument);
    EXPECT_EQ(kept, "kept");
}

}  // namespace
