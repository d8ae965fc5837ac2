#pragma once
// The text dump of drawings: one line per primitive, stable for goldens.
//
//   <kind> <layer> <mark> <numbers...> ["text"]
//
// kind: seg ply rectx rect circle text ctl_text ctl guide arrow hoop hoopU
// tie section grid; layer: the attribute's key in the drawing's table, else
// "#<index>"; mark: the marked record's name ("-" none, "?" a nameless
// record); numbers: coordinates in cm with two decimals (drawing
// coordinates, relative to the starting point) and the primitive's own
// numbers; text in double quotes, a quote or backslash escaped with a
// backslash, control characters as \n, \t, \xNN.
//
// A drawing starts with a line "drawing <name> <class> start <x> <y>
// primitives <n>"; its child drawings follow, indented two spaces per
// level.
#include <string>

class CKT_Draw;
class CRecord;

namespace vorn::draw {

// One primitive's line (no newline).
void dump_primitive(const CKT_Draw& draw, size_t index, std::string& out);
// The drawing's lines, then those of its children that are drawings,
// depth first. Each line ends in '\n'.
void dump_drawing(const CKT_Draw& draw, std::string& out, int depth = 0);
// A record that is no drawing: its line "record <name> <class>", then its
// children as above. Answers the number of drawings dumped.
long dump_record(CRecord& record, std::string& out, int depth = 0);
// A number as the dump writes it: two decimals, "-0.00" written "0.00".
void dump_number(double v, std::string& out);

}  // namespace vorn::draw
