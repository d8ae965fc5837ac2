// A story's part of the time-history member check: its result table read
// once, its rows grouped by beam in one pass, each beam walked over its
// own rows.
#include "time_history_runs.h"

#include <filesystem>
#include <system_error>

#include "CKT_AdoDataBase.h"
#include "CKT_Beam_RC.h"
#include "CKT_Floor.h"
#include "CVORN_DLG_ProgressCtl_Std.h"
#include "CVORN_Diagnostics.h"
#include "time_history_check.h"

namespace vorn::time_history {
namespace {

constexpr const char* kBeamTable = "Beam Forces";

}  // namespace

long check_story_members(CKT_Floor& floor, CVORN_DLG_ProgressCtl_Std* dialog, const Check_Values& data,
                         const CString& path, std::vector<CKT_Beam_RC*>& beams) {
    CKT_AdoDataBase db;
    std::error_code ec;
    const bool opened = db.Open(path.GetString()) != 0;
    if (!opened && !std::filesystem::exists(std::filesystem::path(path.str()), ec)) {
        // A story without its result file is passed over, the user told
        // which file.
        CString text;
        text.Format("NG: %s: the result file cannot be opened, its beams are not checked: %s",
                    floor.get_name().GetString(), path.GetString());
        CVORN_Diagnostics::sink().report(text.GetString(), CVORN_Diagnostics::kWarning);
        if (dialog) dialog->append_txt((text + "\r\n").GetString());
        return 0;
    }
    if (!opened) {
        // A result file that is there but does not read fails the check:
        // its beams would keep states of no run.
        CString text;
        text.Format("NG: %s: the result file cannot be read: %s", floor.get_name().GetString(), path.GetString());
        if (!db.get_error().IsEmpty()) text += " (" + db.get_error() + ")";
        throw text;
    }
    CKT_AdoTable table;
    if (!db.get_Table(kBeamTable, table)) {
        db.Close();
        CString text;
        text.Format("NG: no table in file\n file= %s \n floor= %s \n table= %s", path.GetString(),
                    floor.get_name().GetString(), kBeamTable);
        throw text;
    }
    if (dialog) {
        CString line;
        line.Format("checking %s (%ld):", floor.get_name().GetString(), static_cast<long>(beams.size()));
        dialog->display_txt_doing(line.GetString());
    }
    Story_Rows rows;
    CString error;
    if (!story_beam_rows(db, floor.get_name(), rows, error)) {
        db.Close();
        throw error;
    }
    static const std::vector<Row> none;
    long count = 0;
    for (CKT_Beam_RC* beam : beams) {
        auto it = rows.find(beam->get_name().str());
        Walk_Result r =
            beam->TimeHistory_check_member(data.dead, data.live, data.walk, it == rows.end() ? none : it->second);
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
        line.Format("complete %s, number=%8ld\r\n", floor.get_name().GetString(), count);
        dialog->display_txt_doing("");
        dialog->append_txt(line.GetString());
    }
    return count;
}

}  // namespace vorn::time_history
