#pragma once
// The result table of a story as the time-history member check reads it:
// the rows of "SELECT Story, Beam, Load, Loc, M3 FROM [Beam Forces] WHERE
// ((Story=<story quoted>))", taken in one pass over the table as the
// database holds it (the story compared as text, exactly), grouped by beam
// name in database order.
#include <string>
#include <unordered_map>
#include <vector>

#include "CString.h"
#include "time_history_walk.h"

class CKT_AdoDataBase;

namespace vorn::time_history {

using Story_Rows = std::unordered_map<std::string, std::vector<Row>>;

// 1 with the story's rows by beam; 0 with the reason in error (the query
// fails, a field is missing, or a Loc or M3 that is no number: file, table,
// row and beam named).
int story_beam_rows(CKT_AdoDataBase& db, const CString& story, Story_Rows& out, CString& error);

}  // namespace vorn::time_history
