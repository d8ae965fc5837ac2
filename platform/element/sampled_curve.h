#pragma once
// Lengths and shifted parameters of a curve whose points are known but
// whose length has no closed form (ellipses, B-splines): measured along
// chords of the parameter range cut into even steps, each chord short
// against the curve's bends. Shared by those curve records.
#include "CKT_Curve.h"

// Length along the curve from u0 to u1 (brought into the interval; either
// order), over `steps` chords for the whole interval.
double sampled_length(const CKT_Curve& curve, double u0, double u1, int steps);
// The parameter `distance` along the curve from u (as
// CKT_Curve::inq_point_shift_location), found by halving the parameter
// range until the length agrees.
int sampled_shift(const CKT_Curve& curve, double u, double distance, double& result, int steps);
