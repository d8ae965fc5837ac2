#include "CKT_Curve.h"

#include "CArchive.h"
#include "display_sink.h"

IMPLEMENT_DYNAMIC(CKT_Curve, CRecord)

namespace {
// Knots are marked like a default point record.
constexpr double kKnotMarkerSize = 4.0;  // pixels
}  // namespace

CKT_Curve& CKT_Curve::operator=(const CKT_Curve& other) {
    if (this == &other) return *this;
    CRecord::operator=(other);
    mb_KnotDisplayable = other.mb_KnotDisplayable;
    return *this;
}

void CKT_Curve::inq_knot_points(std::vector<MKT_Vector3d>& points) const {
    MKT_Vector3d start, end;
    if (!inq_end_points(start, end)) return;
    points.push_back(start);
    points.push_back(end);
}

double CKT_Curve::inq_length() const {
    const MKT_RangeU interval = get_interval();
    return inq_length(interval.get_u0(), interval.get_u1());
}

int CKT_Curve::inq_end_points(MKT_Vector3d& start, MKT_Vector3d& end) const {
    const MKT_RangeU interval = get_interval();
    MKT_Vector3d a, b;
    if (!inq_point(interval.get_u0(), a) || !inq_point(interval.get_u1(), b)) return 0;
    start = a;
    end = b;
    return 1;
}

void CKT_Curve::Serialize(CArchive& ar) {
    CRecord::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(mb_KnotDisplayable);
        return;
    }
    int32_t knots = 1;
    ar >> knots;
    mb_KnotDisplayable = knots ? 1 : 0;
}

void CKT_Curve::copy(CRecord* other) {
    if (!other || other == this) return;
    CRecord::copy(other);
    if (auto* curve = dynamic_cast<CKT_Curve*>(other)) mb_KnotDisplayable = curve->mb_KnotDisplayable;
}

void CKT_Curve::disp_ele() {
    display_sink* sink = get_display_sink();
    if (!sink) return;
    std::vector<MKT_Vector3d> points;
    inq_display_points(points);
    if (points.empty()) return;
    sink->draw_polyline(*this, points);
    if (!mb_KnotDisplayable) return;
    std::vector<MKT_Vector3d> knots;
    inq_knot_points(knots);
    if (!knots.empty()) sink->draw_points(*this, knots, kKnotMarkerSize, 0);
}
