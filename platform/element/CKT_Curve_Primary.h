#pragma once
// A curve record over the geometry kit's B-spline (IwBSplineCurve): the
// record owns the curve it is given. Its parameter is the curve's; a record
// without a curve has no geometry (an empty interval, no points).
//
// Stored form (after the curve part): 1 when a curve follows, else 0 (int32);
// then the order, the point count and the points (three doubles each), the
// weight count (0 or the point count) and the weights, the distinct knot
// count, the knot values (doubles) and their multiplicities (int32).
#include "std_unique_ptr.h"

#include "CKT_Curve.h"
#include "IwBSplineCurve.h"

class CKT_Curve_Primary : public CKT_Curve {
    DECLARE_SERIAL(CKT_Curve_Primary)

public:
    CKT_Curve_Primary() = default;
    ~CKT_Curve_Primary() override;
    CKT_Curve_Primary& operator=(const CKT_Curve_Primary& other);

    // The curve, or null.
    const IwBSplineCurve* get_pCurve() const { return mp_Curve.get(); }
    // Takes the curve over (null empties the record).
    void set_pCurve(std::unique_ptr<IwBSplineCurve> curve) { mp_Curve = std::move(curve); }

    MKT_RangeU get_interval() const override;
    int inq_point(double u, MKT_Vector3d& point) const override;
    using CKT_Curve::inq_length;
    double inq_length(double u0, double u1) const override;
    int inq_point_shift_location(double u, double distance, double& result) const override;
    // Sixteen steps of parameter to each polynomial piece, both ends
    // included; at most 8192 steps in all.
    void inq_display_points(std::vector<MKT_Vector3d>& points) const override;

    void Serialize(CArchive& ar) override;
    void copy(CRecord* other) override;
    // The box of the display points; 0 (box untouched) without a curve.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    // The control points are carried (a B-spline goes where its control
    // points go); the weights and knots stay.
    int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) override;
    int mirror(MKT_ReferencePlane& plane) override;

private:
    // The same curve with other control points.
    void replace_points(const std::vector<MKT_Vector3d>& points);

    std::unique_ptr<IwBSplineCurve> mp_Curve;
};
