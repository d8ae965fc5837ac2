/*
 * Checks the data of a B-spline curve, stores it and computes points on it. CreateCanonical is the
 * way in: it refuses inconsistent input and expands the distinct knots into the full knot vector.
 * The other methods rely on those checks and index the knots and points without testing again.
 * get_interval reads the parameter range from the full vector; evaluate clamps to that range,
 * finds the knot span and runs de Boor's rule, and span_breaks filters the distinct knots by it.
 */
#include "IwBSplineCurve.h"

#include <algorithm>
#include <cmath>

namespace {

bool finite3(const MKT_Vector3d& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

}  // namespace

std::unique_ptr<IwBSplineCurve> IwBSplineCurve::CreateCanonical(long dimension, long order,
                                                                const std::vector<MKT_Vector3d>& points,
                                                                const std::vector<double>& knots,
                                                                const std::vector<long>& multiplicities,
                                                                const std::vector<double>* weights, std::string& error) {
    error.clear();
    const size_t n = points.size();
    if (dimension != 2 && dimension != 3) {
        error = "dimension " + std::to_string(dimension) + ", not 2 or 3";
        return nullptr;
    }
    if (order < 2 || order > kMaxOrder) {
        error = "order " + std::to_string(order) + ", not 2 to " + std::to_string(kMaxOrder);
        return nullptr;
    }
    if (n < static_cast<size_t>(order)) {
        error = std::to_string(n) + " control points, fewer than the order " + std::to_string(order);
        return nullptr;
    }
    if (knots.size() != multiplicities.size()) {
        error = std::to_string(knots.size()) + " knots, " + std::to_string(multiplicities.size()) + " multiplicities";
        return nullptr;
    }
    size_t sum = 0;
    for (size_t i = 0; i < multiplicities.size(); ++i) {
        const long m = multiplicities[i];
        // Checked before the cast below, where a negative multiplicity would turn into a huge
        // unsigned count.
        if (m < 1 || m > order) {
            error = "knot " + std::to_string(i + 1) + " has multiplicity " + std::to_string(m) + ", not 1 to the order";
            return nullptr;
        }
        sum += static_cast<size_t>(m);
    }
    // With order 4 and 5 points the sum must be 9, as multiplicities 4, 1, 4 give. get_interval
    // and evaluate index the full vector on the strength of this equality.
    if (sum != n + static_cast<size_t>(order)) {
        error = "the multiplicities add up to " + std::to_string(sum) + ", not the " + std::to_string(n) +
                " points plus the order " + std::to_string(order);
        return nullptr;
    }
    for (size_t i = 0; i < knots.size(); ++i) {
        if (!std::isfinite(knots[i])) {
            error = "knot " + std::to_string(i + 1) + " is not a finite number";
            return nullptr;
        }
        // Strict rise keeps equal knots out of the list; a repeated knot has to be given by its
        // multiplicity.
        if (i > 0 && !(knots[i] > knots[i - 1])) {
            error = "knot " + std::to_string(i + 1) + " does not rise";
            return nullptr;
        }
    }
    const bool rational = weights && !weights->empty();
    if (rational && weights->size() != n) {
        error = std::to_string(weights->size()) + " weights for " + std::to_string(n) + " points";
        return nullptr;
    }
    if (rational)
        for (size_t i = 0; i < n; ++i)
            if (!std::isfinite((*weights)[i]) || !((*weights)[i] > 0)) {
                error = "weight " + std::to_string(i + 1) + " is not above 0";
                return nullptr;
            }
    for (size_t i = 0; i < n; ++i)
        if (!finite3(points[i])) {
            error = "control point " + std::to_string(i + 1) + " is not finite";
            return nullptr;
        }
    std::unique_ptr<IwBSplineCurve> c(new IwBSplineCurve);
    c->ml_Order = order;
    c->mo_Points = points;
    if (dimension == 2)
        for (MKT_Vector3d& p : c->mo_Points) p.z = 0.0;
    if (rational) c->mo_Weights = *weights;
    c->mo_KnotValues = knots;
    c->mo_Mult = multiplicities;
    // Knots 0, 0.5, 1 with multiplicities 4, 1, 4 become 0, 0, 0, 0, 0.5, 1, 1, 1, 1.
    for (size_t i = 0; i < knots.size(); ++i) c->mo_Knots.insert(c->mo_Knots.end(), static_cast<size_t>(multiplicities[i]), knots[i]);
    const MKT_RangeU range = c->get_interval();
    // Rising knots do not ensure a range: order 2 with 2 points and knots 0, 1, 2 of
    // multiplicities 1, 2, 1 expands to 0, 1, 1, 2, whose range runs from 1 to 1. evaluate needs
    // at least one non-empty span.
    if (!(range.get_u1() > range.get_u0())) {
        error = "the knots leave the curve no parameter range";
        return nullptr;
    }
    return c;
}

void IwBSplineCurve::GetCanonical(long& degree, std::vector<MKT_Vector3d>& points, std::vector<double>& weights,
                                  std::vector<double>& knots) const {
    degree = ml_Order - 1;
    points = mo_Points;
    weights = mo_Weights;
    knots = mo_Knots;
}

MKT_RangeU IwBSplineCurve::get_interval() const {
    const size_t k = static_cast<size_t>(ml_Order);
    // For order 4, 5 points and the full vector 0, 0, 0, 0, 0.5, 1, 1, 1, 1 these are knots 3 and
    // 5, so the range is 0 to 1.
    return MKT_RangeU(mo_Knots[k - 1], mo_Knots[mo_Points.size()]);
}

std::vector<double> IwBSplineCurve::span_breaks() const {
    const MKT_RangeU range = get_interval();
    std::vector<double> out;
    for (double v : mo_KnotValues)
        if (v >= range.get_u0() && v <= range.get_u1()) out.push_back(v);
    return out;
}

MKT_Vector3d IwBSplineCurve::evaluate(double u) const {
    const MKT_RangeU range = get_interval();
    // The negated test sends NaN to the start as well, since a NaN compares false with everything.
    if (!(u > range.get_u0())) u = range.get_u0();
    if (u > range.get_u1()) u = range.get_u1();
    const size_t k = static_cast<size_t>(ml_Order), n = mo_Points.size();
    // The span [t_s, t_s+1) holding u, s from k - 1 to n - 1 (the end of the
    // range belongs to the last non-empty span).
    const auto first = mo_Knots.begin() + static_cast<long>(k - 1);
    const auto last = mo_Knots.begin() + static_cast<long>(n);
    // upper_bound finds the first knot above u, so the one before it starts the span. With knots
    // 0, 0, 0, 0, 0.5, 1, 1, 1, 1, order 4 and 5 points, u = 0.2 gives s = 3 and u = 1 gives s =
    // 4. The loop below then steps back over zero-length spans at the end of the range.
    size_t s = static_cast<size_t>(std::upper_bound(first, last, u) - mo_Knots.begin()) - 1;
    if (s >= n) s = n - 1;
    while (s > k - 1 && !(mo_Knots[s + 1] > mo_Knots[s])) --s;
    // de Boor on the homogeneous points (x w, y w, z w, w).
    struct H {
        double x, y, z, w;
    };
    // Fixed size, large enough because CreateCanonical refuses orders above kMaxOrder.
    H d[kMaxOrder];
    for (size_t j = 0; j < k; ++j) {
        // The k points that shape span s are s - k + 1 to s. Adding 1 before subtracting k keeps
        // the unsigned arithmetic from passing below 0, as s is at least k - 1.
        const size_t i = s + 1 - k + j;
        const double w = mo_Weights.empty() ? 1.0 : mo_Weights[i];
        d[j] = {mo_Points[i].x * w, mo_Points[i].y * w, mo_Points[i].z * w, w};
    }
    for (size_t r = 1; r < k; ++r)
        for (size_t j = k - 1; j >= r; --j) {
            // j runs downwards because d[j] is overwritten in place and needs d[j - 1] from the
            // previous round.
            const size_t i = s + 1 - k + j;
            const double t0 = mo_Knots[i], t1 = mo_Knots[i + k - r];
            // The knots t0 and t1 enclose the span of u, so a lies between 0 and 1.
            const double a = t1 > t0 ? (u - t0) / (t1 - t0) : 0.0;
            d[j] = {(1 - a) * d[j - 1].x + a * d[j].x, (1 - a) * d[j - 1].y + a * d[j].y,
                    (1 - a) * d[j - 1].z + a * d[j].z, (1 - a) * d[j - 1].w + a * d[j].w};
        }
    // The last round leaves the point here. Its w is a blend of weights above 0, which makes the
    // division valid; for a plain curve it is 1 up to rounding.
    const H& h = d[k - 1];
    return MKT_Vector3d(h.x / h.w, h.y / h.w, h.z / h.w);
}
