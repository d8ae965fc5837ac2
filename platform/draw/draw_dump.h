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
// Numbers per kind (points as x y):
//   seg, ply        the points
//   rect            kind, the four corners
//   rectx           flag (diagonals), the two corners
//   circle          kind, centre, radius
//   text            insertion point
//   ctl_text        code, insertion point
//   ctl             code a b ["counts" the a counts (code 15)] "numbers" its numbers
//   guide           code flag, the points
//   arrow           code, tip, tail, head length, head width, filled
//   hoop, hoopU     bar size, two corners, bend, hook
//   tie             bar size, two ends, a b c
//   section         shape, centre, radius
//   grid            kind "x" the vertical lines' x "y" the horizontal lines' y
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
