#pragma once
// The text model file read over a building in the tests, as the open does
// it: the sections scanned, the control data and file version taken, then
// the model read.
#include <string>

class CKT_Building;

namespace vorn_test {

// Reads the text model file at path over target. The thrown report, empty
// on success ("cannot open" when the file cannot be opened); *answer, when
// given, takes what the read answered.
std::string read_text_model_over(CKT_Building& target, const std::string& path, int* answer = nullptr);

}  // namespace vorn_test
