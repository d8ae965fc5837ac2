/*
 * Compares vectors by component: tol bounds each coordinate's difference, not the distance between
 * the points.
 */
#pragma once
#include <gtest/gtest.h>

#include "MKT_Vector3d.h"

inline void expect_vec_near(const MKT_Vector3d& actual, const MKT_Vector3d& expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}
