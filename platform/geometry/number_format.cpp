/*
 * Rejects an unsuitable printf format by throwing std::invalid_argument, quoting the format when
 * there is one.
 */
#include "number_format.h"

#include "format_check.h"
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
    // A negative count is refused before the cast to size_t would turn it huge; a count of 3
    // builds "fff".
    if (count < 0 || !format_takes(format, std::string(static_cast<size_t>(count), 'f').c_str()))
        bad_format(format, ("expects exactly " + std::to_string(count) + " floating conversions").c_str());
}

}  // namespace vorn_geometry
