#include "number_format.h"

#include <cstring>
#include <stdexcept>
#include <string>

namespace vorn_geometry {

namespace {

[[noreturn]] void bad_format(const char* format, const char* why) {
    throw std::invalid_argument(std::string("number format \"") + format + "\": " + why);
}

}  // namespace

void check_double_format(const char* format, int count) {
    if (!format) throw std::invalid_argument("number format: null");
    int found = 0;
    for (const char* p = format; *p; ++p) {
        if (*p != '%') continue;
        ++p;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        if (*p == 'l') ++p;
        if (!*p || !std::strchr("fFeEgGaA", *p)) bad_format(format, "only floating conversions are allowed");
        ++found;
    }
    if (found != count) {
        bad_format(format, ("expects " + std::to_string(count) + " numbers, holds " + std::to_string(found)).c_str());
    }
}

}  // namespace vorn_geometry
