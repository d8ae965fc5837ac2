/*
 * Walks the format once with a second pointer into kinds, which advances only when a conversion
 * matches the letter due.
 */
#include "format_check.h"

#include <cstring>

bool format_takes(const char* format, const char* kinds) {
    if (!format || !kinds) return false;
    const char* p = format;
    const char* k = kinds;
    while (*p) {
        if (*p++ != '%') continue;
        if (*p == '%') {
            ++p;
            continue;
        }
        while (*p && std::strchr("-+ #0", *p)) ++p;
        while (*p >= '0' && *p <= '9') ++p;
        if (*p == '.') {
            ++p;
            while (*p >= '0' && *p <= '9') ++p;
        }
        const bool long_modifier = *p == 'l';
        if (long_modifier) ++p;
        char kind = 0;
        if (*p == 's' && !long_modifier)
            kind = 's';
        else if (*p && std::strchr("fFeEgGaA", *p))
            kind = 'f';
        // Also catches a surplus conversion, as *k is then the terminating zero: "%s %f" against
        // "s" fails at %f.
        if (!kind || *k != kind) return false;
        ++k;
        ++p;
    }
    return *k == '\0';
}
