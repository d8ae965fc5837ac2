/*
 * Checks a stored number against the list's bounds before indexing with it.
 */
#include "settings_profile.h"

namespace vorn_settings {

CString name_of(const std::vector<CString>& names, long index) {
    if (index < 0 || static_cast<size_t>(index) >= names.size()) return CString();
    return names[static_cast<size_t>(index)];
}

}  // namespace vorn_settings
