// A story's part of the time-history member check: its result table read
// once, its rows grouped by beam in one pass, each beam walked over its
// own rows.
#include <string>
#include <unordered_map>

#include "CKT_AdoDataBase.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_Diagnostics.h"
#include "string_helpers.h"
#include "time_history_check.h"

namespace th = vorn::time_history;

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
    if (c_beam < 0 || c_loc < 0 || c_m3 < 0) {
        error.Format("NG: %s: table [%s] lacks Beam, Loc or M3", db.get_filename().GetString(), kBeamTable);
        return 0;
    }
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
            out.clear();
            return 0;
        }
        out[beam.str()].push_back(row);
    }
    return 1;
}

}  // namespace vorn::time_history

long CKT_Floor::TimeHistory_check_member(CVORN_DLG_ProgressCtl_Std* dialog, const th::Check_Values& data,
                                         CString& path, std::vector<CKT_Beam_RC*>& beams) {
    CKT_AdoDataBase db;
    if (!db.Open(path.GetString())) {
        // The run goes on without this story; the user is told which file.
        CString text;
        text.Format("NG: %s: the result file cannot be opened, its beams are not checked: %s", get_name().GetString(),
                    path.GetString());
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        if (dialog) dialog->append_txt((text + "\r\n").GetString());
        return 0;
    }
    CKT_AdoTable table;
    if (!db.get_Table(kBeamTable, table)) {
        db.Close();
        CString text;
        text.Format("NG: no table in file\n file= %s \n floor= %s \n table= %s", path.GetString(),
                    get_name().GetString(), kBeamTable);
        throw text;
    }
    if (dialog) {
        CString line;
        line.Format("checking %s (%ld):", get_name().GetString(), static_cast<long>(beams.size()));
        dialog->display_txt_doing(line.GetString());
    }
    th::Story_Rows rows;
    CString error;
    if (!th::story_beam_rows(db, get_name(), rows, error)) {
        db.Close();
        throw error;
    }
    static const std::vector<th::Row> none;
    long count = 0;
    for (CKT_Beam_RC* beam : beams) {
        auto it = rows.find(beam->get_name().str());
        th::Walk_Result r = beam->TimeHistory_check_member(data.dead, data.live, data.walk,
                                                           it == rows.end() ? none : it->second);
        ++count;
        if (r.short_rows) {
            CVORN_Diagnostics::sink().report(r.warning.c_str(), CVORN_Diagnostics::kWarning);
            if (data.warnings) data.warnings->push_back(CString(r.warning));
            if (dialog) dialog->append_txt((r.warning + "\r\n").c_str());
        }
        if (dialog) {
            dialog->step_it();
            if (dialog->user_want_to_abort()) break;
        }
    }
    db.Close();
    if (dialog) {
        CString line;
        line.Format("complete %s, number=%8ld\r\n", get_name().GetString(), count);
        dialog->display_txt_doing("");
        dialog->append_txt(line.GetString());
    }
    return count;
}
