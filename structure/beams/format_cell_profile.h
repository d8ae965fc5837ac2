#pragma once
// Sizes of the section and table formats' cells as the profile holds them,
// checked as they are read: a text that is not a number, or a size that
// cannot be drawn (not above 0 for a cell, below 0 for a gap), is not taken;
// the default is used and a warning names the section, the key and the
// text.
#include <vector>

namespace format_cell_profile {

// One size: 1 when the profile's text was taken (or the key is absent and
// the default applies), 0 when it was refused.
int read_size(const char* section, const char* key, const char* def, bool above_zero, double& value);

// count sizes in one text ("150.,200."), each above 0.
int read_sizes(const char* section, const char* key, const char* def, int count, std::vector<double>& values);

}  // namespace format_cell_profile
