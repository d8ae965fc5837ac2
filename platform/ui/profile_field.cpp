/*
 * Moves one settings field to or from the profile, with io choosing the direction.
 */
#include "profile_field.h"

#include "KTUI_profile.h"

namespace vorn_settings {

void profile_int(const char* section, long io, const char* key, const char* def, int32_t& field) {
    if (io) {
        ini_write(section, key, nullptr, "%ld", static_cast<long>(field));
        return;
    }
    // "%ld" needs a long, which can be wider than the field, so the number is read into value and
    // copied back only when ini_read answers 1.
    long value = field;
    if (ini_read(section, key, def, nullptr, "%ld", &value) == 1) field = static_cast<int32_t>(value);
}

void profile_double(const char* section, long io, const char* key, const char* def, const char* write_format,
                    double& field) {
    if (io)
        ini_write(section, key, nullptr, write_format, field);
    else
        ini_read(section, key, def, nullptr, "%lf", &field);
}

}  // namespace vorn_settings
