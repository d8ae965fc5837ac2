#pragma once
// Checks on the printf formats that callers hand to the list_2_string texts
// of the geometry types, so that a wrong format is an error rather than
// undefined behaviour when the numbers are printed.

namespace vorn_geometry {

// Throws std::invalid_argument unless `format` is non-null and holds exactly
// `count` floating conversions for a double (%f %F %e %E %g %G %a %A, with
// flags, width, precision and an optional "l") and no other conversion but
// "%%".
void check_double_format(const char* format, int count);

}  // namespace vorn_geometry
