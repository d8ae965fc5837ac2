#pragma once
// A circle or circular arc record. The circle lies in the x-y plane of its
// placement plane, centred on the plane's origin; the parameter is the angle
// in radians from the plane's x axis, counter-clockwise about its z axis, and
// the interval is [start angle, end angle] ([0, 2 pi] for a whole circle).
//
// Stored form (after the curve part): the plane (nine doubles), the radius,
// the start and the end angle (doubles).
#include <numbers>

#include "CKT_Curve.h"
#include "MKT_ReferencePlane.h"

class CKT_Circle : public CKT_Curve {
    DECLARE_SERIAL(CKT_Circle)

public:
    CKT_Circle() = default;
    ~CKT_Circle() override = default;
    CKT_Circle& operator=(const CKT_Circle& other);

    // A whole circle about the centre, in the plane parallel to the global
    // x-y plane. A radius that is not positive and finite answers 0 and
    // changes nothing.
    int init(const MKT_Vector3d& center, double radius);
    // A whole circle about the plane's origin in its x-y plane; same rule.
    int init(const MKT_ReferencePlane& plane, double radius);
    // Makes the circle an arc from `start` to `end` (radians, counter-
    // clockwise). Requires start < end <= start + 2 pi; otherwise answers 0
    // and changes nothing.
    int set_angle(double start, double end);
    // Makes the circle the arc from p1 to p2: counter-clockwise about the
    // plane's z axis when `counter_clockwise` is not 0, else clockwise (the
    // arc from p2 to p1 counter-clockwise). Each point must lie on the
    // circle (within a millionth of the radius) and the two must differ;
    // otherwise answers 0 and changes nothing.
    int set_angle(const MKT_Vector3d& p1, const MKT_Vector3d& p2, long counter_clockwise);

    MKT_Vector3d get_center() const { return mo_Plane.get_origin(); }
    double get_radius() const { return md_Radius; }
    const MKT_ReferencePlane& get_plane() const { return mo_Plane; }
    // Start and end angle in radians, in that order.
    void get_angle(double& start, double& end) const {
        start = md_Start;
        end = md_End;
    }

    MKT_RangeU get_interval() const override { return MKT_RangeU(md_Start, md_End); }
    int inq_point(double u, MKT_Vector3d& point) const override;
    using CKT_Curve::inq_length;
    double inq_length(double u0, double u1) const override;
    int inq_point_shift_location(double u, double distance, double& result) const override;
    // Points along the arc no more than 2 pi / 72 apart, both ends included.
    void inq_display_points(std::vector<MKT_Vector3d>& points) const override;

    void Serialize(CArchive& ar) override;
    // The exchange text: "class=CKT_Circle;", "center=x, y, z;" and
    // "r=<radius>;", six decimals, each on a line of its own.
    void list_2_string(CString& out) override;
    void copy(CRecord* other) override;
    // The smallest axis-aligned box of the arc itself (not of its whole
    // circle); always 1.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // The plane goes from the given plane's coordinates to the enclosing
    // space (moved by the offset when one is given); radius and angles stay.
    int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) override;
    // Reflects the circle's plane in the plane's x-y plane.
    int mirror(MKT_ReferencePlane& plane) override;

private:
    double clamp_parameter(double u) const;

    MKT_ReferencePlane mo_Plane;
    double md_Radius = 1.0;
    double md_Start = 0.0;
    double md_End = 2.0 * std::numbers::pi;
};
