#pragma once
// Reader of the ETABS text model file (".e2k", ".$et"). The file is a list
// of sections, each opened by a "$ NAME" heading line, whose lines are a
// keyword, quoted names and KEY value pairs:
//
//   $ STORIES - IN SEQUENCE FROM TOP
//     STORY "2F"  HEIGHT 4  MASTERSTORY "Yes"
//     STORY "BASE"  ELEV 0
//
// The reader takes the model data a building needs (units, stories,
// materials, frame and shell sections, the rebar materials concrete sections
// name, points, lines, areas, their story assigns, load patterns and
// combinations) and turns every length into cm
// and every force into kgf by the file's UNITS line. Both the ETABS 9 and the
// ETABS 2013 spellings of those sections are read. Sections and keywords it
// does not read are listed in the model's skipped list.
//
// A model ends with its END line or its "$ END OF MODEL FILE" heading; the
// reading stops there.
//
// Errors: a file that cannot be opened or decoded, a file that ends before
// its END line and "$ END OF MODEL FILE" (cut short: named by its last line),
// or a malformed line (a bad number, a missing quote, an unknown unit or end
// release, a label or story that is not defined, a story span below the
// base) throws a CString that names the file, the line and the problem. No
// partial model is returned.
#include <string_view>

#include "CString.h"
#include "etabs_text_model.h"

namespace vorn::etabs {

// Reads the file at path (UTF-8 or code page 950, decided per file).
TextModel read_text_model(const char* path);

// Reads model text already decoded to UTF-8; file_name is what messages call
// the text. The text may be a piece of a model without its END line.
TextModel parse_text_model(std::string_view utf8_text, const CString& file_name);

// Size of a force unit in kgf and of a length unit in cm, by the names the
// file's UNITS line may use (case ignored): forces N, KN, KGF (KG), TON
// (TONF), LB (LBS, LBF), KIP (KIPS); lengths MM, CM, M, IN (INCH), FT (FEET).
// 0 when the name is not a unit of that kind.
double force_unit_kgf(std::string_view name);
double length_unit_cm(std::string_view name);

}  // namespace vorn::etabs
