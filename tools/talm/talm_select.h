#pragma once
// talm's "select" statement: sets the selection a command started without
// picks of its own takes (KTUI_selection), as a click in a view or
// the tree does in the program.
//
//   select <story> <member>[, <story> <member> ...]
//                       members by story and name (beams, then columns,
//                       then braces of the story)
//   select drawing <drawing> [span <span>]
//                       a beam drawing by its record name, or one of its
//                       drawn spans by the span's record name or the model
//                       name it draws
//   select sheet <name> a drawing sheet by its name: a beam sheet, else a
//                       column sheet
//   select building     the building (the model's root)
//   select story <name> a story by its name
//   select frame <name> a frame line by its name
//   select none         empties the selection
//
// A command that takes argument objects and is started without any takes
// the selection (the building data command takes the building).
//
// Names are matched without the blanks around them on either side (a
// drawing-only file names a drawing " B5"); a name may be typed between
// double quotes.
//
// Each statement replaces the selection. A story, member, drawing or span
// that is not there refuses the statement and leaves the selection as it
// was.
#include <string>
#include <vector>

class CKT_Model;
class CRecord;

namespace talm {

// The records the text names as select names them (all but "none"), in
// chosen; answers "" or why not ("select: ...").
std::string find_named_records(CKT_Model* building, const std::string& text, std::vector<CRecord*>& chosen);

// Answers "" when done, else why not.
std::string select_statement(CKT_Model* building, const std::string& rest);

// Makes "select" a statement of the scripts talm runs.
void register_select_statement();

}  // namespace talm
