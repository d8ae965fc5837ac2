#pragma once
// The report of the members whose analysis rebar cannot be read, written by
// the force files' rebar indexing to "tmp-rebar-info.txt" in the channel's
// folder.
#include "CString.h"

class CKT_Model;

namespace vorn::forces {

// Appends, for the beams (when beams is set) and then the columns (when
// columns is set) of every story, those that cannot read rebar:
// "  這些梁無配筋資料或配筋資料異常:\n" (or "\n  這些柱...") before the first,
// "  <story>: <count>" and the names for each story.
void append_members_without_rebar(CKT_Model& building, bool beams, bool columns, CString& report);

// A non-empty report, headed by "***Warning***: 無配筋資料或配筋資料異常 <file>\n",
// goes to "tmp-rebar-info.txt" in the channel's folder and to the editor.
void show_rebar_report(CKT_Model& building, const CString& file, const CString& report);

}  // namespace vorn::forces
