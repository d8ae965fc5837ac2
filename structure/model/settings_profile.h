#pragma once
// Profile storage shared by the settings objects of the structure library:
// one value under a key of the class's section, loaded (io 0) or saved (any
// other io). Loading keeps the field when the stored text is no number.
#include <cstdint>
#include <vector>

#include "CString.h"

namespace vorn_settings {

// Written "%ld".
void profile_int(const char* section, long io, const char* key, const char* def, int32_t& field);
// Written with write_format.
void profile_double(const char* section, long io, const char* key, const char* def, const char* write_format,
                    double& field);
// The name at index, or "" for an index outside the list (a profile may hold
// any number).
CString name_of(const std::vector<CString>& names, long index);

}  // namespace vorn_settings
