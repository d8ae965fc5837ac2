#pragma once
// An ellipse or elliptic arc record. The ellipse lies in the x-y plane of
// its placement plane, centred on the plane's origin, its first size the
// half axis along the plane's x axis and its second size the half axis
// along y. The parameter is the eccentric angle t (the point (a cos t,
// b sin t) of the plane), counter-clockwise about the plane's z axis; the
// interval is [start, end] ([0, 2 pi] for a whole ellipse).
//
// Stored form (after the curve part): the plane (nine doubles), the two
// sizes, the start and the end angle (doubles).
#include <numbers>

#include "CKT_Curve.h"
#include "MKT_ReferencePlane.h"

class CKT_Ellipse : public CKT_Curve {
    DECLARE_SERIAL(CKT_Ellipse)

public:
    CKT_Ellipse() = default;
    ~CKT_Ellipse() override = default;
    CKT_Ellipse& operator=(const CKT_Ellipse& other);

    // A whole ellipse about the centre in the plane parallel to the global
    // x-y plane, its first axis turned `rotation` radians from global x.
    // Sizes that are not positive and finite, or a centre or rotation that
    // is not finite, answer 0 and change nothing.
    int set_center(const MKT_Vector3d& center, double size1, double size2, double rotation);
    // Makes the ellipse the arc from p1 to p2, counter-clockwise; p1 equal
    // to p2 keeps (or makes) the whole ellipse. Each point must lie on the
    // ellipse (within a millionth of its larger size); otherwise answers 0
    // and changes nothing.
    int set_angle_geometry(const MKT_Vector3d& p1, const MKT_Vector3d& p2);
    // The arc from `start` to `end` (eccentric angles, radians); requires
    // start < end <= start + 2 pi, else 0 and nothing changed.
    int set_angle(double start, double end);

    MKT_Vector3d get_center() const { return mo_Plane.get_origin(); }
    const MKT_ReferencePlane& get_plane() const { return mo_Plane; }
    double get_size1() const { return md_Size1; }
    double get_size2() const { return md_Size2; }
    void get_angle(double& start, double& end) const {
        start = md_Start;
        end = md_End;
    }

    MKT_RangeU get_interval() const override { return MKT_RangeU(md_Start, md_End); }
    int inq_point(double u, MKT_Vector3d& point) const override;
    using CKT_Curve::inq_length;
    double inq_length(double u0, double u1) const override;
    int inq_point_shift_location(double u, double distance, double& result) const override;
    // Points no more than 2 pi / 72 of eccentric angle apart, both ends
    // included.
    void inq_display_points(std::vector<MKT_Vector3d>& points) const override;

    void Serialize(CArchive& ar) override;
    void copy(CRecord* other) override;
    // The box of the display points; always 1.
    int inq_bounding_box(MKT_RangeUVW& box) override;
    int transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) override;
    int mirror(MKT_ReferencePlane& plane) override;

private:
    double clamp_parameter(double u) const;

    MKT_ReferencePlane mo_Plane;
    double md_Size1 = 1.0;
    double md_Size2 = 1.0;
    double md_Start = 0.0;
    double md_End = 2.0 * std::numbers::pi;
};
