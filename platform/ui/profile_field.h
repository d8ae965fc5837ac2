#pragma once
// One value of a settings object under a key of its profile section, loaded
// (io 0) or saved (any other io). Loading keeps the field when the stored
// text is no number.
#include <cstdint>

namespace vorn_settings {

// Written "%ld".
void profile_int(const char* section, long io, const char* key, const char* def, int32_t& field);
// Written with write_format.
void profile_double(const char* section, long io, const char* key, const char* def, const char* write_format,
                    double& field);

}  // namespace vorn_settings
