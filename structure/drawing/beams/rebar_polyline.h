#pragma once
// Helpers of the bar polylines of the beam drawings (CKT_DrawBeams::
// push_ply_rebar).
#include <vector>

// Keeps the first and last of n points (dim numbers each, the first two x
// and y) and each inner point farther than tolerance from the line through
// the last point kept and the point after it; appends the points kept to
// out and answers their number. n must be at least 2.
int simplify_polyline(double tolerance, int dim, int n, const double* points, std::vector<double>& out);

// The least inside bend diameter (cm) of a main bar of that size id of the
// active rebar table (ACI 318-11 7.2.1): 6 db up to 25 mm bars (#8), 8 db up
// to 36 mm (#11), 10 db above; 0 for a size the table does not hold.
double rebar_bend_diameter(long size);
