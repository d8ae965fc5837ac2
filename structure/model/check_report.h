// What the building checks' reports share: the head every report starts
// with (where the model is, the building's name) and formatted lines.
#pragma once

#include "CString.h"

class CKT_Model;

namespace vorn::check_report {

// The analysis channel's folder (with its separator) and model file; empty
// without a channel.
CString model_path(CKT_Model& building);

// The building's own name; a building without one goes by its analysis
// model's file name.
CString building_name(CKT_Model& building);

// The drawings a check reads its bars from that the building has none of
// yet: a check run before the sheets exist rates every member NG. One line
// each, naming the drawings and the command that makes them; empty when
// every kind asked for has at least one drawing (or the building has no RC
// member of that kind).
CString missing_drawings(CKT_Model& building, bool columns, bool beams);

// The text that format and its values make, as CString::Format makes it.
CString formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace vorn::check_report
