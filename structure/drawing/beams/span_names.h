#pragma once
// Names of drawn spans as other files give them.
#include <string>

#include "CString.h"

namespace vorn::span_names {

// A drawn span's name without the floor group in front: "(4~R)GX01" gives
// "GX01", "(2~3)<B1>" gives "<B1>"; a name without one is given back whole.
inline CString without_floor_group(const CString& name) {
    const std::string& text = name.str();
    if (text.size() < 3 || text.front() != '(') return name;
    const size_t close = text.find(')');
    if (close == std::string::npos || close + 1 >= text.size()) return name;
    return CString(text.substr(close + 1).c_str());
}

}  // namespace vorn::span_names
