#pragma once
// A polyline record: points in order, joined by straight segments. On a
// polyline of points P0 .. Pk the parameter of the point at fraction t of
// segment i is i + t, so the interval is [0, k]. A closed outline repeats its
// first point at the end.
//
// Stored form (after the curve part): the point count as int32, then each
// point as three doubles.
#include <vector>

#include "CKT_Curve.h"

class CKT_Polyline : public CKT_Curve {
    DECLARE_SERIAL(CKT_Polyline)

public:
    CKT_Polyline() = default;
    ~CKT_Polyline() override = default;
    CKT_Polyline& operator=(const CKT_Polyline& other);

    // Replaces the points. dimension 3 takes the points as they are; 2 lays
    // them in the plan (z = 0). Another dimension answers 0 and changes
    // nothing.
    int init(long dimension, const std::vector<MKT_Vector3d>& points);
    // The same from `count` points of `dimension` coordinates each, one after
    // the other in `coordinates`. A negative count or a null array with
    // points answers 0 and changes nothing.
    int init(long dimension, long count, const double* coordinates);
    // The segment from a to b.
    void init_line(const MKT_Vector3d& a, const MKT_Vector3d& b);
    // The closed outline of a width x height rectangle centred on the origin
    // of the x-y plane, width along x: five points, counter-clockwise from
    // (-width/2, -height/2).
    void init_rect0(double width, double height);

    const std::vector<MKT_Vector3d>& inq_data() const { return mo_Points; }
    long get_count() const { return static_cast<long>(mo_Points.size()); }

    MKT_RangeU get_interval() const override;
    int inq_point(double u, MKT_Vector3d& point) const override;
    using CKT_Curve::inq_length;
    double inq_length(double u0, double u1) const override;
    int inq_point_shift_location(double u, double distance, double& result) const override;
    void inq_display_points(std::vector<MKT_Vector3d>& points) const override;
    // Every point of the polyline.
    void inq_knot_points(std::vector<MKT_Vector3d>& points) const override;

    void Serialize(CArchive& ar) override;
    // The exchange text: "class=CKT_Polyline;", "np=<count>;", then one
    // "pt=x, y, z;" a point, six decimals, each on a line of its own.
    void list_2_string(CString& out) override;
    void copy(CRecord* other) override;
    // The box of the points; 0 (box untouched) for a polyline without points.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // Every point goes from the plane's coordinates to the enclosing space,
    // then moves by the offset when one is given.
    int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) override;
    // Reflects every point in the plane's x-y plane.
    int mirror(MKT_ReferencePlane& plane) override;

private:
    // u brought into the interval.
    double clamp_parameter(double u) const;

    std::vector<MKT_Vector3d> mo_Points;
};
