#pragma once
// The governing merge of ETABS 6 concrete design files (.CNK) of one model:
// the files read line by line in step, every line copied from the first
// file except the rows of the beam and column design tables, which are
// rebuilt field by field from the governing values of all files: the
// larger value (fields that read as numbers compared as numbers, others as
// text), a failed check ("CHK#") over any value, equal values keeping the
// earlier file's.
#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace vorn::cnk {

// At most this many files are merged at once.
constexpr size_t kMaxFiles = 20;

// a is larger than b: both numbers, by value; otherwise by text.
bool greater(const std::string& a, const std::string& b);

// Merges the inputs (names for the messages) into out: "" when done, else
// the reason, naming file and line ("NG: ..."). The inputs must have the
// same number of lines; a design-table row that ends before its last field
// begins is refused.
std::string merge(const std::vector<std::istream*>& inputs, const std::vector<std::string>& names,
                  std::ostream& out);

}  // namespace vorn::cnk
