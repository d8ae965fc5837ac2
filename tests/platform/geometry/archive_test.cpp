/*
 * Vectors and planes are stored to a byte string and loaded back, with sizes and leading bytes
 * checked too, so a layout change fails even when both directions still agree.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "MKT_ReferencePlane.h"
#include "MKT_Vector3d.h"
#include "archive_bytes.h"

namespace {

using vorn_test::load;
using vorn_test::store;

TEST(GeometryArchive, VectorIsThreeLittleEndianDoubles) {
    MKT_Vector3d v(1.5, -2.25, 1e10);
    const std::string bytes = store(v);
    ASSERT_EQ(bytes.size(), 24u);
    // 1.5 is 0x3FF8000000000000.
    EXPECT_EQ(bytes.substr(0, 8), std::string("\0\0\0\0\0\0\xF8\x3F", 8));
    MKT_Vector3d back;
    load(back, bytes);
    EXPECT_EQ(back, v);
}

TEST(GeometryArchive, PlaneIsOriginAndTwoAxes) {
    MKT_ReferencePlane plane({12.5, -3, 7}, {1, 2, 2}, {-2, 1, 0});
    // The turn leaves the axes with inexact fractions, so the exact comparisons below show up any
    // rounding on the way.
    plane.rotate(33, {0.3, -1, 2});
    const std::string bytes = store(plane);
    // Three vectors of three 8-byte doubles: 3 x 24 = 72.
    ASSERT_EQ(bytes.size(), 72u);
    double origin_x = 0;
    std::memcpy(&origin_x, bytes.data(), 8);
    EXPECT_EQ(origin_x, 12.5);

    MKT_ReferencePlane back;
    load(back, bytes);
    EXPECT_EQ(back.get_origin(), plane.get_origin());
    EXPECT_EQ(back.get_xaxis(), plane.get_xaxis());
    EXPECT_EQ(back.get_yaxis(), plane.get_yaxis());
    EXPECT_EQ(store(back), bytes);  // bit for bit
}

TEST(GeometryArchive, CutDataThrowsAndKeepsTheValue) {
    MKT_ReferencePlane source({1, 2, 3}, {0, 1, 0}, {-1, 0, 0});
    const std::string plane_bytes = store(source);
    MKT_ReferencePlane plane;
    // 50 bytes hold the whole origin and x axis (48) but only 2 bytes of the y axis; even the
    // parts read completely must not reach the plane.
    EXPECT_THROW(load(plane, plane_bytes.substr(0, 50)), CString);
    EXPECT_EQ(plane.get_origin(), MKT_Vector3d::kOrigin);
    EXPECT_EQ(plane.get_xaxis(), MKT_Vector3d::kXAxis);
    EXPECT_EQ(plane.get_yaxis(), MKT_Vector3d::kYAxis);

    MKT_Vector3d v(4, 5, 6);
    EXPECT_THROW(load(v, plane_bytes.substr(0, 16)), CString);
    EXPECT_EQ(v, MKT_Vector3d(4, 5, 6));
}

}  // namespace
