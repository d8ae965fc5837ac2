#include "CKT_Circle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "CArchive.h"
#include "element_geometry.h"

IMPLEMENT_SERIAL(CKT_Circle, CKT_Curve, 0)

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Display segments per whole circle.
constexpr int kSegmentsPerTurn = 72;

bool is_valid_radius(double radius) { return std::isfinite(radius) && radius > 0.0; }

}  // namespace

CKT_Circle& CKT_Circle::operator=(const CKT_Circle& other) {
    if (this == &other) return *this;
    CKT_Curve::operator=(other);
    mo_Plane = other.mo_Plane;
    md_Radius = other.md_Radius;
    md_Start = other.md_Start;
    md_End = other.md_End;
    return *this;
}

int CKT_Circle::init(const MKT_Vector3d& center, double radius) {
    return init(MKT_ReferencePlane(center, MKT_Vector3d::kXAxis, MKT_Vector3d::kYAxis), radius);
}

int CKT_Circle::init(const MKT_ReferencePlane& plane, double radius) {
    if (!is_valid_radius(radius)) return 0;
    mo_Plane = plane;
    md_Radius = radius;
    md_Start = 0.0;
    md_End = kTwoPi;
    return 1;
}

int CKT_Circle::set_angle(double start, double end) {
    if (!std::isfinite(start) || !std::isfinite(end) || !(start < end) || end - start > kTwoPi) return 0;
    md_Start = start;
    md_End = end;
    return 1;
}

int CKT_Circle::set_angle(const MKT_Vector3d& p1, const MKT_Vector3d& p2, long counter_clockwise) {
    const double tolerance = 1e-6 * md_Radius;
    double a[2];
    const MKT_Vector3d* p[2] = {&p1, &p2};
    for (int i = 0; i < 2; ++i) {
        if (!std::isfinite(p[i]->x) || !std::isfinite(p[i]->y) || !std::isfinite(p[i]->z)) return 0;
        const MKT_Vector3d local = mo_Plane.inverse_map_pt(*p[i]);
        a[i] = std::atan2(local.y, local.x);
        const MKT_Vector3d on = mo_Plane.map_pt(MKT_Vector3d(md_Radius * std::cos(a[i]), md_Radius * std::sin(a[i]), 0.0));
        if (on.distance(*p[i]) > tolerance) return 0;
    }
    if (p1.distance(p2) <= tolerance) return 0;
    double start = counter_clockwise ? a[0] : a[1], end = counter_clockwise ? a[1] : a[0];
    if (end <= start) end += kTwoPi;
    return set_angle(start, end);
}

double CKT_Circle::clamp_parameter(double u) const {
    if (!(u > md_Start)) return md_Start;  // also NaN
    return u < md_End ? u : md_End;
}

int CKT_Circle::inq_point(double u, MKT_Vector3d& point) const {
    u = clamp_parameter(u);
    point = mo_Plane.map_pt(MKT_Vector3d(md_Radius * std::cos(u), md_Radius * std::sin(u), 0.0));
    return 1;
}

double CKT_Circle::inq_length(double u0, double u1) const {
    return md_Radius * std::fabs(clamp_parameter(u1) - clamp_parameter(u0));
}

int CKT_Circle::inq_point_shift_location(double u, double distance, double& result) const {
    const double target = clamp_parameter(u) + distance / md_Radius;
    if (!(target >= md_Start)) {  // also NaN
        result = md_Start;
        return 0;
    }
    if (target > md_End) {
        result = md_End;
        return 0;
    }
    result = target;
    return 1;
}

void CKT_Circle::inq_display_points(std::vector<MKT_Vector3d>& points) const {
    const double sweep = md_End - md_Start;
    const int segments = std::max(1, static_cast<int>(std::ceil(sweep / kTwoPi * kSegmentsPerTurn - 1e-9)));
    for (int i = 0; i <= segments; ++i) {
        MKT_Vector3d p;
        inq_point(i == segments ? md_End : md_Start + sweep * i / segments, p);
        points.push_back(p);
    }
}

void CKT_Circle::Serialize(CArchive& ar) {
    CKT_Curve::Serialize(ar);
    if (ar.IsStoring()) {
        mo_Plane.Serialize(ar);
        ar << md_Radius << md_Start << md_End;
        return;
    }
    MKT_ReferencePlane plane;
    double radius = 0.0, start = 0.0, end = 0.0;
    plane.Serialize(ar);
    ar >> radius >> start >> end;
    if (!is_valid_radius(radius) || !std::isfinite(start) || !std::isfinite(end) || !(start < end) ||
        end - start > kTwoPi) {
        throw CString("NG: circle with a bad radius or angles");
    }
    mo_Plane = plane;
    md_Radius = radius;
    md_Start = start;
    md_End = end;
}

void CKT_Circle::copy(CRecord* other) {
    if (!other || other == this) return;
    CKT_Curve::copy(other);
    if (auto* circle = dynamic_cast<CKT_Circle*>(other)) {
        mo_Plane = circle->mo_Plane;
        md_Radius = circle->md_Radius;
        md_Start = circle->md_Start;
        md_End = circle->md_End;
    }
}

int CKT_Circle::inq_bounding_box(MKT_RangeUVW& box) {
    // Coordinate k of the arc point at angle u is c_k + r (X_k cos u + Y_k sin u),
    // whose extremes lie at u = atan2(Y_k, X_k) and that angle + pi. Those that
    // fall on the arc join its two end points.
    MKT_RangeUVW all;
    MKT_Vector3d p;
    inq_point(md_Start, p);
    all.add(p);
    inq_point(md_End, p);
    all.add(p);
    const MKT_Vector3d& x = mo_Plane.get_xaxis();
    const MKT_Vector3d& y = mo_Plane.get_yaxis();
    for (int k = 0; k < 3; ++k) {
        if (x[k] == 0.0 && y[k] == 0.0) continue;  // the arc is flat in this coordinate
        const double base = std::atan2(y[k], x[k]);
        for (double extreme : {base, base + std::numbers::pi}) {
            // The first angle of this family at or after the start of the arc.
            double u = extreme + kTwoPi * std::ceil((md_Start - extreme) / kTwoPi);
            if (u <= md_End) {
                inq_point(u, p);
                all.add(p);
            }
        }
    }
    box = all;
    return 1;
}

int CKT_Circle::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    mo_Plane = element_transform_plane(plane, offset, mo_Plane);
    return 1;
}

int CKT_Circle::mirror(MKT_ReferencePlane& plane) {
    mo_Plane = element_mirror_plane(plane, mo_Plane);
    return 1;
}

void CKT_Circle::list_2_string(CString& out) {
    out += "class=CKT_Circle;\n";
    get_center().list_2_string(out, "center=%.6lf, %.6lf, %.6lf;\n");
    out.AppendFormat("r=%.6lf;\n", md_Radius);
}
