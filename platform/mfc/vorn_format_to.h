#pragma once
// vorn_format appending to a text in hand instead of answering a new one:
// long reports are written this way without a temporary per line.
#include <cstdarg>
#include <string>

// Appends to out what vorn_format would answer (no argument may point into
// out).
void vorn_vformat_to(std::string& out, const char* fmt, va_list args);
void vorn_format_to(std::string& out, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
