#pragma once
// Numbers appended to text exactly as printf writes them, without printf:
// the file writers format over a million numbers per building.
#include <string>

namespace vorn {

// As "%.17g" writes v.
void append_g17(std::string& out, double v);

// As "%.*f" writes v with the given precision (no width).
void append_fixed(std::string& out, double v, int precision);
// As "%<width>.*f" writes it: right-justified to the width.
void append_fixed(std::string& out, double v, int precision, int width);

}  // namespace vorn
