/*
 * Exercises a span that carries two polylines of points, index 0 and index 1, and behaves as a
 * plain value. Points enter through add_ply for one polyline or append_ply for both at once, move
 * shifts them and reset empties them, and the results are read straight from the public ply array.
 * The tests share no span, so they can run in any order.
 */
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "CKT_Nesting2_Span.h"

namespace {

using Points = std::vector<MKT_Vector3d>;

CKT_Nesting2_Span make_span(const Points& upper, const Points& lower) {
    CKT_Nesting2_Span span;
    span.add_ply(0, upper);
    span.add_ply(1, lower);
    return span;
}

TEST(Nesting2Span, NewSpanHasTwoEmptyPolylines) {
    CKT_Nesting2_Span span;
    EXPECT_TRUE(span.ply[0].empty());
    EXPECT_TRUE(span.ply[1].empty());
}

TEST(Nesting2Span, AddPlyAppendsInOrderToTheChosenPolylineOnly) {
    CKT_Nesting2_Span span;
    // Two calls on index 1 must build one list of three points in call order, while an empty list
    // sent to index 0 adds nothing.
    span.add_ply(1, {{1, 2, 0}, {3, 4, 0}});
    span.add_ply(1, {{5, 6, 0}});
    span.add_ply(0, {});
    EXPECT_TRUE(span.ply[0].empty());
    EXPECT_EQ(span.ply[1], (Points{{1, 2, 0}, {3, 4, 0}, {5, 6, 0}}));
}

TEST(Nesting2Span, AddPlyRejectsOtherIndicesAndKeepsThePoints) {
    CKT_Nesting2_Span span = make_span({{1, 1, 0}}, {{2, 2, 0}});
    // -1 and 2 are the nearest values on either side of the valid 0 and 1. The points compared
    // after the loop show that a rejected call leaves both polylines as they were.
    for (long index : {-1L, 2L, 100L}) {
        EXPECT_THROW(span.add_ply(index, {{9, 9, 9}}), std::out_of_range) << index;
    }
    EXPECT_EQ(span.ply[0], (Points{{1, 1, 0}}));
    EXPECT_EQ(span.ply[1], (Points{{2, 2, 0}}));
}

TEST(Nesting2Span, AppendingEmptyOrNullChangesNothing) {
    CKT_Nesting2_Span span = make_span({{0, 5, 0}, {10, 5, 0}}, {{0, -5, 0}});
    const CKT_Nesting2_Span before = span;
    CKT_Nesting2_Span empty;
    span.append_ply(&empty);
    span.append_ply(nullptr);
    EXPECT_EQ(span.ply, before.ply);
}

TEST(Nesting2Span, AppendingAddsEachPolylineToItsOwnCounterpart) {
    CKT_Nesting2_Span span = make_span({{0, 5, 0}}, {{0, -5, 0}});
    CKT_Nesting2_Span lower_only;
    // Only index 1 gets a point, so the append must extend the lower polyline and leave the upper
    // one at its single point.
    lower_only.add_ply(1, {{1, 0, 0}});
    span.append_ply(&lower_only);
    EXPECT_EQ(span.ply[0], (Points{{0, 5, 0}}));
    EXPECT_EQ(span.ply[1], (Points{{0, -5, 0}, {1, 0, 0}}));

    // A drawing's outline is its spans' outlines, span after span.
    CKT_Nesting2_Span drawing;
    CKT_Nesting2_Span first = make_span({{0, 3, 0}, {4, 3, 0}}, {{0, 0, 0}, {4, 0, 0}});
    CKT_Nesting2_Span second = make_span({{4, 2, 0}, {9, 2, 0}}, {{4, -1, 0}, {9, -1, 0}});
    drawing.append_ply(&first);
    drawing.append_ply(&second);
    EXPECT_EQ(drawing.ply[0], (Points{{0, 3, 0}, {4, 3, 0}, {4, 2, 0}, {9, 2, 0}}));
    EXPECT_EQ(drawing.ply[1], (Points{{0, 0, 0}, {4, 0, 0}, {4, -1, 0}, {9, -1, 0}}));
    EXPECT_EQ(second.ply[0].size(), 2u);  // the appended outline is left as it was
}

TEST(Nesting2Span, SelfAppendDoublesEachPolyline) {
    CKT_Nesting2_Span span = make_span({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}}, {{4, 0, 0}});
    // Source and destination are the same vectors here. Growing a vector can move its storage, so
    // the append must not keep reading through old iterators: 3 points become 6, and 1 becomes 2.
    span.append_ply(&span);
    EXPECT_EQ(span.ply[0], (Points{{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}}));
    EXPECT_EQ(span.ply[1], (Points{{4, 0, 0}, {4, 0, 0}}));
    // The argument is the very polyline being extended, so its 2 points become 4.
    span.add_ply(1, span.ply[1]);
    EXPECT_EQ(span.ply[1].size(), 4u);
}

TEST(Nesting2Span, MoveShiftsEveryPointOfBothPolylines) {
    CKT_Nesting2_Span empty;
    empty.move({5, 5, 5});
    EXPECT_TRUE(empty.ply[0].empty());
    EXPECT_TRUE(empty.ply[1].empty());

    CKT_Nesting2_Span span = make_span({{0, 5, 0}, {10, 5, 0}}, {{0, -5, 1}});
    // The offset is added per coordinate: y goes from 5 to 5 - 20.5 = -15.5 and from -5 to -25.5,
    // while z stays 1 because its offset is 0.
    span.move({100, -20.5, 0});
    EXPECT_EQ(span.ply[0], (Points{{100, -15.5, 0}, {110, -15.5, 0}}));
    EXPECT_EQ(span.ply[1], (Points{{100, -25.5, 1}}));
}

TEST(Nesting2Span, CopiesAreIndependentAndResetEmptiesBoth) {
    CKT_Nesting2_Span span = make_span({{0, 1, 0}}, {{0, -1, 0}});
    CKT_Nesting2_Span copy(span);
    CKT_Nesting2_Span assigned;
    assigned = span;
    // The original is changed only after both copies are taken. Copies that shared its points
    // would show x = 1 after the move, or nothing after the reset.
    span.move({1, 0, 0});
    span.reset();
    EXPECT_TRUE(span.ply[0].empty());
    EXPECT_TRUE(span.ply[1].empty());
    for (const CKT_Nesting2_Span* s : {&copy, &assigned}) {
        EXPECT_EQ(s->ply[0], (Points{{0, 1, 0}}));
        EXPECT_EQ(s->ply[1], (Points{{0, -1, 0}}));
    }
}

}  // namespace
