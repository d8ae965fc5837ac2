#pragma once
// Texts the section and table formats of beam drawings share.
#include "CString.h"

namespace beam_section_texts {

// The factor from cm to the drawing unit: 1 / (the unit's length of 1 in
// cm); 1 when that length is not above 0.
double unit_factor(double cm_per_unit);

// The side bars, bars per face and bar size: style 0 "3-#4 E.F.", style 1
// "2x3-#4" (the separator between count and bar name); "" without bars.
CString side_bars(long per_face, long size, const char* separator, long style);

// A number with "%.3f", trailing "0" and then a trailing "." removed
// ("15", "12.5").
CString trimmed(double value);

// A stirrup set as a section shows it: the set count and the connecting
// text when the count is not 1, then "0" for no bar, else the bar name,
// "@" and the spacing in the drawing unit (trimmed).
CString stirrup(long sets, long size, double spacing, const char* connecting, double unit);

}  // namespace beam_section_texts
