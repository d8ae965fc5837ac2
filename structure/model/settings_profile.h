#pragma once
// Profile storage shared by the settings objects of the structure library:
// their values (profile_field.h) and the names of their choice lists.
#include <vector>

#include "CString.h"
#include "profile_field.h"

namespace vorn_settings {

// The name at index, or "" for an index outside the list (a profile may hold
// any number).
CString name_of(const std::vector<CString>& names, long index);

}  // namespace vorn_settings
