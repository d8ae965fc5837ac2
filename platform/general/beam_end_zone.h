#pragma once
// The length of a beam span's stirrup end zone, as design, drawing, lists
// and take-off all use it: the larger of factor_h × depth and factor_Ln ×
// clear length (the story's RC parameters of girders or of beams: a girder's
// 2 h and 0.25 Ln, a beam's 0.25 Ln by default), taken up to whole
// centimetres and at most half the clear length, so the two end zones never
// overlap. 0 for a clear length or a length that is not a positive number.
#include <algorithm>
#include <cmath>

namespace vorn::stirrup_zones {

// A length laid at an end of a clear length Ln: whole centimetres up (a
// hair over a whole centimetre is that centimetre), within 0 .. ⌊Ln/2⌋.
inline double end_zone(double length, double Ln) {
    if (!std::isfinite(length) || !std::isfinite(Ln) || !(Ln > 0.0) || !(length > 0.0)) return 0.0;
    return std::clamp(std::ceil(length - 1e-6), 0.0, std::floor(Ln / 2.0));
}

// The end zone of a span of that depth and clear length with the factors
// of the story's record.
inline double end_zone_length(double factor_h, double factor_Ln, double depth, double Ln) {
    return end_zone(std::max(factor_h * depth, factor_Ln * Ln), Ln);
}

}  // namespace vorn::stirrup_zones
