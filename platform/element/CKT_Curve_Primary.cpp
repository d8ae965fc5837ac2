#include "CKT_Curve_Primary.h"

#include <algorithm>
#include <cmath>

#include "CArchive.h"
#include "MKT_RangeUVW.h"
#include "element_geometry.h"
#include "sampled_curve.h"

IMPLEMENT_SERIAL(CKT_Curve_Primary, CKT_Curve, 0)

namespace {

constexpr int kStepsPerPiece = 16;
constexpr size_t kMaxDisplaySteps = 8192;
// Chords a whole curve is measured along, a piece at least kStepsPerPiece.
constexpr int kLengthSteps = 2048;

std::unique_ptr<IwBSplineCurve> clone(const IwBSplineCurve& c, const std::vector<MKT_Vector3d>& points) {
    std::string error;
    return IwBSplineCurve::CreateCanonical(3, c.get_order(), points, c.get_knot_values(), c.get_multiplicities(),
                                           &c.get_weights(), error);
}

}  // namespace

CKT_Curve_Primary::~CKT_Curve_Primary() = default;

CKT_Curve_Primary& CKT_Curve_Primary::operator=(const CKT_Curve_Primary& other) {
    if (this == &other) return *this;
    CKT_Curve::operator=(other);
    mp_Curve = other.mp_Curve ? clone(*other.mp_Curve, other.mp_Curve->get_points()) : nullptr;
    return *this;
}

MKT_RangeU CKT_Curve_Primary::get_interval() const {
    return mp_Curve ? mp_Curve->get_interval() : MKT_RangeU(0.0, 0.0);
}

int CKT_Curve_Primary::inq_point(double u, MKT_Vector3d& point) const {
    if (!mp_Curve) return 0;
    point = mp_Curve->evaluate(u);
    return 1;
}

double CKT_Curve_Primary::inq_length(double u0, double u1) const {
    if (!mp_Curve) return 0.0;
    const int pieces = static_cast<int>(mp_Curve->span_breaks().size());
    return sampled_length(*this, u0, u1, std::max(kLengthSteps, pieces * kStepsPerPiece));
}

int CKT_Curve_Primary::inq_point_shift_location(double u, double distance, double& result) const {
    if (!mp_Curve) {
        result = 0.0;
        return 0;
    }
    const int pieces = static_cast<int>(mp_Curve->span_breaks().size());
    return sampled_shift(*this, u, distance, result, std::max(kLengthSteps, pieces * kStepsPerPiece));
}

void CKT_Curve_Primary::inq_display_points(std::vector<MKT_Vector3d>& points) const {
    if (!mp_Curve) return;
    const std::vector<double> breaks = mp_Curve->span_breaks();
    const size_t pieces = breaks.size() > 1 ? breaks.size() - 1 : 1;
    const int steps = static_cast<int>(std::max<size_t>(1, std::min<size_t>(kStepsPerPiece, kMaxDisplaySteps / pieces)));
    points.push_back(mp_Curve->evaluate(breaks.front()));
    for (size_t i = 0; i + 1 < breaks.size(); ++i)
        for (int s = 1; s <= steps; ++s)
            points.push_back(mp_Curve->evaluate(s == steps ? breaks[i + 1]
                                                           : breaks[i] + (breaks[i + 1] - breaks[i]) * s / steps));
}

void CKT_Curve_Primary::Serialize(CArchive& ar) {
    CKT_Curve::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(mp_Curve ? 1 : 0);
        if (!mp_Curve) return;
        const IwBSplineCurve& c = *mp_Curve;
        if (c.get_points().size() > 0x7FFFFFFFu || c.get_knot_values().size() > 0x7FFFFFFFu)
            throw CString("NG: too many B-spline points to store");
        ar << static_cast<int32_t>(c.get_order()) << static_cast<int32_t>(c.get_points().size());
        for (const MKT_Vector3d& p : c.get_points()) ar << p.x << p.y << p.z;
        ar << static_cast<int32_t>(c.get_weights().size());
        for (double w : c.get_weights()) ar << w;
        ar << static_cast<int32_t>(c.get_knot_values().size());
        for (double k : c.get_knot_values()) ar << k;
        for (long m : c.get_multiplicities()) ar << static_cast<int32_t>(m);
        return;
    }
    int32_t has = 0;
    ar >> has;
    if (!has) {
        mp_Curve.reset();
        return;
    }
    int32_t order = 0, count = 0, weights = 0, knots = 0;
    ar >> order >> count;
    if (count < 0) throw CString("NG: negative B-spline point count");
    ar.check_count(static_cast<ULONGLONG>(count), 24, "B-spline points");
    std::vector<MKT_Vector3d> points(static_cast<size_t>(count));
    for (MKT_Vector3d& p : points) ar >> p.x >> p.y >> p.z;
    ar >> weights;
    if (weights < 0) throw CString("NG: negative B-spline weight count");
    ar.check_count(static_cast<ULONGLONG>(weights), 8, "B-spline weights");
    std::vector<double> w(static_cast<size_t>(weights));
    for (double& v : w) ar >> v;
    ar >> knots;
    if (knots < 0) throw CString("NG: negative B-spline knot count");
    ar.check_count(static_cast<ULONGLONG>(knots), 12, "B-spline knots");
    std::vector<double> values(static_cast<size_t>(knots));
    std::vector<long> mult(static_cast<size_t>(knots));
    for (double& v : values) ar >> v;
    for (long& m : mult) {
        int32_t v = 0;
        ar >> v;
        m = v;
    }
    std::string error;
    auto curve = IwBSplineCurve::CreateCanonical(3, order, points, values, mult, &w, error);
    if (!curve) throw CString(("NG: B-spline curve: " + error).c_str());
    mp_Curve = std::move(curve);
}

void CKT_Curve_Primary::copy(CRecord* other) {
    if (!other || other == this) return;
    CKT_Curve::copy(other);
    if (auto* c = dynamic_cast<CKT_Curve_Primary*>(other))
        mp_Curve = c->mp_Curve ? clone(*c->mp_Curve, c->mp_Curve->get_points()) : nullptr;
}

int CKT_Curve_Primary::inq_bounding_box(MKT_RangeUVW& box) {
    std::vector<MKT_Vector3d> points;
    inq_display_points(points);
    if (points.empty()) return 0;
    MKT_RangeUVW all;
    for (const MKT_Vector3d& p : points) all.add(p);
    box = all;
    return 1;
}

void CKT_Curve_Primary::replace_points(const std::vector<MKT_Vector3d>& points) {
    if (auto c = clone(*mp_Curve, points)) mp_Curve = std::move(c);
}

int CKT_Curve_Primary::transform(MKT_ReferencePlane& plane, MKT_Vector3d* offset) {
    if (!mp_Curve) return 0;
    std::vector<MKT_Vector3d> points = mp_Curve->get_points();
    for (MKT_Vector3d& p : points) p = element_transform_point(plane, offset, p);
    replace_points(points);
    return 1;
}

int CKT_Curve_Primary::mirror(MKT_ReferencePlane& plane) {
    if (!mp_Curve) return 0;
    std::vector<MKT_Vector3d> points = mp_Curve->get_points();
    for (MKT_Vector3d& p : points) p = element_mirror_point(plane, p);
    replace_points(points);
    return 1;
}
