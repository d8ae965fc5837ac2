/*
 * Works out points, lengths and moves along a chain of straight segments, where the whole part of
 * a parameter picks the segment and the remainder the place on it. clamp_parameter first brings a
 * parameter into the interval, and length_to then turns it into a distance from the start, which
 * both inq_length and inq_point_shift_location build on. The points are the only state this class
 * adds to the curve, so nothing derived needs refreshing after init, transform, mirror or a load.
 */
#include "CKT_Polyline.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "CArchive.h"
#include "element_geometry.h"

IMPLEMENT_SERIAL(CKT_Polyline, CKT_Curve, 0)

namespace {

constexpr ULONGLONG kStoredPointBytes = 3 * sizeof(double);

// Length from the start of the polyline to parameter u (u within the interval).
double length_to(const std::vector<MKT_Vector3d>& points, double u) {
    double length = 0.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const double segment = points[i].distance(points[i + 1]);
        const double start = static_cast<double>(i);
        // On (0,0), (3,0), (3,4) with u = 1.5 the first pass adds 3 and the second returns 3 + 0.5
        // * 4 = 5.
        if (u <= start + 1.0) return length + (u - start) * segment;
        length += segment;
    }
    return length;
}

}  // namespace

CKT_Polyline& CKT_Polyline::operator=(const CKT_Polyline& other) {
    if (this == &other) return *this;
    CKT_Curve::operator=(other);
    mo_Points = other.mo_Points;
    return *this;
}

int CKT_Polyline::init(long dimension, const std::vector<MKT_Vector3d>& points) {
    if (dimension != 2 && dimension != 3) return 0;
    // Copied into the room the points already have: an outline drawn again
    // at every update keeps its storage.
    if (&points != &mo_Points) mo_Points.assign(points.begin(), points.end());
    // Flattens the stored points, not the argument, so a caller that passes inq_data() back in
    // with dimension 2 gets the polyline laid flat in place.
    if (dimension == 2) {
        for (MKT_Vector3d& p : mo_Points) p.z = 0.0;
    }
    return 1;
}

int CKT_Polyline::init(long dimension, long count, const double* coordinates) {
    if ((dimension != 2 && dimension != 3) || count < 0 || (count > 0 && !coordinates)) return 0;
    std::vector<MKT_Vector3d> points(static_cast<size_t>(count));
    for (size_t i = 0; i < points.size(); ++i) {
        // The stride is the dimension: with 2, point 3 starts at coordinates[6]. c[2] is read for
        // dimension 3 alone, since otherwise it would be the next point's x, or past the end of
        // the array at the last point.
        const double* c = coordinates + i * static_cast<size_t>(dimension);
        points[i].set(c[0], c[1], dimension == 3 ? c[2] : 0.0);
    }
    mo_Points = std::move(points);
    return 1;
}

void CKT_Polyline::init_line(const MKT_Vector3d& a, const MKT_Vector3d& b) { mo_Points = {a, b}; }

void CKT_Polyline::init_rect0(double width, double height) {
    const double x = width / 2.0;
    const double y = height / 2.0;
    mo_Points = {{-x, -y, 0.0}, {x, -y, 0.0}, {x, y, 0.0}, {-x, y, 0.0}, {-x, -y, 0.0}};
}

MKT_RangeU CKT_Polyline::get_interval() const {
    // size() is unsigned, so size() - 1 on an empty polyline would wrap to a huge value; the empty
    // case therefore answers [0, 0], as a single point does.
    return MKT_RangeU(0.0, mo_Points.empty() ? 0.0 : static_cast<double>(mo_Points.size() - 1));
}

double CKT_Polyline::clamp_parameter(double u) const {
    const double last = get_interval().get_u1();
    if (!(u > 0.0)) return 0.0;  // also NaN
    return u < last ? u : last;
}

int CKT_Polyline::inq_point(double u, MKT_Vector3d& point) const {
    if (mo_Points.empty()) return 0;
    if (mo_Points.size() == 1) {
        point = mo_Points.front();
        return 1;
    }
    u = clamp_parameter(u);
    size_t i = static_cast<size_t>(std::floor(u));
    // The end parameter would pick a segment that starts at the last point and has no end.
    // Stepping back keeps i + 1 valid: with three points u = 2 becomes i = 1, t = 1, which is the
    // last point.
    if (i + 1 >= mo_Points.size()) i = mo_Points.size() - 2;
    const double t = u - static_cast<double>(i);
    point = mo_Points[i] + (mo_Points[i + 1] - mo_Points[i]) * t;
    return 1;
}

double CKT_Polyline::inq_length(double u0, double u1) const {
    // The absolute value lets the two parameters come in either order.
    return std::fabs(length_to(mo_Points, clamp_parameter(u1)) - length_to(mo_Points, clamp_parameter(u0)));
}

int CKT_Polyline::inq_point_shift_location(double u, double distance, double& result) const {
    if (mo_Points.empty()) {
        result = 0.0;
        return 0;
    }
    u = clamp_parameter(u);
    const double last = get_interval().get_u1();
    const double total = length_to(mo_Points, last);
    const double target = length_to(mo_Points, u) + distance;
    if (!(target >= 0.0)) {  // also NaN
        result = 0.0;
        return 0;
    }
    // A target beyond either end still sets result to that end; the answer 0 tells the caller that
    // the move was cut short.
    if (target > total) {
        result = last;
        return 0;
    }
    double walked = 0.0;
    for (size_t i = 0; i + 1 < mo_Points.size(); ++i) {
        const double segment = mo_Points[i].distance(mo_Points[i + 1]);
        // Segments without length are skipped, which also keeps the division below from dividing
        // by zero. On (0,0), (3,0), (3,4) a move of 3 from u = 0.5 has target 4.5, so segment 1
        // gives 1 + (4.5 - 3) / 4 = 1.375.
        if (segment > 0.0 && target <= walked + segment) {
            result = static_cast<double>(i) + (target - walked) / segment;
            return 1;
        }
        walked += segment;
    }
    // Only a polyline of coincident points gets here (no length, no move).
    result = u;
    return 1;
}

void CKT_Polyline::inq_display_points(std::vector<MKT_Vector3d>& points) const {
    points.insert(points.end(), mo_Points.begin(), mo_Points.end());
}

void CKT_Polyline::inq_knot_points(std::vector<MKT_Vector3d>& points) const { inq_display_points(points); }

void CKT_Polyline::Serialize(CArchive& ar) {
    CKT_Curve::Serialize(ar);
    if (ar.IsStoring()) {
        if (mo_Points.size() > 0x7FFFFFFFu) throw CString("NG: too many polyline points to store");
        ar << static_cast<int32_t>(mo_Points.size());
        for (const MKT_Vector3d& p : mo_Points) ar << p.x << p.y << p.z;
        return;
    }
    int32_t count = 0;
    ar >> count;
    if (count < 0) throw CString("NG: negative polyline point count");
    ar.check_count(static_cast<ULONGLONG>(count), kStoredPointBytes, "polyline points");
    // Read into a separate vector, so an exception part way through leaves mo_Points as it was.
    std::vector<MKT_Vector3d> points(static_cast<size_t>(count));
    for (MKT_Vector3d& p : points) ar >> p.x >> p.y >> p.z;
    mo_Points = std::move(points);
}

void CKT_Polyline::list_2_string(CString& out) {
    out += "class=CKT_Polyline;\n";
    out.AppendFormat("np=%ld;\n", get_count());
    for (const MKT_Vector3d& p : mo_Points) p.list_2_string(out, "pt=%.6lf, %.6lf, %.6lf;\n");
}

void CKT_Polyline::copy(CRecord* other) {
    if (!other || other == this) return;
    CKT_Curve::copy(other);
    if (auto* polyline = dynamic_cast<CKT_Polyline*>(other)) mo_Points = polyline->mo_Points;
}

int CKT_Polyline::inq_bounding_box(MKT_RangeUVW& box) {
    if (mo_Points.empty()) return 0;
    MKT_RangeUVW all;
    for (const MKT_Vector3d& p : mo_Points) all.add(p);
    box = all;
    return 1;
}

int CKT_Polyline::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    for (MKT_Vector3d& p : mo_Points) p = element_transform_point(plane, offset, p);
    return 1;
}

int CKT_Polyline::mirror(MKT_ReferencePlane& plane) {
    for (MKT_Vector3d& p : mo_Points) p = element_mirror_point(plane, p);
    return 1;
}
