/*
 * Gathers what the element tests share: archive helpers brought in from vorn_test, a vector
 * comparison by component, and a display_sink that draws nothing but appends one record per call.
 * A test hands the sink to drawing code, then checks the recorded calls in the order they were
 * made.
 */
#pragma once
// Archive round trips and a display sink that records what is drawn.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CArchive.h"
#include "CMemFile.h"
#include "CRecord.h"
#include "display_sink.h"
#include "record_archive.h"

namespace element_test {

using vorn_test::load_object;
using vorn_test::store_object;

inline void expect_vec_near(const MKT_Vector3d& actual, const MKT_Vector3d& expected, double tol = 1e-9) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

struct drawn {
    enum class Kind { points, polyline, text } kind;
    // Not owned, so the record that drew must still be alive when a test looks at it.
    CRecord* owner;
    std::vector<MKT_Vector3d> coordinates;
    double size = 0;  // marker size, or text width
    double height = 0;
    long code = 0;  // marker style, or text placement
    CString text;
    MKT_ReferencePlane plane;
};

class recording_sink : public display_sink {
public:
    std::vector<drawn> calls;

    // Only the fields of its own kind are filled; the text and plane stay default, as they do for
    // a polyline.
    void draw_points(CRecord& owner, const std::vector<MKT_Vector3d>& points, double size, long style) override {
        calls.push_back({drawn::Kind::points, &owner, points, size, 0, style, {}, {}});
    }
    void draw_polyline(CRecord& owner, const std::vector<MKT_Vector3d>& points) override {
        calls.push_back({drawn::Kind::polyline, &owner, points, 0, 0, 0, {}, {}});
    }
    void draw_text(CRecord& owner, const CString& text, const MKT_ReferencePlane& plane, double width,
                   double height, long placement) override {
        calls.push_back({drawn::Kind::text, &owner, {}, width, height, placement, text, plane});
    }
};

}  // namespace element_test
