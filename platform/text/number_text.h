#pragma once
// Numbers appended to text exactly as printf writes them, without printf:
// the file writers format over a million numbers per building.
#include <string>

namespace vorn {

// As "%.17g" writes v.
void append_g17(std::string& out, double v);
// The same written at `at`, which has kG17Room bytes of room; answers the
// end of the text.
constexpr int kG17Room = 32;
char* write_g17(char* at, double v);

// As "%.*f" writes v with the given precision (no width).
void append_fixed(std::string& out, double v, int precision);
// As "%<width>.*f" writes it: right-justified to the width.
void append_fixed(std::string& out, double v, int precision, int width);

}  // namespace vorn
