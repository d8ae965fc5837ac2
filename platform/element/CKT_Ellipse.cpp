#include "CKT_Ellipse.h"

#include <algorithm>
#include <cmath>

#include "CArchive.h"
#include "MKT_RangeUVW.h"
#include "element_geometry.h"
#include "sampled_curve.h"

IMPLEMENT_SERIAL(CKT_Ellipse, CKT_Curve, 0)

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr int kSegmentsPerTurn = 72;
// Chords a whole turn is measured along.
constexpr int kLengthSteps = 2048;

bool is_valid_size(double s) { return std::isfinite(s) && s > 0.0; }
bool is_finite(const MKT_Vector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

CKT_Ellipse& CKT_Ellipse::operator=(const CKT_Ellipse& other) {
    if (this == &other) return *this;
    CKT_Curve::operator=(other);
    mo_Plane = other.mo_Plane;
    md_Size1 = other.md_Size1;
    md_Size2 = other.md_Size2;
    md_Start = other.md_Start;
    md_End = other.md_End;
    return *this;
}

int CKT_Ellipse::set_center(const MKT_Vector3d& center, double size1, double size2, double rotation) {
    if (!is_valid_size(size1) || !is_valid_size(size2) || !is_finite(center) || !std::isfinite(rotation)) return 0;
    const MKT_Vector3d x(std::cos(rotation), std::sin(rotation), 0.0), y(-std::sin(rotation), std::cos(rotation), 0.0);
    MKT_ReferencePlane plane;
    if (!plane.set(center, x, y)) return 0;
    mo_Plane = plane;
    md_Size1 = size1;
    md_Size2 = size2;
    md_Start = 0.0;
    md_End = kTwoPi;
    return 1;
}

int CKT_Ellipse::set_angle_geometry(const MKT_Vector3d& p1, const MKT_Vector3d& p2) {
    if (!is_finite(p1) || !is_finite(p2)) return 0;
    const double tolerance = 1e-6 * std::max(md_Size1, md_Size2);
    double t[2];
    const MKT_Vector3d* p[2] = {&p1, &p2};
    for (int i = 0; i < 2; ++i) {
        const MKT_Vector3d local = mo_Plane.inverse_map_pt(*p[i]);
        t[i] = std::atan2(local.y / md_Size2, local.x / md_Size1);
        MKT_Vector3d on;
        on = mo_Plane.map_pt(MKT_Vector3d(md_Size1 * std::cos(t[i]), md_Size2 * std::sin(t[i]), 0.0));
        if (on.distance(*p[i]) > tolerance) return 0;
    }
    if (p1.distance(p2) <= tolerance) {
        md_Start = 0.0;
        md_End = kTwoPi;
        return 1;
    }
    if (t[1] <= t[0]) t[1] += kTwoPi;
    return set_angle(t[0], t[1]);
}

int CKT_Ellipse::set_angle(double start, double end) {
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end) || end - start > kTwoPi) return 0;
    md_Start = start;
    md_End = end;
    return 1;
}

double CKT_Ellipse::clamp_parameter(double u) const {
    if (!(u > md_Start)) return md_Start;  // also NaN
    return u < md_End ? u : md_End;
}

int CKT_Ellipse::inq_point(double u, MKT_Vector3d& point) const {
    u = clamp_parameter(u);
    point = mo_Plane.map_pt(MKT_Vector3d(md_Size1 * std::cos(u), md_Size2 * std::sin(u), 0.0));
    return 1;
}

double CKT_Ellipse::inq_length(double u0, double u1) const {
    // The steps are spread over the arc's own interval.
    const int steps = std::max(1, static_cast<int>((md_End - md_Start) / kTwoPi * kLengthSteps));
    return sampled_length(*this, u0, u1, steps);
}

int CKT_Ellipse::inq_point_shift_location(double u, double distance, double& result) const {
    const int steps = std::max(1, static_cast<int>((md_End - md_Start) / kTwoPi * kLengthSteps));
    return sampled_shift(*this, u, distance, result, steps);
}

void CKT_Ellipse::inq_display_points(std::vector<MKT_Vector3d>& points) const {
    const double sweep = md_End - md_Start;
    const int segments = std::max(1, static_cast<int>(std::ceil(sweep / kTwoPi * kSegmentsPerTurn - 1e-9)));
    for (int i = 0; i <= segments; ++i) {
        MKT_Vector3d p;
        inq_point(i == segments ? md_End : md_Start + sweep * i / segments, p);
        points.push_back(p);
    }
}

void CKT_Ellipse::Serialize(CArchive& ar) {
    CKT_Curve::Serialize(ar);
    if (ar.IsStoring()) {
        mo_Plane.Serialize(ar);
        ar << md_Size1 << md_Size2 << md_Start << md_End;
        return;
    }
    MKT_ReferencePlane plane;
    double a = 0.0, b = 0.0, start = 0.0, end = 0.0;
    plane.Serialize(ar);
    ar >> a >> b >> start >> end;
    if (!is_valid_size(a) || !is_valid_size(b) || !std::isfinite(start) || !std::isfinite(end) || !(start < end) ||
        end - start > kTwoPi) {
        throw CString("NG: ellipse with bad sizes or angles");
    }
    mo_Plane = plane;
    md_Size1 = a;
    md_Size2 = b;
    md_Start = start;
    md_End = end;
}

void CKT_Ellipse::copy(CRecord* other) {
    if (!other || other == this) return;
    CKT_Curve::copy(other);
    if (auto* e = dynamic_cast<CKT_Ellipse*>(other)) {
        mo_Plane = e->mo_Plane;
        md_Size1 = e->md_Size1;
        md_Size2 = e->md_Size2;
        md_Start = e->md_Start;
        md_End = e->md_End;
    }
}

int CKT_Ellipse::inq_bounding_box(MKT_RangeUVW& box) {
    std::vector<MKT_Vector3d> points;
    inq_display_points(points);
    MKT_RangeUVW all;
    for (const MKT_Vector3d& p : points) all.add(p);
    box = all;
    return 1;
}

int CKT_Ellipse::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    mo_Plane = element_transform_plane(plane, offset, mo_Plane);
    return 1;
}

int CKT_Ellipse::mirror(MKT_ReferencePlane& plane) {
    mo_Plane = element_mirror_plane(plane, mo_Plane);
    return 1;
}
