/*
 * Fetches the moments at a beam's two ends from the force table. The text built by story_query is
 * completed with the beam's name and run, and the rows that come back are filtered by station in
 * code. The caller gets either 1 and a filled list, or 0, a reason and an empty list.
 */
#include "time_history_results.h"

#include "CKT_AdoDataBase.h"
#include "string_helpers.h"

namespace vorn::time_history {

CString story_query(const char* table, const CString& story) {
    CString sql;
    sql.Format("SELECT Story, Beam, Load, Loc, M3 FROM [%s] WHERE ((Story=%s)", table,
               CKT_AdoDataBase::sql_quote(story).GetString());
    return sql;
}

int beam_end_moments(CKT_AdoDataBase& db, const CString& story, const CString& beam, double loc_i, double loc_j,
                     std::vector<EndMoment>& out, CString& error) {
    out.clear();
    // The station ranges are tested here, on the numbers read: the query
    // selects the story's and beam's rows by their names, quoted.
    CString sql = story_query(kBeamTable, story);
    // Closes the outer bracket that story_query leaves open: ((Story=...) And (Beam=...)).
    sql.AppendFormat(" And (Beam=%s))", CKT_AdoDataBase::sql_quote(beam).GetString());
    CKT_AdoRecordSet rows;
    if (!db.Select(sql, rows)) {
        error.Format("cmd fail: %s (%s)", sql.GetString(), db.get_error().GetString());
        return 0;
    }
    const long c_loc = rows.get_field_index("Loc");
    const long c_m3 = rows.get_field_index("M3");
    if (c_loc < 0 || c_m3 < 0) {
        error.Format("NG: %s: table [%s] lacks Loc or M3", db.get_filename().GetString(), kBeamTable);
        return 0;
    }
    // With at = 25, a station of 25.005 is taken and one of 25.02 is not.
    const auto near = [](double x, double at) { return x > at - 0.01 && x < at + 0.01; };
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext()) {
        EndMoment row;
        if (!text_to_double(rows.get_value(c_loc).view(), row.loc) ||
            !text_to_double(rows.get_value(c_m3).view(), row.m3)) {
            error.Format("NG: %s: table [%s], %s %s: Loc \"%s\" or M3 \"%s\" is no number",
                         db.get_filename().GetString(), kBeamTable, story.GetString(), beam.GetString(),
                         rows.get_value(c_loc).GetString(), rows.get_value(c_m3).GetString());
            // One unreadable row discards those already gathered, so the walk is not given a list
            // with gaps.
            out.clear();
            return 0;
        }
        // A single test for both ends, so a row near both is added once.
        if (near(row.loc, loc_i) || near(row.loc, loc_j)) out.push_back(row);
    }
    rows.Close();
    if (out.empty()) {
        error.Format("NG: %s: no rows of %s %s at its ends in [%s]", db.get_filename().GetString(), story.GetString(),
                     beam.GetString(), kBeamTable);
        return 0;
    }
    return 1;
}

}  // namespace vorn::time_history
