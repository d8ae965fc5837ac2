/*
 * Reads one story's rows of the beam force table and groups them by beam name, each row holding
 * Loc and M3 as numbers. The read is all or nothing: a failed query, a missing column or a single
 * unreadable number returns 0 with the cause in error. A story without rows is no failure and
 * returns 1 with an empty result.
 */
#include "time_history_check.h"

#include "CKT_AdoDataBase.h"
#include "string_helpers.h"

namespace {

constexpr const char* kBeamTable = "Beam Forces";

}  // namespace

namespace vorn::time_history {

int story_beam_rows(CKT_AdoDataBase& db, const CString& story, Story_Rows& out, CString& error) {
    out.clear();
    CString sql;
    sql.Format("SELECT Story, Beam, Load, Loc, M3 FROM [%s] WHERE ((Story=%s))", kBeamTable,
               CKT_AdoDataBase::sql_quote(story).GetString());
    CKT_AdoRecordSet rows;
    if (!db.Select(sql, rows)) {
        error.Format("NG: %s: %s", db.get_filename().GetString(), db.get_error().GetString());
        return 0;
    }
    const long c_beam = rows.get_field_index("Beam");
    const long c_loc = rows.get_field_index("Loc");
    const long c_m3 = rows.get_field_index("M3");
    // A negative index means the column is absent; this is tested before the loop, which uses the
    // indices unchecked.
    if (c_beam < 0 || c_loc < 0 || c_m3 < 0) {
        error.Format("NG: %s: table [%s] lacks Beam, Loc or M3", db.get_filename().GetString(), kBeamTable);
        return 0;
    }
    // Counts from 0 and serves only the error text, where the first row is named row 1.
    long n = 0;
    for (rows.MoveFirst(); !rows.IsEof(); rows.MoveNext(), ++n) {
        Row row;
        const CString& beam = rows.get_value(c_beam);
        if (!text_to_double(rows.get_value(c_loc).view(), row.loc) ||
            !text_to_double(rows.get_value(c_m3).view(), row.m3)) {
            // A text table names the line, any other database the row.
            CString where;
            if (rows.get_line() > 0)
                where.Format("line %ld", rows.get_line());
            else
                where.Format("row %ld of story %s", n + 1, story.GetString());
            error.Format("NG: %s: table [%s], %s (beam %s): Loc \"%s\" or M3 \"%s\" is no number",
                         db.get_filename().GetString(), kBeamTable, where.GetString(), beam.GetString(),
                         rows.get_value(c_loc).GetString(), rows.get_value(c_m3).GetString());
            // Drops the rows read so far, so that a caller never takes part of a story for the
            // whole.
            out.clear();
            return 0;
        }
        // The first row of a beam creates its entry; later rows keep the order of the query.
        out[beam.str()].push_back(row);
    }
    return 1;
}

}  // namespace vorn::time_history
