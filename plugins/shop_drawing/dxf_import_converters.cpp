#include "dxf_import_converters.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "CDxfIN.h"
#include "CKT_Circle.h"
#include "CKT_Curve_Primary.h"
#include "CKT_Ellipse.h"
#include "CKT_Point3d.h"
#include "CKT_Polyline.h"
#include "CKT_String.h"
#include "IwBSplineCurve.h"

namespace {

// The angle value the reader gives an arc whose end points it lists.
constexpr double kArcMark = 6.283185307;
constexpr double kArcMarkTolerance = 0.0001;

CRecord* refuse(std::string* why, const std::string& text) {
    if (why) *why = text;
    return nullptr;
}

bool finite_all(const std::vector<double>& v, size_t count, std::string* why) {
    for (size_t i = 0; i < count; ++i)
        if (!std::isfinite(v[i])) {
            if (why) *why = "number " + std::to_string(i + 1) + " of its list is not finite";
            return false;
        }
    return true;
}

// The element's list holds `points` points that are all finite.
bool has_points(const CDxf_Element* e, size_t points, std::string* why) {
    // Compared by division: three times a count near the limit of size_t
    // would wrap round to a small number.
    if (e->mo_Coords.size() / 3 < points) {
        if (why)
            *why = "needs " + std::to_string(points) + " point" + (points == 1 ? "" : "s") + ", its list holds " +
                   std::to_string(e->mo_Coords.size()) + " numbers";
        return false;
    }
    return finite_all(e->mo_Coords, 3 * points, why);
}

MKT_Vector3d point(const CDxf_Element* e, size_t i) {
    return MKT_Vector3d(e->mo_Coords[3 * i], e->mo_Coords[3 * i + 1], e->mo_Coords[3 * i + 2]);
}

template <class R>
R* coloured(std::unique_ptr<R> r, const CDxf_Element* e) {
    const uint32_t c = e->mu_Color;
    r->set_color(static_cast<float>(c & 0xFF) / 255.0f, static_cast<float>((c >> 8) & 0xFF) / 255.0f,
                 static_cast<float>((c >> 16) & 0xFF) / 255.0f);
    return r.release();
}

CRecord* line_between(const CDxf_Element* e, const MKT_Vector3d& a, const MKT_Vector3d& b) {
    auto line = std::make_unique<CKT_Polyline>();
    line->init_line(a, b);
    return coloured(std::move(line), e);
}

bool finite_value(double v, const char* what, std::string* why) {
    if (std::isfinite(v)) return true;
    if (why) *why = std::string(what) + " is not finite";
    return false;
}

}  // namespace

CRecord* dxfin_Point3d(CDxf_Element* e, std::string* why) {
    if (!e) return refuse(why, "no element");
    if (!has_points(e, 1, why)) return nullptr;
    return coloured(std::make_unique<CKT_Point3d>(point(e, 0)), e);
}

CRecord* dxfin_Ployline(CDxf_Element* e, std::string* why) {
    if (!e) return refuse(why, "no element");
    if (e->ml_PointCount < 1) return refuse(why, "point count " + std::to_string(e->ml_PointCount) + ", no points");
    const size_t n = static_cast<size_t>(e->ml_PointCount);
    if (!has_points(e, n, why)) return nullptr;
    auto line = std::make_unique<CKT_Polyline>();
    if (!line->init(3, e->ml_PointCount, e->mo_Coords.data())) return refuse(why, "the points make no polyline");
    return coloured(std::move(line), e);
}

CRecord* dxfin_Circle(CDxf_Element* e, std::string* why) {
    if (!e) return refuse(why, "no element");
    if (!finite_value(e->md_Angle, "the angle", why)) return nullptr;
    const bool arc = std::fabs(e->md_Angle - kArcMark) < kArcMarkTolerance;
    if (!has_points(e, arc ? 3 : 1, why)) return nullptr;
    auto circle = std::make_unique<CKT_Circle>();
    if (!circle->init(point(e, 0), e->md_Radius)) return refuse(why, "radius " + std::to_string(e->md_Radius) + ", not above 0");
    if (arc && !circle->set_angle(point(e, 1), point(e, 2), e->mn_Flag)) return line_between(e, point(e, 1), point(e, 2));
    return coloured(std::move(circle), e);
}

CRecord* dxfin_Ellipse(CDxf_Element* e, std::string* why) {
    if (!e) return refuse(why, "no element");
    if (!has_points(e, 3, why)) return nullptr;
    if (!finite_value(e->md_Rotation, "the rotation", why)) return nullptr;
    auto ellipse = std::make_unique<CKT_Ellipse>();
    if (!ellipse->set_center(point(e, 0), e->md_Size1, e->md_Size2, e->md_Rotation))
        return refuse(why, "sizes " + std::to_string(e->md_Size1) + " and " + std::to_string(e->md_Size2) +
                               ", not both above 0");
    if (!ellipse->set_angle_geometry(point(e, 1), point(e, 2))) return line_between(e, point(e, 1), point(e, 2));
    return coloured(std::move(ellipse), e);
}

CRecord* dxfin_Spline(CDxf_Element* e, std::string* why) {
    if (!e) return refuse(why, "no element");
    const long np = e->ml_PointCount, nk = e->ml_KnotCount, nw = e->ml_WeightCount;
    if (np < 0 || nk < 0 || nw < 0)
        return refuse(why, "a negative count (points " + std::to_string(np) + ", knots " + std::to_string(nk) +
                               ", weights " + std::to_string(nw) + ")");
    // The counts first agree with the list (no count can reach past it),
    // then with each other.
    const size_t size = e->mo_Coords.size();
    if (static_cast<unsigned long>(np) > size || static_cast<unsigned long>(nk) > size ||
        static_cast<unsigned long>(nw) > size)
        return refuse(why, std::to_string(np) + " points, " + std::to_string(nk) + " knots and " + std::to_string(nw) +
                               " weights claimed, the list holds " + std::to_string(size) + " numbers");
    const unsigned long long need = 3ULL * static_cast<unsigned long long>(np) +
                                    2ULL * static_cast<unsigned long long>(nk) + static_cast<unsigned long long>(nw);
    if (need != size)
        return refuse(why, std::to_string(np) + " points, " + std::to_string(nk) + " knots and " + std::to_string(nw) +
                               " weights need " + std::to_string(need) + " numbers, the list holds " +
                               std::to_string(size));
    if (nw != 0 && nw != np)
        return refuse(why, std::to_string(nw) + " weights for " + std::to_string(np) + " points (none or one a point)");
    if (e->ml_Order < 2 || e->ml_Order > IwBSplineCurve::kMaxOrder)
        return refuse(why, "order " + std::to_string(e->ml_Order) + ", not 2 to " +
                               std::to_string(IwBSplineCurve::kMaxOrder));
    if (!finite_all(e->mo_Coords, size, why)) return nullptr;
    const double* at = e->mo_Coords.data();
    std::vector<MKT_Vector3d> points(static_cast<size_t>(np));
    for (MKT_Vector3d& p : points) {
        p.set(at[0], at[1], at[2]);
        at += 3;
    }
    std::vector<double> knots(at, at + nk);
    at += nk;
    std::vector<long> mult(static_cast<size_t>(nk));
    unsigned long long sum = 0;
    for (long i = 0; i < nk; ++i, ++at) {
        if (*at != std::floor(*at) || *at < 1 || *at > static_cast<double>(e->ml_Order))
            return refuse(why, "knot " + std::to_string(i + 1) + " has multiplicity " + std::to_string(*at) +
                                   ", not a whole number from 1 to the order");
        mult[static_cast<size_t>(i)] = static_cast<long>(*at);
        sum += static_cast<unsigned long long>(mult[static_cast<size_t>(i)]);
    }
    if (sum != static_cast<unsigned long long>(np) + static_cast<unsigned long long>(e->ml_Order))
        return refuse(why, "the multiplicities add up to " + std::to_string(sum) + ", not the " + std::to_string(np) +
                               " points plus the order " + std::to_string(e->ml_Order));
    std::vector<double> weights(at, at + nw);
    std::string error;
    auto curve = IwBSplineCurve::CreateCanonical(3, e->ml_Order, points, knots, mult, nw > 0 ? &weights : nullptr, error);
    if (!curve) return refuse(why, error);
    auto record = std::make_unique<CKT_Curve_Primary>();
    record->set_pCurve(std::move(curve));
    return coloured(std::move(record), e);
}

CRecord* dxfin_String(CDxf_Element* e, std::string* why) {
    if (!e) return refuse(why, "no element");
    if (!has_points(e, 1, why)) return nullptr;
    if (!finite_value(e->md_Rotation, "the rotation", why)) return nullptr;
    if (!CKT_String::is_valid_size(e->md_Size1) || !CKT_String::is_valid_size(e->md_Size2))
        return refuse(why, "character height " + std::to_string(e->md_Size1) + " and width " +
                               std::to_string(e->md_Size2) + ", not both above 0");
    const long placement = static_cast<long>(static_cast<uint16_t>(e->mn_Flag) & 0xFF);
    if (!CKT_String::is_valid_placement(placement))
        return refuse(why, "placement " + std::to_string(placement) + ", not 1 to 9");
    auto text = std::make_unique<CKT_String>();
    MKT_ReferencePlane plane;
    plane.rotate(e->md_Rotation * 180.0 / std::numbers::pi, MKT_Vector3d(0, 0, 1));
    plane.set_origin(point(e, 0));
    text->set_plane(plane);
    text->set_string(e->mo_Text.GetString());
    text->set_text_size(e->md_Size2, e->md_Size1);
    text->set_placement(placement);
    return coloured(std::move(text), e);
}
