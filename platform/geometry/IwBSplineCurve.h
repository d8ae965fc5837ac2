#pragma once
// The geometry kit's B-spline curve: order k (degree k - 1), n control
// points, the knots as distinct values with their multiplicities (the full
// knot vector repeats each value as often as its multiplicity says and
// holds n + k knots), and weights (none: a plain curve; else one a point,
// each above 0: a rational curve). The curve runs over the parameters from
// knot k - 1 to knot n of the full vector (0-based) and is evaluated by de
// Boor's rule, on the weighted points when it is rational.
#include <string>
#include <vector>

#include "MKT_RangeU.h"
#include "MKT_Vector3d.h"
#include "std_unique_ptr.h"

class IwBSplineCurve {
public:
    // The largest order taken: evaluation costs the square of it a point.
    static constexpr long kMaxOrder = 64;

    // The curve of `dimension` (2: the points' z is taken as 0; 3), order,
    // control points, distinct knot values (strictly rising) and their
    // multiplicities (whole numbers from 1 to the order), and the weights
    // (null or empty: none). Null and the reason in `error` when the counts
    // disagree (the multiplicities must add up to the points plus the order,
    // the weights be none or one a point), a number is not finite, a weight
    // is not above 0, the order is below 2 or above kMaxOrder or above the
    // point count, or the curve has no parameter range.
    static std::unique_ptr<IwBSplineCurve> CreateCanonical(long dimension, long order,
                                                           const std::vector<MKT_Vector3d>& points,
                                                           const std::vector<double>& knots,
                                                           const std::vector<long>& multiplicities,
                                                           const std::vector<double>* weights, std::string& error);

    // Degree, control points, weights (empty for a plain curve) and the full
    // knot vector, each distinct knot repeated by its multiplicity: what a
    // SPLINE entity stores.
    void GetCanonical(long& degree, std::vector<MKT_Vector3d>& points, std::vector<double>& weights,
                      std::vector<double>& knots) const;

    long get_order() const { return ml_Order; }
    long get_point_count() const { return static_cast<long>(mo_Points.size()); }
    const std::vector<MKT_Vector3d>& get_points() const { return mo_Points; }
    const std::vector<double>& get_weights() const { return mo_Weights; }
    const std::vector<double>& get_knot_values() const { return mo_KnotValues; }
    const std::vector<long>& get_multiplicities() const { return mo_Mult; }
    bool is_rational() const { return !mo_Weights.empty(); }

    MKT_RangeU get_interval() const;
    // The point at u, taken at the nearer end outside the range (NaN: the
    // start).
    MKT_Vector3d evaluate(double u) const;
    // The distinct knot values inside the range, both ends included: where
    // the curve's polynomial pieces meet.
    std::vector<double> span_breaks() const;

private:
    IwBSplineCurve() = default;

    long ml_Order = 2;
    std::vector<MKT_Vector3d> mo_Points;
    std::vector<double> mo_Weights;
    std::vector<double> mo_KnotValues;
    std::vector<long> mo_Mult;
    std::vector<double> mo_Knots;  // the full vector
};
